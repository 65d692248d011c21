/*
 * Swaps the root and search paths of the shared FileUtils for an object's lifetime; nested scopes
 * must end in reverse order, since each one restores what it found at its start.
 */
#include "fw/testing/ContentRootScope.h"

#include "fw/io/FileUtils.h"

namespace fw::testing {

ContentRootScope::ContentRootScope(const std::string& root, const std::vector<std::string>& searchPaths) {
    FileUtils& files = FileUtils::getInstance();
    m_savedRoot = files.getContentRoot();
    m_savedSearchPaths = files.getSearchPaths();
    files.setContentRoot(root);
    files.setSearchPaths(searchPaths);
    files.purgeCachedEntries();
}

ContentRootScope::~ContentRootScope() {
    FileUtils& files = FileUtils::getInstance();
    files.setContentRoot(m_savedRoot);
    files.setSearchPaths(m_savedSearchPaths);
    files.purgeCachedEntries();
}

} // namespace fw::testing
