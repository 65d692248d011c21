/*
 * Resolves content names to full paths and reads whole files. The reading methods go through
 * fullPathForFilename, which remembers its hits in m_fullPathCache. The cached paths depend on the
 * root and the search paths, so whatever changes either of these must clear the cache under the
 * same lock.
 */
#include "fw/io/FileUtils.h"

#include "fw/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fw {

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined counts as no file.
    return fs::is_regular_file(path, error);
}

// Reads the whole file into `out`; `Bytes` is a vector of bytes or a string.
template <class Bytes> bool readWholeFile(const std::string& path, Bytes& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        log("files", "cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Collected apart from `out`, which keeps its old contents when a read fails.
    Bytes data;
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
        data.insert(data.end(), buffer, buffer + count);
        // A short count means the end or an error, and ferror tells which. A file of exactly 65536
        // bytes takes a second read that returns 0.
        if (count < sizeof buffer) {
            if (std::ferror(file)) {
                log("files", "cannot read %s: %s", path.c_str(), std::strerror(errno));
                ok = false;
            }
            break;
        }
    }
    std::fclose(file);
    if (ok) out = std::move(data);
    return ok;
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setContentRoot(const std::string& root) {
    // Full paths under a relative root would be relative too, and found again under the root when they are
    // passed back in as names.
    std::error_code error;
    // An empty root stays empty, and relative names then resolve against the current directory.
    const std::string absolute = root.empty() ? root : fs::absolute(root, error).string();
    const std::string& chosen = error ? root : absolute;
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    // Setting the same root again keeps the cache.
    if (m_root == chosen) return;
    m_root = chosen;
    m_fullPathCache.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_searchPaths.push_back(path);
    // The new path is tried before the bare root, so a name cached from the root may now belong to
    // another file.
    m_fullPathCache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    if (m_searchPaths == paths) return;
    m_searchPaths = paths;
    m_fullPathCache.clear();
}

// With root "/data" and search path "hd", "a.png" is tried as "/data/hd/a.png" and then as
// "/data/a.png". The lock is held throughout, so the paths cannot change during the search. A
// cached hit is returned without looking at the disk, so a deleted file keeps its path until the
// cache is cleared.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    auto cached = m_fullPathCache.find(name);
    if (cached != m_fullPathCache.end()) return cached->second;

    fs::path given(name);
    std::string found;
    if (given.is_absolute()) {
        if (isRegularFile(given)) found = given.lexically_normal().string();
    } else {
        fs::path root(m_root);
        for (const std::string& searchPath : m_searchPaths) {
            // Joining with an absolute right-hand path discards the left side, which is how an
            // absolute search path bypasses the root.
            fs::path candidate = root / fs::path(searchPath) / given;
            if (isRegularFile(candidate)) {
                found = candidate.lexically_normal().string();
                break;
            }
        }
        if (found.empty()) {
            fs::path candidate = root / given;
            if (isRegularFile(candidate)) found = candidate.lexically_normal().string();
        }
    }
    // Only hits are remembered, so that a file written later is found without a purge.
    if (!found.empty()) m_fullPathCache.emplace(name, found);
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::getContents(const std::string& name, std::vector<uint8_t>& out) const {
    // The lock is released again before the file is read, so a long read does not hold up other
    // look-ups. A file deleted since it was cached fails at the opening step instead.
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log("files", "file not found: %s", name.c_str());
        return false;
    }
    return readWholeFile(path, out);
}

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log("files", "file not found: %s", name.c_str());
        return false;
    }
    return readWholeFile(path, out);
}

// Returns "" for a missing or unreadable file as well as for an empty one; use getContents to tell
// them apart.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    if (!getContents(name, text)) return {};
    return text;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_fullPathCache.clear();
}

} // namespace fw
