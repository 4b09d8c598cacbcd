// The arpeggiator window and page: every bound control turned through the
// window, the step rotation in both directions, the pop-up veto of the
// arrows, the refresh from the instrument and from other windows, the title
// and the window messages.
#include "pages/CArpEditLayer.h"

#include <gtest/gtest.h>

#include "pages/ArpEditTable.h"
#include "pages/CArpEditWindow.h"
#include "shell/CMessageWindowLayer.h"
#include "tests/support/EditPageTestSupport.h"

using namespace edittest;

namespace {

// Indexes of custom controls on the page. The turn test also uses this one as its upper bound:
// controls 0 to 16 are turned one by one, while 17 and 18 are the arrows, which are clicked.
constexpr int kRotateLeftControl = 17;
constexpr int kRotateRightControl = 18;
// The control that shows parameter {8, 6, 0}; the refresh test writes that parameter and reads the
// result here.
constexpr int kSwingControl = 15;

class ArpEditPageTest : public EditPageTest {
protected:
    void SetUp() override
    {
        EditPageTest::SetUp();
        // The arpeggiator on, so that every control of the page is in use.
        Set({7, 1, 0}, 1);
        Set({0, 35, 0}, 1);
        // Last step 7 of 8: turning it up leaves every step in use.
        Set({8, 4, 0}, 6);
    }
    // Create is checked with EXPECT because ASSERT needs a function that returns void, so a failed
    // Create is reported and the test still goes on with the pointer.
    CArpEditWindow* Open(int program = kProgram)
    {
        auto* w = new CArpEditWindow;
        EXPECT_TRUE(w->Create("Arpeggiator Edit", 30, 30, Param(), program));
        Front(w);
        return w;
    }
    // Reads the stored parameters and not the switches, so a rotation can be checked in the data
    // and on the page separately. Element k is step k + 1.
    std::vector<int> Steps()
    {
        std::vector<int> steps;
        for (uint32_t k = 0; k < 8; ++k)
            steps.push_back(Get({8, CArpEditLayer::kFirstStepIndex + k, 0}));
        return steps;
    }
    // Needs at least eight values, since the loop reads steps[0] to steps[7] without a check. The
    // page does not follow by itself; a caller that clicks on it has to refresh it first.
    void SetSteps(const std::vector<int>& steps)
    {
        for (uint32_t k = 0; k < 8; ++k)
            Set({8, CArpEditLayer::kFirstStepIndex + k, 0}, steps[k]);
    }
};

}  // namespace

TEST_F(ArpEditPageTest, ThePageIsBuiltFromItsTable)
{
    CArpEditWindow* w = Open();
    CArpEditLayer* page = w->GetPage();
    ASSERT_NE(page, nullptr);
    // The 17 controls that are turned, plus the two arrows.
    EXPECT_EQ(page->GetCustomControlCount(), 19);
    EXPECT_EQ(page->GetWidth(), 342);
    EXPECT_EQ(page->GetHeight(), 226);
    EXPECT_EQ(w->GetWindowId().kind, kWindowKindArpeggiator);
    EXPECT_EQ(w->GetWindowId().timbre, -1);
    EXPECT_TRUE(w->IsOpen());
    ASSERT_NE(w->GetValueLayer(1), nullptr);
    EXPECT_NE(w->GetMessageLayer(), nullptr);
    // A row's place in the table is also its control's index, which is what the index constants
    // above and the literal 7 for the first step switch rest on. Moving a row means changing them
    // too.
    for (size_t i = 0; i < std::size(kArpEditControls); ++i) {
        SCOPED_TRACE(i);
        const tagEditControlRow& row = kArpEditControls[i];
        CHfcControl* c = page->GetControl(static_cast<int>(i));
        EXPECT_EQ(c->GetRect().left, row.iX);
        EXPECT_EQ(c->GetRect().top, row.iY);
        EXPECT_EQ(c->GetData(), row.iEditKind);
        // The background's mark stands where the control is.
        EXPECT_EQ(kArpEditPanelMarks[i].iX, row.iX);
        EXPECT_EQ(kArpEditPanelMarks[i].iY, row.iY);
    }
}

TEST_F(ArpEditPageTest, EveryBoundControlTurnedThroughTheWindowIsWrittenAnnouncedAndSent)
{
    CArpEditWindow* w = Open();
    // Stops before the arrows: a click on one of them writes eight parameters, which the check of
    // a single turned control does not cover.
    for (int i = 0; i < kRotateLeftControl; ++i) {
        SCOPED_TRACE(std::string("control ") + std::to_string(i) + " " +
                     Accessor()->GetParameterName(Program(),
                                                  w->GetPage()->GetControlCommonId(w->GetPage()->GetCustomControl(i))));
        ExpectTurnEdits(w, w->GetPage(), i);
    }
}

TEST_F(ArpEditPageTest, TheArrowsRotateTheStepsEachWrittenAndSent)
{
    struct Case {
        const char* name;
        int control;
        std::vector<int> before, after;
        // The order matters as well as the values: the left arrow sends steps 1 up to 8, the right
        // arrow 8 down to 1.
        std::vector<int> sentSteps;  // 1 to 8, in the order they go out
    };
    // Rotation wraps round. In the last case 1 1 0 1 0 0 0 1 moves one place to the right and the
    // 1 of step 8 comes back in at step 1, which gives 1 1 1 0 1 0 0 0.
    const Case cases[] = {
        {"left", kRotateLeftControl, {1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"right", kRotateRightControl, {1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"right again",
         kRotateRightControl,
         {1, 1, 0, 1, 0, 0, 0, 1},
         {1, 1, 1, 0, 1, 0, 0, 0},
         {8, 7, 6, 5, 4, 3, 2, 1}},
    };
    CArpEditWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSteps(c.before);
        // SetSteps changes the parameters without a window message, so the page has to be told to
        // read them before the arrow is clicked.
        w->GetPage()->UpdateAllParameters();
        StartEdit();
        const tagHfcPoint p = Centre(w->GetPage()->GetControl(c.control));
        Click(w, p.x, p.y);
        const tagEditResult r = EndEdit(8);
        EXPECT_EQ(Steps(), c.after);
        // Has to stop the test here if the count is wrong, because the loop below indexes eight
        // entries.
        ASSERT_EQ(r.asReceived.size(), 8u);
        for (size_t k = 0; k < 8; ++k) {
            // Steps count from 1, parameters and vectors from 0. For the right arrow the first
            // entry is step 8, so it is compared with index kFirstStepIndex + 7 and after[7].
            const int step = c.sentSteps[k];
            const tagVxCommonParamId id{8, CArpEditLayer::kFirstStepIndex + static_cast<uint32_t>(step) - 1, 0};
            EXPECT_EQ(r.asReceived[k], ParameterChangeBytes(id, c.after[static_cast<size_t>(step - 1)])) << k;
        }
        // The other windows get one message for the whole rotation, not one for each of the eight
        // steps written.
        ASSERT_EQ(r.asMessages7.size(), 1u);
        EXPECT_TRUE(shelltest::SameMessage(r.asMessages7[0], 7, kProgram, -1, Library(), -1));
        EXPECT_TRUE(m_pLibrary->bModified);
        // The arrows show no pop-up, and the switches show the new steps.
        EXPECT_FALSE(w->GetMessageLayer()->IsHeld());
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(w->GetPage()->GetCustomControl(7 + k)->GetValue(), c.after[static_cast<size_t>(k)]);
    }
}

TEST_F(ArpEditPageTest, AChangeFromTheInstrumentOrAnotherWindowRefreshesOnlyThePagesProgram)
{
    // Named before the window opens, so that the first title already carries the name.
    Program()->SetProgramName("Arp Lead");
    CArpEditWindow* w = Open();
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Arp Lead] Arpeggiator"));
    ASSERT_TRUE(InstrumentChanges({8, 6, 0}, 20));
    EXPECT_EQ(w->GetPage()->GetCustomControl(kSwingControl)->GetValue(), 20);
    // Another program of the library: nothing changes, the title neither.
    Set({8, 6, 0}, -20, kProgram + 1);
    Program(kProgram + 1)->SetProgramName("Other");
    // The page's own program now holds 30 while its control still shows 20. The message that
    // follows names the neighbouring program, so a page that wrongly reacted to it would read 30
    // and be caught.
    Set({8, 6, 0}, 30);
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram + 1, -1, Library(), -1}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetPage()->GetCustomControl(kSwingControl)->GetValue(), 20);
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Arp Lead] Arpeggiator"));
    // The next command moves the window to the next program.
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{19, Library(), 1, kProgram, kProgram + 1}, nullptr);
    Deliver();
    // The -20 was stored in the next program earlier, so seeing it here shows that the page reads
    // its values from the new program, and not just that the title has changed.
    EXPECT_EQ(w->GetPage()->GetCustomControl(kSwingControl)->GetValue(), -20);
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [009:Other] Arpeggiator"));
}

TEST_F(ArpEditPageTest, TheWindowRendersInTheThreeColourSchemes)
{
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(scheme);
        // Set before the window opens, so that the page is built and drawn in this scheme.
        g_sGlobal.iBackgroundColourInUse = scheme;
        CArpEditWindow* w = Open();
        w->GetPage()->RedrawPage(true);
        w->FlushUpdateRect();
        // The background is the scheme's, not a blank.
        const CHfcBmp* image = w->GetImage();
        ASSERT_NE(image, nullptr);
        // Tests just the top byte, the alpha, so any colour passes as long as something was
        // painted at this point.
        EXPECT_NE(image->GetPixel(5, 100) & 0xFF000000u, 0u);
        Render(w, "arp-edit-" + std::to_string(scheme));
        // The qualified name calls the base class's Destroy directly, past any override in a
        // derived class. Deliver then runs before the next scheme opens its window.
        w->CHfcWindow::Destroy();
        Deliver();
    }
}
