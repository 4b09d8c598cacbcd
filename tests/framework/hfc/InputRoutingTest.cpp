// Mouse routing (capture, layers top down, double clicks, inactive windows),
// the application-level mouse handler, keys to the key singleton and to the
// text-entry focus, all through the window's event handler and, where the
// mapping matters, through the platform window's real input path.
#include "tests/framework/hfc/WindowTestSupport.h"

#include "framework/hfc/CHfcKeyFocus.h"

using namespace hfctest;

namespace {
// Qt's key and modifier values, as the platform receives them.
constexpr int kQtKeyEnter = 0x01000005;
// Each modifier is one bit of its own, so several can be joined with OR in one simulated event, as
// the last case of the modifier test does.
constexpr int kQtKeyBackspace = 0x01000003;
constexpr int kQtKeyLeft = 0x01000012;
constexpr uint32_t kQtShift = 0x02000000;
constexpr uint32_t kQtControl = 0x04000000;
constexpr uint32_t kQtAlt = 0x08000000;
constexpr uint32_t kQtMeta = 0x10000000;
constexpr uint32_t kQtKeypad = 0x20000000;

// The window is 60 by 40. "bottom" fills it and takes presses; "top" covers x 20 to 39 and y 10 to
// 29 and lets them through. A press inside "top" is therefore logged by both layers, one outside
// it by "bottom" alone, and the local coordinates differ by 20,10.
class InputRouting : public WindowEnv {
protected:
    void SetUp() override
    {
        WindowEnv::SetUp();
        Log().clear();
        m_pWindow = new TestWindow;
        m_pWindow->m_bLogActivation = false;
        ASSERT_TRUE(m_pWindow->Create("Input", 10, 10, 60, 40, 1, nullptr, nullptr, nullptr));
        m_mBottom.Create(0, 0, 60, 40, m_pWindow);
        m_mTop.Create(20, 10, 20, 20, m_pWindow);
        m_mBottom.Show(false);
        m_mTop.Show(false);
        m_pWindow->Show();
        m_pWindow->Activate();
        // Delivers what showing and activating have queued. The log is cleared after that, so each
        // test starts from an active window and an empty log.
        PlatProcessPendingEvents();
        Log().clear();
    }
    void TearDown() override
    {
        // The layers are members of the fixture and still exist here, so they are destroyed while
        // the window they belong to is still there.
        m_mTop.Destroy();
        m_mBottom.Destroy();
        m_pWindow->Destroy();
        WindowEnv::TearDown();
    }
    TestWindow* m_pWindow = nullptr;
    TestLayer m_mBottom{"bottom", 0, true};
    TestLayer m_mTop{"top", 0, false};
};

// Both vectors grow by one entry for each call, so the same index, or back() on both, describes
// one key. Returning true reports the key as taken.
class KeyTarget : public CHfcKeyListener {
public:
    bool OnHfcKeyChar(CHfcKey*, int key, int modifiers) override
    {
        keys.push_back(key);
        mods.push_back(modifiers);
        return true;
    }
    std::vector<int> keys;
    std::vector<int> mods;
};

// Records what the window's text-entry focus delivers. Key codes and characters are kept apart,
// because a control key such as Enter must produce a down call but no character call.
class TextEntry : public CHfcKeyFocusListener {
public:
    void OnHfcKeySetFocus(CHfcKeyFocus*) override { ++focusSet; }
    void OnHfcKeyLostFocus(CHfcKeyFocus*) override { ++focusLost; }
    bool OnHfcKeyDown(CHfcKeyFocus*, int ch, int key, int mod) override
    {
        downs.push_back({ch, key, mod});
        return true;
    }
    // The modifiers of a release are not recorded; the stored 0 says nothing about what was
    // passed.
    bool OnHfcKeyUp(CHfcKeyFocus*, int ch, int key, int) override
    {
        ups.push_back({ch, key, 0});
        return true;
    }
    bool OnHfcKeyChar(CHfcKeyFocus*, int ch) override
    {
        chars.push_back(ch);
        return true;
    }
    struct Key {
        int ch, key, mod;
        bool operator==(const Key& o) const { return ch == o.ch && key == o.key && mod == o.mod; }
    };
    int focusSet = 0, focusLost = 0;
    std::vector<Key> downs, ups;
    std::vector<int> chars;
};

// A capture holder that is no control and no layer. It returns false for releases and moves, so it
// counts them without claiming them.
class CaptureCounter : public CHfcMouseListener {
public:
    bool OnHfcMouseLostCapture(CHfcMouse*) override
    {
        ++lost;
        return true;
    }
    bool OnHfcMouseLButtonUpGlobal(CHfcMouse*, int, int, int) override
    {
        ++ups;
        return false;
    }
    bool OnHfcMouseMoveGlobal(CHfcMouse*, int x, int y, int) override
    {
        moves.push_back({x, y});
        return false;
    }
    int lost = 0, ups = 0;
    std::vector<tagHfcPoint> moves;
};
}  // namespace

// The point 25,15 lies in both layers. "top" starts at 20,10 and sees 5,5; it refuses, so "bottom"
// is asked next with 25,15 and takes the press, which makes the result 0. With both layers hidden
// nobody takes it and the result becomes not handled.
TEST_F(InputRouting, PressesWalkTheLayersFromTheTop)
{
    EXPECT_EQ(Press(m_pWindow, 25, 15), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"top.down 5,5", "bottom.down 25,15"}));
    Log().clear();
    m_mTop.Hide(false);
    Press(m_pWindow, 25, 15, 1, 1);  // after a press: a new single click, not a double
    EXPECT_EQ(Log(), (std::vector<std::string>{"bottom.down 25,15"}));
    Log().clear();
    m_mBottom.Hide(false);
    EXPECT_EQ(Press(m_pWindow, 25, 15), kPlatEventNotHandled);
    EXPECT_TRUE(Log().empty());
    // The press was recorded in the mouse singleton.
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetWindow(), m_pWindow);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetWindowPoint().x, 25);
}

// The last two arguments of Press are the button and the click count. A count of 2 is not enough
// for a double click: the window must also have seen a click since it was activated.
TEST_F(InputRouting, DoubleClicksNeedAnEarlierClickInTheActiveWindow)
{
    Press(m_pWindow, 5, 5, 1, 2);  // first press since activation: never a double
    Press(m_pWindow, 5, 5, 1, 2);
    Press(m_pWindow, 5, 5, 2, 1);
    Press(m_pWindow, 5, 5, 2, 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"bottom.down 5,5", "bottom.double", "bottom.rdown", "bottom.rdouble"}));
    Log().clear();
    // Deactivation clears the had-click flag.
    Send(m_pWindow, kPlatClassWindow, 6);
    EXPECT_FALSE(m_pWindow->HadClick());
    // Kind 5 makes the window active again but does not bring the flag back, so the next press
    // with a click count of 2 is logged as a plain down.
    Send(m_pWindow, kPlatClassWindow, 5);
    Press(m_pWindow, 5, 5, 1, 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"bottom.down 5,5"}));
}

TEST_F(InputRouting, APressOnAnInactiveWindowReleasesTheCaptureAndIsNotHandled)
{
    // Activating a second window is what makes the fixture's window inactive for the first half of
    // the test.
    auto* other = new TestWindow;
    other->m_bLogActivation = false;
    ASSERT_TRUE(other->Create("Other", 200, 10, 60, 40, 1, nullptr, nullptr, nullptr));
    other->Show();
    other->Activate();
    Log().clear();
    CaptureCounter holder;
    // The holder is set without a window. The press on the inactive window must still take the
    // capture away from it and tell it once.
    CHfcMouse::sm_pInstance->SetCapture(&holder, nullptr);
    EXPECT_EQ(Press(m_pWindow, 5, 5), kPlatEventNotHandled);
    EXPECT_EQ(holder.lost, 1);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    EXPECT_TRUE(Log().empty());

    // Through the platform: the click activates the window, the next press is routed.
    Log().clear();
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 1, 1, 5, 5, 0);
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 2, 1, 5, 5, 0);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(PlatIsWindowActive(m_pWindow->GetPlatWindow()));
    // This press follows the activating one at the same point, yet it must arrive as "bottom.down"
    // and not as "bottom.double", since the activating click never reached a layer.
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 1, 1, 5, 5, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"bottom.down 5,5"}));
    other->Destroy();
}

// The knob sits at the origin of "top", which starts at 20,10 in the window. Every expected
// position is the window point less that offset: 22,12 becomes 2,2, then 500,-100 becomes 480,-110
// and 50,35 becomes 30,25. Nothing is clipped to the control or the window.
TEST_F(InputRouting, TheCaptureHolderGetsEverythingAndFollowsThePointerOutside)
{
    TestControl knob("knob", 0, 0, 10, 10, true);
    knob.m_bCaptureOnDown = true;
    m_mTop.AddControl(&knob, false);
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 1, 1, 22, 12, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"knob.down 2,2"}));
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), &knob);
    Log().clear();
    // A move far outside the window still reaches the control, in its coordinates.
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 3, 0, 500, -100, 0);
    // Stops the test here on an empty log, because reading entry 0 of it would be undefined.
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log()[0], "knob.move 480,-110");
    Log().clear();
    // A press elsewhere goes to the holder, not to the layers (the knob takes
    // the capture again and hears that it lost it to itself).
    Press(m_pWindow, 50, 35);
    EXPECT_EQ(Log(), (std::vector<std::string>{"knob.down 30,25", "knob.lost"}));
    Log().clear();
    // The release is delivered first and the loss of the capture after it, so a control can finish
    // its edit in the up call while it is still the holder.
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 2, 1, 50, 35, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"knob.up 30,25", "knob.lost"}));
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    // The knob is a local object and the layer outlives it, so it has to leave the layer's list
    // before the test returns.
    m_mTop.RemoveControl(&knob, false);
}

// Calls the mouse singleton's own event handler directly, then checks that it and the window's
// routing together never deliver one event twice. The counters of the holder carry through the
// whole test: each expected number includes the calls before it.
TEST_F(InputRouting, ApplicationLevelMouseHandlingFollowsTheCapture)
{
    CHfcMouse* mouse = CHfcMouse::sm_pInstance;
    PlatEvent up;
    up.eventClass = kPlatClassMouse;
    up.kind = 2;
    up.button = 1;
    EXPECT_EQ(mouse->OnMacEvent(up), kPlatEventNotHandled);  // no holder: nothing
    CaptureCounter holder;
    mouse->SetCapture(&holder, nullptr);
    mouse->SetCapture(&holder, nullptr);  // the same holder hears it lost once
    EXPECT_EQ(holder.lost, 1);
    EXPECT_EQ(mouse->OnMacEvent(up), kPlatEventNotHandled);
    up.button = 2;
    mouse->OnMacEvent(up);
    EXPECT_EQ(holder.ups, 1);  // button 1 only
    PlatEvent moved;
    moved.eventClass = kPlatClassMouse;
    // In the event itself a move is kind 5, while PlatSimulateMouse takes 3 for it.
    moved.kind = 5;
    moved.x = 7;
    moved.y = 8;
    EXPECT_EQ(mouse->OnMacEvent(moved), kPlatEventNotHandled);
    ASSERT_EQ(holder.moves.size(), 1u);
    EXPECT_EQ(holder.moves[0].x, 7);
    // What a window has routed already is left alone.
    moved.routedByWindow = true;
    up.button = 1;
    up.routedByWindow = true;
    mouse->OnMacEvent(moved);
    mouse->OnMacEvent(up);
    EXPECT_EQ(holder.moves.size(), 1u);
    EXPECT_EQ(holder.ups, 1);
    mouse->ReleaseCapture();
    EXPECT_EQ(holder.lost, 2);
    // A release and a move through the platform reach a holder once, from the
    // window.
    mouse->SetCapture(&holder, nullptr);
    // Before these two calls the holder has one move and one release. Delivery by both the window
    // and the application handler would make the counts 3 instead of 2.
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 3, 1, 9, 5, 0);
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 2, 1, 5, 5, 0);
    EXPECT_EQ(holder.moves.size(), 2u);
    EXPECT_EQ(holder.ups, 2);
    // The holder is a local object, so the singleton must let go of it before the test ends.
    mouse->ReleaseCapture();
}

// A notch is 120 units. 240 gives 2 steps; 60 gives none; 60 and -180 together are -120, one step
// the other way. The point 5,5 is outside "top", so only "bottom" is logged.
TEST_F(InputRouting, WheelStepsAreNotchesAndGoToTheLayersUnderThePoint)
{
    PlatSimulateWheel(m_pWindow->GetPlatWindow(), 5, 5, 240, 0);
    PlatSimulateWheel(m_pWindow->GetPlatWindow(), 5, 5, 60, 0);  // half a notch: nothing yet
    PlatSimulateWheel(m_pWindow->GetPlatWindow(), 5, 5, -180, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"bottom.wheel 1,2", "bottom.wheel 1,-1"}));
}

// The framework bits are 1, 2, 4 and 8, so all four keys together must give 15. The value is read
// after the release, which carries the same modifiers as the press.
TEST_F(InputRouting, ModifiersMapToTheFrameworkBits)
{
    struct Case {
        uint32_t qt;
        int bits;
    };
    const Case cases[] = {{0, 0},      {kQtShift, 1}, {kQtControl, 2},
                          {kQtAlt, 4}, {kQtMeta, 8},  {kQtShift | kQtControl | kQtAlt | kQtMeta, 15}};
    for (const Case& c : cases) {
        PlatSimulateMouse(m_pWindow->GetPlatWindow(), 1, 1, 5, 5, c.qt);
        PlatSimulateMouse(m_pWindow->GetPlatWindow(), 2, 1, 5, 5, c.qt);
        EXPECT_EQ(CHfcMouse::sm_pInstance->GetModifiers(), c.bits) << std::hex << c.qt;
    }
}

// Kind 1 is a first key press and kind 2 a repeat. The same character can differ between them: 3
// becomes 13 at the first press but stays 3 when repeated. The arrows 28 to 31 become 37, 39, 38
// and 40, in that order, while a letter passes unchanged.
TEST_F(InputRouting, RawKeysBecomeKeyCodesForTheKeySingleton)
{
    KeyTarget target;
    CHfcKey::sm_pInstance->SetFocus(&target, nullptr);
    struct Case {
        uint8_t ch;
        uint32_t kind;
        int key;
    };
    const Case cases[] = {{3, 1, 13},   {13, 1, 13}, {28, 1, 37}, {29, 1, 39},   {30, 1, 38}, {31, 1, 40},
                          {127, 1, 46}, {8, 1, 8},   {27, 1, 27}, {'a', 1, 'a'}, {3, 2, 3},   {13, 2, 13}};
    for (const Case& c : cases) {
        PlatEvent e;
        e.charCode = c.ch;
        // Shift is set on purpose in every case, so that the check for 0 below shows it being
        // dropped.
        e.modifiers = kPlatModShift;
        EXPECT_EQ(Send(m_pWindow, kPlatClassKeyboard, c.kind, e), 0);
        ASSERT_FALSE(target.keys.empty());
        EXPECT_EQ(target.keys.back(), c.key) << int(c.ch) << " kind " << c.kind;
        EXPECT_EQ(target.mods.back(), 0);  // modifiers are not passed
    }
    // Besides ending the use of the local target, this leaves the singleton without a listener,
    // and the next key must come back as not handled.
    CHfcKey::sm_pInstance->ReleaseFocus();
    PlatEvent e;
    e.charCode = 'x';
    EXPECT_EQ(Send(m_pWindow, kPlatClassKeyboard, 1, e), kPlatEventNotHandled);
}

TEST_F(InputRouting, TextEntryFocusGetsCharactersAndKeyCodes)
{
    TextEntry entry;
    ASSERT_TRUE(m_pWindow->SetFocus(&entry));
    EXPECT_EQ(entry.focusSet, 1);
    EXPECT_TRUE(m_pWindow->IsFocused(&entry));
    // Keypad Enter: character 13 and key code 13.
    PlatSimulateKey(m_pWindow->GetPlatWindow(), true, kQtKeyEnter, kQtKeypad, "\r", false);
    ASSERT_EQ(entry.downs.size(), 1u);
    EXPECT_EQ(entry.downs[0], (TextEntry::Key{13, 13, 0}));
    EXPECT_TRUE(entry.chars.empty());
    // Backspace: 8 and 8; an arrow: its key code and no character call.
    PlatSimulateKey(m_pWindow->GetPlatWindow(), true, kQtKeyBackspace, 0, "\b", false);
    PlatSimulateKey(m_pWindow->GetPlatWindow(), true, kQtKeyLeft, kQtShift, nullptr, false);
    EXPECT_EQ(entry.downs[1], (TextEntry::Key{8, 8, 0}));
    // Unlike the key singleton, the text-entry focus does receive modifiers: Shift arrives as 1.
    // The keypad flag of the Enter above is no such modifier and leaves 0.
    EXPECT_EQ(entry.downs[2], (TextEntry::Key{28, 37, 1}));
    EXPECT_TRUE(entry.chars.empty());
    PlatSimulateKey(m_pWindow->GetPlatWindow(), true, 'A', 0, "a", false);
    PlatSimulateKey(m_pWindow->GetPlatWindow(), false, 'A', 0, "a", false);
    EXPECT_EQ(entry.chars, (std::vector<int>{'a'}));
    ASSERT_EQ(entry.ups.size(), 1u);
    EXPECT_EQ(entry.ups[0].ch, 'a');

    // Setting the focus again keeps the same hidden control.
    const size_t pending = m_pWindow->GetKeyFocus()->GetPendingDeleteCount();
    ASSERT_TRUE(m_pWindow->SetFocus(&entry));
    EXPECT_EQ(m_pWindow->GetKeyFocus()->GetPendingDeleteCount(), pending);
    EXPECT_EQ(entry.focusLost, 0);

    // Another listener: the first hears it lost once; the old control waits for the timer.
    TextEntry other;
    ASSERT_TRUE(m_pWindow->SetFocus(&other));
    EXPECT_EQ(entry.focusLost, 1);
    EXPECT_EQ(other.focusSet, 1);
    EXPECT_EQ(m_pWindow->GetKeyFocus()->GetPendingDeleteCount(), pending + 1);
    // Does at once what the timer would do later. The old hidden control is not deleted inside
    // SetFocus itself, only queued there.
    m_pWindow->GetKeyFocus()->DisposePendingControls();
    EXPECT_EQ(m_pWindow->GetKeyFocus()->GetPendingDeleteCount(), 0u);
    m_pWindow->ReleaseFocus(&entry);  // not the holder: ignored
    EXPECT_TRUE(m_pWindow->IsFocused(&other));
    // Null releases whichever listener holds the focus, whereas a listener that is not the holder
    // has no effect, as the call before shows.
    m_pWindow->ReleaseFocus(nullptr);
    EXPECT_EQ(other.focusLost, 1);
    EXPECT_FALSE(m_pWindow->IsFocused(&other));
}

// The singleton gets 'b', the character of the typed text, and not the key value 'B'. The last
// argument of PlatSimulateKey marks a repeat, for which keypad Enter arrives as 3 and is not
// turned into 13.
TEST_F(InputRouting, LettersWithoutTextEntryReachTheKeySingleton)
{
    KeyTarget target;
    CHfcKey::sm_pInstance->SetFocus(&target, nullptr);
    PlatSimulateKey(m_pWindow->GetPlatWindow(), true, 'B', 0, "b", false);
    PlatSimulateKey(m_pWindow->GetPlatWindow(), true, kQtKeyEnter, kQtKeypad, "\r", true);  // a repeat keeps 3
    EXPECT_EQ(target.keys, (std::vector<int>{'b', 3}));
    CHfcKey::sm_pInstance->ReleaseFocus();
}
