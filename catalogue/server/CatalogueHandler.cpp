/*
 * Turns a parsed request into an answer taken from the catalogue folder, with a cache in front of
 * the disk. answer() tries the request as a list, then as a picture, and both paths go the same
 * way: cached() compares the file's present stamp with the kept one, and on a miss the file is
 * stamped, read, and handed to keep(), which stamps it again. Bodies are shared pointers, so an
 * answer still being sent keeps its bytes when the cache entry is replaced.
 */
#include "server/CatalogueHandler.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <utility>

namespace fs = std::filesystem;

namespace catalogue {

namespace {

HttpResponse textResponse(int status, const std::shared_ptr<const std::string>& text) {
    return HttpResponse{status, "text/plain", text};
}

const std::shared_ptr<const std::string>& notFound() {
    static const auto text = std::make_shared<const std::string>("not found\n");
    return text;
}

// Two types are enough because resolveFile() lets only PNG and JPEG names through; "A.PNG" is
// lowered first and gives image/png.
const char* contentTypeOf(const fs::path& picture) {
    std::string extension = picture.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png" ? "image/png" : "image/jpeg";
}

} // namespace

// Device and inode reveal a file replaced by renaming another over it; the change time reveals an
// edit that kept the size and put the modification time back.
bool CatalogueHandler::FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified == other.modified && changed == other.changed;
}

CatalogueHandler::CatalogueHandler(const CatalogueFolder& folder, std::string baseUrl, Log log)
    : m_folder(folder), m_baseUrl(std::move(baseUrl)), m_log(std::move(log)) {}

HttpResponse CatalogueHandler::answer(const HttpRequest& request) {
    // A missing or badly encoded type becomes "", so getListFileName() alone decides whether the
    // path needs one.
    const std::string type = getQueryParameter(request.query, "type").value_or("");
    if (const std::optional<std::string> list = CatalogueFolder::getListFileName(request.path, type))
        return answerList(*list);
    if (const std::optional<fs::path> picture = m_folder.resolveFile(request.path))
        return answerPicture(*picture);
    return textResponse(404, notFound());
}

std::optional<CatalogueHandler::FileStamp> CatalogueHandler::stampOf(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    FileStamp stamp;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    // Seconds and nanoseconds are joined in one number, so 5 s and 20 ns become 5000000020 and two
    // writes within one second can still differ.
    stamp.modified = static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changed = static_cast<long long>(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    return stamp;
}

std::shared_ptr<const std::string> CatalogueHandler::cached(const std::string& key,
                                                            const fs::path& file) const {
    // A hit still costs one stat() but no read; a file that has vanished has no stamp and counts
    // as a miss.
    const auto found = m_cache.find(key);
    if (found == m_cache.end()) return nullptr;
    const std::optional<FileStamp> stamp = stampOf(file);
    return stamp && *stamp == found->second.stamp ? found->second.body : nullptr;
}

// Kept only when the file did not change while it was read, or a half-written file could be served on.
void CatalogueHandler::keep(const std::string& key, const fs::path& file,
                            const std::optional<FileStamp>& before,
                            const std::shared_ptr<const std::string>& body) {
    const std::optional<FileStamp> after = stampOf(file);
    if (before && after && *before == *after)
        m_cache[key] = CachedFile{*after, body};
    else
        m_cache.erase(key);
}

HttpResponse CatalogueHandler::answerList(const std::string& fileName) {
    const fs::path file = m_folder.getRoot() / fileName;
    if (std::shared_ptr<const std::string> body = cached(fileName, file))
        return {200, "application/json", body};
    // Stamped before the read, since keep() needs a stamp from either side of it to notice a
    // change in between.
    const std::optional<FileStamp> before = stampOf(file);
    std::string error;
    std::optional<std::string> json = m_folder.readList(fileName, m_baseUrl, error);
    if (!json) {
        // The old list is dropped, not served in place of the broken one; the next request reads
        // the file again.
        m_cache.erase(fileName);
        if (m_log) m_log("catalogue-server: " + error);
        static const auto unavailable = std::make_shared<const std::string>("catalogue list unavailable\n");
        return textResponse(500, unavailable);
    }
    auto body = std::make_shared<const std::string>(std::move(*json));
    keep(fileName, file, before, body);
    return {200, "application/json", body};
}

HttpResponse CatalogueHandler::answerPicture(const fs::path& file) {
    const std::string key = file.string();
    if (std::shared_ptr<const std::string> body = cached(key, file)) return {200, contentTypeOf(file), body};
    const std::optional<FileStamp> before = stampOf(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // The file may have gone since resolveFile() found it, so this is answered like an unknown
        // path.
        m_cache.erase(key);
        if (m_log) m_log("catalogue-server: cannot read " + key);
        return textResponse(404, notFound());
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto body = std::make_shared<const std::string>(std::move(bytes));
    keep(key, file, before, body);
    return {200, contentTypeOf(file), body};
}

} // namespace catalogue
