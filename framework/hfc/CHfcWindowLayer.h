// A rectangle of a window with its own back buffer and an ordered list of
// controls. Controls draw into the back buffer; the layer copies changed
// areas to its window, which composes the visible layers bottom-up. The layer
// routes mouse and drag input to its controls.
#pragma once
#include <vector>

#include "framework/hfc/CHfcDragListener.h"
#include "framework/hfc/CHfcKeyFocusListener.h"
#include "framework/hfc/CHfcKeyListener.h"
#include "framework/hfc/CHfcMouseListener.h"
#include "framework/hfc/HfcRect.h"

class CHfcControl;
class CHfcOffscreenContext;
class CHfcWindow;

class CHfcWindowLayer : public CHfcMouseListener,
                        public CHfcKeyListener,
                        public CHfcDragListener,
                        public CHfcKeyFocusListener {
public:
    CHfcWindowLayer();
    CHfcWindowLayer(const CHfcWindowLayer&) = delete;
    CHfcWindowLayer& operator=(const CHfcWindowLayer&) = delete;
    ~CHfcWindowLayer() override;

    // Captured input arrives in screen coordinates and goes to the pre-handlers.
    using CHfcMouseListener::OnHfcMouseLButtonDoubleClickGlobal;
    using CHfcMouseListener::OnHfcMouseLButtonDownGlobal;
    using CHfcMouseListener::OnHfcMouseLButtonUpGlobal;
    using CHfcMouseListener::OnHfcMouseMButtonDoubleClickGlobal;
    using CHfcMouseListener::OnHfcMouseMButtonDownGlobal;
    using CHfcMouseListener::OnHfcMouseMButtonUpGlobal;
    using CHfcMouseListener::OnHfcMouseMoveGlobal;
    using CHfcMouseListener::OnHfcMouseRButtonDoubleClickGlobal;
    using CHfcMouseListener::OnHfcMouseRButtonDownGlobal;
    using CHfcMouseListener::OnHfcMouseRButtonUpGlobal;
    using CHfcMouseListener::OnHfcMouseWheelMoved;
    bool OnHfcMouseLButtonDownGlobal(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseLButtonUpGlobal(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseRButtonDownGlobal(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseRButtonUpGlobal(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseMButtonDownGlobal(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseMButtonUpGlobal(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseMoveGlobal(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseWheelMovedGlobal(CHfcMouse* m, int x, int y, int axis, int delta, int mod) override;

    virtual bool Create(int x, int y, int width, int height, CHfcWindow* window);
    virtual bool Destroy();
    virtual bool Resize(int width, int height, bool redraw);
    virtual void Move(int x, int y, bool now);
    virtual bool Show(bool now);
    virtual bool Hide(bool now);
    virtual bool AddControl(CHfcControl* control, bool redraw);
    virtual bool RemoveControl(CHfcControl* control, bool unused);
    virtual void RemoveAllControls();
    virtual void Update(const tagHfcRect* rect);
    virtual void Update();
    virtual bool OnCreate() { return true; }
    virtual bool OnDestroy() { return true; }
    virtual void OnRemoveFromParent(CHfcWindow* window);
    virtual void OnSizeChanging(int*, int*) {}
    virtual void OnSizeChanged(int, int) {}
    virtual void OnMoving(int*, int*) {}
    virtual void OnMoved(int, int) {}

    virtual bool PreMouseLButtonDown(CHfcMouse* m, int x, int y, int mod);
    virtual bool PreMouseLButtonDoubleClick(CHfcMouse* m, int x, int y, int mod);
    virtual bool PreMouseLButtonUp(CHfcMouse* m, int x, int y, int mod);
    virtual bool PreMouseRButtonDown(CHfcMouse* m, int x, int y, int mod);
    virtual bool PreMouseRButtonDoubleClick(CHfcMouse* m, int x, int y, int mod);
    virtual bool PreMouseRButtonUp(CHfcMouse* m, int x, int y, int mod);
    virtual bool PreMouseMButtonDown(CHfcMouse* m, int x, int y, int mod);
    virtual bool PreMouseMButtonDoubleClick(CHfcMouse* m, int x, int y, int mod);
    virtual bool PreMouseMButtonUp(CHfcMouse* m, int x, int y, int mod);
    virtual bool PreMouseMove(CHfcMouse* m, int x, int y, int mod);
    virtual bool PreMouseWheelMoved(CHfcMouse* m, int x, int y, int axis, int delta, int mod);

    bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff) override;
    bool OnHfcDragTrackingInWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff) override;
    bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* d) override;
    bool OnHfcDragReceiveGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff) override;

    void CopyToWindow(bool now);
    void CopyToWindow(const tagHfcRect* rect, bool now);
    void CopyToWindow(int x, int y, int width, int height, bool now);

    int GetWidth() const;
    int GetHeight() const;
    int GetIndex() const;
    bool SetParentWindow(CHfcWindow* window);
    CHfcWindow* GetParentWindow() const { return m_pParent; }
    void SetControlsDirty(bool dirty);
    CHfcControl* FindControlByPosition(int x, int y, bool visibleOnly);
    bool GlobalToLocal(tagHfcPoint* point);
    bool LocalToGlobal(tagHfcPoint* point);

    void SetFocus(CHfcKeyFocusListener* listener);
    void ReleaseFocus(CHfcKeyFocusListener* listener);
    bool IsFocused(CHfcKeyFocusListener* listener);
    void SetKeyFocus() {}
    void ReleaseKeyFocus() {}

    bool IsCreated() const { return m_bCreated; }
    bool IsVisible() const { return m_bVisible; }
    const tagHfcRect& GetRect() const { return m_sRect; }
    CHfcOffscreenContext* GetBackBuffer() const { return m_pBackBuffer; }
    const std::vector<CHfcControl*>& GetControls() const { return m_apControls; }
    // The window whose layer list holds this layer (kept by the window).
    void NoteListedIn(CHfcWindow* window) { m_pListedIn = window; }
    // The window whose image holds this layer's picture (its back buffer is
    // the part of the image under the layer), or null; kept by the window.
    CHfcWindow* GetPictureHolder() const { return m_pPictureHolder; }
    void NotePictureHolder(CHfcWindow* window) { m_pPictureHolder = window; }
    // The owner of a layer set so draws it whole right after every Show,
    // before anything is composed: nothing else draws what it shows then.
    // Hidden, its picture is not kept, and its back buffer is a scratch
    // picture shared by all such hidden layers; shown, it draws straight
    // into its window's image where it may, from the first drawing on. Set
    // before Create.
    void SetRedrawnWhenShown(bool redrawn) { m_bRedrawnWhenShown = redrawn; }
    bool IsRedrawnWhenShown() const { return m_bRedrawnWhenShown; }

protected:
    bool m_bCreated;
    tagHfcRect m_sRect;
    CHfcWindow* m_pParent;
    CHfcOffscreenContext* m_pBackBuffer;
    bool m_bVisible;
    float m_fReserved;
    std::vector<CHfcControl*> m_apControls;

private:
    CHfcWindow* m_pListedIn = nullptr;
    CHfcWindow* m_pPictureHolder = nullptr;
    bool m_bRedrawnWhenShown = false;
    bool m_bInScratch = false;
    // The window hears of a change of place, size or visibility.
    void NoteChanged();
    // The back buffer leaves the window's image and the scratch (empty).
    void ForgetPicture();
    // Hidden (redrawn when shown): into the scratch; shown: out of it.
    void PutPictureOutOfSight();
    void BringPictureIntoSight();
    bool HoldsCapture();
    template <typename ControlCall, typename OwnCall>
    bool RoutePress(int x, int y, ControlCall controlCall, OwnCall ownCall);
};
