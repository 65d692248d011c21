#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// What one request head may take; a client that needs more is refused before it costs more.
struct HttpHeadLimits {
    std::size_t maxRequestLineBytes = 8 * 1024;
    std::size_t maxHeadBytes = 16 * 1024;
    std::size_t maxHeaderCount = 100;
};

enum class HttpKeepAlive { Close, Keep };

// The parts of a request head the server acts on.
struct HttpRequest {
    std::string method;
    // As received, for the log.
    std::string target;
    // Percent-decoded; an absolute-form target is reduced to its path.
    std::string path;
    // Still encoded; read it with getQueryParameter.
    std::string query;
    // HTTP/1.0 or HTTP/1.1.
    int minorVersion = 1;
    HttpKeepAlive keepAlive = HttpKeepAlive::Keep;
    // The head announces a body (Content-Length above 0 or any Transfer-Encoding). The server reads no
    // bodies, so such a connection is closed after its answer instead of taking the body for a next request.
    bool hasBody = false;
};

enum class HeadStatus { Incomplete, Complete, Invalid };

// Finds and parses one request head at the start of a connection's buffer, resuming where the previous call
// stopped, so that a head that trickles in byte by byte is scanned once. Limits are checked as bytes arrive.
class HttpRequestParser {
public:
    explicit HttpRequestParser(const HttpHeadLimits& limits = {});

    // `bytes` starts at this request's first byte and may hold later pipelined ones. Complete: the head is in
    // getRequest() and took getHeadLength() bytes. Invalid: getErrorStatus() is the status to answer (400,
    // 414, 431, 505) before closing. Call reset() before parsing the next request.
    HeadStatus parse(std::string_view bytes);
    void reset();

    [[nodiscard]] const HttpRequest& getRequest() const { return m_request; }
    [[nodiscard]] std::size_t getHeadLength() const { return m_headLength; }
    [[nodiscard]] int getErrorStatus() const { return m_errorStatus; }

private:
    HeadStatus fail(int status);
    HeadStatus parseHead(std::string_view head);

    HttpHeadLimits m_limits;
    std::size_t m_scanned = 0;
    std::size_t m_lineStart = 0;
    std::size_t m_headStart = 0;
    std::size_t m_headerCount = 0;
    bool m_inRequestLine = true;
    HttpRequest m_request;
    std::size_t m_headLength = 0;
    int m_errorStatus = 0;
};

// The first value of `name` in an encoded query ("+" and %XX decoded); nothing when it is absent or
// badly encoded.
[[nodiscard]] std::optional<std::string> getQueryParameter(std::string_view query, std::string_view name);

} // namespace catalogue
