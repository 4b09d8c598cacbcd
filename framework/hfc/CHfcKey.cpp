/*
 * Holds one shared, reference-counted object that passes key events to a single listener.
 * Initialize must come before sm_pInstance is used, and each Initialize needs its own
 * Uninitialize. With no listener, the key calls return false.
 */
#include "framework/hfc/CHfcKey.h"

CHfcKey* CHfcKey::sm_pInstance = nullptr;
int CHfcKey::sm_iRefCount = 0;

bool CHfcKey::Initialize()
{
    if (sm_pInstance == nullptr)
        sm_pInstance = new CHfcKey;
    ++sm_iRefCount;
    return sm_pInstance != nullptr;
}

void CHfcKey::Uninitialize()
{
    // Calls beyond the matching number are ignored, so the count stays at 0 or above.
    if (sm_iRefCount <= 0)
        return;
    if (--sm_iRefCount == 0) {
        delete sm_pInstance;
        sm_pInstance = nullptr;
    }
}

CHfcKey::CHfcKey() : m_pListener(nullptr), m_pControl(nullptr) {}

CHfcKey::~CHfcKey() = default;

void CHfcKey::SetFocus(CHfcKeyListener* listener, void* control)
{
    // The listener that already has the focus gets no second call.
    if (listener == m_pListener)
        return;
    // The previous listener is dropped without a call.
    m_pListener = listener;
    m_pControl = control;
    if (listener != nullptr)
        listener->OnHfcKeyGetFocus(this);
}

// Unlike OnKeyLostFocus, this tells the listener nothing.
void CHfcKey::ReleaseFocus()
{
    m_pListener = nullptr;
    m_pControl = nullptr;
}

bool CHfcKey::OnKeyDown(int key, int modifiers)
{
    return m_pListener != nullptr && m_pListener->OnHfcKeyDown(this, key, modifiers);
}

bool CHfcKey::OnKeyUp(int key, int modifiers)
{
    return m_pListener != nullptr && m_pListener->OnHfcKeyUp(this, key, modifiers);
}

bool CHfcKey::OnKeyChar(int key, int modifiers)
{
    return m_pListener != nullptr && m_pListener->OnHfcKeyChar(this, key, modifiers);
}

void CHfcKey::OnKeyLostFocus()
{
    // The listener is told while GetFocus still returns it; the fields are cleared afterwards.
    CHfcKeyListener* listener = m_pListener;
    if (listener != nullptr)
        listener->OnHfcKeyLostFocus(this);
    m_pListener = nullptr;
    m_pControl = nullptr;
}
