// The bitmap-font text field: the shown text cut to its columns, the number
// drag and the long press, and typing through the window's real key path:
// the edit limit, Return and Escape, the arrows and Shift, backspace and
// delete forward, presses and drags that place the caret and select, the
// caret blink, losing the keyboard focus, control keys that never reach a
// name, and the idle timer that runs only while it is needed.
#include "tests/support/ControlTestSupport.h"

#include <chrono>
#include <thread>

#include "framework/hfc/CHfcCtrlOldCharEditText.h"

using namespace ctltest;

namespace {
constexpr int kLeft = 30, kTop = 50;
constexpr int kAdvance = 6, kGlyph = 9, kColumns = 8;
constexpr uint32_t kSelectedFont = 0x00FFFF00u;

// Takes the window's keyboard focus when told to, as a focusable control does.
class FocusTaker : public CHfcControl {
public:
    FocusTaker() { CreateBase(200, 10, 10, 10, 0, 0); }
};

class EditText : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pFont = MakeFont(kAdvance, kGlyph);
        m_pSelected = MakeFont(kAdvance, kGlyph, kSelectedFont);
        tagHfcCtrlOldCharEditTextParam p{};
        p.iX = kLeft;
        p.iY = kTop;
        p.pBmpChar = m_pFont.get();
        p.pBmpCharSelected = m_pSelected.get();
        p.iLines = 1;
        p.iColumns = kColumns;
        p.iMin = 0;
        p.iMax = 1000;
        p.iDragStep = 7;
        ASSERT_TRUE(m_mField.Create(&p, 2, 265));
        m_mField.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mField, false);
        m_mField.Show(true);
        m_mField.SetPtrValue(const_cast<char*>("INIT"), true);
    }
    void TearDown() override
    {
        m_mField.Destroy();
        ControlWindowTest::TearDown();
    }
    void StartTyping()
    {
        ASSERT_TRUE(m_mField.EnterEdit(nullptr));
        m_mListener.Take();
    }
    std::string Buf() { return m_mField.GetEditBuf(); }
    // The code of the glyph drawn in a column of the field (its colour says).
    int GlyphAt(int column)
    {
        const uint32_t p = At(kLeft + column * kAdvance + 1, kTop + 1);
        if ((p & 0xFFFFFF00u) == (GlyphColour(0) & 0xFFFFFF00u))
            return static_cast<int>(p & 0x7F);
        if (((p ^ kSelectedFont) & 0xFFFFFF00u) == (GlyphColour(0) & 0xFFFFFF00u))
            return 1000 + static_cast<int>((p ^ kSelectedFont) & 0x7F);  // selected
        return -1;
    }

    std::unique_ptr<CHfcBmp> m_pFont, m_pSelected;
    CHfcCtrlOldCharEditText m_mField;
};
}  // namespace

TEST_F(EditText, CreateTakesTheSizeFromTheFontAndRefusesWhatCannotBeShown)
{
    EXPECT_EQ(m_mField.GetWidth(), kAdvance * kColumns);
    EXPECT_EQ(m_mField.GetHeight(), kGlyph);
    EXPECT_EQ(m_mField.GetEditBufLen(), kColumns + 1);
    EXPECT_EQ(m_mField.GetData(), 265);
    struct Case {
        const char* name;
        bool font;
        int lines, columns;
    };
    const Case cases[] = {{"no font", false, 1, 8}, {"no columns", true, 1, 0}, {"no lines", true, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHfcCtrlOldCharEditText other;
        tagHfcCtrlOldCharEditTextParam p{};
        p.pBmpChar = c.font ? m_pFont.get() : nullptr;
        p.iLines = c.lines;
        p.iColumns = c.columns;
        EXPECT_FALSE(other.Create(&p, 0, 0));
        EXPECT_FALSE(other.IsCreated());
    }
    CHfcCtrlOldCharEditText other;
    EXPECT_FALSE(other.Create(nullptr, 0, 0));
    EXPECT_EQ(other.GetParam().iMax, 100);  // the class default record
    EXPECT_EQ(other.GetParam().iDragStep, 10);
}

TEST_F(EditText, TheShownTextIsCutToTheColumnsAndPaddedWithTheZeroGlyph)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {{"ABCDEFGHI", "ABCDEFGH"}, {"XYZ", "XYZ"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_mField.SetPtrValue(const_cast<char*>(c.text), true);
        EXPECT_STREQ(m_mField.GetShownText(), c.shown);
        m_mField.Update(false, false);
        const std::string shown = c.shown;
        for (int column = 0; column < kColumns; ++column) {
            const int code = column < static_cast<int>(shown.size()) ? shown[column] : 0;
            EXPECT_EQ(GlyphAt(column), code) << column;
        }
    }
    EXPECT_EQ(At(kLeft + kColumns * kAdvance + 1, kTop + 1), 0u);  // nothing outside the field
}

TEST_F(EditText, ADragMovesTheNumberByTheStepAndALongPressIsReportedOnce)
{
    m_mField.SetIntValue(10, true);
    Press(kLeft + 5, kTop + 4);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin"}));
    EXPECT_TRUE(m_mField.HasIdleTimer());
    MoveTo(kLeft + 5, kTop + 1);  // 3 pixels up: 10 snapped to 7, then 7 + 21
    EXPECT_EQ(m_mListener.Take(), (Log{"value 28"}));
    Release(kLeft + 5, kTop + 1);
    EXPECT_EQ(m_mListener.Take(), (Log{"end", "lost"}));
    EXPECT_FALSE(m_mField.HasIdleTimer());

    // Held still: one long press after 500 ms.
    Press(kLeft + 40, kTop + 4);
    m_mListener.Take();
    m_mField.Idle(300);
    EXPECT_TRUE(m_mListener.Take().empty());
    m_mField.Idle(300);
    m_mField.Idle(300);
    EXPECT_EQ(m_mListener.Take(), (Log{"long"}));
    Release(kLeft + 40, kTop + 4);
    m_mListener.Take();
    // Moved before: no long press.
    Press(kLeft + 10, kTop + 2);
    MoveTo(kLeft + 11, kTop + 2);
    m_mField.Idle(600);
    Release(kLeft + 11, kTop + 2);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "end", "lost"}));
}

TEST_F(EditText, TypingStopsAtTheColumnsAndReturnCommitsTheTypedText)
{
    StartTyping();
    EXPECT_TRUE(m_mField.IsEditing());
    EXPECT_EQ(Buf(), "INIT");
    EXPECT_EQ(m_mField.GetSelectionStart(), 0);
    EXPECT_EQ(m_mField.GetSelectionEnd(), 4);
    EXPECT_EQ(m_mField.GetCursorPos(), 4);
    EXPECT_EQ(PlatGetThemeCursor(), CHfcControl::kCursorIBeam);
    Type("Hello World");  // replaces the selection; 8 columns take 8 characters
    EXPECT_EQ(Buf(), "Hello Wo");
    EXPECT_TRUE(m_mListener.Take().empty());
    Key(kQtKeyReturn, "\r");
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr Hello Wo"}));
    EXPECT_FALSE(m_mField.IsEditing());
    EXPECT_STREQ(m_mField.GetShownText(), "INIT");  // the page sets the shown text
    EXPECT_FALSE(m_mField.HasIdleTimer());
    // Keys now go past the field to the window.
    Type("z");
    EXPECT_EQ(Buf(), "Hello Wo");
}

TEST_F(EditText, KeypadEnterCommitsAndEscapeCancelsWithTheOldText)
{
    m_mField.SetIntValue(42, true);
    StartTyping();
    Type("Pad");
    Key(kQtKeyEnter, "\r", kQtKeypad);
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr Pad"}));
    StartTyping();
    Type("Gone");
    Key(kQtKeyEscape, "\x1b");
    EXPECT_EQ(m_mListener.Take(), (Log{"event 0 42 INIT"}));
    EXPECT_FALSE(m_mField.IsEditing());
}

TEST_F(EditText, ArrowsBackspaceAndDeleteEditAroundTheCaret)
{
    StartTyping();
    Type("ABCDE");  // caret 5
    struct Case {
        const char* name;
        int key;
        uint32_t mods;
        const char* text;
        int caret, selStart, selEnd;
    };
    const Case cases[] = {
        {"left", kQtKeyLeft, 0, "ABCDE", 4, 4, 4},
        {"backspace", kQtKeyBackspace, 0, "ABCE", 3, 3, 3},
        {"delete forward", kQtKeyDelete, 0, "ABC", 3, 3, 3},
        {"up: to the start", kQtKeyUp, 0, "ABC", 0, 0, 0},
        {"shift right", kQtKeyRight, kQtShift, "ABC", 1, 0, 1},
        {"shift right again", kQtKeyRight, kQtShift, "ABC", 2, 0, 2},
        {"shift left shrinks", kQtKeyLeft, kQtShift, "ABC", 1, 0, 1},
        {"right ends the selection at its end", kQtKeyRight, 0, "ABC", 1, 1, 1},
        {"shift down", kQtKeyDown, kQtShift, "ABC", 3, 1, 3},
        {"backspace deletes the selection", kQtKeyBackspace, 0, "A", 1, 1, 1},
        {"up", kQtKeyUp, 0, "A", 0, 0, 0},
        {"left at the start stays", kQtKeyLeft, 0, "A", 0, 0, 0},
        {"down: to the end", kQtKeyDown, 0, "A", 1, 1, 1},
        {"right at the end stays", kQtKeyRight, 0, "A", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatSimulateKey(Plat(), true, c.key, c.mods, nullptr, false);
        EXPECT_EQ(Buf(), c.text);
        EXPECT_EQ(m_mField.GetCursorPos(), c.caret);
        EXPECT_EQ(m_mField.GetSelectionStart(), c.selStart);
        EXPECT_EQ(m_mField.GetSelectionEnd(), c.selEnd);
        EXPECT_TRUE(m_mField.IsCaretShown());
    }
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(EditText, ControlKeysNeverReachTheName)
{
    StartTyping();
    Type("Pad");
    struct Case {
        const char* name;
        int key;
        uint32_t mods;
        const char* text;
    };
    const Case cases[] = {
        {"Shift alone", 0x01000020, kQtShift, nullptr},
        {"Home", kQtKeyHome, 0, nullptr},
        {"End", 0x01000011, 0, nullptr},
        {"Tab", kQtKeyTab, 0, "\t"},
        {"Command and a letter", 'C', kQtControl, "\x03"},
        {"Page Down", 0x01000017, 0, nullptr},
        {"F1", 0x01000030, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatSimulateKey(Plat(), true, c.key, c.mods, c.text, false);
        EXPECT_EQ(Buf(), "Pad");
    }
    // Control codes given to the key operation directly are dropped as well;
    // 9 is a space.
    for (int code : {0, 2, 4, 7, 10, 26, 127, 200})
        EXPECT_TRUE(m_mField.EditKey(code, 0));
    EXPECT_EQ(Buf(), "Pad");
    m_mField.EditKey(9, 0);
    EXPECT_EQ(Buf(), "Pad ");
    EXPECT_TRUE(m_mField.IsEditing());
}

TEST_F(EditText, APressPlacesTheCaretAndADragSelects)
{
    StartTyping();
    Type("ABCDEFG");
    m_mListener.Take();
    Press(kLeft + 11, kTop + 4);  // (11 + 3) / 6: column 2
    EXPECT_EQ(m_mField.GetCursorPos(), 2);
    EXPECT_EQ(m_mField.GetSelectionStart(), m_mField.GetSelectionEnd());
    MoveTo(kLeft + 0, kTop + 4);
    EXPECT_EQ(m_mField.GetSelectionStart(), 0);
    EXPECT_EQ(m_mField.GetSelectionEnd(), 2);
    EXPECT_EQ(m_mField.GetCursorPos(), 0);
    MoveTo(kLeft - 30, kTop + 4);  // left of the field: column 0
    EXPECT_EQ(m_mField.GetCursorPos(), 0);
    MoveTo(kLeft + 200, kTop + 4);  // past the end: the end of the line
    EXPECT_EQ(m_mField.GetSelectionEnd(), 7);
    Release(kLeft + 200, kTop + 4);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    // Typing edits at the caret and a drag in typing begins no edit.
    EXPECT_TRUE(m_mListener.Take().empty());
    // The selection is drawn in the selected font.
    m_mField.Update(true, false);
    EXPECT_EQ(GlyphAt(3), 1000 + 'D');
    // A double click selects all.
    DoubleClick(kLeft + 11, kTop + 4);
    Release(kLeft + 11, kTop + 4);
    EXPECT_EQ(m_mField.GetSelectionStart(), 0);
    EXPECT_EQ(m_mField.GetSelectionEnd(), 7);
    EXPECT_EQ(m_mField.GetCursorPos(), 7);
    // The right button is not the field's while it types.
    EXPECT_FALSE(m_mField.OnHfcMouseRButtonDown(CHfcMouse::sm_pInstance, 1, 1, 0));
}

TEST_F(EditText, TheCaretShowsAfterEveryEditAndBlinksEvery500Ms)
{
    StartTyping();
    Type("AB");
    m_mField.Update(false, false);
    EXPECT_EQ(GlyphAt(2), 1);  // the caret glyph in the caret's cell
    struct Case {
        int ms;
        bool shown, dirty;
    };
    const Case cases[] = {{100, true, false},  {149, true, false}, {1, false, true},
                          {249, false, false}, {1, true, true},    {500, true, false}};
    int at = 0;
    for (const Case& c : cases) {
        at += c.ms;
        SCOPED_TRACE(at);
        m_mField.Idle(c.ms);
        EXPECT_EQ(m_mField.IsCaretShown(), c.shown);
        EXPECT_EQ(m_mField.IsDirty(), c.dirty);
        m_mField.Update(false, false);
    }
    m_mField.Idle(300);
    m_mField.Update(false, false);
    EXPECT_EQ(GlyphAt(2), 0);  // hidden: the zero glyph shows
    Type("C");                 // an edit shows it at once
    EXPECT_TRUE(m_mField.IsCaretShown());
}

TEST_F(EditText, ItsOwnIdleTimerBlinksTheCaretWhileItTypes)
{
    EXPECT_FALSE(m_mField.HasIdleTimer());
    StartTyping();
    EXPECT_TRUE(m_mField.HasIdleTimer());
    // Wait, bounded, until the timer has hidden and shown the caret again.
    bool hidden = false, shownAgain = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!shownAgain && std::chrono::steady_clock::now() < until) {
        PlatProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!m_mField.IsCaretShown())
            hidden = true;
        else if (hidden)
            shownAgain = true;
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(shownAgain);
    m_mField.LeaveEdit();
    EXPECT_FALSE(m_mField.HasIdleTimer());
}

TEST_F(EditText, LosingTheKeyboardFocusEndsTypingWithoutACommit)
{
    FocusTaker other;
    m_mLayer.AddControl(&other, false);
    StartTyping();
    Type("Lost");
    other.SetFocus(0);
    EXPECT_EQ(m_mListener.Take(), (Log{"keylost"}));
    EXPECT_FALSE(m_mField.IsEditing());
    EXPECT_EQ(PlatGetThemeCursor(), CHfcControl::kCursorArrow);
    EXPECT_EQ(CHfcKey::sm_pInstance->GetFocus(), nullptr);
    other.Destroy();
    // LeaveEdit ends typing quietly.
    StartTyping();
    m_mField.LeaveEdit();
    EXPECT_TRUE(m_mListener.Take().empty());
    EXPECT_FALSE(m_mField.IsEditing());
    EXPECT_EQ(CHfcKey::sm_pInstance->GetFocus(), nullptr);
    EXPECT_EQ(m_pWindow->GetKeyFocus()->GetListener(), nullptr);
}

TEST_F(EditText, AFieldTakenOffItsLayerStopsTyping)
{
    StartTyping();
    m_mLayer.RemoveControl(&m_mField, false);
    EXPECT_FALSE(m_mField.IsEditing());
    EXPECT_EQ(m_pWindow->GetKeyFocus()->GetListener(), nullptr);
    EXPECT_EQ(CHfcKey::sm_pInstance->GetFocus(), nullptr);
    m_mLayer.AddControl(&m_mField, false);
}

TEST_F(EditText, EnterEditNeedsAWindowAndStartsOnlyOnce)
{
    StartTyping();
    EXPECT_FALSE(m_mField.EnterEdit("again"));
    EXPECT_EQ(Buf(), "INIT");
    m_mField.LeaveEdit();
    EXPECT_TRUE(m_mField.EnterEdit("Given"));
    EXPECT_EQ(Buf(), "Given");
    EXPECT_EQ(m_mListener.Take(), (Log{"keyget"}));
    m_mField.LeaveEdit();
    CHfcCtrlOldCharEditText loose;
    tagHfcCtrlOldCharEditTextParam p{};
    p.pBmpChar = m_pFont.get();
    p.iLines = p.iColumns = 1;
    ASSERT_TRUE(loose.Create(&p, 0, 0));
    EXPECT_FALSE(loose.EnterEdit(nullptr));  // no layer, no window
    EXPECT_FALSE(loose.IsEditing());
}

TEST_F(EditText, ANameStaysWithinItsField)
{
    StartTyping();
    // A text given while typing is cut to the edit limit.
    m_mField.SetPtrValue(const_cast<char*>("0123456789"), true);
    EXPECT_EQ(Buf(), "01234567");
    EXPECT_LE(m_mField.GetCursorPos(), 8);
    // A longer limit than the field: only the columns are drawn.
    m_mField.SetEditBufLen(20);
    Key(kQtKeyDown, nullptr);  // to the selection's end, then to the line's
    Key(kQtKeyDown, nullptr);
    Type("ABCD");
    EXPECT_EQ(Buf(), "01234567ABCD");
    m_mField.Update(true, false);
    EXPECT_EQ(At(kLeft + kColumns * kAdvance + 1, kTop + 1), 0u);
    // A shorter limit cuts the line and keeps the caret on it.
    m_mField.SetEditBufLen(4);
    EXPECT_EQ(Buf(), "012");
    EXPECT_EQ(m_mField.GetCursorPos(), 3);
    m_mField.SetEditBufLen(5000);
    EXPECT_EQ(m_mField.GetEditBufLen(), CHfcCtrlOldCharEditText::kEditBufSize);
}
