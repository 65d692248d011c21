#pragma once

#include <string>
#include <vector>

namespace fw::testing {

// Points the file look-up at `root` with `searchPaths` while it lives, and puts the previous root and search
// paths back when it goes. Cached look-ups are dropped both times, as files may differ between the roots.
class ContentRootScope {
public:
    explicit ContentRootScope(const std::string& root, const std::vector<std::string>& searchPaths = {});
    ~ContentRootScope();
    ContentRootScope(const ContentRootScope&) = delete;
    ContentRootScope& operator=(const ContentRootScope&) = delete;

private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedSearchPaths;
};

} // namespace fw::testing
