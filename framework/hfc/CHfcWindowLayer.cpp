/*
 * Gives a window layer its place, its back buffer and its controls, and passes drawing requests
 * and input on. Create makes the buffer and adds the layer to a window; Show, Hide, Move and
 * Resize change its state and then hand the affected area, in window coordinates, to the parent
 * window. The buffer's pixels are in one of three places: a store of the layer's own, the window's
 * image, or a scratch store shared by hidden layers that are redrawn when shown. Mouse and drag
 * positions arrive in global coordinates, are made layer-local, and go to the controls before the
 * layer's own handler.
 */
#include "framework/hfc/CHfcWindowLayer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcKeyFocus.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcUiLock.h"
#include "framework/hfc/CHfcWindow.h"

namespace {
// Left and top belong to the rectangle, right and bottom do not: for left 0 and right 10, x = 9 is
// inside and x = 10 is not. So two controls that share an edge never both claim a point on it, and
// an empty rectangle contains nothing.
bool Contains(const tagHfcRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The one picture that every hidden layer redrawn when shown draws into:
// nobody sees it, and such a layer draws itself whole when shown again.
// As large as the largest of them; made with the first one and kept (its
// pages cost memory only where a hidden layer drew). Main thread only.
struct tagScratch {
    std::unique_ptr<uint32_t[], HfcFreePixels> pStore;
    // Counted in pixels, not bytes.
    size_t uCapacity = 0;
    // The bitmaps that borrow pStore now. ReserveScratch needs the list to point them at a larger
    // store, so a bitmap must leave it before it is deleted.
    std::vector<CHfcBmp*> apUsers;
};

tagScratch& Scratch()
{
    // Never destroyed: a layer may leave it while the process ends.
    static tagScratch* scratch = new tagScratch;
    return *scratch;
}

// The scratch holds width x height pixels, grown when it must be; false
// (the scratch as it was) for a bad size or when there is no room.
bool ReserveScratch(int width, int height)
{
    tagScratch& scratch = Scratch();
    // Checked before the multiplication below, which relies on sane, non-negative sizes.
    if (!CHfcBmp::IsValidSize(width, height))
        return false;
    const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Only the pixel count matters, not the shape: a store made for 800 x 600 (480000 pixels) also
    // serves 1000 x 400 (400000), while 1000 x 500 (500000) makes it grow.
    if (need <= scratch.uCapacity)
        return true;
    std::unique_ptr<uint32_t[], HfcFreePixels> larger(HfcAllocatePixels(need));
    if (larger == nullptr)
        return false;
    // Every borrower is moved to the larger store before the assignment below frees the old one;
    // otherwise their pixel pointers would dangle. The old pixels are not copied, since nobody
    // sees them.
    for (CHfcBmp* user : scratch.apUsers)
        if (user->IsBorrowed() && user->Pixels() == scratch.pStore.get())
            user->Borrow(larger.get(), user->GetWidth(), user->GetHeight());
    scratch.pStore = std::move(larger);
    scratch.uCapacity = need;
    return true;
}

// The bitmap draws into the scratch at that size; false (the bitmap as it
// was) when there is no room for it.
bool EnterScratch(CHfcBmp* bmp, int width, int height)
{
    // The order of the two tests matters: reserving may replace the store, so its address is read
    // afterwards. The bitmap is listed only once it has really borrowed.
    if (!ReserveScratch(width, height) || !bmp->Borrow(Scratch().pStore.get(), width, height))
        return false;
    Scratch().apUsers.push_back(bmp);
    return true;
}

// The bitmap no longer draws into the scratch (it is left empty when it
// did).
void LeaveScratch(CHfcBmp* bmp)
{
    tagScratch& scratch = Scratch();
    auto it = std::find(scratch.apUsers.begin(), scratch.apUsers.end(), bmp);
    if (it == scratch.apUsers.end())
        return;
    scratch.apUsers.erase(it);
    // A bitmap that has meanwhile been pointed elsewhere, as when BringPictureIntoSight got a
    // place in the window's image, is only taken off the list and keeps its new pixels.
    if (bmp->IsBorrowed() && bmp->Pixels() == scratch.pStore.get())
        bmp->Destroy();
}
}  // namespace

// Starts hidden and without a back buffer, so the first Create of a layer that is redrawn when
// shown can go straight to the scratch.
CHfcWindowLayer::CHfcWindowLayer()
    : m_bCreated(false), m_sRect{0, 0, 0, 0}, m_pParent(nullptr), m_pBackBuffer(nullptr), m_bVisible(false),
      m_fReserved(1.0f)
{
    CHfcUiLock lock;
}

// The buffer is deleted only after the layer has left its window and its picture has left the
// image or the scratch, because both may still refer to the bitmap.
CHfcWindowLayer::~CHfcWindowLayer()
{
    CHfcUiLock lock;
    // A layer deleted while still in its window leaves it, so the window
    // never walks a deleted layer.
    if (m_bCreated)
        CHfcWindowLayer::Destroy();
    // Destroy clears m_pParent but does not take the layer off the window's list, so the list is
    // checked here through m_pListedIn.
    if (m_pListedIn != nullptr && m_pListedIn->GetLayerIndex(this) >= 0)
        m_pListedIn->RemoveLayer(this, false);
    ForgetPicture();
    delete m_pBackBuffer;
    m_pBackBuffer = nullptr;
}

// Tells the window to look again at which layers may keep their picture in its image. The listing
// window and the parent can differ, as SetParentWindow changes the parent alone, so both are told,
// but one window is not told twice.
void CHfcWindowLayer::NoteChanged()
{
    if (m_pListedIn != nullptr)
        m_pListedIn->NoteLayersChanged();
    if (m_pParent != nullptr && m_pParent != m_pListedIn)
        m_pParent->NoteLayersChanged();
}

// Gives up the layer's picture without saving it and ends its ties to the window's image and the
// scratch. A bitmap that was in the scratch is empty afterwards, so callers that still need its
// size must read it before this call.
void CHfcWindowLayer::ForgetPicture()
{
    if (m_pPictureHolder != nullptr)
        m_pPictureHolder->GiveBackLayerPicture(this, false);
    if (m_bInScratch && m_pBackBuffer != nullptr)
        LeaveScratch(m_pBackBuffer->GetBmp());
    m_bInScratch = false;
}

// Moves the picture of a layer that is redrawn when shown into the shared scratch, where its
// content is lost. Does nothing for other layers, for one already there, or for one without a
// buffer.
void CHfcWindowLayer::PutPictureOutOfSight()
{
    if (!m_bRedrawnWhenShown || m_bInScratch || m_pBackBuffer == nullptr || m_pBackBuffer->GetBmp() == nullptr)
        return;
    // The size is read first because ForgetPicture may empty the bitmap.
    CHfcBmp* bmp = m_pBackBuffer->GetBmp();
    const int width = bmp->GetWidth();
    const int height = bmp->GetHeight();
    // Without room in the scratch it keeps a picture of its own.
    if (!ReserveScratch(width, height)) {
        if (m_pPictureHolder != nullptr)
            m_pPictureHolder->GiveBackLayerPicture(this, true);
        return;
    }
    ForgetPicture();
    m_bInScratch = EnterScratch(bmp, width, height);
}

// The reverse of PutPictureOutOfSight, called by Show. The new place starts without the layer's
// picture, so the layer has to draw itself whole.
void CHfcWindowLayer::BringPictureIntoSight()
{
    if (!m_bInScratch)
        return;
    CHfcBmp* bmp = m_pBackBuffer->GetBmp();
    const int width = bmp->GetWidth();
    const int height = bmp->GetHeight();
    // Drawn whole from now on: straight into the window's image where the
    // layer may keep its picture there, else into a new store, made before
    // it leaves the scratch (without room it draws in the scratch still).
    CHfcBmp store;
    // On success the bitmap already refers to the window's image, so LeaveScratch below only
    // unlists it. Otherwise LeaveScratch empties it and the swap gives it the new store.
    const bool inImage = m_pListedIn != nullptr && m_pListedIn->TakeUndrawnLayerPicture(this);
    if (!inImage && !store.Create(width, height))
        return;
    LeaveScratch(bmp);
    m_bInScratch = false;
    if (!inImage)
        bmp->Swap(store);
}

// Also works on a layer that was created before: the old picture and buffer are replaced once the
// new buffer exists.
bool CHfcWindowLayer::Create(int x, int y, int width, int height, CHfcWindow* window)
{
    CHfcUiLock lock;
    // The buffer first: one that cannot be made leaves the layer as it was
    // (a size of nothing makes an empty one).
    auto buffer = std::make_unique<CHfcOffscreenContext>(0, 0);
    CHfcBmp* bmp = buffer->GetBmp();
    // Hidden at first, redrawn when shown: no store of its own is made.
    const bool inScratch = m_bRedrawnWhenShown && !m_bVisible && EnterScratch(bmp, width, height);
    // When this returns false the bitmap did not enter the scratch, so the local buffer can be
    // freed without leaving an entry in the scratch's list.
    if (!inScratch && width > 0 && height > 0 && !bmp->Create(width, height))
        return false;
    // Must come before the delete, as the window's image or the scratch may still be tied to the
    // old bitmap.
    ForgetPicture();
    delete m_pBackBuffer;
    m_pBackBuffer = buffer.release();
    m_bInScratch = inScratch;
    m_sRect = tagHfcRect{x, y, x + width, y + height};
    m_pParent = window;
    m_bCreated = true;
    // Added last, when the rectangle, buffer and flags the window may ask for are set.
    if (window != nullptr)
        window->AddLayer(this, false);
    // The result is that of OnCreate; by then the layer is already created and in the window's
    // list.
    return OnCreate();
}

bool CHfcWindowLayer::HoldsCapture()
{
    // The cast yields the address of the mouse listener base, which can differ from that of the
    // layer itself because the class has several listener bases.
    return CHfcMouse::sm_pInstance != nullptr &&
           CHfcMouse::sm_pInstance->GetCapture() == static_cast<CHfcMouseListener*>(this);
}

// Returns false when the layer is not created or OnDestroy refuses. The object itself lives on and
// can be created again.
bool CHfcWindowLayer::Destroy()
{
    CHfcUiLock lock;
    if (!m_bCreated)
        return false;
    // Key focus, key listener and mouse capture are given up before OnDestroy is asked, so a layer
    // that refuses stays created but no longer holds them.
    if (m_pParent != nullptr && m_pParent->GetKeyFocus() != nullptr &&
        m_pParent->GetKeyFocus()->GetListener() == static_cast<CHfcKeyFocusListener*>(this))
        m_pParent->ReleaseFocus(this);
    if (CHfcKey::sm_pInstance != nullptr && CHfcKey::sm_pInstance->GetFocus() == static_cast<CHfcKeyListener*>(this))
        CHfcKey::sm_pInstance->ReleaseFocus();
    if (HoldsCapture())
        CHfcMouse::sm_pInstance->ReleaseCapture();
    if (!OnDestroy())
        return false;
    // Needs m_bCreated and m_pParent still set: Hide returns early without the first and cannot
    // have the area composed without the second. It may also move the picture to the scratch,
    // which is why ForgetPicture follows it.
    Hide(false);
    RemoveAllControls();
    ForgetPicture();
    delete m_pBackBuffer;
    m_pBackBuffer = nullptr;
    m_pParent = nullptr;
    m_sRect = tagHfcRect{0, 0, 0, 0};
    m_bCreated = false;
    return true;
}

// Changes the size and drops the old picture. Fails without a back buffer or when the new picture
// cannot be made.
bool CHfcWindowLayer::Resize(int width, int height, bool redraw)
{
    CHfcUiLock lock;
    if (m_pBackBuffer == nullptr)
        return false;
    const int oldW = GetWidth(), oldH = GetHeight();
    // The handler may change both numbers, and everything below uses its values.
    OnSizeChanging(&width, &height);
    // The new picture is made before the old one goes: a size that cannot
    // be made leaves the rectangle and the picture as they were.
    const bool toScratch = m_bInScratch && ReserveScratch(width, height);
    CHfcBmp store;
    if (!toScratch && !store.Create(width, height))
        return false;
    // The old picture is not kept: the new one is drawn anew.
    ForgetPicture();
    NoteChanged();
    CHfcBmp* bmp = m_pBackBuffer->GetBmp();
    if (toScratch)
        m_bInScratch = EnterScratch(bmp, width, height);
    else
        bmp->Swap(store);
    m_sRect.right = m_sRect.left + width;
    m_sRect.bottom = m_sRect.top + height;
    OnSizeChanged(width, height);
    if (redraw && m_pParent != nullptr) {
        // The larger extent, so nothing of a larger old buffer stays on screen.
        tagHfcRect area{m_sRect.left, m_sRect.top, m_sRect.left + std::max(oldW, width),
                        m_sRect.top + std::max(oldH, height)};
        m_pParent->Update(&area);
    }
    return true;
}

// Moves the layer, keeping its size and its picture. A hidden layer takes its new place without
// any drawing.
void CHfcWindowLayer::Move(int x, int y, bool now)
{
    CHfcUiLock lock;
    if (!m_bCreated)
        return;
    const tagHfcRect old = m_sRect;
    OnMoving(&x, &y);
    // The picture lies in the image at the old place, so it is copied out before the rectangle
    // changes and anything is composed over it.
    if (m_pPictureHolder != nullptr)
        m_pPictureHolder->GiveBackLayerPicture(this, true);
    NoteChanged();
    m_sRect = tagHfcRect{x, y, x + GetWidth(), y + GetHeight()};
    OnMoved(x, y);
    if (m_pParent != nullptr && m_bVisible) {
        // The smallest rectangle around the old and the new place. For a 100 x 50 layer going from
        // (10, 10) to (40, 20) it is left 10, top 10, right 140, bottom 70.
        tagHfcRect area{std::min(old.left, m_sRect.left), std::min(old.top, m_sRect.top),
                        std::max(old.right, m_sRect.right), std::max(old.bottom, m_sRect.bottom)};
        m_pParent->DrawLayers(&area, now);
    }
}

bool CHfcWindowLayer::Show(bool now)
{
    CHfcUiLock lock;
    if (!m_bCreated)
        return false;
    // Set before the picture is brought back, because the window's image can hold the picture of a
    // visible layer only.
    m_bVisible = true;
    BringPictureIntoSight();
    NoteChanged();
    if (m_pParent != nullptr) {
        // A copy, since DrawLayers takes a pointer it may write through.
        tagHfcRect r = m_sRect;
        m_pParent->DrawLayers(&r, now);
    }
    return true;
}

// Hides the layer and has its area composed again without it. The picture is kept, except for a
// layer that is redrawn when shown, whose picture goes to the scratch.
bool CHfcWindowLayer::Hide(bool now)
{
    CHfcUiLock lock;
    if (!m_bCreated)
        return false;
    m_bVisible = false;
    // Composing there no longer leaves the layer's picture alone.
    if (m_pPictureHolder != nullptr && !m_bRedrawnWhenShown)
        m_pPictureHolder->GiveBackLayerPicture(this, true);
    PutPictureOutOfSight();
    NoteChanged();
    if (m_pParent != nullptr) {
        tagHfcRect r = m_sRect;
        m_pParent->DrawLayers(&r, now);
    }
    return true;
}

// The control goes to the end of the list: it is the last to be offered mouse events by RoutePress
// and the first to be found by FindControlByPosition.
bool CHfcWindowLayer::AddControl(CHfcControl* control, bool redraw)
{
    if (control == nullptr)
        return false;
    control->SetParent(this);
    m_apControls.push_back(control);
    control->SetDirty(true);
    if (redraw)
        control->Update(true, true);
    return true;
}

// Unlinks the control without deleting it; false when it is not in this layer.
bool CHfcWindowLayer::RemoveControl(CHfcControl* control, bool)
{
    auto it = std::find(m_apControls.begin(), m_apControls.end(), control);
    if (it == m_apControls.end())
        return false;
    // Both calls run while the control is still listed and still has its parent, so its handlers
    // can reach the layer.
    control->ReleaseFocus();
    control->OnRemoveFromParent(this);
    control->SetParent(nullptr);
    // The control's own handlers may have changed the list.
    it = std::find(m_apControls.begin(), m_apControls.end(), control);
    if (it != m_apControls.end())
        m_apControls.erase(it);
    return true;
}

void CHfcWindowLayer::RemoveAllControls()
{
    // Takes the last control afresh each round instead of keeping an iterator, since the handlers
    // may change the list. The search below also copes with a control that has already removed
    // itself.
    while (!m_apControls.empty()) {
        CHfcControl* control = m_apControls.back();
        control->ReleaseFocus();
        control->OnRemoveFromParent(this);
        auto it = std::find(m_apControls.begin(), m_apControls.end(), control);
        if (it != m_apControls.end())
            m_apControls.erase(it);
    }
}

void CHfcWindowLayer::Update(const tagHfcRect* rect)
{
    if (!m_bCreated || m_pParent == nullptr || rect == nullptr)
        return;
    // From layer to window coordinates: for a layer at (100, 50), the rectangle 10, 10, 30, 20
    // becomes 110, 60, 130, 70.
    tagHfcRect r{rect->left + m_sRect.left, rect->top + m_sRect.top, rect->right + m_sRect.left,
                 rect->bottom + m_sRect.top};
    m_pParent->Update(&r);
}

void CHfcWindowLayer::Update()
{
    if (!m_bCreated || m_pParent == nullptr)
        return;
    tagHfcRect r = m_sRect;
    m_pParent->Update(&r);
}

// The layer stays created and keeps its buffer, but without a parent Update and CopyToWindow do
// nothing and GetIndex gives -1.
void CHfcWindowLayer::OnRemoveFromParent(CHfcWindow* window)
{
    if (window != nullptr)
        window->ReleaseFocus(nullptr);
    m_pParent = nullptr;
}

void CHfcWindowLayer::CopyToWindow(bool now)
{
    CopyToWindow(0, 0, GetWidth(), GetHeight(), now);
}

void CHfcWindowLayer::CopyToWindow(const tagHfcRect* rect, bool now)
{
    if (rect != nullptr)
        CopyToWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, now);
}

// Position and size are in layer coordinates. Unlike Update, this goes to the window's DrawLayers,
// with now passed through.
void CHfcWindowLayer::CopyToWindow(int x, int y, int width, int height, bool now)
{
    if (!m_bCreated || m_pParent == nullptr)
        return;
    tagHfcRect r{x + m_sRect.left, y + m_sRect.top, x + m_sRect.left + width, y + m_sRect.top + height};
    m_pParent->DrawLayers(&r, now);
}

// The size comes from the back buffer, not from m_sRect, so it is 0 before Create and after
// Destroy.
int CHfcWindowLayer::GetWidth() const
{
    return m_pBackBuffer != nullptr ? m_pBackBuffer->GetWidth() : 0;
}

int CHfcWindowLayer::GetHeight() const
{
    return m_pBackBuffer != nullptr ? m_pBackBuffer->GetHeight() : 0;
}

int CHfcWindowLayer::GetIndex() const
{
    return m_pParent != nullptr ? m_pParent->GetLayerIndex(const_cast<CHfcWindowLayer*>(this)) : -1;
}

// Records the parent but does not put the layer into that window's list, as Create does. Null is
// refused; the parent is cleared by OnRemoveFromParent or Destroy.
bool CHfcWindowLayer::SetParentWindow(CHfcWindow* window)
{
    CHfcUiLock lock;
    if (window == nullptr)
        return false;
    m_pParent = window;
    return true;
}

void CHfcWindowLayer::SetControlsDirty(bool dirty)
{
    for (CHfcControl* c : m_apControls)
        c->SetDirty(dirty);
}

// Walks from the control added last to the first, the opposite of RoutePress. The point is in
// layer coordinates; null when no control is there.
CHfcControl* CHfcWindowLayer::FindControlByPosition(int x, int y, bool visibleOnly)
{
    for (auto it = m_apControls.rbegin(); it != m_apControls.rend(); ++it) {
        CHfcControl* c = *it;
        if (Contains(c->GetRect(), x, y) && (!visibleOnly || c->IsVisible()))
            return c;
    }
    return nullptr;
}

// The window turns the point into its own coordinates first, then the layer's origin is
// subtracted: with the layer at (100, 50), window point (130, 70) becomes (30, 20). Without a
// parent the point is taken as a window point. On false it is left unchanged.
bool CHfcWindowLayer::GlobalToLocal(tagHfcPoint* p)
{
    if (!m_bCreated || p == nullptr)
        return false;
    if (m_pParent != nullptr)
        m_pParent->GlobalToLocal(p);
    p->x -= m_sRect.left;
    p->y -= m_sRect.top;
    return true;
}

bool CHfcWindowLayer::LocalToGlobal(tagHfcPoint* p)
{
    if (!m_bCreated || p == nullptr)
        return false;
    // The steps of GlobalToLocal undone in reverse order: first the layer's origin, then the
    // window's.
    p->x += m_sRect.left;
    p->y += m_sRect.top;
    if (m_pParent != nullptr)
        m_pParent->LocalToGlobal(p);
    return true;
}

void CHfcWindowLayer::SetFocus(CHfcKeyFocusListener* listener)
{
    if (m_pParent != nullptr)
        m_pParent->SetFocus(listener);
}

void CHfcWindowLayer::ReleaseFocus(CHfcKeyFocusListener* listener)
{
    if (m_pParent != nullptr)
        m_pParent->ReleaseFocus(listener);
}

bool CHfcWindowLayer::IsFocused(CHfcKeyFocusListener* listener)
{
    return m_pParent != nullptr && m_pParent->IsFocused(listener);
}

// Presses: the controls in insertion order, the first visible and enabled one
// under the point that takes it ends the walk; else the layer itself.
template <typename ControlCall, typename OwnCall>
bool CHfcWindowLayer::RoutePress(int x, int y, ControlCall controlCall, OwnCall ownCall)
{
    // While the layer holds the mouse capture the controls are passed over, so every event reaches
    // the layer's own handler, even over a control.
    if (!HoldsCapture()) {
        // A handler may change the list: walk a copy and skip removed controls.
        const std::vector<CHfcControl*> controls = m_apControls;
        for (CHfcControl* c : controls) {
            // This test uses the pointer's value alone. It must come before any call on c, because
            // a control removed by an earlier handler may be deleted by now.
            if (std::find(m_apControls.begin(), m_apControls.end(), c) == m_apControls.end())
                continue;
            if (!c->IsVisible() || !c->IsEnabled() || !Contains(c->GetRect(), x, y))
                continue;
            // The control gets the point relative to its own corner: with the control at (20, 30),
            // layer point (25, 34) arrives as (5, 4). A false result lets the walk go on to the
            // next control.
            if (controlCall(c, x - c->GetRect().left, y - c->GetRect().top))
                return true;
        }
    }
    return ownCall();
}

// Each function defined here offers one kind of event, releases and moves included, to the
// controls and then to the layer's own handler of the same kind. Capturing by reference is fine,
// since RoutePress runs both calls before it returns.
#define HFC_LAYER_PRE(Name, Op)                                                          \
    bool CHfcWindowLayer::Name(CHfcMouse* m, int x, int y, int mod)                      \
    {                                                                                    \
        return RoutePress(                                                               \
            x, y, [&](CHfcControl* c, int cx, int cy) { return c->Op(m, cx, cy, mod); }, \
            [&] { return Op(m, x, y, mod); });                                           \
    }
HFC_LAYER_PRE(PreMouseLButtonDown, OnHfcMouseLButtonDown)
HFC_LAYER_PRE(PreMouseLButtonDoubleClick, OnHfcMouseLButtonDoubleClick)
HFC_LAYER_PRE(PreMouseLButtonUp, OnHfcMouseLButtonUp)
HFC_LAYER_PRE(PreMouseRButtonDown, OnHfcMouseRButtonDown)
HFC_LAYER_PRE(PreMouseRButtonDoubleClick, OnHfcMouseRButtonDoubleClick)
HFC_LAYER_PRE(PreMouseRButtonUp, OnHfcMouseRButtonUp)
HFC_LAYER_PRE(PreMouseMButtonDown, OnHfcMouseMButtonDown)
HFC_LAYER_PRE(PreMouseMButtonDoubleClick, OnHfcMouseMButtonDoubleClick)
HFC_LAYER_PRE(PreMouseMButtonUp, OnHfcMouseMButtonUp)
HFC_LAYER_PRE(PreMouseMove, OnHfcMouseMove)
#undef HFC_LAYER_PRE

bool CHfcWindowLayer::PreMouseWheelMoved(CHfcMouse* m, int x, int y, int axis, int delta, int mod)
{
    return RoutePress(
        x, y, [&](CHfcControl* c, int cx, int cy) { return c->OnHfcMouseWheelMoved(m, cx, cy, axis, delta, mod); },
        [&] { return OnHfcMouseWheelMoved(m, x, y, axis, delta, mod); });
}

// Turns the global point into a layer point and hands it to the matching Pre function, which
// expects layer coordinates.
#define HFC_LAYER_GLOBAL(Name, Pre)                                 \
    bool CHfcWindowLayer::Name(CHfcMouse* m, int x, int y, int mod) \
    {                                                               \
        tagHfcPoint p{x, y};                                        \
        GlobalToLocal(&p);                                          \
        return Pre(m, p.x, p.y, mod);                               \
    }
HFC_LAYER_GLOBAL(OnHfcMouseLButtonDownGlobal, PreMouseLButtonDown)
HFC_LAYER_GLOBAL(OnHfcMouseLButtonDoubleClickGlobal, PreMouseLButtonDoubleClick)
HFC_LAYER_GLOBAL(OnHfcMouseLButtonUpGlobal, PreMouseLButtonUp)
HFC_LAYER_GLOBAL(OnHfcMouseRButtonDownGlobal, PreMouseRButtonDown)
HFC_LAYER_GLOBAL(OnHfcMouseRButtonDoubleClickGlobal, PreMouseRButtonDoubleClick)
HFC_LAYER_GLOBAL(OnHfcMouseRButtonUpGlobal, PreMouseRButtonUp)
HFC_LAYER_GLOBAL(OnHfcMouseMButtonDownGlobal, PreMouseMButtonDown)
HFC_LAYER_GLOBAL(OnHfcMouseMButtonDoubleClickGlobal, PreMouseMButtonDoubleClick)
HFC_LAYER_GLOBAL(OnHfcMouseMButtonUpGlobal, PreMouseMButtonUp)
HFC_LAYER_GLOBAL(OnHfcMouseMoveGlobal, PreMouseMove)
#undef HFC_LAYER_GLOBAL

bool CHfcWindowLayer::OnHfcMouseWheelMovedGlobal(CHfcMouse* m, int x, int y, int axis, int delta, int mod)
{
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return PreMouseWheelMoved(m, p.x, p.y, axis, delta, mod);
}

// Offers the entering drag to the visible controls under the point, in insertion order, until one
// takes it; else the layer gets it. Disabled controls are asked too, unlike in RoutePress.
bool CHfcWindowLayer::OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod,
                                                         int* eff)
{
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    for (CHfcControl* c : m_apControls) {
        if (!c->IsVisible() || !Contains(c->GetRect(), p.x, p.y))
            continue;
        // Marked before the call and kept even when the control declines, so that later tracking
        // treats the drag as already inside and reports its leaving.
        c->SetDragInside(true);
        if (c->OnHfcDragTrackingEnterWindow(d, f, p.x - c->GetRect().left, p.y - c->GetRect().top, mod, eff))
            return true;
    }
    return OnHfcDragTrackingEnterWindow(d, f, p.x, p.y, mod, eff);
}

bool CHfcWindowLayer::OnHfcDragTrackingInWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff)
{
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    // Once a control has taken the drag, others under the point are not called, but the walk
    // continues so that controls the drag has left are still told. A drag going from one control
    // to its neighbour thus gives the first a leave and the second an enter.
    bool taken = false;
    for (CHfcControl* c : m_apControls) {
        if (!c->IsVisible())
            continue;
        const int cx = p.x - c->GetRect().left, cy = p.y - c->GetRect().top;
        if (Contains(c->GetRect(), p.x, p.y)) {
            if (taken)
                continue;
            bool r;
            // The drag may reach a control long after it entered the window, so the control's
            // enter call is made here the first time.
            if (!c->IsDragInside()) {
                c->SetDragInside(true);
                r = c->OnHfcDragTrackingEnterWindow(d, f, cx, cy, mod, eff);
            } else {
                r = c->OnHfcDragTrackingInWindow(d, f, cx, cy, mod, eff);
            }
            taken = taken || r;
        } else if (c->IsDragInside()) {
            c->OnHfcDragTrackingLeaveWindow(d);
            c->SetDragInside(false);
        }
    }
    if (taken)
        return true;
    return OnHfcDragTrackingInWindow(d, f, p.x, p.y, mod, eff);
}

bool CHfcWindowLayer::OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* d)
{
    for (CHfcControl* c : m_apControls) {
        if (c->IsVisible() && c->IsDragInside())
            c->OnHfcDragTrackingLeaveWindow(d);
        // Cleared for hidden controls as well, though they get no leave call, so the next drag
        // starts with no control marked.
        c->SetDragInside(false);
    }
    return OnHfcDragTrackingLeaveWindow(d);
}

bool CHfcWindowLayer::OnHfcDragReceiveGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff)
{
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    bool received = false;
    for (CHfcControl* c : m_apControls) {
        if (!c->IsVisible() || !Contains(c->GetRect(), p.x, p.y))
            continue;
        if (c->OnHfcDragReceive(d, f, p.x - c->GetRect().left, p.y - c->GetRect().top, mod, eff)) {
            // Cleared at once so that the loop below does not send a leave to the control that
            // received the drop.
            c->SetDragInside(false);
            received = true;
            break;
        }
    }
    // Tracking ends with the drop, taken or not: every control still marked gets its leave call,
    // before the layer's own handler is asked.
    for (CHfcControl* c : m_apControls) {
        if (c->IsDragInside()) {
            c->OnHfcDragTrackingLeaveWindow(d);
            c->SetDragInside(false);
        }
    }
    if (received)
        return true;
    return OnHfcDragReceive(d, f, p.x, p.y, mod, eff);
}
