/*
 * Gives the socket tests a real peer inside the test process. The port is open for connections
 * once the constructor returns. One background thread then accepts clients and runs the handler
 * for one at a time, closing the client when the handler returns. The two free functions are
 * blocking helpers for handlers.
 */
#pragma once

// A TCP server of the socket tests on 127.0.0.1 at a port the system picks: each accepted
// connection is handed to the handler on a thread of its own, in order.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace tw_test {

class LoopbackServer {
public:
    using Handler = std::function<void(int client)>;

    explicit LoopbackServer(Handler handler) : m_handler(std::move(handler)) {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, which asks the system for a free one; getsockname then writes the
        // chosen port back into this struct.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) ||
            listen(m_listener, 8) ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length)) {
            throw std::runtime_error("cannot listen on the loopback");
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0) {
                    return;
                }
                m_handler(client);
                close(client);
            }
        });
    }
    ~LoopbackServer() {
        // On Linux the shutdown wakes a blocked accept4, which fails and ends the loop; closing
        // alone would leave it blocked and the join waiting. A handler still running holds the
        // join up until it returns.
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_port; }

private:
    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

inline std::string receiveAll(int client) {
    std::string data;
    char buffer[4096];
    ssize_t got = 0;
    // Ends on the peer's graceful end of stream or on an error, so the client must stop sending
    // for this to return.
    while ((got = recv(client, buffer, sizeof buffer, 0)) > 0) {
        data.append(buffer, static_cast<std::size_t>(got));
    }
    return data;
}

inline void sendAll(int client, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; without it SIGPIPE could kill
        // the test process.
        const ssize_t now = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (now <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(now);
    }
}

}  // namespace tw_test
