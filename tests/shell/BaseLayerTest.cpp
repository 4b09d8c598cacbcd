// The base page: what it binds to (bank, program, global data, kind), the
// window message 7 of an edit, the parameter to the instrument, the bound
// control array, the binding's timbre, the Control-click, reads and writes
// of parameters, drags over the page, the background of each colour scheme
// and the logo over it.
#include "shell/CBaseLayer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "controls/CCustomControl.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxIdConverter.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "shell/ShellUtility.h"
#include "tests/support/ShellTestWindows.h"
#include "tests/support/ShellWindowEnv.h"

using namespace shelltest;

namespace {

// Fixture for the page tests: the shell environment plus one bank list holding a program bank and
// a global bank. A test opens a window on a program with OpenProgram and uses the window's own
// page, or creates a second page inside that window. The banks are a member of the fixture, so
// they outlive TearDown and whatever it takes down.
class BaseLayerTest : public ShellWindowEnv {
protected:
    // The environment comes up first and the parameter functions after it; TearDown undoes the
    // environment before it takes the parameter functions away.
    void SetUp() override
    {
        ShellWindowEnv::SetUp();
        ParamFuncInitialize();
        m_mBanks.AddBank(CBank::kTypeProgram);
        m_mBanks.AddBank(CBank::kTypeGlobal);
    }
    void TearDown() override
    {
        ShellWindowEnv::TearDown();
        ParamFuncUninitialize();
    }
    // The defaults are what later expectations refer to: timbre -1 and library number 3, which
    // comes back as the window number in ids and messages. A failed Create is reported by
    // EXPECT_TRUE, but the pointer is still returned.
    CTestWindow* OpenProgram(int program, int timbre = -1, int32_t library = 3)
    {
        tagTestWindowSetup setup;
        setup.iProgram = program;
        setup.iTimbre = timbre;
        setup.iLibraryNumber = library;
        setup.iKind = kWindowKindTimbreSynth;
        auto* w = new CTestWindow;
        EXPECT_TRUE(w->Create("Test", 10, 10, Param(), setup));
        return w;
    }
    // The three null pointers are the parent and the two library window slots, so a window opened
    // this way stands alone. The bank handed over is the program bank, which a page takes when it
    // asks for none itself.
    tagWindowParam Param()
    {
        return tagWindowParam{m_pFrame, nullptr, nullptr, nullptr, m_mBanks.GetBank(CBank::kTypeProgram), &m_mBanks};
    }

    CBankList m_mBanks;
};

}  // namespace

// One window on program 5, timbre 1, library 3 serves all three rounds, and a fresh page is
// created in it each time. A bank field or kind of 0 takes the window's value; a non-zero one is
// the page's own and survives Create.
TEST_F(BaseLayerTest, APageBindsToTheBankItAsksForOrToItsWindowsBank)
{
    CTestWindow* w = OpenProgram(5, 1);
    struct Case {
        const char* name;
        int bankField;
        int32_t ownKind;
        int expectBank;
        bool program, global;
        int32_t expectKind;
    };
    const Case cases[] = {
        {"the window's bank", 0, 0, CBank::kTypeProgram, true, false, kWindowKindTimbreSynth},
        {"global data asked for", CBank::kTypeGlobal, kWindowKindGlobalPage, CBank::kTypeGlobal, false, true,
         kWindowKindGlobalPage},
        {"programs asked for", CBank::kTypeProgram, 7, CBank::kTypeProgram, true, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestPage page;
        // The first four values are left at 0 on purpose: Create has to overwrite them with the
        // window's 3, 1, 5 and 1. The kind is overwritten when it is 0, and the sub-id 1 has to
        // stay.
        page.SetWindowId(0, 0, 0, 0, c.ownKind, 1);
        page.SetBankField(c.bankField);
        ASSERT_TRUE(page.Create(0, 0, 50, 50, w));
        // Create writes the bank it settled on back into the field: in the first round 0 goes in
        // and kTypeProgram comes out.
        EXPECT_EQ(page.GetBankField(), c.expectBank);
        EXPECT_EQ(page.GetProgram() != nullptr, c.program);
        EXPECT_EQ(page.GetRecord() != nullptr, c.program);
        EXPECT_EQ(page.GetGlobal() != nullptr, c.global);
        if (c.program) {
            EXPECT_EQ(page.GetProgram(), m_mBanks.GetProgramList()->GetProgram(5));
            EXPECT_EQ(page.GetRecord(), m_mBanks.GetProgramList()->GetProgram(5)->GetDataPtr());
        }
        if (c.global) {
            EXPECT_EQ(page.GetGlobal(), m_mBanks.GetGlobal());
        }
        const tagWindowId& id = page.GetWindowId();
        EXPECT_EQ(id.windowNumber, 3);
        EXPECT_EQ(id.bank, 1);
        EXPECT_EQ(id.program, 5);
        EXPECT_EQ(id.timbre, 1);
        EXPECT_EQ(id.kind, c.expectKind);
        EXPECT_EQ(id.subId, 1) << "the sub-id is the page's own";
        // The index is 5 for the global page too, although its GetProgram() is null. An index
        // therefore does not prove that the page has a program.
        EXPECT_EQ(page.GetProgramIndex(), 5);
        EXPECT_EQ(page.GetTimbre(), 1);
        EXPECT_EQ(page.GetBaseWindow(), w);
        // The page is a local of this round while the window lives on to the next, so it is
        // destroyed before it goes out of scope.
        page.Destroy(false);
    }
}

// The argument of SendChangeParameterMessage decides the third field of the message: true gives
// 32768, false gives -1. The fields around it are the program 5 and the library number 3 and
// timbre -1 that the window was opened with.
TEST_F(BaseLayerTest, AnEditTellsEveryWindowThatTheProgramChangedTheSenderIncluded)
{
    CMessageLog log;
    // The log joins the registry as a plain listener with no window behind it, so it stands for
    // any other window that hears the broadcast.
    m_pRegistry->AddWindow(nullptr, &log, tagWindowId{});
    CTestWindow* w = OpenProgram(5);
    CTestPage* page = w->Page();
    // The page registers itself as a listener as well. That is why it receives both of its own
    // messages below, and fromSelf is how it can tell them from those of others.
    page->RegistToWindowManager();
    page->SendChangeParameterMessage(true);
    page->SendChangeParameterMessage(false);
    EXPECT_TRUE(log.messages.empty()) << "posted: delivered later";
    Deliver();
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_TRUE(SameMessage(log.messages[0], 7, 5, 32768, 3, -1));
    EXPECT_TRUE(SameMessage(log.messages[1], 7, 5, -1, 3, -1));
    EXPECT_EQ(log.senders[0], static_cast<CWindowManagerListener*>(page));
    ASSERT_EQ(page->messages.size(), 2u);
    EXPECT_TRUE(page->fromSelf[0]);
    // The log is a local, so it has to leave the registry before the test returns, or the registry
    // would keep a pointer to a dead object.
    m_pRegistry->DeleteWindow(&log);
}

// A page timbre of 0 or 1 replaces the sub field of the control's binding: timbre 1 turns {2, 19,
// 0} into {2, 19, 1}. Timbre -1 means the page has none, and the binding's own sub stays.
TEST_F(BaseLayerTest, TheBindingTakesThePagesTimbre)
{
    struct Case {
        int timbre;
        tagVxCommonParamId binding;
        tagVxCommonParamId expect;
    };
    const Case cases[] = {
        {1, {2, 19, 0}, {2, 19, 1}},
        {0, {2, 19, 1}, {2, 19, 0}},
        {-1, {2, 19, 1}, {2, 19, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timbre);
        CTestWindow* w = OpenProgram(0, c.timbre);
        CBoundTestControl control(0, 0, c.binding);
        const tagVxCommonParamId id = w->Page()->GetControlCommonId(&control);
        EXPECT_EQ(id.group, c.expect.group);
        EXPECT_EQ(id.index, c.expect.index);
        EXPECT_EQ(id.sub, c.expect.sub);
        const tagVxCommonParamId none = w->Page()->GetControlCommonId(nullptr);
        // A null control gives an id of zeros. In the first round the page's timbre is 1 and the
        // sum is still 0, so the timbre is not put into an empty id.
        EXPECT_EQ(none.group + none.index + none.sub, 0u);
        // The qualified call runs CHfcWindow's own Destroy() without virtual dispatch, whatever
        // the derived classes declare under that name.
        w->CHfcWindow::Destroy();
        Deliver();
    }
}

// The page keeps two separate lists, the bound controls and the ordinary ones, and adding to or
// removing from one leaves the other alone. The controls are declared after the page and so die
// before it, which is why both lists are emptied by the end.
TEST_F(BaseLayerTest, BoundControlsKeepTheirOrderAndTheLastOneRemovedFreesTheArray)
{
    CTestPage page;
    CBoundTestControl a(0, 0, {2, 1, 0}), b(30, 0, {2, 2, 0}), c(60, 0, {2, 3, 0});
    EXPECT_FALSE(page.AddCustomControl(nullptr));
    for (CBoundTestControl* control : {&a, &b, &c}) {
        EXPECT_TRUE(page.AddCustomControl(control));
        page.AddControl(control, false);
    }
    EXPECT_EQ(page.GetCustomControl(1), &b);
    EXPECT_EQ(page.GetControl(2), &c);
    EXPECT_EQ(page.GetCustomControl(3), nullptr);
    EXPECT_EQ(page.GetCustomControl(-1), nullptr);
    EXPECT_EQ(page.GetControl(3), nullptr);
    EXPECT_TRUE(page.RemoveCustomControl(&b));
    // Removal closes the gap: with b gone from index 1, c moves from 2 down to 1. An index kept
    // across a removal may mean another control afterwards.
    EXPECT_EQ(page.GetCustomControl(1), &c);
    CBoundTestControl stranger(0, 0, {0, 0, 0});
    EXPECT_FALSE(page.RemoveCustomControl(&stranger));
    EXPECT_TRUE(page.RemoveCustomControl(&a));
    // False has two meanings here: the control was not in the array, as with the stranger above,
    // or it was the last one and has been removed. The count tells them apart.
    EXPECT_FALSE(page.RemoveCustomControl(&c)) << "the only control: the array is freed";
    EXPECT_EQ(page.GetCustomControlCount(), 0);
    // Adding works again after the array was freed, and RemoveAllCustomControls then empties it a
    // second time.
    page.AddCustomControl(&a);
    page.RemoveAllCustomControls();
    EXPECT_EQ(page.GetCustomControlCount(), 0);
    page.RemoveAllControls();
}

// Flag 8 marks the Control key. With it, alone or together with 1, the click is passed on as a
// right click and the page's answer is returned; without it the result is false and nothing
// reaches the page.
TEST_F(BaseLayerTest, AControlClickIsTheRightButton)
{
    CTestWindow* w = OpenProgram(0);
    CBoundTestControl control(0, 0, {2, 1, 0});
    struct Case {
        int flags;
        bool result;
        bool reached;
    };
    const Case cases[] = {
        {8, true, true}, {8 | 1, true, true}, {1, false, false}, {2, false, false}, {0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The call log is shared by all rounds, so it is emptied before each click; otherwise the
        // second round would leave a call for the third to find.
        Calls().clear();
        EXPECT_EQ(w->Page()->PreCtrlMouseLButtonDown(&control, 4, 5, c.flags), c.result);
        EXPECT_EQ(!Calls().empty(), c.reached);
    }
    w->Page()->bRightResult = false;
    EXPECT_FALSE(w->Page()->PreCtrlMouseLButtonDown(&control, 4, 5, 8)) << "the page's own answer";
}

// SetParameter answers 1 when the value was stored, 0 when the address is unknown, and -1 when the
// page is not writable or has no program. GetParameter also gives -1 without a program.
TEST_F(BaseLayerTest, ParametersAreReadAndWrittenByTheInstrumentsAddressOnlyWithAProgram)
{
    CTestWindow* w = OpenProgram(2);
    CTestPage* page = w->Page();
    // "Filter 1 Cutoff" of timbre 2.
    EXPECT_EQ(page->SetParameter(0x21, 50, 10), 1);
    EXPECT_EQ(page->GetParameter(0x21, 50), 10);
    // The same value is read straight from the record by the common id: address 0x21, 50 stands
    // for group 2, index 36, sub 1. This shows that the write reached the bank's program 2 and not
    // a copy held by the page.
    EXPECT_EQ(GetProgramParameter(m_mBanks.GetProgramList()->GetProgram(2), 2u, 36u, 1u), 10);
    EXPECT_EQ(page->SetParameter(0x31, 0, 10), 0) << "an unknown pair";
    page->SetWritable(false);
    EXPECT_EQ(page->SetParameter(0x21, 50, 20), -1);
    // Reading still works on a page that is not writable, and the refused 20 has left the earlier
    // 10 in place.
    EXPECT_EQ(page->GetParameter(0x21, 50), 10);

    CTestPage global;
    global.SetBankField(CBank::kTypeGlobal);
    ASSERT_TRUE(global.Create(0, 0, 10, 10, w));
    EXPECT_EQ(global.SetParameter(0x21, 50, 20), -1);
    EXPECT_EQ(global.GetParameter(0x21, 50), -1);
    global.Destroy(false);
}

TEST_F(BaseLayerTest, AnEditMarksTheLibraryModifiedUnlessThePageSaysNot)
{
    auto* library = new CStubLibraryWindow;
    ASSERT_TRUE(library->Create("Untitled", 0, 0, m_pFrame, &m_mBanks));
    tagTestWindowSetup setup;
    setup.iProgram = 0;
    auto* editor = new CTestWindow;
    // The library window fills the parent slot and both library slots, so the editor's page has a
    // library to report its edits to.
    ASSERT_TRUE(editor->Create(
        "Edit", 10, 10,
        tagWindowParam{m_pFrame, library, library, library, m_mBanks.GetBank(CBank::kTypeProgram), &m_mBanks}, setup));
    // Opening the two windows may have logged calls of its own; the log is emptied so that the
    // comparison below sees Modified() alone.
    Calls().clear();
    editor->Page()->Modified();
    EXPECT_EQ(Calls(), std::vector<std::string>{"library.SetModified 1"});
    Calls().clear();
    editor->Page()->SetNotifyModified(false);
    editor->Page()->Modified();
    EXPECT_TRUE(Calls().empty());
}

// The caller's size has to cover the eight characters and the terminator: 8 is refused and 9 is
// enough. "Brass" comes back with three spaces, since the name fills its whole field in the
// record.
TEST_F(BaseLayerTest, TheProgramNameIsTheRecordsFirstEightCharacters)
{
    m_mBanks.GetProgramList()->GetProgram(4)->SetProgramName("Brass");
    CTestWindow* w = OpenProgram(4);
    char name[16];
    // The buffer starts full of 'x', so a missing terminator after the eighth character would show
    // up in the string comparison.
    std::memset(name, 'x', sizeof(name));
    EXPECT_FALSE(w->Page()->GetProgramName(name, 8));
    ASSERT_TRUE(w->Page()->GetProgramName(name, 9));
    EXPECT_STREQ(name, "Brass   ");
    CTestPage global;
    global.SetBankField(CBank::kTypeGlobal);
    ASSERT_TRUE(global.Create(0, 0, 10, 10, w));
    EXPECT_FALSE(global.GetProgramName(name, sizeof(name)));
    global.Destroy(false);
}

// The handlers return false throughout and leave the effect at 77, so the page declines the drag
// while still tracking its position and hover count. Both leaving and dropping end the tracking.
TEST_F(BaseLayerTest, ADragOverThePageIsFollowedButNotTaken)
{
    CTestPage page;
    int effect = 77;
    EXPECT_FALSE(page.OnHfcDragTrackingEnterWindow(nullptr, nullptr, 10, 20, 0, &effect));
    EXPECT_TRUE(page.IsDragOver());
    EXPECT_EQ(page.GetHoverCount(), 0);
    // A count other than 0 makes the reset visible: it survives a move to the same point (10, 20)
    // and drops to 0 when x becomes 11.
    page.SetHoverCount(5);
    EXPECT_FALSE(page.OnHfcDragTrackingInWindow(nullptr, nullptr, 10, 20, 0, &effect));
    EXPECT_EQ(page.GetHoverCount(), 5) << "the same position";
    EXPECT_FALSE(page.OnHfcDragTrackingInWindow(nullptr, nullptr, 11, 20, 0, &effect));
    EXPECT_EQ(page.GetHoverCount(), 0);
    EXPECT_EQ(page.GetDragX(), 11);
    EXPECT_FALSE(page.OnHfcDragTrackingLeaveWindow(nullptr));
    EXPECT_FALSE(page.IsDragOver());
    page.OnHfcDragTrackingEnterWindow(nullptr, nullptr, 1, 2, 0, &effect);
    EXPECT_FALSE(page.OnHfcDragReceive(nullptr, nullptr, 1, 2, 0, &effect));
    EXPECT_FALSE(page.IsDragOver());
    EXPECT_EQ(effect, 77);
}

// Edit types 2 and 5 move from program 3 to 9, and type 0 stays on 3. The index, the window id and
// the program pointer have to change together, or the page would edit one program and report
// another.
TEST_F(BaseLayerTest, OnlyEditingPagesAndTheOverlayFollowTheTargetProgram)
{
    CTestWindow* w = OpenProgram(3);
    struct Case {
        int editType;
        int expect;
    };
    const Case cases[] = {{2, 9}, {5, 9}, {0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editType);
        CTestPage page;
        page.iEditType = c.editType;
        ASSERT_TRUE(page.Create(0, 0, 10, 10, w));
        page.OnReceiveChangeTargetProgram(9);
        EXPECT_EQ(page.GetProgramIndex(), c.expect);
        EXPECT_EQ(page.GetWindowId().program, c.expect);
        EXPECT_EQ(page.GetProgram(), m_mBanks.GetProgramList()->GetProgram(c.expect));
        page.Destroy(false);
    }
}

// The order of the rounds matters, because one page goes through them all: schemes 3 and -1 expect
// the white background only because scheme 2 loaded it just before.
TEST_F(BaseLayerTest, EachColourSchemeHasItsBackgroundAndAnyOtherKeepsTheOneThePageHas)
{
    struct Case {
        int scheme;
        const char* expect;
    };
    const Case cases[] = {
        {0, "BG_ArpEdit"},      {1, "BG_ArpEditBlack"},  {2, "BG_ArpEditWhite"},
        {3, "BG_ArpEditWhite"}, {-1, "BG_ArpEditWhite"},
    };
    CTestPage page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        g_sGlobal.iBackgroundColourInUse = c.scheme;
        EXPECT_EQ(page.LoadBackground("ArpEdit"), GetBitmap(c.expect));
        EXPECT_EQ(page.GetBackground(), GetBitmap(c.expect));
    }
    // The scheme lives in the process-wide record, so it is put back for the tests that follow.
    g_sGlobal.iBackgroundColourInUse = 0;
}

TEST_F(BaseLayerTest, TheLogoStandsFivePixelsFromTheTopRightInTheColoursOfTheScheme)
{
    struct Case {
        int scheme;
        const char* logo;
    };
    const Case cases[] = {{0, "LogoTl2Editor"}, {1, "LogoTl2Editor"}, {2, "LogoTl2EditorBlack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        g_sGlobal.iBackgroundColourInUse = c.scheme;
        CHfcBmp* logo = GetBitmap(c.logo);
        ASSERT_NE(logo, nullptr);
        ASSERT_FALSE(logo->IsEmpty());
        CHfcOffscreenContext page(342, 100);
        DrawLogo(&page, 342);
        const int left = 342 - 5 - logo->GetWidth();
        // The expected picture is built separately by copying the logo bitmap to the computed
        // place, so DrawLogo is compared pixel by pixel with a result it had no part in.
        CHfcOffscreenContext expect(342, 100);
        expect.CopyBmp(left, 5, logo->GetWidth(), logo->GetHeight(), logo, 0, 0);
        // lit counts the pixels that are not 0. Without it two blank pictures would agree, and a
        // logo that was not drawn at all would pass.
        int differing = 0, lit = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 342; ++x) {
                differing += page.GetBmp()->GetPixel(x, y) != expect.GetBmp()->GetPixel(x, y) ? 1 : 0;
                lit += page.GetBmp()->GetPixel(x, y) != 0 ? 1 : 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(lit, 0);
        // The column just left of the logo and the last five columns, 337 to 341, have to stay 0
        // from top to bottom.
        for (int y = 0; y < 100; ++y) {
            EXPECT_EQ(page.GetBmp()->GetPixel(left - 1, y), 0u) << "nothing left of the logo";
            for (int x = 342 - 5; x < 342; ++x)
                EXPECT_EQ(page.GetBmp()->GetPixel(x, y), 0u) << "five pixels clear at the right";
        }
    }
    g_sGlobal.iBackgroundColourInUse = 0;
    // A null context has to be accepted and simply draw nothing.
    DrawLogo(nullptr, 100);
}

// The page counts a capture as its own only when the holder is on its control list: other was not
// added to it, so its capture does not count, while control's does.
TEST_F(BaseLayerTest, AControlHoldingTheCaptureIsThePagesCapture)
{
    CTestWindow* w = OpenProgram(0);
    CBoundTestControl control(0, 0, {2, 1, 0});
    hfctest::TestControl other("other", 0, 0, 5, 5);
    w->Page()->AddControl(&control, false);
    EXPECT_FALSE(w->Page()->hasMouseCapture());
    CHfcMouse::sm_pInstance->SetCapture(&other, w);
    EXPECT_FALSE(w->Page()->hasMouseCapture());
    CHfcMouse::sm_pInstance->SetCapture(&control, w);
    EXPECT_TRUE(w->Page()->hasMouseCapture());
    // The capture and the list entry both point to a local control, so they are given up before it
    // goes out of scope.
    CHfcMouse::sm_pInstance->ReleaseCapture();
    w->Page()->RemoveControl(&control, false);
}

namespace {

// The page on the loopback with the emulated instrument.
class BaseLayerMidiTest : public BaseLayerTest {
protected:
    // The MIDI rig is made after the environment and released before it. Emu() goes through
    // m_pMidi and is therefore valid only between the two.
    void SetUp() override
    {
        BaseLayerTest::SetUp();
        m_pMidi = std::make_unique<CShellMidi>();
    }
    void TearDown() override
    {
        m_pMidi.reset();
        BaseLayerTest::TearDown();
    }
    CEmulatedInstrument& Emu() { return m_pMidi->rig.emu; }

    std::unique_ptr<CShellMidi> m_pMidi;
};

}  // namespace

TEST_F(BaseLayerMidiTest, AnEditReachesTheInstrumentByItsAddressAndAnUnknownOneSendsNothing)
{
    CTestWindow* w = OpenProgram(0);
    // Whatever opening the window may have sent is dropped, so that the count of received messages
    // starts at 0.
    Emu().ClearLog();
    // The unknown one first: had it gone out, it would be the first one in.
    w->Page()->SendParameterChange(tagVxCommonParamId{9, 0, 0}, 90);
    w->Page()->SendParameterChange(tagVxCommonParamId{2, 36, 1}, 90);
    ASSERT_TRUE(Emu().WaitForReceived(1, 5000));
    const std::vector<tagVxParameterChange> changes = Emu().GetParameterChanges();
    ASSERT_EQ(changes.size(), 1u);
    // The common id {2, 36, 1} has gone out as the instrument's address 0x21, 50, the same pair
    // that SetParameter takes on a page.
    EXPECT_EQ(changes[0].a, 0x21);
    EXPECT_EQ(changes[0].b, 50);
    EXPECT_EQ(changes[0].value, 90);
}

TEST_F(BaseLayerMidiTest, ReceivingTheEditBufferReplacesTheProgramAndTellsTheWindows)
{
    CMessageLog log;
    m_pRegistry->AddWindow(nullptr, &log, tagWindowId{});
    Emu().SetProgram(CEmulatedInstrument::kTargetEditBuffer, CEmulatedInstrument::MakeProgramPattern(11));
    CTestWindow* w = OpenProgram(6);
    w->Page()->OnCommandMidiReceive();
    Deliver();
    CProgram* program = m_mBanks.GetProgramList()->GetProgram(6);
    // The whole record is compared, so a program received only in part would fail here.
    EXPECT_EQ(std::vector<uint8_t>(program->GetDataPtr(), program->GetDataPtr() + CProgram::kRecordSize),
              CEmulatedInstrument::MakeProgramPattern(11));
    // One receive gives exactly one message 7, with 32768 as after
    // SendChangeParameterMessage(true), and one message 1 for program 6.
    const std::vector<tagWindowMessage> changed = log.Of(7);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(SameMessage(changed[0], 7, 6, 32768, 3, -1));
    const std::vector<tagWindowMessage> entry = log.Of(1);
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_TRUE(SameMessage(entry[0], 1, 6, -1, 0, 0));
    EXPECT_EQ(g_sGlobal.sCurrent.iProgramIndex, 6);

    // Sending it back goes to the edit buffer too.
    Emu().SetProgram(CEmulatedInstrument::kTargetEditBuffer, CEmulatedInstrument::MakeProgramPattern(1));
    // The edit buffer was just overwritten with pattern 11's replacement, pattern 1, so finding 11
    // there again proves that the transmit really sent the program.
    w->Page()->OnCommandMidiTransmit();
    EXPECT_EQ(Emu().GetProgram(CEmulatedInstrument::kTargetEditBuffer), CEmulatedInstrument::MakeProgramPattern(11));
    EXPECT_TRUE(w->Page()->TransmitCurrentProgram());
    m_pRegistry->DeleteWindow(&log);
}
