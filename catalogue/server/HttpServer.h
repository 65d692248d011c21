#pragma once

#include "server/HttpRequestHead.h"
#include "server/HttpResponse.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace catalogue {

struct HttpServerSettings {
    // Open connections at most; at the cap the connection waiting longest for its request is shed for a new
    // one, so that slow clients go first.
    std::size_t maxConnections = 1024;
    // A request head must arrive whole within this time of its first byte (of the connection's opening for
    // the first request), and an answer being sent must move forward within it.
    std::chrono::milliseconds readTimeout{10'000};
    // A kept-alive connection without a request is closed after this time.
    std::chrono::milliseconds idleTimeout{15'000};
    // On SIGINT or SIGTERM, answers already being sent get this long before everything is closed.
    std::chrono::milliseconds stopGrace{500};
    HttpHeadLimits headLimits;
};

// A small HTTP/1.1 server for GET and HEAD on one thread: keep-alive, pipelined requests answered in order,
// no request bodies (other methods are 405), bounded heads, timeouts and a connection cap. Answers come from
// the handler, which runs on the server's thread.
class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // One line without its newline: a request ("GET /x 200 123", the target with unprintable bytes escaped)
    // or a connection closed by a limit.
    using Log = std::function<void(const std::string&)>;

    HttpServer(const HttpServerSettings& settings, Handler handler, Log log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on `host` at `port` (0: a free one) with a full backlog; false with `error` set.
    bool listen(const std::string& host, int port, std::string& error);
    [[nodiscard]] int getPort() const { return m_port; }

    // Serves until SIGINT or SIGTERM, which it blocks on the calling thread to receive them itself; the
    // caller must block them in any other thread. False with `error` set when the loop cannot run.
    bool run(std::string& error);

private:
    struct Connection;
    class Loop;

    HttpServerSettings m_settings;
    Handler m_handler;
    Log m_log;
    int m_listenFd = -1;
    int m_port = 0;
};

} // namespace catalogue
