#pragma once

#include <memory>
#include <string>

namespace catalogue {

// An answer to a GET; the server adds the head and leaves the body out for a HEAD.
struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    // Shared with a cache, so that many connections sending one picture hold it once; null is an empty body.
    std::shared_ptr<const std::string> body;
};

} // namespace catalogue
