// Blocks dragged out of the program page's strips and let go over the
// library window's program list: the list takes whole programs only, so a
// timbre, the arpeggiator, the vocoder, the master effects or the ribbons
// change no program there and leave the library unmarked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/model/CBankList.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "pages/CProgramEditLayer.h"
#include "pages/CProgramEditWindow.h"
#include "pages/ProgramEditTable.h"
#include "platform/qt/PlatDrag.h"
#include "platform/qt/PlatScript.h"
#include "tests/support/LibraryWindowEnv.h"

namespace {

class PageBlockOnProgramListTest : public shelltest::LibraryWindowEnv {
protected:
    void SetUp() override
    {
        LibraryWindowEnv::SetUp();
        m_pLibrary = OpenNew();
        m_pList = m_pLibrary->GetProgramListLayer();
        ASSERT_NE(m_pList, nullptr);
        Settle();
    }
    CBankList* Banks() { return m_pLibrary->GetBankList(); }
    std::vector<uint8_t> Records()
    {
        std::vector<uint8_t> all;
        for (int i = 0; i < 200; ++i) {
            const uint8_t* r = Banks()->GetProgramList()->GetProgram(i)->GetDataPtr();
            all.insert(all.end(), r, r + CProgram::kRecordSize);
        }
        return all;
    }
    // The program window of program `index`, opened as the list opens one,
    // away from the list so that the two do not lie on each other.
    CProgramEditWindow* OpenProgram(int index)
    {
        auto* w = new CProgramEditWindow;
        const tagWindowParam param{m_pFrame, m_pLibrary, m_pLibrary, m_pLibrary, Banks()->GetBank(CBank::kTypeProgram),
                                   Banks()};
        EXPECT_TRUE(w->Create("Program Edit", 600, 40, param, index));
        w->Show();
        w->Activate();
        Deliver();
        return w;
    }

    CLibraryWindow* m_pLibrary = nullptr;
    CProgramListLayer* m_pList = nullptr;
};

}  // namespace

TEST_F(PageBlockOnProgramListTest, AStripsBlockLetGoOverAProgramChangesNoProgramAndMarksNothing)
{
    const int kSource = 3;
    const int kTarget = 10;
    // Both timbres in use, so that every strip carries its block.
    VxGetProgramAccessor()->SetParameter(Banks()->GetProgramList()->GetProgram(kSource), {0, 35, 0}, 1);
    CProgramEditWindow* page = OpenProgram(kSource);
    int cellX = 0;
    int cellY = 0;
    ASSERT_TRUE(m_pList->GetCellPosition(kTarget, &cellX, &cellY));
    const int dropX = m_pList->GetRect().left + cellX + 8;
    const int dropY = m_pList->GetRect().top + cellY + 4;
    const char* const strips[] = {"timbre 1", "timbre 2", "arpeggiator", "vocoder", "master effects", "ribbon"};
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(strips[s]);
        // The drop raised the library window: the page is brought back
        // to the front before its next strip is pressed.
        page->Activate();
        Deliver();
        Banks()->SetModified(false);
        const std::vector<uint8_t> before = Records();
        bool dragged = false;
        uint32_t action = 99;
        PlatDragSetTracker([&](PlatDragSession* session) {
            dragged = true;
            PlatDragSimulate(session, m_pLibrary->GetPlatWindow(), PlatDragStep::Enter, dropX, dropY, 0, kPlatDropAll);
            action = PlatDragSimulate(session, m_pLibrary->GetPlatWindow(), PlatDragStep::Drop, dropX, dropY, 0,
                                      kPlatDropAll);
            return action;
        });
        const tagHfcRect& r = page->GetPage()->GetControl(kProgramCtlFirstStrip + s)->GetRect();
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        PlatSimulateMouse(page->GetPlatWindow(), 3, 1, x, y, 0);
        PlatSimulateMouse(page->GetPlatWindow(), 1, 1, x, y, 0);
        PlatSimulateMouse(page->GetPlatWindow(), 3, 1, x + 8, y, 0);
        PlatSimulateMouse(page->GetPlatWindow(), 2, 1, x + 8, y, 0);
        PlatDragSetTracker(nullptr);
        Settle();
        ASSERT_TRUE(dragged) << "the strip started its drag";
        EXPECT_EQ(action, 0u) << "refused";
        EXPECT_EQ(Records(), before);
        EXPECT_FALSE(Banks()->GetModified());
    }
    page->CHfcWindow::Destroy();
    Deliver();
}
