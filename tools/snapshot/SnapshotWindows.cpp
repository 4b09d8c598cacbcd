// The table of windows to render. A page's window comes in with one line:
//   {"vocoder-edit", [](const tagSnapshotContext& c) -> CBaseWindow* { return Made(new CVocoderEditWindow, c); }},
#include "tools/snapshot/SnapshotWindows.h"

#include "data/model/CBankList.h"
#include "pages/CArpEditWindow.h"
#include "pages/CMasterFxEditWindow.h"
#include "pages/CProgramEditWindow.h"
#include "pages/CTimbreEditWindow.h"
#include "pages/CTimbreEqEditWindow.h"
#include "pages/CVocoderEditWindow.h"
#include "shell/CLibraryWindow.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CMidiMonitorWindow.h"
#include "shell/CPageSelectLayer.h"
#include "shell/CProgramListLayer.h"
#include "shell/CStatusLogWindow.h"
#include "shell/CVersionInfoWindow.h"
#include "shell/LibraryPageFactory.h"

namespace {

// An editing window of the context's program (and timbre).
template <class Window>
CBaseWindow* Made(Window* w, const tagSnapshotContext& c, int timbre = -1)
{
    bool created = false;
    if constexpr (std::is_same_v<Window, CTimbreEqEditWindow> || std::is_same_v<Window, CTimbreEditWindow>)
        created = w->Create("Edit", 40, 40, c.sParam, c.iProgram, timbre);
    else
        created = w->Create("Edit", 40, 40, c.sParam, c.iProgram);
    if (created)
        return w;
    delete w;
    return nullptr;
}

// A library window holding the context's library, on its program list
// (page 0) in a view mode (0 the full columns, 1 five columns of 40, 2 the
// names only) showing one of its pages of programs, or on its global page
// (page 1).
CBaseWindow* Library(const tagSnapshotContext& c, int page, int viewMode = 0, int listPage = 0)
{
    // The editor's own pages, so that the global page shows its sheets.
    static tagLibraryPageFactory s_sPages{};
    FillEditorPageFactory(&s_sPages);
    SetLibraryPageFactory(&s_sPages);
    const tagWindowParam param{c.sParam.pFrame, nullptr, nullptr, nullptr, nullptr, nullptr};
    auto* w = new CLibraryWindow;
    if (!w->Create("Untitled", 0, 0, param, false)) {
        delete w;
        return nullptr;
    }
    w->GetBankList()->Assign(c.sParam.pBankList);
    w->GetBankList()->SetModified(false);
    w->CreatePageSelectLayer();
    if (page != 0 && w->GetPageSelectLayer() != nullptr) {
        // The sheets made anew show the library's global data.
        w->ChangeGlobalPage(0, false);
        w->GetPageSelectLayer()->ChangePage(page);
    }
    if (CProgramListLayer* list = page == 0 ? w->GetProgramListLayer() : nullptr) {
        if (viewMode != 0)
            list->ChangeViewMode(viewMode, true);
        if (listPage != 0) {
            list->ChangeBankPage(listPage);
            list->Refresh();
        }
    }
    return w;
}

// clang-format off
const tagSnapshotWindow kSnapshotWindows[] = {
    {"program-edit", [](const tagSnapshotContext& c) -> CBaseWindow* { return Made(new CProgramEditWindow, c); }},
    {"arp-edit", [](const tagSnapshotContext& c) -> CBaseWindow* { return Made(new CArpEditWindow, c); }},
    {"timbre-eq-edit-1", [](const tagSnapshotContext& c) -> CBaseWindow* { return Made(new CTimbreEqEditWindow, c, 0); }},
    {"timbre-eq-edit-2", [](const tagSnapshotContext& c) -> CBaseWindow* { return Made(new CTimbreEqEditWindow, c, 1); }},
    {"timbre-edit-1", [](const tagSnapshotContext& c) -> CBaseWindow* { return Made(new CTimbreEditWindow, c, 0); }},
    {"timbre-edit-2", [](const tagSnapshotContext& c) -> CBaseWindow* { return Made(new CTimbreEditWindow, c, 1); }},
    {"vocoder-edit", [](const tagSnapshotContext& c) -> CBaseWindow* { return Made(new CVocoderEditWindow, c); }},
    {"master-fx-edit", [](const tagSnapshotContext& c) -> CBaseWindow* { return Made(new CMasterFxEditWindow, c); }},
    {"library", [](const tagSnapshotContext& c) -> CBaseWindow* { return Library(c, 0); }},
    {"library-page-b", [](const tagSnapshotContext& c) -> CBaseWindow* { return Library(c, 0, 0, 1); }},
    {"library-view-all", [](const tagSnapshotContext& c) -> CBaseWindow* { return Library(c, 0, 1); }},
    {"library-names", [](const tagSnapshotContext& c) -> CBaseWindow* { return Library(c, 0, 2); }},
    {"library-global", [](const tagSnapshotContext& c) -> CBaseWindow* { return Library(c, 1); }},
    {"midi-monitor", [](const tagSnapshotContext& c) -> CBaseWindow* { return CMidiMonitorWindow::Open(c.sParam.pFrame); }},
    {"status-log", [](const tagSnapshotContext& c) -> CBaseWindow* { return CStatusLogWindow::Open(c.sParam.pFrame); }},
    {"version", [](const tagSnapshotContext& c) -> CBaseWindow* { return CVersionInfoWindow::Open(c.sParam.pFrame); }},
};
// clang-format on

}  // namespace

const tagSnapshotWindow* GetSnapshotWindows(std::size_t* count)
{
    *count = sizeof(kSnapshotWindows) / sizeof(kSnapshotWindows[0]);
    return kSnapshotWindows;
}
