// The catalogue server's request-head parser: heads that arrive in pieces, its limits as bytes arrive, the
// heads it refuses and with what status, and what it reads from the head.

#include "server/HttpRequestHead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using catalogue::getQueryParameter;
using catalogue::HeadStatus;
using catalogue::HttpKeepAlive;
using catalogue::HttpRequestParser;

namespace {

// Every line ends in CRLF but no blank line follows, so the caller decides whether the head is
// finished by adding a last "\r\n" or leaving it out. headers(2) gives "X-Header-0:
// v\r\nX-Header-1: v\r\n".
std::string headers(std::size_t count) {
    std::string lines;
    for (std::size_t i = 0; i < count; ++i)
        lines += "X-Header-" + std::to_string(i) + ": v\r\n";
    return lines;
}

} // namespace

// Each parse gets the whole buffer received so far, from the first byte of the head, not just the
// newly arrived bytes.
TEST(HttpRequestHead, AHeadArrivingByteByByteIsCompleteAtItsLastByteAndLeavesTheNextRequest) {
    const std::string first = "GET /port/api/appList?type=1 HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string bytes = first + "GET /next HTTP/1.1\r\n\r\n";
    HttpRequestParser parser;
    // The longest prefix tried is first.size() - 1 bytes, which lacks only the final line feed, so
    // even a head ending in "\r\n\r" has to count as unfinished.
    for (std::size_t length = 1; length < first.size(); ++length)
        ASSERT_EQ(parser.parse(std::string_view(bytes).substr(0, length)), HeadStatus::Incomplete) << length;
    ASSERT_EQ(parser.parse(bytes), HeadStatus::Complete);
    // The buffer already holds the second request too. The head length has to stop at the blank
    // line, since it tells the caller how many bytes to drop before parsing on.
    EXPECT_EQ(parser.getHeadLength(), first.size());
    EXPECT_EQ(parser.getRequest().method, "GET");
    EXPECT_EQ(parser.getRequest().path, "/port/api/appList");
    EXPECT_EQ(parser.getRequest().query, "type=1");

    // One parser serves several requests on a connection: drop the bytes of the finished head,
    // reset, then parse what is left. Here the substr does the dropping.
    parser.reset();
    ASSERT_EQ(parser.parse(std::string_view(bytes).substr(first.size())), HeadStatus::Complete);
    EXPECT_EQ(parser.getRequest().path, "/next");
}

TEST(HttpRequestHead, RefusesWhatIsTooLargeOrMalformedWithItsStatus) {
    struct Case {
        const char* name;
        std::string bytes;
        HeadStatus status;
        // 0 for a head that is complete; otherwise the HTTP status to answer with.
        int errorStatus;
    };
    const std::string get = "GET / HTTP/1.1\r\n";
    // The limits are tried from both sides or before the line ends. 101 headers take only 1607
    // bytes, far below 16 KiB, so that 431 comes from the count and not from the size. The long
    // request line is 5 + 8192 bytes without any line end, so it has to be refused while it is
    // still arriving.
    const std::vector<Case> cases{
        {"100 headers", get + headers(100) + "\r\n", HeadStatus::Complete, 0},
        {"101 headers", get + headers(101) + "\r\n", HeadStatus::Invalid, 431},
        {"101 headers, head unfinished", get + headers(101), HeadStatus::Invalid, 431},
        {"one header over the head's size", get + "X-Big: " + std::string(16 * 1024, 'a') + "\r\n\r\n",
         HeadStatus::Invalid, 431},
        {"a head over its size before its line ends", get + "X-Big: " + std::string(16 * 1024, 'a'),
         HeadStatus::Invalid, 431},
        {"a request line over 8 KiB", "GET /" + std::string(8 * 1024, 'a'), HeadStatus::Invalid, 414},
        {"blank lines before the request line", "\r\n\r\nGET / HTTP/1.1\r\n\r\n", HeadStatus::Complete, 0},
        {"bare line feeds", "GET / HTTP/1.1\nHost: x\n\n", HeadStatus::Complete, 0},
        {"HTTP/2.0", "GET / HTTP/2.0\r\n\r\n", HeadStatus::Invalid, 505},
        {"no version", "GET /\r\n\r\n", HeadStatus::Invalid, 400},
        {"a space in the target", "GET /a b HTTP/1.1\r\n\r\n", HeadStatus::Invalid, 400},
        {"two spaces", "GET  / HTTP/1.1\r\n\r\n", HeadStatus::Invalid, 400},
        {"a relative target", "GET pictures/a.png HTTP/1.1\r\n\r\n", HeadStatus::Invalid, 400},
        {"a broken escape", "GET /a%zz HTTP/1.1\r\n\r\n", HeadStatus::Invalid, 400},
        {"an escape cut short", "GET /a%2 HTTP/1.1\r\n\r\n", HeadStatus::Invalid, 400},
        {"an encoded NUL", "GET /a%00.png HTTP/1.1\r\n\r\n", HeadStatus::Invalid, 400},
        {"a header without a colon", get + "NoColon\r\n\r\n", HeadStatus::Invalid, 400},
        {"a space before the colon", get + "Host : x\r\n\r\n", HeadStatus::Invalid, 400},
        {"a folded header", get + "X-A: 1\r\n  2\r\n\r\n", HeadStatus::Invalid, 400},
        {"a lone CR in a value", get + "X-A: 1\r2\r\n\r\n", HeadStatus::Invalid, 400},
        {"two different lengths", get + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n", HeadStatus::Invalid,
         400},
        {"a length that is no number", get + "Content-Length: -1\r\n\r\n", HeadStatus::Invalid, 400},
    };
    // Each case gets a new parser and its bytes in a single call, so no refusal carries over to
    // the next row.
    for (const Case& c : cases) {
        HttpRequestParser parser;
        EXPECT_EQ(parser.parse(c.bytes), c.status) << c.name;
        EXPECT_EQ(parser.getErrorStatus(), c.errorStatus) << c.name;
    }
}

TEST(HttpRequestHead, ReadsKeepAliveBodiesAndTheTarget) {
    struct Case {
        std::string bytes;
        HttpKeepAlive keepAlive;
        bool hasBody;
        std::string path;
        std::string query;
    };
    // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 the reverse; the Connection
    // value is matched without regard to case and as a comma-separated list. A length of 000 means
    // no body. The path is percent-decoded with '+' left alone, while the query stays as sent. A
    // full URL loses its scheme and host, and an empty path becomes "/". Decoding does not resolve
    // "..", so code that maps the path to a file has to deal with such segments itself.
    const std::vector<Case> cases{
        {"GET /a HTTP/1.1\r\n\r\n", HttpKeepAlive::Keep, false, "/a", ""},
        {"GET /a HTTP/1.1\r\nConnection: Close\r\n\r\n", HttpKeepAlive::Close, false, "/a", ""},
        {"GET /a HTTP/1.0\r\n\r\n", HttpKeepAlive::Close, false, "/a", ""},
        {"GET /a HTTP/1.0\r\nconnection: Upgrade, keep-alive\r\n\r\n", HttpKeepAlive::Keep, false, "/a", ""},
        {"GET /a HTTP/1.1\r\nContent-Length: 000\r\n\r\n", HttpKeepAlive::Keep, false, "/a", ""},
        {"POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\n", HttpKeepAlive::Keep, true, "/a", ""},
        {"POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", HttpKeepAlive::Keep, true, "/a", ""},
        {"GET /pictures/a%20b+c.png?type=1&x=%2F HTTP/1.1\r\n\r\n", HttpKeepAlive::Keep, false,
         "/pictures/a b+c.png", "type=1&x=%2F"},
        {"GET HTTP://cdn.example.org/port/api/activityList?type=2 HTTP/1.1\r\n\r\n", HttpKeepAlive::Keep,
         false, "/port/api/activityList", "type=2"},
        {"GET http://cdn.example.org HTTP/1.1\r\n\r\n", HttpKeepAlive::Keep, false, "/", ""},
        {"GET /..%2f..%2fsecret HTTP/1.1\r\n\r\n", HttpKeepAlive::Keep, false, "/../../secret", ""},
    };
    for (const Case& c : cases) {
        HttpRequestParser parser;
        // An assertion rather than an expectation, because the request's fields are only worth
        // comparing once the head is complete.
        ASSERT_EQ(parser.parse(c.bytes), HeadStatus::Complete) << c.bytes;
        EXPECT_EQ(parser.getRequest().keepAlive, c.keepAlive) << c.bytes;
        EXPECT_EQ(parser.getRequest().hasBody, c.hasBody) << c.bytes;
        EXPECT_EQ(parser.getRequest().path, c.path) << c.bytes;
        EXPECT_EQ(parser.getRequest().query, c.query) << c.bytes;
    }
}

TEST(HttpRequestHead, QueryParametersAreDecodedAndMatchedByWholeName) {
    EXPECT_EQ(getQueryParameter("type=1", "type"), "1");
    // The first parameter of that name wins, and its value is decoded: %35 is "5", so the later
    // type=1 is not reached.
    EXPECT_EQ(getQueryParameter("a=2&type=%35&type=1", "type"), "5");
    EXPECT_EQ(getQueryParameter("t%79pe=2", "type"), "2");
    // A name without '=' is present with an empty value, which callers can tell from a missing
    // parameter, answered with nullopt.
    EXPECT_EQ(getQueryParameter("type", "type"), "");
    // In a query '+' stands for a space, unlike in the path.
    EXPECT_EQ(getQueryParameter("name=a+b", "name"), "a b");
    EXPECT_EQ(getQueryParameter("typex=1&xtype=2", "type"), std::nullopt);
    // A value with a broken escape counts as missing; the raw text is not handed back.
    EXPECT_EQ(getQueryParameter("type=%zz", "type"), std::nullopt);
    EXPECT_EQ(getQueryParameter("", "type"), std::nullopt);
}
