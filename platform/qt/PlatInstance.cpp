// One editor per user: the running editor's hand-over socket and a later
// start's side of it, on a Unix-domain socket in the user's private folder.
// The running editor serves it from the loop (socket notifiers); a later
// start talks to it blocking, with time-outs (it has no loop running yet).
// Plain sockets rather than Qt's local sockets: Qt's network library would
// cost every start a few milliseconds of loading before the first window.
#include "platform/qt/PlatInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/core/PlatInstanceFolder.h"
#include "platform/core/PlatInstanceMessage.h"
#include "platform/qt/PlatEventLoop.h"

namespace {

constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 2000;
// The running editor answers from its loop, which a transfer holds for up
// to a reply's time-out between its steps: the least time a later start
// waits for the answer before it says that nobody took its files.
constexpr int kAnswerMs = 6000;
// A connection brings its whole message within this time, or it goes: a
// peer that sends nothing holds no place.
constexpr int kMessageMs = 5000;
constexpr int kMaxConnections = 8;
constexpr int kRetryMs = 50;
constexpr char kAnswer = 'K';

using Clock = std::chrono::steady_clock;

struct InstanceState {
    int listener = -1;
    std::string path;
    // The listener's notifier; the connections are its children.
    QSocketNotifier* listening = nullptr;
    int lock = -1;
    int connections = 0;
    PlatInstanceReceiver receiver;
};

InstanceState& State()
{
    static InstanceState s;
    return s;
}

bool FillAddress(const std::string& path, sockaddr_un* address)
{
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.data(), path.size());
    return true;
}

// Until the descriptor is ready for the events or the time is over: false
// for the time over (or an error of poll itself).
bool WaitFor(int fd, short events, Clock::time_point until)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// ---- The later start's side

enum class Sent { kTaken, kRefused, kNoServer, kNotUser, kNoAnswer };

// A connected socket (non-blocking), or -1 when nobody listens there.
int Connect(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(path, &address))
        return -1;
    const auto until = Clock::now() + std::chrono::milliseconds(kConnectMs);
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        // A full queue of connections empties as the editor takes them.
        if ((error != EAGAIN && error != EINTR) || Clock::now() >= until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

Sent Exchange(int fd, const std::string& message, int answerMs)
{
    const auto written = Clock::now() + std::chrono::milliseconds(kWriteMs);
    for (size_t done = 0; done < message.size();) {
        const ssize_t n = ::send(fd, message.data() + done, message.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, written))
            continue;
        return Sent::kRefused;
    }
    // Only the answer says the files were taken: an editor that is stopped
    // or hung holds the connection open and opens nothing.
    if (!WaitFor(fd, POLLIN, Clock::now() + std::chrono::milliseconds(answerMs)))
        return Sent::kNoAnswer;
    char answer = 0;
    ssize_t n = 0;
    do
        n = ::recv(fd, &answer, 1, 0);
    while (n < 0 && errno == EINTR);
    return n == 1 && answer == kAnswer ? Sent::kTaken : Sent::kRefused;
}

Sent SendOne(const std::string& path, const std::string& message, int answerMs, pid_t* peer)
{
    const int fd = Connect(path);
    if (fd < 0)
        return Sent::kNoServer;
    // Our own folder, but a file there could still be anyone's socket.
    const Sent sent = PlatSocketPeerIsUser(fd, ::geteuid(), peer) ? Exchange(fd, message, answerMs) : Sent::kNotUser;
    ::close(fd);
    return sent;
}

// Sends the messages from *next on; *next is the first not taken.
Sent SendAll(const std::string& path, const std::vector<std::string>& messages, int answerMs, size_t* next, pid_t* peer)
{
    while (*next < messages.size()) {
        const Sent sent = SendOne(path, messages[*next], answerMs, peer);
        if (sent != Sent::kTaken)
            return sent;
        ++*next;
    }
    return Sent::kTaken;
}

std::string HandedNote(size_t items, size_t skipped, pid_t peer)
{
    const std::string running = "the editor already running (process " + std::to_string(peer) + ")";
    std::string note = items == 0
                           ? "asked " + running + " to come forward"
                           : "handed " + std::to_string(items) + (items == 1 ? " file" : " files") + " to " + running;
    if (skipped > 0)
        note += "; " + std::to_string(skipped) + " too long to hand over";
    return note;
}

// ---- The running editor's side

// One accepted connection: its socket, what it has sent, its time limit.
class CConnection : public QObject {
public:
    CConnection(int fd, QObject* parent) : QObject(parent), m_iFd(fd), m_mReadable(fd, QSocketNotifier::Read, this)
    {
        ++State().connections;
        QObject::connect(&m_mReadable, &QSocketNotifier::activated, this, [this] { Read(); });
        m_mTimer.setSingleShot(true);
        QObject::connect(&m_mTimer, &QTimer::timeout, this, [this] { Drop(); });
        m_mTimer.start(kMessageMs);
    }
    ~CConnection() override
    {
        Close();
        --State().connections;
    }

    void Read()
    {
        if (m_iFd < 0)
            return;
        // What has arrived, and whether the peer has ended its side.
        bool ended = false;
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(m_iFd, chunk, sizeof(chunk), 0);
            if (n > 0) {
                m_sBuffer.append(chunk, static_cast<size_t>(n));
                if (m_sBuffer.size() > kPlatHandOverHeaderSize + kPlatHandOverMaxBodySize) {
                    Drop();
                    return;
                }
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        std::vector<std::string> items;
        size_t used = 0;
        switch (PlatHandOverDecode(m_sBuffer.data(), m_sBuffer.size(), &items, &used)) {
        case PlatHandOverParse::kNeedMore:
            // Gone before the message was whole: nothing more to come.
            if (ended)
                Drop();
            return;
        case PlatHandOverParse::kMalformed: Drop(); return;
        case PlatHandOverParse::kComplete: break;
        }
        // One message per connection: more than that is no message of ours.
        if (used == m_sBuffer.size()) {
            (void)::send(m_iFd, &kAnswer, 1, MSG_NOSIGNAL);
            // From the loop, not from inside the notifier: the receiver may
            // open windows and run dialogs.
            PlatPostToMainThread([items = std::move(items)] {
                if (State().receiver)
                    State().receiver(items);
            });
        }
        Drop();
    }

private:
    void Close()
    {
        if (m_iFd < 0)
            return;
        m_mReadable.setEnabled(false);
        m_mTimer.stop();
        ::close(m_iFd);
        m_iFd = -1;
    }
    void Drop()
    {
        Close();
        deleteLater();
    }

    int m_iFd;
    QSocketNotifier m_mReadable;
    QTimer m_mTimer;
    std::string m_sBuffer;
};

void Accept()
{
    InstanceState& s = State();
    for (;;) {
        const int fd = ::accept4(s.listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (s.connections >= kMaxConnections || !PlatSocketPeerIsUser(fd, ::geteuid())) {
            ::close(fd);
            continue;
        }
        auto* connection = new CConnection(fd, s.listening);
        // What arrived with the connection is read at once.
        connection->Read();
    }
}

bool Listen(const std::string& path, std::string* why)
{
    InstanceState& s = State();
    sockaddr_un address;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Bound at the path itself, not renamed into place: the bind decides
    // whether the place is free.
    if (fd < 0 || !FillAddress(path, &address) ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, kMaxConnections) != 0) {
        *why = "cannot listen at " + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    (void)::chmod(path.c_str(), S_ISVTX | 0700);
    s.listener = fd;
    s.path = path;
    s.listening = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(s.listening, &QSocketNotifier::activated, s.listening, [] { Accept(); });
    return true;
}

}  // namespace

PlatInstanceRole PlatInstanceStart(const std::vector<std::string>& items, int32_t waitMs, std::string* note)
{
    InstanceState& s = State();
    std::string folder, why;
    if (s.listener >= 0 || s.lock >= 0) {
        *note = "this process runs the editor already";
        return PlatInstanceRole::kRunning;
    }
    if (!PlatInstanceFolder(&folder, &why)) {
        *note = "later starts open editors of their own: " + why;
        return PlatInstanceRole::kAlone;
    }
    const std::string path = PlatInstanceSocketPath(folder);
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
        *note = "later starts open editors of their own: the socket's path is too long: " + path;
        return PlatInstanceRole::kAlone;
    }
    size_t skipped = 0;
    const std::vector<std::string> messages = PlatHandOverEncode(items, &skipped);
    const size_t count = items.size() - skipped;
    size_t next = 0;
    pid_t peer = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const int lock = PlatInstanceTryLock(folder, &why);
        if (lock == -2) {
            *note = "later starts open editors of their own: " + why;
            return PlatInstanceRole::kAlone;
        }
        if (lock >= 0) {
            // Nobody runs the editor. What still answers at the socket is one
            // of ours that lost its lock file; what does not was left by an
            // editor that was killed.
            if (next == 0 && SendAll(path, messages, kAnswerMs, &next, &peer) == Sent::kTaken) {
                PlatInstanceUnlock(lock);
                *note = HandedNote(count, skipped, peer);
                return PlatInstanceRole::kHandedOver;
            }
            (void)::unlink(path.c_str());
            if (!Listen(path, &why)) {
                PlatInstanceUnlock(lock);
                *note = "later starts open editors of their own: " + why;
                return PlatInstanceRole::kAlone;
            }
            s.lock = lock;
            *note = "listening at " + path;
            return PlatInstanceRole::kRunning;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        const Sent sent = SendAll(path, messages, std::max(kAnswerMs, static_cast<int>(left.count())), &next, &peer);
        if (sent == Sent::kTaken) {
            *note = HandedNote(count, skipped, peer);
            return PlatInstanceRole::kHandedOver;
        }
        if (sent == Sent::kRefused) {
            *note = "the editor already running (process " + std::to_string(peer) + ") refused the files";
            return PlatInstanceRole::kNoAnswer;
        }
        if (sent == Sent::kNoAnswer) {
            *note = "the editor already running (process " + std::to_string(peer) + ") does not answer";
            return PlatInstanceRole::kNoAnswer;
        }
        if (sent == Sent::kNotUser) {
            *note = "the socket at " + path + " belongs to another user";
            return PlatInstanceRole::kNoAnswer;
        }
        if (std::chrono::steady_clock::now() >= until) {
            *note = next > 0 ? "the editor already running took only some of the files"
                             : "another start of the editor holds " + PlatInstanceLockPath(folder) +
                                   " but does not answer at " + path;
            return PlatInstanceRole::kNoAnswer;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}

void PlatInstanceSetReceiver(PlatInstanceReceiver receiver)
{
    State().receiver = std::move(receiver);
}

void PlatInstanceStopListening()
{
    InstanceState& s = State();
    if (s.listener < 0)
        return;
    // The connections go with the listener's notifier, their parent.
    delete s.listening;
    s.listening = nullptr;
    ::close(s.listener);
    s.listener = -1;
    (void)::unlink(s.path.c_str());
    s.path.clear();
}

void PlatInstanceEnd()
{
    InstanceState& s = State();
    PlatInstanceStopListening();
    PlatInstanceUnlock(s.lock);
    s.lock = -1;
    s.receiver = nullptr;
}
