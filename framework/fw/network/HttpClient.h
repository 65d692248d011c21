#pragma once

#include "fw/network/HttpRequest.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace fw {

struct HttpClientOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    // The whole transfer, connection and redirects included.
    std::chrono::milliseconds totalTimeout{30'000};
    // Redirects followed; from https they may only lead to https.
    int maxRedirects = 3;
    // A larger body fails the request, so that a hostile server cannot exhaust memory.
    std::size_t maxBodyBytes = std::size_t{64} << 20;
    // Parallel connections to one host; further requests wait for a free one.
    long maxConnectionsPerHost = 8;
    // PEM certificates trusted in place of the system's store; empty: the system's store.
    std::string trustedCertificates;
};

// GET requests over HTTP and HTTPS (certificates verified) on one worker thread; responses are delivered on
// the main loop through the director's queue of main-thread functions. Requests still under way when the
// director is destroyed are aborted and their callbacks are never called; a request sent while there is no
// director is dropped with a log line.
class HttpClient {
public:
    // The shared client with the default options; created on first use.
    static HttpClient& getInstance();

    HttpClient();
    explicit HttpClient(const HttpClientOptions& options);
    // Aborts every transfer and waits for the worker, which only takes as long as closing the connections.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main-loop thread only. Queues the request; returns at once.
    void send(HttpRequest request);

    [[nodiscard]] const HttpClientOptions& getOptions() const;
    // Requests sent and neither delivered nor dropped yet.
    [[nodiscard]] std::size_t getPendingCount() const;

private:
    struct Shared;

    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

} // namespace fw
