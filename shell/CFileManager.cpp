// The file manager: the dialogs of every file kind, the browse filter by
// first bytes, and the loads, saves and imports with their failure display.
#include "shell/CFileManager.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>

#include "data/files/VxNativeFile.h"
#include "data/files/X3970LibraryImport.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcFileDialogUnicode.h"
#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/HfcString.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CAlert.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CTNWResource.h"
#include "platform/core/PlatFile.h"
#include "platform/core/PlatUtf8.h"
#include "shell/AppGlobal.h"
#include "shell/CAppSettings.h"
#include "shell/TextTemplate.h"

namespace {

// Quorin and Quorin+ library chunks; their importers know them only as
// their own identifiers.
constexpr char kQuorinLibraryId[] = "8830AllD";
constexpr char kQuorinPlusLibraryId[] = "8831AllD";

// The preset library's place in the resources.
constexpr char kPresetFolder[] = "PRESET";
constexpr char kPresetFileName[] = "Preset_01.tolvane2_all";

// The report's dialog is not localised.
constexpr char kReportTitle[] = "Save Report File";
constexpr char kReportMessage[] = "Save Report File.";
constexpr char kReportFileName[] = "Report.txt";
// The same text as the dialog key of the report's row in sm_asFileKinds. ShowFailure composes the
// box title and the log title of a failed report from it.
constexpr char kReportOperationKey[] = "SaveReport";

// Shared by all file managers. While it is null, Debug writes to HfcDebugPrintf alone.
CFileManager::DebugSink s_pfnDebugSink = nullptr;

// Without a resource object the answer is an empty string, so callers must cope with empty texts.
juce::String Localized(const juce::String& key)
{
    return g_sGlobal.pResource != nullptr ? g_sGlobal.pResource->GetLocalizedString(key) : juce::String();
}

// A key made of a prefix, the operation key and a suffix ("Title" +
// "OpenAllData", "Dialog" + "OpenAllData" + "Message").
juce::String ComposedText(const char* prefix, const juce::String& key, const char* suffix = "")
{
    return Localized(prefix + key + suffix);
}

// The kind comes back from a dialog as user data, so it is checked against this range before it
// indexes a table.
bool IsKind(int32_t kind)
{
    return kind >= 0 && kind < CFileManager::kNumKinds;
}

// Reverses UserDataOf. The pointer is only a carrier for the number and must never be
// dereferenced.
int32_t KindOf(void* userData)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(userData));
}

// Packs the kind into the dialog's user data. Going through intptr_t keeps the value intact in
// both directions.
void* UserDataOf(int32_t kind)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(kind));
}

// The last path component: what the file is called on the desktop (bytes
// that are not UTF-8 show as U+FFFD; the path keeps them).
juce::String DisplayName(const std::string& path)
{
    return HfcStringFromUtf8(PlatFileNameOf(path));
}

}  // namespace

// clang-format off
const CFileManager::tagFileKind CFileManager::sm_asFileKinds[kNumKinds] = {
    // dialog key         extension        file type name               first bytes                              Mac type            remembered folder
    {"OpenAllData",       "tolvane2_all",  "FileTypeLibrary",           kVxLibraryChunkId,    kVxChunkIdSize,    0,                  "FileDialogFolderOpenAllData"},
    {"SaveAllData",       "tolvane2_all",  "FileTypeLibrary",           nullptr,              0,                 kVxFileTypeLibrary, "FileDialogFolderSaveAllData"},
    {"LoadProgram",       "tolvane2_prog", "FileTypeProgram",           kVxProgramChunkId,    kVxChunkIdSize,    0,                  "FileDialogFolderLoadProgram"},
    {"SaveProgram",       "tolvane2_prog", "FileTypeProgram",           nullptr,              0,                 kVxFileTypeProgram, "FileDialogFolderSaveProgram"},
    {"LoadGlobal",        "tolvane2_glob", "FileTypeGlobal",            kVxGlobalChunkId,     kVxChunkIdSize,    0,                  "FileDialogFolderLoadGlobal"},
    {"SaveGlobal",        "tolvane2_glob", "FileTypeGlobal",            nullptr,              0,                 kVxFileTypeGlobal,  "FileDialogFolderSaveGlobal"},
    {"SaveReport",        "txt",           "FileTypeReport",            nullptr,              0,                 kVxFileTypeReport,  "FileDialogFolderSaveReport"},
    {"ImportFennLibrary", "fnl",           "FileTypeFennLibrary",       kX3970LibraryChunkId, kX3970ChunkIdSize, 0,                  "FileDialogFolderImportFennLibrary"},
    {"ImportQNLibrary",   "qorn_all",      "FileTypeQuorinLibrary",     kQuorinLibraryId,     kVxChunkIdSize,    0,                  "FileDialogFolderImportQNLibrary"},
    {"ImportQNPLibrary",  "qornp_all",     "FileTypeQuorinPlusLibrary", kQuorinPlusLibraryId, kVxChunkIdSize,    0,                  "FileDialogFolderImportQNPLibrary"},
};
// clang-format on

const char* const CFileManager::kAllFilesTypeKey = "FileTypeAllFiles";

// The reference is recorded only after the base has opened the file, so a failed open leaves the
// earlier reference as it was. The two Mac variants below keep the same rule.
bool CCustomFile::Open(const char* path, int32_t mode)
{
    if (!CHfcFile::Open(path, mode))
        return false;
    m_sReference = GetPath();
    return true;
}

bool CCustomFile::MacOpen(const char* path, int32_t mode)
{
    if (!CHfcFile::MacOpen(path, mode))
        return false;
    m_sReference = GetPath();
    return true;
}

// The path is asked of the base after the open instead of being joined from folder and name here,
// so the reference is the path the base itself holds.
bool CCustomFile::MacCreateOpen(const char* folder, const char* name, int32_t mode, uint32_t creator, uint32_t type)
{
    if (!CHfcFile::MacCreateOpen(folder, name, mode, creator, type))
        return false;
    m_sReference = GetPath();
    return true;
}

CFileManager::CFileManager() = default;

CFileManager::~CFileManager()
{
    // A report file nobody collected: drop it, the old file stays.
    if (m_pReportFile != nullptr) {
        m_pReportFile->Abandon();
        delete m_pReportFile;
    }
}

void CFileManager::SetDebugSink(DebugSink sink)
{
    s_pfnDebugSink = sink;
}

// Lines are cut at 1023 characters. The finished line goes through "%s", so a percent sign in a
// file name is not read as a format. The sink receives a buffer on this stack and must copy what
// it wants to keep.
void CFileManager::Debug(const char* prefix, const char* text)
{
    char line[1024];
    std::snprintf(line, sizeof line, "%s - %s", prefix, text);
    HfcDebugPrintf("%s", line);
    if (s_pfnDebugSink != nullptr)
        s_pfnDebugSink(line);
}

// Decides between the two dialogs, and also how the chosen item is read: a folder for these kinds,
// a file for the others. An unknown number counts as reading.
bool CFileManager::IsModeSave(int32_t kind)
{
    return kind == kKindSaveAllData || kind == kKindSaveProgram || kind == kKindSaveGlobal || kind == kKindSaveReport;
}

// ---------------------------------------------------------------------------
// Dialog entry points

template <typename Target>
int32_t CFileManager::ExecuteDialogFor(Target*& slot, Target* target, int32_t kind)
{
    // The target goes into its member before the dialog runs, because RunRead and RunWrite pass on
    // only the file and the operations take their target from the member. A null target still
    // replaces the old one, then ends in kStatusError without a dialog.
    slot = target;
    return target != nullptr ? ExecuteDialog(kind) : kStatusError;
}

int32_t CFileManager::OpenLoadAllDataDialog(CBankList* library)
{
    return ExecuteDialogFor(m_pBankList, library, kKindLoadAllData);
}

int32_t CFileManager::OpenSaveAllDataDialog(CBankList* library, FileInUseProc inUse)
{
    // The question is held only while this dialog runs and is cleared afterwards, so a later save
    // dialog cannot ask one that belonged to an earlier caller.
    m_fnLibraryInUse = std::move(inUse);
    const int32_t status = ExecuteDialogFor(m_pBankList, library, kKindSaveAllData);
    m_fnLibraryInUse = FileInUseProc();
    return status;
}

int32_t CFileManager::OpenLoadProgramDialog(CProgram* program)
{
    return ExecuteDialogFor(m_pProgram, program, kKindLoadProgram);
}

int32_t CFileManager::OpenSaveProgramDialog(CProgram* program)
{
    return ExecuteDialogFor(m_pProgram, program, kKindSaveProgram);
}

int32_t CFileManager::OpenLoadGlobalDialog(CGlobal* global)
{
    return ExecuteDialogFor(m_pGlobal, global, kKindLoadGlobal);
}

int32_t CFileManager::OpenSaveGlobalDialog(CGlobal* global)
{
    return ExecuteDialogFor(m_pGlobal, global, kKindSaveGlobal);
}

int32_t CFileManager::OpenImportX3970LibraryDialog(CBankList* library)
{
    return ExecuteDialogFor(m_pBankList, library, kKindImportX3970);
}

int32_t CFileManager::OpenImportX8830LibraryDialog(CBankList* library)
{
    return ExecuteDialogFor(m_pBankList, library, kKindImportX8830);
}

int32_t CFileManager::OpenImportX8831LibraryDialog(CBankList* library)
{
    return ExecuteDialogFor(m_pBankList, library, kKindImportX8831);
}

CCustomFile* CFileManager::OpenSaveReportDialog()
{
    // A report left over from an earlier call is abandoned first; otherwise the new one would
    // overwrite the only pointer to it.
    if (m_pReportFile != nullptr) {
        m_pReportFile->Abandon();
        delete m_pReportFile;
        m_pReportFile = nullptr;
    }
    // The report bypasses ExecuteDialog because its title, message and file name are fixed texts,
    // not composed from resource keys.
    if (ExecuteSaveDialog(kKindSaveReport, kReportTitle, kReportMessage, kReportFileName,
                          "CFileManager::OpenSaveReportDialog") != kStatusCompleted) {
        return nullptr;
    }
    // Ownership passes to the caller. The member is cleared so that neither the destructor nor the
    // next report dialog deletes the file a second time.
    CCustomFile* file = m_pReportFile;
    m_pReportFile = nullptr;
    return file;
}

// Ends a report that the caller took from OpenSaveReportDialog and wrote itself. The file serves
// as its own target with an empty writer, which leaves FinishSave its write check, the close and
// the error display. The file is deleted on success and on failure, so the pointer is dead after
// this call.
bool CFileManager::CloseReportFile(CCustomFile* file)
{
    if (file == nullptr)
        return false;
    // The report is written already: closing is what is left of its save.
    const bool ok = FinishSave(kReportOperationKey, file, file, [](CHfcFile&, CHfcFile*) {});
    delete file;
    return ok;
}

bool CFileManager::SaveReport(CBankList* library)
{
    // Checked before the dialog, so that nobody is asked for a file name when there is no program
    // list to report on.
    CProgramList* programs = library != nullptr ? library->GetProgramList() : nullptr;
    if (programs == nullptr)
        return false;
    CCustomFile* file = OpenSaveReportDialog();
    // Null covers a cancelled dialog as well as a failed one.
    if (file == nullptr)
        return false;
    const bool ok = SaveReport(file, library);
    delete file;
    return ok;
}

bool CFileManager::SaveReport(CHfcFile* file, CBankList* library)
{
    // A null library gives a null target, for which FinishSave abandons the file and answers false
    // without a message. The file object itself stays the caller's to delete.
    CProgramList* programs = library != nullptr ? library->GetProgramList() : nullptr;
    return FinishSave(kReportOperationKey, programs, file, [library](CProgramList& p, CHfcFile* f) {
        // Bytes the disk refused leave a partial report: not one to keep.
        if (!p.SaveReport(f, library))
            throw CVxFileException(CVxFileException::kWriteData);
    });
}

// The reading kinds run the open dialog, the writing kinds the save dialog.
int32_t CFileManager::ExecuteDialog(int32_t kind)
{
    if (!IsModeSave(kind))
        return ExecuteOpenDialog(kind);
    // The key picks the texts: "SaveProgram" asks for "TitleSaveProgram" and
    // "DialogSaveProgramMessage". The suggested name is the localized "UntitledFileName" with the
    // kind's extension.
    const juce::String key = m_asDialogStringKeys[kind];
    const juce::String name = Localized("UntitledFileName") + "." + m_asFileExtensions[kind];
    return ExecuteSaveDialog(kind, ComposedText("Title", key), ComposedText("Dialog", key, "Message"), name,
                             "CFileManager::ExecuteSaveDialog");
}

int32_t CFileManager::ExecuteOpenDialog(int32_t kind)
{
    const CDialogFlag counted;
    // Set before the dialog so that a run which never reaches Complete or an error reads as not
    // completed. The listener changes it while GetOneFile runs.
    m_iStatus = kStatusNotCompleted;
    const juce::String key = IsKind(kind) ? m_asDialogStringKeys[kind] : "";
    auto* dialog = new CHfcOpenFileDialogUnicode;
    const char* failure = nullptr;
    if (!dialog->Create(nullptr, this, UserDataOf(kind))) {
        failure = "Failed to create OpenFileDialog.";
    } else {
        dialog->SetTitle(ComposedText("Title", key));
        dialog->SetMessage(ComposedText("Dialog", key, "Message"));
        SetUpDialog(dialog, kind);
        // Runs to its end; the action arrives meanwhile and the termination
        // deletes the dialog.
        if (dialog->GetOneFile())
            return m_iStatus;
        failure = "Failed to call CHfcOpenFileDialogUnicode::GetOneFile().";
    }
    // Both failures end here, and here alone the dialog is freed by this function. After a
    // successful GetOneFile it has deleted itself and must not be touched.
    Debug("CFileManager::ExecuteOpenDialog", failure);
    dialog->Destroy();
    delete dialog;
    m_iStatus = kStatusError;
    return m_iStatus;
}

int32_t CFileManager::ExecuteSaveDialog(int32_t kind, const juce::String& title, const juce::String& message,
                                        const juce::String& fileName, const char* prefix)
{
    const CDialogFlag counted;
    // The status works as in ExecuteOpenDialog: preset here, changed by OnHfcFileDialogAction
    // during GetOneFile, returned afterwards.
    m_iStatus = kStatusNotCompleted;
    auto* dialog = new CHfcSaveFileDialogUnicode;
    const char* failure = nullptr;
    if (!dialog->Create(nullptr, this, UserDataOf(kind))) {
        failure = "Failed to create SaveFileDialogUnicode.";
    } else {
        dialog->SetTitle(title);
        dialog->SetMessage(message);
        dialog->SetFilePath(fileName);
        // The file type comes from the table row of the kind, the same value MacCreateOpen is
        // given later. The creator is the same for each kind.
        if (IsKind(kind))
            dialog->SetFileType(sm_asFileKinds[kind].uFileType, juce::String());
        dialog->SetFileCreator(kVxFileCreator);
        SetUpDialog(dialog, kind);
        if (dialog->GetOneFile())
            return m_iStatus;
        failure = "Failed to call CHfcSaveFileDialogUnicode::GetOneFile().";
    }
    // The prefix names the calling operation in the debug line and has no other use, since the
    // report and the other saves share this function.
    Debug(prefix, failure);
    dialog->Destroy();
    delete dialog;
    m_iStatus = kStatusError;
    return m_iStatus;
}

// ---------------------------------------------------------------------------
// Dialog listener

void CFileManager::OnHfcFileDialogAction(CHfcFileDialogUnicode* dialog, int32_t result, void* userData)
{
    const int32_t kind = KindOf(userData);
    // A result of 0 counts as a cancel: no message, and the status says not completed.
    if (result == 0 || dialog == nullptr) {
        m_iStatus = kStatusNotCompleted;
        return;
    }
    const char* prefix = "CFileManager::OnHfcFileDialogAction()";
    if (!IsKind(kind)) {
        Debug(prefix, "Unknown dialog type...");
        m_iStatus = kStatusError;
        return;
    }
    const char* key = m_asDialogStringKeys[kind];
    std::string chosen;
    // The answer is an error code, so anything but 0 means that no path was delivered.
    if (dialog->MacGetItemFSRef(0, &chosen) != 0) {
        Debug(prefix, "Failed to get FSRef.");
        m_iStatus = kStatusError;
        return;
    }
    // A save's item is the folder chosen, an open's the file in it.
    std::string folder = chosen;
    if (!IsModeSave(kind))
        folder = PlatFolderOf(chosen);
    // Remembered before the file is opened, so the next dialog of this kind starts in this folder
    // even when the file chosen now fails.
    RememberFolder(kind, folder);

    auto file = std::make_unique<CCustomFile>();
    juce::String name;
    bool done = false;
    if (!IsModeSave(kind)) {
        if (!file->MacOpen(chosen.c_str(), CHfcFile::kModeRead)) {
            Debug(prefix, "Failed to open file.");
            // Unlike a cancel, this is the user's file failing: say so.
            ShowFileError(key, CVxFileException::sm_asFileErrorString[CVxFileException::kFileOpen],
                          PlatFileNameOf(chosen), file->GetFailure());
            m_iStatus = kStatusError;
            return;
        }
        // RunRead returns only after the load is over, so the file can be closed here whatever the
        // outcome.
        done = RunRead(kind, file.get());
        name = DisplayName(chosen);
        file->Close();
    } else {
        // The listener receives the base class. The cast gives access to the raw name, and a
        // dialog of another class leads to an empty name.
        auto* save = dynamic_cast<CHfcSaveFileDialogUnicode*>(dialog);
        // The file is made under the name's own bytes; the text only shows it.
        const std::string rawName = save != nullptr ? save->GetSaveFileRawName() : std::string();
        name = HfcStringFromUtf8(rawName);
        // Asked before MacCreateOpen, so a refusal leaves the file on the disk untouched. The
        // predicate gets a canonical path and should compare it with paths in the same form. Only
        // the library save asks.
        if (kind == kKindSaveAllData && m_fnLibraryInUse &&
            m_fnLibraryInUse(GetCanonicalPath(PlatJoinPath(chosen, rawName)))) {
            ShowErrorDialog(key, "FileErrorFileInUse");
            m_iStatus = kStatusError;
            return;
        }
        if (!file->MacCreateOpen(chosen.c_str(), rawName.c_str(), CHfcFile::kModeWrite, kVxFileCreator,
                                 sm_asFileKinds[kind].uFileType)) {
            Debug(prefix, "Failed to create file.");
            ShowFileError(key, CVxFileException::sm_asFileErrorString[CVxFileException::kFileOpen], rawName,
                          file->GetFailure());
            m_iStatus = kStatusError;
            return;
        }
        if (kind == kKindSaveReport) {
            // The report is still empty here. It stays open in the member for OpenSaveReportDialog
            // to hand out, so it must leave the unique_ptr, which would delete it on return.
            m_pReportFile = file.release();
            Complete(m_pReportFile->GetFileReference(), name);
            return;
        }
        // The save closes the file: it is in place only when this is true.
        done = RunWrite(kind, file.get());
    }
    // The file is closed by now, but its object still holds the reference taken at the open. When
    // the load or save failed, Complete is skipped and the status stays at kStatusNotCompleted
    // from the start of the dialog.
    if (done)
        Complete(file->GetFileReference(), name);
}

bool CFileManager::OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialogUnicode* /*dialog*/, const char* path, bool folder,
                                                    void* userData)
{
    // Folders pass untested, or the user could not browse into them.
    if (folder)
        return true;
    const int32_t kind = KindOf(userData);
    if (!IsKind(kind) || path == nullptr)
        return false;
    const tagFileKind& filter = sm_asFileKinds[kind];
    // Rows without first bytes, which are the writing kinds, accept every file.
    if (filter.pMagic == nullptr)
        return true;
    CHfcFile file;
    // A file that cannot be opened for reading is filtered out, not reported.
    if (!file.MacOpen(path, CHfcFile::kModeRead))
        return false;
    // The buffer has kVxChunkIdSize bytes, so no row of the table may name a larger magic size.
    char head[kVxChunkIdSize] = {};
    const int32_t read = file.Read(head, filter.iMagicSize);
    file.Close();
    // The count is tested first: a file shorter than the identifier, or a failed read, is refused
    // before memcmp uses the count as a length.
    return read == filter.iMagicSize && std::memcmp(head, filter.pMagic, static_cast<size_t>(read)) == 0;
}

void CFileManager::SetUpDialog(CHfcFileDialogUnicode* dialog, int32_t kind)
{
    if (!IsKind(kind))
        return;
    // The kind's own type is added first, so index 0 below preselects it. The all-files type has
    // an empty extension.
    dialog->AddFileType(Localized(m_asFileTypeKeys[kind]), m_asFileExtensions[kind]);
    dialog->AddFileType(Localized(kAllFilesTypeKey), juce::String());
    dialog->SetFileTypeIndex(0);
    dialog->SetStartFolder(GetDialogFolder(kind));
    // Only a save dialog has a default extension, so an open dialog skips this.
    if (auto* save = dynamic_cast<CHfcSaveFileDialogUnicode*>(dialog))
        save->SetDefaultExtension(m_asFileExtensions[kind]);
}

std::string CFileManager::GetDialogFolder(int32_t kind)
{
    if (!IsKind(kind))
        return std::string();
    const char* kept = g_sGlobal.aszFileDialogFolder[kind];
    // strnlen stops at the end of the buffer, so settings text without a terminator is not read
    // past it.
    const std::string folder(kept, strnlen(kept, kFileDialogFolderSize));
    // Kept from an earlier run: it may have gone, or be a file now.
    return !folder.empty() && folder[0] == '/' && PlatIsDirectory(folder) ? folder : std::string();
}

void CFileManager::RememberFolder(int32_t kind, const std::string& folder)
{
    // Only what the settings can keep: a folder that the next start would
    // refuse is not remembered in this run either.
    if (!IsKind(kind) || !CAppSettings::IsKeptFolder(folder))
        return;
    // The terminator is copied too. This relies on IsKeptFolder refusing a folder that would not
    // fit into kFileDialogFolderSize bytes together with it.
    std::memcpy(g_sGlobal.aszFileDialogFolder[kind], folder.c_str(), folder.size() + 1);
}

// Sets the three results of a finished operation together: canonical path, shown name and status.
// It is called only after success, so a failed load or save leaves the path and name of the last
// good one.
void CFileManager::Complete(const std::string& path, const juce::String& name)
{
    m_sFileReference = GetCanonicalPath(path);
    m_sFileName = name;
    m_iStatus = kStatusCompleted;
}

bool CFileManager::RunRead(int32_t kind, CHfcFile* file)
{
    switch (kind) {
    case kKindLoadAllData: return LoadAllData(file);
    case kKindLoadProgram: return LoadProgram(file);
    case kKindLoadGlobal: return LoadGlobal(file);
    case kKindImportX3970: return ImportX3970Library(file);
    case kKindImportX8830: return ImportX8830Library(file);
    case kKindImportX8831: return ImportX8831Library(file);
    // The writing kinds end here as well, since the listener sends them to RunWrite.
    default: return false;
    }
}

bool CFileManager::RunWrite(int32_t kind, CHfcFile* file)
{
    switch (kind) {
    case kKindSaveAllData: return SaveAllData(file);
    case kKindSaveProgram: return SaveProgram(file);
    case kKindSaveGlobal: return SaveGlobal(file);
    // The report never comes this way because the listener keeps it open for its caller. Any other
    // kind has no writer, so its new file is dropped instead of being put in place empty.
    default: file->Abandon(); return false;
    }
}

// ---------------------------------------------------------------------------
// Direct operations

template <typename Target, typename Read>
bool CFileManager::RunLoad(const char* key, Target* target, CHfcFile* file, Read read)
{
    // A missing target or file is refused silently: no box and no log line.
    if (target == nullptr || file == nullptr)
        return false;
    try {
        // Only a thrown CVxFileException brings up the error display here. A plain false from the
        // reader is passed on without a message.
        return read(*target);
    } catch (CVxFileException& e) {
        ShowReadError(key, e, PlatFileNameOf(file->GetNamedPath()));
    }
    return false;
}

template <typename Target, typename Write>
bool CFileManager::FinishSave(const char* key, Target* target, CHfcFile* file, Write write)
{
    // With nothing to write, the file already created must not replace an existing one, so it is
    // abandoned. No message is shown.
    if (target == nullptr) {
        if (file != nullptr)
            file->Abandon();
        return false;
    }
    // An unopened file is reported as an open failure under the operation's title. There is
    // nothing to abandon yet.
    if (file == nullptr || !file->IsOpened()) {
        CVxFileException error(CVxFileException::kFileOpen);
        ShowErrorDialog(key, error);
        return false;
    }
    try {
        // The writer has no result to return; it reports trouble by throwing. For example, a disk
        // that fills up unnoticed by the writer is caught by HasWriteFailed, becomes kWriteData,
        // and ends in the handler below with the file abandoned and the reason shown.
        write(*target, file);
        // A short write the writer did not notice, or a failed flush and
        // rename, is a failed save all the same.
        if (file->HasWriteFailed())
            throw CVxFileException(CVxFileException::kWriteData);
        if (!file->Close())
            throw CVxFileException(CVxFileException::kWriteData);
        // True means written, checked and closed, so callers must not close the file again.
        return true;
    } catch (CVxFileException& e) {
        // Abandoned before the box, which may stay open for long. The failure is read from the
        // file afterwards, so the file object must outlive this call.
        file->Abandon();
        // Write failures are shown with the file's name and the system's reason. Other errors come
        // from the data and have only their own text.
        if (e.GetErrorCode() == CVxFileException::kWriteData)
            ShowFileError(key, e.GetErrorString(), PlatFileNameOf(file->GetNamedPath()), file->GetFailure());
        else
            ShowErrorDialog(key, e);
    }
    return false;
}

// The common path of the two imports whose importer answers with a text instead of a bool; the
// member pointer selects which one runs. An empty text is success. Any other text is shown here,
// because RunLoad displays only exceptions.
bool CFileManager::ImportSibling(const char* key, CHfcFile* file, juce::String (CBankList::*import)(CHfcFile*))
{
    // A result text is the key of the failure; a short read is thrown.
    return RunLoad(key, m_pBankList, file, [&](CBankList& library) {
        const juce::String result = (library.*import)(file);
        if (result.isNotEmpty())
            ShowReadError(key, result, PlatFileNameOf(file->GetNamedPath()));
        return result.isEmpty();
    });
}

// Works on m_pBankList, set by a dialog entry point or by the overload with a library. The key is
// the one of the dialog table, "OpenAllData", not the method's name, since the failure texts are
// looked up by it.
bool CFileManager::LoadAllData(CHfcFile* file)
{
    return RunLoad("OpenAllData", m_pBankList, file, [&](CBankList& l) { return l.LoadFromFile(file); });
}

bool CFileManager::SaveAllData(CHfcFile* file)
{
    return FinishSave("SaveAllData", m_pBankList, file, [](CBankList& l, CHfcFile* f) { l.SaveToFile(f); });
}

bool CFileManager::LoadProgram(CHfcFile* file)
{
    return RunLoad("LoadProgram", m_pProgram, file, [&](CProgram& p) { return p.LoadFromFile(file); });
}

bool CFileManager::SaveProgram(CHfcFile* file)
{
    return FinishSave("SaveProgram", m_pProgram, file, [](CProgram& p, CHfcFile* f) { p.SaveToFile(f); });
}

bool CFileManager::LoadGlobal(CHfcFile* file)
{
    return RunLoad("LoadGlobal", m_pGlobal, file, [&](CGlobal& g) { return g.LoadFromFile(file); });
}

bool CFileManager::SaveGlobal(CHfcFile* file)
{
    return FinishSave("SaveGlobal", m_pGlobal, file, [](CGlobal& g, CHfcFile* f) { g.SaveToFile(f); });
}

// This importer answers with a bool, so it goes through RunLoad directly and not through
// ImportSibling.
bool CFileManager::ImportX3970Library(CHfcFile* file)
{
    return RunLoad("ImportFennLibrary", m_pBankList, file, [&](CBankList& l) { return l.ImportX3970Library(file); });
}

bool CFileManager::ImportX8830Library(CHfcFile* file)
{
    return ImportSibling("ImportQNLibrary", file, &CBankList::ImportX8830Library);
}

bool CFileManager::ImportX8831Library(CHfcFile* file)
{
    return ImportSibling("ImportQNPLibrary", file, &CBankList::ImportX8831Library);
}

// Stores the target where the dialogs store theirs, then shares their path. The pointer stays set
// after the call, so the one-argument form must not be used once that library is gone. The other
// overloads with a target behave the same way.
bool CFileManager::LoadAllData(CHfcFile* file, CBankList* library)
{
    m_pBankList = library;
    return LoadAllData(file);
}

bool CFileManager::SaveAllData(CHfcFile* file, CBankList* library)
{
    m_pBankList = library;
    return SaveAllData(file);
}

bool CFileManager::LoadProgram(CHfcFile* file, CProgram* program)
{
    m_pProgram = program;
    return LoadProgram(file);
}

// A null program is not refused here: FinishSave sees the null target and abandons the file.
bool CFileManager::SaveProgram(CHfcFile* file, CProgram* program)
{
    m_pProgram = program;
    return SaveProgram(file);
}

bool CFileManager::LoadGlobal(CHfcFile* file, CGlobal* global)
{
    m_pGlobal = global;
    return LoadGlobal(file);
}

bool CFileManager::SaveGlobal(CHfcFile* file, CGlobal* global)
{
    m_pGlobal = global;
    return SaveGlobal(file);
}

// The library operations share one member, so this also changes the library that a one-argument
// load or save would use next.
bool CFileManager::ImportX3970Library(CHfcFile* file, CBankList* library)
{
    m_pBankList = library;
    return ImportX3970Library(file);
}

bool CFileManager::ImportX8830Library(CHfcFile* file, CBankList* library)
{
    m_pBankList = library;
    return ImportX8830Library(file);
}

bool CFileManager::ImportX8831Library(CHfcFile* file, CBankList* library)
{
    m_pBankList = library;
    return ImportX8831Library(file);
}

bool CFileManager::OpenAllDataFile(const std::string& path, CBankList* library)
{
    // Refused before the file is touched, and without a message.
    if (library == nullptr)
        return false;
    CCustomFile file;
    if (!file.MacOpen(path.c_str(), CHfcFile::kModeRead)) {
        ShowFileError("OpenAllData", CVxFileException::sm_asFileErrorString[CVxFileException::kFileOpen],
                      PlatFileNameOf(path), file.GetFailure());
        return false;
    }
    // A failure in here has already been displayed, so only the close is left to do either way.
    const bool done = LoadAllData(&file, library);
    file.Close();
    // Complete leaves the same path, name and status as the open dialog would, so callers can read
    // the result the same way after both.
    if (done)
        Complete(path, DisplayName(path));
    return done;
}

bool CFileManager::SaveAllDataFile(const std::string& path, CBankList* library)
{
    if (library == nullptr)
        return false;
    std::string folder, name;
    // MacCreateOpen takes folder and name separately. The name is used as raw bytes and converted
    // only for display, at the end.
    PlatSplitPath(path, &folder, &name);
    CCustomFile file;
    if (!file.MacCreateOpen(folder.c_str(), name.c_str(), CHfcFile::kModeWrite, kVxFileCreator, kVxFileTypeLibrary)) {
        ShowFileError("SaveAllData", CVxFileException::sm_asFileErrorString[CVxFileException::kFileOpen], name,
                      file.GetFailure());
        return false;
    }
    // The save has closed or abandoned the file by now, so there is no Close here as there is in
    // OpenAllDataFile.
    if (!SaveAllData(&file, library))
        return false;
    Complete(path, HfcStringFromUtf8(name));
    return true;
}

bool CFileManager::LoadPresetData(int32_t index, CBankList* library)
{
    // There is a single preset library, so index 0 is the only valid one.
    if (index != 0 || library == nullptr)
        return false;
    const std::string path = PlatJoinPath(PlatJoinPath(HfcGetResourceFolder(), kPresetFolder), kPresetFileName);
    CCustomFile file;
    if (!file.MacOpen(path.c_str(), CHfcFile::kModeRead)) {
        ShowFileError("OpenAllData", CVxFileException::sm_asFileErrorString[CVxFileException::kFileOpen],
                      kPresetFileName, file.GetFailure());
        return false;
    }
    const bool done = LoadAllData(&file, library);
    file.Close();
    // Complete is deliberately absent from this path: the preset leaves the recorded file path and
    // name unchanged.
    return done;
}

// ---------------------------------------------------------------------------
// Failure display and paths

namespace {

// A size as a file manager of the desktop shows it: decimal units, one
// decimal place ("4.2 MB"), whole bytes below a kilobyte. Done in integers,
// so that the point does not follow the locale of the C library.
juce::String FileSizeText(uint64_t size)
{
    if (size < 1000)
        return juce::String(static_cast<juce::int64>(size)) + (size == 1 ? " byte" : " bytes");
    static const char* const kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    // Tenths of the unit, rounded half up (without passing the top of the
    // type); a unit up when that makes 1000.0 or more.
    auto tenthsOf = [size](uint64_t unit) {
        // With the unit 1000000 a tenth is 100000. A size of 4249999 gives 42 with 49999 left
        // over, which stays 42 and shows "4.2 MB"; 4250000 leaves 50000 and becomes 43, "4.3 MB".
        // Comparing the remainder avoids adding to the size, which could overflow near the top of
        // the type.
        const uint64_t tenth = unit / 10;
        return size / tenth + (size % tenth >= tenth / 2 ? 1 : 0);
    };
    uint64_t unit = 1000;
    size_t index = 0;
    uint64_t tenths = tenthsOf(unit);
    // Rounding can reach the next unit: 999949 bytes give 9999 tenths, "999.9 kB", while 999950
    // round to 10000 and move on to "1.0 MB". The last unit ends the loop, so the largest 64-bit
    // size shows as "18.4 EB" and the unit itself never overflows.
    while (tenths >= 10000 && index + 1 < std::size(kUnits)) {
        unit *= 1000;
        ++index;
        tenths = tenthsOf(unit);
    }
    return juce::String(static_cast<juce::int64>(tenths / 10)) + "." + juce::String(static_cast<int>(tenths % 10)) +
           " " + kUnits[index];
}

// The texts of a file refused for its size, naming the kind of file that
// the operation reads ("FileKind" + key) and the file's size.
juce::String TooLargeText(const juce::String& key, const juce::String& operationKey, uint64_t size)
{
    juce::String kind = ComposedText("FileKind", operationKey);
    // Operations without a text for their kind of file fall back to the general one.
    if (kind.isEmpty())
        kind = Localized("FileKindAny");
    return ShownText(FillTemplate(Localized(key),
                                  {{"{kind}", {kind.toStdString()}}, {"{size}", {FileSizeText(size).toStdString()}}}));
}

// True when the operation's kind reads a file: its failures are files
// that could not be opened or read.
bool ReadsFile(const juce::String& operationKey)
{
    for (int32_t kind = 0; kind < CFileManager::kNumKinds; ++kind)
        if (operationKey == CFileManager::m_asDialogStringKeys[kind])
            return !CFileManager::IsModeSave(kind);
    // An operation key found in no row counts as not reading, so ShowFailure logs its file name
    // after the operation's line.
    return false;
}

// The path set by the innermost living CNamedFile, empty outside of one. ShowFailure falls back on
// it when its caller gave no name.
std::string s_sNamedFile;

}  // namespace

void CFileManager::ShowErrorDialog(const juce::String& operationKey, CVxFileException& error)
{
    // The empty name lets ShowFailure use the file of a surrounding CNamedFile, if there is one.
    ShowReadError(operationKey, error, std::string());
}

void CFileManager::ShowReadError(const juce::String& operationKey, CVxFileException& error, const std::string& name)
{
    const juce::String errorKey = error.GetErrorString();
    if (error.GetErrorCode() != CVxFileException::kFileTooLarge) {
        ShowReadError(operationKey, errorKey, name);
        return;
    }
    // A file refused for its size says so and gives its size.
    const juce::String log = TooLargeText(errorKey + "Log", operationKey, error.GetFileSize());
    // The message already states the size, so the reason is kept out of the box (false) and used
    // only in the log line that names the file.
    ShowFailure(operationKey, TooLargeText(errorKey, operationKey, error.GetFileSize()), log, name, {log.toStdString()},
                false);
}

void CFileManager::ShowReadError(const juce::String& operationKey, const juce::String& errorKey,
                                 const std::string& name)
{
    // Each error key has a partner ending in "Log". For a read error that log text also serves as
    // the reason in the log, while the box shows only the message and the name.
    const juce::String log = ComposedText("", errorKey, "Log");
    ShowFailure(operationKey, Localized(errorKey), log, name, {log.toStdString()}, false);
}

CFileManager::CNamedFile::CNamedFile(const std::string& path) : m_sPrevious(s_sNamedFile)
{
    // The previous path was saved in the initializer, so these objects can be nested as long as
    // they end in reverse order.
    s_sNamedFile = path;
}

CFileManager::CNamedFile::~CNamedFile()
{
    // Restores the outer path, on an exception as well, so a finished start file is not blamed for
    // later failures.
    s_sNamedFile = m_sPrevious;
}

void CFileManager::ShowErrorDialog(const juce::String& operationKey, const juce::String& errorKey)
{
    ShowReadError(operationKey, errorKey, std::string());
}

namespace {

// The keys of the reasons, by problem.
const char* ReasonKey(PlatFileProblem problem)
{
    switch (problem) {
    // Leads to the null at the end, which GetFailureReasonPieces turns into no reason at all.
    case PlatFileProblem::kNone: break;
    case PlatFileProblem::kMissing: return "FileReasonMissing";
    case PlatFileProblem::kDanglingLink: return "FileReasonDanglingLink";
    case PlatFileProblem::kFolder: return "FileReasonFolder";
    case PlatFileProblem::kNotRegular: return "FileReasonNotRegular";
    case PlatFileProblem::kLinkLoop: return "FileReasonLinkLoop";
    case PlatFileProblem::kNoRead: return "FileReasonNoRead";
    case PlatFileProblem::kNoWrite: return "FileReasonNoWrite";
    case PlatFileProblem::kFolderNoEntry: return "FileReasonFolderNoEntry";
    case PlatFileProblem::kFolderNoWrite: return "FileReasonFolderNoWrite";
    case PlatFileProblem::kFolderMissing: return "FileReasonFolderMissing";
    case PlatFileProblem::kDiskFull: return "FileReasonDiskFull";
    case PlatFileProblem::kReadOnlyDisk: return "FileReasonReadOnlyDisk";
    case PlatFileProblem::kNameTooLong: return "FileReasonNameTooLong";
    case PlatFileProblem::kBadName: return "FileReasonBadName";
    case PlatFileProblem::kTooManyOpen: return "FileReasonTooManyOpen";
    case PlatFileProblem::kDiskError: return "FileReasonDiskError";
    case PlatFileProblem::kOther: return "FileReasonOther";
    }
    return nullptr;
}

}  // namespace

LogPieces CFileManager::GetFailureReasonPieces(const PlatFileFailure& failure)
{
    const char* key = ReasonKey(failure.eProblem);
    // Empty pieces mean that no reason is known; GetNamedPieces and ShowFailure test for exactly
    // that.
    if (key == nullptr)
        return LogPieces();
    // Without an error number strerror would describe a success, so a fixed text takes its place.
    const char* said = failure.iErrno != 0 ? std::strerror(failure.iErrno) : "an unknown error";
    // The folder stays a LogName piece instead of plain text, so that LogLine can still shorten it
    // to fit the line.
    return FillTemplate(Localized(key), {{"{folder}", {LogName(failure.sFolder)}}, {"{error}", {said}}});
}

LogPieces CFileManager::GetNamedPieces(const std::string& name, const LogPieces& reason)
{
    // Without a reason the result is the quoted name alone. With one, the localized template
    // places both, and the reason keeps its pieces so that names inside it can still be shortened.
    if (reason.empty())
        return {"\"", LogName(name), "\""};
    return FillTemplate(Localized("FileErrorNamedReason"), {{"{name}", {LogName(name)}}, {"{reason}", reason}});
}

LogPieces CFileManager::GetNamedFailurePieces(const std::string& name, const PlatFileFailure& failure)
{
    return GetNamedPieces(name, GetFailureReasonPieces(failure));
}

juce::String CFileManager::GetFailureReason(const PlatFileFailure& failure)
{
    return ShownText(GetFailureReasonPieces(failure));
}

void CFileManager::LogCanNotOpen(const std::string& name, const LogPieces& reason)
{
    // The line is assembled before it is logged, with the full stop last: a file "a.txt" without a
    // reason gives: Can not open file "a.txt".
    LogPieces line = {"Can not open file "};
    const LogPieces named = GetNamedPieces(name, reason);
    line.insert(line.end(), named.begin(), named.end());
    line.push_back(".");
    LogLine(line);
}

void CFileManager::LogFileOpened(const std::string& name)
{
    LogLine({"File opened \"", LogName(name), "\""});
}

void CFileManager::LogSaveComplete(const std::string& name)
{
    LogLine({"Save to \"", LogName(name), "\" complete."});
}

void CFileManager::ShowFileError(const juce::String& operationKey, const juce::String& errorKey,
                                 const std::string& name, const PlatFileFailure& failure)
{
    // A save that wrote into the file part way: the file may be damaged,
    // and the user is told where its new content is.
    const bool kept = !failure.sKept.empty();
    // When a copy of the new content was kept, this key replaces the caller's, so that both the
    // box and the log speak of the possible damage.
    const juce::String key = kept ? juce::String("FileErrorWriteKept") : errorKey;
    const std::vector<tagFill> keptFill = {{"{kept}", {LogName(failure.sKept)}}};
    // The reason goes into the box here (true), since the system's answer is not part of the
    // message. The place of the kept copy follows on a line of its own.
    ShowFailure(operationKey, Localized(key), ComposedText("", key, "Log"), name, GetFailureReasonPieces(failure), true,
                kept ? FillTemplate(Localized("FileErrorKeptCopy"), keptFill) : LogPieces());
    // ShowFailure does not log its additional text, so the kept copy gets its own line in the log.
    if (kept)
        LogLine(FillTemplate(Localized("FileErrorKeptCopyLog"), keptFill));
}

void CFileManager::ShowFailure(const juce::String& operationKey, const juce::String& message,
                               const juce::String& logText, const std::string& name, const LogPieces& reason,
                               bool reasonInBox, const LogPieces& more)
{
    // A file the caller did not name may still be the one a start opens.
    const std::string shownName = !name.empty() || s_sNamedFile.empty() ? name : PlatFileNameOf(s_sNamedFile);
    // False when neither the caller nor a CNamedFile gave a name. The box then shows the message
    // alone and no line about a file is logged.
    const bool named = !shownName.empty();
    // Said before the box, which may wait for somebody long: whoever reads
    // the log or the terminal knows meanwhile which file failed and why.
    const bool reads = named && ReadsFile(operationKey);
    if (reads)
        LogCanNotOpen(shownName, reason);
    juce::String text = message;
    if (named) {
        // Callers whose message already explains the failure pass reasonInBox as false and get
        // only the quoted name below it. The full stop is added only after a reason.
        const LogPieces detail = GetNamedPieces(shownName, reasonInBox ? reason : LogPieces());
        text << "\n\n" << ShownText(detail) << (reasonInBox && !reason.empty() ? "." : "");
    }
    if (!more.empty())
        text << "\n" << ShownText(more);
    CAlert alert;
    alert.ShowMessageBox(ComposedText("Title", operationKey), text, true);
    // The texts are arguments of a fixed format, so percent signs in them do no harm. This runs
    // after the box has been closed.
    LogPrintf("%s : %s", ComposedText("TitleLog", operationKey).toRawUTF8(), logText.toRawUTF8());
    // A line of its own, its names shortened so that all of it fits: after
    // the operation's line it would be cut off.
    if (named && !reads)
        LogLine(GetNamedPieces(shownName, reason));
}

std::string CFileManager::GetCanonicalPath(const std::string& path)
{
    // An empty path stays empty instead of being turned into some folder.
    if (path.empty())
        return std::string();
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    // The error_code overloads report trouble here instead of throwing; the path is then used as
    // it was given.
    if (error)
        absolute = fs::path(path);
    // Resolves links in the part of the path that exists and tidies up the rest, so it also works
    // for a file that is about to be created. If that fails, the path is only normalised as text,
    // with its links unresolved.
    fs::path canonical = fs::weakly_canonical(absolute, error);
    if (error)
        canonical = absolute.lexically_normal();
    std::string text = canonical.string();
    // A folder named with a trailing "/" is the same folder.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool CFileManager::IsSameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    // Equal canonical paths are enough, even when neither file exists yet.
    if (GetCanonicalPath(a) == GetCanonicalPath(b))
        return true;
    std::error_code error;
    // Catches what the text cannot show, such as two hard links to one file. A missing file sets
    // the error and counts as different.
    return std::filesystem::equivalent(a, b, error) && !error;
}

std::string CFileManager::GetFileIdentity(const std::string& path)
{
    struct stat info {};
    // stat follows links, so different paths to one file give the same device and inode. The
    // identity belongs to the file now at the path: one that is replaced by another file can
    // change it.
    if (!path.empty() && ::stat(path.c_str(), &info) == 0)
        return "inode " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    // For a file that cannot be examined the canonical path stands in. The leading word keeps the
    // two forms from ever being equal to each other.
    return "path " + GetCanonicalPath(path);
}
