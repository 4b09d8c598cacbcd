#pragma once
// Open and save dialogs for files with Unicode names. A dialog is created,
// given its texts and started; it does not return the choice: every result
// reaches the listener (the action, then the termination, whose default
// deletes the dialog), and the listener decides which items are listed.
// Dialogs run application-modally over the window given to Create (the
// active window without one), which has the focus again once they close; a
// dialog object serves one run.

#include <cstdint>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "framework/hfc/CHfcFileDialogUnicodeListener.h"

class CHfcWindow;

class CHfcFileDialogUnicode {
public:
    enum : int32_t { kErrorNoItem = -50 };

    CHfcFileDialogUnicode();
    virtual ~CHfcFileDialogUnicode();
    CHfcFileDialogUnicode(const CHfcFileDialogUnicode&) = delete;
    CHfcFileDialogUnicode& operator=(const CHfcFileDialogUnicode&) = delete;

    // Keeps the window it opens over (null: the active one), the listener
    // and the user data.
    virtual bool Create(CHfcWindow* parent, CHfcFileDialogUnicodeListener* listener, void* userData);
    // Forgets the reply, the texts, the type lists and the listener; 0.
    virtual int32_t Destroy();

    bool SetTitle(const juce::String& title);
    bool SetClientName(const juce::String& name);
    bool SetMessage(const juce::String& message);
    // The default file name of a save dialog; returns false in every case.
    bool SetFilePath(const juce::String& name);
    // A four-character file type of the list (the native files' '883A' and
    // the like); kept for the writers, the listener's filter decides what is
    // listed.
    void AddFilterType(uint32_t type, const juce::String& name);
    // An entry of the popup of file types: it lists the names ending in
    // "." + extension (every name when the extension is empty), and among
    // them what the listener's filter lets through.
    void AddFileType(const juce::String& name, const juce::String& extension);
    void SetFileTypeIndex(int32_t index);
    // The folder the dialog opens in; empty, or one that is gone: the
    // user's home folder.
    void SetStartFolder(const std::string& folder) { m_sStartFolder = folder; }

    // The index-th chosen item (a save dialog's is the chosen folder):
    // 0 and the path, or -50 when no item was chosen.
    int32_t MacGetItemFSRef(int32_t index, std::string* path) const;
    // The path of the first chosen item, to show; empty when none.
    juce::String GetItemPath() const;
    int32_t GetItemCount() const { return m_iItemCount; }
    // Sets the file name of the save dialog (before or while it runs).
    void SetSaveFileNameToDialog(juce::String& name);

    // name, or name + "." + extension when name holds no dot at all: a name
    // the user gave an extension of any kind ("notes.txt", "old.") is kept.
    static std::string WithDefaultExtension(const std::string& name, const std::string& extension);

    const std::vector<uint32_t>& GetFilterTypes() const { return m_aiFilterTypes; }
    int32_t GetSelectedFileTypeIndex() const { return m_iSelectedType; }

protected:
    // Runs the dialog and reports to the listener; false when it could not
    // run (nothing is reported then). *chosen receives the item count. The
    // listener may delete this object during the call: nothing touches it
    // after the termination.
    bool Run(bool save, int32_t* chosen);

    // The stages of a run.
    virtual void OnMacNavCBStart();
    virtual void OnMacNavCBUserAction(bool accepted);
    virtual void OnMacNavCBPopupMenuSelect(int32_t index);
    virtual void OnMacNavCBTerminate();

    bool m_bCreated = false;
    int32_t m_iItemCount = 0;
    CHfcFileDialogUnicodeListener* m_pListener = nullptr;
    int32_t m_iSelectedType = -1;
    void* m_pUserData = nullptr;
    juce::String m_sTitle;
    juce::String m_sClientName;
    juce::String m_sMessage;
    juce::String m_sSaveName;
    CHfcWindow* m_pParent = nullptr;
    std::vector<std::pair<juce::String, juce::String>> m_asFileTypes;  // name, extension
    std::string m_sStartFolder;
    juce::String m_sDefaultExtension;  // save dialogs
    std::vector<uint32_t> m_aiFilterTypes;
    std::vector<std::string> m_asReply;  // chosen items
    std::string m_sReplyFileName;        // save: the name typed
};

class CHfcOpenFileDialogUnicode : public CHfcFileDialogUnicode {
public:
    // One existing file. True when the dialog ran.
    bool GetOneFile();
    // Runs to the end: 1 when an item was chosen, else 2.
    int32_t DoModal();
};

class CHfcSaveFileDialogUnicode : public CHfcFileDialogUnicode {
public:
    CHfcSaveFileDialogUnicode();
    // A folder and a new name (the extension typed is kept). True when the
    // dialog ran.
    bool GetOneFile();
    void SetFileCreator(uint32_t creator) { m_iCreator = creator; }
    void SetFileType(uint32_t type, const juce::String& name);
    uint32_t GetFileCreator() const { return m_iCreator; }
    uint32_t GetFileType() const { return m_iType; }
    // The extension (without its dot) a name typed without one is given.
    void SetDefaultExtension(const juce::String& extension) { m_sDefaultExtension = extension; }
    // The name typed in the dialog, with the default extension when it had
    // none, to show; empty when nothing was chosen.
    juce::String GetSaveFileName() const;
    // The same name as the bytes that name the file.
    std::string GetSaveFileRawName() const { return m_iItemCount > 0 ? m_sReplyFileName : std::string(); }

private:
    uint32_t m_iCreator;
    uint32_t m_iType;
};
