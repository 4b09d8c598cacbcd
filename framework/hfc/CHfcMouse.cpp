/*
 * Runs one counted, shared mouse object that remembers the capture holder and the last recorded
 * window, positions and modifiers, and receives mouse events at the application level.
 * SetLastEvent supplies the window whose pointer SetCapture grabs, so it has to come first for the
 * grab to happen. Depending on the flag of the first Initialize, OnMacEvent either offers raw
 * moves to the extra listeners or passes left releases and moves that no window routed to the
 * capture holder.
 */
#include "framework/hfc/CHfcMouse.h"

#include <algorithm>

#include "framework/hfc/CHfcWindow.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatInput.h"

CHfcMouse* CHfcMouse::sm_pInstance = nullptr;
int CHfcMouse::sm_iRefCount = 0;
const uint32_t CHfcMouse::sm_aMacEventType[5][2] = {
    {kPlatClassMouse, 1}, {kPlatClassMouse, 2}, {kPlatClassMouse, 5}, {kPlatClassMouse, 6}, {kPlatClassMouse, 10}};
const int CHfcMouse::m_piMacCursorId[18] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
const int CHfcMouse::m_iNumCursors = 18;

bool CHfcMouse::Initialize(bool allEvents)
{
    // Only the call that creates the object decides allEvents; later calls just raise the count,
    // and each needs its own Uninitialize.
    if (sm_pInstance == nullptr)
        sm_pInstance = new CHfcMouse(allEvents);
    ++sm_iRefCount;
    return sm_pInstance != nullptr;
}

void CHfcMouse::Uninitialize()
{
    if (sm_iRefCount <= 0)
        return;
    if (--sm_iRefCount == 0) {
        delete sm_pInstance;
        sm_pInstance = nullptr;
    }
}

CHfcMouse::CHfcMouse(bool allEvents)
    : m_pCapture(nullptr), m_pWindow(nullptr), m_sScreenPoint{0, 0}, m_sWindowPoint{0, 0}, m_iModifiers(0),
      m_pHandler(nullptr), m_bAllEvents(allEvents)
{
    std::vector<std::pair<uint32_t, uint32_t>> kinds;
    if (allEvents) {
        for (const auto& k : sm_aMacEventType)
            kinds.emplace_back(k[0], k[1]);
    } else {
        kinds.emplace_back(kPlatClassMouse, 5);
    }
    m_pHandler = PlatInstallApplicationHandler(kinds, [this](PlatEvent& e) { return OnMacEvent(e); });
}

CHfcMouse::~CHfcMouse()
{
    // The handler's lambda holds this, so it has to be removed before the object is gone.
    PlatRemoveApplicationHandler(m_pHandler);
    if (m_pCapture != nullptr)
        PlatReleaseMouse();
}

void CHfcMouse::SetCapture(CHfcMouseListener* listener, CHfcWindow* window)
{
    (void)window;
    // The new holder is stored before the old one is told, so GetCapture inside that callback
    // already gives the new holder.
    CHfcMouseListener* previous = m_pCapture;
    m_pCapture = listener;
    // The pointer is followed outside the windows while the capture is held.
    if (listener != nullptr && m_pWindow != nullptr)
        PlatGrabMouse(m_pWindow->GetPlatWindow());
    if (previous != nullptr)
        previous->OnHfcMouseLostCapture(this);
}

void CHfcMouse::ReleaseCapture()
{
    // Unlike in SetCapture, the holder is told while it is still recorded, so its callback must
    // not call ReleaseCapture, which would tell it again. If the callback passes the capture to
    // another listener, that one keeps it and the grab stays.
    CHfcMouseListener* holder = m_pCapture;
    if (holder != nullptr)
        holder->OnHfcMouseLostCapture(this);
    // The holder may have taken the capture again while told it lost it.
    if (m_pCapture == holder) {
        m_pCapture = nullptr;
        PlatReleaseMouse();
    }
}

void CHfcMouse::OnLostCaptureBySystem()
{
    ReleaseCapture();
}

bool CHfcMouse::GetPoint(tagHfcPoint* point)
{
    if (point == nullptr)
        return false;
    int32_t x = 0, y = 0;
    const bool ok = PlatGetMousePosition(&x, &y);
    // Written even when the position could not be read; the result tells the two cases apart.
    point->x = x;
    point->y = y;
    return ok;
}

void CHfcMouse::SetCursorById(int id)
{
    if (id < 128 && id >= 0 && id < m_iNumCursors)
        PlatSetThemeCursor(m_piMacCursorId[id]);
}

void CHfcMouse::SetCursorByIndex(int index)
{
    if (index >= 0 && index < m_iNumCursors)
        PlatSetThemeCursor(m_piMacCursorId[index]);
}

// Packs the platform's flags into the framework's bits: Shift 1, Command 2, Option 4, Control 8.
// Shift with Option gives 5.
int CHfcMouse::MacConvertKeyModifiers(uint32_t platformModifiers)
{
    int m = 0;
    if (platformModifiers & kPlatModShift)
        m |= 1;
    if (platformModifiers & kPlatModCommand)
        m |= 2;
    if (platformModifiers & kPlatModOption)
        m |= 4;
    if (platformModifiers & kPlatModControl)
        m |= 8;
    return m;
}

void CHfcMouse::MacUpdateKeyModifiers()
{
    m_iModifiers = MacConvertKeyModifiers(PlatQueryKeyModifiers());
}

void CHfcMouse::MacAddEventListener(CHfcMouseListener* listener)
{
    // OnMacEvent walks the list under this same lock, but a recursive lock does not stop its own
    // thread: a listener must not add or remove listeners from inside OnHfcMouseMacMouseMove, as
    // that would upset the running loop.
    std::lock_guard<std::recursive_mutex> lock(m_mListenerLock);
    if (listener != nullptr)
        m_apListeners.push_back(listener);
}

void CHfcMouse::MacRemoveEventListener(CHfcMouseListener* listener)
{
    std::lock_guard<std::recursive_mutex> lock(m_mListenerLock);
    // Takes out one entry, so a listener added twice has to be removed twice.
    auto it = std::find(m_apListeners.begin(), m_apListeners.end(), listener);
    if (it != m_apListeners.end())
        m_apListeners.erase(it);
}

void CHfcMouse::SetLastEvent(CHfcWindow* window, int screenX, int screenY, int windowX, int windowY, int modifiers)
{
    m_pWindow = window;
    m_sScreenPoint = tagHfcPoint{screenX, screenY};
    m_sWindowPoint = tagHfcPoint{windowX, windowY};
    m_iModifiers = modifiers;
}

void CHfcMouse::ForgetWindow(CHfcWindow* window)
{
    // A stale pointer here would make a later SetCapture ask a destroyed window for its platform
    // window.
    if (m_pWindow == window)
        m_pWindow = nullptr;
}

int32_t CHfcMouse::OnMacEvent(PlatEvent& e)
{
    if (e.eventClass != kPlatClassMouse)
        return kPlatEventNotHandled;
    if (!m_bAllEvents) {
        if (e.kind != 5)
            return kPlatEventNotHandled;
        std::lock_guard<std::recursive_mutex> lock(m_mListenerLock);
        // Listeners are asked in the order they were added; the first to return true ends the
        // walk.
        for (CHfcMouseListener* l : m_apListeners) {
            if (l->OnHfcMouseMacMouseMove(this, &e))
                return 0;
        }
        return kPlatEventNotHandled;
    }
    // A window already gave this event to the capture holder (or to its
    // layers when there was none): one delivery per event.
    if (e.routedByWindow)
        return kPlatEventNotHandled;
    const int modifiers = MacConvertKeyModifiers(e.modifiers);
    switch (e.kind) {
    case 2:
        // The release is reported to the holder but never claimed, whatever the holder returns. A
        // kind 5 move below ends here when the holder consumes it; kind 6 reaches the holder as a
        // move too, with its answer ignored.
        if (m_pCapture != nullptr && e.button == 1)
            m_pCapture->OnHfcMouseLButtonUpGlobal(this, e.x, e.y, modifiers);
        return kPlatEventNotHandled;
    case 5:
        if (m_pCapture != nullptr && m_pCapture->OnHfcMouseMoveGlobal(this, e.x, e.y, modifiers))
            return 0;
        return kPlatEventNotHandled;
    case 6:
        if (m_pCapture != nullptr)
            m_pCapture->OnHfcMouseMoveGlobal(this, e.x, e.y, modifiers);
        return kPlatEventNotHandled;
    default: return kPlatEventNotHandled;
    }
}
