// Base of every control: a rectangle inside one layer that draws itself into
// the layer's back buffer and reports user actions to its listener.
// This holds what the layers and windows rely on: geometry, visibility and
// enabling, the redraw protocol, focus, captured mouse input and drag flags.
#pragma once
#include "framework/hfc/CHfcDragListener.h"
#include "framework/hfc/CHfcKeyFocusListener.h"
#include "framework/hfc/CHfcKeyListener.h"
#include "framework/hfc/CHfcMouseListener.h"
#include "framework/hfc/HfcRect.h"

class CHfcBmp;
class CHfcControl;
class CHfcDrawContext;
class CHfcWindowLayer;

class CHfcControlListener
{
public:
    virtual ~CHfcControlListener() = default;
    virtual void OnHfcCtrlFloatValueChanged(CHfcControl*, float) {}
    virtual void OnHfcCtrlIntValueChanged(CHfcControl*, int) {}
    virtual void OnHfcCtrlPtrValueChanged(CHfcControl*, void*) {}
    virtual bool OnHfcCtrlDefaultFloatValueRequired(CHfcControl*, float*) { return false; }
    virtual bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int*) { return false; }
    virtual bool OnHfcCtrlDefaultPtrValueRequired(CHfcControl*, void*) { return false; }
    virtual void OnHfcCtrlBeginEdit(CHfcControl*) {}
    virtual void OnHfcCtrlEndEdit(CHfcControl*) {}
    virtual bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonLongDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonLongDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMove(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLostCapture(CHfcControl*) { return false; }
    virtual bool OnHfcCtrlMouseWheelMoved(CHfcControl*, int, int, int, int, int) { return false; }
    virtual bool OnHfcCtrlDragTrackingEnterControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcCtrlDragTrackingInControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) { return false; }
    virtual bool OnHfcCtrlDragReceive(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcCtrlKeyGetFocus(CHfcControl*) { return false; }
    virtual void OnHfcCtrlKeySetFocus(CHfcControl*) {}
    virtual void OnHfcCtrlKeyLostFocus(CHfcControl*) {}
    virtual bool OnHfcCtrlKeyDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlKeyRepeat(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlKeyUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlKeyChar(CHfcControl*, int) { return false; }
    virtual bool OnHfcCtrlEvent(CHfcControl*, int, int, void*) { return false; }
};

class CHfcControl : public CHfcMouseListener,
                    public CHfcKeyListener,
                    public CHfcKeyFocusListener,
                    public CHfcDragListener
{
public:
    CHfcControl();
    ~CHfcControl() override;

    using CHfcMouseListener::OnHfcMouseLButtonDownGlobal;
    using CHfcMouseListener::OnHfcMouseLButtonDoubleClickGlobal;
    using CHfcMouseListener::OnHfcMouseLButtonUpGlobal;
    using CHfcMouseListener::OnHfcMouseMoveGlobal;
    bool OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;

    virtual void Initialize() {}
    virtual void Destroy();
    virtual bool Move(int x, int y, bool dirty);
    virtual bool Resize(int width, int height, bool dirty);
    virtual void Draw(CHfcDrawContext* ctx);
    virtual void DrawFocus(CHfcDrawContext* ctx);
    virtual void Erase(CHfcDrawContext*) {}
    virtual void Update(bool force, bool now);
    virtual void SetDirty(bool dirty) { m_bDirty = dirty; }
    virtual bool IsDirty() { return m_bDirty; }
    virtual void Idle(int ms) { OnIdle(ms); }
    virtual void OnIdle(int) { Update(false, false); }
    virtual void SetBackBmp(CHfcBmp*, bool) {}
    virtual void Show(bool dirty);
    virtual void Hide(bool dirty);

    void OnHfcKeySetFocus(CHfcKeyFocus* focus) override;
    void OnHfcKeyLostFocus(CHfcKeyFocus* focus) override;
    bool OnHfcKeyDown(CHfcKeyFocus* focus, int charCode, int keyCode, int modifiers) override;
    bool OnHfcKeyRepeat(CHfcKeyFocus* focus, int charCode, int keyCode, int modifiers) override;
    bool OnHfcKeyUp(CHfcKeyFocus* focus, int charCode, int keyCode, int modifiers) override;
    bool OnHfcKeyChar(CHfcKeyFocus* focus, int charCode) override;
    bool OnHfcKeyIsPointInside(CHfcKeyFocus* focus, int x, int y) override;
    using CHfcKeyListener::OnHfcKeyDown;
    using CHfcKeyListener::OnHfcKeyUp;
    using CHfcKeyListener::OnHfcKeyChar;
    using CHfcKeyListener::OnHfcKeyLostFocus;

    virtual float GetFloatValue() { return m_fValue; }
    virtual void SetFloatValue(float v, bool) { m_fValue = v; }
    virtual int GetIntValue() { return m_iValue; }
    virtual void SetIntValue(int v, bool) { m_iValue = v; }
    virtual void* GetPtrValue() { return nullptr; }
    virtual void SetPtrValue(void*, bool) {}
    virtual void OnRemoveFromParent(CHfcWindowLayer*) { m_pParent = nullptr; }

    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnKeySetFocus() {}
    virtual void OnKeyLostFocus() {}
    virtual bool OnKeyDown(int, int, int) { return false; }
    virtual bool OnKeyRepeat(int, int, int) { return false; }
    virtual bool OnKeyUp(int, int, int) { return false; }
    virtual bool OnKeyChar(int) { return false; }

    // What a stock control's Create does for the base.
    void CreateBase(int x, int y, int width, int height, int id, int data);
    void SetFocus(int index);
    void ReleaseFocus();
    bool IsFocused();
    bool GlobalToLocal(tagHfcPoint* point);
    bool LocalToGlobal(tagHfcPoint* point);
    void Enable(bool dirty);
    void Disable(bool dirty);

    const tagHfcRect& GetRect() const { return m_sRect; }
    int GetWidth() const { return m_sRect.right - m_sRect.left; }
    int GetHeight() const { return m_sRect.bottom - m_sRect.top; }
    CHfcWindowLayer* GetParent() const { return m_pParent; }
    void SetParent(CHfcWindowLayer* layer) { m_pParent = layer; }
    bool IsCreated() const { return m_bCreated; }
    bool IsVisible() const { return m_bVisible; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsDragInside() const { return m_bDragInside; }
    void SetDragInside(bool inside) { m_bDragInside = inside; }
    int GetId() const { return m_iId; }
    void SetListener(CHfcControlListener* listener) { m_pListener = listener; }
    CHfcControlListener* GetListener() const { return m_pListener; }

protected:
    tagHfcRect m_sRect;
    tagHfcRect m_sFocusRect;
    int m_iId;
    int m_iData;
    CHfcControlListener* m_pListener;
    CHfcWindowLayer* m_pParent;
    float m_fValue;
    int m_iValue;
    bool m_bCreated;
    bool m_bVisible;
    bool m_bEnabled;
    bool m_bDirty;
    bool m_bErasePending;
    bool m_bDragInside;
    int m_iFocusIndex;
    int m_iFocusMargin;
};
