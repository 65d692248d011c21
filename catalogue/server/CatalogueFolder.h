#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace catalogue {

// A catalogue folder, as a person edits it: the four lists as JSON files in the shape the game reads
// ({"data": {"apps": [...]}}), named after their request, and the pictures the lists name, below
// "pictures/". A picture field that is not an absolute http(s) URL is a path inside the folder; it is
// resolved against the base URL the catalogue is served under; a value with a scheme of its own is kept.
//
//   appList-1.json    GET /port/api/appList?type=1   (the exit list)
//   appList-2.json    GET /port/api/appList?type=2   (new)
//   appList-5.json    GET /port/api/appList?type=5   (hot)
//   activityList.json GET /port/api/activityList     (activities)
class CatalogueFolder {
public:
    // False (with `error` set) when `root` is not a readable directory.
    bool open(const std::filesystem::path& root, std::string& error);
    [[nodiscard]] const std::filesystem::path& getRoot() const { return m_root; }

    // The list file answering a request path and its "type" parameter; nothing for any other request.
    [[nodiscard]] static std::optional<std::string> getListFileName(const std::string& path,
                                                                    const std::string& type);
    // The list with its relative picture paths made absolute under `baseUrl` (no trailing slash); nothing,
    // with `error` set, when the file is missing or is not JSON.
    [[nodiscard]] std::optional<std::string> readList(const std::string& fileName, const std::string& baseUrl,
                                                      std::string& error) const;
    // The catalogue picture inside the folder that a decoded request path names (a leading "/" is the
    // folder's own root). Refused: anything that is not a picture below "pictures/" (isCataloguePicture),
    // ".." segments, backslashes and NUL bytes, and whatever resolves (through symbolic links too) outside
    // the folder, to a name that is no catalogue picture, or to something that is not a regular file.
    [[nodiscard]] std::optional<std::filesystem::path> resolveFile(const std::string& requestPath) const;

    // Writes the catalogue as a static tree for a plain web server or a CDN: port/api/appList-N.json,
    // port/api/activityList.json and every catalogue picture the folder holds, with picture URLs under
    // `baseUrl`.
    bool exportTree(const std::filesystem::path& out, const std::string& baseUrl, std::string& error) const;

private:
    std::filesystem::path m_root;
};

// Whether a path relative to the folder names a catalogue picture: below "pictures/", a PNG or JPEG by its
// extension, and no segment that is empty or hidden (starting with "."), so that editors' and version
// control's files in the folder are never served or exported.
[[nodiscard]] bool isCataloguePicture(const std::filesystem::path& relative);
// Whether a picture field already is an absolute http(s) URL.
[[nodiscard]] bool isAbsoluteUrl(const std::string& value);
// The list JSON with its relative picture fields resolved under `baseUrl`; other shapes pass unchanged.
[[nodiscard]] std::optional<std::string> resolvePictureUrls(const std::string& json,
                                                            const std::string& baseUrl, std::string& error);

} // namespace catalogue
