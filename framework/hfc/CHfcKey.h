// The process-wide key service: which listener receives the keys typed into
// any window (the program's keyboard target).
#pragma once
#include "framework/hfc/CHfcKeyListener.h"

class CHfcKey {
public:
    static bool Initialize();
    static void Uninitialize();
    static CHfcKey* sm_pInstance;
    static int sm_iRefCount;

    virtual ~CHfcKey();

    // `control` is the platform control that holds the keyboard focus for the
    // listener (opaque here).
    void SetFocus(CHfcKeyListener* listener, void* control);
    void ReleaseFocus();
    CHfcKeyListener* GetFocus() const { return m_pListener; }
    void* GetFocusControl() const { return m_pControl; }

    virtual bool OnKeyDown(int key, int modifiers);
    virtual bool OnKeyUp(int key, int modifiers);
    virtual bool OnKeyChar(int key, int modifiers);
    virtual void OnKeyLostFocus();

private:
    CHfcKey();

    CHfcKeyListener* m_pListener;
    void* m_pControl;
};
