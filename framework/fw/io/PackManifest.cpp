/*
 * Records the size and CRC-32 of the files in a directory and later compares a directory with that
 * record. PackManifest::scan builds the list from disk and toJson writes it out. In the other
 * direction check loads the text, parse validates it and verify measures the listed files again.
 * Names are relative to the root with forward slashes on both paths. Files on disk that the
 * manifest does not list are not reported.
 */
#include "fw/io/PackManifest.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fw {

namespace fs = std::filesystem;

namespace {

// Written by toJson and required by parse, so changing it makes manifests written before
// unreadable.
constexpr int kFormatVersion = 1;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct Measure {
    uint64_t size = 0;
    uint32_t crc32 = 0;
};

// Takes size and checksum in one pass, with one chunk in memory at a time. A file of 70000 bytes
// is read as 65536 and then 4464 bytes.
std::optional<Measure> measure(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> chunk(kChunkBytes);
    Measure result;
    // With a null buffer zlib returns the starting value of the checksum.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last, partial read sets the fail flag although it delivered bytes, so the count
        // decides and not the stream state.
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(got));
        result.size += static_cast<uint64_t>(got);
    }
    // Reaching the end is the normal way out of the loop; only the bad flag means that reading
    // itself failed.
    if (in.bad()) return std::nullopt;
    result.crc32 = static_cast<uint32_t>(crc);
    return result;
}

std::string toHex(uint32_t value) {
    // Eight digits and the terminator. Zero padding makes 255 into "000000ff", the fixed length
    // that fromHex demands.
    char text[9];
    std::snprintf(text, sizeof text, "%08" PRIx32, value);
    return text;
}

std::optional<uint32_t> fromHex(const std::string& text) {
    if (text.size() != 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else
            return std::nullopt;
        // Each digit moves the earlier ones up by four bits: "000000ff" reaches 15, then 15 * 16 +
        // 15 = 255. Eight digits fill the 32 bits exactly, so nothing is shifted out.
        value = value << 4 | digit;
    }
    return value;
}

// A plain relative path that stays inside the pack: no root, no "." or ".." segment, no empty segment.
bool isPackName(const std::string& name) {
    // A backslash separates folders on some platforms, and a zero byte would cut the name short in
    // system calls.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The "<=" gives a trailing slash one more round: in "a/" the second segment starts at 2, the
    // length of the name, and is rejected as empty. For "a" the start moves to 2, past the length
    // of 1, and the loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

bool readManifestText(const fs::path& path, std::string& text, std::string& error) {
    std::error_code status;
    // The size is checked before reading, so an oversized file is refused without being loaded.
    const uintmax_t size = fs::file_size(path, status);
    if (status) {
        error = "cannot be read: " + status.message();
        return false;
    }
    if (size > PackManifest::kMaxFileBytes) {
        error = std::to_string(size) + " bytes, more than a manifest can be";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The stream-buffer iterators do not set the stream's end flag, so the stream is still good
    // after a complete read and a failed state here means that opening failed.
    if (!in || in.bad()) {
        error = "cannot be read";
        return false;
    }
    return true;
}

} // namespace

std::string PackProblem::describe() const {
    if (kind == PackProblemKind::Missing) return "missing: " + name;
    return "damaged: " + name + " (" + detail + ")";
}

// Any file that cannot be read fails the whole scan, so a returned manifest has no gaps from
// unreadable files.
std::optional<PackManifest> PackManifest::scan(const std::string& root, std::string& error) {
    std::error_code status;
    if (!fs::is_directory(root, status)) {
        error = "no directory " + root;
        return std::nullopt;
    }
    PackManifest manifest;
    fs::recursive_directory_iterator it(root, status);
    // Errors land in `status` instead of being thrown. They end the loop, and the check after it
    // separates them from a normal end.
    for (; !status && it != fs::recursive_directory_iterator(); it.increment(status)) {
        if (!it->is_regular_file(status)) continue;
        const std::string name = fs::relative(it->path(), root, status).generic_string();
        if (status) break;
        // The manifest cannot hold its own checksum, as writing it would change the file. The
        // comparison uses the relative name, so a file of the same name in a subfolder is still
        // listed.
        if (name == kFileName) continue;
        const std::optional<Measure> file = measure(it->path());
        if (!file) {
            error = "cannot read " + it->path().string();
            return std::nullopt;
        }
        manifest.m_files.push_back({name, file->size, file->crc32});
    }
    if (status) {
        error = "cannot list " + root + ": " + status.message();
        return std::nullopt;
    }
    // Directory order is unspecified; sorting gives the same manifest for the same files.
    std::sort(manifest.m_files.begin(), manifest.m_files.end(),
              [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
    return manifest;
}

std::optional<PackManifest> PackManifest::parse(const std::string& json, std::string& error) {
    rapidjson::Document document;
    // Iterative parsing keeps deeply nested input from exhausting the call stack, and the encoding
    // flag rejects malformed UTF-8.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(json.data(),
                                                                                           json.size());
    if (document.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
                " at byte " + std::to_string(document.GetErrorOffset());
        return std::nullopt;
    }
    // The order of the tests matters: RapidJSON asserts when a missing member is indexed or a
    // value is read as the wrong type.
    if (!document.IsObject() || !document.HasMember("version") || !document["version"].IsInt() ||
        document["version"].GetInt() != kFormatVersion) {
        error = "not a manifest of version " + std::to_string(kFormatVersion);
        return std::nullopt;
    }
    if (!document.HasMember("files") || !document["files"].IsArray()) {
        error = "no \"files\" array";
        return std::nullopt;
    }
    PackManifest manifest;
    const auto& files = document["files"];
    for (rapidjson::SizeType i = 0; i < files.Size(); ++i) {
        const auto& entry = files[i];
        const std::string where = "file " + std::to_string(i) + ": ";
        if (!entry.IsObject() || !entry.HasMember("name") || !entry["name"].IsString() ||
            !entry.HasMember("size") || !entry["size"].IsUint64() || !entry.HasMember("crc32") ||
            !entry["crc32"].IsString()) {
            error = where + "needs a \"name\", a \"size\" and a \"crc32\"";
            return std::nullopt;
        }
        // Built with its length, so that an embedded zero byte survives for isPackName to reject.
        const std::string name(entry["name"].GetString(), entry["name"].GetStringLength());
        // The name is later joined to the root, where ".." or a leading "/" would lead out of the
        // pack.
        if (!isPackName(name)) {
            error = where + "\"" + name + "\" is not a path inside the pack";
            return std::nullopt;
        }
        const std::optional<uint32_t> crc = fromHex(entry["crc32"].GetString());
        if (!crc) {
            error = where + "\"crc32\" is not 8 lower-case hexadecimal digits";
            return std::nullopt;
        }
        manifest.m_files.push_back({name, entry["size"].GetUint64(), *crc});
    }
    return manifest;
}

PackCheck PackManifest::check(const std::string& root) {
    PackCheck result;
    const fs::path path = fs::path(root) / kFileName;
    std::error_code status;
    // The link itself is examined and not its target, so a dangling link counts as a manifest and
    // is reported as damaged rather than absent.
    if (!fs::exists(fs::symlink_status(path, status))) return result;
    result.hasManifest = true;

    std::string text;
    std::string error;
    std::optional<PackManifest> manifest;
    if (readManifestText(path, text, error)) manifest = parse(text, error);
    if (!manifest) {
        // An unreadable manifest becomes a problem of its own, with the reason as detail, and no
        // files are checked.
        result.problems.push_back({PackProblemKind::Damaged, kFileName, error});
        return result;
    }
    result.fileCount = manifest->getFiles().size();
    result.problems = manifest->verify(root);
    return result;
}

// Puts one file on a line. Only the name can need escaping, so it alone goes through the JSON
// writer, which also adds the quotes.
std::string PackManifest::toJson() const {
    std::string json = "{\"version\": " + std::to_string(kFormatVersion) + ", \"files\": [";
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const PackFile& file = m_files[i];
        rapidjson::StringBuffer name;
        rapidjson::Writer<rapidjson::StringBuffer> writer(name);
        writer.String(file.name.data(), static_cast<rapidjson::SizeType>(file.name.size()));
        json += i == 0 ? "\n" : ",\n";
        json += std::string("{\"name\": ") + name.GetString() + ", \"size\": " + std::to_string(file.size) +
                ", \"crc32\": \"" + toHex(file.crc32) + "\"}";
    }
    json += "\n]}\n";
    return json;
}

// Reports at most one problem per file, in manifest order: missing, then unreadable, wrong size,
// wrong checksum. The size goes first because a different length already explains a different
// checksum.
std::vector<PackProblem> PackManifest::verify(const std::string& root) const {
    std::vector<PackProblem> problems;
    for (const PackFile& file : m_files) {
        const fs::path path = fs::path(root) / file.name;
        std::error_code status;
        // A directory in the place of a listed file counts as missing too.
        if (!fs::is_regular_file(path, status)) {
            problems.push_back({PackProblemKind::Missing, file.name, {}});
            continue;
        }
        const std::optional<Measure> found = measure(path);
        if (!found) {
            problems.push_back({PackProblemKind::Damaged, file.name, "cannot be read"});
        } else if (found->size != file.size) {
            problems.push_back(
                {PackProblemKind::Damaged, file.name,
                 std::to_string(found->size) + " bytes, the manifest says " + std::to_string(file.size)});
        } else if (found->crc32 != file.crc32) {
            problems.push_back(
                {PackProblemKind::Damaged, file.name,
                 "checksum " + toHex(found->crc32) + ", the manifest says " + toHex(file.crc32)});
        }
    }
    return problems;
}

} // namespace fw
