/*
 * Keeps one image for a platform window, composes the layers into it bottom first and routes the
 * platform's events to the layers or the mouse capture holder. Changed rectangles are composed at
 * once by Update or collected by AddUpdateRect until FlushUpdateRect; a pass arranges lent
 * pictures, clears the area, then copies the layers. A qualifying layer draws straight into the
 * image's rows, which must be given back before the image is remade. Events enter through
 * OnPlatWindowEvent, whose handler count delays the deletion of a window disposed by its own
 * handler until the outermost one has returned.
 */
#include "framework/hfc/CHfcWindow.h"

#include <algorithm>
#include <cstring>

#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcKeyFocus.h"
#include "framework/hfc/CHfcMdiFrameWindow.h"
#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcWindowLayer.h"
#include "framework/hfc/HfcPixelRun.h"
#include "platform/core/PlatUtf8.h"
#include "platform/qt/PlatEventLoop.h"

namespace {
constexpr int kTitleBarHeight = 22;
// Linux has no global menu bar above the windows.
constexpr int kGlobalMenuBarHeight = 0;
// Opaque white. The fills below write the byte 0xFF throughout, so another colour needs another
// way of filling; the static_asserts stop the build until that is done.
constexpr uint32_t kWindowBackground = 0xFFFFFFFFu;

// An inverted rectangle counts as empty too, so a clip that ends with right < left needs no check
// of its own.
bool IsEmptyRect(const tagHfcRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Equal rectangles count as contained, so the same area marked twice does not lengthen the update
// list.
bool ContainsRect(const tagHfcRect& outer, const tagHfcRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Contains(const tagHfcRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Edges are half-open, so rectangles that merely touch do not intersect: rows 0..50 and 50..80 of
// the same width share no pixel. Layers stacked edge to edge may therefore both hold their
// pictures in the image.
bool Intersects(const tagHfcRect& a, const tagHfcRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Stops at the first row that is not opaque, so the full cost of the scan falls on pictures that
// do qualify.
bool IsOpaquePicture(CHfcBmp* bmp)
{
    for (int row = 0; row < bmp->GetHeight(); ++row)
        if (!HfcIsOpaqueRun(bmp->Row(row), bmp->GetWidth()))
            return false;
    return true;
}

// Keeps the window's handler depth while one of its handlers runs.
struct DepthGuard {
    // A reference into the window: the guard's destructor writes to it, so the window must outlive
    // the guard. OnPlatWindowEvent ends the guard's scope before it may delete the window.
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
}  // namespace

// clang-format off
#define W(k) {kPlatClassWindow, k}
// The class and kind pairs the window answers. MacEventHandler turns away whatever is not listed,
// so a new case there has no effect until its pair is added here.
const uint32_t CHfcWindow::sm_aMacWindowEventType[75][2] = {
    W(1),    W(2),    W(4),    W(5),    W(6),    W(7),    W(8),    W(1),    W(2),    W(22),   W(23),   W(24),
    W(25),   W(26),   W(27),   W(28),   W(29),   W(30),   W(31),   W(32),   W(33),   W(34),   W(35),   W(36),
    W(37),   W(38),   W(40),   W(66),   W(67),   W(68),   W(69),   W(70),   W(71),   W(72),   W(73),   W(74),
    W(75),   W(76),   W(77),   W(78),   W(79),   W(80),   W(81),   W(82),   W(83),   W(85),   W(128),  W(129),
    W(200),  W(201),  W(1000), W(1001), W(1002), W(1003), W(1004), W(1005), W(1006), W(1007), W(1008), W(1009),
    W(1010), W(1011), W(1012), W(1013), {kPlatClassMouse, 1}, {kPlatClassMouse, 2}, {kPlatClassMouse, 5},
    {kPlatClassMouse, 6}, {kPlatClassMouse, 10}, {kPlatClassKeyboard, 1}, {kPlatClassKeyboard, 2},
    {kPlatClassKeyboard, 3}, {kPlatClassKeyboard, 4}, {kPlatClassKeyboard, 5}, {kPlatClassKeyboard, 6}};
// clang-format on
#undef W

CHfcWindow::CHfcWindow()
    : m_pApp(nullptr), m_pFrame(nullptr), m_pPlatWindow(nullptr), m_pMenuBar(nullptr), m_sUpdateRect{0, 0, 0, 0},
      m_iUpdateMethod(0), m_pKeyFocus(new CHfcKeyFocus), m_bHadClick(false), m_pTimer(nullptr), m_iDragEffect(0),
      m_iHandlerDepth(0), m_bDeleteScheduled(false), m_bDeleteWhenUnwound(false)
{
}

CHfcWindow::~CHfcWindow()
{
    // The timer's callback holds this pointer, so the timer goes before anything it might use is
    // taken down.
    KillTimer();
    // Layers outlive a window that was deleted without being destroyed: they
    // must not keep pointing at it.
    RemoveAllLayers(false);
    if (CHfcMouse::sm_pInstance != nullptr) {
        // Asks about the window object itself as the holder. Left in place, that capture would
        // have the mouse call a deleted listener.
        if (CHfcMouse::sm_pInstance->GetCapture() == static_cast<CHfcMouseListener*>(this))
            CHfcMouse::sm_pInstance->ReleaseCapture();
        CHfcMouse::sm_pInstance->ForgetWindow(this);
    }
    if (m_pPlatWindow != nullptr) {
        // Deleted without Destroy: the platform window goes quietly.
        PlatDetachWindowClient(m_pPlatWindow);
        PlatDisposeWindow(m_pPlatWindow);
        m_pPlatWindow = nullptr;
    }
    delete m_pKeyFocus;
}

// Null when the window's client is of another class, which the dynamic_cast finds out;
// FindChildWindow counts on this to pass over such windows.
CHfcWindow* CHfcWindow::FromPlatWindow(PlatWindow* window)
{
    return dynamic_cast<CHfcWindow*>(PlatGetWindowClient(window));
}

unsigned int CHfcWindow::MacAttrToWindowAttributes(unsigned int attributes)
{
    // Bits 0-5, 16-18, 21, 24 and 26-28 pass through, the others are dropped, and bit 25 is set
    // whatever the caller asked. So 0 becomes 0x02000000 and 0xFFFFFFFF becomes 0x1F27003F.
    const unsigned int keep = 0x3Fu | (0x7u << 16) | (1u << 21) | (1u << 24) | (0x7u << 26);
    return (attributes & keep) | (1u << 25);
}

bool CHfcWindow::Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                        CHfcMenuBar* menuBar, CHfcWindow* parent, CHfcAppBase* app)
{
    (void)parent;
    // One object serves one platform window at a time: a second Create is refused before it
    // changes any state.
    if (m_pPlatWindow != nullptr)
        return false;
    m_pApp = app;
    // The caller's y leaves room for the title bar above the content: y = 100 gives a top of 100 +
    // 0 + 22 = 122.
    const int top = y + kGlobalMenuBarHeight + kTitleBarHeight;
    m_pPlatWindow = PlatCreateWindow(this, x, top, width, height, MacAttrToWindowAttributes(attributes));
    if (m_pPlatWindow == nullptr)
        return false;
    // The image is made before OnCreate runs, because GetWidth and GetHeight read it: an OnCreate
    // that places layers by the window's size already gets the real one.
    ResizeImage(width, height);
    SetTitle(title != nullptr ? title : "");
    if (!OnCreate()) {
        // The caller still owns the object and deletes it: the dispose event
        // must not reach OnPostDestroy, or the object would be deleted twice.
        RemoveAllLayers(false);
        PlatDetachWindowClient(m_pPlatWindow);
        PlatDisposeWindow(m_pPlatWindow);
        m_pPlatWindow = nullptr;
        return false;
    }
    // Done after OnCreate has succeeded, so a Create that fails there does not put this bar in
    // place of the application's current one.
    if (menuBar != nullptr) {
        m_pMenuBar = menuBar;
        InstallMenuBar(menuBar);
    }
    return true;
}

void CHfcWindow::InstallMenuBar(CHfcMenuBar* bar)
{
    if (bar == nullptr)
        return;
    // Each window shows its own widget of the bar, made once: installing the
    // bar again reuses it, and another bar's widget replaces (and deletes) it.
    // Installing makes the bar the application's current one, whose commands'
    // states the menus follow.
    if (m_pPlatWindow != nullptr && !bar->IsWindowWidget(PlatGetWindowMenuBar(m_pPlatWindow)))
        PlatSetWindowMenuBar(m_pPlatWindow, bar->CreateWindowWidget());
    bar->SetMenuBar();
}

void CHfcWindow::ResizeImage(int width, int height)
{
    if (m_mImage.GetWidth() == width && m_mImage.GetHeight() == height)
        return;
    // Lent layers draw into the rows about to be replaced: their pictures are copied to stores of
    // their own while the old rows still exist.
    GiveBackAllLayerPictures();
    m_bImageBlank = false;
    if (width > 0 && height > 0 && m_mImage.Create(width, height)) {
        for (int row = 0; row < height; ++row)
            std::fill(m_mImage.Row(row), m_mImage.Row(row) + width, kWindowBackground);
        m_bImageBlank = true;
    } else {
        // A size of zero or a failed allocation leaves an empty image, on which Update and
        // ComposeAll do nothing.
        m_mImage.Destroy();
    }
    // The platform is handed the pixel pointer and the row stride, so it must be told after each
    // remake, also when the image has become empty.
    if (m_pPlatWindow != nullptr)
        PlatSetWindowImage(m_pPlatWindow, m_mImage.Pixels(), m_mImage.GetWidth(), m_mImage.GetHeight(),
                           m_mImage.GetRowBytes());
}

bool CHfcWindow::Destroy()
{
    if (m_pPlatWindow == nullptr)
        return false;
    PlatWindow* w = m_pPlatWindow;
    // Cleared first, so that a second Destroy returns false and the destructor does not dispose of
    // the same platform window again.
    m_pPlatWindow = nullptr;
    // The dispose event (OnDestroy, then OnPostDestroy) arrives from inside
    // this call; touch no member afterwards.
    PlatDisposeWindow(w);
    return true;
}

bool CHfcWindow::Show()
{
    if (m_pPlatWindow == nullptr)
        return false;
    // The image is filled before the window appears, so that it comes up with its layers and not
    // with bare background.
    ComposeAll();
    return PlatShowWindow(m_pPlatWindow);
}

bool CHfcWindow::Hide()
{
    if (m_pPlatWindow == nullptr)
        return false;
    return PlatHideWindow(m_pPlatWindow);
}

bool CHfcWindow::Activate()
{
    if (m_pPlatWindow != nullptr)
        PlatSelectWindow(m_pPlatWindow);
    return false;
}

bool CHfcWindow::Collapse()
{
    return m_pPlatWindow != nullptr && PlatCollapseWindow(m_pPlatWindow, true);
}

bool CHfcWindow::Expand()
{
    return m_pPlatWindow != nullptr && PlatCollapseWindow(m_pPlatWindow, false);
}

// Composes one area now; null means the whole client area. The order matters: whole layers are
// noted first so that ArrangeLayerPictures can lend them rows in this same pass, and the arranging
// precedes the clearing because ClearToBackground spares the rows of layers that hold their
// picture here.
void CHfcWindow::Update(tagHfcRect* rect)
{
    if (m_pPlatWindow == nullptr || m_mImage.IsEmpty())
        return;
    tagHfcRect area{0, 0, GetWidth(), GetHeight()};
    if (rect != nullptr)
        area = *rect;
    PlatWindow* w = m_pPlatWindow;
    // The callback takes the platform window and the area by value, so it reads no member of this
    // object when it runs.
    CHfcDrawContext ctx(&m_mImage, [w, area] {
        PlatInvalidateWindow(w, area.left, area.top, area.right - area.left, area.bottom - area.top);
    });
    NoteWholeLayers(area);
    ArrangeLayerPictures(area);
    // The image keeps what was painted before: start the area afresh, or
    // translucent layers would blend over themselves and a shrunk layer's
    // old pixels would stay. A new window's image is background already
    // (its first composition, at its showing, is of the whole window).
    if (!m_bImageBlank)
        ClearToBackground(area);
    m_bImageBlank = false;
    OnUpdate(&ctx, &area);
    OnPostUpdate(&ctx, &area);
}

// Fills the clipped area in bands that leave out the rows of lent pictures. With rows 0..300 to
// clear and a holder on rows 100..150, the first turn finds end = 100 and next = 150 and fills
// 0..99; the second starts at 150 and fills up to 299. A holder that begins above the current row
// gives end = row, so nothing is filled and the work jumps to its bottom.
void CHfcWindow::ClearToBackground(const tagHfcRect& rect)
{
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, m_mImage.GetWidth());
    const int bottom = std::min(rect.bottom, m_mImage.GetHeight());
    if (right <= left)
        return;
    // Every byte of the white is 0xFF: the rows are set byte-wise, which is
    // the fastest fill there is (every update of the window starts with it).
    static_assert(kWindowBackground == 0xFFFFFFFFu, "the fill below sets bytes");
    int row = top;
    while (row < bottom) {
        // The rows of a layer that keeps its picture here are its picture:
        // the fill stops at the first of them and goes on below them.
        int end = bottom;
        int next = bottom;
        for (const CHfcWindowLayer* layer : m_apLayers) {
            const tagHfcRect& r = layer->GetRect();
            if (layer->GetPictureHolder() != this || r.bottom <= row || r.top >= end)
                continue;
            end = std::max(r.top, row);
            next = r.bottom;
        }
        // The remembered bottom always lies below the current row, since layers ending at or above
        // it were skipped; that is what makes the outer loop end.
        for (; row < end; ++row)
            std::memset(m_mImage.Row(row) + left, 0xFF, static_cast<size_t>(right - left) * 4);
        row = next;
    }
}

// Tells whether a layer's picture can live in the image's rows. In an image 800 wide, a layer at
// {0, 100, 800, 150} qualifies when its bitmap is 800 x 50 and no other visible layer with a back
// buffer overlaps it. An overlapping layer rules it out because composing that one would paint
// into this layer's own picture.
bool CHfcWindow::MayHoldLayerPicture(const CHfcWindowLayer* layer) const
{
    if (!layer->IsVisible() || layer->GetBackBuffer() == nullptr || m_mImage.IsEmpty())
        return false;
    const CHfcBmp* bmp = layer->GetBackBuffer()->GetBmp();
    const tagHfcRect& r = layer->GetRect();
    // The image's rows under the layer are its picture's rows, one after
    // another: the layer spans the image's whole width.
    if (bmp == nullptr || bmp->IsEmpty() || bmp->IsPreMultiplied() || r.left != 0 || r.top < 0 ||
        r.right != m_mImage.GetWidth() || r.bottom > m_mImage.GetHeight() || bmp->GetWidth() != r.right ||
        bmp->GetHeight() != r.bottom - r.top)
        return false;
    for (const CHfcWindowLayer* other : m_apLayers)
        if (other != layer && other->IsVisible() && other->GetBackBuffer() != nullptr &&
            Intersects(other->GetRect(), r))
            return false;
    return true;
}

// The caller must have asked MayHoldLayerPicture first: nothing here checks the back buffer or the
// bounds. The rows are copied as one block, for 800 x 50 pixels 160000 bytes, which relies on the
// layer being as wide as the image.
bool CHfcWindow::LendImageRows(CHfcWindowLayer* layer, bool keepPicture)
{
    CHfcBmp* bmp = layer->GetBackBuffer()->GetBmp();
    const int width = bmp->GetWidth();
    const int height = bmp->GetHeight();
    uint32_t* part = m_mImage.Row(layer->GetRect().top);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // What an undrawn layer composes to is the background.
    static_assert(kWindowBackground == 0xFFFFFFFFu, "the fill below sets bytes");
    // The rows get their content before Borrow, because afterwards the bitmap's pixels are these
    // very rows and its former store can no longer be read through it.
    if (keepPicture)
        std::memcpy(part, bmp->Pixels(), bytes);
    else
        std::memset(part, 0xFF, bytes);
    if (!bmp->Borrow(part, width, height))
        return false;
    layer->NotePictureHolder(this);
    return true;
}

// For a layer with nothing drawn yet: its rows start as background and whatever its bitmap held is
// not carried over. A layer that already has a holder, or is not listed in this window, is
// refused.
bool CHfcWindow::TakeUndrawnLayerPicture(CHfcWindowLayer* layer)
{
    if (layer == nullptr || layer->GetPictureHolder() != nullptr || GetLayerIndex(layer) < 0 ||
        !MayHoldLayerPicture(layer))
        return false;
    return LendImageRows(layer, false);
}

// Ends the loan. With keep the layer gets a store of its own with the same picture, without it the
// picture is dropped. It must run while the image still has the lent rows, since they are the one
// place the picture exists.
void CHfcWindow::GiveBackLayerPicture(CHfcWindowLayer* layer, bool keep)
{
    if (layer == nullptr || layer->GetPictureHolder() != this)
        return;
    layer->NotePictureHolder(nullptr);
    // With one holder fewer, the layers that remain are checked again at the next composition.
    m_bArrangeLayers = true;
    CHfcOffscreenContext* buffer = layer->GetBackBuffer();
    CHfcBmp* bmp = buffer != nullptr ? buffer->GetBmp() : nullptr;
    if (bmp == nullptr || !bmp->IsBorrowed())
        return;
    // Its rows hold its picture, not background, until composed again.
    m_bImageBlank = false;
    if (!keep) {
        bmp->Destroy();
        return;
    }
    // Pointer and size are read before Create gives the bitmap a new store. The pointer leads into
    // the window's image, which Create does not touch, so the copy below still finds the picture.
    // If Create fails, nothing is copied.
    const uint32_t* picture = bmp->Pixels();
    const int width = bmp->GetWidth();
    const int height = bmp->GetHeight();
    if (bmp->Create(width, height))
        std::memcpy(bmp->Pixels(), picture, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

void CHfcWindow::GiveBackAllLayerPictures()
{
    for (CHfcWindowLayer* layer : m_apLayers)
        GiveBackLayerPicture(layer, true);
}

// Brings the loans up to date before an area is composed, in three steps: forget holders whose
// buffer has changed, give back pictures that no longer qualify, then lend rows to layers marked
// as whole. Giving back comes first so that a layer that has lost its right to the rows has its
// picture saved before the clearing reaches them.
void CHfcWindow::ArrangeLayerPictures(const tagHfcRect& area)
{
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.right, m_mImage.GetWidth());
    const int bottom = std::min(area.bottom, m_mImage.GetHeight());
    // A back buffer remade behind the window's back no longer draws here.
    for (CHfcWindowLayer* layer : m_apLayers)
        if (layer->GetPictureHolder() == this &&
            (layer->GetBackBuffer() == nullptr || !layer->GetBackBuffer()->GetBmp()->IsBorrowed() ||
             layer->GetBackBuffer()->GetBmp()->Pixels() != m_mImage.Row(layer->GetRect().top))) {
            // Just the note is removed: the bitmap no longer points into the image, so there is no
            // picture to copy back.
            layer->NotePictureHolder(nullptr);
            m_bArrangeLayers = true;
            m_bImageBlank = false;
        }
    // Read and cleared before the loop, because GiveBackLayerPicture sets the flag again. A loan
    // ended below thus brings about another check at the next composition.
    const bool arrange = m_bArrangeLayers;
    m_bArrangeLayers = false;
    for (CHfcWindowLayer* layer : m_apLayers) {
        if (layer->GetPictureHolder() != this)
            continue;
        if (arrange && !MayHoldLayerPicture(layer)) {
            GiveBackLayerPicture(layer, true);
            continue;
        }
        // Pixels that are not opaque compose over the background: the
        // layer's picture is composed again from a store of its own.
        const tagHfcRect& r = layer->GetRect();
        // Just the part inside the area is examined: for a layer on rows 100..150 and an area on
        // rows 120..400 these are rows 120 to 149. An area of no width skips the scan.
        for (int row = std::max(top, r.top); row < std::min(bottom, r.bottom) && left < right; ++row)
            if (!HfcIsOpaqueRun(m_mImage.Row(row) + left, right - left)) {
                GiveBackLayerPicture(layer, true);
                break;
            }
    }
    // Only a layer drawn or shown whole since the last composition moves its
    // picture here: one that may, now and then, between changes of the
    // layers around it, is not moved to and fro.
    std::vector<CHfcWindowLayer*> marked;
    // The marks are taken out as a whole, so each is tried once. GetLayerIndex comes first in the
    // test because it compares pointers without using the layer, which may have left the window
    // since it was marked.
    marked.swap(m_apMarkedWhole);
    for (CHfcWindowLayer* layer : marked)
        if (GetLayerIndex(layer) >= 0 && layer->GetPictureHolder() == nullptr && MayHoldLayerPicture(layer) &&
            IsOpaquePicture(layer->GetBackBuffer()->GetBmp()))
            (void)LendImageRows(layer, true);
}

void CHfcWindow::ComposeAll()
{
    if (m_mImage.IsEmpty())
        return;
    // Everything is painted now: what was marked needs no second pass.
    m_sUpdateRect = tagHfcRect{0, 0, 0, 0};
    m_asUpdateList.clear();
    Update(nullptr);
}

// Remembers, without duplicates, the layers lying fully inside a changed area. Hidden ones may get
// in as well; MayHoldLayerPicture sorts them out when the marks are used.
void CHfcWindow::NoteWholeLayers(const tagHfcRect& rect)
{
    for (CHfcWindowLayer* layer : m_apLayers)
        if (layer->GetPictureHolder() != this && ContainsRect(rect, layer->GetRect()) &&
            std::find(m_apMarkedWhole.begin(), m_apMarkedWhole.end(), layer) == m_apMarkedWhole.end())
            m_apMarkedWhole.push_back(layer);
}

// Marks an area for the next FlushUpdateRect and paints nothing. Null is ignored here, whereas
// Update takes it as the whole window.
void CHfcWindow::AddUpdateRect(const tagHfcRect* rect)
{
    if (rect == nullptr)
        return;
    NoteWholeLayers(*rect);
    if (m_iUpdateMethod == 0) {
        // No width means that nothing is marked yet. Otherwise the single rectangle grows to cover
        // both: {0, 0, 10, 10} and {50, 50, 60, 60} become {0, 0, 60, 60}, which is 3600 pixels
        // for 200 changed ones. Method 1 keeps such areas apart.
        if (m_sUpdateRect.right <= m_sUpdateRect.left) {
            m_sUpdateRect = *rect;
        } else {
            m_sUpdateRect.left = std::min(m_sUpdateRect.left, rect->left);
            m_sUpdateRect.top = std::min(m_sUpdateRect.top, rect->top);
            m_sUpdateRect.right = std::max(m_sUpdateRect.right, rect->right);
            m_sUpdateRect.bottom = std::max(m_sUpdateRect.bottom, rect->bottom);
        }
        return;
    }
    // Covered by an area already waiting: it will be composed anyway.
    for (const tagHfcRect& listed : m_asUpdateList) {
        if (ContainsRect(listed, *rect))
            return;
    }
    // The new area takes the place of the first one it covers. Later entries it also covers stay
    // in the list; composing them again gives the same pixels, because an area is cleared before
    // it is painted.
    for (tagHfcRect& listed : m_asUpdateList) {
        if (ContainsRect(*rect, listed)) {
            listed = *rect;
            return;
        }
    }
    m_asUpdateList.push_back(*rect);
}

void CHfcWindow::FlushUpdateRect()
{
    if (m_iUpdateMethod == 0) {
        // Copied and cleared before composing, so that a mark made while Update runs is kept for
        // the next flush.
        tagHfcRect r = m_sUpdateRect;
        m_sUpdateRect = tagHfcRect{0, 0, 0, 0};
        if (r.right - r.left > 0 && r.bottom - r.top > 0)
            Update(&r);
        return;
    }
    if (m_asUpdateList.empty())
        return;
    // Swapped out for the same reason: layers may mark new areas while these are composed, and a
    // list that grew under the loop would break its iteration.
    std::vector<tagHfcRect> list;
    list.swap(m_asUpdateList);
    // This path clears its areas one by one, also in a new image, so the shortcut for a blank
    // image ends here.
    m_bImageBlank = false;
    if (m_pPlatWindow == nullptr || m_mImage.IsEmpty())
        return;
    PlatWindow* w = m_pPlatWindow;
    tagHfcRect bounds{0, 0, 0, 0};
    // Captured by reference, unlike in Update: bounds grows with the loop, and the flush at the
    // end invalidates one rectangle around what was composed.
    CHfcDrawContext ctx(&m_mImage, [w, &bounds] {
        PlatInvalidateWindow(w, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    });
    for (tagHfcRect r : list) {
        // Clipped here because OnUpdate gets the rectangle as it stands. An area wholly outside
        // the image turns empty and is skipped before it can stretch bounds.
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, GetWidth());
        r.bottom = std::min(r.bottom, GetHeight());
        if (IsEmptyRect(r))
            continue;
        bounds = IsEmptyRect(bounds) ? r
                                     : tagHfcRect{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                                  std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
        ArrangeLayerPictures(r);
        ClearToBackground(r);
        OnUpdate(&ctx, &r);
    }
    ctx.Flush();
}

// Gives the bounds of the content, not of the frame, in global coordinates. GlobalToLocal and
// LocalToGlobal take their origin from it.
void CHfcWindow::GetWindowRect(tagHfcRect* rect)
{
    if (rect == nullptr)
        return;
    int32_t l = 0, t = 0, r = 0, b = 0;
    PlatGetWindowContentBounds(m_pPlatWindow, &l, &t, &r, &b);
    *rect = tagHfcRect{l, t, r, b};
}

void CHfcWindow::GetClientRect(tagHfcRect* rect)
{
    if (rect != nullptr)
        *rect = tagHfcRect{0, 0, GetWidth(), GetHeight()};
}

// Asks the platform for the new size and leaves the image alone; OnMacBoundsChanged remakes it
// when the change is reported. The last argument is not used.
bool CHfcWindow::Resize(int width, int height, bool)
{
    return m_pPlatWindow != nullptr && PlatSetWindowContentSize(m_pPlatWindow, width, height);
}

// Detaches the layers without deleting them: whoever made them still owns them.
void CHfcWindow::OnDestroy()
{
    RemoveAllLayers(false);
    m_iDragEffect = 0;
}

void CHfcWindow::OnPostDestroy()
{
    ScheduleDeletion();
}

// Arranges for the object to delete itself once, however often it is asked. From here on no one
// else may delete it, since the posted call holds its plain pointer.
void CHfcWindow::ScheduleDeletion()
{
    if (m_bDeleteScheduled)
        return;
    m_bDeleteScheduled = true;
    if (!PlatPostToMainThread([this] { DeleteWhenSafe(); })) {
        // No loop to post to: delete as soon as no handler of ours runs.
        if (m_iHandlerDepth > 0)
            m_bDeleteWhenUnwound = true;
        else
            delete this;
    }
}

void CHfcWindow::DeleteWhenSafe()
{
    // A nested loop (a modal dialog opened by one of our handlers) may run
    // this while that handler is still on the stack: wait for it to return.
    if (m_iHandlerDepth > 0) {
        // OnPlatWindowEvent finds this flag when the outermost handler has returned, and posts
        // this method again.
        m_bDeleteWhenUnwound = true;
        return;
    }
    delete this;
}

// Paints the layers in list order, so index 0 lies at the bottom and the last one on top. Hidden
// layers and those without a back buffer add nothing.
void CHfcWindow::OnUpdate(CHfcDrawContext* ctx, tagHfcRect* rect)
{
    if (ctx == nullptr || rect == nullptr)
        return;
    for (CHfcWindowLayer* layer : m_apLayers) {
        if (!layer->IsVisible() || layer->GetBackBuffer() == nullptr)
            continue;
        // Already there.
        if (layer->GetPictureHolder() == this && ctx->GetPort() == &m_mImage)
            continue;
        const tagHfcRect& lr = layer->GetRect();
        // The source position is the area's corner seen from the layer: an area at (100, 50) over
        // a layer at (80, 40) reads from (20, 10). It turns negative where the area starts left of
        // or above the layer, so the copy relies on CopyBmp to clip.
        ctx->CopyBmp(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                     layer->GetBackBuffer()->GetPort(), rect->left - lr.left, rect->top - lr.top);
    }
}

void CHfcWindow::OnPostUpdate(CHfcDrawContext* ctx, tagHfcRect*)
{
    // Update leaves its flush to this step: without it the image would change and the window on
    // the screen would not be told.
    if (ctx != nullptr)
        ctx->Flush();
}

// Searches from the front, so of several windows with one title the frontmost is found. SetTitle
// keeps at most 255 bytes, and a longer title set through it is not found by its full text.
CHfcWindow* CHfcWindow::FindChildWindow(const char* title)
{
    if (title == nullptr)
        return nullptr;
    for (PlatWindow* w : PlatGetWindowsFrontToBack()) {
        CHfcWindow* win = FromPlatWindow(w);
        if (win != nullptr && PlatGetWindowTitle(w) == title)
            return win;
    }
    return nullptr;
}

// ---- layers

bool CHfcWindow::AddLayer(CHfcWindowLayer* layer, bool redraw)
{
    // A layer is listed at most once. RemoveLayer depends on it, since it takes out a single
    // entry.
    if (layer == nullptr || GetLayerIndex(layer) >= 0)
        return false;
    // The end of the list is the top of the stack. The window keeps the bare pointer, so the layer
    // must be removed before it is deleted.
    m_apLayers.push_back(layer);
    layer->SetParentWindow(this);
    layer->NoteListedIn(this);
    // The newcomer may overlap a layer that holds its picture in the image, which ends that
    // layer's right to the rows.
    m_bArrangeLayers = true;
    if (redraw)
        Update(nullptr);
    return true;
}

bool CHfcWindow::RemoveLayer(CHfcWindowLayer* layer, bool redraw)
{
    const int index = GetLayerIndex(layer);
    if (index < 0)
        return false;
    // First of all steps, while layer and window still know each other: the layer leaves with its
    // picture in a store of its own.
    GiveBackLayerPicture(layer, true);
    // A mark left behind would point at a layer the window no longer knows and its owner may
    // delete.
    m_apMarkedWhole.erase(std::remove(m_apMarkedWhole.begin(), m_apMarkedWhole.end(), layer), m_apMarkedWhole.end());
    layer->OnRemoveFromParent(this);
    layer->NoteListedIn(nullptr);
    // Looked up again because OnRemoveFromParent may have changed the list: the earlier index
    // could now name another layer, or this one may be gone already.
    const int now = GetLayerIndex(layer);
    if (now >= 0)
        m_apLayers.erase(m_apLayers.begin() + now);
    if (redraw)
        Update(nullptr);
    return true;
}

// Works from the top down and reads the list afresh in each turn, so a layer whose
// OnRemoveFromParent removes others does not upset the loop.
void CHfcWindow::RemoveAllLayers(bool redraw)
{
    while (!m_apLayers.empty()) {
        CHfcWindowLayer* layer = m_apLayers.back();
        GiveBackLayerPicture(layer, true);
        layer->OnRemoveFromParent(this);
        layer->NoteListedIn(nullptr);
        const int index = GetLayerIndex(layer);
        if (index >= 0)
            m_apLayers.erase(m_apLayers.begin() + index);
    }
    m_apMarkedWhole.clear();
    if (redraw)
        Update(nullptr);
}

// Puts the new layer at the old one's height in the stack, which removing and adding would not do.
bool CHfcWindow::ReplaceLayer(CHfcWindowLayer* oldLayer, CHfcWindowLayer* newLayer, bool redraw)
{
    const int index = GetLayerIndex(oldLayer);
    if (index < 0 || newLayer == nullptr)
        return false;
    GiveBackLayerPicture(oldLayer, true);
    m_apMarkedWhole.erase(std::remove(m_apMarkedWhole.begin(), m_apMarkedWhole.end(), oldLayer), m_apMarkedWhole.end());
    oldLayer->OnRemoveFromParent(this);
    oldLayer->NoteListedIn(nullptr);
    const int now = GetLayerIndex(oldLayer);
    // The old layer took itself out during OnRemoveFromParent, so its place is lost. The new layer
    // is not added, and the caller gets false although the old one has left.
    if (now < 0)
        return false;
    m_apLayers[static_cast<size_t>(now)] = newLayer;
    newLayer->SetParentWindow(this);
    newLayer->NoteListedIn(this);
    m_bArrangeLayers = true;
    if (redraw)
        Update(nullptr);
    return true;
}

bool CHfcWindow::OrderLayer(CHfcWindowLayer* layer, int order, bool redraw)
{
    const int index = GetLayerIndex(layer);
    if (index < 0)
        return false;
    // The loans need no new check: a holder overlaps no other visible layer with a back buffer, so
    // the stacking order makes no difference to it.
    m_apLayers.erase(m_apLayers.begin() + index);
    // 1 sends the layer to the bottom; any other value brings it to the top.
    if (order == 1)
        m_apLayers.insert(m_apLayers.begin(), layer);
    else
        m_apLayers.push_back(layer);
    if (redraw)
        Update(nullptr);
    return true;
}

// Compares pointers and does not touch the layer, so it also serves to ask whether a pointer kept
// from earlier is still listed. -1 means it is not.
int CHfcWindow::GetLayerIndex(CHfcWindowLayer* layer) const
{
    auto it = std::find(m_apLayers.begin(), m_apLayers.end(), layer);
    return it == m_apLayers.end() ? -1 : static_cast<int>(it - m_apLayers.begin());
}

// Index 0 is the bottom layer; an index out of range gives null.
CHfcWindowLayer* CHfcWindow::GetLayerByIndex(int index) const
{
    if (index < 0 || index >= GetLayerCount())
        return nullptr;
    return m_apLayers[static_cast<size_t>(index)];
}

void CHfcWindow::DrawLayers(bool now)
{
    tagHfcRect r{0, 0, GetWidth(), GetHeight()};
    DrawLayers(&r, now);
}

// A null rectangle has two meanings here: with now set the whole window is composed, otherwise
// nothing is marked.
void CHfcWindow::DrawLayers(tagHfcRect* rect, bool now)
{
    if (now)
        Update(rect);
    else
        AddUpdateRect(rect);
}

// 0 gathers marks in one surrounding rectangle, 1 keeps them in a list. Any other value is refused
// and the current method stays.
bool CHfcWindow::SetUpdateMethod(int method)
{
    if (method != 0 && method != 1)
        return false;
    m_iUpdateMethod = method;
    return true;
}

// ---- title, geometry, marks, timer, focus

bool CHfcWindow::SetTitle(const char* title)
{
    if (m_pPlatWindow == nullptr || title == nullptr)
        return false;
    // At most 255 bytes, and no half character at the end.
    PlatSetWindowTitle(m_pPlatWindow, std::string(title, PlatUtf8CutLength(title, strnlen(title, 256), 255)));
    return true;
}

// Assumes that the caller's buffer has room for 256 bytes, the longest title and its end mark.
bool CHfcWindow::GetTitle(char* title)
{
    return GetTitle(title, 256);
}

bool CHfcWindow::GetTitle(char* title, size_t size)
{
    if (m_pPlatWindow == nullptr || title == nullptr || size == 0)
        return false;
    const std::string t = PlatGetWindowTitle(m_pPlatWindow);
    // One byte is kept for the terminating zero: a buffer of 10 gets at most 9 bytes of text,
    // fewer if the ninth would split a character.
    const size_t n = PlatUtf8CutLength(t.data(), t.size(), std::min(size - 1, size_t(255)));
    std::memcpy(title, t.data(), n);
    title[n] = '\0';
    return true;
}

// Width and height are those of the image, so they change when ResizeImage runs and not when a
// resize is requested.
int CHfcWindow::GetWidth()
{
    return m_mImage.GetWidth();
}

int CHfcWindow::GetHeight()
{
    return m_mImage.GetHeight();
}

// Moves the point into the coordinates of the content: with its corner at (200, 122), the global
// (250, 150) becomes (50, 28). Without a platform window the point stays as it was and false is
// returned.
bool CHfcWindow::GlobalToLocal(tagHfcPoint* p)
{
    if (m_pPlatWindow == nullptr || p == nullptr)
        return false;
    tagHfcRect r;
    GetWindowRect(&r);
    p->x -= r.left;
    p->y -= r.top;
    return true;
}

bool CHfcWindow::LocalToGlobal(tagHfcPoint* p)
{
    if (m_pPlatWindow == nullptr || p == nullptr)
        return false;
    tagHfcRect r;
    GetWindowRect(&r);
    p->x += r.left;
    p->y += r.top;
    return true;
}

bool CHfcWindow::IsModified()
{
    return PlatIsWindowModified(m_pPlatWindow);
}

void CHfcWindow::SetModified(bool modified)
{
    PlatSetWindowModified(m_pPlatWindow, modified);
}

bool CHfcWindow::SetTimer(int milliseconds)
{
    // A timer already running keeps its interval, and the call still reports success. To change
    // the interval, call KillTimer first.
    if (m_pTimer != nullptr)
        return true;
    m_pTimer = PlatInstallLoopTimer(0, milliseconds, [this] { OnTimer(); });
    return m_pTimer != nullptr;
}

// May be called with no timer running. The pointer is cleared so that a later SetTimer installs a
// new one.
void CHfcWindow::KillTimer()
{
    if (m_pTimer != nullptr) {
        PlatRemoveTimer(m_pTimer);
        m_pTimer = nullptr;
    }
}

bool CHfcWindow::SetFocus(CHfcKeyFocusListener* listener)
{
    return m_pKeyFocus->SetFocus(listener, this);
}

// A listener can give up just its own focus; null takes the focus from whoever has it.
void CHfcWindow::ReleaseFocus(CHfcKeyFocusListener* listener)
{
    if (listener == nullptr || m_pKeyFocus->GetListener() == listener)
        m_pKeyFocus->ReleaseFocus();
}

bool CHfcWindow::IsFocused(CHfcKeyFocusListener* listener)
{
    return m_pKeyFocus->IsFocused() && listener != nullptr && m_pKeyFocus->GetListener() == listener;
}

// ---- the event table

int32_t CHfcWindow::OnPlatWindowEvent(PlatEvent& event)
{
    // Kept in a local because the window may be deleted before the value is returned.
    int32_t result;
    {
        DepthGuard guard(m_iHandlerDepth);
        result = MacEventHandler(event);
    }
    // Depth 0 means that the outermost handler has returned. If a mouse handler opens a dialog and
    // this window gets an event meanwhile, the inner call ends at depth 1 and leaves the deletion
    // to the outer one.
    if (m_iHandlerDepth == 0 && m_bDeleteWhenUnwound) {
        m_bDeleteWhenUnwound = false;
        // Posted again while there is a loop, deleted on the spot otherwise. Either way no member
        // may be used after this.
        if (!PlatPostToMainThread([this] { DeleteWhenSafe(); }))
            delete this;
    }
    return result;
}

// Sorts an event by class and kind to its handler. 0 means dealt with; kPlatEventNotHandled leaves
// the event to whoever comes next.
int32_t CHfcWindow::MacEventHandler(PlatEvent& e)
{
    bool registered = false;
    for (const auto& k : sm_aMacWindowEventType) {
        if (k[0] == e.eventClass && k[1] == e.kind) {
            registered = true;
            break;
        }
    }
    if (!registered)
        return kPlatEventNotHandled;
    // Listed window kinds without a case of their own end in OnMacOtherEvent.
    if (e.eventClass == kPlatClassWindow) {
        switch (e.kind) {
        case 1: return OnMacUpdate(e);
        case 2: return OnMacDrawContent(e);
        case 5: return OnMacActivated(e);
        case 6: return OnMacDeactivated(e);
        case 7: return OnMacGetClickActivation(e);
        case 26: return OnMacBoundsChanging(e);
        case 27: return OnMacBoundsChanged(e);
        case 66: return OnMacCollapse(e);
        case 69: return OnMacExpand(e);
        case 72: return OnMacClose(e);
        case 73: return OnMacClosed(e);
        case 81: return OnMacGetMinimumSize(e);
        case 82: return OnMacGetMaximumSize(e);
        case 1005: return OnMacDispose(e);
        default: return OnMacOtherEvent(e);
        }
    }
    if (e.eventClass == kPlatClassMouse) {
        switch (e.kind) {
        case 1: return OnMacMouseDown(e);
        case 2: return OnMacMouseUp(e);
        case 5: return OnMacMouseMoved(e);
        case 6: return OnMacMouseDragged(e);
        case 10: return OnMacMouseWheelMoved(e);
        default: return kPlatEventNotHandled;
        }
    }
    // Kinds 1 to 3 are offered to the focus; an answer of 0 means it used the key, and the
    // window's own key handling is then skipped. Kinds 4 to 6 go past it.
    if (e.eventClass == kPlatClassKeyboard) {
        // The focused hidden edit control sees keys first.
        if (e.kind <= 3 && m_pKeyFocus->IsFocused() && m_pKeyFocus->OnMacEvent(e) == 0)
            return 0;
        switch (e.kind) {
        case 1: return OnMacRawKeyDown(e);
        case 2: return OnMacRawKeyRepeat(e);
        default: return OnMacOtherEvent(e);
        }
    }
    return kPlatEventNotHandled;
}

int32_t CHfcWindow::OnMacDrawContent(PlatEvent&)
{
    ComposeAll();
    return 0;
}

int32_t CHfcWindow::OnMacActivated(PlatEvent&)
{
    OnActivated();
    return 0;
}

int32_t CHfcWindow::OnMacDeactivated(PlatEvent&)
{
    // The release of a press that began here goes to another window now: the
    // capture holder hears that it lost the capture and ends its edit.
    CHfcMouse* mouse = CHfcMouse::sm_pInstance;
    if (mouse != nullptr && mouse->GetCapture() != nullptr && mouse->GetWindow() == this)
        mouse->OnLostCaptureBySystem();
    OnDeactivated();
    // The next press starts counting afresh, so a click from before the window lost its activity
    // cannot be the first half of a double click.
    m_bHadClick = false;
    return 0;
}

int32_t CHfcWindow::OnMacGetClickActivation(PlatEvent& e)
{
    e.clickActivation = 2;
    // The click that activates the window is not counted either: a quick second one arrives with
    // clickCount 2 and is still delivered as a plain press.
    m_bHadClick = false;
    return kPlatEventNotHandled;
}

// Lets OnSizeChanging and OnMoving adjust the bounds before they take effect, and writes the
// result back into the event. Bounds {10, 20, 410, 320} give w = 400 and h = 300; if
// OnSizeChanging makes w 500, right becomes 10 + 500 = 510. Since right and bottom are rebuilt
// from x and y, a changed position keeps the size.
int32_t CHfcWindow::OnMacBoundsChanging(PlatEvent& e)
{
    int x = e.left, y = e.top, w = e.right - e.left, h = e.bottom - e.top;
    if (e.attributes & kPlatBoundsSizeChanged)
        OnSizeChanging(&w, &h);
    if (e.attributes & kPlatBoundsOriginChanged)
        OnMoving(&x, &y);
    e.left = x;
    e.top = y;
    e.right = x + w;
    e.bottom = y + h;
    return 0;
}

int32_t CHfcWindow::OnMacBoundsChanged(PlatEvent& e)
{
    if (e.attributes & kPlatBoundsSizeChanged) {
        // The image is remade and composed before OnSizeChanged is called, so that the hook sees
        // the new GetWidth and GetHeight and whatever it draws goes into the new image.
        ResizeImage(e.right - e.left, e.bottom - e.top);
        ComposeAll();
        OnSizeChanged(e.right - e.left, e.bottom - e.top);
    }
    if (e.attributes & kPlatBoundsOriginChanged)
        OnMoved(e.left, e.top);
    return kPlatEventNotHandled;
}

// Collapse, expand and close share one rule: true from the hook leaves the event unhandled, so
// that the platform carries on; false answers 0 and stops it there.
int32_t CHfcWindow::OnMacCollapse(PlatEvent&)
{
    return OnCollapse() ? kPlatEventNotHandled : 0;
}

int32_t CHfcWindow::OnMacExpand(PlatEvent&)
{
    return OnExpand() ? kPlatEventNotHandled : 0;
}

int32_t CHfcWindow::OnMacClose(PlatEvent&)
{
    // A transaction pumping events behind its progress dialog may be filling
    // this window: the close box is refused until it has ended.
    if (CHfcModalBusy::IsBusy())
        return 0;
    return OnClose() ? kPlatEventNotHandled : 0;
}

// If the hook returns false, the event's size stays untouched. The same goes for the maximum.
int32_t CHfcWindow::OnMacGetMinimumSize(PlatEvent& e)
{
    int w = 0, h = 0;
    if (!OnGetMinSize(&w, &h))
        return kPlatEventNotHandled;
    e.sizeX = w;
    e.sizeY = h;
    return 0;
}

int32_t CHfcWindow::OnMacGetMaximumSize(PlatEvent& e)
{
    int w = 0, h = 0;
    if (!OnGetMaxSize(&w, &h))
        return kPlatEventNotHandled;
    e.sizeX = w;
    e.sizeY = h;
    return 0;
}

int32_t CHfcWindow::OnMacDispose(PlatEvent&)
{
    // The platform window is on its way out: with the pointer cleared, later calls such as Update
    // or Show return at once and the destructor does not dispose of it again.
    m_pPlatWindow = nullptr;
    // Timer and mouse let go of the window before the hooks run, since OnPostDestroy may lead to
    // its deletion.
    KillTimer();
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->ForgetWindow(this);
    OnDestroy();
    OnPostDestroy();
    return 0;
}

// ---- mouse routing

int32_t CHfcWindow::RouteDown(PlatEvent& e)
{
    CHfcMouse* mouse = CHfcMouse::sm_pInstance;
    if (mouse == nullptr)
        return kPlatEventNotHandled;
    const int modifiers = CHfcMouse::MacConvertKeyModifiers(e.modifiers);
    // The modifiers are noted even for a press outside the content, which is then left to the
    // platform.
    mouse->SetModifiers(modifiers);
    if (!e.inContent)
        return kPlatEventNotHandled;
    // While someone holds the capture, presses in this window go to the holder and skip the
    // layers. The global variants are used because the holder has an origin of its own.
    CHfcMouseListener* target = mouse->GetCapture() != nullptr ? mouse->GetCapture() : this;
    // Both conditions are needed: the platform's count can include a click this window did not
    // deliver. A third quick click has clickCount 3 and counts as a double click again.
    const bool dbl = e.clickCount >= 2 && m_bHadClick;
    bool handled = false;
    switch (e.button) {
    case 1:
        handled = dbl ? target->OnHfcMouseLButtonDoubleClickGlobal(mouse, e.x, e.y, modifiers)
                      : target->OnHfcMouseLButtonDownGlobal(mouse, e.x, e.y, modifiers);
        break;
    case 2:
        handled = dbl ? target->OnHfcMouseRButtonDoubleClickGlobal(mouse, e.x, e.y, modifiers)
                      : target->OnHfcMouseRButtonDownGlobal(mouse, e.x, e.y, modifiers);
        break;
    case 3:
        handled = dbl ? target->OnHfcMouseMButtonDoubleClickGlobal(mouse, e.x, e.y, modifiers)
                      : target->OnHfcMouseMButtonDownGlobal(mouse, e.x, e.y, modifiers);
        break;
    default: break;
    }
    // Set after the handler has run, so the handler may have destroyed the window by now. The
    // object still exists, because its deletion waits while OnPlatWindowEvent is on the stack.
    m_bHadClick = true;
    return handled ? 0 : kPlatEventNotHandled;
}

int32_t CHfcWindow::OnMacMouseDown(PlatEvent& e)
{
    // A press in an inactive window ends a capture left from before and goes to no listener; what
    // follows is left to the platform.
    if (!PlatIsWindowActive(m_pPlatWindow)) {
        if (CHfcMouse::sm_pInstance != nullptr)
            CHfcMouse::sm_pInstance->ReleaseCapture();
        return kPlatEventNotHandled;
    }
    return RouteDown(e);
}

int32_t CHfcWindow::OnMacMouseUp(PlatEvent& e)
{
    CHfcMouse* mouse = CHfcMouse::sm_pInstance;
    if (mouse == nullptr)
        return kPlatEventNotHandled;
    const int modifiers = CHfcMouse::MacConvertKeyModifiers(e.modifiers);
    // There is no test for the content here: a release outside the window must still reach the
    // holder, or its press would not end.
    CHfcMouseListener* target = mouse->GetCapture() != nullptr ? mouse->GetCapture() : this;
    // Left unhandled, the release goes on to the application handler, which
    // must not hand it to the capture holder a second time.
    e.routedByWindow = true;
    switch (e.button) {
    case 1: target->OnHfcMouseLButtonUpGlobal(mouse, e.x, e.y, modifiers); break;
    case 2: target->OnHfcMouseRButtonUpGlobal(mouse, e.x, e.y, modifiers); break;
    case 3: target->OnHfcMouseMButtonUpGlobal(mouse, e.x, e.y, modifiers); break;
    default: break;
    }
    return kPlatEventNotHandled;
}

// Moves and drags go to the capture holder, else to the window's layers. The listener's answer is
// ignored and the event stays unhandled.
int32_t CHfcWindow::OnMacMouseMoved(PlatEvent& e)
{
    CHfcMouse* mouse = CHfcMouse::sm_pInstance;
    if (mouse == nullptr)
        return kPlatEventNotHandled;
    CHfcMouseListener* target = mouse->GetCapture() != nullptr ? mouse->GetCapture() : this;
    // The holder hears this move from here only (see OnMacMouseUp).
    e.routedByWindow = true;
    target->OnHfcMouseMoveGlobal(mouse, e.x, e.y, CHfcMouse::MacConvertKeyModifiers(e.modifiers));
    return kPlatEventNotHandled;
}

int32_t CHfcWindow::OnMacMouseDragged(PlatEvent& e)
{
    return OnMacMouseMoved(e);
}

int32_t CHfcWindow::OnMacMouseWheelMoved(PlatEvent& e)
{
    CHfcMouse* mouse = CHfcMouse::sm_pInstance;
    if (mouse == nullptr)
        return kPlatEventNotHandled;
    const int modifiers = CHfcMouse::MacConvertKeyModifiers(e.modifiers);
    CHfcMouseListener* target = mouse->GetCapture() != nullptr ? mouse->GetCapture() : this;
    // Unlike with releases and moves, the listener's answer counts: a wheel turn that was used
    // goes no further.
    return target->OnHfcMouseWheelMovedGlobal(mouse, e.x, e.y, e.wheelAxis, e.wheelDelta, modifiers)
               ? 0
               : kPlatEventNotHandled;
}

// The window's global operations: record, convert, call the local one.
#define HFC_WINDOW_GLOBAL(Name, Local)                         \
    bool CHfcWindow::Name(CHfcMouse* m, int x, int y, int mod) \
    {                                                          \
        tagHfcPoint p{x, y};                                   \
        GlobalToLocal(&p);                                     \
        if (m != nullptr)                                      \
            m->SetLastEvent(this, x, y, p.x, p.y, mod);        \
        return Local(m, p.x, p.y, mod);                        \
    }
// These run when no one has the capture and the window is the target itself. The position is
// recorded in the mouse before the local operation, so that the layers' handlers find this event
// there and not the one before.
HFC_WINDOW_GLOBAL(OnHfcMouseLButtonDownGlobal, OnHfcMouseLButtonDown)
HFC_WINDOW_GLOBAL(OnHfcMouseLButtonDoubleClickGlobal, OnHfcMouseLButtonDoubleClick)
HFC_WINDOW_GLOBAL(OnHfcMouseLButtonUpGlobal, OnHfcMouseLButtonUp)
HFC_WINDOW_GLOBAL(OnHfcMouseRButtonDownGlobal, OnHfcMouseRButtonDown)
HFC_WINDOW_GLOBAL(OnHfcMouseRButtonDoubleClickGlobal, OnHfcMouseRButtonDoubleClick)
HFC_WINDOW_GLOBAL(OnHfcMouseRButtonUpGlobal, OnHfcMouseRButtonUp)
HFC_WINDOW_GLOBAL(OnHfcMouseMButtonDownGlobal, OnHfcMouseMButtonDown)
HFC_WINDOW_GLOBAL(OnHfcMouseMButtonDoubleClickGlobal, OnHfcMouseMButtonDoubleClick)
HFC_WINDOW_GLOBAL(OnHfcMouseMButtonUpGlobal, OnHfcMouseMButtonUp)
HFC_WINDOW_GLOBAL(OnHfcMouseMoveGlobal, OnHfcMouseMove)
#undef HFC_WINDOW_GLOBAL

bool CHfcWindow::OnHfcMouseWheelMovedGlobal(CHfcMouse* m, int x, int y, int axis, int delta, int mod)
{
    // Written out because the axis and the delta do not fit the macro; the steps are the same.
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    if (m != nullptr)
        m->SetLastEvent(this, x, y, p.x, p.y, mod);
    return OnHfcMouseWheelMoved(m, p.x, p.y, axis, delta, mod);
}

// The local operations: the visible layers under the point, top first.
#define HFC_WINDOW_LOCAL(Name, Pre)                                                                   \
    bool CHfcWindow::Name(CHfcMouse* m, int x, int y, int mod)                                        \
    {                                                                                                 \
        const std::vector<CHfcWindowLayer*> layers = m_apLayers;                                      \
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {                                  \
            CHfcWindowLayer* layer = *it;                                                             \
            if (GetLayerIndex(layer) < 0 || !layer->IsVisible() || !Contains(layer->GetRect(), x, y)) \
                continue;                                                                             \
            if (layer->Pre(m, x - layer->GetRect().left, y - layer->GetRect().top, mod))              \
                return true;                                                                          \
        }                                                                                             \
        return false;                                                                                 \
    }
// A handler may add or remove layers, so the loop walks a copy and checks that a layer is still
// listed before using it. The first layer that returns true ends the search. Positions are passed
// relative to the layer: the point (50, 45) over a layer at (20, 30) arrives as (30, 15).
HFC_WINDOW_LOCAL(OnHfcMouseLButtonDown, PreMouseLButtonDown)
HFC_WINDOW_LOCAL(OnHfcMouseLButtonDoubleClick, PreMouseLButtonDoubleClick)
HFC_WINDOW_LOCAL(OnHfcMouseLButtonUp, PreMouseLButtonUp)
HFC_WINDOW_LOCAL(OnHfcMouseRButtonDown, PreMouseRButtonDown)
HFC_WINDOW_LOCAL(OnHfcMouseRButtonDoubleClick, PreMouseRButtonDoubleClick)
HFC_WINDOW_LOCAL(OnHfcMouseRButtonUp, PreMouseRButtonUp)
HFC_WINDOW_LOCAL(OnHfcMouseMButtonDown, PreMouseMButtonDown)
HFC_WINDOW_LOCAL(OnHfcMouseMButtonDoubleClick, PreMouseMButtonDoubleClick)
HFC_WINDOW_LOCAL(OnHfcMouseMButtonUp, PreMouseMButtonUp)
HFC_WINDOW_LOCAL(OnHfcMouseMove, PreMouseMove)
#undef HFC_WINDOW_LOCAL

bool CHfcWindow::OnHfcMouseWheelMoved(CHfcMouse* m, int x, int y, int axis, int delta, int mod)
{
    // The same walk as for the buttons, over a copy of the list and from the top down.
    const std::vector<CHfcWindowLayer*> layers = m_apLayers;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        CHfcWindowLayer* layer = *it;
        if (GetLayerIndex(layer) < 0 || !layer->IsVisible() || !Contains(layer->GetRect(), x, y))
            continue;
        if (layer->PreMouseWheelMoved(m, x - layer->GetRect().left, y - layer->GetRect().top, axis, delta, mod))
            return true;
    }
    return false;
}

// ---- keys

namespace {
// Translates a character code into the key number handed to CHfcKey. The order is not kept
// throughout: 28 gives 37, but 29 gives 39 and 30 gives 38. Codes without a case pass unchanged.
int KeyFromChar(int ch, bool keepEnter)
{
    switch (ch) {
    case 3: return keepEnter ? 3 : 13;
    case 13: return 13;
    case 28: return 37;
    case 29: return 39;
    case 30: return 38;
    case 31: return 40;
    case 127: return 46;
    default: return ch;
    }
}
}  // namespace

int32_t CHfcWindow::OnMacRawKeyDown(PlatEvent& e)
{
    // A first press turns code 3 into 13, so both codes arrive as the same key. Without a CHfcKey
    // instance the event stays unhandled.
    const int key = KeyFromChar(e.charCode, false);
    return CHfcKey::sm_pInstance != nullptr && CHfcKey::sm_pInstance->OnKeyChar(key, 0) ? 0 : kPlatEventNotHandled;
}

int32_t CHfcWindow::OnMacRawKeyRepeat(PlatEvent& e)
{
    // Here code 3 stays 3, so holding that key down sends 13 once and then 3 for the repeats.
    const int key = KeyFromChar(e.charCode, true);
    return CHfcKey::sm_pInstance != nullptr && CHfcKey::sm_pInstance->OnKeyChar(key, 0) ? 0 : kPlatEventNotHandled;
}

// ---- drags: the visible layers bottom first, then the window itself

bool CHfcWindow::OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff)
{
    // Unlike the mouse, a drag is offered from the bottom layer up and without testing the
    // position here: visible layers get the global point and decide for themselves. The loop runs
    // over a copy, so a layer that changes the list does not disturb it.
    for (CHfcWindowLayer* layer : std::vector<CHfcWindowLayer*>(m_apLayers)) {
        if (layer->IsVisible() && layer->OnHfcDragTrackingEnterWindowGlobal(d, f, x, y, mod, eff))
            return true;
    }
    // No layer took the drag, so the window answers for itself, in its own coordinates.
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return OnHfcDragTrackingEnterWindow(d, f, p.x, p.y, mod, eff);
}

bool CHfcWindow::OnHfcDragTrackingInWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff)
{
    for (CHfcWindowLayer* layer : std::vector<CHfcWindowLayer*>(m_apLayers)) {
        if (layer->IsVisible() && layer->OnHfcDragTrackingInWindowGlobal(d, f, x, y, mod, eff))
            return true;
    }
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return OnHfcDragTrackingInWindow(d, f, p.x, p.y, mod, eff);
}

bool CHfcWindow::OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* d)
{
    // A layer that returns true keeps the layers above it and the window from hearing that the
    // drag has left.
    for (CHfcWindowLayer* layer : std::vector<CHfcWindowLayer*>(m_apLayers)) {
        if (layer->IsVisible() && layer->OnHfcDragTrackingLeaveWindowGlobal(d))
            return true;
    }
    return OnHfcDragTrackingLeaveWindow(d);
}

bool CHfcWindow::OnHfcDragReceiveGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mod, int* eff)
{
    // Asked in the same order as the tracking, so of two layers that would both accept the drop,
    // the lower one gets it.
    for (CHfcWindowLayer* layer : std::vector<CHfcWindowLayer*>(m_apLayers)) {
        if (layer->IsVisible() && layer->OnHfcDragReceiveGlobal(d, f, x, y, mod, eff))
            return true;
    }
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return OnHfcDragReceive(d, f, p.x, p.y, mod, eff);
}
