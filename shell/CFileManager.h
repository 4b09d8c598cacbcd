#pragma once
// The file manager: every file dialog of the editor and every transfer
// between a file and the library data. A caller names its target (a
// library, a program or the global data) and asks for the dialog of one
// file kind; the file manager shows the dialog, lists only the files whose
// first bytes fit the kind, opens or creates the chosen file, runs the
// chunk reader or writer, shows a failure in a localised message box and
// the status log, and returns how it ended.
//
// Saving never loses the old file: a file is written beside its target and
// put in its place only when every byte is written and flushed; a save that
// fails anywhere (the reader's or writer's error, a short write, the final
// flush and rename) leaves the old file as it was and is reported as a
// failure. A load or import that fails leaves its target as it was.
//
// Threads: main thread only; every dialog is modal and ends before its
// entry point returns. Targets are plain pointers, used only during the
// call. Nothing here throws to the caller.

#include <cstdint>
#include <functional>
#include <string>

#include <juce_core/juce_core.h>

#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcFileDialogUnicodeListener.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CWindowManager.h"

class CBankList;
class CGlobal;
class CProgram;
class CVxFileException;

// The file class of the file manager: remembers the path it was opened or
// created with, so that the file can be named after it is closed.
class CCustomFile : public CHfcFile {
public:
    bool Open(const char* path, int32_t mode) override;
    bool MacOpen(const char* path, int32_t mode) override;
    bool MacCreateOpen(const char* folder, const char* name, int32_t mode, uint32_t creator, uint32_t type) override;
    // The path of the last successful open or create; empty before.
    const std::string& GetFileReference() const { return m_sReference; }

private:
    std::string m_sReference;
};

class CFileManager : public CHfcFileDialogUnicodeListener, public CWindowManagerListener {
public:
    // File kinds; the kind is also the dialog's user data.
    enum : int32_t {
        kKindLoadAllData = 0,
        kKindSaveAllData = 1,
        kKindLoadProgram = 2,
        kKindSaveProgram = 3,
        kKindLoadGlobal = 4,
        kKindSaveGlobal = 5,
        kKindSaveReport = 6,
        kKindImportX3970 = 7,
        kKindImportX8830 = 8,
        kKindImportX8831 = 9,
        kNumKinds = 10,
    };
    // Outcome of the last dialog.
    enum : int32_t { kStatusError = 0, kStatusNotCompleted = 1, kStatusCompleted = 2 };

    // A file kind: one row of the table below, by kind. Everything about a
    // kind that its dialogs, its files and its settings name comes from here.
    struct tagFileKind {
        // The operation key ("OpenAllData"): the localised texts "Title" +
        // key and "Dialog" + key + "Message", and the failure display.
        const char* pDialogKey;
        const char* pExtension;  // without the dot
        // The localised name of the kind's files in the dialogs' type popup
        // ("Tolvane 2 Libraries (*.tolvane2_all)"), offered before
        // kAllFilesTypeKey ("All Files (*)").
        const char* pFileTypeKey;
        // What the open dialog lists: files that begin with these bytes,
        // whatever their name; null for every file (the writing kinds).
        const char* pMagic;
        int32_t iMagicSize;
        uint32_t uFileType;  // the Mac file type a save gives; 0 for reading
        // The setting that keeps the folder the kind's dialog was last used in.
        const char* pFolderKey;
    };
    static const tagFileKind sm_asFileKinds[kNumKinds];
    // The keys, the extensions and the file type names of the kinds, read
    // by kind as columns of that table.
    struct tagFileKindColumn {
        const char* tagFileKind::*pField;
        const char* operator[](int32_t kind) const { return sm_asFileKinds[kind].*pField; }
    };
    static constexpr tagFileKindColumn m_asDialogStringKeys{&tagFileKind::pDialogKey};
    static constexpr tagFileKindColumn m_asFileExtensions{&tagFileKind::pExtension};
    static constexpr tagFileKindColumn m_asFileTypeKeys{&tagFileKind::pFileTypeKey};
    static const char* const kAllFilesTypeKey;

    CFileManager();
    ~CFileManager() override;
    CFileManager(const CFileManager&) = delete;
    CFileManager& operator=(const CFileManager&) = delete;

    // Dialog entry points: each stores its target, runs the dialog of its
    // kind and returns the status: 2 completed, 1 cancelled or failed (the
    // failure already shown), 0 when the dialog itself could not run (or
    // the target is null).
    int32_t OpenLoadAllDataDialog(CBankList* library);
    // inUse, when given, is asked for the file chosen before anything is
    // written: true refuses it (another window has that library open, and
    // its next save would overwrite this one), shown as FileErrorFileInUse.
    using FileInUseProc = std::function<bool(const std::string& path)>;
    int32_t OpenSaveAllDataDialog(CBankList* library, FileInUseProc inUse = FileInUseProc());
    int32_t OpenLoadProgramDialog(CProgram* program);
    int32_t OpenSaveProgramDialog(CProgram* program);
    int32_t OpenLoadGlobalDialog(CGlobal* global);
    int32_t OpenSaveGlobalDialog(CGlobal* global);
    int32_t OpenImportX3970LibraryDialog(CBankList* library);
    int32_t OpenImportX8830LibraryDialog(CBankList* library);
    int32_t OpenImportX8831LibraryDialog(CBankList* library);

    // The report's save dialog ("Report.txt"): the created, open report
    // file when the status is 2, else null. The caller writes the report
    // and hands the file to CloseReportFile, which puts it in place.
    CCustomFile* OpenSaveReportDialog();
    // Puts a report written into file in place (or drops it when a write
    // failed, showing the failure under "SaveReport") and deletes file.
    // True when the report is in place.
    bool CloseReportFile(CCustomFile* file);
    // The whole report command: the dialog, then the direct SaveReport
    // below. True when the report is in place.
    bool SaveReport(CBankList* library);
    // The report of the library's program set into file, finished as the
    // saves below are: in place only when every byte was written, else
    // dropped (an old report stays) and shown under "SaveReport".
    bool SaveReport(CHfcFile* file, CBankList* library);

    // Direct operations on an open file, each showing its own failure and
    // returning false for it. The loads read from the file's position and
    // leave the file open. The saves finish the file: they write it, then
    // close it, which puts a file made by MacCreateOpen in place; on any
    // failure the new content is dropped and the old file kept. (A file
    // opened in place by MacOpen is written where it is: only files made by
    // MacCreateOpen keep the old file when a save fails.)
    bool LoadAllData(CHfcFile* file);
    bool SaveAllData(CHfcFile* file);
    bool LoadProgram(CHfcFile* file);
    bool SaveProgram(CHfcFile* file);
    bool LoadGlobal(CHfcFile* file);
    bool SaveGlobal(CHfcFile* file);
    bool ImportX3970Library(CHfcFile* file);
    bool ImportX8830Library(CHfcFile* file);
    bool ImportX8831Library(CHfcFile* file);
    // The same, setting the target first.
    bool LoadAllData(CHfcFile* file, CBankList* library);
    bool SaveAllData(CHfcFile* file, CBankList* library);
    bool LoadProgram(CHfcFile* file, CProgram* program);
    bool SaveProgram(CHfcFile* file, CProgram* program);
    bool LoadGlobal(CHfcFile* file, CGlobal* global);
    bool SaveGlobal(CHfcFile* file, CGlobal* global);
    bool ImportX3970Library(CHfcFile* file, CBankList* library);
    bool ImportX8830Library(CHfcFile* file, CBankList* library);
    bool ImportX8831Library(CHfcFile* file, CBankList* library);

    // A library file named by path (a file dropped on the program or opened
    // from the desktop): opened for reading (a failure is shown as the open
    // error under "OpenAllData") and loaded. On success the completed
    // file's reference and name are this file's, as after a dialog.
    bool OpenAllDataFile(const std::string& path, CBankList* library);
    // Saves the library to the file at path (the library's own file, saved
    // without a dialog) through the safe save; failures are shown under
    // "SaveAllData". On success the completed file is this one.
    bool SaveAllDataFile(const std::string& path, CBankList* library);
    // The factory preset library of the index (only 0 exists: resource
    // "PRESET/Preset_01.tolvane2_all"); a missing preset is shown as the
    // open error under "OpenAllData". The completed file stays as it was.
    bool LoadPresetData(int32_t index, CBankList* library);

    // The failure display: a message box titled with the localised
    // "Title" + key showing the localised text of the error's key, and the
    // status-log line "<"TitleLog" + key> : <error key + "Log">". A file
    // refused for its size fills both texts with the file's size ({size})
    // and the kind of file the operation reads ({kind}: "FileKind" + key,
    // else "FileKindAny"). While a CNamedFile lives, the box names its
    // file, and for an operation that reads, the log does before the box
    // (as ShowReadError).
    static void ShowErrorDialog(const juce::String& operationKey, CVxFileException& error);
    static void ShowErrorDialog(const juce::String& operationKey, const juce::String& errorKey);
    // The failure display of a file that could not be opened, made or
    // written: the error's text, and under it the file's name as the user
    // knows it (name: a path's last part, or the name typed) with what the
    // system said of it in plain words. The log: for a file the operation
    // reads, the line LogCanNotOpen before the box, then the operation's
    // line; for one it writes, the operation's line and a second line
    // after it, the name and why. A long name in a line is shortened so
    // that the line fits whole. Each text is made in one pass over its
    // template: a name is shown as it is, whatever it holds.
    // A failure that names where the new content is kept (a save that
    // wrote into the file part way) shows "FileErrorWriteKept" in place of
    // the error's text and the kept file's path under the reason, and logs
    // that path in a line of its own.
    static void ShowFileError(const juce::String& operationKey, const juce::String& errorKey, const std::string& name,
                              const PlatFileFailure& failure);
    // The failure display of a file that opened but could not be read
    // (damaged, too large, not ours): the line LogCanNotOpen with the
    // error's log text as the reason before the box, the box with the
    // error's text and the name under it, then the operation's line.
    static void ShowReadError(const juce::String& operationKey, CVxFileException& error, const std::string& name);
    static void ShowReadError(const juce::String& operationKey, const juce::String& errorKey, const std::string& name);
    // What the system said of a file, in plain words ("it is a folder, not
    // a file"); empty when nothing failed. The pieces: the same for a
    // status-log line, a folder in it a name that the line may shorten.
    static juce::String GetFailureReason(const PlatFileFailure& failure);
    static LogPieces GetFailureReasonPieces(const PlatFileFailure& failure);
    // A file named with why, the one form of every box and line that says
    // it: "\"name\": reason", or "\"name\"" without a reason.
    static LogPieces GetNamedPieces(const std::string& name, const LogPieces& reason);
    static LogPieces GetNamedFailurePieces(const std::string& name, const PlatFileFailure& failure);
    // The status-log lines of what became of a file, each written here
    // only: "Can not open file \"name\": reason.", "File opened \"name\"",
    // "Save to \"name\" complete.".
    static void LogCanNotOpen(const std::string& name, const LogPieces& reason);
    static void LogFileOpened(const std::string& name);
    static void LogSaveComplete(const std::string& name);
    // While one lives (main thread), the failure display names the file
    // under its text: the files a start opens come without a dialog that
    // showed which one was chosen.
    class CNamedFile {
    public:
        explicit CNamedFile(const std::string& path);
        ~CNamedFile();
        CNamedFile(const CNamedFile&) = delete;
        CNamedFile& operator=(const CNamedFile&) = delete;

    private:
        std::string m_sPrevious;
    };
    static bool IsModeSave(int32_t kind);

    // The path with every symbolic link and every "." and ".." resolved,
    // absolute; a tail that does not exist yet is normalised as written.
    // Empty for an empty path. Two names of one file give the same text.
    static std::string GetCanonicalPath(const std::string& path);
    // True when both paths name the same file: equal canonical paths, or
    // one existing file reached under two names (hard links).
    static bool IsSameFile(const std::string& a, const std::string& b);
    // A text that all names of one file give alike and no other file
    // gives (IsSameFile's sameness): its device and inode while it can be
    // reached, else its canonical path. For telling the files of a long
    // list apart without comparing each with each.
    static std::string GetFileIdentity(const std::string& path);

    // The folder the kind's dialog opens in: the one it was last used in
    // (kept in the settings) while that is still a folder, else empty (the
    // home folder).
    static std::string GetDialogFolder(int32_t kind);

    // Outcome of the last dialog, and the file it completed with: its
    // canonical path and its name (the display name of a file read, the
    // name typed for a file written). Kept until the next dialog.
    int32_t GetStatus() const { return m_iStatus; }
    const std::string& GetFileReference() const { return m_sFileReference; }
    const juce::String& GetFileName() const { return m_sFileName; }

    // Receives the debug lines of the file manager too (they are printed
    // nowhere); null by default, set by tests.
    using DebugSink = void (*)(const char* text);
    static void SetDebugSink(DebugSink sink);

    void OnHfcFileDialogAction(CHfcFileDialogUnicode* dialog, int32_t result, void* userData) override;
    bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialogUnicode* dialog, const char* path, bool folder,
                                          void* userData) override;

private:
    int32_t ExecuteDialog(int32_t kind);
    int32_t ExecuteOpenDialog(int32_t kind);
    int32_t ExecuteSaveDialog(int32_t kind, const juce::String& title, const juce::String& message,
                              const juce::String& fileName, const char* prefix);
    // Runs the reading kind's operation on file; false when it failed.
    bool RunRead(int32_t kind, CHfcFile* file);
    bool RunWrite(int32_t kind, CHfcFile* file);
    // Notes a completed file: its reference and name; status 2.
    void Complete(const std::string& path, const juce::String& name);
    // The popup of file types, the start folder and, to save, the default
    // extension of the kind.
    static void SetUpDialog(CHfcFileDialogUnicode* dialog, int32_t kind);
    // Keeps the folder a dialog of the kind was used in, for its next run.
    static void RememberFolder(int32_t kind, const std::string& folder);
    template <typename Target>
    int32_t ExecuteDialogFor(Target*& slot, Target* target, int32_t kind);
    // Reads into target; a thrown file error is shown under the key.
    template <typename Target, typename Read>
    bool RunLoad(const char* key, Target* target, CHfcFile* file, Read read);
    // Writes target, then closes the file; any failure drops the new
    // content and is shown under the key.
    template <typename Target, typename Write>
    bool FinishSave(const char* key, Target* target, CHfcFile* file, Write write);
    bool ImportSibling(const char* key, CHfcFile* file, juce::String (CBankList::*import)(CHfcFile*));
    static void Debug(const char* prefix, const char* text);
    // The box and the log line of a failure, with their texts, and the
    // file's lines when a file is named (name, else the one a CNamedFile
    // names): why it failed (reason), under the box's text as well when
    // reasonInBox; more, a line of the box alone under the name.
    static void ShowFailure(const juce::String& operationKey, const juce::String& message, const juce::String& logText,
                            const std::string& name = std::string(), const LogPieces& reason = LogPieces(),
                            bool reasonInBox = false, const LogPieces& more = LogPieces());

    std::string m_sFileReference;
    int32_t m_iStatus = kStatusNotCompleted;
    CBankList* m_pBankList = nullptr;
    FileInUseProc m_fnLibraryInUse;  // for the save dialog running now
    CProgram* m_pProgram = nullptr;
    CGlobal* m_pGlobal = nullptr;
    CCustomFile* m_pReportFile = nullptr;
    juce::String m_sFileName;
};
