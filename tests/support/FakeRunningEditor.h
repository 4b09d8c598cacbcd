// The editor already running, as a later start meets it: a thread of the
// test's own holds the instance lock of a folder and listens at its socket,
// and hands each connection it accepts to the test's serve, then closes it.
// When serve says to stop, it ends as an editor does: its socket removed at
// once, the lock let go unlockAfterMs later (kKeepsLock: only once it goes,
// as an editor stuck while it ends). Gone, it lets go of both.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "platform/core/PlatInstanceFolder.h"
#include "platform/core/PlatInstanceMessage.h"

class CFakeRunningEditor {
public:
    // The accepted connection; true to go on serving.
    using Serve = std::function<bool(int fd)>;
    static constexpr int32_t kKeepsLock = INT32_MAX;
    CFakeRunningEditor(const std::string& folder, Serve serve, int32_t unlockAfterMs = 0);
    ~CFakeRunningEditor();
    CFakeRunningEditor(const CFakeRunningEditor&) = delete;
    CFakeRunningEditor& operator=(const CFakeRunningEditor&) = delete;

    bool IsListening() const { return m_bListening; }

    // Reads fd until parse finds a whole message in what came (true) or a
    // malformed one, the peer stops sending, or silenceMs pass with nothing.
    static bool ReadMessage(int fd, int32_t silenceMs, std::string* bytes,
                            const std::function<PlatHandOverParse(const std::string& bytes)>& parse);
    // Serves one start: reads its message, says that the editor ends, and
    // stops.
    static bool SayItEnds(int fd);

private:
    void Run();
    void StopListening();
    void Unlock();

    Serve m_fnServe;
    int32_t m_iUnlockAfterMs;
    int m_iLock = -1;
    int m_iListen = -1;
    std::string m_sSocket;
    bool m_bListening = false;
    std::atomic<bool> m_bStop{false};
    std::thread m_mThread;
};

inline CFakeRunningEditor::CFakeRunningEditor(const std::string& folder, Serve serve, int32_t unlockAfterMs)
    : m_fnServe(std::move(serve)), m_iUnlockAfterMs(unlockAfterMs)
{
    PlatNote why;
    m_iLock = PlatInstanceTryLock(folder, &why);
    m_iListen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, PlatInstanceSocketPath(folder).c_str(), sizeof address.sun_path - 1);
    m_sSocket = address.sun_path;
    m_bListening = m_iLock >= 0 && m_iListen >= 0 &&
                   ::bind(m_iListen, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                   ::listen(m_iListen, 8) == 0;
    if (m_bListening)
        m_mThread = std::thread([this] { Run(); });
}

inline CFakeRunningEditor::~CFakeRunningEditor()
{
    m_bStop = true;
    if (m_mThread.joinable())
        m_mThread.join();
    Unlock();
}

inline bool CFakeRunningEditor::ReadMessage(int fd, int32_t silenceMs, std::string* bytes,
                                            const std::function<PlatHandOverParse(const std::string& bytes)>& parse)
{
    for (;;) {
        pollfd in{fd, POLLIN, 0};
        char buffer[4096];
        const ssize_t n = ::poll(&in, 1, silenceMs) > 0 ? ::recv(fd, buffer, sizeof buffer, 0) : 0;
        if (n <= 0)
            return false;
        bytes->append(buffer, static_cast<size_t>(n));
        switch (parse(*bytes)) {
        case PlatHandOverParse::kComplete: return true;
        case PlatHandOverParse::kMalformed: return false;
        case PlatHandOverParse::kNeedMore: break;
        }
    }
}

inline bool CFakeRunningEditor::SayItEnds(int fd)
{
    std::string bytes;
    PlatHandOverMessage message;
    (void)ReadMessage(fd, 5000, &bytes, [&message](const std::string& b) {
        return PlatHandOverDecodeMessage(b.data(), b.size(), &message, nullptr);
    });
    const std::string ending = PlatHandOverEndingAnswer();
    (void)::send(fd, ending.data(), ending.size(), MSG_NOSIGNAL);
    return false;
}

inline void CFakeRunningEditor::Run()
{
    while (!m_bStop) {
        pollfd p{m_iListen, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int fd = ::accept4(m_iListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const bool goOn = m_fnServe(fd);
        ::close(fd);
        if (!goOn) {
            StopListening();
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_iUnlockAfterMs);
            while (!m_bStop && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Unlock();
            return;
        }
    }
}

inline void CFakeRunningEditor::StopListening()
{
    if (m_iListen >= 0) {
        ::unlink(m_sSocket.c_str());
        ::close(m_iListen);
        m_iListen = -1;
    }
}

inline void CFakeRunningEditor::Unlock()
{
    StopListening();
    PlatInstanceUnlock(m_iLock);
    m_iLock = -1;
}
