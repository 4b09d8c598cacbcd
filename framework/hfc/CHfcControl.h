// Base of every control: a rectangle inside one layer that draws itself into
// the layer's back buffer, takes mouse, key, key-focus and drag input, and
// holds a value in three forms (float, int, pointer). A control never changes
// a model: it reports every user action to its one listener (normally the
// page that owns it), which decides and sets the control back.
//
// Life: constructed (not created, hidden, disabled, dirty) -> a control
// class's own Create(param, id, data) (created, enabled, dirty) -> the owner
// sets the listener, adds the control to a layer and calls Show -> value
// changes, moves, hides and shows -> Destroy -> deleted. The layer does not
// own its controls; the owner removes or destroys them before deleting them.
//
// Redraw: a change only marks the control dirty. Update(force, now) draws a
// dirty (or forced) visible control into its layer's back buffer, or erases a
// control that was hidden, and copies only the control's own area to the
// window: the page's tick redraws what changed and nothing else.
//
// Mouse: a control that takes the capture on a press receives the following
// moves and the release as global calls in screen coordinates, which the base
// turns into control coordinates. OnHfcMouseLostCapture is where a control
// ends the edit it began: every way of losing the capture (the release, a new
// holder, the window deactivated, the control hidden, disabled or destroyed)
// ends there, so an edit never outlives its capture and a control that can no
// longer be used never swallows later presses.
//
// Threads: main thread only; the base takes no lock. Nothing here throws.
#pragma once
#include "framework/hfc/CHfcControlListener.h"
#include "framework/hfc/CHfcDragListener.h"
#include "framework/hfc/CHfcKeyFocusListener.h"
#include "framework/hfc/CHfcKeyListener.h"
#include "framework/hfc/CHfcMouseListener.h"
#include "framework/hfc/HfcRect.h"

class CHfcBmp;
class CHfcDragFlavor;
class CHfcDrawContext;
class CHfcWindow;
class CHfcWindowLayer;

class CHfcControl : public CHfcMouseListener,
                    public CHfcKeyListener,
                    public CHfcKeyFocusListener,
                    public CHfcDragListener {
public:
    // The drag mode of every knob: 0 absolute angle, 1 relative circular,
    // 2 linear vertical. The application sets it from its settings (the
    // framework reads no settings); a change takes effect at the next press.
    static int sm_iGlobalKnobMode;
    // Stores the mode clipped to 0..2.
    static void SetGlobalKnobMode(int mode);

    // Theme cursors the controls use (the mouse service's numbers).
    static constexpr int kCursorArrow = 0;
    static constexpr int kCursorIBeam = 4;
    static constexpr int kCursorPointingHand = 10;

    // A press held this long without a move is a long press.
    static constexpr int kLongPressMs = 500;

    CHfcControl();
    CHfcControl(const CHfcControl&) = delete;
    CHfcControl& operator=(const CHfcControl&) = delete;
    ~CHfcControl() override;

    // Captured input: the window point becomes a control point and goes to
    // the local handler. The button forms do nothing and return false while
    // the control is disabled (and then give up a capture it still holds);
    // moves are passed on whatever the enabled state.
    using CHfcMouseListener::OnHfcMouseLButtonDoubleClickGlobal;
    using CHfcMouseListener::OnHfcMouseLButtonDownGlobal;
    using CHfcMouseListener::OnHfcMouseLButtonUpGlobal;
    using CHfcMouseListener::OnHfcMouseMoveGlobal;
    bool OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;

    virtual void Initialize() {}
    // Releases the key focus of both kinds and the mouse capture when this
    // control holds them, leaves the parent layer, and clears the rectangle
    // and the created flag. Controls that own buffers override it and end by
    // calling the base.
    virtual void Destroy();
    // False when not created or not parented (the rectangle still moves).
    virtual bool Move(int x, int y, bool dirty);
    virtual bool Resize(int width, int height, bool dirty);
    // When visible: clears the rectangle.
    virtual void Draw(CHfcDrawContext* ctx);
    // The focus mark: L-shaped corner strokes with focus margin 0, else as
    // many rings outside the rectangle, the outermost the most opaque.
    virtual void DrawFocus(CHfcDrawContext* ctx);
    virtual void Erase(CHfcDrawContext*) {}
    // The redraw protocol: draw (dirty or forced, visible) or erase (hidden
    // since the last update), then copy the area to the window, at once with
    // `now`, else into the window's pending update region.
    virtual void Update(bool force, bool now);
    virtual void SetDirty(bool dirty) { m_bDirty = dirty; }
    virtual bool IsDirty() { return m_bDirty; }
    // The periodic entry point; controls with timed behaviour override OnIdle.
    virtual void Idle(int ms) { OnIdle(ms); }
    virtual void OnIdle(int) { Update(false, false); }
    virtual void SetBackBmp(CHfcBmp*, bool) {}
    virtual void Show(bool dirty);
    // A visible control is erased at the next Update; hiding gives up the
    // mouse capture.
    virtual void Hide(bool dirty);

    // The window's text-entry focus (CHfcKeyFocus): set and lost focus are
    // told to the listener; keys are offered to the listener first, then to
    // the control's own OnKey... hooks.
    void OnHfcKeySetFocus(CHfcKeyFocus* focus) override;
    void OnHfcKeyLostFocus(CHfcKeyFocus* focus) override;
    bool OnHfcKeyDown(CHfcKeyFocus* focus, int charCode, int keyCode, int modifiers) override;
    bool OnHfcKeyRepeat(CHfcKeyFocus* focus, int charCode, int keyCode, int modifiers) override;
    bool OnHfcKeyUp(CHfcKeyFocus* focus, int charCode, int keyCode, int modifiers) override;
    bool OnHfcKeyChar(CHfcKeyFocus* focus, int charCode) override;
    // Whether the window point lies inside the control.
    bool OnHfcKeyIsPointInside(CHfcKeyFocus* focus, int x, int y) override;
    using CHfcKeyListener::OnHfcKeyChar;
    using CHfcKeyListener::OnHfcKeyDown;
    using CHfcKeyListener::OnHfcKeyLostFocus;
    using CHfcKeyListener::OnHfcKeyUp;

    // The value in its three forms. The base stores without clamping and
    // without marking dirty; controls clamp and redraw in their overrides.
    virtual float GetFloatValue() { return m_fValue; }
    virtual void SetFloatValue(float value, bool) { m_fValue = value; }
    virtual float GetMinFloatValue() { return m_fMinValue; }
    virtual void SetMinFloatValue(float value) { m_fMinValue = value; }
    virtual float GetMaxFloatValue() { return m_fMaxValue; }
    virtual void SetMaxFloatValue(float value) { m_fMaxValue = value; }
    virtual int GetIntValue() { return m_iValue; }
    virtual void SetIntValue(int value, bool) { m_iValue = value; }
    virtual int GetMinIntValue() { return m_iMinValue; }
    virtual void SetMinIntValue(int value, bool) { m_iMinValue = value; }
    virtual int GetMaxIntValue() { return m_iMaxValue; }
    virtual void SetMaxIntValue(int value, bool) { m_iMaxValue = value; }
    virtual void* GetPtrValue() { return nullptr; }
    virtual void SetPtrValue(void*, bool) {}
    // A control's own numbered settings; the base has none.
    virtual bool GetParameter(int, void**) { return false; }
    virtual void SetParameter(int, int, void*, bool) {}
    // Called by the layer that drops the control.
    virtual void OnRemoveFromParent(CHfcWindowLayer*) { m_pParent = nullptr; }

    // Hooks, empty in the base.
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFocused() {}
    virtual void OnLostFocus() {}
    virtual void OnKeySetFocus() {}
    virtual void OnKeyLostFocus() {}
    virtual bool OnKeyDown(int, int, int) { return false; }
    virtual bool OnKeyRepeat(int, int, int) { return false; }
    virtual bool OnKeyUp(int, int, int) { return false; }
    virtual bool OnKeyChar(int) { return false; }

    // What every control class's Create does for the base: the rectangle (and
    // the focus rectangle around it), id and data word, created, enabled and
    // dirty. A new control stays hidden until its owner calls Show.
    void CreateBase(int x, int y, int width, int height, int id, int data);

    // Window key focus through the parent layer; index -1 releases it. Only
    // when created and parented.
    void SetFocus(int index);
    void ReleaseFocus();
    void ReleaseFocus(CHfcKeyFocusListener* listener);
    bool IsFocused();
    // Window point to control point and back (through the parent layer).
    bool GlobalToLocal(tagHfcPoint* point);
    bool LocalToGlobal(tagHfcPoint* point);
    void SetBackColor(unsigned int colour, bool dirty);
    // The long-press counter: adds ms to the press time and tells the
    // listener OnHfcCtrlMouseLButtonLongDown once when it reaches 500 ms.
    void UpdateMouseDownCounter(int ms);
    // Shows the press cursor when one is set (cursor id 0 or more).
    void SetMouseCursorForMouseDown();
    // Drag acceleration from the time since the previous call: 1.0 up to
    // 100 ms, 50 / e ms up to 1600 ms, 1/32 beyond; 1.0 when the clock did
    // not advance. The At form takes the clock reading (for the tests).
    float GetMouseDeltaRatio();
    float GetMouseDeltaRatioAt(unsigned int nowMs);
    // delta x 0.1 with Shift, else delta x GetMouseDeltaRatio().
    float GetMouseDelta(int delta, int modifiers);
    // On a change of state only (when created); disabling gives up the
    // mouse capture.
    void Enable(bool dirty);
    void Disable(bool dirty);
    // Width of the focus frame (negative as 0); the focus rectangle follows.
    void SetFocusMergin(int margin);

    // Mouse capture with the parent layer's window. Capturing again while
    // holding the capture tells this control that it lost it first (the
    // mouse service's rule); releasing ends the edit in OnHfcMouseLostCapture.
    bool HasMouseCapture() const;
    void CaptureMouse();
    void ReleaseMouseCapture();
    // Takes the key singleton's focus away from whoever holds it, without a
    // call (what a control does when it is pressed).
    static void ReleaseKeySingletonFocus();

    const tagHfcRect& GetRect() const { return m_sRect; }
    const tagHfcRect& GetFocusRect() const { return m_sFocusRect; }
    int GetWidth() const { return m_sRect.right - m_sRect.left; }
    int GetHeight() const { return m_sRect.bottom - m_sRect.top; }
    CHfcWindowLayer* GetParent() const { return m_pParent; }
    void SetParent(CHfcWindowLayer* layer) { m_pParent = layer; }
    // The parent layer's window, or null.
    CHfcWindow* GetParentWindow() const;
    bool IsCreated() const { return m_bCreated; }
    bool IsVisible() const { return m_bVisible; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsFocusable() const { return m_bFocusable; }
    void SetFocusable(bool focusable) { m_bFocusable = focusable; }
    bool IsDragInside() const { return m_bDragInside; }
    void SetDragInside(bool inside) { m_bDragInside = inside; }
    int GetId() const { return m_iId; }
    int GetData() const { return m_iData; }
    void SetListener(CHfcControlListener* listener) { m_pListener = listener; }
    CHfcControlListener* GetListener() const { return m_pListener; }
    unsigned int GetBackColor() const { return m_uBackColor; }
    // Theme cursor shown while the control is pressed; -1 none.
    int GetCursorId() const { return m_iCursorId; }
    void SetCursorId(int id) { m_iCursorId = id; }
    unsigned int GetFocusColor() const { return m_uFocusColor; }
    void SetFocusColor(unsigned int colour) { m_uFocusColor = colour; }
    int GetFocusIndex() const { return m_iFocusIndex; }
    int GetFocusMargin() const { return m_iFocusMargin; }
    void SetFocusFrameOpenAtBottom(bool open) { m_bFocusOpenBottom = open; }
    float GetDisabledAlpha() const { return m_fDisabledAlpha; }
    void SetDisabledAlpha(float alpha) { m_fDisabledAlpha = alpha; }
    int GetPressTime() const { return m_iPressTime; }

    // The height of one frame of a strip of `frames` frames stacked
    // vertically; a count below 1 counts as 1 and a null strip gives 0.
    static int StripFrameHeight(const CHfcBmp* strip, int frames);

protected:
    // Listener calls, skipped without a listener; the offers return whether
    // the listener consumed the event.
    void ReportIntValue(int value);
    void ReportPtrValue(void* value);
    void ReportBeginEdit();
    void ReportEndEdit();
    void ReportLostCapture();
    // OnHfcCtrlEvent; false without a listener.
    bool ReportEvent(int event, int value, void* ptr);
    bool OfferLButtonDown(int x, int y, int modifiers);
    bool OfferLButtonDoubleClick(int x, int y, int modifiers);
    bool OfferLButtonUp(int x, int y, int modifiers);
    bool OfferRButtonDown(int x, int y, int modifiers);
    bool OfferRButtonUp(int x, int y, int modifiers);
    bool OfferMouseMove(int x, int y, int modifiers);
    bool OfferWheel(int x, int y, int axis, int delta, int modifiers);
    bool OfferDragEnter(CHfcDragFlavor* flavor, int x, int y, int modifiers, int* effect);
    bool OfferDragIn(CHfcDragFlavor* flavor, int x, int y, int modifiers, int* effect);
    bool OfferDragLeave();
    bool OfferDragReceive(CHfcDragFlavor* flavor, int x, int y, int modifiers, int* effect);
    // Asks the listener for a default int value; false when it gave none.
    bool AskDefaultIntValue(int* value);
    // A Command-press (modifier 2): the listener's default int value, when it
    // gives one, becomes the value (SetIntValue with a redraw); true then.
    bool TakeDefaultOnCommand(int modifiers);

    // Drawing into the rectangle: the rectangle-sized area of `back` at
    // (srcX, srcY), nothing without a back image; the same or, without one,
    // a cleared rectangle; frame `frame` of a vertical strip (frames as high
    // as the control), at `alpha` below 1.0 through CopyBmpAlpha.
    void DrawBackImage(CHfcDrawContext* ctx, CHfcBmp* back, int srcX, int srcY);
    void DrawBackOrClear(CHfcDrawContext* ctx, CHfcBmp* back, int srcX, int srcY);
    void DrawStripFrame(CHfcDrawContext* ctx, CHfcBmp* strip, int frame, float alpha = 1.0f);

    tagHfcRect m_sRect;
    tagHfcRect m_sFocusRect;
    int m_iId;
    int m_iData;
    CHfcControlListener* m_pListener;
    CHfcWindowLayer* m_pParent;
    float m_fValue;
    float m_fMinValue;
    float m_fMaxValue;
    int m_iValue;
    int m_iMinValue;
    int m_iMaxValue;
    bool m_bCreated;
    bool m_bVisible;
    bool m_bEnabled;
    bool m_bFocusable;
    bool m_bDirty;
    bool m_bErasePending;
    int m_iPressTime;
    unsigned int m_uBackColor;
    int m_iCursorId;
    bool m_bDragInside;
    unsigned int m_uFocusColor;
    int m_iFocusIndex;
    float m_fDisabledAlpha;
    unsigned int m_uLastDragTime;
    int m_iFocusMargin;
    bool m_bFocusOpenBottom;

private:
    void UpdateFocusRect();
};
