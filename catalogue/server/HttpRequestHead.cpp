/*
 * Finds the end of a request head in a growing buffer, then checks and splits it in one pass.
 * parse() walks line by line and keeps its offsets between calls, so the caller must pass the same
 * bytes again with new ones only appended. At the blank line parseHead() takes over, and it fills
 * the request only after every check has passed. A failure sticks until reset(). The query is left
 * encoded, and getQueryParameter() decodes single values from it later.
 */
#include "server/HttpRequestHead.h"

#include <algorithm>

namespace catalogue {

namespace {

// "+" stands for a space only in query parameters; in a path it is an ordinary character.
enum class PlusMeans { Plus, Space };

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Nothing for a broken escape or an encoded NUL, which no catalogue name holds.
std::optional<std::string> percentDecode(std::string_view text, PlusMeans plus) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must be there: "%4" has i + 2 = 2 and size 2, so it fails, while "%41"
            // gives 4 * 16 + 1 = 65, the letter "A".
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+' && plus == PlusMeans::Space) {
            decoded += ' ';
        } else {
            decoded += c;
        }
    }
    return decoded;
}

// Visible ASCII without the separators. Methods and field names must consist of these, so a space
// before a header's colon makes the name invalid.
bool isTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '@':
    case ',':
    case ';':
    case ':':
    case '\\':
    case '"':
    case '/':
    case '[':
    case ']':
    case '?':
    case '=':
    case '{':
    case '}':
        return false;
    default:
        return true;
    }
}

bool isToken(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!isTokenChar(c)) return false;
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Works without the locale, so header names compare the same whatever the process has set.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Values may hold tabs and visible bytes, and any byte above 0x7f; other control bytes (a lone CR above
// all) could make two readers of the head disagree about where it ends.
bool isFieldValue(std::string_view value) {
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) return false;
    }
    return true;
}

// Takes off one CR at most, so lines may end in LF or CRLF; a further CR stays in the line for the
// later checks to refuse.
std::string_view withoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

} // namespace

HttpRequestParser::HttpRequestParser(const HttpHeadLimits& limits) : m_limits(limits) {}

void HttpRequestParser::reset() {
    // Assigning a fresh parser clears offsets, counters, request and error together; only the
    // limits are carried over.
    const HttpHeadLimits limits = m_limits;
    *this = HttpRequestParser(limits);
}

HeadStatus HttpRequestParser::fail(int status) {
    // A status other than 0 makes every later parse() return Invalid at once, until reset().
    m_errorStatus = status;
    return HeadStatus::Invalid;
}

HeadStatus HttpRequestParser::parse(std::string_view bytes) {
    if (m_errorStatus != 0) return HeadStatus::Invalid;
    while (true) {
        const std::size_t end = bytes.find('\n', m_scanned);
        // Without a newline the line is taken to reach the end of the buffer, so an endless line
        // is refused while it is still arriving. With the default limit, 8193 bytes and no newline
        // already give 414.
        const std::size_t lineEnd = end == std::string_view::npos ? bytes.size() : end + 1;
        if (m_inRequestLine && lineEnd - m_lineStart > m_limits.maxRequestLineBytes) return fail(414);
        // Counted from the start of the buffer, so skipped blank lines use up the allowance too.
        if (lineEnd > m_limits.maxHeadBytes) return fail(m_inRequestLine ? 414 : 431);
        if (end == std::string_view::npos) {
            // The next call searches only the bytes added after this point.
            m_scanned = bytes.size();
            return HeadStatus::Incomplete;
        }
        const std::string_view line = withoutCarriageReturn(bytes.substr(m_lineStart, end - m_lineStart));
        m_lineStart = m_scanned = lineEnd;
        if (m_inRequestLine) {
            // Blank lines before a request line are left over from a client's previous request.
            if (line.empty()) {
                // parseHead() must begin at the request line, while m_headLength still counts from
                // 0, so that the caller removes the blank lines along with the head.
                m_headStart = lineEnd;
                continue;
            }
            m_inRequestLine = false;
        } else if (line.empty()) {
            m_headLength = lineEnd;
            return parseHead(bytes.substr(m_headStart, lineEnd - m_headStart));
        } else if (++m_headerCount > m_limits.maxHeaderCount) {
            return fail(431);
        }
    }
}

HeadStatus HttpRequestParser::parseHead(std::string_view head) {
    // The head runs through its closing blank line, so this newline is always found.
    std::size_t lineEnd = head.find('\n');
    const std::string_view requestLine = withoutCarriageReturn(head.substr(0, lineEnd));

    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t secondSpace =
        firstSpace == std::string_view::npos ? firstSpace : requestLine.find(' ', firstSpace + 1);
    // Exactly two spaces are allowed. In "GET /a HTTP/1.1" they are at 3 and 6, so the target
    // starts at 4 and has 6 - 3 - 1 = 2 characters.
    if (secondSpace == std::string_view::npos ||
        requestLine.find(' ', secondSpace + 1) != std::string_view::npos)
        return fail(400);
    const std::string_view method = requestLine.substr(0, firstSpace);
    const std::string_view target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(secondSpace + 1);
    if (!isToken(method) || target.empty()) return fail(400);
    for (const char c : target) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return fail(400);
    }
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || !isDigit(version[5]) || version[6] != '.' ||
        !isDigit(version[7]))
        return fail(400);
    // A well-formed version of another major number, such as HTTP/2.0, gets 505; a malformed one,
    // such as "HTTP/1", has already got 400.
    if (version[5] != '1') return fail(505);
    // Any minor digit except 0 is treated as 1.1.
    const bool http10 = version[7] == '0';

    std::string_view pathAndQuery = target;
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (pathAndQuery.size() >= scheme.size() &&
            equalsIgnoringCase(pathAndQuery.substr(0, scheme.size()), scheme)) {
            const std::size_t slash = pathAndQuery.find('/', scheme.size());
            pathAndQuery =
                slash == std::string_view::npos ? std::string_view("/") : pathAndQuery.substr(slash);
        }
    }
    if (pathAndQuery.front() != '/' && pathAndQuery != "*") return fail(400);
    // Split before decoding, so that an encoded "%3F" stays part of the path.
    const std::size_t question = pathAndQuery.find('?');
    std::optional<std::string> path = percentDecode(pathAndQuery.substr(0, question), PlusMeans::Plus);
    if (!path) return fail(400);

    bool closeAsked = false;
    bool keepAliveAsked = false;
    bool hasBody = false;
    std::optional<std::string_view> contentLength;
    while (lineEnd + 1 < head.size()) {
        const std::size_t start = lineEnd + 1;
        lineEnd = head.find('\n', start);
        const std::string_view line = withoutCarriageReturn(head.substr(start, lineEnd - start));
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        // A continuation line that starts with a space or tab is refused here as well, because its
        // name is not a token.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return fail(400);
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (!isFieldValue(value)) return fail(400);
        if (equalsIgnoringCase(name, "Connection")) {
            std::size_t from = 0;
            // "Keep-Alive, close" has 17 characters: the first round ends at the comma at 10, the
            // second at 17, and then from is 18 and the loop stops.
            while (from <= value.size()) {
                const std::size_t comma = std::min(value.find(',', from), value.size());
                const std::string_view option = trimmed(value.substr(from, comma - from));
                closeAsked = closeAsked || equalsIgnoringCase(option, "close");
                keepAliveAsked = keepAliveAsked || equalsIgnoringCase(option, "keep-alive");
                from = comma + 1;
            }
        } else if (equalsIgnoringCase(name, "Content-Length")) {
            // Two different lengths leave the body's end in doubt.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos ||
                (contentLength && *contentLength != value))
                return fail(400);
            // Repeats are compared as text, so "5" twice passes but "5" and "05" do not.
            contentLength = value;
            // Looks for a digit other than 0 and never converts the number, so no length can
            // overflow; "000" means no body.
            hasBody = hasBody || value.find_first_not_of('0') != std::string_view::npos;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            hasBody = true;
        }
    }

    m_request.method = std::string(method);
    m_request.target = std::string(target);
    m_request.path = std::move(*path);
    m_request.query =
        question == std::string_view::npos ? std::string() : std::string(pathAndQuery.substr(question + 1));
    m_request.minorVersion = http10 ? 0 : 1;
    // "close" wins over "keep-alive" when both are given, and HTTP/1.0 stays open only when asked
    // to.
    m_request.keepAlive =
        closeAsked || (http10 && !keepAliveAsked) ? HttpKeepAlive::Close : HttpKeepAlive::Keep;
    m_request.hasBody = hasBody;
    return HeadStatus::Complete;
}

// For "type=1&type=2" the answer is "1". A name without "=" gives an empty string. A pair whose
// name is badly encoded is passed over, but a badly encoded value of the wanted name ends the
// search with nothing.
std::optional<std::string> getQueryParameter(std::string_view query, std::string_view name) {
    std::size_t from = 0;
    while (from <= query.size()) {
        const std::size_t amp = std::min(query.find('&', from), query.size());
        const std::string_view pair = query.substr(from, amp - from);
        const std::size_t equals = pair.find('=');
        const std::optional<std::string> key = percentDecode(pair.substr(0, equals), PlusMeans::Space);
        if (key && *key == name)
            return equals == std::string_view::npos
                       ? std::string()
                       : percentDecode(pair.substr(equals + 1), PlusMeans::Space);
        from = amp + 1;
    }
    return std::nullopt;
}

} // namespace catalogue
