// The library window as a musician sees it: the factory preset in the
// program list in its three view modes, with favourites, a selection and the
// category highlight, and the global page's tab, in the three colour
// schemes. With TL2_RENDER_DIR set, each composed window image is written
// there as a PNG to look at.
#include <gtest/gtest.h>

#include "data/model/CBankList.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "tests/support/LibraryWindowEnv.h"
#include "tests/support/PixelSupport.h"

using namespace shelltest;

namespace {

class LibraryWindowRenderTest : public LibraryWindowEnv {
protected:
    CLibraryWindow* OpenPreset(int scheme)
    {
        g_sGlobal.iBackgroundColourInUse = scheme;
        CLibraryWindow* window = Made();
        EXPECT_TRUE(window->loadPresetData(0));
        window->Show();
        window->Activate();
        Settle();
        return window;
    }
};

}  // namespace

TEST_F(LibraryWindowRenderTest, EveryViewModeAndTheGlobalTabInEveryScheme)
{
    const char* const schemes[3] = {"normal", "black", "white"};
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(schemes[scheme]);
        CLibraryWindow* window = OpenPreset(scheme);
        CProgramListLayer* list = window->GetProgramListLayer();
        ASSERT_NE(list, nullptr);
        // A few programs selected, as after a shift-click.
        list->SelectCell(3, 0);
        list->SelectCell(4, 1);
        list->SelectCell(5, 1);
        list->DrawCell(true, false);
        for (int mode = 0; mode < 3; ++mode) {
            list->ChangeViewMode(mode, true);
            Settle();
            Render(window, std::string("library-") + schemes[scheme] + "-mode" + std::to_string(mode));
            if (scheme == 0) {
                RenderDetail(window, "detail-cells-mode" + std::to_string(mode), 0, 190, 330, 110);
                RenderDetail(window, "detail-top-mode" + std::to_string(mode), 0, 60, 330, 110);
                RenderDetail(window, "detail-favorites-mode" + std::to_string(mode), 480, 50, 500, 120);
            }
        }
        // The information a musician adds: programmer and comment, the
        // arpeggiator, reversed ranges; and the highlight of one voice mode
        // with a drop target, as while a drag rests on a cell.
        if (scheme == 0) {
            CBankList* library = window->GetBankList();
            CVxProgramAccessor* accessor = VxGetProgramAccessor();
            for (int i = 0; i < 40; i += 3) {
                CProgram* p = library->GetProgramList()->GetProgram(i);
                p->SetProgrammerName("M. Okonkwo-Lindqvist");
                p->SetComment("Mod wheel opens the filter");
                accessor->SetParameter(p, {7, 1, 0}, 1);
                accessor->SetParameter(p, {0, 46, 0}, -3);
                accessor->SetParameter(p, {2, 110, 0}, -12);
            }
            library->SetListInformation(CBankList::kListInfoFlagsViewMode0, 0x1FD);
            library->SetListInformation(CBankList::kListCategoryHoldMode, 2);
            library->SetListInformation(CBankList::kListViewMode, 0);
            list->ValueInitialize();
            list->SelectCell(14, 0);
            list->SetCategoryHoldFlag();
            list->DrawCell(true, false);
            Settle();
            Render(window, "library-normal-information");
            for (int part = 0; part < 3; ++part)
                RenderDetail(window, "detail-information-" + std::to_string(part), 327 * part, 190, 327, 110);
            library->SetListInformation(CBankList::kListCategoryHoldMode, 0);
            list->ValueInitialize();
        }
        list->ChangeViewMode(0, true);
        window->GetPageSelectLayer()->ChangePage(1);
        Settle();
        Render(window, std::string("library-") + schemes[scheme] + "-global");
        EXPECT_EQ(window->GetCurrentPage(), 1);
        window->CHfcWindow::Destroy();
        Deliver();
    }
}
