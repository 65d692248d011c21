#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// The outcome of one request, handed to its callback on the main-loop thread.
struct HttpResponse {
    // The transfer completed and the final status (after redirects) is 200–299.
    bool succeeded = false;
    // The final HTTP status; 0 when no response was received.
    int statusCode = 0;
    // Every byte of the body, also for error statuses; empty when the transfer failed.
    std::vector<uint8_t> body;
    // Why it failed: the transport's message ("Connection refused", "Operation timed out ...") or "HTTP 404".
    std::string errorText;
    std::string tag;
    std::string url;
};

} // namespace fw
