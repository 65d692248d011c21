/*
 * Runs the HTTP client against real servers that live in the test process on loopback. A test
 * starts a server, passes requests to send(), then steps frames through a Harness until an Inbox
 * has collected the responses, because callbacks run from a frame and not from the network side.
 * Handlers run on the servers' own threads, so what TestServer shares with the test (hit counts,
 * the release flag) sits behind its mutex; Inbox has no lock and relies on callbacks arriving on
 * the stepping thread. Tests that need special options or a controlled lifetime build their own
 * HttpClient, the others use the shared instance.
 */
#include "fw/base/Log.h"
#include "fw/director/Director.h"
#include "fw/image/Image.h"
#include "fw/network/HttpClient.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace fw;
using fw::testing::Harness;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_THREAD__)
// The test server's library is not built for the thread checker, so the atomics it synchronises its own
// threads with are invisible and its copies look racy; the client under test is checked in full.
extern "C" const char* __tsan_default_suppressions() {
    // The rule matches the library by file name, so it takes effect only where httplib is linked
    // as this shared object.
    return "called_from_lib:libcpp-httplib.so\n";
}
#endif

namespace {

// Deterministic bytes that differ from position to position, so that a lost or moved chunk shows.
std::vector<uint8_t> patternBytes(std::size_t count) {
    // The same count gives the same bytes on each call, so the server and the checking test can
    // each generate the body instead of sharing one.
    std::vector<uint8_t> bytes(count);
    uint32_t state = 12345u;
    for (uint8_t& byte : bytes) {
        // The product wraps modulo 2^32, which is well defined for uint32_t. The first step gives
        // 21562465348, which wraps to 87628868, and its top byte is 5.
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low byte of such a generator repeats at least every
        // 256 steps: a 65536-byte chunk in the wrong place would then look right.
        byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

// A real HTTP server on 127.0.0.1 at a free port. "/held" answers only once release() is called (or after
// ten seconds), which lets a test keep a request under way for as long as it needs.
class TestServer {
public:
    // Routes are registered before the listening thread starts, so no request can meet a
    // half-filled table.
    explicit TestServer(std::vector<uint8_t> picture = {}) : m_picture(std::move(picture)) {
        route("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        route(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The first capture group holds the digits, so "/status/404" answers with 404. The hit
            // is still counted under the pattern, not under the path asked for.
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body", "text/plain");
        });
        route("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // Redirects to itself, so only the client's own limit can end the chain.
        route("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // n redirects, then an answer.
        route(R"(/hops/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // "/hops/3" leads to /hops/2, /hops/1 and /hops/0, which answers: three redirects in
            // all.
            const int left = std::stoi(req.matches[1]);
            if (left == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hops/" + std::to_string(left - 1));
        });
        route("/to", [](const httplib::Request& req, httplib::Response& res) {
            // Tests put the target into the query unescaped. That works while it holds no '&',
            // '#', '+' or '%'.
            res.set_redirect(req.get_param_value("url"));
        });
        route("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("i"), "text/plain");
        });
        route("/bytes", [](const httplib::Request& req, httplib::Response& res) {
            // Shared ownership, because the chunked provider below is called after this handler
            // has returned.
            auto bytes =
                std::make_shared<std::vector<uint8_t>>(patternBytes(std::stoul(req.get_param_value("n"))));
            // With the whole body known, httplib sends a Content-Length; the chunked variant
            // leaves the client without a size in advance.
            if (!req.has_param("chunked")) {
                res.set_content(reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                                "application/octet-stream");
                return;
            }
            res.set_chunked_content_provider(
                "application/octet-stream", [bytes](std::size_t offset, httplib::DataSink& sink) {
                    // The offset counts the bytes already sent. A body of 7000000 bytes goes out
                    // as 106 chunks of 65536 and one of 53184; the next call then finds n == 0.
                    std::size_t n = std::min<std::size_t>(65536, bytes->size() - offset);
                    if (n == 0) {
                        // Writes the closing chunk. Without it the client could not tell that the
                        // body is complete.
                        sink.done();
                        return true;
                    }
                    return sink.write(reinterpret_cast<const char*>(bytes->data() + offset), n);
                });
        });
        route("/picture", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(reinterpret_cast<const char*>(m_picture.data()), m_picture.size(), "image/png");
        });
        route("/held", [this](const httplib::Request&, httplib::Response& res) {
            // route() has already counted this request, so a test woken here finds the new count.
            std::unique_lock<std::mutex> lock(m_mutex);
            m_held.notify_all();
            // The wait gives up the mutex, so other requests and release() can go on. The
            // predicate also covers a release() that came before the request: the answer then goes
            // out at once.
            m_released.wait_for(lock, 10s, [this] { return m_isReleased; });
            res.set_content("late", "text/plain");
        });
        // Kept-alive connections would make stop() wait for their idle time-out.
        m_server.set_keep_alive_max_count(1);
        // Binding here rather than on the thread means that url() has its port as soon as the
        // constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // The destructor's stop() needs a running server to act on; otherwise join() could wait
        // for a loop that nobody ended.
        while (!m_server.is_running())
            std::this_thread::sleep_for(1ms);
    }

    ~TestServer() {
        // Must come first: a handler still waiting in "/held" would keep the server's shutdown
        // waiting for up to ten seconds. The join then ensures that no handler uses the members
        // while they are destroyed.
        release();
        m_server.stop();
        m_thread.join();
    }

    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // How many requests reached `pattern` (handled, or being handled).
    [[nodiscard]] int hits(const std::string& pattern) const {
        // `pattern` is the string given to route(), so hits("/echo") counts "/echo?i=0" and
        // "/echo?i=1" together. A pattern that was never asked for counts as 0.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_hits.find(pattern);
        return it == m_hits.end() ? 0 : it->second;
    }

    // Waits until `count` requests have reached "/held".
    bool waitForHeld(int count) {
        // Returns false if the count is not reached within five seconds, so callers have to check
        // the result.
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_held.wait_for(lock, 5s, [&] { return m_hits["/held"] >= count; });
    }

    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stays set for the life of the server: later requests to "/held" are answered without
        // waiting.
        m_isReleased = true;
        m_released.notify_all();
    }

private:
    void route(const std::string& pattern, httplib::Server::Handler handler) {
        // Counts first and handles afterwards, so a hit shows that the request arrived, not that
        // its response was sent. The inner block drops the lock before the handler runs, because
        // "/held" takes the same non-recursive mutex.
        m_server.Get(pattern, [this, pattern, handler](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_hits[pattern];
            }
            handler(req, res);
        });
    }

    // Set in the constructor and only read afterwards, which is why "/picture" reads it without
    // the lock.
    std::vector<uint8_t> m_picture;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    // Guards m_hits and m_isReleased; mutable so that the const hits() can lock it.
    mutable std::mutex m_mutex;
    // Signalled by "/held" and waited on by the test. m_released works the other way round.
    std::condition_variable m_held;
    std::condition_variable m_released;
    bool m_isReleased = false;
    std::map<std::string, int> m_hits;
};

// A port on which nothing listens: bound, so that nobody else takes it, but never listening.
class RefusingPort {
public:
    // Port 0 in the zeroed address lets the system choose a free one, and getsockname() reads back
    // which. If either call fails, port() stays 0, so a test must check for that before using it.
    RefusingPort() {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    // The socket stays open until here, because closing it would free the port for others.
    ~RefusingPort() { ::close(m_socket); }
    [[nodiscard]] int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// An HTTPS server on 127.0.0.1 at a free port, with a certificate for 127.0.0.1 made for this run:
// "/ok" answers, "/to?url=…" redirects to the URL given.
class TlsServer {
public:
    // Holds the key and the certificate as raw OpenSSL objects, released in the destructor. The
    // certificate has to be finished and signed before the server is built from it.
    TlsServer() : m_key(EVP_EC_gen("P-256")), m_certificate(X509_new()) {
        makeCertificate();
        m_server = std::make_unique<httplib::SSLServer>(m_certificate, m_key);
        m_server->Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure hello", "text/plain");
        });
        m_server->Get("/to", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("url"));
        });
        m_server->set_keep_alive_max_count(1);
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~TlsServer() {
        // The thread is joined before anything is freed. The two frees drop only this class's
        // references: the server's SSL context holds its own until m_server is destroyed after
        // this body.
        m_server->stop();
        m_thread.join();
        X509_free(m_certificate);
        EVP_PKEY_free(m_key);
    }

    [[nodiscard]] std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // The certificate in PEM, for a client to trust.
    [[nodiscard]] std::string certificatePem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, m_certificate);
        char* data = nullptr;
        // The data belongs to the BIO and has no terminating zero, so it is copied by length
        // before the BIO is freed.
        const long length = BIO_get_mem_data(bio, &data);
        std::string pem(data, static_cast<std::size_t>(length));
        BIO_free(bio);
        return pem;
    }

private:
    // Makes a self-signed certificate: subject and issuer are the same name and it is signed with
    // its own key, so a client needs to trust nothing but this one certificate.
    void makeCertificate() {
        // The field counts from zero, so 2 means X.509 version 3, the version that allows
        // extensions.
        X509_set_version(m_certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_certificate), 1);
        // Valid from a minute ago, so that a slight difference in clock reading does not make it
        // "not yet valid", until an hour from now.
        X509_gmtime_adj(X509_getm_notBefore(m_certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(m_certificate), 3600);
        X509_set_pubkey(m_certificate, m_key);
        X509_NAME* name = X509_get_subject_name(m_certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(m_certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, m_certificate, m_certificate, nullptr, nullptr, 0);
        // The URLs name the host by address, and an address is matched against an IP entry of the
        // alternative names. A DNS entry with the same text would not do.
        X509_EXTENSION* address =
            X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        // The certificate takes a copy, so the extension is still ours to free.
        X509_add_ext(m_certificate, address, -1);
        X509_EXTENSION_free(address);
        // Signing comes last because the signature covers the fields above; a later change would
        // invalidate it.
        X509_sign(m_certificate, m_key, EVP_sha256());
    }

    EVP_PKEY* m_key;
    X509* m_certificate;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

using fw::testing::LogCapture;

// What reached the callbacks, and on which thread.
struct Inbox {
    // request() appends to both vectors, so responses[i] arrived on threads[i]. A test that pushes
    // a response by itself gives up that pairing.
    std::vector<HttpResponse> responses;
    std::vector<std::thread::id> threads;

    HttpRequest request(const std::string& url, const std::string& tag) {
        // The callback holds a pointer to this Inbox, which must therefore neither move nor go
        // away while a request can still be delivered.
        return {url, tag, [this](const HttpResponse& response) {
                    responses.push_back(response);
                    threads.push_back(std::this_thread::get_id());
                }};
    }
    // Gives the first match or null, so a duplicate delivery goes unnoticed here; tests check the
    // number of responses for that. The pointer is good only until another response is added.
    [[nodiscard]] const HttpResponse* find(const std::string& tag) const {
        for (const HttpResponse& response : responses)
            if (response.tag == tag) return &response;
        return nullptr;
    }
};

// Steps frames, 1 ms apart, until `done` holds or `limit` has passed; false on time-out.
template <class Done> bool stepUntil(Harness& h, Done done, std::chrono::milliseconds limit = 10s) {
    Clock::time_point deadline = Clock::now() + limit;
    // The condition is tested before the deadline, so a result that arrives with the last step
    // still counts, and one that already holds costs no frame.
    while (!done()) {
        if (Clock::now() > deadline) return false;
        h.stepFrames(1);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Steps frames for about `duration` of wall time, long enough for anything that would arrive to arrive.
void stepFor(Harness& h, std::chrono::milliseconds duration) {
    for (Clock::time_point end = Clock::now() + duration; Clock::now() < end;) {
        h.stepFrames(1);
        std::this_thread::sleep_for(1ms);
    }
}

// An empty `part` is found in any text, so a case table can use "" where it makes no demand on the
// error text.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string bodyText(const HttpResponse& response) {
    return std::string(response.body.begin(), response.body.end());
}

} // namespace

TEST(HttpClient, StatusesRedirectsAndFailures) {
    TestServer server;
    RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    struct Case {
        std::string tag;
        std::string url;
        bool succeeded;
        // 0 where the request ended without an HTTP answer. The redirect loop keeps the 302 it
        // stopped at, and error statuses still deliver their body.
        int status;
        std::string body;
        std::string errorPart; // must appear in the error text of a failure
    } cases[] = {
        {"ok", server.url("/ok"), true, 200, "hello", ""},
        {"created", server.url("/status/201"), true, 201, "status body", ""},
        {"missing", server.url("/status/404"), false, 404, "status body", "HTTP 404"},
        {"broken", server.url("/status/500"), false, 500, "status body", "HTTP 500"},
        {"redirected", server.url("/redirect"), true, 200, "hello", ""},
        {"redirect loop", server.url("/loop"), false, 302, "", "redirect"},
        {"refused", "http://127.0.0.1:" + std::to_string(refusing.port()) + "/ok", false, 0, "", "connect"},
        {"not a url", "::not a url::", false, 0, "", ""},
        {"local file", "file:///etc/hostname", false, 0, "", ""},
    };

    // Has to exist before the sends: without a director a request is dropped.
    Harness h({100, 100});
    LogCapture log;
    Inbox inbox;
    HttpClient& client = HttpClient::getInstance();
    for (const Case& c : cases)
        client.send(inbox.request(c.url, c.tag));
    // The requests run side by side and may finish in any order, so results are looked up by tag
    // rather than by position.
    ASSERT_TRUE(stepUntil(h, [&] { return inbox.responses.size() == std::size(cases); }));

    std::size_t failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const HttpResponse* response = inbox.find(c.tag);
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->url, c.url);
        EXPECT_EQ(response->succeeded, c.succeeded);
        EXPECT_EQ(response->statusCode, c.status);
        EXPECT_EQ(bodyText(*response), c.body);
        if (c.succeeded) {
            EXPECT_EQ(response->errorText, "");
            continue;
        }
        ++failures;
        EXPECT_FALSE(response->errorText.empty());
        EXPECT_TRUE(contains(response->errorText, c.errorPart)) << response->errorText;
        // A transport failure is not reported as an HTTP status.
        if (c.status == 0) {
            EXPECT_FALSE(contains(response->errorText, "HTTP ")) << response->errorText;
        }
        // Exactly one log line must name both the URL and the error text of this failure.
        int lines = 0;
        for (const std::string& line : log.texts("http"))
            if (contains(line, c.url) && contains(line, response->errorText)) ++lines;
        EXPECT_EQ(lines, 1);
    }
    // Six of the nine cases fail, so six lines are expected. With the check per case, this shows
    // that successes log nothing.
    EXPECT_EQ(log.texts("http").size(), failures);
    EXPECT_EQ(client.getPendingCount(), 0u);
}

// Redirects are followed a few times, and from https only to https: a way back to plain http would hand the
// answer to anyone on the way.
TEST(HttpClient, RedirectsAreFewAndNeverLeaveHttps) {
    TestServer plain;
    TlsServer secure;
    HttpClientOptions options;
    // The certificate was made for this run and no system store knows it, so the https cases
    // succeed only with this.
    options.trustedCertificates = secure.certificatePem();
    HttpClient client(options);
    // The last two rows fix the redirect limit from both sides: three are followed, a fourth
    // fails.
    struct Case {
        std::string tag;
        std::string url;
        bool succeeded;
        std::string body;
        std::string errorPart;
    } cases[] = {
        {"https", secure.url("/ok"), true, "secure hello", ""},
        {"https to https", secure.url("/to?url=" + secure.url("/ok")), true, "secure hello", ""},
        {"https to http", secure.url("/to?url=" + plain.url("/ok")), false, "",
         "redirect from https to " + plain.url("/ok") + " refused"},
        {"http to https", plain.url("/to?url=" + secure.url("/ok")), true, "secure hello", ""},
        {"3 redirects", plain.url("/hops/3"), true, "arrived", ""},
        {"4 redirects", plain.url("/hops/4"), false, "", "redirect"},
    };

    Harness h({100, 100});
    Inbox inbox;
    for (const Case& c : cases)
        client.send(inbox.request(c.url, c.tag));
    ASSERT_TRUE(stepUntil(h, [&] { return inbox.responses.size() == std::size(cases); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const HttpResponse* response = inbox.find(c.tag);
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->succeeded, c.succeeded) << response->errorText;
        EXPECT_EQ(bodyText(*response), c.body);
        EXPECT_TRUE(contains(response->errorText, c.errorPart)) << response->errorText;
    }
    // Only the refused redirect points at the plain server's "/ok", so a single hit would mean
    // that the client had followed it.
    EXPECT_EQ(plain.hits("/ok"), 0) << "the plain server was never asked";
}

TEST(HttpClient, SlowServerFailsAfterTheTotalTimeout) {
    TestServer server;
    HttpClientOptions options;
    // Far below the ten seconds of "/held", so the client's limit has to end the request.
    options.totalTimeout = 300ms;
    HttpClient client(options);
    Harness h({100, 100});
    Inbox inbox;

    // Taken before send(), so that the measured time cannot come out shorter than the client's own
    // time-out.
    Clock::time_point sent = Clock::now();
    client.send(inbox.request(server.url("/held"), "slow"));
    ASSERT_TRUE(stepUntil(h, [&] { return !inbox.responses.empty(); }));
    auto waited = Clock::now() - sent;

    const HttpResponse& response = inbox.responses.front();
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_TRUE(contains(response.errorText, "timed out")) << response.errorText;
    EXPECT_TRUE(response.body.empty());
    // The server would have held it for ten seconds.
    EXPECT_GE(waited, 300ms);
    // Wide enough for a slow machine, yet clearly less than the server's ten seconds.
    EXPECT_LT(waited, 5s);
}

TEST(HttpClient, LargeBodiesArriveIntactAndOversizedOnesFail) {
    TestServer server;
    HttpClientOptions options;
    // The limit is inclusive: a body of exactly 7000000 bytes must still arrive.
    options.maxBodyBytes = 7'000'000;
    HttpClient client(options);
    Harness h({100, 100});
    Inbox inbox;

    struct Case {
        const char* tag;
        std::size_t size;
        bool chunked; // no Content-Length: the limit is found while the body streams in
        bool succeeded;
    } cases[] = {
        {"6 MB", 6'000'000, false, true},
        {"6 MB chunked", 6'000'000, true, true},
        {"exactly the limit", 7'000'000, true, true},
        {"8 MB", 8'000'000, false, false},
        {"8 MB chunked", 8'000'000, true, false},
    };
    for (const Case& c : cases) {
        std::string path = "/bytes?n=" + std::to_string(c.size) + (c.chunked ? "&chunked=1" : "");
        client.send(inbox.request(server.url(path), c.tag));
    }
    ASSERT_TRUE(stepUntil(h, [&] { return inbox.responses.size() == std::size(cases); }));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const HttpResponse* response = inbox.find(c.tag);
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->succeeded, c.succeeded);
        if (c.succeeded) {
            EXPECT_EQ(response->statusCode, 200);
            EXPECT_TRUE(response->body == patternBytes(c.size));
        } else {
            // Bytes received before the limit was hit are not handed over, so a callback cannot
            // take a cut-off body for a whole one.
            EXPECT_TRUE(response->body.empty());
            EXPECT_TRUE(contains(response->errorText, "larger than 7000000 bytes")) << response->errorText;
        }
    }
}

TEST(HttpClient, ManyRequestsInFlightAreEachAnsweredOnceOnTheMainThread) {
    TestServer server;
    Harness h({100, 100});
    Inbox inbox;
    constexpr int kRequests = 50;
    for (int i = 0; i < kRequests; ++i)
        HttpClient::getInstance().send(
            inbox.request(server.url("/echo?i=" + std::to_string(i)), std::to_string(i)));

    // Finished or not, nothing is delivered until a frame runs.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(inbox.responses.empty());

    ASSERT_TRUE(stepUntil(h, [&] { return inbox.responses.size() >= kRequests; }));
    // Keeps stepping after the last expected response, so that a second delivery of any request
    // would show up in the count.
    stepFor(h, 200ms);
    ASSERT_EQ(inbox.responses.size(), static_cast<std::size_t>(kRequests));
    std::set<std::string> tags;
    for (std::size_t i = 0; i < inbox.responses.size(); ++i) {
        const HttpResponse& response = inbox.responses[i];
        EXPECT_TRUE(response.succeeded) << response.errorText;
        // The server echoes i, which is also the tag, so answers swapped between requests would be
        // caught.
        EXPECT_EQ(bodyText(response), response.tag);
        EXPECT_EQ(inbox.threads[i], std::this_thread::get_id());
        tags.insert(response.tag);
    }
    // 50 responses with 50 different tags mean that each request was answered exactly once.
    EXPECT_EQ(tags.size(), static_cast<std::size_t>(kRequests));
    // The server saw each request once too, so nothing was sent again behind the scenes.
    EXPECT_EQ(server.hits("/echo"), kRequests);
    EXPECT_EQ(HttpClient::getInstance().getPendingCount(), 0u);
}

TEST(HttpClient, CallbackMaySendTheNextRequest) {
    TestServer server;
    Harness h({100, 100});
    Inbox inbox;
    HttpClient& client = HttpClient::getInstance();
    // Built by hand instead of with inbox.request(), because this callback also sends. The second
    // send() happens while the client is delivering, so delivery must cope with a request being
    // added in the middle.
    client.send({server.url("/echo?i=first"), "first", [&](const HttpResponse& response) {
                     inbox.responses.push_back(response);
                     client.send(inbox.request(server.url("/echo?i=second"), "second"));
                 }});
    ASSERT_TRUE(stepUntil(h, [&] { return inbox.responses.size() == 2; }));
    EXPECT_EQ(bodyText(inbox.responses[0]), "first");
    EXPECT_EQ(bodyText(inbox.responses[1]), "second");
}

TEST(HttpClient, DownloadedPictureDecodesFromTheBody) {
    // Six pixels with different alpha values, including 0. Colours multiplied by alpha on the way
    // would not survive: 10 at alpha 40 would shrink to about 2.
    const uint8_t rgba[] = {255, 0,  0,  255, 0,  255, 0,  128, 0, 0, 255, 0,
                            10,  20, 30, 40,  50, 60,  70, 80,  1, 2, 3,   4};
    RefPtr<Image> source = Image::create();
    ASSERT_TRUE(source->initWithRawData(rgba, 3, 2));
    TestServer server(source->encodePNG());
    Harness h({100, 100});
    Inbox inbox;
    HttpClient::getInstance().send(inbox.request(server.url("/picture"), "picture"));
    ASSERT_TRUE(stepUntil(h, [&] { return !inbox.responses.empty(); }));

    const HttpResponse& response = inbox.responses.front();
    ASSERT_TRUE(response.succeeded) << response.errorText;
    RefPtr<Image> decoded = Image::create();
    // The PNG is decoded straight from the response body, so a single altered or missing byte
    // there can make this or the comparison below fail.
    ASSERT_TRUE(decoded->initWithImageData(response.body.data(), response.body.size()));
    ASSERT_EQ(decoded->getWidth(), 3);
    ASSERT_EQ(decoded->getHeight(), 2);
    EXPECT_EQ(std::vector<uint8_t>(decoded->getData(), decoded->getData() + decoded->getDataLen()),
              std::vector<uint8_t>(std::begin(rgba), std::end(rgba)));
}

// The response would come after the director that the request was sent under is gone: under way, or already
// received but not yet delivered. Either way the callback never runs, and what it captured is released.
TEST(HttpClient, ResponsesForADestroyedDirectorAreDropped) {
    for (bool inFlight : {true, false}) {
        SCOPED_TRACE(inFlight ? "under way" : "received, not delivered");
        // A new server for each round, so that hit counts start at 0 and "/held" holds again.
        TestServer server;
        LogCapture log;
        // Its use count reveals whether the client still keeps the callback: 2 while the lambda's
        // copy lives, 1 once it is destroyed.
        auto captured = std::make_shared<int>(0);
        int calls = 0;
        {
            Harness h({100, 100});
            HttpClient::getInstance().send({server.url(inFlight ? "/held" : "/ok"), "late",
                                            [&calls, captured](const HttpResponse&) { ++calls; }});
            if (inFlight) {
                // Makes sure that the request has reached the server before the scope ends and
                // takes the director with it.
                ASSERT_TRUE(server.waitForHeld(1));
            } else {
                // A hit only shows that the request arrived, so the extra 100 ms gives the
                // response time to reach the client. No frame is stepped here, which leaves it
                // undelivered.
                for (int i = 0; i < 500 && server.hits("/ok") == 0; ++i)
                    std::this_thread::sleep_for(1ms);
                std::this_thread::sleep_for(100ms);
            }
        }
        EXPECT_EQ(captured.use_count(), 1);
        EXPECT_EQ(HttpClient::getInstance().getPendingCount(), 0u);
        ASSERT_EQ(log.texts("http").size(), 1u);
        EXPECT_TRUE(contains(log.texts("http")[0], "1 request(s) dropped")) << log.texts("http")[0];
        // Only now may "/held" answer. If the transfer were still alive, its response would come
        // in during the frames stepped below and raise `calls`.
        server.release();

        Harness h({100, 100});
        stepFor(h, 300ms);
        EXPECT_EQ(calls, 0);

        // The client keeps serving the next director.
        Inbox inbox;
        HttpClient::getInstance().send(inbox.request(server.url("/ok"), "next"));
        ASSERT_TRUE(stepUntil(h, [&] { return !inbox.responses.empty(); }));
        EXPECT_TRUE(inbox.responses.front().succeeded);
        // Some further frames, to catch a late callback of the dropped request or a second
        // delivery of the new one.
        stepFor(h, 100ms);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(inbox.responses.size(), 1u);
    }
}

TEST(HttpClient, RequestAfterTheDirectorStoppedIsDropped) {
    TestServer server;
    { Harness h({100, 100}); }
    ASSERT_EQ(Director::getInstanceIfExists(), nullptr);
    LogCapture log;
    int calls = 0;
    HttpClient::getInstance().send({server.url("/ok"), "after", [&](const HttpResponse&) { ++calls; }});
    // No frame has run since send(), so the drop must be logged by the call itself.
    ASSERT_EQ(log.texts("http").size(), 1u);
    EXPECT_TRUE(contains(log.texts("http")[0], "dropped")) << log.texts("http")[0];
    EXPECT_EQ(HttpClient::getInstance().getPendingCount(), 0u);

    Harness h({100, 100});
    // A new director must not revive the request: the callback stays silent and the server is
    // never asked.
    stepFor(h, 300ms);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.hits("/ok"), 0);
}

TEST(HttpClient, DestroyingTheClientAbortsATransferUnderWay) {
    TestServer server;
    Harness h({100, 100});
    int calls = 0;
    // The optional lets the test end the client's life at a chosen point, with reset().
    std::optional<HttpClient> client(std::in_place);
    client->send({server.url("/held"), "held", [&](const HttpResponse&) { ++calls; }});
    // Without this wait the client might be destroyed before the transfer had begun, and the test
    // would not cover an abort.
    ASSERT_TRUE(server.waitForHeld(1));
    Clock::time_point start = Clock::now();
    client.reset();
    Clock::duration shutdown = Clock::now() - start;
    // The server would have held the response for ten seconds.
    EXPECT_LT(shutdown, 2s);
    // Frames go on after the client is gone, to show that it left nothing behind that would still
    // call back.
    stepFor(h, 200ms);
    EXPECT_EQ(calls, 0);
}
