#pragma once

// One TCP connection to a server on 127.0.0.1 that sends bytes exactly as given and reads answers one by one,
// so that tests can send what no client library would: hostile targets, pipelined or trickling heads.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

struct RawResponse {
    int status = 0;
    // Names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;

    // The value of a header by its lower-case name; empty when absent.
    [[nodiscard]] std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

class RawHttpConnection {
public:
    explicit RawHttpConnection(int port) {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        // A server that stops reading fails the send instead of hanging the test.
        timeval sendTimeout{5, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~RawHttpConnection() {
        if (m_fd >= 0) close(m_fd);
    }
    RawHttpConnection(const RawHttpConnection&) = delete;
    RawHttpConnection& operator=(const RawHttpConnection&) = delete;

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    [[nodiscard]] int getFd() const { return m_fd; }

    // False once the server has closed or reset the connection.
    bool send(const std::string& bytes) {
        std::size_t sent = 0;
        while (m_fd >= 0 && sent < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return m_fd >= 0;
    }

    // The next answer; `headOnly` for the answer to a HEAD, whose Content-Length announces no bytes.
    // Nothing when it does not come whole within `timeout` or the connection ends first.
    std::optional<RawResponse> readResponse(std::chrono::milliseconds timeout = std::chrono::seconds(5),
                                            bool headOnly = false) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::size_t headEnd;
        while ((headEnd = m_buffer.find("\r\n\r\n")) == std::string::npos)
            if (!receive(deadline)) return std::nullopt;
        RawResponse response;
        if (m_buffer.rfind("HTTP/1.1 ", 0) != 0) return std::nullopt;
        response.status = std::atoi(m_buffer.c_str() + 9);
        std::size_t lineStart = m_buffer.find("\r\n") + 2;
        while (lineStart < headEnd) {
            const std::size_t lineEnd = m_buffer.find("\r\n", lineStart);
            const std::string line = m_buffer.substr(lineStart, lineEnd - lineStart);
            const std::size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            response.headers[name] =
                colon == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', colon + 1));
            lineStart = lineEnd + 2;
        }
        const std::string announced = response.header("content-length");
        const std::size_t length = headOnly || announced.empty() ? 0 : std::stoul(announced);
        while (m_buffer.size() < headEnd + 4 + length)
            if (!receive(deadline)) return std::nullopt;
        response.body = m_buffer.substr(headEnd + 4, length);
        m_buffer.erase(0, headEnd + 4 + length);
        return response;
    }

    // Whether the server closes (or resets) the connection within `timeout`; bytes it sends first are kept.
    bool waitClosed(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (receive(deadline)) {
        }
        return m_closed;
    }

    [[nodiscard]] const std::string& getUnread() const { return m_buffer; }

private:
    // False at the deadline or when the connection ended.
    bool receive(std::chrono::steady_clock::time_point deadline) {
        if (m_fd < 0 || m_closed) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{m_fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
        char bytes[65536];
        const ssize_t got = recv(m_fd, bytes, sizeof bytes, 0);
        if (got <= 0) {
            m_closed = true;
            return false;
        }
        m_buffer.append(bytes, static_cast<std::size_t>(got));
        return true;
    }

    int m_fd = -1;
    bool m_closed = false;
    std::string m_buffer;
};
