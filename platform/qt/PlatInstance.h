#pragma once
// One editor per user. The first start of the editor holds the lock of the
// user's private folder (PlatInstanceFolder.h) and, once it has finished
// starting, listens on a local socket there; a later start hands the files
// it was given to it, in the hand-over message (PlatInstanceMessage.h), and
// ends. Holding the lock is being the running editor: a start that finds it
// held connects; a start that takes it removes the socket a killed editor
// left (its connection fails), then puts its own in place. So two starts at
// the same moment end with one running, and a killed editor stops no later
// start. A start that has the lock but is still starting takes no files:
// one that then fails would open none of them. Later starts wait for it,
// as long as it is still starting: its socket is bound, not yet listening
// (a connection is refused), and the lock names a process that runs. An
// editor that is ending has removed its socket first.
//
// The running editor takes nothing on trust: only the same user may
// connect (the socket lies in a 0700 folder, and the peer's uid is checked),
// a connection carries one message, which must arrive whole within a few
// seconds and within the limits; anything else closes that connection and
// nothing more. The items of a message that passes go to the receiver, as
// items: they are file names, never commands. The receiver says how many
// it keeps, and the answer says so: a later start reports as handed over
// only what the running editor kept. What it keeps counts only once the
// later start has read the answer: a start that gave up waiting (its
// connection closed, or the answer left unread) said that nobody took its
// files, and nobody opens them. A connection beyond the few that may be
// open at once is answered busy at once.
//
// While the running editor decides whether it ends (its quit asks its
// questions), it holds the messages that arrive: neither kept nor turned
// away. A later start that knows the keep-alive hears it meanwhile and
// waits for as long as the editor decides, however long; one that does
// not waits as for a slow editor. Should the quit be cancelled, the held
// messages are offered in their order, and answered as ever; should the
// editor end, each start is told so (or finds its connection closed) and
// goes on to run the editor itself, once the ending editor has let go of
// the lock (one that still holds it when the start's wait is over is said
// to be still ending).
//
// Threads: main thread, after PlatEventLoopInitialise (the socket's events
// come through the loop, also while a nested loop runs). Qt-free header.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/PlatInstanceMessage.h"
#include "platform/core/PlatNote.h"

enum class PlatInstanceRole : int32_t {
    kRunning,        // this process is the running editor: it holds the lock,
                     // and listens once PlatInstanceListen is called
    kHandedOver,     // the running editor took every item: this start ends
    kNotAllTaken,    // the running editor answered, but is busy (or has
                     // as many documents open as it keeps) and took only
                     // some of the items, or none (or some could not
                     // travel): the note says how many were not taken
    kAlone,          // no private folder or socket to use: this process runs
                     // on its own, as if no other existed (the note says why)
    kNoAnswer,       // another process holds the lock, but took nothing
                     // within the wait (the note says what happened)
    kStillStarting,  // the editor that holds the lock was still starting
                     // when the wait for it ended: it took nothing
    kStillEnding,    // the editor said it ends, and still held the lock
                     // when the wait for it ended: nothing was opened
};

// How a later start waits, and the words of its notes that are the
// program's (the platform's own speak of documents).
struct PlatInstanceStartOptions {
    // For how long in all it waits for an editor that is still starting;
    // 0: it is waited for as for any other.
    int32_t iStartingMs = 0;
    // Told once, when the start first finds the editor still starting (the
    // note names its process).
    std::function<void(const std::string& note)> fnStillStarting;
    // Why an editor that answered kept no more (after "the editor already
    // running (process N) ").
    std::string sFull = "has as many documents open as it keeps open at once";
    // Told once, when the running editor says it is deciding whether it
    // ends (the note is "the program already running (process N) " and
    // sDeciding): the start waits for its answer.
    std::function<void(const std::string& note)> fnDeciding;
    std::string sDeciding = "is deciding whether it ends";
    // Told once, when that editor ends instead of answering (sEnding after
    // its name): the start waits for it to let go of the lock, then runs
    // the editor itself.
    std::function<void(const std::string& note)> fnEnding;
    std::string sEnding = "is ending";
    // Told, before the start ends as kNotAllTaken, the items the running
    // editor did not take (those too long to hand over among them), in the
    // order given: the start names them, as nobody else will open them.
    std::function<void(const std::vector<std::string>& items)> fnNotTaken;
};

// The wait asked for an editor still starting, or the tests' shorter one
// (TL2_START_WAIT_MS, whole milliseconds from 1 up; anything else is
// ignored, and it never makes the wait longer).
int32_t PlatInstanceStartingWaitMs(int32_t asked);
// The wait asked for an editor that is ending or does not answer, or the
// tests' shorter one (TL2_INSTANCE_WAIT_MS, as above).
int32_t PlatInstanceWaitMs(int32_t asked);

// Decides, for the files of this start (items as
// PlatGetCommandLineHandOverItems gives them; none: the running editor is
// only to come forward). A start that finds the lock held keeps trying,
// the socket and the lock, for up to waitMs: the editor that holds it may
// be ending (no longer listening, the lock not yet let go), or listening
// but slow to answer. One that is still starting gets up to
// options.iStartingMs, and waitMs from when it listens; one that said it
// ends, waitMs from when it said so. *note: what happened, for a line of
// output (the names in it from outside apart).
PlatInstanceRole PlatInstanceStart(const std::vector<std::string>& items, int32_t waitMs, PlatNote* note,
                                   const PlatInstanceStartOptions& options = {});

// A process that PlatInstanceStart made the running editor has finished
// starting: later starts' messages are taken from now on. False (and *why)
// when it cannot listen, or its socket is no longer where later starts
// look (removed, or another in its place, while it started): it then lets
// go of the lock, and later starts run editors of their own. True, doing
// nothing, when it listens already.
bool PlatInstanceListen(PlatNote* why);

// Where the items of each message that passes go (main thread, from the
// socket's events; neither opens a window nor runs a loop). fnOffer keeps
// the first items of the message as far as it has room, until the hand-over
// is settled, and returns how many it keeps, and why not more; the rest are
// the later start's to report. fnSettle then says, once for every offer,
// whether the later start read the answer (what was kept is to open) or
// gave up first (what was kept is to be forgotten). Offers still open when
// listening stops are never settled. Empty functions: nothing is kept.
struct PlatHandOverKept {
    size_t kept = 0;
    // The rest were turned away because the editor has as many documents
    // open as it keeps (else: it is busy, with too many waiting).
    bool full = false;
};
struct PlatInstanceReceiver {
    std::function<PlatHandOverKept(uint64_t handOver, const PlatHandOverMessage& message)> fnOffer;
    std::function<void(uint64_t handOver, bool answered)> fnSettle;
};
void PlatInstanceSetReceiver(PlatInstanceReceiver receiver);

// What the notes of this layer call the program ("the program already
// running (process N)", "later starts open programs of their own"): the
// application names itself before its start claims its place. Main thread.
void PlatInstanceSetProgramNoun(const std::string& noun);

// While held, the messages that pass wait for the running editor to decide
// whether it ends; let go, they are offered in the order they came. Also
// before PlatInstanceListen.
void PlatInstanceHoldAnswers(bool hold);

// Stops listening and removes the socket; open connections are closed,
// those held told that the editor is ending (PlatInstanceHoldAnswers).
// Later starts then wait for the lock (the editor is ending).
void PlatInstanceStopListening();
// Stops listening and lets go of the lock: a later start runs the editor.
// Also for a start that holds the lock and does not listen yet.
void PlatInstanceEnd();
