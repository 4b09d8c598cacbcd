// The library window: its library and pages, the page changes, filling it
// from a file, the preset or an import, saving, the whole-library MIDI
// commands, the save question and closing.
#include "shell/CLibraryWindow.h"
#include "framework/services/tagWindowMessage.h"

#include <array>
#include <cstdio>
#include <utility>

#include "data/midi/CMidiManager.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CAlert.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CTNWResource.h"
#include "shell/AppGlobal.h"
#include "shell/CCustomMenu.h"
#include "shell/CFileManager.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CPageSelectLayer.h"
#include "shell/CProgramListLayer.h"
#include "shell/CSemaphoreLock.h"
#include "shell/ColourScheme.h"
#include "shell/LibraryPageFactory.h"
#include "shell/LibraryWindowLayout.h"
#include "shell/ShellUtility.h"

namespace {

// Menu states of a library window's two pages.
constexpr int32_t kMenuStatePrograms = 1;
constexpr int32_t kMenuStateGlobal = 12;
// What the instrument is told of the page shown (it sends nothing).
constexpr int32_t kModeOfPage[2] = {0, 4};

// Null until SetLibraryPageFactory is called. Only the pointer is kept, so the factory must stay
// alive as long as library windows can make global pages. MakeGlobalPage and MakeGlobalSheets test
// it, and each function pointer in it, before use.
const tagLibraryPageFactory* s_pFactory = nullptr;
// Called at the end of ExecuteReceiveAllDataOnStartup, whether or not anything was received; null
// means that nobody is told.
CLibraryWindow::StartupDoneHandler s_pfnStartupDone = nullptr;
CLibraryWindow::DebugSink s_pfnDebugSink = nullptr;

// Gives an empty text when no resource is loaded, so a caller may pass the result on without a
// test.
juce::String Localized(const char* key)
{
    return g_sGlobal.pResource != nullptr ? g_sGlobal.pResource->GetLocalizedString(key) : juce::String();
}

void SetMenuStatus(int32_t status)
{
    if (g_sGlobal.pMenu != nullptr)
        g_sGlobal.pMenu->SetMenuStatus(status);
}

// Page 1 without the pages library: the global page's background alone.
class CBareGlobalPage : public CBaseLayer {
public:
    CBareGlobalPage()
    {
        SetBankField(CBank::kTypeGlobal);
        SetWindowId(0, 0, -1, -1, kWindowKindGlobalPage, kWindowSubMainPage);
    }
    // The background is optional: when the scheme lookup or the bitmap fails, the page has no
    // picture of its own, but it still counts as created and initialised.
    bool OnCreate() override
    {
        // Red is only a starting value: the bitmap is looked up only when GetColourScheme returns
        // true.
        ColourScheme scheme = ColourScheme::Red;
        if (GetColourScheme(g_sGlobal.iBackgroundColourInUse, &scheme))
            if (CHfcBmp* background = GetBitmap(GetPageBackgroundName("GlobalEdit", scheme, "Fav").c_str()))
                m_pBackground = background;
        DrawBackground(false);
        SetInitialized(true);
        return true;
    }
    // Asks for one whole redraw; the drawing itself waits for the next timer tick.
    void OnActivate() override { m_bWhole = true; }
    void OnTimer() override
    {
        // The flag is passed on and then cleared, so the first tick after an activation redraws
        // the whole page and the later ticks pass false until the next activation.
        RedrawPage(m_bWhole, false);
        m_bWhole = false;
    }

private:
    // Starts true so that the first tick draws the whole page even if no activation came before
    // it.
    bool m_bWhole = true;
};

}  // namespace

// Set this before the first global page is shown: a window keeps the page it made, so a factory
// set later does not replace a bare page already there.
void SetLibraryPageFactory(const tagLibraryPageFactory* factory)
{
    s_pFactory = factory;
}

const tagLibraryPageFactory* GetLibraryPageFactory()
{
    return s_pFactory;
}

// The bitmaps of the two layers that CreatePageSelectLayer makes, the program list first and then
// the tabs. The global page's names are left out because that page is made only when it is first
// shown.
std::vector<std::string> CLibraryWindow::GetFirstPageBitmapNames(ColourScheme scheme)
{
    std::vector<std::string> names = CProgramListLayer::GetBitmapNames(scheme);
    // The returned vector lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (std::string& name : CPageSelectLayer::GetBitmapNames(scheme))
        names.push_back(std::move(name));
    return names;
}

void CLibraryWindow::SetStartupDoneHandler(StartupDoneHandler handler)
{
    s_pfnStartupDone = handler;
}

void CLibraryWindow::SetDebugSink(DebugSink sink)
{
    s_pfnDebugSink = sink;
}

// The text goes through "%s", so a percent sign in it is printed as it is. The sink gets the same
// text.
void CLibraryWindow::Debug(const char* text)
{
    HfcDebugPrintf("%s", text);
    if (s_pfnDebugSink != nullptr)
        s_pfnDebugSink(text);
}

CLibraryWindow::CLibraryWindow()
{
    // Page 0 is the first page shown once the pages exist.
    m_iCurrentPage = kPageProgramList;
}

CLibraryWindow::~CLibraryWindow()
{
    // A window whose Create failed, or that was never filled, still owns
    // its library.
    delete m_pBankList;
    m_pBankList = nullptr;
}

// Sets up an empty, unmodified library and the window parameters, then lets the base make the
// platform window. The pages are not made here: they come with the first filling, through
// CreateNewBankList or FinishFilling. The result is that of the base's Create.
bool CLibraryWindow::Create(const char* title, int x, int y, const tagWindowParam& param, bool)
{
    m_sWindowParam = param;
    m_iX = x;
    m_iY = y;
    m_iProgramIndex = -1;
    m_iTimbre = -1;
    // The number becomes the library id by which messages and FindLibrary tell the open libraries
    // apart; it is 0 without a window manager.
    const int32_t library = g_sGlobal.pWindowManager != nullptr ? g_sGlobal.pWindowManager->TakeNextWindowNumber() : 0;
    SetWindowId(library, 0, -1, -1, kWindowKindLibrary, kWindowSubWindow);
    delete m_pBankList;
    m_pBankList = new CBankList;
    m_pBankList->SetModified(false);
    // These fields replace whatever the caller's param held. CloseLibraryEditors finds the editors
    // of this library by comparing their pLibraryWindow with this window.
    m_sWindowParam.pBankList = m_pBankList;
    m_sWindowParam.pLibraryWindow = this;
    m_sWindowParam.pLibraryWindowPass = this;
    m_sWindowParam.pParent = nullptr;
    const bool created = CBaseWindow::Create(title, x, y, kLibraryWindowWidth, kLibraryWindowHeight,
                                             kDocumentAttributes, g_sGlobal.apMenuBar[1], param.pFrame);
    if (created)
        SetWindowTitle();
    RegistToWindowManager();
    SetTimerActive(true);
    SetInitialized(true);
    return created;
}

// The window joins the frame's list only after the base has succeeded. FindWindowOfFile,
// MapOpenFiles and FindLibrary walk that list, and OnDestroy takes the window out again.
bool CLibraryWindow::OnCreate()
{
    if (!CBaseWindow::OnCreate())
        return false;
    if (CMdiFrameWindow* frame = GetFrameWindow())
        frame->AddLibraryWindow(this);
    return true;
}

// Gives the library one program bank and one global bank, both cleared, and then makes the pages.
// Create must have run before, since the library is used without a null test.
void CLibraryWindow::CreateNewBankList()
{
    m_pBankList->Clear();
    m_pBankList->AddBank(CBank::kTypeProgram);
    m_pBankList->AddBank(CBank::kTypeGlobal);
    if (CProgramList* programs = m_pBankList->GetProgramList())
        programs->Clear();
    if (CGlobal* global = m_pBankList->GetGlobal())
        global->Clear();
    CreatePageSelectLayer();
}

// ---- Pages

void CLibraryWindow::CreatePageSelectLayer()
{
    // Each filling ends here, but the pages are made once per window; a second filling returns at
    // this line and keeps the layers it has.
    if (m_bPagesCreated)
        return;
    m_pProgramListLayer = new CProgramListLayer;
    // Each showing of the list refreshes it whole (OnActivate): hidden it
    // keeps no picture, shown it draws straight into the window's image.
    m_pProgramListLayer->SetRedrawnWhenShown(true);
    m_pProgramListLayer->Create(this);
    // Layers join the window when they are made; only the page shown stays.
    RemoveLayer(m_pProgramListLayer, false);
    // The global page is made when it is first shown (MakeGlobalPage): a
    // library whose global settings are never looked at never loads them.

    auto* tabs = new CPageSelectLayer;
    tabs->Create(this);
    m_pPageSelectLayer = tabs;
    AddLayer(tabs, false);
    tabs->Show(false);
    // The tabs are the main layer. OnDeactivated relies on this when it keeps the base from
    // telling them twice.
    SetMainLayer(tabs);
    // Must be set before the calls below: ChangeCurrentPage returns at once while it is false.
    m_bPagesCreated = true;

    // No global page exists yet, so this makes no sheets; it sets only the menu state and the
    // title. The calls after it put the menu back to the program list's state, so the order
    // matters.
    ChangeGlobalPage(0, false);
    // Forced, because the constructor has already made page 0 the current one: without force the
    // call would see no change and the list would never be added and shown.
    ChangeCurrentPage(m_iCurrentPage, true);
    SetMenuStatus(kMenuStatePrograms);
}

// Makes the global page on its first showing; later calls return at once. The bare page stands in
// when there is no factory, when the factory has no function for the page, or when that function
// returns null, so m_pGlobalEditLayer is set afterwards in each case.
void CLibraryWindow::MakeGlobalPage()
{
    if (m_pGlobalEditLayer != nullptr)
        return;
    if (s_pFactory != nullptr && s_pFactory->pfnCreateGlobalEditLayer != nullptr)
        m_pGlobalEditLayer = s_pFactory->pfnCreateGlobalEditLayer(this);
    if (m_pGlobalEditLayer == nullptr) {
        auto* bare = new CBareGlobalPage;
        bare->Create(kProgramListX, kProgramListY, kProgramListWidth, kProgramListHeight, this);
        m_pGlobalEditLayer = bare;
    }
    // A layer joins the window as it is made. It is taken out again here, and ShowPageLayers adds
    // it when the page is really shown.
    RemoveLayer(m_pGlobalEditLayer, false);
    MakeGlobalSheets();
}

// Fills the two sheet slots from the factory and leaves the sheets outside the window. The slots
// must be empty on entry, as an old pointer would be overwritten without being freed;
// ChangeGlobalPage calls DestroyGlobalSheets first for this reason. Without a factory both slots
// stay null.
void CLibraryWindow::MakeGlobalSheets()
{
    if (s_pFactory != nullptr) {
        if (s_pFactory->pfnCreateGlobalPageLayer != nullptr)
            m_apGlobalPageLayer[0] = s_pFactory->pfnCreateGlobalPageLayer(this);
        if (s_pFactory->pfnCreateCcMapPageLayer != nullptr)
            m_apGlobalPageLayer[1] = s_pFactory->pfnCreateCcMapPageLayer(this);
    }
    for (CBaseLayer* sheet : m_apGlobalPageLayer)
        if (sheet != nullptr)
            RemoveLayer(sheet, false);
}

// The layers that make up a page, always as three slots, so that showing, ticking and activation
// can share one loop. Unused slots are null, as are layers not made yet, so callers must test each
// entry. An unknown page gives three nulls.
std::array<CBaseLayer*, 3> CLibraryWindow::PageLayers(int page) const
{
    if (page == kPageGlobal)
        return {m_pGlobalEditLayer, m_apGlobalPageLayer[0], m_apGlobalPageLayer[1]};
    if (page == kPageProgramList)
        return {m_pProgramListLayer, nullptr, nullptr};
    return {nullptr, nullptr, nullptr};
}

// Takes the page's layers out of the window without destroying them; they stay owned by the
// members and can be shown again. Clearing m_bPageActive makes the next OnActivated activate the
// page unless ShowPageLayers does so first.
void CLibraryWindow::HidePageLayers(int page)
{
    m_bPageActive = false;
    for (CBaseLayer* layer : PageLayers(page)) {
        if (layer == nullptr)
            continue;
        layer->Hide(false);
        RemoveLayer(layer, false);
    }
}

// Adds, shows and activates the layers of a page. Because the activation happens here,
// m_bPageActive is set, and OnActivated then does not activate the same layers a second time.
void CLibraryWindow::ShowPageLayers(int page)
{
    if (page == kPageProgramList) {
        if (m_pProgramListLayer != nullptr) {
            AddLayer(m_pProgramListLayer, false);
            m_pProgramListLayer->Show(false);
            m_pProgramListLayer->OnActivate();
        }
        m_bPageActive = true;
        SetMenuStatus(kMenuStatePrograms);
        return;
    }
    // The first showing makes the global page and its sheets; after that the call does nothing.
    MakeGlobalPage();
    if (m_pGlobalEditLayer != nullptr) {
        AddLayer(m_pGlobalEditLayer, false);
        m_pGlobalEditLayer->Show(false);
        m_pGlobalEditLayer->OnActivate();
    }
    SetMenuStatus(kMenuStateGlobal);
    for (CBaseLayer* sheet : m_apGlobalPageLayer) {
        if (sheet == nullptr)
            continue;
        AddLayer(sheet, false);
        sheet->Show(false);
        sheet->OnActivate();
    }
    m_bPageActive = true;
}

// The one way from page to page: the old page is hidden, the key focus is given up, the new page
// is shown, and then the instrument, the tabs and the title follow. Nothing happens for the page
// already shown unless force is set.
void CLibraryWindow::ChangeCurrentPage(int page, bool force)
{
    // This test also keeps page within the two entries of kModeOfPage, which it indexes below.
    if ((page != kPageProgramList && page != kPageGlobal) || !m_bPagesCreated)
        return;
    if (page == m_iCurrentPage && !force)
        return;
    // Must come before m_iCurrentPage changes, since that member still names the page whose layers
    // have to go.
    HidePageLayers(m_iCurrentPage);
    // Both the key handler's focus and the window's own are released, so that no layer of the page
    // just hidden goes on holding them.
    if (CHfcKey::sm_pInstance != nullptr)
        CHfcKey::sm_pInstance->ReleaseFocus();
    ReleaseFocus(nullptr);
    m_iCurrentPage = page;
    ShowPageLayers(page);
    if (g_sGlobal.pMidiManager != nullptr)
        g_sGlobal.pMidiManager->SendModeChange(kModeOfPage[page]);
    // The tabs show the page (they changed already when they chose it).
    if (m_pPageSelectLayer != nullptr && m_pPageSelectLayer->GetCurrentPage() != page)
        m_pPageSelectLayer->ChangePage(page);
    // The title ends with the page's name, so each page change rebuilds it.
    SetWindowTitle();
}

// Each sheet leaves the window before it is deleted, so the window never holds a pointer to a
// freed layer. The loop takes the slots by reference and nulls them, which makes a second call
// harmless and lets MakeGlobalSheets fill them anew.
void CLibraryWindow::DestroyGlobalSheets()
{
    for (CBaseLayer*& sheet : m_apGlobalPageLayer) {
        if (sheet == nullptr)
            continue;
        RemoveLayer(sheet, false);
        sheet->Destroy(false);
        delete sheet;
        sheet = nullptr;
    }
}

// Rebuilds both sheets of the global page, whichever page number is passed: neither argument is
// read. While a dialog is shown the call does nothing at all.
void CLibraryWindow::ChangeGlobalPage(int, bool)
{
    if (CDialogFlag::IsDialogShown())
        return;
    // A global page not yet shown has no sheets: they come with it.
    if (m_pGlobalEditLayer != nullptr) {
        DestroyGlobalSheets();
        // When the global page is not the one shown, the new sheets are made but stay outside the
        // window; ShowPageLayers adds them later.
        const bool showing = m_iCurrentPage == kPageGlobal && m_bPagesCreated;
        if (showing) {
            if (CHfcKey::sm_pInstance != nullptr)
                CHfcKey::sm_pInstance->ReleaseFocus();
            ReleaseFocus(nullptr);
        }
        MakeGlobalSheets();
        for (CBaseLayer* sheet : m_apGlobalPageLayer) {
            if (sheet == nullptr || !showing)
                continue;
            AddLayer(sheet, false);
            sheet->Show(false);
            sheet->OnActivate();
        }
    }
    SetMenuStatus(kMenuStateGlobal);
    SetWindowTitle();
}

// Builds the title from the file name, a mark for unsaved changes and the page. A modified library
// named "Live" gives "Live * - Program" on the list page and "Live - Global" once saved with the
// global page shown. Without a platform window or a library nothing is done, so it may be called
// early or late.
void CLibraryWindow::SetWindowTitle()
{
    if (GetPlatWindow() == nullptr || m_pBankList == nullptr)
        return;
    juce::String title = m_pBankList->GetFileName();
    if (m_pBankList->GetModified())
        title += " *";
    if (m_iCurrentPage == kPageProgramList)
        title += " - Program";
    else if (m_iCurrentPage == kPageGlobal)
        title += " - Global";
    SetTitleUnicode(title);
}

// ---- Modified flag and messages

void CLibraryWindow::SetModified(bool modified)
{
    // A change counts only while the application's modify gate is open and this window accepts
    // changes. Loading and saving call the library's own SetModified instead, so that they can
    // clear the flag whatever the gates say.
    if (!g_sGlobal.bModifyGate || m_pBankList == nullptr || !m_bAcceptModify)
        return;
    // Returns early for an unchanged state, so a run of edits rebuilds the title only once.
    if (m_pBankList->GetModified() == modified)
        return;
    m_pBankList->SetModified(modified);
    SetWindowTitle();
}

bool CLibraryWindow::GetModified()
{
    return m_pBankList != nullptr && m_pBankList->GetModified();
}

void CLibraryWindow::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*)
{
    switch (message.id) {
    case kWmFileNameChanged: SetWindowTitle(); break;
    case kWmProgramRefresh: SetModified(true); break;
    case kWmTargetProgramChanging:
        // p1 names the library. A p2 of zero makes SetModified ignore calls for this window until
        // a message with another value arrives.
        if (message.p1 == GetLibraryId())
            m_bAcceptModify = message.p2 != 0;
        break;
    case kWmGlobalPageChanged:
        // The message reaches every library window, so only the one whose id is in p1 may rebuild
        // its sheets.
        if (message.p1 == GetLibraryId())
            ChangeGlobalPage(message.p2, false);
        break;
    default: break;
    }
}

void CLibraryWindow::SendToAll(int32_t id, int32_t p1, int32_t p2, int32_t p3)
{
    if (g_sGlobal.pWindowManager != nullptr)
        g_sGlobal.pWindowManager->SendMessageToAllWindow(EfMakeMessage(id, p1, p2, p3, 0), this);
}

// ---- Filling from files

CLibraryWindow* CLibraryWindow::FindWindowOfFile(const std::string& reference) const
{
    return FindWindowOfFile(GetFrameWindow(), reference, this);
}

CLibraryWindow* CLibraryWindow::FindWindowOfFile(CMdiFrameWindow* frame, const std::string& path,
                                                 const CLibraryWindow* except)
{
    // An empty path matches no window: it stands for a library without a file.
    if (frame == nullptr || path.empty())
        return nullptr;
    for (int i = 0; i < frame->GetLibraryWindowCount(); ++i) {
        // The cast gives null for a window of another class, and the test below then skips it.
        auto* other = dynamic_cast<CLibraryWindow*>(frame->GetLibraryWindow(i));
        if (other == nullptr || other == except || other->m_pBankList == nullptr)
            continue;
        const CBankList& library = *other->m_pBankList;
        // A library without a name or a reference, such as a new one or the preset, belongs to no
        // file and cannot clash with one.
        if (library.GetRawFileName().isEmpty() || library.GetFileReference().empty())
            continue;
        // Compares the files and not the texts, so a path through a symbolic link still finds the
        // window that has the file open.
        if (CFileManager::IsSameFile(library.GetFileReference(), path))
            return other;
    }
    return nullptr;
}

// Maps the identity of each open library file to the id of its window, so that a long list of
// files can be checked with one lookup each instead of a comparison with each window. A null frame
// gives an empty map.
std::unordered_map<std::string, int32_t> CLibraryWindow::MapOpenFiles(CMdiFrameWindow* frame)
{
    std::unordered_map<std::string, int32_t> files;
    for (int i = 0; frame != nullptr && i < frame->GetLibraryWindowCount(); ++i) {
        auto* window = dynamic_cast<CLibraryWindow*>(frame->GetLibraryWindow(i));
        if (window == nullptr || window->m_pBankList == nullptr)
            continue;
        const CBankList& library = *window->m_pBankList;
        if (library.GetRawFileName().isEmpty() || library.GetFileReference().empty())
            continue;
        // emplace keeps the entry already there, so if two windows have the same file the first in
        // the frame's list is the one named.
        files.emplace(CFileManager::GetFileIdentity(library.GetFileReference()), window->GetLibraryId());
    }
    return files;
}

// Null when no open window has the id, or when there is no frame. A window leaves the list in
// OnDestroy and is not found after that.
CLibraryWindow* CLibraryWindow::FindLibrary(CMdiFrameWindow* frame, int32_t libraryId)
{
    for (int i = 0; frame != nullptr && i < frame->GetLibraryWindowCount(); ++i) {
        auto* window = dynamic_cast<CLibraryWindow*>(frame->GetLibraryWindow(i));
        if (window != nullptr && window->GetLibraryId() == libraryId)
            return window;
    }
    return nullptr;
}

// Ties the library to the file that the file manager has just completed. Call it straight after a
// successful load or save, as the file manager keeps that file only until its next dialog.
void CLibraryWindow::TakeFile(const CFileManager& files)
{
    m_pBankList->SetFileReference(files.GetFileReference());
    m_pBankList->SetFileName(files.GetFileName());
    m_pBankList->SetModified(false);
}

// Looks for another window with the file this library now names, so TakeFile must have run first.
// True means that the other window has been shown and activated, and the caller gives up its own
// filling.
bool CLibraryWindow::BringForwardOtherWindowOfFile()
{
    CLibraryWindow* other = FindWindowOfFile(m_pBankList->GetFileReference());
    if (other == nullptr)
        return false;
    other->Show();
    other->Activate();
    return true;
}

// The common end of every load and import: all windows are told of the name, the pages are made if
// this is the first filling, and the title is set last, when the page it names exists.
void CLibraryWindow::FinishFilling()
{
    SendToAll(kWmFileNameChanged, 0, 0, 0);
    CreatePageSelectLayer();
    SetWindowTitle();
}

bool CLibraryWindow::LoadFromFile()
{
    CFileManager* files = g_sGlobal.pFileManager;
    // A cancelled dialog and a failed load both end here; the file manager has already shown the
    // failure.
    if (files == nullptr || files->OpenLoadAllDataDialog(m_pBankList) != CFileManager::kStatusCompleted)
        return false;
    TakeFile(*files);
    // The data was read, yet the result is false: the file is already open in another window, and
    // two windows on one file would overwrite each other's saves. The test precedes the log line,
    // so such a file is not logged as opened.
    if (BringForwardOtherWindowOfFile())
        return false;
    CFileManager::LogFileOpened(m_pBankList->GetRawFileName().toStdString());
    FinishFilling();
    return true;
}

// The same as LoadFromFile for a path already known, without a dialog. False means that the load
// failed, which has been shown, or that another window has the file and was brought forward.
bool CLibraryWindow::MacLoadFromFile(const std::string& path)
{
    CFileManager* files = g_sGlobal.pFileManager;
    if (files == nullptr || !files->OpenAllDataFile(path, m_pBankList))
        return false;
    TakeFile(*files);
    if (BringForwardOtherWindowOfFile())
        return false;
    FinishFilling();
    return true;
}

bool CLibraryWindow::loadPresetData(int index)
{
    if (index != 0)
        return false;
    CFileManager* files = g_sGlobal.pFileManager;
    if (files == nullptr || !files->LoadPresetData(index, m_pBankList)) {
        Debug("Failed to load all data file.");
        return false;
    }
    // The preset is no file of the user's: saving it asks for a new one.
    m_pBankList->SetFileName(juce::String());
    // With both texts empty, Save turns to SaveAs and FindWindowOfFile passes this window over.
    m_pBankList->SetFileReference(std::string());
    m_pBankList->SetModified(false);
    FinishFilling();
    return true;
}

// Runs one of the three import dialogs, given as a member function pointer, and finishes like a
// load. line is the text logged on success.
bool CLibraryWindow::Import(int32_t (CFileManager::*dialog)(CBankList*), const char* line)
{
    CFileManager* files = g_sGlobal.pFileManager;
    if (files == nullptr || (files->*dialog)(m_pBankList) != CFileManager::kStatusCompleted)
        return false;
    // TakeFile is not called here: Save writes to the library's reference, and that must not
    // become the imported file, which has another format.
    m_pBankList->SetModified(false);
    LogPrintf("%s", line);
    FinishFilling();
    return true;
}

bool CLibraryWindow::ImportFromX3970Library()
{
    return Import(&CFileManager::OpenImportX3970LibraryDialog, "Imported Fenn programs.");
}

bool CLibraryWindow::ImportFromX8830Library()
{
    return Import(&CFileManager::OpenImportX8830LibraryDialog, "Imported Quorin library data.");
}

bool CLibraryWindow::ImportFromX8831Library()
{
    return Import(&CFileManager::OpenImportX8831LibraryDialog, "Imported Quorin+ library data.");
}

// ---- Saving

bool CLibraryWindow::Save()
{
    // Either text missing means that there is no file to write to, so the user is asked for one.
    if (m_pBankList->GetRawFileName().isEmpty() || m_pBankList->GetFileReference().empty())
        return SaveAs();
    CFileManager* files = g_sGlobal.pFileManager;
    // A new file beside the old one takes its place only when it is whole;
    // a failure is shown under "SaveAllData" and keeps the old file.
    if (files == nullptr || !files->SaveAllDataFile(m_pBankList->GetFileReference(), m_pBankList))
        return false;
    // Reached only after a complete save. A failed one leaves the library modified, so closing the
    // window still asks about the changes.
    m_pBankList->SetModified(false);
    SetWindowTitle();
    CFileManager::LogSaveComplete(m_pBankList->GetRawFileName().toStdString());
    return true;
}

bool CLibraryWindow::SaveAs()
{
    CFileManager* files = g_sGlobal.pFileManager;
    // Two windows on one file would each overwrite the other's saves.
    auto inUse = [this](const std::string& path) { return FindWindowOfFile(path) != nullptr; };
    // The dialog asks inUse about the chosen file before anything is written. This window is left
    // out of the search, so saving over the library's own file is allowed.
    if (files == nullptr || files->OpenSaveAllDataDialog(m_pBankList, inUse) != CFileManager::kStatusCompleted)
        return false;
    TakeFile(*files);
    SetWindowTitle();
    // The name may have changed, so the other windows are told; Save keeps the name and needs no
    // message.
    SendToAll(kWmFileNameChanged, 0, 0, 0);
    CFileManager::LogSaveComplete(m_pBankList->GetRawFileName().toStdString());
    return true;
}

// True when the caller may go on and close. An unmodified library passes without a question.
bool CLibraryWindow::CheckSaveChanges()
{
    if (!GetModified())
        return true;
    CAlert alert;
    // The answer 0 keeps the window open and 2 saves first; any other answer closes without
    // saving. After 2 the result is that of Save, so a save that fails, or whose dialog is
    // cancelled, also keeps the window open.
    switch (alert.SaveAlert(m_pBankList->GetFileName())) {
    case 0: return false;
    case 2: return Save();
    default: return true;
    }
}

// ---- MIDI for the whole library

void CLibraryWindow::AfterReceiveAll(bool received, bool markModified)
{
    CMidiManager* midi = g_sGlobal.pMidiManager;
    // A receive that stopped part way has replaced programs all the same:
    // the library must say so and its pages must show them.
    if (!received && (midi == nullptr || !midi->HasReplacedData()))
        return;
    // The receive at startup passes false, so a library just filled from the instrument does not
    // ask to be saved.
    if (markModified)
        SetModified(true);
    // The message carries the library id, by which a receiver can tell whose data was replaced.
    SendToAll(kWmBankDataReplaced, GetLibraryId(), -1, -1);
}

void CLibraryWindow::OnCommandMidiReceiveAllData()
{
    CMidiManager* midi = MidiForCommand("ReceiveAll");
    if (midi == nullptr)
        return;
    CAlert alert;
    // Receiving replaces the library's programs, so the user must agree first; refusing leaves
    // everything as it was.
    if (!alert.ShowOkCancelBox(Localized("TitleReceiveAll"), Localized("ConfirmReceiveAll"), true))
        return;
    AfterReceiveAll(midi->ReceiveAllData(m_pBankList, true), true);
}

void CLibraryWindow::OnCommandMidiWriteAllData()
{
    CMidiManager* midi = MidiForCommand("WriteAll");
    if (midi == nullptr)
        return;
    CAlert alert;
    if (!alert.ShowOkCancelBox(Localized("TitleWriteAll"), Localized("ConfirmWriteAll"), true))
        return;
    // The library is only sent, so there is no modified flag to set and no page to refresh
    // afterwards.
    midi->WriteAllData(m_pBankList);
}

// Hands the receive to the dispatch engine, which brings it back to OnPslMessageReceived.
// OnDestroy cancels the messages of this window, so none is left for a window that is gone.
void CLibraryWindow::ReceiveOnStartup()
{
    if (g_sGlobal.pDispatchEngine != nullptr)
        g_sGlobal.pDispatchEngine->SendMessage(this, kDmReceiveAllAtStartup, 0, 0, 0, nullptr, true);
}

void CLibraryWindow::OnPslMessageReceived(int32_t message, int32_t, int32_t, int32_t, void*)
{
    if (message != kDmReceiveAllAtStartup)
        return;
    // The events are pumped so that the window is drawn before the long
    // receive; without MIDI there is none, and the loop goes on to them as
    // soon as this returns. Those pumped may hold a click on the close box:
    // the window stays until its receive has ended, which fills its library.
    m_bReceivingOnStartup = true;
    const CMidiManager* midi = g_sGlobal.pMidiManager;
    if (midi != nullptr && midi->IsMidiEnabled())
        ProcessMessage();
    ExecuteReceiveAllDataOnStartup();
    // OnClose refuses to close while this flag is set, so it must be cleared after the receive,
    // whatever came of it.
    m_bReceivingOnStartup = false;
}

void CLibraryWindow::ExecuteReceiveAllDataOnStartup()
{
    CMidiManager* midi = g_sGlobal.pMidiManager;
    if (midi != nullptr && midi->IsMidiEnabled())
        AfterReceiveAll(midi->ReceiveAllData(m_pBankList, false), false);
    // Outside the test for MIDI: the handler runs when MIDI is off or the receive failed too, so a
    // startup that waits for it can go on.
    if (s_pfnStartupDone != nullptr)
        s_pfnStartupDone();
}

// ---- Commands

void CLibraryWindow::OnCommandSave()
{
    Save();
}

void CLibraryWindow::OnCommandSaveAs()
{
    SaveAs();
}

void CLibraryWindow::OnCommandFileReport()
{
    // The report covers the program set, so the command does nothing on the global page.
    if (m_iCurrentPage == kPageProgramList && m_pProgramListLayer != nullptr)
        m_pProgramListLayer->OnCommandFileReport();
}

// The program list's operation on page 0, nothing on page 1.
#define LIBRARY_TO_LIST(Name)                                                     \
    void CLibraryWindow::Name()                                                   \
    {                                                                             \
        if (m_iCurrentPage == kPageProgramList && m_pProgramListLayer != nullptr) \
            m_pProgramListLayer->Name();                                          \
    }
// Each line defines a whole method of the window that passes the command to the list's method of
// the same name. A new command needs a line here, a declaration in the window's class and that
// method in the list.
LIBRARY_TO_LIST(OnCommandCut)
LIBRARY_TO_LIST(OnCommandCopy)
LIBRARY_TO_LIST(OnCommandPaste)
LIBRARY_TO_LIST(OnCommandClear)
LIBRARY_TO_LIST(OnCommandMidiReceiveCurrent)
LIBRARY_TO_LIST(OnCommandMidiTransmitCurrent)
#undef LIBRARY_TO_LIST

// The program list's operation on page 0, the global page's on page 1.
#define LIBRARY_TO_PAGE(Name)                                                     \
    void CLibraryWindow::Name()                                                   \
    {                                                                             \
        if (m_iCurrentPage == kPageProgramList && m_pProgramListLayer != nullptr) \
            m_pProgramListLayer->Name();                                          \
        else if (m_iCurrentPage == kPageGlobal && m_pGlobalEditLayer != nullptr)  \
            m_pGlobalEditLayer->Name();                                           \
    }
LIBRARY_TO_PAGE(OnCommandEditRestore)
LIBRARY_TO_PAGE(OnCommandEditClearWindowPosition)
LIBRARY_TO_PAGE(OnCommandMidiReceive)
LIBRARY_TO_PAGE(OnCommandMidiTransmit)
LIBRARY_TO_PAGE(OnCommandMidiReceiveAll)
LIBRARY_TO_PAGE(OnCommandMidiTransmitAll)
LIBRARY_TO_PAGE(OnCommandMidiReceiveSelected)
LIBRARY_TO_PAGE(OnCommandMidiTransmitSelected)
#undef LIBRARY_TO_PAGE

// ---- Activation, tick and capture

void CLibraryWindow::OnActivated()
{
    CBaseWindow::OnActivated();
    if (m_pPageSelectLayer != nullptr)
        m_pPageSelectLayer->OnActivate();
    if (!m_bPagesCreated)
        return;
    // A page shown since the window was last deactivated is active still:
    // the new window's first page was activated (and drawn) as it was shown.
    if (!m_bPageActive)
        for (CBaseLayer* layer : PageLayers(m_iCurrentPage))
            if (layer != nullptr)
                layer->OnActivate();
    m_bPageActive = true;
    // Keys go to the program list only while it is the page shown; this comes after the layers
    // have been activated.
    if (m_iCurrentPage == kPageProgramList && m_pProgramListLayer != nullptr && CHfcKey::sm_pInstance != nullptr)
        CHfcKey::sm_pInstance->SetFocus(m_pProgramListLayer, GetPlatWindow());
}

void CLibraryWindow::OnDeactivated()
{
    if (m_pPageSelectLayer != nullptr)
        m_pPageSelectLayer->OnDeactivate();
    if (m_bPagesCreated)
        for (CBaseLayer* layer : PageLayers(m_iCurrentPage))
            if (layer != nullptr)
                layer->OnDeactivate();
    // Makes the next OnActivated activate the page's layers again.
    m_bPageActive = false;
    // The base's own deactivation tells the main layer (the tabs) again.
    CBaseLayer* main = m_pMainLayer;
    m_pMainLayer = nullptr;
    CBaseWindow::OnDeactivated();
    // Put back at once: the pointer was null only for the base call, and the tabs are still the
    // main layer.
    m_pMainLayer = main;
}

// One body for both timer callbacks; tick chooses the method, and the call through it still
// reaches each layer's own override. Only the tabs and the page shown are ticked, so a hidden page
// does no work.
void CLibraryWindow::TickPages(void (CBaseLayer::*tick)())
{
    if (!IsTimerActive() || !IsShown() || !m_bPagesCreated)
        return;
    // Held until the function returns, so the whole round of layers runs under the timer
    // semaphore.
    const CSemaphoreLock lock(g_sGlobal.pTimerSemaphore);
    if (m_pPageSelectLayer != nullptr)
        (m_pPageSelectLayer->*tick)();
    for (CBaseLayer* layer : PageLayers(m_iCurrentPage))
        if (layer != nullptr)
            (layer->*tick)();
}

void CLibraryWindow::OnMMTimer(CMMTimer*)
{
    TickPages(&CBaseLayer::OnTimer);
}

void CLibraryWindow::OnMMTimerIdle(CMMTimer*)
{
    TickPages(&CBaseLayer::OnIdle);
}

bool CLibraryWindow::hasMouseCapture()
{
    if (CBaseWindow::hasMouseCapture())
        return true;
    // The layers are asked directly, those of the hidden page included, because they are not in
    // the window then. Entries are null for layers not made yet.
    CBaseLayer* layers[5] = {m_pPageSelectLayer, m_pProgramListLayer, m_pGlobalEditLayer, m_apGlobalPageLayer[0],
                             m_apGlobalPageLayer[1]};
    for (CBaseLayer* layer : layers)
        if (layer != nullptr && layer->hasMouseCapture())
            return true;
    return false;
}

// ---- Closing

bool CLibraryWindow::IsTransactionRunning() const
{
    CMidiManager* midi = g_sGlobal.pMidiManager;
    // True for a modal operation as well as for a MIDI transfer; OnClose uses it to keep the
    // library alive while either may still be using it.
    return CHfcModalBusy::IsBusy() || (midi != nullptr && midi->IsTransactionRunning());
}

void CLibraryWindow::CloseLibraryEditors(bool)
{
    if (m_pProgramListLayer != nullptr)
        m_pProgramListLayer->CloseAllEditWindows();
    // Any other window of this library's data (opened from the list or
    // from another editor) goes too: nothing may outlive the library.
    CMdiFrameWindow* frame = GetFrameWindow();
    if (frame == nullptr)
        return;
    // Collected first and closed afterwards: closing a window can change the frame's list, and a
    // loop over the indexes would then skip entries.
    std::vector<CBaseWindow*> editors;
    for (int i = 0; i < frame->GetWindowCount(); ++i) {
        CBaseWindow* window = frame->GetWindow(i);
        if (window != nullptr && window != this && window->GetWindowParam()->pLibraryWindow == this)
            editors.push_back(window);
    }
    // Closing one editor may have closed others that it opened, so each pointer is looked up in
    // the frame again. Until it is found there it is only compared, never followed.
    for (CBaseWindow* window : editors) {
        bool listed = false;
        for (int i = 0; i < frame->GetWindowCount() && !listed; ++i)
            listed = frame->GetWindow(i) == window;
        // listed is tested first, so GetPlatWindow is not called on a window that is gone.
        if (!listed || window->GetPlatWindow() == nullptr)
            continue;
        window->OnParentClose();
        // The qualified name calls the CHfcWindow version itself, whatever a derived class
        // overrides.
        window->CHfcWindow::Destroy();
    }
}

bool CLibraryWindow::OnClose()
{
    // Closing is refused while the window may not close, while an earlier close is still asking
    // its question, during the startup receive, and while a transfer or a modal operation runs.
    if (!canCloseWindow() || m_bClosing || m_bReceivingOnStartup || IsTransactionRunning())
        return false;
    // The save question and the save dialog can let further events in; this flag turns away a
    // second click on the close box meanwhile.
    m_bClosing = true;
    if (!CheckSaveChanges()) {
        // The user kept the window, so a later close must be able to ask again.
        m_bClosing = false;
        return false;
    }
    // Only after the question: a cancelled close leaves the editors open.
    CloseLibraryEditors(false);
    const bool closed = CBaseWindow::OnClose();
    m_bClosing = false;
    return closed;
}

// Closes the editors without asking about unsaved changes; the question belongs to OnClose alone.
void CLibraryWindow::OnParentClose()
{
    CloseLibraryEditors(false);
}

void CLibraryWindow::OnChildClose(void* child)
{
    // The list must drop its pointer before the editor is gone. The cast is valid only if the
    // caller turned a CBaseWindow pointer into the void pointer, not one of another class.
    if (m_pProgramListLayer != nullptr)
        m_pProgramListLayer->ForgetEditWindow(static_cast<CBaseWindow*>(child));
}

// Takes the window apart in order: first the sources of calls (timer, window manager, messages),
// then its place in the frame, the editors, the layers, and at last the library that all of them
// use.
void CLibraryWindow::OnDestroy()
{
    WaitInitializing();
    SetOpen(false);
    // Also tested in TickPages, so ticks do nothing from here on, before any layer is freed.
    SetTimerActive(false);
    DeleteFromWindowManager();
    DeleteFromTimer();
    if (g_sGlobal.pDispatchEngine != nullptr)
        g_sGlobal.pDispatchEngine->CancelMessages(this);
    if (CMdiFrameWindow* frame = GetFrameWindow())
        frame->DeleteLibraryWindow(this);
    // The instrument's current program is forgotten, whichever library it
    // came from.
    g_sGlobal.sCurrent = tagCurrentProgramInfo{0, -1, -1, nullptr};
    g_sGlobal.pCurrentProgram = nullptr;
    // Editors still open would be left holding the library.
    CloseLibraryEditors(false);
    // Hidden, the list leaves the window's image without its picture being
    // kept: it is destroyed below.
    if (m_pProgramListLayer != nullptr)
        m_pProgramListLayer->Hide(false);
    // Takes the layers out of the window only; the members still own them, and they are freed
    // below.
    RemoveAllLayers(false);
    m_pMainLayer = nullptr;
    DestroyGlobalSheets();
    CBaseLayer* pages[3] = {m_pPageSelectLayer, m_pProgramListLayer, m_pGlobalEditLayer};
    // The members are nulled before the layers are destroyed, so anything that runs meanwhile,
    // such as hasMouseCapture, finds null and not a layer half gone.
    m_pPageSelectLayer = nullptr;
    m_pProgramListLayer = nullptr;
    m_pGlobalEditLayer = nullptr;
    for (CBaseLayer* page : pages) {
        if (page == nullptr)
            continue;
        page->Destroy(false);
        delete page;
    }
    m_bPagesCreated = false;
    // Only now, with editors and pages gone, does nothing of this window use the library any more.
    // The null left behind keeps the destructor from freeing it twice.
    delete m_pBankList;
    m_pBankList = nullptr;
    m_sWindowParam.pBankList = nullptr;
    CBaseWindow::OnDestroy();
}
