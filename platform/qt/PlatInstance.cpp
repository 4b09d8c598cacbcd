// One editor per user: the running editor's hand-over socket (QLocalServer)
// and a later start's side of it (QLocalSocket, blocking: the later start
// has no loop running yet).
#include "platform/qt/PlatInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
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

struct InstanceState {
    QLocalServer* server = nullptr;
    int lock = -1;
    int connections = 0;
    PlatInstanceReceiver receiver;
};

InstanceState& State()
{
    static InstanceState s;
    return s;
}

QString SocketName(const std::string& path)
{
    // The bytes of the path, as the file system holds them.
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// ---- The later start's side

enum class Sent { kTaken, kRefused, kNoServer, kNotUser, kNoAnswer };

Sent SendOne(const std::string& path, const std::string& message, int answerMs, pid_t* peer)
{
    QLocalSocket socket;
    socket.connectToServer(SocketName(path));
    if (!socket.waitForConnected(kConnectMs))
        return Sent::kNoServer;
    // Our own folder, but a file there could still be anyone's socket.
    if (!PlatSocketPeerIsUser(static_cast<int>(socket.socketDescriptor()), ::geteuid(), peer)) {
        socket.abort();
        return Sent::kNotUser;
    }
    socket.write(message.data(), static_cast<qint64>(message.size()));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kWriteMs))
            break;
    if (socket.bytesToWrite() > 0)
        return Sent::kRefused;
    // Only the answer says the files were taken: an editor that is stopped
    // or hung holds the connection open and opens nothing.
    if (!socket.waitForReadyRead(answerMs))
        return socket.state() == QLocalSocket::ConnectedState ? Sent::kNoAnswer : Sent::kRefused;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAnswer ? Sent::kTaken : Sent::kRefused;
}

// Sends the messages from *next on; *next is the first not taken.
Sent SendAll(const std::string& path, const std::vector<std::string>& messages, int answerMs, size_t* next,
             pid_t* peer)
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

struct Connection {
    std::string buffer;
    bool done = false;
};

void Drop(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

void Read(QLocalSocket* socket, Connection& connection, QTimer* timer)
{
    if (connection.done)
        return;
    const QByteArray bytes = socket->readAll();
    connection.buffer.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (connection.buffer.size() > kPlatHandOverHeaderSize + kPlatHandOverMaxBodySize) {
        Drop(socket);
        return;
    }
    std::vector<std::string> items;
    size_t used = 0;
    switch (PlatHandOverDecode(connection.buffer.data(), connection.buffer.size(), &items, &used)) {
    case PlatHandOverParse::kNeedMore: return;
    case PlatHandOverParse::kMalformed: Drop(socket); return;
    case PlatHandOverParse::kComplete: break;
    }
    connection.done = true;
    timer->stop();
    // One message per connection: more than that is no message of ours.
    if (used != connection.buffer.size()) {
        Drop(socket);
        return;
    }
    socket->write(&kAnswer, 1);
    socket->disconnectFromServer();  // once the answer is out
    // From the loop, not from inside the socket's signal: the receiver may
    // open windows and run dialogs.
    PlatPostToMainThread([items = std::move(items)] {
        if (State().receiver)
            State().receiver(items);
    });
}

void Accept(QLocalSocket* socket)
{
    InstanceState& s = State();
    if (socket == nullptr)
        return;
    if (s.connections >= kMaxConnections ||
        !PlatSocketPeerIsUser(static_cast<int>(socket->socketDescriptor()), ::geteuid())) {
        Drop(socket);
        return;
    }
    ++s.connections;
    QObject::connect(socket, &QObject::destroyed, [] { --State().connections; });
    auto connection = std::make_shared<Connection>();
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, socket, [socket] { Drop(socket); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket,
                     [socket, connection, timer] { Read(socket, *connection, timer); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket] { socket->deleteLater(); });
    timer->start(kMessageMs);
    if (socket->bytesAvailable() > 0)
        Read(socket, *connection, timer);
}

bool Listen(const std::string& path, std::string* why)
{
    InstanceState& s = State();
    auto* server = new QLocalServer;
    // Bound at the path itself, not renamed into place: the bind decides
    // whether the place is free.
    server->setSocketOptions(QLocalServer::NoOptions);
    server->setMaxPendingConnections(kMaxConnections);
    if (!server->listen(SocketName(path))) {
        *why = "cannot listen at " + path + ": " + server->errorString().toStdString();
        delete server;
        return false;
    }
    (void)::chmod(path.c_str(), S_ISVTX | 0700);
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (server->hasPendingConnections())
            Accept(server->nextPendingConnection());
    });
    s.server = server;
    return true;
}

}  // namespace

PlatInstanceRole PlatInstanceStart(const std::vector<std::string>& items, int32_t waitMs, std::string* note)
{
    InstanceState& s = State();
    std::string folder, why;
    if (s.server != nullptr || s.lock >= 0) {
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
            QLocalServer::removeServer(SocketName(path));
            if (!Listen(path, &why)) {
                PlatInstanceUnlock(lock);
                *note = "later starts open editors of their own: " + why;
                return PlatInstanceRole::kAlone;
            }
            s.lock = lock;
            *note = "listening at " + path;
            return PlatInstanceRole::kRunning;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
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
    if (s.server == nullptr)
        return;
    // Closing removes the socket; the connections are the server's children.
    s.server->close();
    delete s.server;
    s.server = nullptr;
}

void PlatInstanceEnd()
{
    InstanceState& s = State();
    PlatInstanceStopListening();
    PlatInstanceUnlock(s.lock);
    s.lock = -1;
    s.receiver = nullptr;
}
