#pragma once
// What the framework's services need from the application: the few service
// objects that the application keeps in its process-wide record, and the
// count of open modal dialogs kept there. The framework never includes the
// application's code; the application hands these over once, at start-up,
// as plain function pointers (shell/AppGlobal.h: InstallAppGlobalServiceHooks).
//
// Used by: CAlert and MessageAlert (an alert counts as an open modal dialog
// while it is up, and its buttons take the localised texts), CLogManager and
// LogPrintf (the application's status log, and window message 15 to all
// windows for each new line), CheckProgressSemaphore ("ProgressSemaphore").
//
// Every hook may be null, and a hook may return null: the service then does
// without (no count, empty button texts, no window message, no log line, a
// busy progress semaphore).
//
// Threads: the hooks are set on the main thread before any other thread
// starts and cleared after the others have stopped. They are read from any
// thread (a log line may be written on a MIDI thread), so a hook only reads
// a pointer or counts, and never blocks.

class CEfSemaphore;
class CLogManager;
class CTNWResource;
class CWindowManager;

struct tagServiceHooks {
    // A modal dialog opens, and closes again: one more, one fewer.
    void (*pfnModalDialogShown)() = nullptr;
    void (*pfnModalDialogHidden)() = nullptr;
    // The application's localised strings, window registry, status log and
    // "ProgressSemaphore"; null while they do not exist.
    CTNWResource* (*pfnGetResource)() = nullptr;
    CWindowManager* (*pfnGetWindowManager)() = nullptr;
    CLogManager* (*pfnGetLogManager)() = nullptr;
    CEfSemaphore* (*pfnGetProgressSemaphore)() = nullptr;
};

// Replaces every hook with those given (copied); null clears them all.
void SetServiceHooks(const tagServiceHooks* hooks);
const tagServiceHooks& GetServiceHooks();

// The services as the hooks give them; null without a hook.
CTNWResource* ServiceResource();
CWindowManager* ServiceWindowManager();
CLogManager* ServiceLogManager();
CEfSemaphore* ServiceProgressSemaphore();

// Counts one open modal dialog through the hooks for its lifetime. The end
// goes to the hook that was set at the start, so that the count stays
// balanced whatever happens to the hooks meanwhile.
class CServiceModalDialog {
public:
    CServiceModalDialog();
    ~CServiceModalDialog();
    CServiceModalDialog(const CServiceModalDialog&) = delete;
    CServiceModalDialog& operator=(const CServiceModalDialog&) = delete;

private:
    void (*m_pfnHidden)() = nullptr;
};
