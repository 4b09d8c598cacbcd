// A document window: one platform window whose content is only ever the
// composition of its layers' back buffers, bottom first, into the window's
// own image. Platform events become virtual operations; input routing goes
// to the mouse capture holder, the layers (top down) and the key singleton.
//
// A layer that is the only visible layer over its rectangle, spans the
// image's full width and whose picture is opaque composes to exactly its
// own picture: once it has been drawn or shown whole, such a layer keeps no
// picture of its own, its back buffer is the part of the image under it,
// and composing leaves that part alone. Once another layer shows over it,
// it is hidden, moved, resized or taken out, or it draws pixels that are
// not opaque, it gets its picture back in a store of its own before
// anything else is composed there.
//
// Windows own themselves once created: Destroy disposes of the platform
// window, whose dispose event runs OnDestroy and then OnPostDestroy, which
// deletes the object later, from the event loop, and never while one of the
// window's own event handlers is still running.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDragListener.h"
#include "framework/hfc/CHfcMouseListener.h"
#include "framework/hfc/HfcRect.h"
#include "platform/qt/PlatWindow.h"

class CHfcAppBase;
class CHfcDrawContext;
class CHfcKeyFocus;
class CHfcKeyFocusListener;
class CHfcMdiFrameWindow;
class CHfcMenuBar;
class CHfcWindowLayer;
struct PlatTimer;

class CHfcWindow : public CHfcMouseListener, public CHfcDragListener, public PlatWindowClient {
public:
    static const uint32_t sm_aMacWindowEventType[75][2];

    CHfcWindow();
    CHfcWindow(const CHfcWindow&) = delete;
    CHfcWindow& operator=(const CHfcWindow&) = delete;
    ~CHfcWindow() override;

    // The window's global mouse operations record the event and route it to
    // the window's local operations, which walk the layers from the top.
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
    bool OnHfcMouseLButtonDown(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseRButtonDoubleClick(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseRButtonUp(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseMButtonDown(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseMButtonDoubleClick(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseMButtonUp(CHfcMouse* m, int x, int y, int mod) override;
    bool OnHfcMouseMove(CHfcMouse* m, int x, int y, int mod) override;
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
    bool OnHfcMouseWheelMoved(CHfcMouse* m, int x, int y, int axis, int delta, int mod) override;
    bool OnHfcMouseWheelMovedGlobal(CHfcMouse* m, int x, int y, int axis, int delta, int mod) override;

    virtual bool Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                        CHfcMenuBar* menuBar, CHfcWindow* parent, CHfcAppBase* app);
    virtual bool Destroy();
    virtual bool Show();
    virtual bool Hide();
    virtual bool Activate();
    virtual bool IsWindowActive() { return false; }
    virtual bool IsMouseOnWindow() { return false; }
    virtual bool Collapse();
    virtual bool Expand();
    virtual void Update(tagHfcRect* rect);
    virtual void AddUpdateRect(const tagHfcRect* rect);
    virtual void FlushUpdateRect();
    virtual void GetWindowRect(tagHfcRect* rect);
    virtual void GetClientRect(tagHfcRect* rect);
    virtual bool Resize(int width, int height, bool unused);
    virtual bool OnCreate() { return true; }
    virtual void OnDestroy();
    virtual void OnPostDestroy();
    virtual void OnUpdate(CHfcDrawContext* ctx, tagHfcRect* rect);
    virtual void OnUpdateWithoutFlushBuffer(CHfcDrawContext*, tagHfcRect*) {}
    virtual void OnPostUpdate(CHfcDrawContext* ctx, tagHfcRect* rect);
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnSizeChanging(int*, int*) {}
    virtual void OnSizeChanged(int, int) {}
    virtual void OnMoving(int*, int*) {}
    virtual void OnMoved(int, int) {}
    virtual bool OnCollapse() { return true; }
    virtual bool OnExpand() { return true; }
    virtual bool OnClose() { return true; }
    virtual bool OnGetMinSize(int*, int*) { return false; }
    virtual bool OnGetMaxSize(int*, int*) { return false; }
    virtual bool OnTimer() { return true; }

    bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff) override;
    bool OnHfcDragTrackingInWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff) override;
    bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* d) override;
    bool OnHfcDragReceiveGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff) override;

    virtual CHfcWindow* FindChildWindow(const char* title);
    virtual bool OnEnumChildWindow(CHfcWindow*) { return true; }
    virtual bool EnumChildWindows() { return false; }
    virtual unsigned int MacAttrToWindowAttributes(unsigned int attributes);

    // The platform event handler and the handlers of the event table.
    int32_t OnPlatWindowEvent(PlatEvent& event) override;
    virtual int32_t MacEventHandler(PlatEvent& event);
    virtual int32_t OnMacUpdate(PlatEvent&) { return kPlatEventNotHandled; }
    virtual int32_t OnMacDrawContent(PlatEvent& event);
    virtual int32_t OnMacActivated(PlatEvent& event);
    virtual int32_t OnMacDeactivated(PlatEvent& event);
    virtual int32_t OnMacGetClickActivation(PlatEvent& event);
    virtual int32_t OnMacBoundsChanging(PlatEvent& event);
    virtual int32_t OnMacBoundsChanged(PlatEvent& event);
    virtual int32_t OnMacCollapse(PlatEvent& event);
    virtual int32_t OnMacExpand(PlatEvent& event);
    virtual int32_t OnMacClose(PlatEvent& event);
    virtual int32_t OnMacClosed(PlatEvent&) { return kPlatEventNotHandled; }
    virtual int32_t OnMacGetMinimumSize(PlatEvent& event);
    virtual int32_t OnMacGetMaximumSize(PlatEvent& event);
    virtual int32_t OnMacDispose(PlatEvent& event);
    virtual int32_t OnMacMouseDown(PlatEvent& event);
    virtual int32_t OnMacMouseUp(PlatEvent& event);
    virtual int32_t OnMacMouseMoved(PlatEvent& event);
    virtual int32_t OnMacMouseDragged(PlatEvent& event);
    virtual int32_t OnMacMouseWheelMoved(PlatEvent& event);
    virtual int32_t OnMacRawKeyDown(PlatEvent& event);
    virtual int32_t OnMacRawKeyRepeat(PlatEvent& event);
    // Every registered kind without a behaviour of its own.
    virtual int32_t OnMacOtherEvent(PlatEvent&) { return kPlatEventNotHandled; }

    // Layers (not owned).
    bool AddLayer(CHfcWindowLayer* layer, bool redraw);
    bool RemoveLayer(CHfcWindowLayer* layer, bool redraw);
    void RemoveAllLayers(bool redraw);
    bool ReplaceLayer(CHfcWindowLayer* oldLayer, CHfcWindowLayer* newLayer, bool redraw);
    bool OrderLayer(CHfcWindowLayer* layer, int order, bool redraw);
    int GetLayerIndex(CHfcWindowLayer* layer) const;
    CHfcWindowLayer* GetLayerByIndex(int index) const;
    int GetLayerCount() const { return static_cast<int>(m_apLayers.size()); }
    // A layer's place, size or visibility changed: the next composition
    // looks again at which layers keep their picture in the image.
    void NoteLayersChanged() { m_bArrangeLayers = true; }
    // The layer's picture moves out of the image into a store of its own
    // (with `keep`, a copy of it; else cleared). Nothing for a layer whose
    // picture is not in this window's image.
    void GiveBackLayerPicture(CHfcWindowLayer* layer, bool keep);
    // A layer just shown that is drawn whole now: where it may keep its
    // picture in the image, that part starts as the background and the
    // layer draws there (true); else false.
    bool TakeUndrawnLayerPicture(CHfcWindowLayer* layer);

    void DrawLayers(bool now);
    void DrawLayers(tagHfcRect* rect, bool now);
    bool SetUpdateMethod(int method);
    int GetUpdateMethod() const { return m_iUpdateMethod; }
    const tagHfcRect& GetPendingUpdateRect() const { return m_sUpdateRect; }
    const std::vector<tagHfcRect>& GetPendingUpdateList() const { return m_asUpdateList; }

    bool SetTitle(const char* title);
    bool GetTitle(char* title);  // at most 255 characters and a zero byte
    bool GetTitle(char* title, size_t size);
    int GetWidth();
    int GetHeight();
    bool GlobalToLocal(tagHfcPoint* point);
    bool LocalToGlobal(tagHfcPoint* point);
    bool IsModified();
    void SetModified(bool modified);
    bool SetTimer(int milliseconds);
    void KillTimer();

    bool SetFocus(CHfcKeyFocusListener* listener);
    void ReleaseFocus(CHfcKeyFocusListener* listener);
    bool IsFocused(CHfcKeyFocusListener* listener);
    CHfcKeyFocus* GetKeyFocus() const { return m_pKeyFocus; }

    CHfcAppBase* GetApp() const { return m_pApp; }
    CHfcMdiFrameWindow* GetFrame() const { return m_pFrame; }
    CHfcMenuBar* GetMenuBar() const { return m_pMenuBar; }
    PlatWindow* GetPlatWindow() const { return m_pPlatWindow; }
    bool HadClick() const { return m_bHadClick; }
    int GetDragEffect() const { return m_iDragEffect; }
    // The composed image the platform shows.
    const CHfcBmp* GetImage() const { return &m_mImage; }
    // How many of the window's own event handlers are running now.
    int GetHandlerDepth() const { return m_iHandlerDepth; }

    static CHfcWindow* FromPlatWindow(PlatWindow* window);

protected:
    // Shows a menu bar in the window (Linux has no global menu bar) and
    // makes it the current one.
    void InstallMenuBar(CHfcMenuBar* bar);
    void ResizeImage(int width, int height);
    void ComposeAll();
    // Fills the part of rect inside the image with the window's background,
    // except where a layer keeps its picture.
    void ClearToBackground(const tagHfcRect& rect);
    // Before the area is composed: the layers that may no longer keep their
    // picture in the image get it back, and those drawn or shown whole
    // since the last composition that now may move it there.
    void ArrangeLayerPictures(const tagHfcRect& area);
    // Notes the layers lying wholly inside the rectangle marked or painted.
    void NoteWholeLayers(const tagHfcRect& rect);
    bool MayHoldLayerPicture(const CHfcWindowLayer* layer) const;
    // The image's rows under the layer become its back buffer, holding its
    // picture (keepPicture) or the background; false when they could not.
    bool LendImageRows(CHfcWindowLayer* layer, bool keepPicture);
    void GiveBackAllLayerPictures();

    CHfcAppBase* m_pApp;
    CHfcMdiFrameWindow* m_pFrame;
    PlatWindow* m_pPlatWindow;
    CHfcMenuBar* m_pMenuBar;
    std::vector<CHfcWindowLayer*> m_apLayers;
    tagHfcRect m_sUpdateRect;
    std::vector<tagHfcRect> m_asUpdateList;
    int m_iUpdateMethod;
    CHfcKeyFocus* m_pKeyFocus;
    bool m_bHadClick;
    PlatTimer* m_pTimer;
    int m_iDragEffect;
    CHfcBmp m_mImage;
    // The image holds nothing but the window's background: made (or resized)
    // and not composed into since. Its first composition needs no clearing.
    bool m_bImageBlank = false;

private:
    void ScheduleDeletion();
    void DeleteWhenSafe();
    int32_t RouteDown(PlatEvent& event);

    int m_iHandlerDepth;
    bool m_bDeleteScheduled;
    bool m_bDeleteWhenUnwound;
    bool m_bArrangeLayers = true;
    // Layers whose whole rectangle was marked or painted since the last
    // composition (which may move their pictures into the image).
    std::vector<CHfcWindowLayer*> m_apMarkedWhole;
};
