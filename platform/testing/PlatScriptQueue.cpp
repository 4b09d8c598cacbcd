// The script queue of the tests: answers queued in advance, the prompts
// the modal calls showed, the failure handler. It installs itself as the
// platform's script source as soon as a test program starts (and again
// whenever a test switches the mode), so every modal call of a test asks it.
#include "platform/qt/PlatScript.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace {

// mLock guards the members below it. Functions in this file take it for themselves, and std::mutex
// is not recursive, so none of them may be called while it is held.
struct ScriptState {
    std::mutex mLock;
    // Strictly first in, first out: only the front answer is ever looked at, so a test must queue
    // answers in the order the calls will come.
    std::deque<PlatScriptAnswer> aAnswers;
    // Every request that was answered or failed, oldest first, with the answer given in iAnswer.
    std::vector<PlatScriptPrompt> aPrompts;
    std::function<void(const std::string&)> fnFailure;
    int32_t iFailures = 0;
};

// Built on first use, so a call made while other files' statics are still being constructed finds
// a finished object.
ScriptState& State()
{
    static ScriptState s;
    return s;
}

// -1 not yet decided, 0 off, 1 on.
std::atomic<int> s_iEnabled{-1};

const char* KindName(PlatScriptKind kind)
{
    switch (kind) {
    case PlatScriptKind::Alert: return "alert";
    case PlatScriptKind::FileDialog: return "file dialog";
    case PlatScriptKind::ModalDialog: return "modal dialog";
    case PlatScriptKind::PopupMenu: return "popup menu";
    }
    return "modal call";
}

std::string Describe(PlatScriptKind kind, const PlatScriptPrompt& prompt, const char* why)
{
    std::string s = "scripted mode: ";
    s += why;
    s += " for ";
    s += KindName(kind);
    s += " \"" + prompt.sTitle + "\"";
    if (!prompt.sMessage.empty())
        s += " / \"" + prompt.sMessage + "\"";
    return s;
}

bool QueueIsEnabled()
{
    // The environment is read only while the mode is undecided. If PlatScriptSetEnabled stores 0
    // between this load and the exchange below, the exchange fails, puts 0 into expected, and that
    // explicit choice is returned instead of the environment's.
    int v = s_iEnabled.load();
    if (v < 0) {
        const char* env = std::getenv("TL2_SCRIPTED_UI");
        // Unset, empty and exactly "0" mean off. Any other text turns the queue on, "false" and
        // "00" included.
        v = (env != nullptr && env[0] != '\0' && std::string(env) != "0") ? 1 : 0;
        int expected = -1;
        if (!s_iEnabled.compare_exchange_strong(expected, v))
            v = expected;
    }
    return v == 1;
}

bool QueueTake(PlatScriptKind kind, const PlatScriptPrompt& prompt, PlatScriptAnswer* answer);

// Answers a question that may be asked again and again as progress advances: false means "not yet"
// and counts as no failure, unlike in QueueTake.
bool QueueTakeProgressPress(int32_t progress, PlatScriptAnswer* answer)
{
    ScriptState& st = State();
    std::lock_guard<std::mutex> g(st.mLock);
    if (st.aAnswers.empty())
        return false;
    const PlatScriptAnswer& head = st.aAnswers.front();
    // A negative iAtProgress marks an answer without a progress step. The comparison is strict:
    // with iAtProgress 3 the answer stays queued at progress 3 and is taken at 4.
    if (head.eKind != PlatScriptKind::ModalDialog || head.iAtProgress < 0 || progress <= head.iAtProgress)
        return false;
    PlatScriptPrompt recorded;
    recorded.eKind = PlatScriptKind::ModalDialog;
    recorded.sTitle = "press at progress";
    recorded.iAnswer = head.iValue;
    st.aPrompts.push_back(recorded);
    if (answer != nullptr)
        *answer = head;
    // head is a reference into the deque, so it must be recorded and copied out before this
    // removes it.
    st.aAnswers.pop_front();
    return true;
}

const PlatScriptSource kQueueSource = {&QueueIsEnabled, &QueueTake, &QueueTakeProgressPress};

void InstallQueue()
{
    PlatScriptSetSource(&kQueueSource);
}

// Installed before main, so that TL2_SCRIPTED_UI alone scripts a test program.
struct tagInstaller {
    // Only registers the source. The environment variable is read later, at the first
    // QueueIsEnabled.
    tagInstaller() { InstallQueue(); }
} s_mInstaller;

}  // namespace

void PlatScriptSetEnabled(bool enabled)
{
    InstallQueue();
    // Once 0 or 1 is stored here the environment is no longer consulted, as nothing sets the mode
    // back to -1.
    s_iEnabled.store(enabled ? 1 : 0);
}

void PlatScriptPush(const PlatScriptAnswer& answer)
{
    ScriptState& st = State();
    std::lock_guard<std::mutex> g(st.mLock);
    st.aAnswers.push_back(answer);
}

void PlatScriptPushAlert(int32_t button, std::function<void(void*)> whileShown)
{
    PlatScriptAnswer a;
    a.eKind = PlatScriptKind::Alert;
    a.iValue = button;
    a.fnWhileShown = std::move(whileShown);
    PlatScriptPush(a);
}

void PlatScriptPushFile(const std::string& path)
{
    PlatScriptAnswer a;
    a.eKind = PlatScriptKind::FileDialog;
    a.asPaths.push_back(path);
    PlatScriptPush(a);
}

void PlatScriptPushFileCancel()
{
    PlatScriptAnswer a;
    a.eKind = PlatScriptKind::FileDialog;
    a.bCancel = true;
    PlatScriptPush(a);
}

void PlatScriptPushDialog(int32_t itemId, std::function<void(void*)> whileShown)
{
    PlatScriptAnswer a;
    a.eKind = PlatScriptKind::ModalDialog;
    a.iValue = itemId;
    a.fnWhileShown = std::move(whileShown);
    PlatScriptPush(a);
}

void PlatScriptPushPressAtProgress(int32_t itemId, int32_t step)
{
    PlatScriptAnswer a;
    a.eKind = PlatScriptKind::ModalDialog;
    a.iValue = itemId;
    // A negative step would read as "no progress step" in QueueTakeProgressPress, so it is raised
    // to 0. Such an answer is taken from progress 1 on.
    a.iAtProgress = step < 0 ? 0 : step;
    PlatScriptPush(a);
}

void PlatScriptPushPopup(int32_t index, int32_t subIndex)
{
    PlatScriptAnswer a;
    a.eKind = PlatScriptKind::PopupMenu;
    a.iValue = index;
    a.iSubIndex = subIndex;
    PlatScriptPush(a);
}

namespace {

// Takes the front answer if its kind matches. On a mismatch the answer stays queued, so a later
// call of the right kind can still get it, while the unexpected prompt is recorded and counted as
// a failure.
bool QueueTake(PlatScriptKind kind, const PlatScriptPrompt& prompt, PlatScriptAnswer* answer)
{
    ScriptState& st = State();
    std::function<void(const std::string&)> failure;
    std::string description;
    {
        // The lock ends with this block, before the failure handler runs, so the handler may call
        // PlatScriptPrompts or PlatScriptReset without deadlocking.
        std::lock_guard<std::mutex> g(st.mLock);
        PlatScriptPrompt recorded = prompt;
        recorded.eKind = kind;
        if (!st.aAnswers.empty() && st.aAnswers.front().eKind == kind) {
            PlatScriptAnswer a = std::move(st.aAnswers.front());
            st.aAnswers.pop_front();
            // A cancelled answer is recorded as -1, whatever its iValue. This must be read before
            // the answer is moved to the caller.
            recorded.iAnswer = a.bCancel ? -1 : a.iValue;
            st.aPrompts.push_back(recorded);
            if (answer != nullptr)
                *answer = std::move(a);
            return true;
        }
        description =
            Describe(kind, prompt, st.aAnswers.empty() ? "no answer queued" : "next queued answer is of another kind");
        recorded.iAnswer = 0;
        st.aPrompts.push_back(recorded);
        ++st.iFailures;
        // Copied under the lock, so the call below uses a whole handler even if another thread
        // replaces it meanwhile.
        failure = st.fnFailure;
    }
    if (failure) {
        failure(description);
    } else {
        // Without a handler an unanswered modal call ends the program. The flush comes first
        // because abort need not write out buffered output.
        std::fprintf(stderr, "%s\n", description.c_str());
        std::fflush(stderr);
        std::abort();
    }
    return false;
}

}  // namespace

size_t PlatScriptPending()
{
    ScriptState& st = State();
    std::lock_guard<std::mutex> g(st.mLock);
    return st.aAnswers.size();
}

// Forgets answers, prompts and the failure count, but keeps the failure handler and the on/off
// mode, which therefore carry over to the next test.
void PlatScriptReset()
{
    ScriptState& st = State();
    std::lock_guard<std::mutex> g(st.mLock);
    st.aAnswers.clear();
    st.aPrompts.clear();
    st.iFailures = 0;
}

// Returns a copy, so the caller can walk it while further calls are being recorded.
std::vector<PlatScriptPrompt> PlatScriptPrompts()
{
    ScriptState& st = State();
    std::lock_guard<std::mutex> g(st.mLock);
    return st.aPrompts;
}

int32_t PlatScriptFailures()
{
    ScriptState& st = State();
    std::lock_guard<std::mutex> g(st.mLock);
    return st.iFailures;
}

// An empty handler brings back the default of printing the description and aborting.
void PlatScriptSetFailureHandler(std::function<void(const std::string&)> handler)
{
    ScriptState& st = State();
    std::lock_guard<std::mutex> g(st.mLock);
    st.fnFailure = std::move(handler);
}
