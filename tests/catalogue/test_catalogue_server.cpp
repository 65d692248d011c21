// catalogue-server as a process on 127.0.0.1: the four lists with their pictures' URLs resolved, the
// pictures, a folder it never leaves, one log line per request, and the static export.

#include "catalogue/CatalogueServerProcess.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The status stays 0 when the connection or the send fails, or when the reply does not begin with
// an HTTP/1.1 status line. The body stays empty when no blank line ends the headers.
struct RawResponse {
    int status = 0;
    std::string body;
};

// Sends the request target byte for byte, so that no client library tidies a hostile path first.
RawResponse rawGet(int port, const std::string& target) {
    RawResponse response;
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(socketFd);
        return response;
    }
    // The loop below reads until recv reports the end of the stream, so the request asks the
    // server to close the connection. On a connection kept open, the loop would wait for more
    // bytes.
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nConnection: close\r\n\r\n";
    if (send(socketFd, request.data(), request.size(), 0) < 0) {
        close(socketFd);
        return response;
    }
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    while ((got = recv(socketFd, buffer, sizeof buffer, 0)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    close(socketFd);
    // "HTTP/1.1 " is 9 characters long, so for "HTTP/1.1 404 Not Found" atoi starts at the 4 and
    // stops at the space, giving 404.
    if (bytes.rfind("HTTP/1.1 ", 0) == 0) response.status = std::atoi(bytes.c_str() + 9);
    // The first blank line ends the headers; the 4 characters of the separator itself are skipped.
    const std::size_t bodyStart = bytes.find("\r\n\r\n");
    if (bodyStart != std::string::npos) response.body = bytes.substr(bodyStart + 4);
    return response;
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before a server process is started on the folder.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One entry holds the three forms a picture can take: a relative path, a path from the root, and a
// full URL. The first two are expected to gain the server's address, the third to come through
// unchanged.
const char* const kList = R"({"data": {"apps": [
  {"app_id": 7, "app_name": "Ocean Pals", "app_link": "market://details?id=x", "app_image": "pictures/ocean.png",
   "ac_image1": "/pictures/ocean-banner.png", "ac_image2": "https://cdn.example.com/keep.png"}]}})";

class CatalogueServer : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name make the folder unique, so tests running at the same
        // time in separate processes do not delete each other's files.
        m_root = fs::temp_directory_path() /
                 ("glimmerova-catalogue-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        m_folder = m_root / "catalogue";
        for (const char* file : {"appList-1.json", "appList-2.json", "appList-5.json", "activityList.json"})
            writeText(m_folder / file, kList);
        writeText(m_folder / "pictures" / "ocean.png", "PNGBYTES");
        // The secret lies in m_root, one level above the served m_folder. The two symbolic links
        // below lead to it from inside: link.png straight to the file, "up" to the directory that
        // holds it.
        writeText(m_root / "secret.txt", "SECRET");
        fs::create_symlink(m_root / "secret.txt", m_folder / "pictures" / "link.png");
        fs::create_directory_symlink(m_root, m_folder / "pictures" / "up");
    }
    // remove_all deletes symbolic links without following them, so "up", which points back at
    // m_root, causes no endless descent.
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
    fs::path m_folder;
};

} // namespace

TEST_F(CatalogueServer, ServesTheListsWithPicturePathsResolvedAndThePictures) {
    CatalogueServerProcess server(m_folder.string());
    // The port is 0 when the process did not start or did not print its address in time; nothing
    // after this could work then.
    ASSERT_GT(server.getPort(), 0);
    for (const char* target : {"/port/api/appList?type=1", "/port/api/appList?type=2", "/port/api/appList?type=5",
                               "/port/api/activityList"}) {
        const RawResponse response = rawGet(server.getPort(), target);
        ASSERT_EQ(response.status, 200) << target;
        rapidjson::Document document;
        document.Parse(response.body.c_str());
        ASSERT_TRUE(document.IsObject()) << response.body;
        const rapidjson::Value& app = document["data"]["apps"][0];
        EXPECT_EQ(std::string(app["app_image"].GetString()), server.getBaseUrl() + "/pictures/ocean.png");
        EXPECT_EQ(std::string(app["ac_image1"].GetString()), server.getBaseUrl() + "/pictures/ocean-banner.png");
        EXPECT_EQ(std::string(app["ac_image2"].GetString()), "https://cdn.example.com/keep.png");
        EXPECT_EQ(app["app_id"].GetInt(), 7);
    }
    EXPECT_EQ(rawGet(server.getPort(), "/pictures/ocean.png").body, "PNGBYTES");
    // Type 3 has no list among the files written by SetUp, and a request without a type names no
    // list at all; both must be 404, like a missing picture.
    EXPECT_EQ(rawGet(server.getPort(), "/port/api/appList?type=3").status, 404);
    EXPECT_EQ(rawGet(server.getPort(), "/port/api/appList").status, 404);
    EXPECT_EQ(rawGet(server.getPort(), "/pictures/none.png").status, 404);
}

TEST_F(CatalogueServer, NeverServesAFileOutsideItsFolder) {
    CatalogueServerProcess server(m_folder.string());
    ASSERT_GT(server.getPort(), 0);
    // The path begins with a slash itself, so the targets built from it below start with two and
    // three slashes.
    const std::string absolute = (m_root / "secret.txt").string();
    // The targets climb out with plain dots, percent-encoded dots, encoded slashes and
    // backslashes, absolute paths and both links. The last two try an encoded zero byte after a
    // real name and a directory in place of a file.
    for (const std::string& target :
         {std::string("/../secret.txt"), std::string("/pictures/../../secret.txt"), std::string("/%2e%2e/secret.txt"),
          std::string("/pictures/%2E%2E/%2e%2e/secret.txt"), std::string("/..%2fsecret.txt"), "/" + absolute,
          "//" + absolute, std::string("/pictures/link.png"), std::string("/pictures/up/secret.txt"),
          std::string("/pictures/..%5c..%5csecret.txt"), std::string("/pictures/ocean.png%00.txt"),
          std::string("/pictures")}) {
        const RawResponse response = rawGet(server.getPort(), target);
        EXPECT_NE(response.status, 200) << target;
        // The body is checked as well as the status, so an error reply that carries the file's
        // text fails too.
        EXPECT_EQ(response.body.find("SECRET"), std::string::npos) << target;
    }
}

TEST_F(CatalogueServer, ABrokenListIsAnErrorAndEachRequestLogsOneLine) {
    // The JSON breaks off inside the array. The server must answer 500 for this list and still
    // serve the intact type 1 afterwards.
    writeText(m_folder / "appList-2.json", "{\"data\": {\"apps\": [");
    const fs::path log = m_root / "server.log";
    {
        CatalogueServerProcess server(m_folder.string(), log.string());
        ASSERT_GT(server.getPort(), 0);
        EXPECT_EQ(rawGet(server.getPort(), "/port/api/appList?type=2").status, 500);
        EXPECT_EQ(rawGet(server.getPort(), "/port/api/appList?type=1").status, 200);
        EXPECT_EQ(rawGet(server.getPort(), "/nothing").status, 404);
        // stop() returns the raw waitpid status, which is 0 just for a normal exit with code 0; a
        // process killed by the signal gives another value. The log is read after this, when the
        // process can write no more.
        EXPECT_EQ(server.stop(), 0) << "SIGTERM ends it cleanly";
    }
    const std::string text = readText(log);
    EXPECT_NE(text.find("appList-2.json: not JSON"), std::string::npos) << text;
    EXPECT_NE(text.find("GET /port/api/appList?type=2 500"), std::string::npos) << text;
    EXPECT_NE(text.find("GET /port/api/appList?type=1 200"), std::string::npos) << text;
    EXPECT_NE(text.find("GET /nothing 404"), std::string::npos) << text;
}

TEST_F(CatalogueServer, ExportWritesTheStaticTreeUnderTheBaseUrl) {
    // fs::remove deletes the links themselves, not what they point to, so the export runs on a
    // folder of ordinary files.
    fs::remove(m_folder / "pictures" / "link.png");
    fs::remove(m_folder / "pictures" / "up");
    const fs::path out = m_root / "export";
    // The base URL ends in a slash and the expected picture URL has a single slash after "promo",
    // so joining the two must not double it.
    const std::string command = std::string(GLIMMEROVA_CATALOGUE_SERVER) + " --dir " + m_folder.string() +
                                " --export " + out.string() + " --base-url https://cdn.example.org/promo/ >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"appList-1.json", "appList-2.json", "appList-5.json", "activityList.json"}) {
        rapidjson::Document document;
        document.Parse(readText(out / "port" / "api" / file).c_str());
        ASSERT_TRUE(document.IsObject()) << file;
        EXPECT_STREQ(document["data"]["apps"][0]["app_image"].GetString(),
                     "https://cdn.example.org/promo/pictures/ocean.png");
    }
    EXPECT_EQ(readText(out / "pictures" / "ocean.png"), "PNGBYTES");
    // The same export without --base-url must end with a non-zero status.
    const std::string noBase = std::string(GLIMMEROVA_CATALOGUE_SERVER) + " --dir " + m_folder.string() +
                               " --export " + out.string() + " 2>/dev/null";
    EXPECT_NE(std::system(noBase.c_str()), 0) << "an export needs the URL it will be served under";
}
