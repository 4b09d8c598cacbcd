// One editor per user: the running editor's hand-over socket and a later
// start's side of it, on a Unix-domain socket in the user's private folder.
// The running editor serves it from the loop (socket notifiers); a later
// start talks to it blocking, with time-outs (it has no loop running yet,
// and must still read the answer of an editor that turned it away before it
// had sent everything). Plain sockets rather than Qt's local sockets: Qt's
// network library would cost every start a few milliseconds of loading
// before the first window.
#include "platform/qt/PlatInstance.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <unordered_set>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/core/PlatInstanceFolder.h"
#include "platform/core/PlatInstanceMessage.h"
#include "platform/core/PlatProcess.h"
#include "platform/core/PlatWriteAll.h"
#include "platform/qt/PlatEventLoop.h"

namespace {

using Clock = std::chrono::steady_clock;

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
// How often an answer to a peer that has ended its side is looked at, until
// the peer has read it (such a peer gives no event when it reads).
constexpr int kAnswerCheckMs = 20;
// The reason of a busy answer comes in its write: the most a start waits
// for one that is not there (an editor that sends none ends its side).
constexpr int kReasonMs = 200;
// An editor deciding whether it ends says so every so often; a start that
// hears nothing from it for the longer time says that it does not answer.
constexpr int kKeepAliveMs = 2000;
constexpr int kDecidingMs = 6000;

struct InstanceState {
    // The messages that pass wait (the editor decides whether it ends).
    bool holding = false;
    // Bound from the claim on, listening only once the start is done.
    int listener = -1;
    std::string path;
    // The listener's notifier; the connections are its children.
    QSocketNotifier* listening = nullptr;
    int lock = -1;
    int connections = 0;
    PlatInstanceReceiver receiver;
    uint64_t handOvers = 0;
    // What the notes call the program (PlatInstanceSetProgramNoun).
    std::string noun = "program";
};

InstanceState& State()
{
    static InstanceState s;
    return s;
}

// "the program", "programs": the notes' words for it.
std::string The()
{
    return "the " + State().noun;
}

std::string OfTheirOwn()
{
    return "later starts open " + State().noun + "s of their own: ";
}

// ---- The later start's side

// kNotListening: a socket is there, bound but not listening (its editor
// is still starting, or was killed); kNoServer: none, or none to reach;
// kEnding: the editor took nothing, it is ending.
enum class Sent { kTaken, kPartly, kBusy, kRefused, kClosed, kNoServer, kNotListening, kNotUser, kNoAnswer, kEnding };

class CDescriptor {
public:
    explicit CDescriptor(int fd) : m_fd(fd) {}
    ~CDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Until the descriptor is ready for the events (or has hung up, or failed:
// the call after it says which); false once the time is up.
bool WaitFor(int fd, short events, Clock::time_point until)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::max<decltype(left)>(left, 0)));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// One message over a connection of its own; *got: what the answer says.
// deciding is told when the editor says it is deciding whether it ends.
Sent SendOne(const std::string& path, const std::string& message, size_t items, int answerMs, pid_t* peer,
             PlatHandOverAnswer* got, const std::function<void(pid_t)>& deciding)
{
    *got = PlatHandOverAnswer();
    const CDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int fd = socket.Get();
    if (fd < 0)
        return Sent::kNoServer;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
    // The connect waits while the editor's queue of connections is full,
    // but no longer than this.
    const timeval connectTime{kConnectMs / 1000, (kConnectMs % 1000) * 1000};
    (void)::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &connectTime, sizeof connectTime);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return errno == ECONNREFUSED ? Sent::kNotListening : Sent::kNoServer;
    // Our own folder, but a file there could still be anyone's socket.
    if (!PlatSocketPeerIsUser(fd, ::geteuid(), peer))
        return Sent::kNotUser;
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    size_t sent = 0;
    bool stalled = false;
    auto writeUntil = Clock::now() + std::chrono::milliseconds(kWriteMs);
    while (sent < message.size()) {
        const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            writeUntil = Clock::now() + std::chrono::milliseconds(kWriteMs);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            stalled = !WaitFor(fd, POLLOUT, writeUntil);
            if (stalled)
                break;
        } else {
            break;  // the editor closed: its answer, if it sent one, says why
        }
    }
    // Only the answer says the files were taken: an editor that is stopped
    // or hung holds the connection open and opens nothing.
    std::string answer;
    auto answerUntil = Clock::now() + std::chrono::milliseconds(answerMs);
    // It said it is deciding whether it ends: it answers once it knows.
    bool waited = false;
    // A busy answer may have its reason after it, in the same write: once
    // it is whole, the reason is looked for a moment (an editor that sends
    // none ends its side at once).
    bool whole = false;
    PlatHandOverAnswer decoded;
    const auto result = [&] {
        *got = decoded;
        return !decoded.busy ? Sent::kTaken : decoded.kept > 0 ? Sent::kPartly : Sent::kBusy;
    };
    for (;;) {
        const size_t waits = whole ? 0 : PlatHandOverCountWaits(answer.data(), answer.size());
        if (waits > 0) {
            answer.erase(0, waits);
            if (!waited && deciding)
                deciding(*peer);
            waited = true;
            answerUntil = Clock::now() + std::chrono::milliseconds(kDecidingMs);
        }
        switch (PlatHandOverDecodeAnswer(answer.data(), answer.size(), items, &decoded)) {
        case PlatHandOverParse::kComplete:
            if (decoded.ending)
                return Sent::kEnding;
            if (!decoded.busy || decoded.full || whole)
                return result();
            whole = true;
            break;
        case PlatHandOverParse::kMalformed: return Sent::kRefused;
        case PlatHandOverParse::kNeedMore: break;
        }
        const auto until = whole     ? Clock::now() + std::chrono::milliseconds(kReasonMs)
                           : stalled ? Clock::now()
                                     : answerUntil;
        if (!WaitFor(fd, POLLIN, until))
            return whole ? result() : Sent::kNoAnswer;
        char bytes[8];
        const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
        if (n > 0)
            answer.append(bytes, static_cast<size_t>(n));
        else if (whole && (n == 0 || (errno != EINTR && errno != EAGAIN)))
            return result();
        else if (waited && answer.empty() && (n == 0 || (errno != EINTR && errno != EAGAIN)))
            // It was deciding, and went without an answer: it ended.
            return Sent::kEnding;
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            // Closed without an answer: the message was none it takes.
            return answer.empty() ? Sent::kClosed : Sent::kRefused;
    }
}

// A message and the items in it, as the editor reads them.
struct Message {
    std::string bytes;
    std::vector<std::string> items;
};

// The messages of a start's files, in the version the running editor takes.
struct Messages {
    explicit Messages(const std::vector<std::string>& files) : files(files) { Encode(kPlatHandOverVersion); }
    void Encode(uint32_t version)
    {
        this->version = version;
        all.clear();
        for (std::string& bytes : PlatHandOverEncode(files, &skipped, version)) {
            std::vector<std::string> in;
            (void)PlatHandOverDecode(bytes.data(), bytes.size(), &in, nullptr);
            all.push_back({std::move(bytes), std::move(in)});
        }
    }
    const std::vector<std::string>& files;
    uint32_t version = kPlatHandOverVersion;
    std::vector<Message> all;
    size_t skipped = 0;
};

// What the messages from *next on became, sent one after the other until
// one is not taken whole; *next is then the first not answered as taken,
// *kept counts the items kept over all of them, *full says why the last
// answered kept fewer.
Sent SendAll(const std::string& path, Messages& messages, int answerMs, size_t* next, size_t* kept, pid_t* peer,
             bool* full, const std::function<void(pid_t)>& deciding)
{
    while (*next < messages.all.size()) {
        PlatHandOverAnswer answer;
        const Message& message = messages.all[*next];
        const Sent sent = SendOne(path, message.bytes, message.items.size(), answerMs, peer, &answer, deciding);
        const size_t taken = answer.kept;
        *full = answer.full;
        // An editor of an earlier version closes, without an answer, on a
        // message of a later one: it takes the version before.
        if (sent == Sent::kClosed && *next == 0 && messages.version > kPlatHandOverFirstVersion) {
            messages.Encode(messages.version - 1);
            continue;
        }
        *kept += taken;
        if (sent != Sent::kTaken)
            return sent == Sent::kClosed ? Sent::kRefused : sent;
        ++*next;
    }
    return Sent::kTaken;
}

std::string Files(size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

std::string Running(pid_t peer)
{
    return The() + " already running (process " + std::to_string(peer) + ")";
}

std::string Starting(pid_t holder)
{
    return The() + " (process " + std::to_string(holder) + ")";
}

// The note of a start whose files (count of them, skipped left out) met an
// editor that answered (full: it kept fewer because it has the most
// documents open, which `most` says); its role in *role.
std::string AnsweredNote(Sent sent, size_t count, size_t kept, size_t skipped, pid_t peer, bool full,
                         const std::string& most, PlatInstanceRole* role)
{
    std::string note;
    *role = PlatInstanceRole::kNotAllTaken;
    if (sent == Sent::kTaken) {
        note = count == 0 ? "asked " + Running(peer) + " to come forward"
                          : "handed " + Files(count) + " to " + Running(peer);
        if (skipped == 0)
            *role = PlatInstanceRole::kHandedOver;
    } else if (count == 0) {
        note = Running(peer) + " is busy and did not come forward";
    } else if (kept == 0) {
        note = Running(peer) + (full ? " " + most + ": " : " is busy: ") +
               (count == 1 ? std::string("the file was not taken") : "none of the " + Files(count) + " were taken");
    } else {
        const size_t left = count - kept;
        note = "handed " + std::to_string(kept) + " of " + Files(count) + " to " + Running(peer) + "; " +
               std::to_string(left) + (left == 1 ? " was" : " were") + " not taken: it " +
               (full ? most : "is busy, with too many waiting to open");
    }
    if (skipped > 0)
        note += "; " + std::to_string(skipped) + " too long to hand over";
    return note;
}

// The note of a start the editor stopped answering, after it had kept some.
std::string TakenSoFar(size_t count, size_t kept)
{
    return kept == 0 ? std::string() : " after taking " + std::to_string(kept) + " of the " + Files(count);
}

// ---- The running editor's side

// Sends the whole (short) answer; false when it could not go out (the
// later start has closed its connection, or stopped reading).
bool Answer(int fd, const std::string& answer)
{
    return PlatWriteAll(fd, answer.data(), answer.size(), PlatWriteWay::kSendNoSignal) == answer.size();
}

// A peer that closed its connection (not only its sending side) gave up:
// its start has said that nobody took its files.
bool PeerHasClosed(int fd)
{
    pollfd p{fd, 0, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

// What a peer that has sent its whole message sends after it: nothing yet,
// the end of its side, or more, which no start of ours sends, or an error
// (one that closed with our answer unread: the read takes the error).
enum class After { kNothing, kEnded, kMoreOrError };

After ReadAfterMessage(int fd)
{
    char byte;
    ssize_t n;
    do {
        n = ::recv(fd, &byte, 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
        return After::kMoreOrError;
    return n == 0 ? After::kEnded : After::kNothing;
}

enum class Fate { kRead, kWaiting, kLost };

// Whether the peer has read the answer sent: what we sent counts as ours
// until the peer has read it. A peer that closes with it unread leaves the
// error ECONNRESET here before the count falls, so the count is asked
// first.
Fate AnswerFate(int fd)
{
    int unread = 0;
    if (::ioctl(fd, SIOCOUTQ, &unread) != 0)
        return Fate::kLost;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        return Fate::kLost;
    return unread == 0 ? Fate::kRead : Fate::kWaiting;
}

// One accepted connection: its socket, what it has sent, its time limit;
// once answered, the hand-over it waits to settle.
class CConnection : public QObject {
public:
    CConnection(int fd, QObject* parent) : QObject(parent), m_iFd(fd), m_mReadable(fd, QSocketNotifier::Read, this)
    {
        ++State().connections;
        QObject::connect(&m_mReadable, &QSocketNotifier::activated, this, [this] {
            if (m_iHandOver != 0)
                AfterAnswer();
            else if (m_bHeld)
                WhileHeld();
            else
                Read();
        });
        m_mTimer.setSingleShot(true);
        QObject::connect(&m_mTimer, &QTimer::timeout, this, [this] {
            if (m_iHandOver != 0)
                Settle(AnswerFate(m_iFd) == Fate::kRead);
            else
                Drop();
        });
        m_mTimer.start(kMessageMs);
        QObject::connect(&m_mCheck, &QTimer::timeout, this, [this] { Check(); });
        QObject::connect(&m_mKeepAlive, &QTimer::timeout, this, [this] { KeepAlive(); });
    }
    ~CConnection() override { Close(); }

    // The editor goes on: a message held is offered now.
    void Release()
    {
        if (!m_bHeld || m_iFd < 0)
            return;
        m_bHeld = false;
        m_mKeepAlive.stop();
        // A start that gave up waiting has said that nobody took its files.
        if (PeerHasClosed(m_iFd)) {
            Drop();
            return;
        }
        Offer(m_mHeld);
    }
    // The editor ends: a start held that knows it is told so.
    void Ending()
    {
        if (m_bHeld && m_iFd >= 0 && m_mHeld.version >= kPlatHandOverVersion)
            (void)Answer(m_iFd, PlatHandOverEndingAnswer());
    }

    void Read()
    {
        if (m_iFd < 0)
            return;
        // What has arrived, and whether the peer has ended its side.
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
            m_bEnded = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        PlatHandOverMessage message;
        size_t used = 0;
        switch (PlatHandOverDecodeMessage(m_sBuffer.data(), m_sBuffer.size(), &message, &used)) {
        case PlatHandOverParse::kNeedMore:
            // Gone before the message was whole: nothing more to come.
            if (m_bEnded)
                Drop();
            return;
        case PlatHandOverParse::kMalformed: Drop(); return;
        case PlatHandOverParse::kComplete: break;
        }
        // One message per connection: more than that is no message of ours.
        // A message whole before its sender ended its side is answered; one
        // whose sender has closed altogether is not.
        if (used != m_sBuffer.size() || PeerHasClosed(m_iFd)) {
            Drop();
            return;
        }
        if (State().holding)
            Hold(message);
        else
            Offer(message);
    }

private:
    // The message waits for the editor to decide whether it ends; its start
    // hears meanwhile that it is not forgotten, when it knows the
    // keep-alive, and stays for as long as it takes.
    void Hold(const PlatHandOverMessage& message)
    {
        m_bHeld = true;
        m_mHeld = message;
        m_mTimer.stop();
        // A peer that has ended its side stays readable: the keep-alive
        // looks at it instead.
        if (m_bEnded)
            m_mReadable.setEnabled(false);
        m_mKeepAlive.start(kKeepAliveMs);
        KeepAlive();
    }

    void KeepAlive()
    {
        if (!m_bHeld)
            return;
        if (PeerHasClosed(m_iFd) ||
            (m_mHeld.version >= kPlatHandOverVersion && !Answer(m_iFd, PlatHandOverWaitAnswer())))
            Drop();
    }

    void WhileHeld()
    {
        switch (ReadAfterMessage(m_iFd)) {
        case After::kMoreOrError: Drop(); break;
        case After::kEnded:
            m_bEnded = true;
            m_mReadable.setEnabled(false);
            if (PeerHasClosed(m_iFd))
                Drop();
            break;
        case After::kNothing: break;
        }
    }

    // What is kept is settled before the answer, so that the later start
    // reports what became of its files; it counts once the answer is read.
    void Offer(const PlatHandOverMessage& message)
    {
        InstanceState& s = State();
        if (!s.receiver.fnOffer) {
            (void)Answer(m_iFd, PlatHandOverBusyAnswer());
            Drop();
            return;
        }
        m_iHandOver = ++s.handOvers;
        const PlatHandOverKept kept = s.receiver.fnOffer(m_iHandOver, message);
        // One write, the reason with it: a start reads them together.
        if (!Answer(m_iFd, PlatHandOverEncodeAnswer(kept.kept, message.items.size(), kept.full))) {
            Settle(false);
            return;
        }
        // A peer that reads until the end sees it after the answer.
        (void)::shutdown(m_iFd, SHUT_WR);
        m_mTimer.start(kMessageMs);
        // A peer that has ended its side stays readable: it is looked at
        // from time to time instead. Any other closes once it has read.
        if (m_bEnded) {
            m_mReadable.setEnabled(false);
            m_mCheck.start(kAnswerCheckMs);
        }
    }

    void AfterAnswer()
    {
        switch (ReadAfterMessage(m_iFd)) {
        case After::kMoreOrError: Settle(false); return;
        case After::kEnded:
            m_bEnded = true;
            m_mReadable.setEnabled(false);
            m_mCheck.start(kAnswerCheckMs);
            break;
        case After::kNothing: break;
        }
        Check();
    }

    void Check()
    {
        switch (AnswerFate(m_iFd)) {
        case Fate::kRead: Settle(true); break;
        case Fate::kLost: Settle(false); break;
        case Fate::kWaiting: break;
        }
    }

    void Settle(bool answered)
    {
        const uint64_t handOver = m_iHandOver;
        m_iHandOver = 0;
        Drop();
        const PlatInstanceReceiver& receiver = State().receiver;
        if (handOver != 0 && receiver.fnSettle)
            receiver.fnSettle(handOver, answered);
    }

    void Close()
    {
        if (m_iFd < 0)
            return;
        m_mReadable.setEnabled(false);
        m_mTimer.stop();
        m_mCheck.stop();
        m_mKeepAlive.stop();
        m_bHeld = false;
        ::close(m_iFd);
        m_iFd = -1;
        // The place is free once the socket is closed, not only once the
        // object is deleted later.
        --State().connections;
    }
    void Drop()
    {
        Close();
        deleteLater();
    }

    int m_iFd;
    QSocketNotifier m_mReadable;
    QTimer m_mTimer;
    QTimer m_mCheck;
    QTimer m_mKeepAlive;
    std::string m_sBuffer;
    bool m_bEnded = false;
    // A whole message waiting for the editor to decide whether it ends.
    bool m_bHeld = false;
    PlatHandOverMessage m_mHeld;
    // Offered to the receiver and answered, not yet settled (0: none).
    uint64_t m_iHandOver = 0;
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
        if (!PlatSocketPeerIsUser(fd, ::geteuid())) {
            ::close(fd);
            continue;
        }
        // Told at once, so that it can say so, instead of being cut off.
        if (s.connections >= kMaxConnections) {
            (void)Answer(fd, PlatHandOverBusyAnswer());
            ::close(fd);
            continue;
        }
        auto* connection = new CConnection(fd, s.listening);
        // What arrived with the connection is read at once.
        connection->Read();
    }
}

// The socket in its place, not yet listening: a start meanwhile finds
// nobody there, and tries again.
bool Bind(const std::string& path, PlatNote* why)
{
    InstanceState& s = State();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        *why = "cannot listen at " + PlatNote::Name(path) + ": the path is too long";
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Bound at the path itself, not renamed into place: the bind decides
    // whether the place is free.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        *why = "cannot listen at " + PlatNote::Name(path) + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    (void)::chmod(path.c_str(), S_ISVTX | 0700);
    s.listener = fd;
    s.path = path;
    return true;
}

// Whether a start connecting at path reaches a socket this process
// listens at. Asked of whoever listens there, not of the file: a socket
// replaced between the bind and a look at its file would pass for ours, and
// one bound again may take the freed inode's number. A backlog full (of
// starts already waiting) says nothing either way: taken as ours.
bool ReachesThisProcess(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    int result;
    do
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    // The probe is accepted later like any connection, and found closed.
    pid_t listener = 0;
    const bool ours =
        result == 0 ? PlatSocketPeerIsUser(fd, ::geteuid(), &listener) && listener == ::getpid() : errno == EAGAIN;
    ::close(fd);
    return ours;
}

// Why later starts would not reach the socket bound at the claim (empty:
// they would): a file cleaner, or another program, may have removed or
// replaced it while the editor started.
PlatNote SocketGone()
{
    const InstanceState& s = State();
    struct stat st;
    if (::lstat(s.path.c_str(), &st) != 0)
        return "the socket at " + PlatNote::Name(s.path) + " was removed while " + The() + " started";
    if (!S_ISSOCK(st.st_mode) || !ReachesThisProcess(s.path))
        return "the socket at " + PlatNote::Name(s.path) + " was replaced while " + The() + " started";
    return PlatNote();
}

std::string Seconds(int32_t ms)
{
    return std::to_string((ms + 999) / 1000) + " s";
}

// A start's way to the editor that holds the lock: it hands the files over,
// or takes the lock itself once nobody holds it, or gives up saying why.
// It tries again and again: the editor may be ending (no longer listening,
// the lock not yet let go), still starting, or listening but slow.
class CLaterStart {
public:
    CLaterStart(std::string folder, std::string path, const std::vector<std::string>& items, int32_t waitMs,
                const PlatInstanceStartOptions& options)
        : m_sFolder(std::move(folder)), m_sPath(std::move(path)), m_aFiles(Distinct(items)), m_mMessages(m_aFiles),
          m_iCount(m_aFiles.size() - m_mMessages.skipped), m_mWait(waitMs), m_mOptions(options),
          m_tUntil(Clock::now() + m_mWait)
    {
    }

    PlatInstanceRole Run(PlatNote* note)
    {
        for (;;) {
            PlatNote why;
            const int lock = PlatInstanceTryLock(m_sFolder, &why);
            if (lock == -2) {
                *note = OfTheirOwn() + why;
                return PlatInstanceRole::kAlone;
            }
            if (lock >= 0)
                return TakeOver(lock, note);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_tUntil - Clock::now());
            const Sent sent = Send(std::max(kAnswerMs, static_cast<int>(left.count())));
            if (sent == Sent::kEnding) {
                Ending();
            } else if (Answered(sent)) {
                return AnsweredRole(sent, note);
            } else if (sent == Sent::kRefused || sent == Sent::kNoAnswer || sent == Sent::kNotUser) {
                return Unanswered(sent, note);
            } else if (const pid_t starter = Starter(sent)) {
                if (StartingTooLong(starter, note))
                    return PlatInstanceRole::kStillStarting;
            } else if (Clock::now() >= m_tUntil) {
                return GiveUp(note);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
        }
    }

private:
    // A file named again is the same file: it travels once.
    static std::vector<std::string> Distinct(const std::vector<std::string>& items)
    {
        std::vector<std::string> distinct;
        std::unordered_set<std::string> seen;
        for (const std::string& item : items)
            if (seen.insert(item).second)
                distinct.push_back(item);
        return distinct;
    }

    static bool Answered(Sent sent) { return sent == Sent::kTaken || sent == Sent::kPartly || sent == Sent::kBusy; }

    Sent Send(int answerMs)
    {
        const std::function<void(pid_t)> deciding = [this](pid_t who) {
            if (!m_bToldDeciding && m_mOptions.fnDeciding)
                m_mOptions.fnDeciding(Running(who) + " " + m_mOptions.sDeciding);
            m_bToldDeciding = true;
        };
        return SendAll(m_sPath, m_mMessages, answerMs, &m_iNext, &m_iKept, &m_iPeer, &m_bFull, deciding);
    }

    PlatInstanceRole AnsweredRole(Sent sent, PlatNote* note) const
    {
        PlatInstanceRole role = PlatInstanceRole::kNotAllTaken;
        *note = AnsweredNote(sent, m_iCount, m_iKept, m_mMessages.skipped, m_iPeer, m_bFull, m_mOptions.sFull, &role);
        if (role == PlatInstanceRole::kNotAllTaken && m_mOptions.fnNotTaken)
            m_mOptions.fnNotTaken(NotTaken());
        return role;
    }

    // The editor keeps the first items of a message and turns away the
    // rest, and this start sends nothing after a message not taken whole:
    // what it kept is the messages before m_iNext and the first items of
    // that one. Everything else, in the order given, it did not take.
    std::vector<std::string> NotTaken() const
    {
        std::unordered_set<std::string> taken;
        size_t left = m_iKept;
        for (size_t i = 0; i <= m_iNext && i < m_mMessages.all.size() && left > 0; ++i) {
            const std::vector<std::string>& carried = m_mMessages.all[i].items;
            const size_t here = std::min(left, carried.size());
            taken.insert(carried.begin(), carried.begin() + static_cast<std::ptrdiff_t>(here));
            left -= here;
        }
        std::vector<std::string> notTaken;
        for (const std::string& item : m_aFiles)
            if (taken.count(item) == 0)
                notTaken.push_back(item);
        return notTaken;
    }

    // Nobody runs the editor. What still answers at the socket is one of
    // ours that lost its lock file; what does not was left by an editor
    // that was killed.
    PlatInstanceRole TakeOver(int lock, PlatNote* note)
    {
        if (m_iNext == 0) {
            const Sent sent = Send(kAnswerMs);
            if (Answered(sent)) {
                PlatInstanceUnlock(lock);
                return AnsweredRole(sent, note);
            }
        }
        (void)::unlink(m_sPath.c_str());
        PlatNote why;
        if (!Bind(m_sPath, &why)) {
            PlatInstanceUnlock(lock);
            *note = OfTheirOwn() + why;
            return PlatInstanceRole::kAlone;
        }
        State().lock = lock;
        *note = The() + "'s socket is " + PlatNote::Name(m_sPath);
        return PlatInstanceRole::kRunning;
    }

    // Its quit went on: it took nothing, and once it has ended (its settings
    // written, the lock let go) this start runs the editor. It has the whole
    // wait from the last time it was told so.
    void Ending()
    {
        if (!m_bToldEnding && m_mOptions.fnEnding)
            m_mOptions.fnEnding(Running(m_iPeer) + " " + m_mOptions.sEnding + "; this start runs " + The() +
                                " itself once it has ended");
        m_bToldEnding = true;
        m_bEnding = true;
        m_tUntil = Clock::now() + m_mWait;
    }

    PlatInstanceRole Unanswered(Sent sent, PlatNote* note) const
    {
        if (sent == Sent::kNotUser)
            *note = "the socket at " + PlatNote::Name(m_sPath) + " belongs to another user";
        else
            *note = Running(m_iPeer) + (sent == Sent::kRefused ? " refused the files" : " does not answer") +
                    TakenSoFar(m_iCount, m_iKept);
        return PlatInstanceRole::kNoAnswer;
    }

    // Bound, not listening, and its process runs: the editor is still
    // starting (0: it is not, or this start does not wait for that).
    pid_t Starter(Sent sent) const
    {
        return sent == Sent::kNotListening && m_mOptions.iStartingMs > 0 ? PlatInstanceLockHolder(m_sFolder) : 0;
    }

    // However slow its start, it has time; once it listens, the whole wait
    // to answer.
    bool StartingTooLong(pid_t starter, PlatNote* note)
    {
        const auto now = Clock::now();
        // The editor that was ending has gone: this is another.
        m_bEnding = false;
        if (!m_bSeenStarting) {
            m_bSeenStarting = true;
            m_tStartingSince = now;
            if (m_mOptions.fnStillStarting)
                m_mOptions.fnStillStarting(Starting(starter) + " is still starting");
        }
        if (now - m_tStartingSince >= std::chrono::milliseconds(m_mOptions.iStartingMs)) {
            *note = Starting(starter) + " was still starting after " + Seconds(m_mOptions.iStartingMs) +
                    TakenSoFar(m_iCount, m_iKept);
            return true;
        }
        m_tUntil = std::max(m_tUntil, now + m_mWait);
        return false;
    }

    PlatInstanceRole GiveUp(PlatNote* note) const
    {
        if (m_bEnding) {
            *note = Running(m_iPeer) + " was still ending after " + Seconds(static_cast<int32_t>(m_mWait.count())) +
                    ": " + NotOpened();
            return PlatInstanceRole::kStillEnding;
        }
        // Its queue of connections may be full: then the lock file names
        // the editor, the same that answers nobody who got through.
        const pid_t holder = m_iPeer > 0 ? m_iPeer : PlatInstanceLockHolder(m_sFolder);
        if (m_iNext > 0)
            *note = Running(m_iPeer) + " took " + std::to_string(m_iKept) + " of the " + Files(m_iCount) +
                    ", then stopped listening";
        else if (holder > 0)
            *note = Running(holder) + " does not answer";
        else
            *note = "another start of " + The() + " holds " + PlatNote::Name(PlatInstanceLockPath(m_sFolder)) +
                    " but does not answer at " + PlatNote::Name(m_sPath);
        return PlatInstanceRole::kNoAnswer;
    }

    // What became of the files of a start that gave up on an ending editor.
    std::string NotOpened() const
    {
        if (m_iCount == 0)
            return "this start ran no " + State().noun + " of its own";
        if (m_iKept > 0)
            return std::to_string(m_iCount - m_iKept) + " of the " + Files(m_iCount) + " were not opened";
        return m_iCount == 1 ? "the file was not opened" : "the " + Files(m_iCount) + " were not opened";
    }

    const std::string m_sFolder;
    const std::string m_sPath;
    const std::vector<std::string> m_aFiles;
    Messages m_mMessages;
    const size_t m_iCount;
    const std::chrono::milliseconds m_mWait;
    const PlatInstanceStartOptions& m_mOptions;
    Clock::time_point m_tUntil;
    // The first message not yet answered as taken, the items kept so far,
    // the editor that answered, and whether it kept fewer for being full.
    size_t m_iNext = 0;
    size_t m_iKept = 0;
    pid_t m_iPeer = 0;
    bool m_bFull = false;
    // Since when the editor that holds the lock has been seen starting.
    bool m_bSeenStarting = false;
    Clock::time_point m_tStartingSince;
    // Heard deciding whether it ends, then ending; still ending (not seen
    // since as anything else).
    bool m_bToldDeciding = false;
    bool m_bToldEnding = false;
    bool m_bEnding = false;
};

}  // namespace

int32_t PlatInstanceStartingWaitMs(int32_t asked)
{
    return PlatShortenedMs("TL2_START_WAIT_MS", asked);
}

int32_t PlatInstanceWaitMs(int32_t asked)
{
    return PlatShortenedMs("TL2_INSTANCE_WAIT_MS", asked);
}

PlatInstanceRole PlatInstanceStart(const std::vector<std::string>& items, int32_t waitMs, PlatNote* note,
                                   const PlatInstanceStartOptions& options)
{
    InstanceState& s = State();
    if (s.listener >= 0 || s.lock >= 0) {
        *note = "this process runs " + The() + " already";
        return PlatInstanceRole::kRunning;
    }
    std::string folder;
    PlatNote why;
    if (!PlatInstanceFolder(&folder, &why)) {
        *note = OfTheirOwn() + why;
        return PlatInstanceRole::kAlone;
    }
    const std::string path = PlatInstanceSocketPath(folder);
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
        *note = OfTheirOwn() + "the socket's path is too long: " + PlatNote::Name(path);
        return PlatInstanceRole::kAlone;
    }
    CLaterStart start(folder, path, items, waitMs, options);
    return start.Run(note);
}

bool PlatInstanceListen(PlatNote* why)
{
    InstanceState& s = State();
    if (s.listening != nullptr)
        return true;
    if (s.listener < 0) {
        *why = "this process holds no socket to listen at";
        return false;
    }
    if (::listen(s.listener, kMaxConnections) != 0) {
        *why = OfTheirOwn() + "cannot listen at " + PlatNote::Name(s.path) + ": " + std::strerror(errno);
        PlatInstanceEnd();
        return false;
    }
    const PlatNote gone = SocketGone();
    if (!gone.empty()) {
        *why = OfTheirOwn() + gone;
        // What is there now is not ours to remove.
        s.path.clear();
        PlatInstanceEnd();
        return false;
    }
    s.listening = new QSocketNotifier(s.listener, QSocketNotifier::Read);
    QObject::connect(s.listening, &QSocketNotifier::activated, s.listening, [] { Accept(); });
    return true;
}

void PlatInstanceSetProgramNoun(const std::string& noun)
{
    if (!noun.empty())
        State().noun = noun;
}

void PlatInstanceSetReceiver(PlatInstanceReceiver receiver)
{
    State().receiver = std::move(receiver);
}

void PlatInstanceHoldAnswers(bool hold)
{
    InstanceState& s = State();
    s.holding = hold;
    if (hold || s.listening == nullptr)
        return;
    // In the order they came; a copy, as an offer may close its connection.
    const QObjectList connections = s.listening->children();
    for (QObject* child : connections)
        if (auto* connection = dynamic_cast<CConnection*>(child))
            connection->Release();
}

void PlatInstanceStopListening()
{
    InstanceState& s = State();
    s.holding = false;
    if (s.listener < 0)
        return;
    // Gone before it stops listening: a start meanwhile finds no socket (an
    // editor ending), never one that refuses (an editor starting).
    if (!s.path.empty())
        (void)::unlink(s.path.c_str());
    s.path.clear();
    // The starts held run the editor themselves once this one has gone.
    if (s.listening != nullptr) {
        const QObjectList connections = s.listening->children();
        for (QObject* child : connections)
            if (auto* connection = dynamic_cast<CConnection*>(child))
                connection->Ending();
    }
    // The connections go with the listener's notifier, their parent.
    delete s.listening;
    s.listening = nullptr;
    ::close(s.listener);
    s.listener = -1;
}

void PlatInstanceEnd()
{
    InstanceState& s = State();
    PlatInstanceStopListening();
    PlatInstanceUnlock(s.lock);
    s.lock = -1;
    s.receiver = {};
}
