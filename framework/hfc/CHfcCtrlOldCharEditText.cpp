// The bitmap-font text field: drawing, the number drag and long press, and
// typing through a hidden edit control that holds the window's keyboard
// focus.
#include "framework/hfc/CHfcCtrlOldCharEditText.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcCtrlKnob.h"
#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcKeyFocusListener.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcUtility.h"
#include "platform/qt/PlatEventLoop.h"

namespace {
// The idle timer's delay and interval: fine enough for the blink and the
// long press, and silent while the user types or moves the mouse.
constexpr int kIdleTimerMs = 50;
}  // namespace

// The hidden edit control: the window's keyboard focus goes to it while the
// field types, and it hands the raw keys and the loss of the focus to the
// field. It is the field's for the field's whole life, so that it is never
// deleted inside one of its own key events.
class CHfcCtrlOldCharEditText::CHiddenEdit : public CHfcKeyFocusListener {
public:
    explicit CHiddenEdit(CHfcCtrlOldCharEditText* field) : m_pField(field) {}
    bool OnHfcKeyDown(CHfcKeyFocus*, int charCode, int, int modifiers) override
    {
        return m_pField->OnRawKey(charCode, modifiers);
    }
    bool OnHfcKeyRepeat(CHfcKeyFocus*, int charCode, int, int modifiers) override
    {
        return m_pField->OnRawKey(charCode, modifiers);
    }
    void OnHfcKeyLostFocus(CHfcKeyFocus*) override { m_pField->OnHiddenLostFocus(); }

private:
    // Not owned: the field holds this object in m_pHiddenEdit, so the pointer stays good for as
    // long as the control exists.
    CHfcCtrlOldCharEditText* m_pField;
};

// Held before Create and put back by Destroy: no bitmaps, one line of one column, a range of 0 to
// 100 and a drag step of 10. The values are positional, so they must follow the order of the
// struct's fields.
const tagHfcCtrlOldCharEditTextParam CHfcCtrlOldCharEditText::sm_sDefaultParam = {
    0, 0, 0, 0, nullptr, nullptr, 0, 0, 1, 1, 1, 1, 0, 100, 10, nullptr, 0, 0};

CHfcCtrlOldCharEditText::CHfcCtrlOldCharEditText()
    : m_sParam(sm_sDefaultParam), m_bEditing(false), m_iEditLimit(1), m_iCaret(0),
      m_iBlinkPhase(0), m_sPressPoint{0, 0}, m_iAccum(0), m_iLastReported(0), m_bPressed(false), m_bDragEdit(false),
      m_iSelAnchor(0), m_iSelStart(0), m_iSelEnd(0), m_bLeaving(false), m_pIdleTimer(nullptr), m_uLastIdleMs(0)
{
}

// Destroy is called by its qualified name because no override in a derived class can be reached
// from a destructor.
CHfcCtrlOldCharEditText::~CHfcCtrlOldCharEditText()
{
    if (m_bCreated)
        CHfcCtrlOldCharEditText::Destroy();
    // The timer's callback captures this, so the timer must not outlive the field.
    PlatRemoveTimer(m_pIdleTimer);
}

// Works on a copy of the record and replaces zero sizes with values from the font: an 8 x 1024
// font with 10 columns and 1 line gives glyphs of 8 x 8 and a field of 80 x 8. The advance and the
// glyph height come first because the width and height are built from them.
bool CHfcCtrlOldCharEditText::Create(const tagHfcCtrlOldCharEditTextParam* param, int id, int data)
{
    if (param == nullptr || param->pBmpChar == nullptr || param->iColumns < 1 || param->iLines < 1)
        return false;
    tagHfcCtrlOldCharEditTextParam p = *param;
    if (p.iAdvance == 0)
        p.iAdvance = p.pBmpChar->GetWidth();
    if (p.iCharHeight == 0)
        p.iCharHeight = p.pBmpChar->GetHeight() / 128;
    if (p.iWidth == 0)
        p.iWidth = p.iAdvance * p.iColumns;
    if (p.iHeight == 0)
        p.iHeight = p.iCharHeight * p.iLines;
    try {
        // One byte more than the columns: SetPtrValue fills at most iColumns characters, so a
        // one-line field keeps a terminator. Both buffers are allocated before CreateBase, so
        // running out of memory creates no control.
        m_acText.assign(static_cast<size_t>(p.iLines) * static_cast<size_t>(p.iColumns + 1), '\0');
        m_acEditBuf.assign(kEditBufSize, '\0');
    } catch (const std::bad_alloc&) {
        m_acText.clear();
        m_acEditBuf.clear();
        return false;
    }
    m_sParam = p;
    // The limit counts the terminator: 10 columns give 11, and 2000 columns are held to 1024. The
    // buffer always has its full size, so a change of the limit needs no new memory.
    m_iEditLimit = std::clamp(p.iColumns + 1, 1, kEditBufSize);
    m_iCaret = m_iBlinkPhase = 0;
    m_iSelAnchor = m_iSelStart = m_iSelEnd = 0;
    m_iAccum = m_iLastReported = 0;
    m_bEditing = m_bPressed = m_bDragEdit = false;
    CreateBase(p.iX, p.iY, p.iWidth, p.iHeight, id, data);
    SetMinIntValue(p.iMin, true);
    SetMaxIntValue(p.iMax, true);
    return true;
}

// The order matters: typing ends while the window and the hidden control can still be reached, the
// hidden control goes next, then the buffers, and the base class comes last.
void CHfcCtrlOldCharEditText::Destroy()
{
    LeaveEdit();
    // Checked again after LeaveEdit, so that the key singleton is not left with a destroyed field
    // as its listener.
    if (CHfcKey::sm_pInstance != nullptr && CHfcKey::sm_pInstance->GetFocus() == static_cast<CHfcKeyListener*>(this))
        CHfcKey::sm_pInstance->ReleaseFocus();
    if (m_pHiddenEdit != nullptr) {
        if (CHfcWindow* window = GetParentWindow()) {
            m_bLeaving = true;
            window->ReleaseFocus(m_pHiddenEdit.get());
            m_bLeaving = false;
        }
        m_pHiddenEdit.reset();
    }
    m_bPressed = false;
    // Typing has ended above, so with the press cleared too this call removes the timer.
    UpdateIdleTimer();
    m_acText.clear();
    m_acEditBuf.clear();
    m_sParam = sm_sDefaultParam;
    CHfcControl::Destroy();
}

void CHfcCtrlOldCharEditText::OnRemoveFromParent(CHfcWindowLayer* layer)
{
    // Before the base call, because LeaveEdit needs the parent window to give up the keyboard
    // focus.
    LeaveEdit();
    CHfcControl::OnRemoveFromParent(layer);
}

// ---- text and selection

int CHfcCtrlOldCharEditText::GetLength() const
{
    if (m_acEditBuf.empty())
        return 0;
    return static_cast<int>(strnlen(m_acEditBuf.data(), m_acEditBuf.size()));
}

// The pointer goes straight into one of the field's two buffers, so it is of no use after Destroy,
// and the same call gives another buffer once typing starts or ends.
void* CHfcCtrlOldCharEditText::GetPtrValue()
{
    if (m_bEditing)
        return m_acEditBuf.data();
    return m_acText.empty() ? nullptr : m_acText.data();
}

void CHfcCtrlOldCharEditText::SetPtrValue(void* value, bool dirty)
{
    const char* text = static_cast<const char*>(value);
    if (!m_bCreated)
        return;
    if (m_bEditing) {
        // SetEditBuf marks the field dirty itself, so the dirty argument matters only for the
        // shown text.
        SetEditBuf(text);
    } else {
        // The first line: at most its columns, the rest of it zero.
        const size_t columns = static_cast<size_t>(m_sParam.iColumns);
        // Reads no further than the columns, so a longer text is cut: with 4 columns "Piano"
        // becomes "Pian". Null counts as an empty text.
        const size_t n = text != nullptr ? strnlen(text, columns) : 0;
        std::fill(m_acText.begin(), m_acText.begin() + static_cast<long>(columns), '\0');
        if (n > 0)
            std::memcpy(m_acText.data(), text, n);
    }
    if (dirty)
        SetDirty(true);
}

// Replaces the whole edit line, keeping at most m_iEditLimit - 1 characters so that the terminator
// fits. The buffer is zeroed before the copy, so the text must not point into it.
void CHfcCtrlOldCharEditText::SetEditBuf(const char* text)
{
    if (m_acEditBuf.empty())
        return;
    const size_t n = text != nullptr ? strnlen(text, static_cast<size_t>(m_iEditLimit - 1)) : 0;
    std::fill(m_acEditBuf.begin(), m_acEditBuf.end(), '\0');
    if (n > 0)
        std::memcpy(m_acEditBuf.data(), text, n);
    // The caret and the selection stay on the new line.
    const int length = GetLength();
    m_iCaret = std::min(m_iCaret, length);
    m_iSelAnchor = std::min(m_iSelAnchor, length);
    m_iSelStart = std::min(m_iSelStart, length);
    m_iSelEnd = std::min(m_iSelEnd, length);
    SetDirty(true);
}

void CHfcCtrlOldCharEditText::SetEditBufLen(int length)
{
    // A limit of 1 leaves room for the terminator alone, so the line is then empty.
    m_iEditLimit = std::clamp(length, 1, kEditBufSize);
    // A shorter limit cuts the line.
    if (!m_acEditBuf.empty() && GetLength() > m_iEditLimit - 1) {
        // A separate copy, because SetEditBuf zeroes the buffer before it reads its argument. With
        // a limit of 5, "Violin" is cut to "Viol".
        std::string cut(m_acEditBuf.data(), static_cast<size_t>(m_iEditLimit - 1));
        SetEditBuf(cut.c_str());
    }
}

void CHfcCtrlOldCharEditText::SetSelection(int start, int end)
{
    if (!m_bEditing)
        return;
    const int length = GetLength();
    m_iSelStart = std::clamp(start, 0, length);
    // The end never falls before the start: a request for 5 to 2 gives an empty selection at 5.
    // The caret and the anchor are left alone.
    m_iSelEnd = std::clamp(std::clamp(end, 0, length), m_iSelStart, length);
    SetDirty(true);
}

// Moves only the anchor and the selection; callers that want the caret at the end set it
// afterwards from m_iSelEnd.
void CHfcCtrlOldCharEditText::SetSelectionAll()
{
    m_iSelAnchor = 0;
    SetSelection(0, GetLength());
}

// Collapses the selection onto the caret, so callers move the caret first. The anchor follows, and
// the next extension starts from there.
void CHfcCtrlOldCharEditText::ClearSelection()
{
    m_iSelStart = m_iSelEnd = m_iCaret;
    m_iSelAnchor = m_iCaret;
}

// The editing methods also call this with the caret's own position, just to restart the blink with
// the caret visible and have the field redrawn.
void CHfcCtrlOldCharEditText::SetCursorPos(int position)
{
    m_iBlinkPhase = 0;
    if (position >= 0 && position <= GetLength())
        m_iCaret = position;
    SetDirty(true);
}

// Closes the gap and puts the caret and the empty selection at its start. Deleting 1 to 3 from
// "Piano" moves the 3 bytes of "no" and its terminator down and leaves "Pno". The clamping turns a
// delete past the end into no change, and an empty buffer returns before it is touched.
void CHfcCtrlOldCharEditText::DeleteRange(int from, int to)
{
    const int length = GetLength();
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    if (to == from)
        return;
    char* buf = m_acEditBuf.data();
    std::memmove(buf + from, buf + to, static_cast<size_t>(length - to) + 1);
    m_iCaret = from;
    m_iSelStart = m_iSelEnd = m_iSelAnchor = from;
}

// The selection is removed before the room is checked, so typing over selected characters works
// even in a full line. With a limit of 11, a line of 10 characters and no selection takes nothing
// more.
void CHfcCtrlOldCharEditText::Insert(char c)
{
    if (HasSelection())
        DeleteRange(m_iSelStart, m_iSelEnd);
    const int length = GetLength();
    // A character that does not fit is dropped.
    if (length >= m_iEditLimit - 1)
        return;
    char* buf = m_acEditBuf.data();
    const int at = std::clamp(m_iCaret, 0, length);
    // The extra byte carries the terminator along. The check above leaves at least one free place,
    // so the move stays within the limit.
    std::memmove(buf + at + 1, buf + at, static_cast<size_t>(length - at) + 1);
    buf[at] = c;
    m_iCaret = at + 1;
    ClearSelection();
}

// With extend, the selection spans the anchor and the caret, whichever comes first. From caret 3,
// a step left gives anchor 3 and selection 2 to 3; a step right empties it again, and another
// gives 3 to 4. The anchor is taken from the old caret, so it must be set before the caret moves.
void CHfcCtrlOldCharEditText::MoveCaret(int caret, bool extend)
{
    caret = std::clamp(caret, 0, GetLength());
    if (extend) {
        if (!HasSelection())
            m_iSelAnchor = m_iCaret;
        m_iCaret = caret;
        m_iSelStart = std::min(m_iSelAnchor, caret);
        m_iSelEnd = std::max(m_iSelAnchor, caret);
    } else {
        m_iCaret = caret;
        ClearSelection();
    }
}

// Finds the gap between characters nearest to x by adding half an advance: with an advance of 8, x
// = 3 gives column 0, x = 4 gives 1 and x = 12 gives 2. Points beyond the text give its end.
int CHfcCtrlOldCharEditText::ColumnOf(int x) const
{
    const int advance = std::max(m_sParam.iAdvance, 1);
    // Negative points belong to column 0 (integer division truncates toward 0).
    return std::clamp((std::max(x, 0) + advance / 2) / advance, 0, GetLength());
}

// ---- typing

bool CHfcCtrlOldCharEditText::EnterEdit(const char* text)
{
    if (m_bEditing || !m_bCreated)
        return false;
    CHfcWindow* window = GetParentWindow();
    if (window == nullptr || CHfcKey::sm_pInstance == nullptr)
        return false;
    if (m_pHiddenEdit == nullptr)
        m_pHiddenEdit = std::make_unique<CHiddenEdit>(this);
    // Asked for before the edit line or the key singleton is touched, so a refusal leaves the
    // field as it was.
    if (!window->SetFocus(m_pHiddenEdit.get()))
        return false;
    SetEditBuf(text != nullptr ? text : GetShownText());
    m_iCaret = GetLength();
    // Becoming the key singleton's listener starts typing (OnHfcKeyGetFocus).
    if (CHfcKey::sm_pInstance->GetFocus() == static_cast<CHfcKeyListener*>(this))
        CHfcKey::sm_pInstance->ReleaseFocus();
    CHfcKey::sm_pInstance->SetFocus(this, m_pHiddenEdit.get());
    // Must follow the key singleton's SetFocus: SetSelection does nothing until OnHfcKeyGetFocus
    // has set m_bEditing.
    SetSelectionAll();
    m_iCaret = m_iSelEnd;
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(kCursorIBeam);
    return true;
}

// Can be called when the field is not typing; it then only checks the timer. The edit buffer is
// not cleared, and EditKey relies on that to report the line after typing has ended.
void CHfcCtrlOldCharEditText::LeaveEdit()
{
    CHfcKey* key = CHfcKey::sm_pInstance;
    const bool holdsKey = key != nullptr && key->GetFocus() == static_cast<CHfcKeyListener*>(this);
    // The hidden control gives up the keyboard focus too when another
    // listener took the key singleton, or its keys would still come here.
    CHfcWindow* window = GetParentWindow();
    if (m_pHiddenEdit != nullptr && window != nullptr && (holdsKey || m_bEditing)) {
        // Giving up the focus can come back through OnHiddenLostFocus. The flag makes that call
        // return at once, so the listener does not hear of a loss the field itself caused.
        m_bLeaving = true;
        window->ReleaseFocus(m_pHiddenEdit.get());
        m_bLeaving = false;
    }
    if (holdsKey)
        key->ReleaseFocus();
    if (m_bEditing) {
        m_bEditing = false;
        SetDirty(true);
    }
    UpdateIdleTimer();
}

bool CHfcCtrlOldCharEditText::OnHfcKeyGetFocus(CHfcKey*)
{
    CHfcWindow* window = GetParentWindow();
    // EnterEdit has made the hidden control before it comes here. A field that became the listener
    // by another way may have none yet, so it is made and given the window's focus now.
    if (m_pHiddenEdit == nullptr) {
        m_pHiddenEdit = std::make_unique<CHiddenEdit>(this);
        if (window != nullptr)
            window->SetFocus(m_pHiddenEdit.get());
    }
    // The listener is told before m_bEditing is set, so a GetPtrValue or SetPtrValue from it still
    // works on the shown text.
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlKeyGetFocus(this);
    m_bEditing = true;
    m_iBlinkPhase = 0;
    SetDirty(true);
    UpdateIdleTimer();
    return true;
}

bool CHfcCtrlOldCharEditText::OnHfcKeyLostFocus(CHfcKey*)
{
    // Told while m_bEditing is still set, so GetPtrValue still gives the listener the typed line,
    // which is not committed here.
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlKeyLostFocus(this);
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(kCursorArrow);
    m_bEditing = false;
    SetDirty(true);
    UpdateIdleTimer();
    return true;
}

void CHfcCtrlOldCharEditText::OnHiddenLostFocus()
{
    if (m_bLeaving || !m_bEditing)
        return;
    CHfcKey* key = CHfcKey::sm_pInstance;
    // When the field is still the singleton's listener the loss goes through the singleton, so
    // that it learns of it too. When another listener has taken over, the field ends its own
    // typing directly and leaves that listener alone.
    if (key != nullptr && key->GetFocus() == static_cast<CHfcKeyListener*>(this))
        key->OnKeyLostFocus();
    else
        OnHfcKeyLostFocus(key);
}

bool CHfcCtrlOldCharEditText::OnRawKey(int c, int modifiers)
{
    // Keys reach the field only while it types; else the window has them.
    if (!m_bEditing)
        return false;
    // Command and Control keys are the window's (menu keys), not text.
    if (modifiers & (2 | 8))
        return false;
    switch (c) {
    // Taken without effect: true keeps these keys from the window while the field types.
    case 1:   // Home
    case 5:   // Help
    case 9:   // Tab
    case 11:  // Page Up
    case 12:  // Page Down
        return true;
    case 16:  // function keys belong to the window
        return false;
    case 3:  // Enter
        // EditKey would drop 3 as a control code, so Enter is turned into Return and commits too.
        c = 13;
        break;
    case 127:  // delete forward
        // Handled here because EditKey drops 127. At the end of the line DeleteRange clamps the
        // range to nothing.
        if (HasSelection())
            DeleteRange(m_iSelStart, m_iSelEnd);
        else
            DeleteRange(m_iCaret, m_iCaret + 1);
        SetCursorPos(m_iCaret);
        return true;
    default: break;
    }
    // Shift is kept so that Shift and an arrow extend the selection.
    return EditKey(c, modifiers & 1);
}

bool CHfcCtrlOldCharEditText::HiddenEditHasFocus()
{
    CHfcWindow* window = GetParentWindow();
    return m_pHiddenEdit != nullptr && window != nullptr && window->IsFocused(m_pHiddenEdit.get());
}

bool CHfcCtrlOldCharEditText::OnHfcKeyChar(CHfcKey*, int code, int modifiers)
{
    if (HiddenEditHasFocus())
        return false;
    return EditKey(code, modifiers);
}

// The editing keys change the line and then share the SetCursorPos at the end, which restarts the
// blink and marks the field dirty. Return and Escape leave early, since no caret remains to be
// shown.
bool CHfcCtrlOldCharEditText::EditKey(int code, int modifiers)
{
    if (!m_bEditing)
        return false;
    if (code > 127 || code < 0)
        return true;
    const bool extend = (modifiers & 1) != 0;
    switch (code) {
    case 8:
        if (HasSelection())
            DeleteRange(m_iSelStart, m_iSelEnd);
        else if (m_iCaret > 0)
            DeleteRange(m_iCaret - 1, m_iCaret);
        break;
    // Reached through OnHfcKeyChar or a direct call; a Tab from the hidden control is already
    // taken in OnRawKey.
    case 9: Insert(' '); break;
    case 13:
        // Typing ends before the report, so a listener that answers with SetPtrValue changes the
        // shown text and not the edit line. It may also call EnterEdit again from there.
        LeaveEdit();
        ReportPtrValue(m_acEditBuf.data());
        return true;
    case 27:
        LeaveEdit();
        // The listener gets the shown text, so the typed line is simply never handed over.
        if (m_pListener != nullptr)
            m_pListener->OnHfcCtrlEvent(this, 0, GetIntValue(), m_acText.data());
        return true;
    case 28:
        // Without Shift, an arrow first collapses the selection to its edge: with 2 to 5 selected,
        // left goes to 2 and right to 5. Only the next press moves by a character.
        if (HasSelection() && !extend)
            MoveCaret(m_iSelStart, false);
        else
            MoveCaret(m_iCaret - 1, extend);
        break;
    case 29:
        if (HasSelection() && !extend)
            MoveCaret(m_iSelEnd, false);
        else
            MoveCaret(m_iCaret + 1, extend);
        break;
    // The edit line is a single line, so up stands for its start and down for its end.
    case 30:
        if (HasSelection() && !extend)
            MoveCaret(m_iSelStart, false);
        else
            MoveCaret(0, extend);
        break;
    case 31:
        if (HasSelection() && !extend)
            MoveCaret(m_iSelEnd, false);
        else
            MoveCaret(GetLength(), extend);
        break;
    default:
        // Control codes never go into a name.
        if (code < 32 || code == 127)
            return true;
        Insert(static_cast<char>(code));
        break;
    }
    SetCursorPos(m_iCaret);
    return true;
}

// ---- idle: blink and long press

void CHfcCtrlOldCharEditText::OnIdle(int ms)
{
    Update(false, true);
    if (m_bEditing) {
        const int phase = m_iBlinkPhase;
        // Negative times count as zero, which keeps the phase within 0 to 499.
        const int q = (phase + std::max(ms, 0)) % kBlinkCycleMs;
        // Redraws only when the caret's visibility can change. From 240 a step of 50 gives 290 and
        // passes the half, so the caret goes; from 480 it wraps to 30 and the caret returns; from
        // 100 to 150 nothing is drawn.
        if (q < phase || (phase < kBlinkHalfMs && kBlinkHalfMs <= q))
            SetDirty(true);
        m_iBlinkPhase = q;
    } else if (m_bPressed) {
        UpdateMouseDownCounter(ms);
    }
}

// Brings the timer in line with the flags and does nothing when it already fits, so it can be
// called freely. Code that changes m_bEditing or m_bPressed must call it afterwards.
void CHfcCtrlOldCharEditText::UpdateIdleTimer()
{
    const bool wanted = m_bCreated && (m_bEditing || m_bPressed);
    if (wanted && m_pIdleTimer == nullptr) {
        m_uLastIdleMs = 0;
        m_pIdleTimer = PlatInstallIdleTimer(kIdleTimerMs, kIdleTimerMs,
                                            [this](PlatIdlePhase phase) { OnIdleTimer(static_cast<int>(phase)); });
    } else if (!wanted && m_pIdleTimer != nullptr) {
        PlatRemoveTimer(m_pIdleTimer);
        m_pIdleTimer = nullptr;
    }
}

void CHfcCtrlOldCharEditText::OnIdleTimer(int phase)
{
    const unsigned int now = HfcGetSystemTimeMs();
    if (phase == static_cast<int>(PlatIdlePhase::Stopped))
        return;
    // The first call after input comes one delay after the input ended.
    const int ms =
        phase == static_cast<int>(PlatIdlePhase::Started) ? kIdleTimerMs : static_cast<int>(now - m_uLastIdleMs);
    // Kept for the next call's difference. The subtraction is unsigned, so it stays right when the
    // clock wraps: from 4294967290 to 40 is 46 ms.
    m_uLastIdleMs = now;
    Idle(ms);
}

// ---- drawing

void CHfcCtrlOldCharEditText::DrawBackground(CHfcDrawContext* ctx)
{
    ctx->ClearRect(&m_sRect);
    if (m_sParam.uBackColor != 0) {
        // The caller's brush colour is put back after the fill, so that later drawing in this
        // context does not pick up the field's.
        const unsigned int brush = ctx->GetBrushColor();
        ctx->SetBrushColor(m_sParam.uBackColor);
        ctx->FillRect(&m_sRect);
        ctx->SetBrushColor(brush);
    }
    DrawBackImage(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
}

// The font is one column of glyphs, so code 65 with a glyph height of 8 is read from y = 520. The
// mask folds codes above 127 back into the 128 glyphs: 193 draws glyph 65. The drawn height, and
// with it the line pitch, is capped at the field's height.
void CHfcCtrlOldCharEditText::DrawGlyph(CHfcDrawContext* ctx, CHfcBmp* font, int column, int line, int code)
{
    const int h = std::min(m_sParam.iCharHeight, GetHeight());
    ctx->CopyBmp(m_sRect.left + column * m_sParam.iAdvance, m_sRect.top + line * h, m_sParam.iAdvance, h, font, 0,
                 (code & 0x7F) * m_sParam.iCharHeight);
}

void CHfcCtrlOldCharEditText::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr || m_sParam.pBmpChar == nullptr || m_acText.empty())
        return;
    DrawBackground(ctx);
    const int columns = m_sParam.iColumns;
    CHfcBmp* font = m_sParam.pBmpChar;
    if (!m_bEditing) {
        for (int line = 0; line < m_sParam.iLines; ++line)
            for (int column = 0; column < columns; ++column)
                DrawGlyph(ctx, font, column, line, static_cast<unsigned char>(m_acText[line * columns + column]));
        return;
    }
    // Without a font for selected characters the plain one is used, and the selection then cannot
    // be seen.
    CHfcBmp* selected = m_sParam.pBmpCharSelected != nullptr ? m_sParam.pBmpCharSelected : font;
    const int length = GetLength();
    // Only what fits the field is drawn: a longer limit never draws outside it.
    for (int column = 0; column < columns; ++column) {
        if (column < length) {
            const bool inSelection = column >= m_iSelStart && column < m_iSelEnd;
            DrawGlyph(ctx, inSelection ? selected : font, column, 0, static_cast<unsigned char>(m_acEditBuf[column]));
        } else {
            DrawGlyph(ctx, font, column, 0, 0);
        }
    }
    // Glyph 1 is the caret and is drawn last, over the character in its cell. In a full field of
    // 10 columns the caret can stand at 10, where no cell is left, so it is not drawn.
    if (IsCaretShown() && m_iCaret < columns)
        DrawGlyph(ctx, font, m_iCaret, 0, 1);
}

void CHfcCtrlOldCharEditText::Erase(CHfcDrawContext* ctx)
{
    if (ctx != nullptr)
        DrawBackground(ctx);
}

// The advance and the glyph height stay as Create set them, so the new font must have the same
// cell layout.
void CHfcCtrlOldCharEditText::SetBmpChar(CHfcBmp* font)
{
    m_sParam.pBmpChar = font;
    SetDirty(true);
}

void CHfcCtrlOldCharEditText::SetBmpCharSelected(CHfcBmp* font)
{
    m_sParam.pBmpCharSelected = font;
    SetDirty(true);
}

void CHfcCtrlOldCharEditText::SetBmpBack(CHfcBmp* back, int x, int y)
{
    m_sParam.pBmpBack = back;
    m_sParam.iBackX = x;
    m_sParam.iBackY = y;
    SetDirty(true);
}

void CHfcCtrlOldCharEditText::SetBackColor(unsigned int colour)
{
    m_sParam.uBackColor = colour;
    SetDirty(true);
}

void CHfcCtrlOldCharEditText::SetBackColorSelected(unsigned int colour)
{
    // No redraw, since this colour is only stored.
    m_sParam.uSelectColor = colour;
}

// ---- mouse

bool CHfcCtrlOldCharEditText::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (m_bEditing) {
        // The press is the field's own: the caret goes to the pressed column.
        if (CHfcWindow* window = GetParentWindow(); window != nullptr && m_pHiddenEdit != nullptr)
            window->SetFocus(m_pHiddenEdit.get());
        CaptureMouse();
        m_iCaret = ColumnOf(x);
        // Also sets the anchor, from which OnHfcMouseMove stretches the selection while the button
        // is held.
        ClearSelection();
        SetCursorPos(m_iCaret);
        return true;
    }
    // A press that reaches the field while it still holds the capture ends
    // the earlier drag first.
    ReleaseMouseCapture();
    // Set after the capture is released, because OnHfcMouseLostCapture clears it.
    m_bPressed = true;
    m_iPressTime = 0;
    ReleaseKeySingletonFocus();
    if (OfferLButtonDown(x, y, modifiers)) {
        // The listener took the press, so no drag and no edit begin, but the press still counts
        // towards a long press and needs the timer.
        UpdateIdleTimer();
        return true;
    }
    TakeDefaultOnCommand(modifiers);
    m_sPressPoint = tagHfcPoint{x, y};
    // Read after TakeDefaultOnCommand, so the drag starts from the value which that call leaves.
    m_iAccum = m_iLastReported = GetIntValue();
    m_bDragEdit = true;
    ReportBeginEdit();
    CaptureMouse();
    UpdateIdleTimer();
    return true;
}

bool CHfcCtrlOldCharEditText::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    if (m_bEditing) {
        if (CHfcMouse::sm_pInstance != nullptr)
            CHfcMouse::sm_pInstance->SetCursorById(kCursorIBeam);
        if (HasMouseCapture()) {
            // The anchor stays where the press put it: with anchor 5, a move to column 2 selects 2
            // to 5.
            m_iCaret = ColumnOf(x);
            m_iSelStart = std::min(m_iCaret, m_iSelAnchor);
            m_iSelEnd = std::max(m_iCaret, m_iSelAnchor);
            SetCursorPos(m_iCaret);
        }
        return true;
    }
    // Any move ends the long-press count.
    if (x != m_sPressPoint.x || y != m_sPressPoint.y)
        m_iPressTime = kLongPressMs;
    if (OfferMouseMove(x, y, modifiers))
        return true;
    if (!HasMouseCapture())
        return true;
    // Shift drags by 1 unit per pixel instead of iDragStep. The sum is kept apart from the clipped
    // value that is reported.
    m_iAccum = CHfcCtrlKnob::LinearDrag(m_iAccum, m_sPressPoint.y, y, (modifiers & 1) ? 1 : m_sParam.iDragStep);
    const int v = ClipInt(m_iAccum, GetMinIntValue(), GetMaxIntValue());
    // Small moves, or moves beyond the end of the range, that give the same clipped value are not
    // reported again.
    if (v != m_iLastReported) {
        m_iLastReported = v;
        ReportIntValue(v);
    }
    // The next move is measured from here, so each one adds only its own distance.
    m_sPressPoint = tagHfcPoint{x, y};
    return true;
}

bool CHfcCtrlOldCharEditText::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers)
{
    if (m_bEditing) {
        if (CHfcMouse::sm_pInstance != nullptr)
            CHfcMouse::sm_pInstance->SetCursorById(kCursorIBeam);
        ReleaseMouseCapture();
        return true;
    }
    m_bPressed = false;
    OfferLButtonUp(x, y, modifiers);
    // Releasing the capture is what ends the drag's edit, through OnHfcMouseLostCapture, so the
    // listener is offered the button first.
    ReleaseMouseCapture();
    UpdateIdleTimer();
    return true;
}

bool CHfcCtrlOldCharEditText::OnHfcMouseLostCapture(CHfcMouse*)
{
    m_bPressed = false;
    UpdateIdleTimer();
    // Only a drag that began an edit ends one.
    if (m_bDragEdit) {
        // Cleared before the reports, so that losing the capture again from within them does not
        // end the edit twice.
        m_bDragEdit = false;
        ReportEndEdit();
        ReportLostCapture();
    }
    return true;
}

bool CHfcCtrlOldCharEditText::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int modifiers)
{
    if (m_bEditing) {
        if (CHfcWindow* window = GetParentWindow(); window != nullptr && m_pHiddenEdit != nullptr)
            window->SetFocus(m_pHiddenEdit.get());
        // Selects the whole line; the caret then goes to its end, as in EnterEdit.
        SetSelectionAll();
        SetCursorPos(m_iSelEnd);
        return true;
    }
    OfferLButtonDoubleClick(x, y, modifiers);
    return true;
}

bool CHfcCtrlOldCharEditText::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    // While the field types, a right press is not offered to the listener and is returned as not
    // handled.
    if (m_bEditing)
        return false;
    return OfferRButtonDown(x, y, modifiers);
}
