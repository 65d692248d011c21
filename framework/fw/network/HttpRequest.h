#pragma once

#include "fw/network/HttpResponse.h"

#include <functional>
#include <string>

namespace fw {

// One GET request. The callback runs exactly once on the main-loop thread, unless the request is dropped
// because the director it was sent under has been destroyed.
struct HttpRequest {
    using Callback = std::function<void(const HttpResponse&)>;

    std::string url;
    // Handed back in the response, so that one callback can serve many requests.
    std::string tag;
    Callback callback;
};

} // namespace fw
