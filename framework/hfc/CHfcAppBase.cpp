// The framework's application: the run of the process, its application
// events and quit request, and one running program per user.
#include "framework/hfc/CHfcAppBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_set>
#include <utility>

#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcMessageBox.h"
#include "framework/services/CLogManager.h"
#include "platform/core/PlatCommandLine.h"
#include "platform/core/PlatInstanceMessage.h"
#include "platform/core/PlatProcess.h"
#include "platform/core/PlatStandardLines.h"
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatInstance.h"
#include "platform/qt/PlatMenu.h"

namespace {

// How long a start waits for a running program that is ending (no longer
// listening, its settings still to write), or listening and not answering.
constexpr int32_t kInstanceWaitMs = 10000;
// How long it waits for one that is still starting (not yet listening): a
// first start after a boot, on a loaded machine, takes its time; one still
// not done after this is taken to be stuck.
constexpr int32_t kInstanceStartingWaitMs = 60000;
// Handed-over files waiting while the program is busy (a dialog open, the
// start-up receive running), from however many starts: what comes beyond
// this is turned away, and its start says so. A flood of starts costs no
// more than this, and a file manager's selection of a few hundred fits.
constexpr size_t kMaxWaitingFiles = 256;
constexpr int32_t kHandOverRetryMs = 200;
// The files a running program may need open at once: the editor, the
// largest of ours, holds about 25 (the standard three, Qt's and GLib's
// wake-ups, the display's connection, the lock and the socket, MIDI's),
// and on top of them up to eight starts handing over, a save, a file
// dialog's watchers and the libraries of the system that read files of
// their own. Fewer, and a start would fail somewhere, in words that are
// not ours.
constexpr size_t kOpenFilesNeeded = 64;

// A line of the standard error of a start that cannot go on, after the
// program's name when it has one.
void SayStartEnds(const std::string& programName, const std::string& why)
{
    PlatErrorLine(programName + (programName.empty() ? "" : ": ") + why);
}

// A note longer than a line of the status log goes on in the lines after
// it, broken at a blank; the names in it are shortened before it takes more
// than a few.
void LogNote(const PlatNote& note)
{
    LogPieces pieces;
    for (const PlatNotePiece& piece : note.Pieces())
        pieces.emplace_back(piece.sText, piece.bName);
    for (const std::string& line : CLogManager::WrapNote(pieces))
        LogPrintf("%s", line.c_str());
}

}  // namespace

CHfcAppBase* CHfcAppBase::sm_pInstance = nullptr;
const uint32_t CHfcAppBase::sm_amMacEventList[8][2] = {
    {kPlatClassCommand, 1},  {kPlatClassCommand, 2},  {kPlatClassKeyboard, 1}, {kPlatClassKeyboard, 2},
    {kPlatClassKeyboard, 3}, {kPlatClassKeyboard, 4}, {kPlatClassKeyboard, 5}, {kPlatClassKeyboard, 6}};

CHfcAppBase::CHfcAppBase() : m_pMainWindow(nullptr), m_pEventHandler(nullptr)
{
    if (sm_pInstance == nullptr)
        sm_pInstance = this;
}

// The handler is not removed (the process ends with the object).
CHfcAppBase::~CHfcAppBase() = default;

bool CHfcAppBase::InitInstance()
{
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    return true;
}

void CHfcAppBase::ExitInstance()
{
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
}

int CHfcAppBase::Run()
{
    // Before anything can save: a save over the file-size limit then fails
    // with an error instead of ending the process.
    PlatStartProcess();
    // Before Qt and GLib take theirs: too few files for the program, even
    // with its limit raised, end the start at once, saying so.
    const size_t allowed = PlatOpenFileLimit();
    if (allowed < kOpenFilesNeeded) {
        const std::string needed = std::to_string(kOpenFilesNeeded);
        SayStartEnds(m_sProgramName, "the " + GetInstanceWords().sNoun + " needs " + needed +
                                         " open files at once, but the system allows it only " +
                                         std::to_string(allowed) + " (ulimit -n): raise the limit to " + needed +
                                         " or more (ulimit -Hn shows how far it may be raised), then start it again");
        PlatStandardLinesFinish();
        std::_Exit(1);
    }
    // A start with nothing to show on ends at once, saying why.
    PlatNoScreenOptions noScreen;
    noScreen.sNoun = GetInstanceWords().sNoun;
    noScreen.sWaitVariable = GetDisplayWaitVariable();
    noScreen.fnSay = [this](const std::string& why) { SayStartEnds(m_sProgramName, why); };
    PlatSetNoScreenOptions(std::move(noScreen));
    if (!PlatEventLoopInitialiseFromCommandLine()) {
        PlatStandardLinesFinish();
        std::_Exit(1);
    }
    PlatSetNoScreenOptions({});
    if (!m_sProgramName.empty()) {
        const int handed = ClaimInstance();
        if (handed >= 0)
            return handed;
    }
    PlatSetQuitHandler([this] { return OnMacQuitApplication(this); });
    PlatInstallTerminationSignals();
    std::vector<std::pair<uint32_t, uint32_t>> kinds;
    for (const auto& k : sm_amMacEventList)
        kinds.emplace_back(k[0], k[1]);
    m_pEventHandler = PlatInstallApplicationHandler(kinds, [this](PlatEvent& e) { return OnMacEvent(e, this); });
    // A chosen menu item is a command event of the application.
    PlatSetMenuCommandHandler([](uint32_t command) { PlatSendCommand(command); });
    if (!InitInstance()) {
        // Why, on the standard error, before the process ends.
        PlatStandardLinesFinish();
        std::_Exit(1);
    }
    ListenForHandOvers();
    PlatEventLoopRun();
    // The program ends in order from here: a signal now is let be, the one
    // after it ends an end that is stuck.
    PlatTerminationSignalsEnding();
    // A start from now on waits until this one has ended (its settings
    // written, its ports closed), then runs the program itself.
    EndHandOvers();
    // Windows disposed of at the end wait in the queue to delete themselves.
    PlatProcessPendingEvents();
    ExitInstance();
    PlatInstanceEnd();
    // Nothing reaches this object once its run is over.
    PlatRemoveTerminationSignals();
    PlatSetMenuCommandHandler(nullptr);
    PlatSetQuitHandler(nullptr);
    PlatRemoveApplicationHandler(m_pEventHandler);
    m_pEventHandler = nullptr;
    return 0;
}

int32_t CHfcAppBase::SendCommand(uint32_t commandId)
{
    return PlatSendCommand(commandId);
}

int32_t CHfcAppBase::RequestQuit()
{
    return PlatRequestQuit();
}

void CHfcAppBase::OnCommandFileQuit()
{
    if (m_pMainWindow != nullptr)
        m_pMainWindow->Destroy();
    else
        PlatEventLoopQuit(0);
}

int32_t CHfcAppBase::OnMacQuit()
{
    OnCommandFileQuit();
    return 0;
}

int32_t CHfcAppBase::OnMacCommand(uint32_t id)
{
    switch (id) {
    case PlatFourCC("pref"): OnCommandPreferences(); return 0;
    case PlatFourCC("new "): OnCommandFileNew(); return 0;
    case PlatFourCC("open"): OnCommandFileOpen(); return 0;
    case PlatFourCC("clos"): OnCommandFileClose(); return 0;
    case PlatFourCC("save"): OnCommandFileSave(); return 0;
    case PlatFourCC("svas"): OnCommandFileSaveAs(); return 0;
    case PlatFourCC("quit"): OnCommandFileQuit(); return 0;
    case PlatFourCC("undo"): OnCommandEditUndo(); return 0;
    case PlatFourCC("cut "): OnCommandEditCut(); return 0;
    case PlatFourCC("copy"): OnCommandEditCopy(); return 0;
    case PlatFourCC("past"): OnCommandEditPaste(); return 0;
    case PlatFourCC("clea"): OnCommandEditClear(); return 0;
    case PlatFourCC("sall"): OnCommandEditSelectAll(); return 0;
    default: return kPlatEventNotHandled;
    }
}

int32_t CHfcAppBase::OnMacEventCommand(PlatEvent& e, uint32_t kind)
{
    if (kind == 1)
        return OnMacEventCommandProcess(e);
    if (kind == 2)
        return OnMacEventCommandUpdateStatus(e);
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboard(PlatEvent& e, uint32_t kind)
{
    switch (kind) {
    case 1: return OnMacEventKeyboardRawKeyDown(e);
    case 2: return OnMacEventKeyboardRawKeyRepeat(e);
    case 3: return OnMacEventKeyboardRawKeyUp(e);
    case 4: return OnMacEventKeyboardRawKeyModifiersChanged(e);
    case 5: return OnMacEventKeyboardHotKeyPressed(e);
    case 6: return OnMacEventKeyboardHotKeyReleased(e);
    default: return kPlatEventNotHandled;
    }
}

int32_t CHfcAppBase::OnMacEventCommandProcess(PlatEvent& e)
{
    return OnMacCommand(e.commandId);
}

int32_t CHfcAppBase::OnMacEventCommandUpdateStatus(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardRawKeyDown(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardRawKeyRepeat(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardRawKeyUp(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardRawKeyModifiersChanged(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardHotKeyPressed(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardHotKeyReleased(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacQuitApplication(CHfcAppBase* app)
{
    // No quit while a transaction pumps events: it would pull the document
    // out from under it. The request is taken and ignored.
    if (CHfcModalBusy::IsBusy())
        return 0;
    return app != nullptr ? app->OnMacQuit() : kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEvent(PlatEvent& e, CHfcAppBase* app)
{
    if (app == nullptr)
        return kPlatEventNotHandled;
    if (e.eventClass == kPlatClassKeyboard)
        return app->OnMacEventKeyboard(e, e.kind);
    // Commands (close window, quit, another transaction...) wait until the
    // busy work has ended: they are taken and ignored meanwhile.
    if (e.eventClass == kPlatClassCommand && e.kind == 1 && CHfcModalBusy::IsBusy())
        return 0;
    if (e.eventClass == kPlatClassCommand)
        return app->OnMacEventCommand(e, e.kind);
    return kPlatEventNotHandled;
}

std::vector<std::string> CHfcAppBase::GetCommandLineFiles()
{
    return PlatGetCommandLineFiles();
}

bool CHfcAppBase::HasCommandLineOption(const char* option)
{
    return option != nullptr && PlatCommandLineHasOption(PlatGetCommandLineArguments(), option);
}

// ---------------------------------------------------------------------------
// One program per user

int CHfcAppBase::ClaimInstance()
{
    PlatNote note;
    const char* name = m_sProgramName.c_str();
    const InstanceWords words = GetInstanceWords();
    PlatInstanceSetProgramNoun(words.sNoun);
    PlatInstanceStartOptions starting;
    starting.iStartingMs = PlatInstanceStartingWaitMs(kInstanceStartingWaitMs);
    starting.sFull = words.sFull;
    starting.sDeciding = words.sDeciding;
    starting.sEnding = words.sEnding;
    // Said at once: a start that waits a minute says what it waits for.
    starting.fnStillStarting = [name](const std::string& what) {
        PlatErrorPrintf("%s: %s; this start waits for it", name, what.c_str());
    };
    // A quit's question may be up for long: the start says why it waits,
    // and, should that program end, that it runs the program itself.
    starting.fnDeciding = [name](const std::string& what) {
        PlatErrorPrintf("%s: %s; this start waits for its answer", name, what.c_str());
    };
    starting.fnEnding = [name](const std::string& what) { PlatErrorPrintf("%s: %s", name, what.c_str()); };
    std::string notOpened;
    starting.fnNotTaken = [this, &notOpened](const std::vector<std::string>& items) {
        notOpened = NameNotOpened(PlatHandedOverFiles(items));
    };
    const PlatInstanceRole role =
        PlatInstanceStart(PlatGetCommandLineHandOverItems(), PlatInstanceWaitMs(kInstanceWaitMs), &note, starting);
    switch (role) {
    case PlatInstanceRole::kRunning:
        // Later starts wait until this one has started: one that fails
        // must have taken no files.
        PlatInstanceSetReceiver({[this](uint64_t handOver, const PlatHandOverMessage& message) {
                                     return ReceiveHandOver(handOver, message);
                                 },
                                 [this](uint64_t handOver, bool answered) { SettleHandOver(handOver, answered); }});
        return -1;
    case PlatInstanceRole::kHandedOver: PlatOutputLine(std::string(name) + ": " + note.Text()); return 0;
    case PlatInstanceRole::kAlone:
        m_mInstanceNote = note;
        PlatErrorPrintf("%s: %s", name, note.Text().c_str());
        return -1;
    case PlatInstanceRole::kNotAllTaken:
    case PlatInstanceRole::kNoAnswer:
    case PlatInstanceRole::kStillStarting:
    case PlatInstanceRole::kStillEnding: break;
    }
    PlatErrorPrintf("%s: %s", name, note.Text().c_str());
    if (!notOpened.empty())
        PlatErrorPrintf("%s: %s", name, notOpened.c_str());
    // A box as well: a start from a file manager has nobody reading its
    // standard error.
    PlatAlertSpec alert;
    alert.eIcon = PlatAlertIcon::Stop;
    if (role == PlatInstanceRole::kNotAllTaken) {
        // It answered: what it did not take is this start's to say. Those
        // files open nowhere, so the person who asked for them must know.
        alert.sTitle =
            PlatGetCommandLineHandOverItems().size() == 1 ? "The file was not opened." : "Not every file was opened.";
        alert.sMessage =
            words.sNotTakenAdvice + "\n\n" + (notOpened.empty() ? "" : notOpened + "\n\n") + "(" + note.Text() + ")";
        alert.eIcon = PlatAlertIcon::Caution;
    } else if (role == PlatInstanceRole::kStillStarting) {
        alert.sTitle = m_sProgramName + " is still starting.";
        alert.sMessage = "Wait until its window is open, then try again (or end its process, then start it "
                         "again).\n\n(" +
                         note.Text() + ")";
    } else if (role == PlatInstanceRole::kStillEnding) {
        alert.sTitle = m_sProgramName + " is still quitting.";
        alert.sMessage = "Wait until it has quit, then start it again (or end its process).\n\n(" + note.Text() + ")";
    } else {
        alert.sTitle = m_sProgramName + " is already running, but does not answer.";
        alert.sMessage = "Quit it (or end its process), then start it again.\n\n(" + note.Text() + ")";
    }
    alert.asButton[0] = "OK";
    alert.iTimeoutMs = kHfcUnattendedBoxMs;
    PrepareEarlyAlert();
    PlatRunAlert(alert);
    return 1;
}

bool CHfcAppBase::OnHandedOverFiles(const std::vector<std::string>&)
{
    return true;
}

size_t CHfcAppBase::GetDocumentRoom() const
{
    return SIZE_MAX;
}

std::vector<std::string> CHfcAppBase::GetDocumentPlaces(const std::vector<std::string>& files) const
{
    return files;
}

std::string CHfcAppBase::GetDocumentLimitNote(size_t) const
{
    return "as many documents are open as the program keeps open at once";
}

CHfcAppBase::InstanceWords CHfcAppBase::GetInstanceWords() const
{
    return InstanceWords();
}

std::string CHfcAppBase::GetDisplayWaitVariable() const
{
    return std::string();
}

void CHfcAppBase::ListenForHandOvers()
{
    if (m_sProgramName.empty())
        return;
    // A process on its own (the note says why) has nothing to listen at.
    PlatNote why;
    if (m_mInstanceNote.empty() && !PlatInstanceListen(&why)) {
        m_mInstanceNote = why;
        PlatErrorPrintf("%s: %s", m_sProgramName.c_str(), why.Text().c_str());
    }
    // The log exists from here on: whoever reads it sees why later starts
    // run programs of their own.
    if (!m_mInstanceNote.empty())
        LogNote(GetInstanceWords().sNoteLead + m_mInstanceNote);
}

std::vector<std::string> CHfcAppBase::HandedOverFilesKept() const
{
    std::vector<std::string> files = m_asHandedOverFiles;
    for (const HeldHandOver& held : m_aHeldHandOvers)
        files.insert(files.end(), held.files.begin(), held.files.end());
    return files;
}

std::unordered_set<std::string> CHfcAppBase::HandedOverPlaces() const
{
    std::unordered_set<std::string> places;
    for (std::string& place : GetDocumentPlaces(HandedOverFilesKept()))
        if (!place.empty())
            places.insert(std::move(place));
    return places;
}

size_t CHfcAppBase::CountHandedOverPlaces() const
{
    return HandedOverPlaces().size();
}

bool CHfcAppBase::HasHandOversPending() const
{
    return m_bHandOverWaiting || !m_aHeldHandOvers.empty();
}

int32_t CHfcAppBase::GetHandOverWaitMs()
{
    return PlatShortenedMs("TL2_HANDOVER_WAIT_MS", kHandOverWaitMs);
}

uint64_t CHfcAppBase::WaitForHandOvers(std::chrono::steady_clock::time_point deadline,
                                       std::function<void(bool opened)> fnDone)
{
    m_aHandOverWaits.push_back({++m_iLastHandOverWait, deadline, std::move(fnDone)});
    WakeHandOverWaits();
    return m_iLastHandOverWait;
}

void CHfcAppBase::CancelHandOverWait(uint64_t wait)
{
    const auto it = std::find_if(m_aHandOverWaits.begin(), m_aHandOverWaits.end(),
                                 [wait](const HandOverWait& w) { return w.id == wait; });
    if (it == m_aHandOverWaits.end())
        return;
    m_aHandOverWaits.erase(it);
    WakeHandOverWaits();
}

void CHfcAppBase::WakeHandOverWaits()
{
    PlatRemoveTimer(m_pHandOverWaitTimer);
    m_pHandOverWaitTimer = nullptr;
    if (m_aHandOverWaits.empty())
        return;
    int32_t ms = 0;
    if (HasHandOversPending() || PlatEventLoopIsNested()) {
        auto first = m_aHandOverWaits.front().deadline;
        for (const HandOverWait& wait : m_aHandOverWaits)
            first = std::min(first, wait.deadline);
        // Rounded up: a timer that fires before the deadline only comes back.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - std::chrono::steady_clock::now());
        ms = static_cast<int32_t>(std::clamp<int64_t>(left.count(), 0, std::numeric_limits<int32_t>::max()));
    }
    m_pHandOverWaitTimer = PlatInstallLoopTimer(ms, 0, [this] { CheckHandOverWaits(); });
}

void CHfcAppBase::CheckHandOverWaits()
{
    const bool opened = !HasHandOversPending() && !PlatEventLoopIsNested();
    const auto now = std::chrono::steady_clock::now();
    std::vector<HandOverWait> over;
    for (auto it = m_aHandOverWaits.begin(); it != m_aHandOverWaits.end();) {
        if (opened || now >= it->deadline) {
            over.push_back(std::move(*it));
            it = m_aHandOverWaits.erase(it);
        } else {
            ++it;
        }
    }
    // This timer goes; the waits left get theirs. A call may begin a wait
    // of its own, or end another.
    WakeHandOverWaits();
    for (HandOverWait& wait : over)
        if (wait.fnDone)
            wait.fnDone(opened);
}

void CHfcAppBase::HoldHandOvers()
{
    if (m_iHandOverHolds++ == 0)
        PlatInstanceHoldAnswers(true);
}

void CHfcAppBase::ReleaseHandOvers()
{
    if (m_iHandOverHolds > 0 && --m_iHandOverHolds == 0)
        PlatInstanceHoldAnswers(false);
}

PlatHandOverKept CHfcAppBase::ReceiveHandOver(uint64_t handOver, const PlatHandOverMessage& message)
{
    // Settled here, before the later start is answered: what is kept opens
    // later, from the loop, once the start has read its answer; what is
    // not, its start reports. What is held for other starts takes room too,
    // in the files waiting and in the documents they will open.
    size_t room = kMaxWaitingFiles - std::min(kMaxWaitingFiles, m_asHandedOverFiles.size());
    for (const HeldHandOver& held : m_aHeldHandOvers)
        room -= std::min(room, held.files.size());
    std::unordered_set<std::string> places = HandedOverPlaces();
    const size_t documents = GetDocumentRoom();
    // Each item as the file it names (empty: none, nothing to keep), and
    // the place that file's document would take.
    const std::vector<std::string>& items = message.items;
    std::vector<std::string> files(items.size()), named;
    for (size_t i = 0; i < items.size(); ++i) {
        std::vector<std::string> file = PlatHandedOverFiles({items[i]});
        if (!file.empty()) {
            files[i] = std::move(file.front());
            named.push_back(files[i]);
        }
    }
    const std::vector<std::string> placeOfNamed = GetDocumentPlaces(named);
    HeldHandOver held;
    held.handOver = handOver;
    PlatHandOverKept kept;
    size_t next = 0;
    for (; kept.kept < items.size(); ++kept.kept) {
        if (files[kept.kept].empty())
            continue;  // names no file: nothing to keep
        if (held.files.size() >= room)
            break;
        const std::string place = next < placeOfNamed.size() ? placeOfNamed[next] : files[kept.kept];
        if (!place.empty() && places.count(place) == 0) {
            if (places.size() >= documents) {
                kept.full = true;
                break;
            }
            places.insert(place);
        }
        ++next;
        held.files.push_back(files[kept.kept]);
    }
    held.waiting = kept.kept > 0 || items.empty();
    // The start stops at the first message not taken whole: what it did
    // not hand over yet is turned away with the rest of this one.
    if (kept.kept < items.size()) {
        held.turnedAway = message.inAll - std::min(message.inAll, message.first + kept.kept);
        if (kept.full) {
            held.sLimit = GetDocumentLimitNote(places.size());
            for (size_t i = kept.kept; i < items.size(); ++i)
                if (!files[i].empty())
                    held.asLeftOut.push_back(files[i]);
        }
    }
    if (message.version != kPlatHandOverFirstVersion)
        held.inAll = message.inAll;
    m_aHeldHandOvers.push_back(std::move(held));
    return kept;
}

void CHfcAppBase::SettleHandOver(uint64_t handOver, bool answered)
{
    const auto found = std::find_if(m_aHeldHandOvers.begin(), m_aHeldHandOvers.end(),
                                    [handOver](const HeldHandOver& held) { return held.handOver == handOver; });
    if (found == m_aHeldHandOvers.end())
        return;
    HeldHandOver held = std::move(*found);
    m_aHeldHandOvers.erase(found);
    // What a wait waits for may be over now.
    WakeHandOverWaits();
    // A start that gave up has said that nobody took its files.
    if (!answered)
        return;
    m_asHandedOverFiles.insert(m_asHandedOverFiles.end(), std::make_move_iterator(held.files.begin()),
                               std::make_move_iterator(held.files.end()));
    if (held.turnedAway > 0) {
        // The number its start was told.
        const std::string what = held.inAll == 1   ? std::string("a start's file was")
                                 : held.inAll == 0 ? std::to_string(held.turnedAway) + " of a start's files were"
                                                   : std::to_string(held.turnedAway) + " of a start's " +
                                                         std::to_string(held.inAll) + " files were";
        const std::string why =
            !held.sLimit.empty() ? held.sLimit : std::to_string(m_asHandedOverFiles.size()) + " are waiting to open";
        PlatErrorPrintf("%s: %s turned away: %s", m_sProgramName.c_str(), what.c_str(), why.c_str());
        LogNote(what + " turned away: " + why);
        if (!held.asLeftOut.empty())
            SayLeftOut(held.asLeftOut, held.turnedAway);
    }
    if (held.waiting)
        m_bHandOverWaiting = true;
    if (m_bHandOverWaiting && m_pHandOverRetry == nullptr)
        m_pHandOverRetry = PlatInstallLoopTimer(0, kHandOverRetryMs, [this] { DeliverHandOvers(); });
}

void CHfcAppBase::DeliverHandOvers()
{
    // Not inside a dialog's, a popup's or a drag's own loop: the files open
    // windows of their own. Whatever waits goes as one list, so that a file
    // that several starts named opens once.
    while (!m_bDelivering && m_bHandOverWaiting && !PlatEventLoopIsNested()) {
        std::vector<std::string> files = std::move(m_asHandedOverFiles);
        m_asHandedOverFiles.clear();
        m_bHandOverWaiting = false;
        m_bDelivering = true;
        const bool taken = OnHandedOverFiles(files);
        m_bDelivering = false;
        if (!taken) {
            // Ahead of what came meanwhile.
            files.insert(files.end(), m_asHandedOverFiles.begin(), m_asHandedOverFiles.end());
            m_asHandedOverFiles = std::move(files);
            m_bHandOverWaiting = true;
            break;
        }
    }
    if (!m_bHandOverWaiting) {
        PlatRemoveTimer(m_pHandOverRetry);
        m_pHandOverRetry = nullptr;
        // They have opened.
        WakeHandOverWaits();
    } else if (m_pHandOverRetry == nullptr) {
        m_pHandOverRetry = PlatInstallLoopTimer(kHandOverRetryMs, kHandOverRetryMs, [this] { DeliverHandOvers(); });
    }
}

void CHfcAppBase::AbandonStart()
{
    // Nothing is open that a quit could save, and nobody may be there to
    // answer the boxes that follow.
    EndHandOvers();
    PlatInstanceEnd();
    PlatRemoveTerminationSignals();
}

void CHfcAppBase::EndHandOvers()
{
    // The starts held are told that the program ends.
    m_iHandOverHolds = 0;
    PlatInstanceStopListening();
    PlatInstanceSetReceiver({});
    PlatRemoveTimer(m_pHandOverRetry);
    m_pHandOverRetry = nullptr;
    size_t files = m_asHandedOverFiles.size();
    for (const HeldHandOver& held : m_aHeldHandOvers)
        files += held.files.size();
    if (m_bHandOverWaiting || files > 0)
        PlatErrorPrintf("%s: %zu handed-over files were not opened: the program was ending", m_sProgramName.c_str(),
                        files);
    m_aHeldHandOvers.clear();
    m_asHandedOverFiles.clear();
    m_bHandOverWaiting = false;
    m_aHandOverWaits.clear();
    PlatRemoveTimer(m_pHandOverWaitTimer);
    m_pHandOverWaitTimer = nullptr;
}
