// catalogue-server as a process on 127.0.0.1: the four lists with their pictures' URLs resolved under its
// base URL, the pictures and nothing else of its folder, one log line per request, HTTP/1.1 as clients use
// it, the limits that keep hostile or slow clients from stopping it, its stop, its options, and the static
// export.

#include "catalogue/CatalogueServerProcess.h"
#include "catalogue/RawHttpConnection.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <poll.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// One request on a connection of its own, the target sent byte for byte so that no client library tidies a
// hostile path first.
RawResponse rawGet(int port, const std::string& target, const std::string& extraHeaders = "") {
    // The connection lives for this one call. If connecting failed, send() returns false and
    // readResponse() gives nothing, so the caller still gets a result.
    RawHttpConnection connection(port);
    connection.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" +
                    extraHeaders + "Connection: close\r\n\r\n");
    // When no whole answer comes within the default 5 s, the caller gets an empty RawResponse with
    // status 0 and an empty body, so tests can compare fields without checking an optional.
    return connection.readResponse().value_or(RawResponse{});
}

// Creates missing parent folders and replaces a file that exists. The stream is a temporary, so
// the text is flushed and closed by the end of the statement and a server started next reads it
// whole.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that is missing or cannot be opened reads as empty text.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One app with the three forms a picture can take: a relative path, a path with a leading slash
// and a full URL. The first two are expected to come back as base URL + "/pictures/...", the third
// unchanged.
const char* const kList = R"({"data": {"apps": [
  {"app_id": 7, "app_name": "Ocean Pals", "app_link": "market://details?id=x", "app_image": "pictures/ocean.png",
   "ac_image1": "/pictures/ocean-banner.png", "ac_image2": "https://cdn.example.com/keep.png"}]}})";

// Gives each test a fresh folder to serve, plus a file beside it that must not be reachable. The
// server itself is started in the test body, so a test can change the files first, and a server
// held in a local variable is stopped before TearDown removes them.
class CatalogueServer : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        m_root =
            fs::temp_directory_path() / ("glimmerova-catalogue-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left; a missing folder is
        // no error here.
        fs::remove_all(m_root);
        m_folder = m_root / "catalogue";
        for (const char* file : {"appList-1.json", "appList-2.json", "appList-5.json", "activityList.json"})
            writeText(m_folder / file, kList);
        writeText(m_folder / "pictures" / "ocean.png", "PNGBYTES");
        // Lies next to the served folder, not in it. Its text is the needle the tests search for
        // in answers.
        writeText(m_root / "secret.txt", "SECRET");
        // Both links sit inside the served folder but lead out of it: one names the secret
        // directly, the other makes it reachable as pictures/up/secret.txt. A check on the path's
        // text alone would let both pass.
        fs::create_symlink(m_root / "secret.txt", m_folder / "pictures" / "link.png");
        fs::create_directory_symlink(m_root, m_folder / "pictures" / "up");
    }
    // remove_all deletes the symbolic links themselves and does not follow them, so the link "up"
    // back to m_root causes no loop.
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
    fs::path m_folder;
};

} // namespace

TEST_F(CatalogueServer, ServesTheListsWithPicturePathsResolvedAndThePictures) {
    CatalogueServerProcess server(m_folder.string());
    // The port stays 0 when the process did not start or did not print its listening line, so the
    // test ends here instead of sending requests to port 0.
    ASSERT_GT(server.getPort(), 0);
    for (const char* target : {"/port/api/appList?type=1", "/port/api/appList?type=2",
                               "/port/api/appList?type=5", "/port/api/activityList"}) {
        const RawResponse response = rawGet(server.getPort(), target);
        ASSERT_EQ(response.status, 200) << target;
        rapidjson::Document document;
        document.Parse(response.body.c_str());
        ASSERT_TRUE(document.IsObject()) << response.body;
        const rapidjson::Value& app = document["data"]["apps"][0];
        // The expected URL holds the port the system picked for this run, so it is built from the
        // server object and cannot be a constant.
        EXPECT_EQ(std::string(app["app_image"].GetString()), server.getBaseUrl() + "/pictures/ocean.png");
        EXPECT_EQ(std::string(app["ac_image1"].GetString()),
                  server.getBaseUrl() + "/pictures/ocean-banner.png");
        EXPECT_EQ(std::string(app["ac_image2"].GetString()), "https://cdn.example.com/keep.png");
        EXPECT_EQ(app["app_id"].GetInt(), 7);
    }
    EXPECT_EQ(rawGet(server.getPort(), "/pictures/ocean.png").body, "PNGBYTES");
    // The folder has lists 1, 2 and 5. A type without a list and a request without any type are
    // both expected to be 404.
    EXPECT_EQ(rawGet(server.getPort(), "/port/api/appList?type=3").status, 404);
    EXPECT_EQ(rawGet(server.getPort(), "/port/api/appList").status, 404);
    EXPECT_EQ(rawGet(server.getPort(), "/pictures/none.png").status, 404);
}

TEST_F(CatalogueServer, NeverServesAFileOutsideItsFolder) {
    CatalogueServerProcess server(m_folder.string());
    ASSERT_GT(server.getPort(), 0);
    const std::string absolute = (m_root / "secret.txt").string();
    // The targets climb out with plain dots, with encoded dots (%2e), with an encoded slash (%2f)
    // and with encoded backslashes (%5c). The absolute path already begins with a slash, so those
    // two targets start with two and three slashes. Then come the links from SetUp, a %00 that
    // would end a C string after "ocean.png", and a folder instead of a file.
    for (const std::string& target :
         {std::string("/../secret.txt"), std::string("/pictures/../../secret.txt"),
          std::string("/%2e%2e/secret.txt"), std::string("/pictures/%2E%2E/%2e%2e/secret.txt"),
          std::string("/..%2fsecret.txt"), "/" + absolute, "//" + absolute, std::string("/pictures/link.png"),
          std::string("/pictures/up/secret.txt"), std::string("/pictures/..%5c..%5csecret.txt"),
          std::string("/pictures/ocean.png%00.txt"), std::string("/pictures")}) {
        const RawResponse response = rawGet(server.getPort(), target);
        // Any status but 200 will do, since a malformed target and a missing file may be refused
        // differently. The body is searched too, so an error page may not carry the secret either.
        EXPECT_NE(response.status, 200) << target;
        EXPECT_EQ(response.body.find("SECRET"), std::string::npos) << target;
    }
}

TEST_F(CatalogueServer, ABrokenListIsAnErrorAndEachRequestLogsOneLine) {
    // Replaces the valid list from SetUp with one cut off in the middle of its array. The other
    // lists stay valid, which shows that one broken file does not affect them.
    writeText(m_folder / "appList-2.json", "{\"data\": {\"apps\": [");
    const fs::path log = m_root / "server.log";
    {
        CatalogueServerProcess server(m_folder.string(), log.string());
        ASSERT_GT(server.getPort(), 0);
        EXPECT_EQ(rawGet(server.getPort(), "/port/api/appList?type=2").status, 500);
        EXPECT_EQ(rawGet(server.getPort(), "/port/api/appList?type=1").status, 200);
        EXPECT_EQ(rawGet(server.getPort(), "/nothing").status, 404);
        // stop() returns the raw wait status, which is 0 only for a normal exit with code 0. A
        // process that SIGTERM simply killed would give 15, so this also proves that the signal is
        // handled.
        EXPECT_EQ(server.stop(), 0) << "SIGTERM ends it cleanly";
    }
    // The log is read after stop() has waited for the process, so everything it wrote is in the
    // file.
    const std::string text = readText(log);
    EXPECT_NE(text.find("appList-2.json: not JSON"), std::string::npos) << text;
    EXPECT_NE(text.find("GET /port/api/appList?type=2 500"), std::string::npos) << text;
    EXPECT_NE(text.find("GET /port/api/appList?type=1 200"), std::string::npos) << text;
    EXPECT_NE(text.find("GET /nothing 404"), std::string::npos) << text;
}

TEST_F(CatalogueServer, ExportWritesTheStaticTreeUnderTheBaseUrl) {
    // Removes the links, not what they point to, so the export runs on a tree of plain files and
    // folders.
    fs::remove(m_folder / "pictures" / "link.png");
    fs::remove(m_folder / "pictures" / "up");
    // Two things an export must leave out: a hidden folder, and a file in the pictures folder that
    // is no picture.
    writeText(m_folder / "pictures" / ".git" / "config", "SECRET");
    writeText(m_folder / "pictures" / "notes.txt", "SECRET");
    const fs::path out = m_root / "export";
    // The command runs through a shell with the paths unquoted, so the temporary directory's path
    // must not contain spaces or shell characters.
    const std::string command = std::string(GLIMMEROVA_CATALOGUE_SERVER) + " --dir " + m_folder.string() +
                                " --export " + out.string() +
                                " --base-url https://cdn.example.org/promo/ >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"appList-1.json", "appList-2.json", "appList-5.json", "activityList.json"}) {
        rapidjson::Document document;
        document.Parse(readText(out / "port" / "api" / file).c_str());
        ASSERT_TRUE(document.IsObject()) << file;
        // The base URL was given with a trailing slash and the picture path has none in front; the
        // result must have exactly one slash between them.
        EXPECT_STREQ(document["data"]["apps"][0]["app_image"].GetString(),
                     "https://cdn.example.org/promo/pictures/ocean.png");
    }
    EXPECT_EQ(readText(out / "pictures" / "ocean.png"), "PNGBYTES");
    EXPECT_FALSE(fs::exists(out / "pictures" / ".git"));
    EXPECT_FALSE(fs::exists(out / "pictures" / "notes.txt"));
    // The same export without --base-url, with its error text dropped to keep the test output
    // readable.
    const std::string noBase = std::string(GLIMMEROVA_CATALOGUE_SERVER) + " --dir " + m_folder.string() +
                               " --export " + out.string() + " 2>/dev/null";
    EXPECT_NE(std::system(noBase.c_str()), 0) << "an export needs the URL it will be served under";
}

TEST_F(CatalogueServer, ServesOnlyCataloguePicturesOfItsFolder) {
    writeText(m_folder / ".git" / "config", "SECRET");
    writeText(m_folder / "pictures" / ".hidden.png", "SECRET");
    writeText(m_folder / "pictures" / ".drafts" / "new.png", "SECRET");
    writeText(m_folder / "pictures" / "notes.txt", "SECRET");
    writeText(m_folder / "notes.png", "SECRET");
    // A picture that must be served although it lies in a subfolder and has its extension in upper
    // case.
    writeText(m_folder / "pictures" / "sets" / "Banner.JPG", "JPEGBYTES");
    // This link has an acceptable name and stays inside the folder, but its target is a hidden
    // file. It tells a check on the requested name from a check on the file that is really opened.
    fs::create_symlink(m_folder / "pictures" / ".hidden.png", m_folder / "pictures" / "shown.png");
    CatalogueServerProcess server(m_folder.string());
    ASSERT_GT(server.getPort(), 0);
    for (const char* target :
         {"/.git/config", "/pictures/.hidden.png", "/pictures/.drafts/new.png", "/pictures/notes.txt",
          "/notes.png", "/appList-1.json", "/pictures/shown.png", "/pictures/", "/"}) {
        const RawResponse response = rawGet(server.getPort(), target);
        EXPECT_EQ(response.status, 404) << target;
        EXPECT_EQ(response.body.find("SECRET"), std::string::npos) << target;
    }
    const RawResponse jpeg = rawGet(server.getPort(), "/pictures/sets/Banner.JPG");
    EXPECT_EQ(jpeg.status, 200);
    EXPECT_EQ(jpeg.body, "JPEGBYTES");
    EXPECT_EQ(jpeg.header("content-type"), "image/jpeg");
}

TEST_F(CatalogueServer, PictureUrlsComeFromItsOptionsNeverFromTheHostHeader) {
    struct Case {
        std::vector<std::string> options;
        // Empty: the address it listens on.
        std::string expectedBase;
    };
    // The first case starts the server without --base-url, the second with one. The option ends in
    // a slash and the expected base does not, so that adding "/pictures/ocean.png" gives a single
    // slash.
    const std::vector<Case> cases{
        {{}, ""}, {{"--base-url", "https://cdn.example.org/promo/"}, "https://cdn.example.org/promo"}};
    for (const Case& c : cases) {
        CatalogueServerProcess server(m_folder.string(), "", c.options);
        ASSERT_GT(server.getPort(), 0);
        const std::string expected =
            (c.expectedBase.empty() ? server.getBaseUrl() : c.expectedBase) + "/pictures/ocean.png";
        // Uses a connection directly because rawGet() sends the true host and port, and here the
        // Host header has to be a false one.
        RawHttpConnection connection(server.getPort());
        connection.send("GET /port/api/appList?type=1 HTTP/1.1\r\nHost: evil.example:666\r\n\r\n");
        const std::optional<RawResponse> spoofed = connection.readResponse();
        ASSERT_TRUE(spoofed);
        rapidjson::Document document;
        document.Parse(spoofed->body.c_str());
        ASSERT_TRUE(document.IsObject()) << spoofed->body;
        EXPECT_EQ(std::string(document["data"]["apps"][0]["app_image"].GetString()), expected);
    }
}

TEST_F(CatalogueServer, KeptAliveAndPipelinedRequestsAreAnsweredAtOnceAndInOrder) {
    CatalogueServerProcess server(m_folder.string());
    ASSERT_GT(server.getPort(), 0);
    RawHttpConnection connection(server.getPort());
    // Each answer held back for the client's delayed acknowledgement would take tens of milliseconds.
    const auto start = std::chrono::steady_clock::now();
    // Each request goes out only after the answer before it was read, so delays add up: at 40 ms
    // per answer, 100 rounds would take 4 s and miss the limit of 2 s below.
    for (int i = 0; i < 100; ++i) {
        connection.send("GET /port/api/appList?type=1 HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::optional<RawResponse> response = connection.readResponse();
        ASSERT_TRUE(response) << "request " << i;
        ASSERT_EQ(response->status, 200);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

    // The length of the same list fetched by GET, to compare with what the HEAD answer announces
    // further down.
    const std::size_t hotSize = rawGet(server.getPort(), "/port/api/appList?type=5").body.size();
    ASSERT_GT(hotSize, 0u);
    // Five requests in one send, on the connection that already carried 100. Just the last one
    // asks for the connection to be closed, so the server has to find each request's end by itself
    // and keep the rest for later.
    connection.send("GET /port/api/appList?type=1 HTTP/1.1\r\nHost: x\r\n\r\n"
                    "GET /pictures/ocean.png HTTP/1.1\r\nHost: x\r\n\r\n"
                    "HEAD /port/api/appList?type=5 HTTP/1.1\r\nHost: x\r\n\r\n"
                    "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n"
                    "GET /port/api/activityList HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::optional<RawResponse> list = connection.readResponse();
    const std::optional<RawResponse> picture = connection.readResponse();
    // The third answer belongs to the HEAD. Without headOnly, readResponse() would take the next
    // hotSize bytes, which are the following answers, as its body.
    const std::optional<RawResponse> head = connection.readResponse(5s, true);
    const std::optional<RawResponse> missing = connection.readResponse();
    const std::optional<RawResponse> last = connection.readResponse();
    ASSERT_TRUE(list && picture && head && missing && last);
    EXPECT_EQ(list->status, 200);
    EXPECT_EQ(picture->body, "PNGBYTES");
    EXPECT_EQ(picture->header("content-type"), "image/png");
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->header("content-length"), std::to_string(hotSize));
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(last->status, 200);
    EXPECT_EQ(last->header("connection"), "close");
    // waitClosed() also collects whatever still arrives, so the buffer checked next holds any byte
    // sent beyond the five answers.
    EXPECT_TRUE(connection.waitClosed(2s));
    EXPECT_TRUE(connection.getUnread().empty()) << "a HEAD answer carries no body";
}

TEST_F(CatalogueServer, OtherMethodsAre405AndABodyIsNeverReadAsARequest) {
    CatalogueServerProcess server(m_folder.string());
    ASSERT_GT(server.getPort(), 0);
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
        RawHttpConnection connection(server.getPort());
        // The bytes after the head look like a request of their own. A server that refused the
        // method but went on reading the connection would take them for the next request and
        // answer it.
        connection.send(std::string(method) +
                        " /port/api/appList?type=1 HTTP/1.1\r\nHost: x\r\nContent-Length: 43\r\n\r\n"
                        "GET /port/api/appList?type=2 HTTP/1.1\r\n\r\n");
        const std::optional<RawResponse> response = connection.readResponse();
        ASSERT_TRUE(response) << method;
        EXPECT_EQ(response->status, 405) << method;
        EXPECT_EQ(response->header("allow"), "GET, HEAD") << method;
        EXPECT_TRUE(connection.waitClosed(3s)) << method;
        // The 405 was already taken out of the buffer, so another "HTTP/1.1" found after the close
        // would be a second answer.
        EXPECT_EQ(connection.getUnread().find("HTTP/1.1"), std::string::npos)
            << method << ": the body was answered";
    }
}

TEST_F(CatalogueServer, ConnectionsArrivingWhileItIsBusyWaitInAFullBacklog) {
    CatalogueServerProcess server(m_folder.string());
    ASSERT_GT(server.getPort(), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.getPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Stopped, it accepts nothing: only the listen backlog holds what arrives.
    kill(server.getPid(), SIGSTOP);
    // These are plain non-blocking sockets because RawHttpConnection waits inside connect(), which
    // would hold up the loop at the first connection without room. The pollfd entries keep both
    // the descriptors and the state of each one.
    std::vector<pollfd> sockets;
    for (int i = 0; i < 64; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // Returns at once, normally with the handshake still under way; the outcome is read below
        // through SO_ERROR.
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        sockets.push_back({fd, POLLOUT, 0});
    }
    // A connection the backlog has no room for waits a second or more for the retried handshake.
    const auto deadline = std::chrono::steady_clock::now() + 500ms;
    std::size_t connected = 0;
    while (connected < sockets.size() && std::chrono::steady_clock::now() < deadline) {
        // Waits at most 50 ms at a time so that the deadline is checked again even when no socket
        // changes.
        poll(sockets.data(), sockets.size(), 50);
        // Counted afresh in each pass, because the loop below visits both new and earlier
        // connections.
        connected = 0;
        for (pollfd& waiting : sockets) {
            // Starts as a failure, so a socket counts as connected only after getsockopt() has
            // reported 0 for it.
            int error = 1;
            socklen_t length = sizeof error;
            if ((waiting.revents & POLLOUT) &&
                getsockopt(waiting.fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                // Zero events mark the socket as connected. A connected socket stays writable, so
                // without this poll() would return at once each time; in later passes it is
                // counted by the branch below.
                waiting.events = 0;
                ++connected;
            } else if (waiting.events == 0) {
                ++connected;
            }
        }
    }
    // Comes before the checks, which are EXPECTs so that the sockets below still get used and
    // closed. A process left stopped would not act on SIGTERM, and stop() would have to kill it
    // after 5 s.
    kill(server.getPid(), SIGCONT);
    EXPECT_EQ(connected, sockets.size());
    std::size_t answered = 0;
    const std::string request =
        "GET /port/api/appList?type=1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    // The connections were made while the server was stopped; now each must get a real answer, not
    // just a handshake.
    for (const pollfd& open : sockets) {
        if (::send(open.fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            pollfd ready{open.fd, POLLIN, 0};
            // The array is zeroed and recv() may fill 15 of its 16 bytes, so the text stays
            // terminated. "HTTP/1.1 200" needs 12.
            char bytes[16] = {};
            if (poll(&ready, 1, 3000) == 1 && recv(open.fd, bytes, sizeof bytes - 1, 0) > 0 &&
                std::string(bytes).rfind("HTTP/1.1 200", 0) == 0)
                ++answered;
        }
        close(open.fd);
    }
    EXPECT_EQ(answered, sockets.size());
}

namespace {

// The server's peak resident memory in kB, from /proc.
long peakResidentKb(pid_t pid) {
    // The file is there only while the process exists, so this must be called before stop().
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    // No such line or no such process; the caller's check for a value above 0 catches it.
    return -1;
}

} // namespace

TEST_F(CatalogueServer, AMillionHeadersAreRefusedEarlyAndCostNoMemory) {
    CatalogueServerProcess server(m_folder.string());
    ASSERT_GT(server.getPort(), 0);
    {
        RawHttpConnection connection(server.getPort());
        connection.send("GET /port/api/appList?type=1 HTTP/1.1\r\nHost: x\r\n");
        std::string thousand;
        // A line is 16 characters plus the digits of its number, so the block is 16,000 + 2,890 =
        // 18,890 bytes. Sent 1000 times it makes a million headers and almost 19 MB in one request
        // head.
        for (int i = 0; i < 1000; ++i)
            thousand += "X-Many-" + std::to_string(i) + ": value\r\n";
        // Ends early when send() fails, which is how a refusal in the middle of the head shows up
        // here.
        for (int i = 0; i < 1000 && connection.send(thousand); ++i) {
        }
        connection.send("\r\n");
        // The answer has to be readable even though the client was still sending when it was
        // refused.
        const std::optional<RawResponse> response = connection.readResponse();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 431);
    }
    // The peak is taken after a normal request has been answered, so it covers a server that is
    // still working and not one that has died.
    EXPECT_EQ(rawGet(server.getPort(), "/port/api/appList?type=1").status, 200);
    const long peak = peakResidentKb(server.getPid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 32 * 1024) << "kB at the peak";
}

namespace {

// Connections that each send a request line and then one header line at a time, never ending the head.
class SlowClients {
public:
    SlowClients(int port, int count) {
        for (int i = 0; i < count; ++i) {
            // Held by pointer because a RawHttpConnection can be neither copied nor moved, which a
            // growing vector would need.
            m_connections.push_back(std::make_unique<RawHttpConnection>(port));
            m_connections.back()->send("GET /port/api/activityList HTTP/1.1\r\nHost: x\r\n");
        }
    }
    // Goes to the descriptor directly, because the connection's own send() may block for up to 5
    // s. Results are ignored: the server is expected to close some of these connections while
    // lines are still being sent.
    void sendLine() {
        for (const auto& connection : m_connections)
            ::send(connection->getFd(), "X-Slow: 1\r\n", 11, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    [[nodiscard]] const std::vector<std::unique_ptr<RawHttpConnection>>& get() const { return m_connections; }

private:
    std::vector<std::unique_ptr<RawHttpConnection>> m_connections;
};

// Counts the lines that begin with `start`; the same text further along a line does not count.
std::size_t countLines(const std::string& text, const std::string& start) {
    std::size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0) ++count;
    return count;
}

} // namespace

// 40 slow clients, with room for all of them and with a cap they exceed: new probes are answered within 1 s
// all along, slow clients are shed first at the cap, and none outstays the read timeout.
TEST_F(CatalogueServer, SlowClientsNeitherStopItNorOutstayTheReadTimeout) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool shedding;
    };
    // Both cases use 40 slow clients and a read timeout of 3 s. With a cap of 24, at least 40 - 24
    // = 16 connections have to go.
    const std::vector<Case> cases{{"room for all", {"--read-timeout", "3"}, false},
                                  {"a cap of 24", {"--read-timeout", "3", "--max-connections", "24"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same file. Starting a server empties it, so the second case does not
        // count lines of the first.
        const fs::path log = m_root / "server.log";
        CatalogueServerProcess server(m_folder.string(), log.string(), c.options);
        ASSERT_GT(server.getPort(), 0);
        const auto start = std::chrono::steady_clock::now();
        SlowClients slow(server.getPort(), 40);
        auto lastLine = start;
        auto slowestProbe = std::chrono::steady_clock::duration::zero();
        int answered = 0;
        // The probing ends after 2 s, before the 3 s read timeout can free any slow connection, so
        // the probes are answered while the slow clients are still pressing.
        while (std::chrono::steady_clock::now() - start < 2s) {
            if (std::chrono::steady_clock::now() - lastLine >= 500ms) {
                slow.sendLine();
                lastLine = std::chrono::steady_clock::now();
            }
            // Taken before connecting, so time spent waiting to be accepted counts as well.
            const auto sent = std::chrono::steady_clock::now();
            RawHttpConnection probe(server.getPort());
            probe.send("GET /port/api/appList?type=1 HTTP/1.1\r\nHost: x\r\n\r\n");
            const std::optional<RawResponse> response = probe.readResponse(3s);
            slowestProbe = std::max(slowestProbe, std::chrono::steady_clock::now() - sent);
            if (response && response->status == 200) ++answered;
            std::this_thread::sleep_for(100ms);
        }
        // At 100 ms between probes about 20 would fit into the 2 s; 5 leaves room for a slow
        // machine.
        EXPECT_GE(answered, 5);
        EXPECT_LT(slowestProbe, 1s);
        // The read timeout (3 s) with a margin for the sweep and a slow machine.
        std::size_t timedOut = 0;
        // All connections share one deadline, 5 s after the start, so 40 waits in a row do not add
        // up. The minimum of 1 ms matters because receive() gives up without looking when no time
        // is left, and a connection already closed would then seem open.
        for (const auto& connection : slow.get()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                start + 5s - std::chrono::steady_clock::now());
            EXPECT_TRUE(connection->waitClosed(std::max(left, 1ms)));
            if (connection->getUnread().rfind("HTTP/1.1 408", 0) == 0) ++timedOut;
        }
        EXPECT_EQ(server.stop(), 0);
        const std::string text = readText(log);
        const std::size_t shed = countLines(text, "shed ");
        if (c.shedding) {
            // A lower bound, since the probes take connections too and may cause further shedding.
            EXPECT_GE(shed, 16u) << text;
        } else {
            EXPECT_EQ(shed, 0u) << text;
            // With room for all, each slow client has to be ended by the timeout, with a 408
            // before the close.
            EXPECT_EQ(timedOut, 40u) << text;
        }
    }
}

TEST_F(CatalogueServer, SigtermEndsItWithinASecondWhileClientsKeepSending) {
    CatalogueServerProcess server(m_folder.string());
    ASSERT_GT(server.getPort(), 0);
    SlowClients slow(server.getPort(), 40);
    // An idle connection that has had its answer, next to the 40 with unfinished heads, so the
    // stop has to deal with both kinds.
    RawHttpConnection keptAlive(server.getPort());
    keptAlive.send("GET /port/api/appList?type=1 HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(keptAlive.readResponse());
    std::atomic<bool> done{false};
    // The thread holds references to `slow` and `done`, so it must be joined before they go out of
    // scope. There is no ASSERT between here and join(), because returning early would destroy a
    // running thread and end the whole test program.
    std::thread sender([&slow, &done] {
        while (!done) {
            slow.sendLine();
            std::this_thread::sleep_for(50ms);
        }
    });
    // Lets the sender do several rounds, so that the signal arrives in the middle of traffic.
    std::this_thread::sleep_for(300ms);
    const auto start = std::chrono::steady_clock::now();
    // The 3 s are more than the 1 s allowed below, so a stop that is merely slow is measured
    // rather than killed and reported as -1.
    const int status = server.stop(3s);
    const auto took = std::chrono::steady_clock::now() - start;
    done = true;
    sender.join();
    EXPECT_EQ(status, 0) << "a clean exit";
    EXPECT_LT(took, 1s);
}

TEST(CatalogueServerOptions, HelpAndBadOptionsPrintTheUsage) {
    struct Case {
        // The arguments go into a shell command as they are. An empty stdoutHas or stderrHas
        // matches any text, because find("") returns 0.
        std::string arguments;
        int exitCode;
        std::string stdoutHas;
        std::string stderrHas;
    };
    const std::string dir = "--dir " + fs::temp_directory_path().string();
    // Each command must end by itself, since std::system() waits for it and a server that began to
    // serve would hang the test. 65536 is one more than the highest port number, and the last case
    // gives a valid port but no folder.
    const std::vector<Case> cases{
        {"--help", 0, "usage: catalogue-server", ""},
        {"-h", 0, "usage: catalogue-server", ""},
        {dir + " --help", 0, "usage: catalogue-server", ""},
        {"--bogus", 2, "", "unknown option \"--bogus\"\nusage: catalogue-server"},
        {dir + " extra", 2, "", "unknown option \"extra\""},
        {"--dir", 2, "", "--dir needs a value\nusage:"},
        {dir + " --port 65536", 2, "", "--port takes a port number"},
        {dir + " --max-connections 0", 2, "", "--max-connections takes"},
        {dir + " --read-timeout soon", 2, "", "--read-timeout takes seconds"},
        {dir + " --base-url ftp://example.org", 2, "", "--base-url takes http(s)://"},
        {dir + " --host 0.0.0.0", 2, "", "give --base-url"},
        {"--port 0", 2, "", "--dir is required"},
    };
    const fs::path out = fs::temp_directory_path() / ("glimmerova-options-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        // The two streams go to separate files, and the shell empties both for each case, so what
        // is read back belongs to this case alone.
        const std::string command = std::string(GLIMMEROVA_CATALOGUE_SERVER) + " " + c.arguments + " >" +
                                    out.string() + ".out 2>" + out.string() + ".err";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << c.arguments;
        // The shell passes on the exit code of the command it ran, so this is the server's own
        // code.
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.arguments;
        const std::string stdoutText = readText(out.string() + ".out");
        const std::string stderrText = readText(out.string() + ".err");
        EXPECT_NE(stdoutText.find(c.stdoutHas), std::string::npos) << c.arguments;
        EXPECT_NE(stderrText.find(c.stderrHas), std::string::npos) << c.arguments << stderrText;
        // Help asked for goes to stdout and leaves stderr empty; a usage error does the reverse,
        // so a script reading stdout never takes an error for output.
        if (c.exitCode == 0) {
            EXPECT_TRUE(stderrText.empty()) << c.arguments;
        } else {
            EXPECT_TRUE(stdoutText.empty()) << c.arguments;
        }
    }
    fs::remove(out.string() + ".out");
    fs::remove(out.string() + ".err");
}
