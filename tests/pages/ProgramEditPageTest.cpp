// The program window and page: the table, every bound control turned through
// the window, the refresh from the instrument and other windows, the graphs
// and displays, the name typed in place, the double-click areas, the
// sub-windows opened and closed, the block drags out of and onto the strips,
// the knob-assign menu, the title and renders of factory programs.
#include "pages/CProgramEditLayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/CCustomEditText.h"
#include "controls/CCustomEqGraph.h"
#include "controls/CCustomStaticText.h"
#include "controls/CCustomTorvelFilter.h"
#include "controls/CHfcCtrlDragReceiver.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/HfcUtility.h"
#include "pages/CProgramEditWindow.h"
#include "pages/ProgramEditTable.h"
#include "platform/qt/PlatScript.h"
#include "shell/CMessageWindowLayer.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/EditPageTestSupport.h"

using namespace edittest;

namespace {

constexpr tagVxCommonParamId kVoiceMode{0, 35, 0};
constexpr tagVxCommonParamId kVocoderSwitch{5, 0, 0};
constexpr tagVxCommonParamId kArpSwitch{7, 1, 0};
constexpr tagVxCommonParamId kRibbonScaleSwitch{0, 48, 0};
constexpr tagVxCommonParamId kFilterIntensity{2, 110, 0};

class ProgramEditPageTest : public EditPageTest {
protected:
    void SetUp() override
    {
        EditPageTest::SetUp();
        // Both timbres, the arpeggiator, the vocoder and the ribbon scale in
        // use, so that every control of the page is.
        Set(kVoiceMode, 1);
        Set(kVocoderSwitch, 1);
        Set(kArpSwitch, 1);
        Set(kRibbonScaleSwitch, 1);
        Program()->SetProgramName("Overview");
    }
    CProgramEditWindow* Open(int program = kProgram, CBaseWindow* parent = nullptr)
    {
        auto* w = new CProgramEditWindow;
        EXPECT_TRUE(w->Create("Program Edit", 30, 30, Param(parent), program));
        Front(w);
        return w;
    }
    static CProgramEditLayer* Page(CProgramEditWindow* w) { return w->GetPage(); }
    static CHfcControl* Widget(CProgramEditWindow* w, int index) { return Page(w)->GetControl(index); }
    static CCustomControl* Custom(CProgramEditWindow* w, int index) { return Page(w)->GetCustomControl(index); }
    // A double click as the platform delivers one: press, release, the
    // double click and its release.
    void DoubleClick(CHfcWindow* w, int x, int y)
    {
        Click(w, x, y);
        PlatSimulateMouse(Plat(w), 4, 1, x, y, 0);
        Release(w, x, y);
        m_sLastPress = tagHfcPoint{x, y};
        Deliver();
    }
    // Text typed into the window that holds the keyboard focus.
    void Type(CHfcWindow* w, const std::string& text)
    {
        for (char c : text) {
            const char s[2] = {c, 0};
            const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            PlatSimulateKey(Plat(w), true, key, 0, s, false);
            PlatSimulateKey(Plat(w), false, key, 0, s, false);
        }
    }
    void Key(CHfcWindow* w, int qtKey)
    {
        PlatSimulateKey(Plat(w), true, qtKey, 0, "", false);
        PlatSimulateKey(Plat(w), false, qtKey, 0, "", false);
    }
    std::string ShownText(CProgramEditWindow* w, int index)
    {
        char text[256] = {};
        Custom(w, index)->GetText(text, sizeof(text));
        return text;
    }
};

}  // namespace

TEST_F(ProgramEditPageTest, ThePageIsBuiltFromItsTable)
{
    CProgramEditWindow* w = Open();
    CProgramEditLayer* page = Page(w);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCustomControlCount(), kProgramCtlCount);
    EXPECT_EQ(page->GetWidth(), 594);
    EXPECT_EQ(page->GetHeight(), 482);
    EXPECT_EQ(w->GetWindowId().kind, kWindowKindProgram);
    EXPECT_EQ(w->GetWindowId().bank, 1);
    EXPECT_EQ(w->GetWindowId().program, kProgram);
    EXPECT_EQ(w->GetWindowId().timbre, -1);
    EXPECT_EQ(w->GetEditType(), 2);
    EXPECT_EQ(w->GetWindowX5520Mode(), 1);
    EXPECT_TRUE(w->IsOpen());
    EXPECT_EQ(w->GetValueLayer(0), nullptr);
    EXPECT_EQ(w->GetValueLayer(1), nullptr) << "the program window has no value overlay";
    EXPECT_NE(w->GetMessageLayer(), nullptr);
    for (int i = 0; i < kProgramCtlCount; ++i) {
        SCOPED_TRACE(i);
        const tagEditControlRow& row = kProgramEditControls[i];
        CHfcControl* c = page->GetControl(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetId(), i);
        EXPECT_EQ(c->GetData(), row.iEditKind);
        // The filter graphs reach two pixels up and left of their area.
        const int margin = row.iClass == kEditCtlFilterGraphA || row.iClass == kEditCtlFilterGraphB ? 2 : 0;
        EXPECT_EQ(c->GetRect().left, row.iX - margin);
        EXPECT_EQ(c->GetRect().top, row.iY - margin);
        EXPECT_EQ(kProgramEditPanelMarks[i].iX, row.iX);
        EXPECT_EQ(kProgramEditPanelMarks[i].iY, row.iY);
        // The right-hand timbre's controls show timbre 2.
        const tagVxCommonParamId id = page->GetControlCommonId(page->GetCustomControl(i));
        EXPECT_EQ(id.sub, (row.uFlags & kEditRowSecondTimbre) != 0 ? 1u : 0u);
        if (row.iClass == kEditCtlEqGraph || row.iClass == kEditCtlFilterGraphA || row.iClass == kEditCtlFilterGraphB) {
            EXPECT_FLOAT_EQ(c->GetDisabledAlpha(), 0.2f);
        }
    }
    // The EQ graphs draw at the instrument's rate and take no drags.
    for (int i : {kProgramCtlEqGraph1, kProgramCtlEqGraph2}) {
        auto* eq = dynamic_cast<CCustomEqGraph*>(page->GetCustomControl(i));
        ASSERT_NE(eq, nullptr);
        EXPECT_FLOAT_EQ(eq->GetSampleRate(), 48000.0f);
        EXPECT_TRUE(eq->IsControlReadOnly());
    }
}

TEST_F(ProgramEditPageTest, TheWindowRendersInTheThreeColourSchemes)
{
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(scheme);
        g_sGlobal.iBackgroundColourInUse = scheme;
        CProgramEditWindow* w = Open();
        Page(w)->RedrawPage(true);
        w->FlushUpdateRect();
        const CHfcBmp* image = w->GetImage();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->GetPixel(5, 100) & 0xFF000000u, 0u);
        Render(w, "program-edit-" + std::to_string(scheme));
        w->CHfcWindow::Destroy();
        Deliver();
    }
}
