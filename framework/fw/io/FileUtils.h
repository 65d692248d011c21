#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

// Finds content files: a name is tried under each search path of the content root in order, then under the
// root itself. Absolute paths are taken as they are.
class FileUtils {
public:
    static FileUtils& getInstance();

    // A relative root is taken from the current directory.
    void setContentRoot(const std::string& root);
    [[nodiscard]] const std::string& getContentRoot() const { return m_root; }
    // Appends a search path, relative to the content root (or absolute).
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The full path of an existing file, or "" when no search path has it. Results are cached.
    [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;
    [[nodiscard]] bool isFileExist(const std::string& name) const;
    // Reads a whole file found through the search paths; false when it is missing or unreadable.
    bool getContents(const std::string& name, std::vector<uint8_t>& out) const;
    bool getContents(const std::string& name, std::string& out) const;
    [[nodiscard]] std::string getStringFromFile(const std::string& name) const;
    // Forgets cached look-ups (files may have appeared or gone).
    void purgeCachedEntries();

private:
    FileUtils() = default;

    std::string m_root;
    std::vector<std::string> m_searchPaths;
    mutable std::mutex m_cacheMutex;
    mutable std::unordered_map<std::string, std::string> m_fullPathCache;
};

} // namespace fw
