/*
 * Reads a catalogue from one root folder and can write it out as a static tree. A list request is
 * mapped to a file name, then readList turns its relative picture names into full URLs; a picture
 * request goes through resolveFile, which yields a path only for image files under pictures/.
 * exportTree applies the same list rewriting and the same picture name rule to what it copies.
 * open has to succeed first, since the others build on the canonical m_root it sets.
 */
#include "server/CatalogueFolder.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace catalogue {

namespace {

constexpr std::array<const char*, 3> kPictureFields{"app_image", "ac_image1", "ac_image2"};
// getListFileName picks from this by index, so the order must match its cases.
constexpr std::array<const char*, 4> kListFiles{"appList-1.json", "appList-2.json", "appList-5.json",
                                                "activityList.json"};

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeFile(const fs::path& path, const std::string& bytes) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// True when `inner` is `outer` or lies below it; both canonical.
bool isInside(const fs::path& outer, const fs::path& inner) {
    auto o = outer.begin();
    auto i = inner.begin();
    // Compares whole path components, so /srv/cat does not contain /srv/catalogue, as it would by
    // string prefix. The end of inner is tested before it is dereferenced.
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *o != *i) return false;
    return true;
}

// "https:", "ftp:", "data:": a URL of its own, left as the person wrote it.
bool hasScheme(const std::string& value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(value[0])))
        return false;
    // A slash before the colon fails here, so "pictures/a:b.png" counts as relative.
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = value[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

} // namespace

// Accepts "pictures/a/b.JPG"; refuses "pictures" alone, segments with a leading dot (hidden files,
// "." and "..") and a trailing slash, which shows up as an empty last segment. Looks only at the
// text, not at the disk.
bool isCataloguePicture(const fs::path& relative) {
    auto segment = relative.begin();
    if (segment == relative.end() || *segment != "pictures" || ++segment == relative.end()) return false;
    for (; segment != relative.end(); ++segment) {
        const std::string name = segment->string();
        if (name.empty() || name.front() == '.') return false;
    }
    std::string extension = relative.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

bool isAbsoluteUrl(const std::string& value) {
    return value.rfind("http://", 0) == 0 || value.rfind("https://", 0) == 0;
}

std::optional<std::string> resolvePictureUrls(const std::string& json, const std::string& baseUrl,
                                              std::string& error) {
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    if (document.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
                " at byte " + std::to_string(document.GetErrorOffset());
        return std::nullopt;
    }
    // Each level is checked before it is indexed, because rapidjson asserts on a missing member.
    if (document.IsObject() && document.HasMember("data") && document["data"].IsObject() &&
        document["data"].HasMember("apps") && document["data"]["apps"].IsArray()) {
        for (rapidjson::Value& app : document["data"]["apps"].GetArray()) {
            if (!app.IsObject()) continue;
            for (const char* field : kPictureFields) {
                auto member = app.FindMember(field);
                if (member == app.MemberEnd() || !member->value.IsString()) continue;
                std::string value = member->value.GetString();
                if (value.empty() || hasScheme(value)) continue;
                // Removes all leading slashes, so "/pictures/a.png" and "pictures/a.png" give the
                // same URL.
                while (!value.empty() && value.front() == '/')
                    value.erase(0, 1);
                const std::string url = baseUrl + "/" + value;
                // The overload with an allocator copies the text into the document; url itself is
                // gone before the document is written.
                member->value.SetString(url.c_str(), static_cast<rapidjson::SizeType>(url.size()),
                                        document.GetAllocator());
            }
        }
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// canonical requires the path to exist and resolves links, which isInside relies on later. m_root
// changes only on success.
bool CatalogueFolder::open(const fs::path& root, std::string& error) {
    std::error_code code;
    const fs::path canonical = fs::canonical(root, code);
    if (code || !fs::is_directory(canonical, code)) {
        error = "\"" + root.string() + "\" is not a catalogue folder (a readable directory)";
        return false;
    }
    m_root = canonical;
    return true;
}

// type matters only for appList, where anything but "1", "2" or "5" gives nullopt.
std::optional<std::string> CatalogueFolder::getListFileName(const std::string& path,
                                                            const std::string& type) {
    if (path == "/port/api/activityList") return std::string(kListFiles[3]);
    if (path != "/port/api/appList") return std::nullopt;
    if (type == "1") return std::string(kListFiles[0]);
    if (type == "2") return std::string(kListFiles[1]);
    if (type == "5") return std::string(kListFiles[2]);
    return std::nullopt;
}

std::optional<std::string> CatalogueFolder::readList(const std::string& fileName, const std::string& baseUrl,
                                                     std::string& error) const {
    const std::optional<std::string> json = readFile(m_root / fileName);
    if (!json) {
        error = fileName + ": cannot be read";
        return std::nullopt;
    }
    std::optional<std::string> resolved = resolvePictureUrls(*json, baseUrl, error);
    if (!resolved) error = fileName + ": " + error;
    return resolved;
}

std::optional<fs::path> CatalogueFolder::resolveFile(const std::string& requestPath) const {
    // A NUL would cut the path short in the system call, and a backslash is a separator on some
    // platforms.
    if (requestPath.find('\0') != std::string::npos || requestPath.find('\\') != std::string::npos)
        return std::nullopt;
    // Drops the leading slash: joining m_root with an absolute path would discard m_root.
    const fs::path relative = fs::path(requestPath).relative_path();
    for (const fs::path& segment : relative)
        if (segment == "..") return std::nullopt;
    if (!isCataloguePicture(relative)) return std::nullopt;
    std::error_code code;
    const fs::path resolved = fs::canonical(m_root / relative, code);
    // The picture rule is applied again after links are resolved: pictures/a.png linked to
    // appList-1.json is inside the root but is no picture, so it is refused.
    if (code || !isInside(m_root, resolved) || !isCataloguePicture(resolved.lexically_relative(m_root)) ||
        !fs::is_regular_file(resolved, code))
        return std::nullopt;
    return resolved;
}

// All four lists must be present and valid JSON; the first failure stops the export and leaves
// what was written before it.
bool CatalogueFolder::exportTree(const fs::path& out, const std::string& baseUrl, std::string& error) const {
    for (const char* file : kListFiles) {
        std::optional<std::string> list = readList(file, baseUrl, error);
        if (!list) return false;
        if (!writeFile(out / "port" / "api" / file, *list)) {
            error = "cannot write " + (out / "port" / "api" / file).string();
            return false;
        }
    }
    std::error_code code;
    const fs::path pictures = m_root / "pictures";
    if (!fs::is_directory(pictures, code)) return true;
    for (auto it = fs::recursive_directory_iterator(pictures, code); !code && it != fs::end(it);
         it.increment(code)) {
        const fs::path relative = it->path().lexically_relative(m_root);
        // is_regular_file follows links, so links are tested for separately and left out.
        if (!it->is_regular_file(code) || it->is_symlink(code) || !isCataloguePicture(relative)) continue;
        const fs::path target = out / relative;
        fs::create_directories(target.parent_path(), code);
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, code);
        if (code) {
            error = "cannot copy " + it->path().string() + ": " + code.message();
            return false;
        }
    }
    // The loop also ends when the directory walk fails, so only code tells that from reaching the
    // end.
    if (code) {
        error = "cannot read " + pictures.string() + ": " + code.message();
        return false;
    }
    return true;
}

} // namespace catalogue
