// A connection to a Unix-domain socket, as another process makes one,
// closed when the object goes (Get() is -1 when the connect failed).
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

class CSocketPeer {
public:
    explicit CSocketPeer(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            Close();
    }
    ~CSocketPeer() { Close(); }
    CSocketPeer(const CSocketPeer&) = delete;
    CSocketPeer& operator=(const CSocketPeer&) = delete;

    int Get() const { return m_fd; }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};
