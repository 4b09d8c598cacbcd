// The process-wide mouse service: the capture holder, the last routed point
// and modifiers, theme cursors, and the application-level mouse handler that
// hands events outside the windows' handling to the capture holder.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "framework/hfc/CHfcMouseListener.h"
#include "framework/hfc/HfcRect.h"

class CHfcWindow;
struct PlatAppHandler;
struct PlatEvent;

class CHfcMouse {
public:
    static bool Initialize(bool allEvents);
    static void Uninitialize();
    static CHfcMouse* sm_pInstance;
    static int sm_iRefCount;
    static const uint32_t sm_aMacEventType[5][2];
    static const int m_piMacCursorId[18];
    static const int m_iNumCursors;

    void SetCapture(CHfcMouseListener* listener, CHfcWindow* window);
    void ReleaseCapture();
    void OnLostCaptureBySystem();
    CHfcMouseListener* GetCapture() const { return m_pCapture; }

    bool GetPoint(tagHfcPoint* point);
    void SetCursorById(int id);
    void SetCursorByIndex(int index);
    int LoadCursor(int) { return 0; }

    static int MacConvertKeyModifiers(uint32_t platformModifiers);
    void MacUpdateKeyModifiers();

    // The extra listeners of raw mouse-moved events (the variant installed by
    // Initialize(false)).
    void MacAddEventListener(CHfcMouseListener* listener);
    void MacRemoveEventListener(CHfcMouseListener* listener);

    // What the window routing records for every routed event.
    void SetLastEvent(CHfcWindow* window, int screenX, int screenY, int windowX, int windowY, int modifiers);
    void SetModifiers(int modifiers) { m_iModifiers = modifiers; }
    CHfcWindow* GetWindow() const { return m_pWindow; }
    int GetModifiers() const { return m_iModifiers; }
    tagHfcPoint GetScreenPoint() const { return m_sScreenPoint; }
    tagHfcPoint GetWindowPoint() const { return m_sWindowPoint; }
    // A window that goes away is forgotten.
    void ForgetWindow(CHfcWindow* window);

    // Application-level handling of a mouse event (also called by the
    // installed platform handler); an event a window routed is left alone.
    int32_t OnMacEvent(PlatEvent& event);

private:
    explicit CHfcMouse(bool allEvents);
    ~CHfcMouse();

    CHfcMouseListener* m_pCapture;
    CHfcWindow* m_pWindow;
    tagHfcPoint m_sScreenPoint;
    tagHfcPoint m_sWindowPoint;
    int m_iModifiers;
    PlatAppHandler* m_pHandler;
    bool m_bAllEvents;
    std::recursive_mutex m_mListenerLock;
    std::vector<CHfcMouseListener*> m_apListeners;
};
