/*
 * Collects the texts, file types and listener of an open or save dialog, runs the platform dialog
 * with them and reports the outcome. Create must come before a run, which otherwise fails at once.
 * Run copies the settings into a spec, stores the reply and then calls the listener twice, first
 * for the action and then for the termination. The reply can be read during those calls;
 * afterwards the dialog may already be deleted, because the listener's default termination does
 * that.
 */
#include "framework/hfc/CHfcFileDialogUnicode.h"

#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcString.h"
#include "framework/hfc/HfcUtility.h"
#include "platform/core/PlatBytes.h"
#include "platform/qt/PlatFileDialog.h"

// A listener that keeps this default takes ownership, so its dialogs must be allocated with new.
// Destroy is called before the delete because a virtual call from the base destructor would no
// longer reach an override.
void CHfcFileDialogUnicodeListener::OnHfcFileDialogTerminate(CHfcFileDialogUnicode* dialog, void* /*userData*/)
{
    if (dialog != nullptr) {
        dialog->Destroy();
        delete dialog;
    }
}

CHfcFileDialogUnicode::CHfcFileDialogUnicode() = default;

CHfcFileDialogUnicode::~CHfcFileDialogUnicode() = default;

// Clears the filter types, so these must be added after Create; the texts and the file types are
// left as they are.
bool CHfcFileDialogUnicode::Create(CHfcWindow* parent, CHfcFileDialogUnicodeListener* listener, void* userData)
{
    m_iItemCount = 0;
    m_pParent = parent;
    m_pListener = listener;
    m_pUserData = userData;
    m_aiFilterTypes.clear();
    m_asReply.clear();
    m_bCreated = true;
    return true;
}

int32_t CHfcFileDialogUnicode::Destroy()
{
    m_asReply.clear();
    m_sReplyFileName.clear();
    m_asFileTypes.clear();
    m_aiFilterTypes.clear();
    m_pListener = nullptr;
    m_pParent = nullptr;
    m_bCreated = false;
    return 0;
}

bool CHfcFileDialogUnicode::SetTitle(const juce::String& title)
{
    m_sTitle = title;
    return true;
}

bool CHfcFileDialogUnicode::SetClientName(const juce::String& name)
{
    m_sClientName = name;
    return true;
}

bool CHfcFileDialogUnicode::SetMessage(const juce::String& message)
{
    m_sMessage = message;
    return true;
}

bool CHfcFileDialogUnicode::SetFilePath(const juce::String& name)
{
    m_sSaveName = name;
    return false;
}

void CHfcFileDialogUnicode::AddFilterType(uint32_t type, const juce::String& /*name*/)
{
    m_aiFilterTypes.push_back(type);
}

void CHfcFileDialogUnicode::AddFileType(const juce::String& name, const juce::String& extension)
{
    m_asFileTypes.emplace_back(name, extension);
}

void CHfcFileDialogUnicode::SetFileTypeIndex(int32_t index)
{
    m_iSelectedType = index;
}

int32_t CHfcFileDialogUnicode::MacGetItemFSRef(int32_t index, std::string* path) const
{
    // Both tests matter: Destroy empties the reply but leaves the count, and the size test then
    // still refuses each index. A null path just asks whether the item exists.
    if (m_iItemCount < 1 || index < 0 || index >= static_cast<int32_t>(m_asReply.size()))
        return kErrorNoItem;
    if (path != nullptr)
        *path = m_asReply[static_cast<size_t>(index)];
    return 0;
}

// For a save dialog this is the chosen folder, without the file name.
juce::String CHfcFileDialogUnicode::GetItemPath() const
{
    std::string path;
    if (MacGetItemFSRef(0, &path) != 0)
        return {};
    return HfcStringFromUtf8(path);
}

void CHfcFileDialogUnicode::SetSaveFileNameToDialog(juce::String& name)
{
    m_sSaveName = name;
}

void CHfcFileDialogUnicode::OnMacNavCBStart()
{
    // The selected file-type index is handed to the dialog as it starts.
}

void CHfcFileDialogUnicode::OnMacNavCBUserAction(bool accepted)
{
    if (m_pListener != nullptr)
        m_pListener->OnHfcFileDialogAction(this, accepted ? 1 : 0, m_pUserData);
}

void CHfcFileDialogUnicode::OnMacNavCBPopupMenuSelect(int32_t index)
{
    // Stored before the listener is told, so the listener already reads the new index from the
    // dialog.
    m_iSelectedType = index;
    if (m_pListener != nullptr)
        m_pListener->OnHfcFileDialogFileTypeChanged(this, index, m_pUserData);
}

// Does nothing more when the listener is null, as after a Destroy during the action; the dialog
// then stays with whoever holds it.
void CHfcFileDialogUnicode::OnMacNavCBTerminate()
{
    if (m_pListener != nullptr)
        m_pListener->OnHfcFileDialogTerminate(this, m_pUserData);
}

bool CHfcFileDialogUnicode::Run(bool save, int32_t* chosen)
{
    // Zeroed first, so a run that fails reports no items.
    if (chosen != nullptr)
        *chosen = 0;
    if (!m_bCreated)
        return false;

    PlatFileDialogSpec spec;
    spec.bSave = save;
    spec.pWindow = m_pParent != nullptr ? m_pParent->GetPlatWindow() : nullptr;
    spec.sStartFolder = m_sStartFolder;
    if (save)
        spec.sDefaultExtension = m_sDefaultExtension.toStdString();
    spec.sTitle = m_sTitle.toStdString();
    spec.sClientName = m_sClientName.toStdString();
    spec.sMessage = m_sMessage.toStdString();
    spec.sDefaultName = m_sSaveName.toStdString();
    for (const auto& t : m_asFileTypes)
        spec.aFileTypes.push_back({t.first.toStdString(), t.second.toStdString()});
    spec.iSelectedType = m_iSelectedType;
    // Without a listener no filter is installed. The lambda tests the pointer again because
    // Destroy may clear it during the run; every item then passes. Both lambdas hold this, so the
    // dialog must live as long as the platform dialog runs.
    if (m_pListener != nullptr) {
        spec.fnFilter = [this](const std::string& path, bool folder) {
            return m_pListener == nullptr ||
                   m_pListener->OnHfcFileDialogBrowseFilterFSRef(this, path.c_str(), folder, m_pUserData);
        };
    }
    spec.fnTypeChanged = [this](int32_t index) { OnMacNavCBPopupMenuSelect(index); };

    OnMacNavCBStart();
    PlatFileDialogResult result;
    // On failure the listener is not called, so its default deletion does not happen and the
    // dialog remains the caller's.
    if (!PlatRunFileDialog(spec, &result)) {
        HfcDebugPrintf("Failed to call NavDialogRun().");
        return false;
    }
    m_asReply.clear();
    m_sReplyFileName.clear();
    if (result.bAccepted) {
        if (save) {
            // A save stores the folder as its single item and keeps the name apart, so an accepted
            // save has a count of 1.
            m_asReply.push_back(result.sFolder);
            m_sReplyFileName = WithDefaultExtension(result.sFileName, m_sDefaultExtension.toStdString());
        } else {
            m_asReply = result.asPaths;
        }
    }
    m_iItemCount = static_cast<int32_t>(m_asReply.size());
    // Written before the listener is called, since this object may be gone afterwards.
    if (chosen != nullptr)
        *chosen = m_iItemCount;

    // Accepting with an empty list is reported as 0, like a cancel. The listener must not delete
    // the dialog in this call, because the termination still uses it.
    OnMacNavCBUserAction(result.bAccepted && m_iItemCount > 0);
    OnMacNavCBTerminate();  // may delete this
    return true;
}

// True means the dialog ran, not that a file was chosen. The dialog may be deleted by then, so the
// choice has to be taken in the listener.
bool CHfcOpenFileDialogUnicode::GetOneFile()
{
    return Run(false, nullptr);
}

int32_t CHfcOpenFileDialogUnicode::DoModal()
{
    int32_t chosen = 0;
    Run(false, &chosen);
    // Uses the local count alone, as the dialog may no longer exist. A dialog that could not run
    // also gives 2.
    return chosen >= 1 ? 1 : 2;
}

// Creator and type both start as four spaces until they are set.
CHfcSaveFileDialogUnicode::CHfcSaveFileDialogUnicode() : m_iCreator(PlatFourCC("    ")), m_iType(PlatFourCC("    ")) {}

bool CHfcSaveFileDialogUnicode::GetOneFile()
{
    return Run(true, nullptr);
}

void CHfcSaveFileDialogUnicode::SetFileType(uint32_t type, const juce::String& /*name*/)
{
    m_iType = type;
}

std::string CHfcFileDialogUnicode::WithDefaultExtension(const std::string& name, const std::string& extension)
{
    // A dot anywhere counts, even a leading one: with "wav", "take" becomes "take.wav" while
    // ".take" stays. An empty name stays empty rather than turning into ".wav".
    if (extension.empty() || name.empty() || name.find('.') != std::string::npos)
        return name;
    return name + "." + extension;
}

juce::String CHfcSaveFileDialogUnicode::GetSaveFileName() const
{
    return m_iItemCount > 0 ? HfcStringFromUtf8(m_sReplyFileName) : juce::String();
}
