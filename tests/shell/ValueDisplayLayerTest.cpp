// The value overlay: where each label stands, what it draws, that it draws
// only labels whose text changed (the old box erased, the update region
// covering both), the window messages it follows, hidden controls, the
// locks it holds, and a page of knobs with their labels rendered in the
// three colour schemes.
#include "shell/CValueDisplayLayer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "controls/CCustomKnob.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CEfResourceManager.h"
#include "tests/support/ShellTestWindows.h"
#include "tests/support/ShellWindowEnv.h"

using namespace shelltest;

namespace {

// BPM of the arpeggiator: its value text is the number itself.
constexpr tagVxCommonParamId kBpm{7, 0, 0};
// Gate time and swing, and the arpeggiator type (a list of names).
constexpr tagVxCommonParamId kGateTime{8, 5, 0};
constexpr tagVxCommonParamId kSwing{8, 6, 0};
constexpr tagVxCommonParamId kType{8, 1, 0};

// Fixture for the overlay tests. It owns a bank list with one program bank, and the windows it
// opens edit program 12 of library 2. Values go straight into m_pProgram, so a test decides for
// itself when the overlay hears of them: through UpdateParameters or through Broadcast.
class ValueDisplayLayerTest : public ShellWindowEnv {
protected:
    void SetUp() override
    {
        ShellWindowEnv::SetUp();
        // The parameter functions are set up before the bank is made and, in TearDown, released
        // only after the base class has cleaned up. Keep the two orders mirrored.
        ParamFuncInitialize();
        m_mBanks.AddBank(CBank::kTypeProgram);
        m_pProgram = m_mBanks.GetProgramList()->GetProgram(kProgram);
    }
    void TearDown() override
    {
        ShellWindowEnv::TearDown();
        ParamFuncUninitialize();
    }
    // A window on program 12 of library 2, its page of size w x h.
    CTestWindow* OpenWindow(int w = 342, int h = 226)
    {
        tagTestWindowSetup setup;
        setup.iProgram = kProgram;
        setup.iLibraryNumber = kLibrary;
        setup.iKind = kWindowKindArpeggiator;
        setup.iWidth = w;
        setup.iHeight = h;
        auto* window = new CTestWindow;
        EXPECT_TRUE(window->Create(
            "Arpeggiator", 10, 10,
            tagWindowParam{m_pFrame, nullptr, nullptr, nullptr, m_mBanks.GetBank(CBank::kTypeProgram), &m_mBanks},
            setup));
        window->Show();
        return window;
    }
    // Binds the controls to the page and lays the overlay over it.
    CValueDisplayLayer* Overlay(CTestWindow* window, std::vector<CBoundTestControl*> controls)
    {
        // Each control goes into both of the page's lists. The overlay's entries follow the order
        // given here, so entry 0 belongs to the first control passed in. The page keeps plain
        // pointers to controls that live on the test's stack.
        for (CBoundTestControl* c : controls) {
            window->Page()->AddControl(c, false);
            window->Page()->AddCustomControl(c);
            c->Show(false);
        }
        auto* overlay = new CValueDisplayLayer;
        EXPECT_TRUE(overlay->Create(window, window->Page()));
        window->SetValueLayer(1, overlay);
        // The global switch is on before the layer is asked to show, and the layer must already
        // sit in slot 1 of the window by then.
        g_sGlobal.bShowValueLayer = true;
        window->ShowValueLayer(false);
        // What showing it marked is painted now: the tests count the rest.
        window->FlushUpdateRect();
        return overlay;
    }
    // Writes the value into program 12 and tells nobody. A label keeps its old text until an
    // update or a message reaches the overlay, and several tests depend on that gap.
    void Set(tagVxCommonParamId id, int value) { SetProgramParameter(m_pProgram, id.group, id.index, id.sub, value); }
    // Right and bottom are exclusive, as in the label rectangles: a box from 112 to 127 is 15
    // pixels wide and its last column is 126.
    static bool SameRect(const tagHfcRect& r, int l, int t, int right, int bottom)
    {
        return r.left == l && r.top == t && r.right == right && r.bottom == bottom;
    }
    // Sends a window message to every window as another window would.
    void Broadcast(int32_t id, int32_t p1, int32_t p2, int32_t p3, int32_t p4)
    {
        // For messages 7 and 14 the tests put the program in p1 and the library in p3. For message
        // 19, p1 is the library, p3 the old program and p4 the new one.
        tagWindowMessage m;
        m.id = id;
        m.p1 = p1;
        m.p2 = p2;
        m.p3 = p3;
        m.p4 = p4;
        // The sender is m_mStranger, not the overlay, because the overlay skips messages it sent
        // itself. Deliver then runs the queue, so the effects can be checked as soon as Broadcast
        // returns.
        m_pRegistry->SendMessageToAllWindow(m, &m_mStranger);
        Deliver();
    }

    static constexpr int kProgram = 12;
    static constexpr int32_t kLibrary = 2;
    CBankList m_mBanks;
    CProgram* m_pProgram = nullptr;
    CMessageLog m_mStranger;
};

}  // namespace

// Checks the placing arithmetic alone, on a 40 x 40 control. A label is 11 pixels high: above the
// control it starts at 50 - 11 = 39, and at the lower right corner at 90 - 11 = 79.
TEST_F(ValueDisplayLayerTest, EachPositionCodePutsTheLabelInItsPlace)
{
    // Never created: placing and measuring a label need neither a window nor a page.
    CValueDisplayLayer overlay;
    const tagHfcRect knob{100, 50, 140, 90};
    struct Case {
        int position;
        const char* text;
        int x, y;
    };
    const Case cases[] = {
        {4, "64", 112, 90},                        // centred below: (40 - 15) / 2 = 12
        {5, "64", 112, 90}, {1, "12345", 67, 50},  // left of the control, 33 pixels
        {3, "64", 100, 39},                        // above its left edge
        {6, "64", 100, 90},                        // below its left edge
        {7, "64", 112, 84},                        // centred over its lower edge
        {2, "64", 140, 79},                        // at its lower right corner
        {0, "64", 140, 79},                        // any other code as 2
        {9, "64", 140, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Starts at -1, which no case expects, so a coordinate left unwritten shows up as a
        // failure.
        tagHfcPoint p{-1, -1};
        overlay.AdjustDisplayPosition(p, c.position, knob, c.text);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
    // Six pixels a character plus three for the box: 2 * 6 + 3 = 15, 5 * 6 + 3 = 33, and an empty
    // text still measures 3.
    EXPECT_EQ(overlay.GetValueWidth("64"), 15);
    EXPECT_EQ(overlay.GetValueWidth("12345"), 33);
    EXPECT_EQ(overlay.GetValueWidth(""), 3);
}

TEST_F(ValueDisplayLayerTest, AKnobGetsItsLabelBelowItAndAControlWithoutValueDisplayNever)
{
    Set(kBpm, 99);
    CTestWindow* window = OpenWindow();
    CBoundTestControl knob(100, 50, kBpm, 40, 40);
    // The last argument, 0, turns the value display off. The control is bound to the same
    // parameter as the knob, so only this setting can explain a missing label.
    CBoundTestControl quiet(200, 50, kBpm, 40, 40, 0);
    CValueDisplayLayer* overlay = Overlay(window, {&knob, &quiet});
    EXPECT_EQ(overlay->GetEditType(), 5);
    EXPECT_EQ(overlay->GetWindowId().subId, 3);
    EXPECT_EQ(window->GetLayerIndex(overlay), window->GetLayerIndex(window->Page()) + 1) << "on top of its page";
    EXPECT_TRUE(SameRect(overlay->GetRect(), 0, 0, 342, 226));
    // The quiet control has an entry too, with empty text and an empty rectangle. Entry numbers
    // therefore stay in step with the page's controls.
    ASSERT_EQ(overlay->GetEntryCount(), 2);
    const CValueDisplayLayer::tagEntry* label = overlay->GetEntry(0);
    EXPECT_STREQ(label->szText, "99");
    // The knob spans 100 to 140 and "99" is 15 wide, so the left edge is 100 + (40 - 15) / 2 =
    // 112. The box hangs from the knob's lower edge, 90, down to 101.
    EXPECT_TRUE(SameRect(label->sRect, 112, 90, 127, 101));
    EXPECT_FALSE(label->bDirty);
    // Frame white, box dark blue and translucent, text white.
    CHfcBmp* back = overlay->GetBackBuffer()->GetBmp();
    // The two opposite corners of the frame, then the first pixel inside it, which no character
    // covers, and last the pixel just left of the box.
    EXPECT_EQ(back->GetPixel(112, 90), 0xFFFFFFFFu);
    EXPECT_EQ(back->GetPixel(126, 100), 0xFFFFFFFFu);
    EXPECT_EQ(back->GetPixel(113, 91), CValueDisplayLayer::kBoxColour);
    EXPECT_EQ(back->GetPixel(111, 90), 0u) << "nothing outside the box";

    const CValueDisplayLayer::tagEntry* none = overlay->GetEntry(1);
    EXPECT_STREQ(none->szText, "");
    EXPECT_TRUE(SameRect(none->sRect, 0, 0, 0, 0));
    // The strip under the quiet control where its label would have stood. ASSERT stops at the
    // first wrong pixel instead of reporting up to 440 of them.
    for (int y = 90; y < 101; ++y)
        for (int x = 200; x < 240; ++x)
            ASSERT_EQ(back->GetPixel(x, y), 0u);
    EXPECT_EQ(overlay->GetEntry(2), nullptr);
    // The controls are locals and die when the test body ends, while the window lives on until
    // later. The page has to let go of them first, or it would be left with dangling pointers.
    window->Page()->RemoveAllControls();
}

TEST_F(ValueDisplayLayerTest, OnlyALabelWhoseTextChangedIsDrawnAndAShrunkBoxLeavesNothingBehind)
{
    Set(kBpm, 120);
    CTestWindow* window = OpenWindow();
    // Lower right corner: the box keeps its left edge as the text shrinks.
    CBoundTestControl knob(100, 50, kBpm, 40, 40, 1, 2);
    // Bound to another parameter that never changes here. If it were redrawn as well, the update
    // region checked below would reach beyond the first label.
    CBoundTestControl other(200, 50, kSwing, 40, 40, 1, 4);
    CValueDisplayLayer* overlay = Overlay(window, {&knob, &other});
    // "120" is 3 * 6 + 3 = 21 wide, so the box runs from 140 to 161.
    EXPECT_TRUE(SameRect(overlay->GetEntry(0)->sRect, 140, 79, 161, 90));

    window->asUpdates.clear();
    overlay->UpdateParameters();
    EXPECT_TRUE(window->asUpdates.empty()) << "nothing changed, nothing drawn";

    Set(kBpm, 99);
    overlay->UpdateParameters();
    EXPECT_STREQ(overlay->GetEntry(0)->szText, "99");
    EXPECT_TRUE(SameRect(overlay->GetEntry(0)->sRect, 140, 79, 155, 90));
    // "99" needs only 15 pixels and ends at 155, but the region must still reach 161. Otherwise
    // the window would go on showing columns 155 to 160 of the old box.
    ASSERT_EQ(window->asUpdates.size(), 1u);
    EXPECT_TRUE(SameRect(window->asUpdates[0], 140, 79, 161, 90)) << "the old box and the new one";
    CHfcBmp* back = overlay->GetBackBuffer()->GetBmp();
    for (int x = 155; x < 161; ++x)
        EXPECT_EQ(back->GetPixel(x, 84), 0u) << "the wider old box is gone at " << x;
    // Column 154 is the last one of the new box, 155 being exclusive.
    EXPECT_EQ(back->GetPixel(154, 84), 0xFFFFFFFFu) << "the new frame";
    window->Page()->RemoveAllControls();
}

TEST_F(ValueDisplayLayerTest, TheOverlayFollowsTheMessagesForItsProgramAndNoOther)
{
    Set(kBpm, 120);
    CTestWindow* window = OpenWindow();
    CBoundTestControl knob(100, 50, kBpm, 40, 40);
    CValueDisplayLayer* overlay = Overlay(window, {&knob});
    // Changed without a message, so the label still reads "120" when the cases begin.
    Set(kBpm, 130);
    struct Case {
        const char* name;
        int32_t id, p1, p3;
        const char* expect;
    };
    const Case cases[] = {
        {"another program", 7, kProgram + 1, kLibrary, "120"},
        {"another library", 7, kProgram, kLibrary + 1, "120"},
        {"its program", 7, kProgram, kLibrary, "130"},
    };
    // The order of the cases matters. The two foreign messages come first, while the new value is
    // already waiting in the program, so a label still at "120" proves that they were ignored. The
    // matching message then fetches 130.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Broadcast(c.id, c.p1, -1, c.p3, -1);
        EXPECT_STREQ(overlay->GetEntry(0)->szText, c.expect);
    }
    Set(kBpm, 140);
    Broadcast(14, kProgram, -1, kLibrary, -1);
    EXPECT_STREQ(overlay->GetEntry(0)->szText, "140") << "a refresh is handled as a change";

    // Its own message is not its business.
    Set(kBpm, 150);
    tagWindowMessage own;
    own.id = 7;
    own.p1 = kProgram;
    own.p3 = kLibrary;
    // Passing the overlay as sender makes this its own message. Program and library both match, so
    // the sender is the only reason left for the label to stay at "140".
    m_pRegistry->SendMessageToAllWindow(own, overlay);
    Deliver();
    EXPECT_STREQ(overlay->GetEntry(0)->szText, "140");

    // Message 13 marks labels for the next update, without drawing.
    Set(kBpm, 140);
    window->asUpdates.clear();
    // For message 13, p1 is the number of an entry, here 0, and -1 also reaches entry 0. The value
    // is back at the text already shown, so only the dirty mark can cause the drawing that
    // follows.
    Broadcast(13, 0, 0, 0, 0);
    EXPECT_TRUE(overlay->GetEntry(0)->bDirty);
    EXPECT_TRUE(window->asUpdates.empty());
    overlay->UpdateParameters();
    EXPECT_EQ(window->asUpdates.size(), 1u) << "a dirty label is drawn although its text is the same";
    Broadcast(13, -1, 0, 0, 0);
    EXPECT_TRUE(overlay->GetEntry(0)->bDirty);
    // Clears the mark left by the -1 message. Otherwise the check for the entry number out of
    // range would see the old mark.
    overlay->SetValuesDirty(false);
    Broadcast(13, 5, 0, 0, 0);
    EXPECT_FALSE(overlay->GetEntry(0)->bDirty) << "no entry 5";
    window->Page()->RemoveAllControls();
}

TEST_F(ValueDisplayLayerTest, AfterTheTargetProgramChangedEveryLabelIsRedrawn)
{
    m_mBanks.GetProgramList()->GetProgram(13)->AssignProgram(m_pProgram);
    // Both programs hold BPM 120, so that label's text is the same before and after the switch.
    // Comparing texts would not redraw it; the change of target has to.
    Set(kBpm, 120);
    SetProgramParameter(m_mBanks.GetProgramList()->GetProgram(13), kBpm.group, kBpm.index, kBpm.sub, 120);
    CTestWindow* window = OpenWindow();
    CBoundTestControl knob(100, 50, kBpm, 40, 40);
    CBoundTestControl gate(200, 50, kGateTime, 40, 40);
    CValueDisplayLayer* overlay = Overlay(window, {&knob, &gate});
    window->asUpdates.clear();
    // Another library's change of target moves nothing.
    Broadcast(19, kLibrary + 1, 1, kProgram, 13);
    EXPECT_EQ(overlay->GetProgramIndex(), kProgram);
    // The library matches and p3 names the program the overlay shows, so it moves on to program
    // 13, given in p4. The overlay must then read its values from that program.
    Broadcast(19, kLibrary, 1, kProgram, 13);
    EXPECT_EQ(overlay->GetProgramIndex(), 13);
    EXPECT_EQ(overlay->GetProgram(), m_mBanks.GetProgramList()->GetProgram(13));
    // Two separate flushes would leave two rectangles here. The labels are drawn into the back
    // buffer first and reach the window together.
    EXPECT_EQ(window->asUpdates.size(), 1u) << "both labels drawn, flushed once";
    EXPECT_FALSE(overlay->GetEntry(0)->bDirty);
    EXPECT_FALSE(overlay->GetEntry(1)->bDirty);
    window->Page()->RemoveAllControls();
}

TEST_F(ValueDisplayLayerTest, AHiddenControlsLabelIsErasedOnlyWhenItIsDirty)
{
    Set(kBpm, 120);
    CTestWindow* window = OpenWindow();
    CBoundTestControl knob(100, 50, kBpm, 40, 40);
    CValueDisplayLayer* overlay = Overlay(window, {&knob});
    CHfcBmp* back = overlay->GetBackBuffer()->GetBmp();
    // "120" is 21 wide, so its box starts at 100 + (40 - 21) / 2 = 109. This corner pixel tells
    // from here on whether the label is on screen.
    ASSERT_EQ(back->GetPixel(109, 90), 0xFFFFFFFFu);
    knob.Hide(false);
    // The value changes while the control is hidden. A clean entry of a hidden control is passed
    // over entirely: neither its pixels nor its stored text follow the new value.
    Set(kBpm, 121);
    overlay->UpdateParameters();
    EXPECT_EQ(back->GetPixel(109, 90), 0xFFFFFFFFu) << "clean: the old label stays";
    EXPECT_STREQ(overlay->GetEntry(0)->szText, "120");
    overlay->SetValuesDirty(true);
    overlay->UpdateParameters();
    EXPECT_EQ(back->GetPixel(109, 90), 0u) << "dirty: erased";
    // Erasing counts as handling the entry, so its mark is cleared although no text was drawn.
    EXPECT_FALSE(overlay->GetEntry(0)->bDirty);
    knob.Show(false);
    overlay->SetValuesDirty(true);
    overlay->UpdateParameters();
    // Once the control is shown again, a dirty update reads the current value and catches up with
    // the 121 set while it was hidden.
    EXPECT_STREQ(overlay->GetEntry(0)->szText, "121");
    window->Page()->RemoveAllControls();
}

TEST_F(ValueDisplayLayerTest, WithoutATargetTheUpdateHandsBackOnlyTheLockItTook)
{
    // Mended: "Semaphore" was given back even when the update had not
    // taken it, which let two redraws in at once afterwards.
    CTestWindow* window = OpenWindow();
    CBoundTestControl knob(100, 50, kBpm, 40, 40);
    CValueDisplayLayer* overlay = Overlay(window, {&knob});
    // A count of 1 means the lock is free. Both are checked first, so the later counts show what
    // the update itself did.
    EXPECT_EQ(m_mSemaphore.GetCount(), 1);
    EXPECT_EQ(m_mValueSemaphore.GetCount(), 1);
    overlay->ClearTargetLayer();
    EXPECT_EQ(overlay->GetTargetLayer(), nullptr);
    // Another redraw holds "Semaphore" meanwhile: the update must not free it.
    ASSERT_TRUE(m_mSemaphore.Wait());
    overlay->UpdateParameters();
    EXPECT_EQ(m_mSemaphore.GetCount(), 0) << "still held by the other redraw";
    EXPECT_EQ(m_mValueSemaphore.GetCount(), 1);
    m_mSemaphore.Signal();
    // The same path without a target, this time entered through a window message and with both
    // locks free. Each must end at 1 again, neither kept nor given back twice.
    Broadcast(7, kProgram, -1, kLibrary, -1);
    EXPECT_EQ(m_mSemaphore.GetCount(), 1);
    EXPECT_EQ(m_mValueSemaphore.GetCount(), 1);

    CValueDisplayLayer lonely;
    // An overlay cannot exist without a page to lie over: Create reports failure.
    EXPECT_FALSE(lonely.Create(window, nullptr));
    window->Page()->RemoveAllControls();
}

namespace {

// A page of knobs over the arpeggiator's background, as an editing page
// builds it.
class CKnobPage : public CTestPage {
public:
    // The background is drawn before the knobs, which are given it as a parameter. The custom
    // controls are registered here, so they are in place when CKnobWindow creates the overlay over
    // this page.
    bool OnCreate() override
    {
        LoadBackground("ArpEdit");
        DrawBackground();
        struct Row {
            int x, y;
            tagVxCommonParamId id;
            int position;
        };
        const Row rows[] = {
            {30, 90, kType, 4}, {110, 90, kGateTime, 4}, {220, 90, kSwing, 4},
            {280, 90, kBpm, 4}, {30, 180, kBpm, 2},      {150, 180, kSwing, 1},
        };
        int index = 0;
        for (const Row& r : rows) {
            auto* knob = new CCustomKnob;
            tagCustomKnobParam p{r.x, r.y, GetBitmap("Knob"), GetBackground(), 101,     0,
                                 127, 1,   nullptr,           nullptr,         nullptr, -1};
            // The index moves on even when Create fails, so it counts rows rather than knobs. A
            // failed knob is deleted at once and never reaches the page's lists.
            if (!knob->Create(&p, index++, 0)) {
                delete knob;
                continue;
            }
            knob->SetControlInfo(tagCustomControlInfo{r.id, 1, r.position});
            // Without a program the knob stands at 0. The sub index is passed as 0, which holds
            // for each id in the table.
            knob->SetValue(GetProgram() != nullptr ? GetProgramParameter(GetProgram(), r.id.group, r.id.index, 0) : 0);
            AddControl(knob, false);
            AddCustomControl(knob);
            knob->Show(true);
            m_apKnob.push_back(knob);
        }
        RedrawPage(true);
        SetInitialized(true);
        return true;
    }
    // The page made the knobs with new and frees them itself. This happens before the base class
    // tears down the rest of the page.
    bool OnDestroy() override
    {
        for (CCustomKnob* k : m_apKnob) {
            k->Destroy();
            delete k;
        }
        m_apKnob.clear();
        return CTestPage::OnDestroy();
    }

private:
    std::vector<CCustomKnob*> m_apKnob;
};

class CKnobWindow : public CTestWindow {
public:
    // The page has to exist before the overlay, which takes it as its target. Slot 1 is the one
    // the test reads back with GetValueLayer.
    bool OnCreate() override
    {
        auto* page = new CKnobPage;
        page->Create(0, 0, 342, 226, this);
        page->Show(false);
        SetMainLayer(page);
        SetOpen(true);
        auto* overlay = new CValueDisplayLayer;
        overlay->Create(this, page);
        SetValueLayer(1, overlay);
        return true;
    }
};

}  // namespace

TEST_F(ValueDisplayLayerTest, APageOfKnobsWithTheirValuesInTheThreeColourSchemes)
{
    Set(kBpm, 128);
    Set(kGateTime, 75);
    Set(kSwing, -12);
    Set(kType, 2);
    // Set before any window opens. This test never calls ShowValueLayer itself, yet expects the
    // overlay to be visible after Show.
    g_sGlobal.bShowValueLayer = true;
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(scheme);
        // The scheme is chosen before the window is built, and each round builds a new window, so
        // the page is made under the scheme being rendered.
        g_sGlobal.iBackgroundColourInUse = scheme;
        auto* window = new CKnobWindow;
        tagTestWindowSetup setup;
        setup.iProgram = kProgram;
        setup.iLibraryNumber = kLibrary;
        setup.iKind = kWindowKindArpeggiator;
        setup.iWidth = 342;
        setup.iHeight = 226;
        ASSERT_TRUE(window->Create(
            "Arpeggiator", 10, 10,
            tagWindowParam{m_pFrame, nullptr, nullptr, nullptr, m_mBanks.GetBank(CBank::kTypeProgram), &m_mBanks},
            setup));
        window->Show();
        CValueDisplayLayer* overlay = window->GetValueLayer(1);
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(overlay->IsVisible());
        // Every label drawn, with the accessor's texts.
        for (int i = 0; i < overlay->GetEntryCount(); ++i) {
            EXPECT_GT(std::strlen(overlay->GetEntry(i)->szText), 0u) << i;
            EXPECT_FALSE(overlay->GetEntry(i)->bDirty);
        }
        // Entry 3 is the fourth row of the page's table, the BPM knob with its label below.
        EXPECT_STREQ(overlay->GetEntry(3)->szText, "128");
        // The window shows the label over the page: the box's frame is white.
        const tagHfcRect& r = overlay->GetEntry(3)->sRect;
        // The page lies at 0, 0 in its window, so the label's rectangle can be used on the
        // window's image without an offset.
        EXPECT_EQ(window->GetImage()->GetPixel(r.left, r.top), 0xFFFFFFFFu);
        Render(window, std::string("value-overlay-") + std::to_string(scheme));
        window->CHfcWindow::Destroy();
        Deliver();
    }
    // The scheme is a global that outlives this test, so it goes back to 0 for those that follow.
    g_sGlobal.iBackgroundColourInUse = 0;
}
