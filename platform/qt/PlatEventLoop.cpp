#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatFonts.h"

#include "platform/core/PlatCommandLine.h"
#include "platform/core/PlatProcess.h"
#include "platform/core/PlatStandardLines.h"
#include "platform/core/PlatUtf8.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/qt/PlatQtInternal.h"

struct PlatTimer {
    bool idle = false;
    int32_t first = 0;  // loop timer: first delay; idle timer: idle delay
    int32_t interval = 0;
    std::function<void()> loopProc;
    std::function<void(PlatIdlePhase)> idleProc;
    QTimer* qtimer = nullptr;
    bool running = false;      // idle timer: Started has been reported
    bool stopPending = false;  // idle timer: Stopped still to be reported
    bool firedOnce = false;    // loop timer: the first delay is over
    int64_t waitStart = 0;     // idle timer: when the current wait began
    int inCallback = 0;
    bool removed = false;
};

namespace {

class PostedEvent : public QEvent {
public:
    static QEvent::Type Kind()
    {
        static const QEvent::Type kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    PostedEvent(PlatPostedProc proc, void* context) : QEvent(Kind()), m_proc(proc), m_context(context) {}
    explicit PostedEvent(std::function<void()> fn) : QEvent(Kind()), m_fn(std::move(fn)) {}
    void Run()
    {
        if (m_proc)
            m_proc(m_context);
        else if (m_fn)
            m_fn();
    }

private:
    PlatPostedProc m_proc = nullptr;
    void* m_context = nullptr;
    std::function<void()> m_fn;
};

class Receiver : public QObject {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == PostedEvent::Kind()) {
            static_cast<PostedEvent*>(e)->Run();
            return true;
        }
        return QObject::event(e);
    }
};

class InputFilter : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate: PlatNoteUserInput(); break;
        default: break;
        }
        return false;
    }
};

struct LoopState {
    std::atomic<bool> initialised{false};
    std::thread::id mainThread;
    QApplication* ownedApp = nullptr;
    Receiver* receiver = nullptr;  // guarded by postLock for posters
    InputFilter* filter = nullptr;
    std::mutex postLock;
    std::vector<PlatTimer*> timers;
    QElapsedTimer clock;
    int64_t lastInput = std::numeric_limits<int64_t>::min() / 2;
    bool stopFlushPosted = false;
    int runDepth = 0;
    bool quitPending = false;
    int quitCode = 0;
    // QApplication keeps references to these for its whole life.
    int argc = 0;
    std::vector<std::string> argStore;
    std::vector<char*> argv;
};

LoopState& State()
{
    static LoopState* state = new LoopState;  // outlives static destructors
    return *state;
}

int64_t NowMs()
{
    return State().clock.elapsed();
}

bool IsLive(PlatTimer* t)
{
    auto& timers = State().timers;
    return std::find(timers.begin(), timers.end(), t) != timers.end();
}

void Release(PlatTimer* t)
{
    if (t->qtimer) {
        t->qtimer->stop();
        // May be inside this QTimer's own timeout signal: let the loop delete it.
        t->qtimer->deleteLater();
        t->qtimer = nullptr;
    }
    delete t;
}

void CallLoop(PlatTimer* t)
{
    ++t->inCallback;
    t->loopProc();
    --t->inCallback;
    if (t->removed && t->inCallback == 0)
        Release(t);
}

void CallIdle(PlatTimer* t, PlatIdlePhase phase)
{
    ++t->inCallback;
    t->idleProc(phase);
    --t->inCallback;
    if (t->removed && t->inCallback == 0)
        Release(t);
}

void ArmWait(PlatTimer* t, int64_t ms)
{
    t->qtimer->setSingleShot(true);
    t->qtimer->start(static_cast<int>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int>::max())));
}

void OnLoopTimeout(PlatTimer* t)
{
    if (!t->firedOnce) {
        t->firedOnce = true;
        if (t->interval > 0) {
            t->qtimer->setSingleShot(false);
            t->qtimer->start(t->interval);
        }
    }
    CallLoop(t);
}

void OnIdleTimeout(PlatTimer* t)
{
    if (t->stopPending) {
        // Input came and the deferred report has not run yet: report it first.
        t->stopPending = false;
        CallIdle(t, PlatIdlePhase::Stopped);
        if (t->removed || !IsLive(t))
            return;
    }
    if (!t->running) {
        const int64_t quietSince = std::max(t->waitStart, State().lastInput);
        const int64_t remaining = t->first - (NowMs() - quietSince);
        if (remaining > 0) {
            ArmWait(t, remaining);
            return;
        }
        t->running = true;
        if (t->interval > 0) {
            t->qtimer->setSingleShot(false);
            t->qtimer->start(t->interval);
        }
        CallIdle(t, PlatIdlePhase::Started);
        return;
    }
    CallIdle(t, PlatIdlePhase::Idling);
}

void FlushStopReports()
{
    State().stopFlushPosted = false;
    // A callback may add or remove timers: walk a copy and skip the removed.
    const std::vector<PlatTimer*> snapshot = State().timers;
    for (PlatTimer* t : snapshot) {
        if (!IsLive(t) || !t->stopPending)
            continue;
        t->stopPending = false;
        CallIdle(t, PlatIdlePhase::Stopped);
    }
}

PlatTimer* AddTimer(PlatTimer* t)
{
    LoopState& s = State();
    t->qtimer = new QTimer(s.receiver);
    t->qtimer->setTimerType(Qt::PreciseTimer);
    if (t->idle)
        QObject::connect(t->qtimer, &QTimer::timeout, [t] { OnIdleTimeout(t); });
    else
        QObject::connect(t->qtimer, &QTimer::timeout, [t] { OnLoopTimeout(t); });
    s.timers.push_back(t);
    return t;
}

bool OnMainWithLoop()
{
    return State().initialised && PlatIsMainThread();
}

// ---- A start with no screen to show on

constexpr char kSetADisplay[] = "set DISPLAY (X11) or WAYLAND_DISPLAY";
// How long the window system may take to answer a start: a display that
// takes the connection and never answers (a stopped X server, a stuck
// forwarding) would hold the start for ever, saying nothing. A display
// that answers at all answers well within this, on a loaded machine too.
constexpr int32_t kDisplayAnswerMs = 15000;
constexpr char kOrNoScreen[] = ", or QT_QPA_PLATFORM=offscreen to run without a screen";

PlatNoScreenOptions& NoScreen()
{
    static PlatNoScreenOptions options;
    return options;
}

// " to show the program on".
std::string ToShowOn()
{
    return " to show the " + NoScreen().sNoun + " on";
}

// What Qt says while it makes the application object, held: where it
// finds no screen it ends the process with advice that does not apply
// (reinstalling), after saying what it tried.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
std::mutex s_heldLock;
std::vector<HeldMessage> s_held;

bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// A value from outside (a display's name, what Qt said of it), as a line
// of ours shows it: printable as every line is, and short enough to leave
// the line readable.
std::string Shown(const std::string& bytes)
{
    constexpr size_t kShownMax = 120;
    const std::string shown = PlatOneLineText(bytes);
    return shown.substr(0, PlatUtf8CutLength(shown.data(), shown.size(), kShownMax));
}

// Whether anything names a screen for Qt to open: its platform, an X11
// display, a Wayland socket (a Wayland session looks for its default one).
// Only what the environment and the command line (args, Qt's without the
// program's name) say: a display named but not there is found out by Qt,
// and costs a start with one nothing.
bool ScreenNamed(const std::vector<std::string>& args)
{
    if (Named("QT_QPA_PLATFORM") || Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("WAYLAND_SOCKET"))
        return true;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    if (session != nullptr && std::strcmp(session, "wayland") == 0)
        return true;
    return !PlatCommandLineToolkitValue(args, "platform").empty() ||
           !PlatCommandLineToolkitValue(args, "display").empty();
}

// The window system Qt is asked for (its -platform option wins over
// QT_QPA_PLATFORM); empty: its own choice.
std::string PlatformAsked(const std::vector<std::string>& args)
{
    const std::string option = PlatCommandLineToolkitValue(args, "platform");
    const char* variable = std::getenv("QT_QPA_PLATFORM");
    return !option.empty() ? option : variable != nullptr ? variable : "";
}

// The display a start would show on, as a line of ours names it; empty
// when none is named.
std::string DisplayNamed(const std::vector<std::string>& args)
{
    const std::string platform = PlatformAsked(args);
    const std::string display = PlatCommandLineToolkitValue(args, "display");
    const char* x11 = !display.empty() ? display.c_str() : nullptr;
    const char* option = x11 != nullptr ? "-display" : "DISPLAY";
    if (x11 == nullptr && Named("DISPLAY"))
        x11 = std::getenv("DISPLAY");
    const char* wayland = Named("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : nullptr;
    if (platform.compare(0, 7, "wayland") == 0 || (x11 == nullptr && wayland != nullptr))
        return "the Wayland display \"" + Shown(wayland != nullptr ? wayland : "wayland-0") + "\" (WAYLAND_DISPLAY)";
    if (x11 == nullptr)
        return std::string();
    return "the display \"" + Shown(x11) + "\" (" + option + ")";
}

// The start's display, named before Qt takes its options off the command
// line (main thread, before the application object is made).
std::string s_sDisplayNamed;

std::string NoDisplayNamed()
{
    return "there is no display" + ToShowOn() + ": start it from a desktop session, or " + kSetADisplay + kOrNoScreen;
}

[[noreturn]] void EndWithNoScreen(const std::string& why);

// While the application object is made: a display that has not answered
// in kDisplayAnswerMs (the tests' variable shortens it) ends the start,
// naming it. Only window systems that talk to a display are watched.
class DisplayWatch {
public:
    explicit DisplayWatch(const std::vector<std::string>& args)
    {
        const std::string platform = PlatformAsked(args);
        if (!platform.empty() && platform.find("xcb") == std::string::npos &&
            platform.find("wayland") == std::string::npos)
            return;
        const std::string& variable = NoScreen().sWaitVariable;
        const int32_t ms = variable.empty() ? kDisplayAnswerMs : PlatShortenedMs(variable.c_str(), kDisplayAnswerMs);
        const std::string waited = ms % 1000 == 0 ? std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds")
                                                  : std::to_string(ms) + " ms";
        const std::string named = DisplayNamed(args);
        std::string why = (named.empty() ? std::string("the window system") : named) +
                          " does not answer (it took the connection, but nothing came in " + waited +
                          "): " + kSetADisplay + " to one that runs" + kOrNoScreen;
        try {
            m_mThread = std::thread([this, ms, why] { Watch(ms, why); });
        } catch (...) {
            // Without the watch a display that never answers holds the start.
        }
    }
    ~DisplayWatch()
    {
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            m_bAnswered = true;
        }
        m_cvAnswered.notify_all();
        if (m_mThread.joinable())
            m_mThread.join();
    }
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

private:
    void Watch(int32_t ms, const std::string& why)
    {
        std::unique_lock<std::mutex> lock(m_mMutex);
        if (m_cvAnswered.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bAnswered; }))
            return;
        // The lock stays held: the main thread, should Qt return now, waits
        // here for the end of the process.
        EndWithNoScreen(why);
    }

    std::mutex m_mMutex;
    std::condition_variable m_cvAnswered;
    bool m_bAnswered = false;
    std::thread m_mThread;
};

std::string WhyNoScreen(const std::vector<HeldMessage>& said)
{
    bool unreached = false;
    std::string what;
    for (const HeldMessage& m : said) {
        if (m.category == "qt.qpa.xcb" && m.text.startsWith(QLatin1String("could not connect to display")))
            unreached = true;
        if (m.type != QtDebugMsg && m.type != QtInfoMsg)
            what += (what.empty() ? "" : "; ") + Shown(m.text.toStdString());
    }
    if (unreached && !s_sDisplayNamed.empty())
        return "nobody answers at " + s_sDisplayNamed + ToShowOn() + ": " + kSetADisplay + " to one that runs" +
               kOrNoScreen;
    if (unreached)
        return NoDisplayNamed();
    return "the window system could not be started" + (what.empty() ? std::string() : " (" + what + ")") + ": " +
           kSetADisplay + kOrNoScreen;
}

[[noreturn]] void EndWithNoScreen(const std::string& why)
{
    if (NoScreen().fnSay)
        NoScreen().fnSay(why);
    else
        PlatErrorLine(why);
    PlatStandardLinesFinish();
    ::_exit(1);
}

// Qt's own messages, worded as its default handler words them (after
// QT_MESSAGE_PATTERN), go through our writer of the standard error: a
// warning of Qt's holds up no thread of ours either.
void SayQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const QString said = qFormatLogMessage(type, context, text);
    // A pattern that leaves the message out says nothing.
    if (said.isNull())
        return;
    // One line, however many it holds: a newline in a name Qt quotes (a
    // folder from the environment) must not start a line of its own. The
    // newline that ends a message is the line's own end.
    std::string line = said.toStdString();
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    PlatErrorLine(line);
    // Qt aborts once this returns: the line is out before.
    if (type == QtFatalMsg)
        PlatStandardLinesFinish();
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::lock_guard<std::mutex> lock(s_heldLock);
    // Qt would abort once this returned.
    if (type == QtFatalMsg)
        EndWithNoScreen(WhyNoScreen(s_held));
    s_held.push_back({type, context.file, context.function, context.category, context.line, text});
}

QApplication* MakeApplication(int& argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i)
        args.emplace_back(argv[i]);
    if (!ScreenNamed(args))
        EndWithNoScreen(NoDisplayNamed());
    s_sDisplayNamed = DisplayNamed(args);
    qInstallMessageHandler(HoldStartMessage);
    QApplication* app = nullptr;
    {
        const DisplayWatch watch(args);
        app = new QApplication(argc, argv);
    }
    qInstallMessageHandler(SayQtMessage);
    std::vector<HeldMessage> said;
    {
        std::lock_guard<std::mutex> lock(s_heldLock);
        said.swap(s_held);
    }
    // Said as it would have been, only later.
    for (const HeldMessage& m : said) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(), m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    return app;
}

// The name Qt is given as the program's (its first argument): the one
// asked for, else the one the process was started by.
std::string ProgramName(const char* appName)
{
    if (appName != nullptr && *appName != '\0')
        return appName;
    const std::string own = PlatGetProgramName();
    return own.empty() ? std::string("program") : own;
}

}  // namespace

void PlatSetNoScreenOptions(PlatNoScreenOptions options)
{
    NoScreen() = std::move(options);
}

bool PlatEventLoopInitialise(int argc, char** argv, const char* appName)
{
    LoopState& s = State();
    if (s.initialised)
        return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (app) {
        if (app->thread() != QThread::currentThread())
            return false;
    } else {
        s.argStore.clear();
        for (int i = 0; i < argc && argv && argv[i]; ++i)
            s.argStore.emplace_back(argv[i]);
        if (s.argStore.empty())
            s.argStore.push_back(ProgramName(appName));
        s.argv.clear();
        for (std::string& a : s.argStore)
            s.argv.push_back(a.data());
        s.argv.push_back(nullptr);
        s.argc = static_cast<int>(s.argStore.size());
        s.ownedApp = MakeApplication(s.argc, s.argv.data());
        app = s.ownedApp;
    }
    if (appName)
        QCoreApplication::setApplicationName(QString::fromUtf8(appName));
    if (qobject_cast<QGuiApplication*>(app))
        QGuiApplication::setQuitOnLastWindowClosed(false);
    s.mainThread = std::this_thread::get_id();
    s.clock.start();
    s.lastInput = std::numeric_limits<int64_t>::min() / 2;
    s.filter = new InputFilter;
    app->installEventFilter(s.filter);
    {
        std::lock_guard<std::mutex> lock(s.postLock);
        s.receiver = new Receiver;
    }
    s.quitPending = false;
    s.initialised = true;
    return true;
}

bool PlatEventLoopInitialiseFromCommandLine(const char* appName)
{
    std::vector<std::string> args = PlatCommandLineToolkitArguments(PlatGetCommandLineArguments());
    args.insert(args.begin(), ProgramName(appName));
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return PlatEventLoopInitialise(static_cast<int>(args.size()), argv.data(), appName);
}

bool PlatEventLoopIsInitialised()
{
    return State().initialised;
}

void PlatEventLoopShutdown()
{
    LoopState& s = State();
    if (!OnMainWithLoop())
        return;
    // The fonts' worker reads the application's font database.
    PlatWaitForFontsAhead();
    while (!s.timers.empty())
        PlatRemoveTimer(s.timers.back());
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(s.filter);
    delete s.filter;
    s.filter = nullptr;
    Receiver* receiver = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.postLock);
        receiver = s.receiver;
        s.receiver = nullptr;
        s.initialised = false;
    }
    delete receiver;  // discards its pending posted events and the timers' QTimers
    if (s.ownedApp) {
        delete s.ownedApp;
        s.ownedApp = nullptr;
    }
    s.stopFlushPosted = false;
}

int PlatEventLoopRun()
{
    LoopState& s = State();
    if (!OnMainWithLoop())
        return -1;
    if (s.quitPending) {
        s.quitPending = false;
        return s.quitCode;
    }
    ++s.runDepth;
    const int code = QCoreApplication::exec();
    --s.runDepth;
    return code;
}

void PlatEventLoopQuit(int code)
{
    LoopState& s = State();
    if (!s.initialised)
        return;
    if (!PlatIsMainThread()) {
        PlatPostToMainThread([code] { PlatEventLoopQuit(code); });
        return;
    }
    if (s.runDepth == 0) {
        // Not running yet: the next run returns at once.
        s.quitPending = true;
        s.quitCode = code;
        return;
    }
    QCoreApplication::exit(code);
}

bool PlatIsMainThread()
{
    LoopState& s = State();
    if (s.initialised)
        return std::this_thread::get_id() == s.mainThread;
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

bool PlatEventLoopIsNested()
{
    return OnMainWithLoop() && QThread::currentThread()->loopLevel() > 1;
}

void PlatProcessPendingEvents(int maxMs)
{
    if (!OnMainWithLoop())
        return;
    if (maxMs > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs);
    else
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Inside a posted event's handler the glib dispatcher does not offer the
    // events posted before that handler began; deliver them here.
    QCoreApplication::sendPostedEvents();
}

bool PlatPostToMainThread(PlatPostedProc fn, void* context)
{
    if (!fn)
        return false;
    LoopState& s = State();
    std::lock_guard<std::mutex> lock(s.postLock);
    if (!s.receiver)
        return false;
    QCoreApplication::postEvent(s.receiver, new PostedEvent(fn, context), Qt::NormalEventPriority);
    return true;
}

bool PlatPostToMainThread(std::function<void()> fn)
{
    if (!fn)
        return false;
    LoopState& s = State();
    std::lock_guard<std::mutex> lock(s.postLock);
    if (!s.receiver)
        return false;
    QCoreApplication::postEvent(s.receiver, new PostedEvent(std::move(fn)), Qt::NormalEventPriority);
    return true;
}

PlatTimerRef PlatInstallLoopTimer(int32_t firstMs, int32_t intervalMs, std::function<void()> proc)
{
    if (!OnMainWithLoop() || !proc)
        return nullptr;
    auto* t = new PlatTimer;
    t->first = std::max<int32_t>(firstMs, 0);
    t->interval = std::max<int32_t>(intervalMs, 0);
    t->loopProc = std::move(proc);
    AddTimer(t);
    ArmWait(t, t->first);
    return t;
}

PlatTimerRef PlatInstallIdleTimer(int32_t delayMs, int32_t intervalMs, std::function<void(PlatIdlePhase)> proc)
{
    if (!OnMainWithLoop() || !proc)
        return nullptr;
    auto* t = new PlatTimer;
    t->idle = true;
    t->first = std::max<int32_t>(delayMs, 0);
    t->interval = std::max<int32_t>(intervalMs, 0);
    t->idleProc = std::move(proc);
    t->waitStart = NowMs();
    AddTimer(t);
    ArmWait(t, t->first);
    return t;
}

void PlatRemoveTimer(PlatTimerRef timer)
{
    if (!timer || !PlatIsMainThread())
        return;
    auto& timers = State().timers;
    auto it = std::find(timers.begin(), timers.end(), timer);
    if (it == timers.end())
        return;
    timers.erase(it);
    if (timer->qtimer)
        timer->qtimer->stop();
    if (timer->inCallback > 0)
        timer->removed = true;  // released when its callback returns
    else
        Release(timer);
}

void PlatNoteUserInput()
{
    LoopState& s = State();
    if (!OnMainWithLoop())
        return;
    const int64_t now = NowMs();
    s.lastInput = now;
    bool anyStopped = false;
    for (PlatTimer* t : s.timers) {
        if (!t->idle || !t->running)
            continue;
        // Waiting timers re-check the last input when they fire; only the
        // running ones have to change state.
        t->running = false;
        t->stopPending = true;
        t->waitStart = now;
        ArmWait(t, t->first);
        anyStopped = true;
    }
    // Report Stopped from the loop, not from inside the input event.
    if (anyStopped && !s.stopFlushPosted) {
        s.stopFlushPosted = PlatPostToMainThread([](void*) { FlushStopReports(); }, nullptr);
    }
}

QObject* PlatEventLoopReceiver()
{
    LoopState& s = State();
    return OnMainWithLoop() ? s.receiver : nullptr;
}
