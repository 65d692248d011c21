// catalogue-server: serves a cross-promotion catalogue folder over HTTP, or exports it as a static tree.
#include "server/CatalogueFolder.h"
#include "server/CatalogueHandler.h"
#include "server/HttpServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The limits quoted here repeat the defaults in HttpServerSettings (1024 connections, 10'000 ms as
// 10, 15'000 ms as 15) and the "listening on" line that serve() prints, so a change there needs
// the same change in this text.
const char* const kUsage =
    "usage: catalogue-server --dir FOLDER [--host ADDRESS] [--port N] [--base-url URL]\n"
    "                        [--max-connections N] [--read-timeout SECONDS] [--idle-timeout SECONDS]\n"
    "       catalogue-server --dir FOLDER --export OUT --base-url URL\n"
    "       catalogue-server --help\n"
    "  --port 0 picks a free port; the first line on stdout is \"listening on http://ADDRESS:PORT\".\n"
    "  --base-url: the URL the pictures are named under in the lists (default http://ADDRESS:PORT; required\n"
    "    with --export, and when ADDRESS is every address, such as 0.0.0.0).\n"
    "  --max-connections (default 1024): at the cap, the connection waiting longest for its request is "
    "shed.\n"
    "  --read-timeout (default 10): a request head must arrive within it, and an answer move on within it.\n"
    "  --idle-timeout (default 15): a kept-alive connection without a request is closed after it.\n"
    "  --export writes the catalogue as a static tree with its picture URLs under the base URL.\n"
    "  Built for local play and small use; serve many users from the export with nginx or a CDN.\n";

// What the command line sets, starting from the defaults. An empty dir, exportDir or baseUrl means
// the option was not given; a non-empty exportDir makes main() export instead of serve.
struct Options {
    std::string dir;
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string exportDir;
    std::string baseUrl;
    catalogue::HttpServerSettings server;
};

// main() turns Help into exit status 0 and Error into 2, and carries on only with Run.
enum class Parsed { Run, Help, Error };

// Accepts plain digits within [low, high]. The nine-character cap keeps std::stoll from throwing
// on overflow, and it counts leading zeros too. `number` is written before the range check, so it
// means something only when the result is true: "65536" as a port stores 65536 and returns false.
bool parseWhole(const std::string& text, long long low, long long high, long long& number) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    number = std::stoll(text);
    return number >= low && number <= high;
}

// Reads seconds, fractions allowed, into whole milliseconds. Admitting only digits and dots rules
// out the signs, exponents, hex, "inf" and "nan" that strtod would take.
bool parseSeconds(const std::string& text, std::chrono::milliseconds& duration) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // strtod stops at a second dot, so "1.2.3" leaves `end` on ".3" and is refused, as is a lone
    // ".". The lower bound keeps the result at 1 ms or more.
    if (*end != '\0' || !(seconds >= 0.001 && seconds <= 86400)) return false;
    // Adding 0.5 rounds to the nearest millisecond where the cast alone would cut off: 0.0299 s is
    // 29.9 ms and becomes 30, not 29.
    duration = std::chrono::milliseconds(static_cast<long long>(seconds * 1000 + 0.5));
    return true;
}

// A base URL goes into every list as the start of the pictures' URLs: an http(s) URL with a host and no
// spaces, quotes or control bytes.
bool isBaseUrl(const std::string& url) {
    if (!catalogue::isAbsoluteUrl(url)) return false;
    const std::size_t host = url.find("//") + 2;
    if (host >= url.size() || url[host] == '/') return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return false;
    }
    return true;
}

bool isEveryAddress(const std::string& host) {
    return host.empty() || host == "0.0.0.0" || host == "::";
}

// Reads the options left to right, so a repeated one takes its last value, and --help wins over
// mistakes that come after it but not before it. `error` must be empty on entry, because the final
// result is read from it.
Parsed parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") return Parsed::Help;
        // Checking the name first reports an unknown option as such even when it comes last
        // without a value, and lets the final branch below take whatever is left as one of the two
        // timeouts.
        const bool known = option == "--dir" || option == "--host" || option == "--port" ||
                           option == "--export" || option == "--base-url" || option == "--max-connections" ||
                           option == "--read-timeout" || option == "--idle-timeout";
        if (!known) {
            error = "unknown option \"" + option + "\"";
            return Parsed::Error;
        }
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return Parsed::Error;
        }
        const std::string value = argv[++i];
        long long number = 0;
        if (option == "--dir") {
            options.dir = value;
        } else if (option == "--host") {
            options.host = value;
        } else if (option == "--port") {
            if (!parseWhole(value, 0, 65535, number)) {
                error = "--port takes a port number (0 to 65535), not \"" + value + "\"";
                return Parsed::Error;
            }
            options.port = static_cast<int>(number);
        } else if (option == "--export") {
            options.exportDir = value;
        } else if (option == "--base-url") {
            options.baseUrl = value;
            while (!options.baseUrl.empty() && options.baseUrl.back() == '/')
                options.baseUrl.pop_back();
            if (!isBaseUrl(options.baseUrl)) {
                error = "--base-url takes http(s)://HOST[:PORT][/PATH], not \"" + value + "\"";
                return Parsed::Error;
            }
        } else if (option == "--max-connections") {
            if (!parseWhole(value, 1, 1'000'000, number)) {
                error = "--max-connections takes a number from 1 to 1000000, not \"" + value + "\"";
                return Parsed::Error;
            }
            options.server.maxConnections = static_cast<std::size_t>(number);
        } else if (!parseSeconds(value, option == "--read-timeout" ? options.server.readTimeout
                                                                   : options.server.idleTimeout)) {
            error = option + " takes seconds (0.001 to 86400), not \"" + value + "\"";
            return Parsed::Error;
        }
    }
    // Rules that span several options wait until all are read, so their order on the command line
    // does not matter.
    if (options.dir.empty())
        error = "--dir is required";
    else if (!options.exportDir.empty() && options.baseUrl.empty())
        error = "--export needs --base-url http(s)://HOST[:PORT][/PATH]";
    else if (options.exportDir.empty() && options.baseUrl.empty() && isEveryAddress(options.host))
        error = "--host " + options.host +
                " listens on every address: give --base-url, the URL clients reach it by";
    return error.empty() ? Parsed::Run : Parsed::Error;
}

// The newline is joined on first so that the whole line goes out in a single write call.
void logLine(const std::string& line) {
    const std::string text = line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// An IPv6 address needs brackets in a URL to keep its colons apart from the port's: "::1" becomes
// "[::1]".
std::string urlHost(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// The server wants its handler function at construction, but the catalogue handler needs the base
// URL, which may depend on the port listen() picks. The lambda therefore refers to an optional
// that is filled in between; it must be filled before run(), and it is declared first so that it
// outlives the server.
int serve(const catalogue::CatalogueFolder& folder, const Options& options) {
    std::optional<catalogue::CatalogueHandler> handler;
    catalogue::HttpServer server(
        options.server,
        [&handler](const catalogue::HttpRequest& request) { return handler->answer(request); }, logLine);
    std::string error;
    if (!server.listen(options.host, options.port, error)) {
        std::fprintf(stderr, "catalogue-server: %s\n", error.c_str());
        return 1;
    }
    const std::string address = "http://" + urlHost(options.host) + ":" + std::to_string(server.getPort());
    const std::string baseUrl = options.baseUrl.empty() ? address : options.baseUrl;
    handler.emplace(folder, baseUrl, logLine);
    std::printf("listening on %s\n", address.c_str());
    // run() blocks, and stdout to a pipe is buffered, so without the flush a program waiting for
    // the chosen port would not see this line.
    std::fflush(stdout);
    logLine("catalogue-server: serving " + folder.getRoot().string() + " with picture URLs under " + baseUrl);
    if (!server.run(error)) {
        std::fprintf(stderr, "catalogue-server: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

// Exit status is 0 on success or help, 1 when the folder, the export or the server fails, and 2
// for a bad command line.
int main(int argc, char** argv) {
    // A log reader that went away must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    std::string error;
    switch (parse(argc, argv, options, error)) {
    case Parsed::Help:
        std::fputs(kUsage, stdout);
        return 0;
    case Parsed::Error:
        std::fprintf(stderr, "catalogue-server: %s\n%s", error.c_str(), kUsage);
        return 2;
    case Parsed::Run:
        break;
    }
    catalogue::CatalogueFolder folder;
    if (!folder.open(options.dir, error)) {
        std::fprintf(stderr, "catalogue-server: %s\n", error.c_str());
        return 1;
    }
    if (!options.exportDir.empty()) {
        if (!folder.exportTree(options.exportDir, options.baseUrl, error)) {
            std::fprintf(stderr, "catalogue-server: %s\n", error.c_str());
            return 1;
        }
        std::printf("exported %s to %s for %s\n", folder.getRoot().c_str(), options.exportDir.c_str(),
                    options.baseUrl.c_str());
        return 0;
    }
    return serve(folder, options);
}
