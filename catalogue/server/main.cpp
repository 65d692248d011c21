// catalogue-server: serves a cross-promotion catalogue folder over HTTP, or exports it as a static tree.
#include "server/CatalogueFolder.h"

#include <httplib.h>

#include <csignal>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

const char* const kUsage =
    "usage: catalogue-server --dir FOLDER [--host ADDRESS] [--port N]\n"
    "       catalogue-server --dir FOLDER --export OUT --base-url URL\n"
    "  --port 0 picks a free port; the first line on stdout is \"listening on http://ADDRESS:PORT\".\n"
    "  --export writes the catalogue as a static tree with its picture URLs under URL.\n";

// The default host is the loopback address, so other machines reach the server only when --host is
// given. An empty exportDir means serve.
struct Options {
    std::string dir;
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string exportDir;
    std::string baseUrl;
};

// Five digits at most keep stoi within range; the last test then refuses values such as 70000.
// `port` has already been overwritten by then, so callers must not use it after a false. 0 passes
// and asks for a free port.
bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(text);
    return port <= 65535;
}

// Every option takes a value, so arguments are read in pairs and a lone "--help" is told that it
// needs one. When an option is repeated, the last value wins. `error` must be empty on entry,
// since the final result is judged by it.
bool parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--dir") {
            options.dir = value;
        } else if (option == "--host") {
            options.host = value;
        } else if (option == "--port") {
            if (!parsePort(value, options.port)) {
                error = "--port takes a port number (0 to 65535), not \"" + value + "\"";
                return false;
            }
        } else if (option == "--export") {
            options.exportDir = value;
        } else if (option == "--base-url") {
            options.baseUrl = value;
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    if (options.dir.empty()) error = "--dir is required";
    else if (!options.exportDir.empty() && !catalogue::isAbsoluteUrl(options.baseUrl))
        error = "--export needs --base-url http(s)://HOST[:PORT][/PATH]";
    while (!options.baseUrl.empty() && options.baseUrl.back() == '/') options.baseUrl.pop_back();
    return error.empty();
}

// A Host header is used for the pictures' URLs only when it is a plain host and port.
bool isPlainHost(const std::string& host) {
    // Only the characters are checked, not the form. Brackets and colons let an IPv6 host with a
    // port through, while a slash, as in "host:8080/x", is refused, so the header cannot add a
    // path to the URLs.
    if (host.empty() || host.size() > 255) return false;
    return host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]") ==
           std::string::npos;
}

// The extension is compared with its case, so "a.PNG" is sent as application/octet-stream.
const char* contentTypeOf(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".json") return "application/json";
    return "application/octet-stream";
}

// SIGINT and SIGTERM must already be blocked in the calling thread, as main does. Returns 1 when
// the port cannot be bound or listening fails.
int serve(const catalogue::CatalogueFolder& folder, const Options& options) {
    httplib::Server server;
    // A separate copy, because a requested 0 is replaced by the port really bound. The handler
    // holds a reference to it, and it is set before listening starts.
    int port = options.port;
    // Logs to stderr, which keeps stdout for the "listening on" line. The query is put together
    // again from the parsed parameters, so it may differ from the text the client sent.
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::string target = request.path;
        if (!request.params.empty()) {
            target += '?';
            bool first = true;
            for (const auto& [key, value] : request.params) {
                if (!first) target += '&';
                target += key + "=" + value;
                first = false;
            }
        }
        std::fprintf(stderr, "%s %s %d %zu\n", request.method.c_str(), target.c_str(), response.status,
                     response.body.size());
    });
    // One handler takes every GET: list requests are tried first, then files of the folder. Asking
    // for "/appList-1.json" directly therefore gives the file as it stands, with its picture paths
    // still relative.
    server.Get(".*", [&folder, &options, &port](const httplib::Request& request, httplib::Response& response) {
        const std::string type = request.has_param("type") ? request.get_param_value("type") : "";
        if (const std::optional<std::string> list = catalogue::CatalogueFolder::getListFileName(request.path, type)) {
            const std::string host = request.get_header_value("Host");
            const std::string base =
                "http://" + (isPlainHost(host) ? host : options.host + ":" + std::to_string(port));
            std::string error;
            if (const std::optional<std::string> json = folder.readList(*list, base, error)) {
                response.set_content(*json, "application/json");
            } else {
                // The detail goes to the log only; the client gets a fixed text.
                std::fprintf(stderr, "catalogue-server: %s\n", error.c_str());
                response.status = 500;
                response.set_content("catalogue list unavailable\n", "text/plain");
            }
            return;
        }
        if (const std::optional<std::filesystem::path> file = folder.resolveFile(request.path)) {
            std::ifstream in(*file, std::ios::binary);
            // The parentheses round the first iterator keep this line from being read as a
            // function declaration.
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            response.set_content(bytes, contentTypeOf(*file));
            return;
        }
        response.status = 404;
        response.set_content("not found\n", "text/plain");
    });

    // Binding is kept apart from listening so that the real port is known before it is announced.
    if (options.port == 0) {
        port = server.bind_to_any_port(options.host);
        if (port <= 0) {
            std::fprintf(stderr, "catalogue-server: cannot listen on %s\n", options.host.c_str());
            return 1;
        }
    } else if (!server.bind_to_port(options.host, options.port)) {
        std::fprintf(stderr, "catalogue-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    std::printf("listening on http://%s:%d\n", options.host.c_str(), port);
    // Stdout is buffered when it goes to a pipe, so without the flush a program waiting for this
    // line would not see it while the server runs.
    std::fflush(stdout);

    // SIGINT and SIGTERM end the server cleanly: a thread waits for them and stops it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The thread uses `server` by reference, so it has to be joined before this function returns.
    std::thread stopper([&server, stopSignals] {
        int received = 0;
        // sigwait needs the signals blocked; otherwise their default action would end the process
        // before stop() could run.
        sigwait(&stopSignals, &received);
        server.stop();
    });
    const bool listened = server.listen_after_bind();
    // If listening ended by itself, the thread is still waiting in sigwait and the join would
    // hang; this signal wakes it. The handle stays valid until the join, even when the thread has
    // already finished.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return listened ? 0 : 1;
}

} // namespace

// Exit code 2 means a wrong command line, 1 a failure while opening, exporting or serving.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parse(argc, argv, options, error)) {
        std::fprintf(stderr, "catalogue-server: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    catalogue::CatalogueFolder folder;
    if (!folder.open(options.dir, error)) {
        std::fprintf(stderr, "catalogue-server: %s\n", error.c_str());
        return 1;
    }
    // An export returns before the signals are blocked, so Ctrl-C still ends it in the usual way.
    if (!options.exportDir.empty()) {
        if (!folder.exportTree(options.exportDir, options.baseUrl, error)) {
            std::fprintf(stderr, "catalogue-server: %s\n", error.c_str());
            return 1;
        }
        std::printf("exported %s to %s for %s\n", folder.getRoot().c_str(), options.exportDir.c_str(),
                    options.baseUrl.c_str());
        return 0;
    }
    // Blocked here so that the stop thread alone receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it has to be set before serve starts any.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    return serve(folder, options);
}
