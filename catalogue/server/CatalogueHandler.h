#pragma once

#include "server/CatalogueFolder.h"
#include "server/HttpRequestHead.h"
#include "server/HttpResponse.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace catalogue {

// Answers the catalogue's requests from its folder: the four lists with their pictures' URLs under the base
// URL the server was given, and the pictures; anything else is 404. What it read is kept and read again only
// when the file changes, so that a person may edit the folder while it is served.
class CatalogueHandler {
public:
    using Log = std::function<void(const std::string&)>;

    // `baseUrl`: scheme, host and optional path, no trailing slash.
    CatalogueHandler(const CatalogueFolder& folder, std::string baseUrl, Log log);

    [[nodiscard]] HttpResponse answer(const HttpRequest& request);

private:
    // What tells that a file changed since it was read.
    struct FileStamp {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = 0;
        long long modified = 0;
        long long changed = 0;
        bool operator==(const FileStamp& other) const;
    };
    struct CachedFile {
        FileStamp stamp;
        std::shared_ptr<const std::string> body;
    };

    [[nodiscard]] static std::optional<FileStamp> stampOf(const std::filesystem::path& path);
    [[nodiscard]] std::shared_ptr<const std::string> cached(const std::string& key,
                                                            const std::filesystem::path& file) const;
    void keep(const std::string& key, const std::filesystem::path& file,
              const std::optional<FileStamp>& before, const std::shared_ptr<const std::string>& body);
    [[nodiscard]] HttpResponse answerList(const std::string& fileName);
    [[nodiscard]] HttpResponse answerPicture(const std::filesystem::path& file);

    const CatalogueFolder& m_folder;
    std::string m_baseUrl;
    Log m_log;
    std::unordered_map<std::string, CachedFile> m_cache;
};

} // namespace catalogue
