// The framework's application class: it owns the run of the process (install
// the handlers, initialise, run the event loop, clean up) and turns the
// application-level events (commands, keys that no window took, the quit
// request) into virtual operations. Results: 0 handled, -9874 not handled.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/PlatNote.h"
#include "platform/qt/PlatWindow.h"  // PlatEvent

struct PlatAppHandler;
struct PlatHandOverKept;
struct PlatHandOverMessage;
struct PlatTimer;
class CHfcWindow;

class CHfcAppBase {
public:
    static CHfcAppBase* sm_pInstance;
    static const uint32_t sm_amMacEventList[8][2];

    CHfcAppBase();
    CHfcAppBase(const CHfcAppBase&) = delete;
    CHfcAppBase& operator=(const CHfcAppBase&) = delete;
    virtual ~CHfcAppBase();

    virtual bool InitInstance();
    virtual void ExitInstance();
    virtual int Run();
    virtual void OnCommandPreferences() {}
    virtual void OnCommandFileNew() {}
    virtual void OnCommandFileOpen() {}
    virtual void OnCommandFileClose() {}
    virtual void OnCommandFileSave() {}
    virtual void OnCommandFileSaveAs() {}
    virtual void OnCommandFileQuit();
    virtual void OnCommandEditUndo() {}
    virtual void OnCommandEditCut() {}
    virtual void OnCommandEditCopy() {}
    virtual void OnCommandEditPaste() {}
    virtual void OnCommandEditClear() {}
    virtual void OnCommandEditSelectAll() {}
    virtual int32_t OnMacQuit();
    virtual int32_t OnMacCommand(uint32_t commandId);
    virtual int32_t OnMacEventCommand(PlatEvent& event, uint32_t kind);
    virtual int32_t OnMacEventKeyboard(PlatEvent& event, uint32_t kind);
    virtual int32_t OnMacEventCommandProcess(PlatEvent& event);
    virtual int32_t OnMacEventCommandUpdateStatus(PlatEvent& event);
    virtual int32_t OnMacEventKeyboardRawKeyDown(PlatEvent& event);
    virtual int32_t OnMacEventKeyboardRawKeyRepeat(PlatEvent& event);
    virtual int32_t OnMacEventKeyboardRawKeyUp(PlatEvent& event);
    virtual int32_t OnMacEventKeyboardRawKeyModifiersChanged(PlatEvent& event);
    virtual int32_t OnMacEventKeyboardHotKeyPressed(PlatEvent& event);
    virtual int32_t OnMacEventKeyboardHotKeyReleased(PlatEvent& event);

    // A menu command as if its item had been chosen: the application's
    // command event (a 'quit' that nothing handles becomes a quit request).
    static int32_t SendCommand(uint32_t commandId);
    // The quit request, as the platform's quit event.
    static int32_t RequestQuit();

    // What the program was started with: the files to open (absolute paths,
    // in order; a desktop's file manager hands them over this way) and
    // whether an option such as "--version" stands before any "--".
    static std::vector<std::string> GetCommandLineFiles();
    static bool HasCommandLineOption(const char* option);

    // One running program per user, named so in its lines of output (the
    // editor sets it before Run; tests and tools that run several at once
    // leave it off). A start that finds the program running hands it the
    // files of its command line and Run returns at once, before
    // InitInstance (no MIDI port, no settings, no window): 0 when the
    // running program kept every file, else 1 (too busy to take them all,
    // as many documents open as it keeps, not answering, still starting
    // after a minute, or still quitting ten seconds after it said so),
    // saying so. The running program takes them only
    // once InitInstance has succeeded (later starts wait meanwhile, saying
    // that it is still starting), and hears them through
    // OnHandedOverFiles. A start that meets the program deciding whether
    // it quits waits for it (HoldHandOvers); should it quit, the start runs
    // the program itself, its files its own start files.
    void SetOneInstancePerUser(const char* programName) { m_sProgramName = programName ? programName : ""; }
    // The files later starts handed over, all that waited as one list
    // (absolute paths, in order; none: they only asked the program to come
    // forward). Called from the loop, never inside a modal dialog, popup
    // or drag; false: not now, the same files are offered again a moment
    // later, with any handed over meanwhile after them.
    virtual bool OnHandedOverFiles(const std::vector<std::string>& files);
    // The bound on the documents handed-over files open: how many more may
    // open now (the files kept and not yet opened are not counted here: the
    // framework takes them off). No bound here.
    virtual size_t GetDocumentRoom() const;
    // For each file, the place its document would take: one string for all
    // the names of one file, empty for a file that takes none (its document
    // is open already: it only comes forward). Called with the files kept
    // and waiting, and with a later start's, before they are kept. Each
    // file its own place here.
    virtual std::vector<std::string> GetDocumentPlaces(const std::vector<std::string>& files) const;
    // Why no more documents open, for the lines that say so (places: those
    // held by the files kept and not yet opened).
    virtual std::string GetDocumentLimitNote(size_t places) const;
    // After the line that says a later start's files were turned away at
    // that bound: the first of them (files, in order; inAll in all), named
    // so that the person knows which to open again. Nothing here.
    virtual void SayLeftOut(const std::vector<std::string>& /*files*/, size_t /*inAll*/) {}
    // The files the program already running did not take from this start,
    // named in one line for its standard error and its box (asked before
    // InitInstance); empty: not named. Empty here.
    virtual std::string NameNotOpened(const std::vector<std::string>& /*files*/) const { return std::string(); }
    // The words of the one-program lines and boxes that are the program's:
    // they speak of its documents (here: of documents and the program).
    struct InstanceWords {
        // Why the running program kept no more of a later start's files,
        // after its name and process.
        std::string sFull = "has as many documents open as it keeps open at once";
        // Before the status-log line that says why later starts run
        // programs of their own.
        std::string sNoteLead = "One program per user: ";
        // What the box of a start whose files were not all taken asks of
        // the person (the reason follows it).
        std::string sNotTakenAdvice = "Close some of the windows of the program already running, or wait until it "
                                      "has opened the files it was given, then open the others again.";
        // What the one-program notes call the program ("the program already
        // running (process N)").
        std::string sNoun = "program";
        // What the running program is doing, after its name and process,
        // when it decides whether it ends (a later start waits for it), and
        // when it ends instead (the start then runs the program itself).
        std::string sDeciding = "is deciding whether it ends";
        std::string sEnding = "is ending";
    };
    // Asked before InitInstance too (a later start's lines and box, and
    // the noun of a start with no screen).
    virtual InstanceWords GetInstanceWords() const;
    // The variable of the environment through which the tests shorten the
    // wait for a display that does not answer; empty (here): none does.
    virtual std::string GetDisplayWaitVariable() const;
    // The places the files kept and not yet opened hold, each file once.
    size_t CountHandedOverPlaces() const;
    // Files handed over wait to open: kept, or their starts still to read
    // the answer that keeps them.
    bool HasHandOversPending() const;
    // The most the quit and the last window's close wait for them: a start
    // that never reads its answer is given up within the connection's own
    // few seconds, and what is kept opens at the loop's next turn, so what
    // still waits after this is held back by something else (a dialog).
    static constexpr int32_t kHandOverWaitMs = 10000;
    // kHandOverWaitMs, or the tests' shorter one (TL2_HANDOVER_WAIT_MS).
    static int32_t GetHandOverWaitMs();
    // Calls fnDone(true) from the loop once no handed-over file waits to
    // open (HasHandOversPending) and no nested loop runs, or fnDone(false)
    // at the deadline, whichever comes first; never inside this call.
    // Woken when a hand-over settles and when its files have opened, never
    // by looking again and again: a nested loop (a popup, a drag) gives no
    // word when it ends, so a wait that only it holds goes on at the next
    // hand-over's word or at its deadline. Waits may overlap, each called
    // once; the end of the run forgets them. Returns the wait's number.
    uint64_t WaitForHandOvers(std::chrono::steady_clock::time_point deadline, std::function<void(bool opened)> fnDone);
    // The wait is not to be called (0, or one called already: nothing).
    void CancelHandOverWait(uint64_t wait);
    // While the program decides whether it ends (its quit asks its
    // questions), later starts' files are neither kept nor turned away:
    // each start waits for the answer. Released (the quit was cancelled),
    // they are taken as ever; should the program end instead, each start
    // is told so and runs the program itself once this one has gone. Holds
    // nest; the end of the run lets go of them all.
    void HoldHandOvers();
    void ReleaseHandOvers();
    // Why later starts cannot hand over to this one; empty when they can.
    const PlatNote& GetInstanceNote() const { return m_mInstanceNote; }
    // The start cannot go on: InitInstance is about to say why (in boxes
    // that may wait for somebody) and return false. From here a later
    // start runs the program itself (the socket and the lock are let go,
    // no hand-over is taken) and a termination signal ends this process
    // at once. Safe to call more than once, and without the one-program
    // claim.
    void AbandonStart();

    // The quit request handler and the application event handler.
    static int32_t OnMacQuitApplication(CHfcAppBase* app);
    static int32_t OnMacEvent(PlatEvent& event, CHfcAppBase* app);
    static void OnMacTimerEventProc(void*, void*) {}

    void SetMainWindow(CHfcWindow* window) { m_pMainWindow = window; }
    CHfcWindow* GetMainWindow() const { return m_pMainWindow; }

protected:
    // A box is about to be shown before InitInstance (a later start whose
    // running program does not answer): the application gives it the look
    // of its other boxes. Nothing here.
    virtual void PrepareEarlyAlert() {}

    CHfcWindow* m_pMainWindow;
    PlatAppHandler* m_pEventHandler;

private:
    // The running program or a later start: -1 when this process goes on
    // to run the program, else Run's result.
    int ClaimInstance();
    // Later starts' files are taken from now on (the start is done).
    void ListenForHandOvers();
    // A later start's message: its items kept as far as there is room (in
    // the waiting files, and for their documents), held until its start
    // has read the answer; how many were, and why not more.
    PlatHandOverKept ReceiveHandOver(uint64_t handOver, const PlatHandOverMessage& message);
    // The files kept and not yet opened, from every start.
    std::vector<std::string> HandedOverFilesKept() const;
    // The places their documents will take, each once.
    std::unordered_set<std::string> HandedOverPlaces() const;
    // The start read the answer: what was held waits to open; or it gave up.
    void SettleHandOver(uint64_t handOver, bool answered);
    void DeliverHandOvers();
    void EndHandOvers();
    // The waits looked at from the loop: at once when what they wait for
    // may be over, else at the first deadline.
    void WakeHandOverWaits();
    void CheckHandOverWaits();

    // What a start's message left held, until its start reads the answer.
    struct HeldHandOver {
        uint64_t handOver = 0;
        std::vector<std::string> files;
        bool waiting = false;   // once settled: to open, or to come forward
        size_t turnedAway = 0;  // of the start's files, in all
        size_t inAll = 0;       // the start's files (0: not known)
        // Why they were (empty: too many waiting).
        std::string sLimit;
        // Those of them this message named, when the bound turned them away.
        std::vector<std::string> asLeftOut;
    };

    std::string m_sProgramName;
    PlatNote m_mInstanceNote;
    std::vector<HeldHandOver> m_aHeldHandOvers;
    // The files handed over and not yet opened, from every start in order;
    // waiting, also without files: a start asked the program to come
    // forward.
    std::vector<std::string> m_asHandedOverFiles;
    bool m_bHandOverWaiting = false;
    PlatTimer* m_pHandOverRetry = nullptr;
    bool m_bDelivering = false;
    int m_iHandOverHolds = 0;
    struct HandOverWait {
        uint64_t id = 0;
        std::chrono::steady_clock::time_point deadline;
        std::function<void(bool opened)> fnDone;
    };
    std::vector<HandOverWait> m_aHandOverWaits;
    uint64_t m_iLastHandOverWait = 0;
    PlatTimer* m_pHandOverWaitTimer = nullptr;
};

// The class between the framework's application and the program's.
class CHfcApp : public CHfcAppBase {};
