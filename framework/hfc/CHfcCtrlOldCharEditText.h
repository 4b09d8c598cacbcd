// A text field drawn with a bitmap font of 128 glyphs, for numbers and names
// on the editing pages. Normally it only shows its text and is a vertical
// drag control for a number (as the knob's linear mode); a press held still
// for 500 ms is reported as a long press. EnterEdit switches it to typing:
// a hidden edit control takes the window's keyboard focus and hands the raw
// keys to the field, which edits its own line with a caret and a selection.
// Return commits (the listener gets the typed text through
// OnHfcCtrlPtrValueChanged), Escape cancels (OnHfcCtrlEvent 0 with the int
// value and the shown text); neither changes the shown text: the page does.
//
// Typing inserts printable characters only (32 to 126) and never more than
// the field has columns (the edit limit counts the terminator). The caret
// blinks with a 500 ms period and shows for the first 250 ms after every
// edit. While the field types or is pressed it runs an idle timer of its own
// that feeds OnIdle; otherwise no timer runs.
//
// Threads: main thread only.
#pragma once
#include <memory>
#include <vector>

#include "framework/hfc/CHfcControl.h"

struct PlatTimer;

struct tagHfcCtrlOldCharEditTextParam {
    int iX;
    int iY;
    int iWidth;         // 0: advance x columns
    int iHeight;        // 0: glyph height x lines
    CHfcBmp* pBmpChar;  // required: 128 glyphs, code c at y = c x glyph height
    CHfcBmp* pBmpBack;  // 0: none
    int iBackX;         // source point of the field in the back image
    int iBackY;
    int iAdvance;     // 0: the font's width
    int iCharHeight;  // 0: the font's height / 128
    int iLines;       // at least 1
    int iColumns;     // at least 1
    int iMin;         // range of the dragged value
    int iMax;
    int iDragStep;              // units per pixel of drag
    CHfcBmp* pBmpCharSelected;  // selected characters while typing; 0: the font
    unsigned int uSelectColor;  // kept, not drawn
    unsigned int uBackColor;    // 0xAARRGGBB; 0: none
};

class CHfcCtrlOldCharEditText : public CHfcControl {
public:
    // The edit buffer's size, its terminator included.
    static constexpr int kEditBufSize = 1024;
    // The caret shows for the first half of each blink cycle.
    static constexpr int kBlinkHalfMs = 250;
    static constexpr int kBlinkCycleMs = 500;

    CHfcCtrlOldCharEditText();
    ~CHfcCtrlOldCharEditText() override;

    // The key singleton's operations while the field types.
    using CHfcControl::OnHfcKeyChar;
    using CHfcControl::OnHfcKeyLostFocus;
    // A key through the key singleton: typed while the hidden edit control
    // does not hold the keyboard focus; while it does, every typing key came
    // through it and what reaches the key singleton is the window's.
    bool OnHfcKeyChar(CHfcKey* key, int code, int modifiers) override;
    // One typed key: 8 backspace, 9 a space, 13 commit, 27 cancel, 28 to 31
    // the arrows (Shift, bit 1, extends the selection), printable characters
    // inserted; control codes and codes above 127 are dropped. True for
    // every key while typing.
    bool EditKey(int code, int modifiers);
    // The field becomes the key singleton's listener: typing starts.
    bool OnHfcKeyGetFocus(CHfcKey* key) override;
    // The keyboard focus went elsewhere: typing ends without a commit.
    bool OnHfcKeyLostFocus(CHfcKey* key) override;

    // False, creating nothing, without a record or font, with fewer than one
    // column or line.
    bool Create(const tagHfcCtrlOldCharEditTextParam* param, int id, int data);
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // The background only.
    void Erase(CHfcDrawContext* ctx) override;
    void OnIdle(int ms) override;
    // Typing ends when the field leaves its layer: the window's keyboard
    // focus never stays with a field that has no window.
    void OnRemoveFromParent(CHfcWindowLayer* layer) override;
    // The shown text (a zero-terminated string: its first line), or while
    // typing the edit line. SetPtrValue takes a const char*: while typing it
    // replaces the edit line, else the start of the shown text.
    void* GetPtrValue() override;
    void SetPtrValue(void* text, bool dirty) override;

    using CHfcControl::OnHfcMouseLButtonDoubleClick;
    using CHfcControl::OnHfcMouseLButtonDown;
    using CHfcControl::OnHfcMouseLButtonUp;
    using CHfcControl::OnHfcMouseMove;
    using CHfcControl::OnHfcMouseRButtonDown;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    // Starts typing with `text` (null: the shown text), caret at the end and
    // everything selected. False when already typing or when the field has
    // no window to take the keyboard focus in.
    bool EnterEdit(const char* text);
    // Ends typing without a commit and without a lost-focus report.
    void LeaveEdit();
    bool IsEditing() const { return m_bEditing; }

    // While typing: start clamped to the line, end to start .. the length.
    void SetSelection(int start, int end);
    void SetSelectionAll();
    // The caret shows at once; a position off the line is ignored.
    void SetCursorPos(int position);
    void SetEditBuf(const char* text);
    // The edit limit, terminator included, kept within 1 .. 1024.
    void SetEditBufLen(int length);
    const char* GetEditBuf() const { return m_acEditBuf.data(); }
    int GetEditBufLen() const { return m_iEditLimit; }
    const char* GetShownText() const { return m_acText.empty() ? "" : m_acText.data(); }
    int GetCursorPos() const { return m_iCaret; }
    int GetSelectionStart() const { return m_iSelStart; }
    int GetSelectionEnd() const { return m_iSelEnd; }
    bool IsCaretShown() const { return m_iBlinkPhase < kBlinkHalfMs; }
    bool IsPressed() const { return m_bPressed; }
    // Whether the field runs its idle timer now.
    bool HasIdleTimer() const { return m_pIdleTimer != nullptr; }

    void SetBmpChar(CHfcBmp* font);
    void SetBmpCharSelected(CHfcBmp* font);
    void SetBmpBack(CHfcBmp* back, int x, int y);
    using CHfcControl::SetBackColor;
    void SetBackColor(unsigned int colour);
    void SetBackColorSelected(unsigned int colour);
    const tagHfcCtrlOldCharEditTextParam& GetParam() const { return m_sParam; }

protected:
    class CHiddenEdit;
    friend class CHiddenEdit;
    static const tagHfcCtrlOldCharEditTextParam sm_sDefaultParam;

    // A raw key of the hidden edit control (Mac character codes); false
    // when it is left to the window.
    bool OnRawKey(int charCode, int modifiers);
    // The hidden control lost the keyboard focus.
    void OnHiddenLostFocus();
    bool HiddenEditHasFocus();
    int GetLength() const;
    int ColumnOf(int x) const;
    bool HasSelection() const { return m_iSelStart != m_iSelEnd; }
    void ClearSelection();
    void DeleteRange(int from, int to);
    void Insert(char c);
    void MoveCaret(int caret, bool extend);
    void DrawBackground(CHfcDrawContext* ctx);
    void DrawGlyph(CHfcDrawContext* ctx, CHfcBmp* font, int column, int line, int code);
    // Runs the idle timer while typing or pressed, and only then.
    void UpdateIdleTimer();
    void OnIdleTimer(int phase);

    tagHfcCtrlOldCharEditTextParam m_sParam;
    std::vector<char> m_acText;
    bool m_bEditing;
    std::vector<char> m_acEditBuf;
    int m_iEditLimit;
    int m_iCaret;
    int m_iBlinkPhase;
    tagHfcPoint m_sPressPoint;
    int m_iAccum;
    int m_iLastReported;
    bool m_bPressed;
    // A drag edit was begun and not yet ended.
    bool m_bDragEdit;
    int m_iSelAnchor;
    int m_iSelStart;
    int m_iSelEnd;
    // LeaveEdit takes the focus away quietly.
    bool m_bLeaving;
    std::unique_ptr<CHiddenEdit> m_pHiddenEdit;
    PlatTimer* m_pIdleTimer;
    unsigned int m_uLastIdleMs;
};
