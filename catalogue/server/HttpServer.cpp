/*
 * Serves HTTP/1.x from one thread with nonblocking sockets and an epoll loop. listen() has to
 * succeed before run(), which routes the stop signals into the loop, fits the connection cap to
 * the descriptor limit and starts Loop. Received bytes collect in a connection's input, serve()
 * parses heads from it, answer() calls the handler, queue() appends chunks to the output, and
 * send() writes them. A helper that returns false has destroyed the connection, so its caller must
 * not touch the reference again. The handler runs on this same thread, so a slow one delays every
 * client.
 */
#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

namespace catalogue {

namespace {

using Clock = std::chrono::steady_clock;

// The most one recv() takes, and also the room the input buffer has beyond the largest head.
constexpr std::size_t kReadChunk = 64 * 1024;
// Pipelined requests wait while this many answers are queued, so a client that sends without reading
// holds no more than this.
constexpr std::size_t kMaxQueuedAnswers = 16;
// After a closing answer the connection reads and drops what the client still sends for this long, so that
// closing on unread bytes does not reset the connection before the client has read the answer.
constexpr std::chrono::milliseconds kLinger{1000};
// Timeouts are only looked at this often, so a connection may outlive its limit by about this
// much.
constexpr std::chrono::milliseconds kSweepInterval{100};
// These two ids mark the listener and the signals in epoll's data; connections are numbered from
// 2.
constexpr std::uint64_t kListenId = 0;
constexpr std::uint64_t kSignalId = 1;
constexpr int kMaxEvents = 256;
// Descriptors beyond the connections: listener, epoll, signals, the spare, the log and the files read.
constexpr rlim_t kSpareDescriptors = 32;

// Owns one descriptor and closes it once; -1 means none. It can be moved but not copied, since two
// owners would close the same number twice, and by then it might belong to another file.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // Without this check a self-move would close the descriptor it is meant to keep.
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// Gives the text for the status line and for the body of error answers. A status the handler may
// use needs a case here, or it is sent as "Unknown".
const char* reasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}

// Log lines hold one printable line per request whatever the target carries.
std::string escapedForLog(const std::string& text) {
    static const char* const kHex = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Spaces are escaped because they separate the fields of a log line, and backslashes so
        // that an escape cannot be mistaken for literal text. A newline becomes \x0a.
        if (u > 0x20 && u < 0x7f && c != '\\') {
            escaped += c;
        } else {
            escaped += "\\x";
            escaped += kHex[u >> 4];
            escaped += kHex[u & 15];
        }
    }
    return escaped;
}

// Gives "host:port" for IPv4 and "[host]:port" otherwise; an address of neither family comes out
// as "[?]:0".
std::string peerName(const sockaddr_storage& address) {
    char host[INET6_ADDRSTRLEN] = "?";
    int port = 0;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, host, sizeof host);
        port = ntohs(v4.sin_port);
        return std::string(host) + ":" + std::to_string(port);
    }
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, host, sizeof host);
        port = ntohs(v6.sin6_port);
    }
    return "[" + std::string(host) + "]:" + std::to_string(port);
}

std::string seconds(std::chrono::milliseconds duration) {
    const long long ms = duration.count();
    // 2000 ms reads "2 s", but 1500 ms stays "1500 ms", so nothing is rounded away.
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// The Date header, made once a second.
class DateHeader {
public:
    const std::string& get() {
        const std::time_t now = std::time(nullptr);
        // Answers within the same second reuse the text; the returned reference changes with a
        // later call, so callers copy from it at once.
        if (now != m_made) {
            std::tm parts{};
            gmtime_r(&now, &parts);
            char text[64];
            const std::size_t length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
            m_value.assign(text, length);
            m_made = now;
        }
        return m_value;
    }

private:
    std::time_t m_made = 0;
    std::string m_value;
};

// A piece of an answer and how much of it has been sent. It shares ownership of the bytes, so they
// last until sent even if the handler has let go of them.
struct OutputChunk {
    std::shared_ptr<const std::string> bytes;
    std::size_t offset = 0;
    // The last chunk of an answer.
    bool endsAnswer = false;
};

// A connection only ever moves forward through these phases.
enum class Phase {
    // Reading and answering requests.
    Requests,
    // No more requests: the queued answers are sent, then the connection lingers (or closes, when stopping).
    Closing,
    // The write side is shut; what the client still sends is dropped until it closes or kLinger passes.
    Lingering,
};

enum class CloseAfter { No, Yes };

} // namespace

// Everything known about one client. The loop's map owns it, and destroying it closes the socket.
struct HttpServer::Connection {
    UniqueFd fd;
    std::uint64_t id = 0;
    sockaddr_storage peer{};
    // Received but not yet consumed. The parser's offsets point into this, so removing a parsed
    // head goes together with a parser reset.
    std::string input;
    HttpRequestParser parser;
    std::deque<OutputChunk> output;
    // Counts answers not yet sent in full, which differs from output.size() because an answer
    // takes one or two chunks.
    std::size_t queuedAnswers = 0;
    Phase phase = Phase::Requests;
    // Between requests of a kept-alive connection, with no byte of the next one yet.
    bool idle = false;
    bool peerClosed = false;
    // The start of the current wait: for a request head, its first byte (the opening, for the first request);
    // when idle, the end of the last answer; when lingering, the shut of the write side.
    Clock::time_point since;
    // When the socket last took bytes, or the opening before that; sweep() uses it to spot a
    // stalled answer.
    Clock::time_point lastProgress;
    // The events currently registered with epoll, remembered to save a system call when nothing
    // changes.
    std::uint32_t interest = 0;
};

// The state of one run(). Events carry an id, not a pointer, because a connection may be closed by
// an earlier event of the same batch; ids are not reused as descriptor numbers are, so find()
// simply returns null for it.
class HttpServer::Loop {
public:
    Loop(HttpServer& server, UniqueFd epoll, UniqueFd signals, std::size_t maxConnections)
        : m_server(server), m_settings(server.m_settings), m_epoll(std::move(epoll)),
          m_signals(std::move(signals)), m_maxConnections(maxConnections),
          m_spare(::open("/dev/null", O_RDONLY | O_CLOEXEC)), m_scratch(kReadChunk) {}

    bool run(std::string& error) {
        std::array<epoll_event, kMaxEvents> events{};
        Clock::time_point lastSweep = Clock::now();
        while (true) {
            const Clock::time_point before = Clock::now();
            if (m_stopping && (m_connections.empty() || before >= m_stopDeadline)) break;
            // With no connections nothing can time out, so the wait is unlimited until the
            // listener or a signal wakes it.
            int timeout = m_connections.empty() ? -1 : static_cast<int>(kSweepInterval.count());
            // Rounded up: with 0.4 ms left, rounding down would give 0 and the loop would spin
            // until the deadline.
            if (m_stopping)
                timeout = static_cast<int>(
                    std::chrono::ceil<std::chrono::milliseconds>(m_stopDeadline - before).count());
            const int count = epoll_wait(m_epoll.get(), events.data(), kMaxEvents, timeout);
            // An interrupted wait is no failure; count is then -1, the event loop below is skipped
            // and the sweep still gets its turn.
            if (count < 0 && errno != EINTR) {
                error = std::string("waiting for connections failed: ") + std::strerror(errno);
                return false;
            }
            const Clock::time_point now = Clock::now();
            for (int i = 0; i < count; ++i) {
                const std::uint64_t id = events[static_cast<std::size_t>(i)].data.u64;
                const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
                if (id == kListenId) {
                    acceptAll(now);
                } else if (id == kSignalId) {
                    signalfd_siginfo info{};
                    // The read takes the signal off the descriptor, which would otherwise stay
                    // readable and wake the loop again and again.
                    if (::read(m_signals.get(), &info, sizeof info) > 0) beginStop(now);
                } else if (Connection* connection = find(id)) {
                    onEvent(*connection, what, now);
                }
            }
            // Done after the events, so that bytes which have just arrived count before a
            // connection is judged too slow.
            if (now - lastSweep >= kSweepInterval) {
                sweep(now);
                lastSweep = now;
            }
        }
        return true;
    }

private:
    Connection* find(std::uint64_t id) {
        const auto found = m_connections.find(id);
        return found == m_connections.end() ? nullptr : found->second.get();
    }

    void log(const std::string& line) const {
        if (m_server.m_log) m_server.m_log(line);
    }

    void acceptAll(Clock::time_point now) {
        // Takes connections until none is pending. A stop signal handled earlier in the same batch
        // ends this before the first accept.
        while (!m_stopping) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int fd = accept4(m_server.m_listenFd, reinterpret_cast<sockaddr*>(&peer), &length,
                                   SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // These concern one pending connection or an interrupted call, so the next one can
                // still be accepted.
                if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
                if ((errno == EMFILE || errno == ENFILE) && refuseOne()) continue;
                return;
            }
            // From here the socket has an owner, so every continue below closes it.
            UniqueFd socket(fd);
            if (m_connections.size() >= m_maxConnections) {
                Connection* victim = pickVictim();
                if (!victim) {
                    static const std::string busy =
                        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                        "Connection: close\r\n\r\n";
                    // One attempt without waiting, its result ignored: a client being turned away
                    // must not hold up the loop.
                    [[maybe_unused]] const ssize_t sent =
                        ::send(socket.get(), busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                    log("refused " + peerName(peer) + ": " + std::to_string(m_connections.size()) +
                        " connections are open and all are being answered");
                    continue;
                }
                // Logged first, because close() destroys the victim together with its address and
                // wait time.
                log("shed " + peerName(victim->peer) + " (waiting " +
                    seconds(std::chrono::duration_cast<std::chrono::milliseconds>(now - victim->since)) +
                    ") to make room for a new connection at the cap of " + std::to_string(m_maxConnections));
                close(*victim);
            }
            const int on = 1;
            // Sends the last small piece of an answer at once instead of holding it back until the
            // client acknowledges the earlier ones.
            setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            auto connection = std::make_unique<Connection>();
            connection->fd = std::move(socket);
            connection->id = m_nextId++;
            connection->peer = peer;
            connection->parser = HttpRequestParser(m_settings.headLimits);
            // A new connection is not idle, so a client that connects and stays silent falls under
            // readTimeout, not idleTimeout.
            connection->since = now;
            connection->lastProgress = now;
            connection->interest = EPOLLIN;
            epoll_event event{};
            event.events = connection->interest;
            event.data.u64 = connection->id;
            if (epoll_ctl(m_epoll.get(), EPOLL_CTL_ADD, connection->fd.get(), &event) != 0) continue;
            m_connections.emplace(connection->id, std::move(connection));
        }
    }

    // Out of descriptors: a waiting connection makes room, or the spare descriptor lets one be accepted and
    // closed at once, so that the listener does not stay readable for ever.
    bool refuseOne() {
        if (Connection* victim = pickVictim()) {
            close(*victim);
            return true;
        }
        if (m_spare.get() < 0) return false;
        // The order matters: giving up the spare frees the one descriptor accept4() needs, and
        // closing the accepted socket frees it again for the new spare. If reopening fails, the
        // next call finds no spare and returns false.
        m_spare.reset();
        const int fd = accept4(m_server.m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) ::close(fd);
        m_spare.reset(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        log("refused a connection: out of file descriptors");
        return fd >= 0;
    }

    // The connection to shed for a new one: a lingering one, or the one waiting longest for its request.
    // Connections being answered are kept.
    Connection* pickVictim() {
        Connection* victim = nullptr;
        for (const auto& [id, connection] : m_connections) {
            // Unsent output means an answer is under way. If this holds for all connections the
            // result is null and the newcomer is refused instead.
            if (!connection->output.empty() || connection->phase == Phase::Closing) continue;
            if (connection->phase == Phase::Lingering) return connection.get();
            if (!victim || connection->since < victim->since) victim = connection.get();
        }
        return victim;
    }

    void onEvent(Connection& connection, std::uint32_t events, Clock::time_point now) {
        // epoll reports these without being asked. The connection is broken or shut both ways, so
        // nothing queued could still arrive.
        if (events & (EPOLLERR | EPOLLHUP)) {
            close(connection);
            return;
        }
        // Writing comes first: it frees places in the answer queue, which lets serve() go on with
        // requests already buffered.
        if ((events & EPOLLOUT) && !serve(connection, now)) return;
        if ((events & EPOLLIN) && !readFrom(connection, now)) return;
        updateInterest(connection);
    }

    // False when the connection was closed.
    bool readFrom(Connection& connection, Clock::time_point now) {
        // While requests are read, only what the input can still hold is taken. With the default
        // limits the capacity is 16384 + 65536 = 81920, so an input of 81000 bytes leaves room for
        // 920. In other phases the bytes are dropped, so the whole scratch buffer may be used.
        const std::size_t room =
            connection.phase == Phase::Requests && connection.input.size() < inputCapacity()
                ? std::min(inputCapacity() - connection.input.size(), m_scratch.size())
                : m_scratch.size();
        const ssize_t got = ::recv(connection.fd.get(), m_scratch.data(), room, 0);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return true;
            close(connection);
            return false;
        }
        if (got == 0) {
            // The client has shut its sending side but may still be reading. The flag tells
            // serve() that lingering is pointless after the last answer.
            connection.peerClosed = true;
            if (connection.output.empty()) {
                close(connection);
                return false;
            }
            // The requests already answered are still sent.
            if (connection.phase == Phase::Requests) connection.phase = Phase::Closing;
            return true;
        }
        if (connection.phase != Phase::Requests) return true;
        // The first byte of a new request ends the idle time and starts the clock for its head.
        if (connection.idle) {
            connection.idle = false;
            connection.since = now;
        }
        connection.input.append(m_scratch.data(), static_cast<std::size_t>(got));
        return serve(connection, now);
    }

    // Answers the whole requests in the connection's input as far as the queue allows, sends what it can,
    // and settles the connection when all is sent. False when the connection was closed.
    bool serve(Connection& connection, Clock::time_point now) {
        // Another round is needed because sending frees queue places while whole requests may
        // already lie in the input, and no further read event need come for them. Of 20 small
        // pipelined requests, the first round answers 16 and, once those are sent, the second
        // answers the other 4.
        while (true) {
            bool answered = false;
            while (connection.phase == Phase::Requests && connection.queuedAnswers < kMaxQueuedAnswers &&
                   !connection.input.empty()) {
                const HeadStatus status = connection.parser.parse(connection.input);
                if (status == HeadStatus::Incomplete) break;
                answered = true;
                if (status == HeadStatus::Invalid) {
                    const int code = connection.parser.getErrorStatus();
                    log("- - " + std::to_string(code) + " " + std::to_string(queueError(connection, code)));
                    // After a malformed head there is no telling where the next request begins, so
                    // the rest is discarded; queueError() has already set the phase to Closing.
                    connection.input.clear();
                    break;
                }
                // This has to be a copy, since the reset below clears the parser's request. The
                // erase must also come before the reset, which sets the head length to 0.
                const HttpRequest request = connection.parser.getRequest();
                connection.input.erase(0, connection.parser.getHeadLength());
                connection.parser.reset();
                // The next pipelined request, if any, has begun.
                connection.since = now;
                answer(connection, request);
            }
            if (!send(connection, now)) return false;
            // The socket is full; an EPOLLOUT event will bring the connection back here.
            if (!connection.output.empty()) return true;
            if (!answered || connection.phase != Phase::Requests || connection.input.empty()) break;
        }
        if (connection.phase == Phase::Closing) {
            // Lingering protects an answer from a reset caused by unread input. It is skipped when
            // the client has finished sending, and when stopping, where it would only delay the
            // exit.
            if (connection.peerClosed || m_stopping) {
                close(connection);
                return false;
            }
            ::shutdown(connection.fd.get(), SHUT_WR);
            connection.phase = Phase::Lingering;
            connection.input.clear();
            connection.since = now;
        } else if (connection.phase == Phase::Requests && connection.input.empty() && !connection.idle) {
            // Reached only when no byte of another request is waiting; a partly received head
            // keeps its own start time.
            connection.idle = true;
            connection.since = now;
        }
        return true;
    }

    void answer(Connection& connection, const HttpRequest& request) {
        const bool head = request.method == "HEAD";
        HttpResponse response;
        if (request.method == "GET" || head) {
            try {
                response = m_server.m_handler(request);
            } catch (const std::exception& failure) {
                // An exception derived from std::exception costs this one request a 500 with an
                // empty body; the connection and the loop go on.
                log(std::string("answering failed: ") + failure.what());
                response = HttpResponse{500, "text/plain", nullptr};
            }
        } else {
            response.status = 405;
            response.body = std::make_shared<const std::string>("only GET and HEAD are served\n");
        }
        const CloseAfter close = request.keepAlive == HttpKeepAlive::Close || request.hasBody || m_stopping
                                     ? CloseAfter::Yes
                                     : CloseAfter::No;
        // For HEAD the log shows the size a GET would have sent, though no body goes out.
        const std::size_t bodySize = response.body ? response.body->size() : 0;
        // Keep-alive is spelled out only for HTTP/1.0 clients, as it is the default from 1.1 on.
        queue(connection, response, head, close, request.minorVersion == 0 && close == CloseAfter::No);
        log(escapedForLog(request.method) + " " + escapedForLog(request.target) + " " +
            std::to_string(response.status) + " " + std::to_string(bodySize));
    }

    // The size of the body queued.
    std::size_t queueError(Connection& connection, int status) {
        HttpResponse response;
        response.status = status;
        response.body = std::make_shared<const std::string>(std::string(reasonOf(status)) + "\n");
        // Always closes, because the input can no longer be split into requests. For 400 the body
        // is "Bad Request" and a newline, so 12 is returned for the log.
        queue(connection, response, false, CloseAfter::Yes, false);
        return response.body->size();
    }

    void queue(Connection& connection, const HttpResponse& response, bool headOnly, CloseAfter close,
               bool sayKeepAlive) {
        const std::size_t bodySize = response.body ? response.body->size() : 0;
        std::string head;
        head.reserve(192);
        head += "HTTP/1.1 ";
        head += std::to_string(response.status);
        head += ' ';
        head += reasonOf(response.status);
        head += "\r\nDate: ";
        head += m_date.get();
        head += "\r\nContent-Type: ";
        head += response.contentType;
        // HEAD gets the same length as GET, as HTTP allows, although the body is left out.
        head += "\r\nContent-Length: ";
        head += std::to_string(bodySize);
        if (response.status == 405) head += "\r\nAllow: GET, HEAD";
        if (close == CloseAfter::Yes)
            head += "\r\nConnection: close";
        else if (sayKeepAlive)
            head += "\r\nConnection: keep-alive";
        head += "\r\n\r\n";
        // An empty body must not become a chunk: send() removes chunks only while it has sent
        // bytes to account for, so a last chunk of size 0 would never leave the queue.
        const bool withBody = !headOnly && bodySize > 0;
        // Head and body are separate chunks, so the shared body is not copied; the mark goes on
        // whichever chunk comes last.
        connection.output.push_back({std::make_shared<const std::string>(std::move(head)), 0, !withBody});
        if (withBody) connection.output.push_back({response.body, 0, true});
        ++connection.queuedAnswers;
        // Ends the parsing loop in serve(), so requests pipelined behind this one are not
        // answered.
        if (close == CloseAfter::Yes) connection.phase = Phase::Closing;
    }

    // Sends what is queued as far as the socket takes it. False when the connection was closed.
    bool send(Connection& connection, Clock::time_point now) {
        while (!connection.output.empty()) {
            // Up to 16 chunks go out in one call, so several small answers can share a packet; a
            // longer queue takes further rounds.
            std::array<iovec, 16> parts{};
            std::size_t used = 0;
            for (const OutputChunk& chunk : connection.output) {
                if (used == parts.size()) break;
                parts[used].iov_base = const_cast<char*>(chunk.bytes->data() + chunk.offset);
                parts[used].iov_len = chunk.bytes->size() - chunk.offset;
                ++used;
            }
            msghdr message{};
            message.msg_iov = parts.data();
            message.msg_iovlen = used;
            // MSG_NOSIGNAL turns a write to a vanished client into an error return, where SIGPIPE
            // would by default end the process.
            ssize_t sent = ::sendmsg(connection.fd.get(), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
                close(connection);
                return false;
            }
            connection.lastProgress = now;
            // Shares the sent count out over the chunks. If 400 bytes went out of a 150-byte head
            // and a 1000-byte body, the head is removed and the body's offset becomes 250.
            while (sent > 0) {
                OutputChunk& chunk = connection.output.front();
                const std::size_t taken =
                    std::min(chunk.bytes->size() - chunk.offset, static_cast<std::size_t>(sent));
                chunk.offset += taken;
                sent -= static_cast<ssize_t>(taken);
                if (chunk.offset == chunk.bytes->size()) {
                    if (chunk.endsAnswer) --connection.queuedAnswers;
                    connection.output.pop_front();
                }
            }
        }
        return true;
    }

    // Larger than the largest head, so a full buffer always holds enough for the parser to
    // complete or refuse the head, and reading cannot stall on an undecided one.
    [[nodiscard]] std::size_t inputCapacity() const {
        return m_settings.headLimits.maxHeadBytes + kReadChunk;
    }

    void updateInterest(Connection& connection) {
        std::uint32_t wanted = 0;
        if (!connection.output.empty()) wanted |= EPOLLOUT;
        // Reading pauses while the queue or the input is full, which leaves further data to TCP's
        // flow control. Closing asks for no input either: after the client's end of stream the
        // socket stays readable and would wake the loop without end.
        if (connection.phase == Phase::Lingering ||
            (connection.phase == Phase::Requests && connection.input.size() < inputCapacity() &&
             connection.queuedAnswers < kMaxQueuedAnswers))
            wanted |= EPOLLIN;
        if (wanted == connection.interest) return;
        epoll_event event{};
        event.events = wanted;
        event.data.u64 = connection.id;
        // Remembered only on success, so a failed change is tried again at the next call.
        if (epoll_ctl(m_epoll.get(), EPOLL_CTL_MOD, connection.fd.get(), &event) == 0)
            connection.interest = wanted;
    }

    void sweep(Clock::time_point now) {
        // Only ids are collected here, because closing a connection erases it from the map being
        // walked.
        std::vector<std::uint64_t> expired;
        for (const auto& [id, connection] : m_connections) {
            const Clock::duration waited = now - connection->since;
            if (!connection->output.empty()) {
                // Judged by progress, not total time, so a slow client may take as long as it
                // likes while bytes keep moving.
                if (now - connection->lastProgress > m_settings.readTimeout) {
                    log("closed " + peerName(connection->peer) + ": its answer made no progress for " +
                        seconds(m_settings.readTimeout));
                    expired.push_back(id);
                }
            } else if (connection->phase == Phase::Lingering) {
                if (waited > kLinger) expired.push_back(id);
            } else if (connection->idle) {
                // No log line for this or for lingering, since both are ordinary ends of a
                // connection.
                if (waited > m_settings.idleTimeout) expired.push_back(id);
            } else if (waited > m_settings.readTimeout) {
                // Later bytes of a head do not move its start time, so sending it byte by byte
                // does not extend the limit.
                log("closed " + peerName(connection->peer) + ": no whole request head within " +
                    seconds(m_settings.readTimeout));
                expired.push_back(id);
            }
        }
        for (const std::uint64_t id : expired) {
            Connection* connection = find(id);
            if (!connection) continue;
            // A client still sending its head is told why; the others are only closed.
            if (connection->output.empty() && connection->phase == Phase::Requests &&
                !connection->input.empty()) {
                queueError(*connection, 408);
                // The error has set the phase to Closing, so serve() parses nothing more and only
                // sends. If the connection survives, it is lingering or has unsent output, and
                // epoll must be told which events it needs now.
                if (serve(*connection, now)) updateInterest(*connection);
            } else {
                close(*connection);
            }
        }
    }

    void beginStop(Clock::time_point now) {
        if (m_stopping) return;
        m_stopping = true;
        m_stopDeadline = now + m_settings.stopGrace;
        // Connections still pending on the listener would otherwise keep waking the loop.
        epoll_ctl(m_epoll.get(), EPOLL_CTL_DEL, m_server.m_listenFd, nullptr);
        std::vector<std::uint64_t> waiting;
        for (const auto& [id, connection] : m_connections) {
            // Nothing is owed to a connection without output, even one with half a head, so it is
            // closed now. The others finish the answers already queued, and their remaining
            // requests are dropped.
            if (connection->output.empty())
                waiting.push_back(id);
            else if (connection->phase == Phase::Requests)
                connection->phase = Phase::Closing;
        }
        for (const std::uint64_t id : waiting)
            close(*find(id));
    }

    // Erasing the entry destroys the connection, which closes its socket and thereby takes it out
    // of epoll. References to it are invalid afterwards.
    void close(Connection& connection) { m_connections.erase(connection.id); }

    HttpServer& m_server;
    const HttpServerSettings& m_settings;
    UniqueFd m_epoll;
    UniqueFd m_signals;
    std::size_t m_maxConnections;
    // Held open on /dev/null only so that refuseOne() has a descriptor to give up when the process
    // has run out.
    UniqueFd m_spare;
    // Shared by all connections, so its contents mean something only within one readFrom() call.
    std::vector<char> m_scratch;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> m_connections;
    std::uint64_t m_nextId = kSignalId + 1;
    DateHeader m_date;
    bool m_stopping = false;
    // Has a meaning only once m_stopping is set.
    Clock::time_point m_stopDeadline;
};

HttpServer::HttpServer(const HttpServerSettings& settings, Handler handler, Log log)
    : m_settings(settings), m_handler(std::move(handler)), m_log(std::move(log)) {}

HttpServer::~HttpServer() {
    if (m_listenFd >= 0) ::close(m_listenFd);
}

bool HttpServer::listen(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int code = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); code != 0) {
        error = "cannot listen on " + host + ": " + gai_strerror(code);
        return false;
    }
    std::string reason = "no address";
    // The first address that can be bound and listened on is used; reason keeps the last failure
    // for the message.
    for (const addrinfo* address = found; address; address = address->ai_next) {
        UniqueFd socket(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                 address->ai_protocol));
        if (socket.get() < 0) {
            reason = std::strerror(errno);
            continue;
        }
        const int on = 1;
        // Lets a restarted server bind its port while connections of the previous run are still in
        // TIME_WAIT.
        setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(socket.get(), address->ai_addr, address->ai_addrlen) != 0 ||
            ::listen(socket.get(), SOMAXCONN) != 0) {
            reason = std::strerror(errno);
            continue;
        }
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        // Port 0 lets the system choose, so the real number has to be read back from the socket.
        getsockname(socket.get(), reinterpret_cast<sockaddr*>(&bound), &length);
        m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(bound).sin6_port
                                                   : reinterpret_cast<const sockaddr_in&>(bound).sin_port);
        // An earlier listener is given up only once the new one is listening.
        if (m_listenFd >= 0) ::close(m_listenFd);
        m_listenFd = socket.release();
        break;
    }
    freeaddrinfo(found);
    if (m_listenFd < 0) error = "cannot listen on " + host + ":" + service + ": " + reason;
    return m_listenFd >= 0;
}

bool HttpServer::run(std::string& error) {
    if (m_listenFd < 0) {
        error = "not listening";
        return false;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked signals no longer interrupt or end the process in the usual way; they wait to be
    // read from the signalfd, so stopping happens between events and never in the middle of one.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    UniqueFd signals(signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC));
    UniqueFd epoll(epoll_create1(EPOLL_CLOEXEC));
    if (signals.get() < 0 || epoll.get() < 0) {
        error = std::string("cannot set up the event loop: ") + std::strerror(errno);
        return false;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenId;
    epoll_ctl(epoll.get(), EPOLL_CTL_ADD, m_listenFd, &event);
    event.data.u64 = kSignalId;
    epoll_ctl(epoll.get(), EPOLL_CTL_ADD, signals.get(), &event);

    // Every connection needs a descriptor: take what the hard limit allows, and cap below what is left.
    std::size_t maxConnections = std::max<std::size_t>(m_settings.maxConnections, 1);
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        const rlim_t wanted = static_cast<rlim_t>(maxConnections) + kSpareDescriptors;
        if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < wanted) {
            // The soft limit can be raised without privileges up to the hard one. For 1000
            // connections 1032 descriptors are wanted; a hard limit of 512 gives 512.
            files.rlim_cur = files.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, files.rlim_max);
            setrlimit(RLIMIT_NOFILE, &files);
            // Read back because raising may have failed; the cap has to follow the limit really in
            // force.
            getrlimit(RLIMIT_NOFILE, &files);
        }
        if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < wanted) {
            // A limit of 512 leaves 512 - 32 = 480 connections; at 64 or below just one is
            // allowed, which also keeps the subtraction from wrapping around.
            maxConnections = files.rlim_cur > 2 * kSpareDescriptors ? files.rlim_cur - kSpareDescriptors : 1;
            if (m_log)
                m_log("at most " + std::to_string(maxConnections) +
                      " connections: the file descriptor limit is " + std::to_string(files.rlim_cur));
        }
    }
    Loop loop(*this, std::move(epoll), std::move(signals), maxConnections);
    return loop.run(error);
}

} // namespace catalogue
