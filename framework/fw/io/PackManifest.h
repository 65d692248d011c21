#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// One file of a content pack as its manifest lists it.
struct PackFile {
    // Relative to the pack's root, '/' separated.
    std::string name;
    uint64_t size = 0;
    // zlib's CRC-32 of the bytes: it finds truncated, garbled and replaced files, not deliberate forgeries.
    uint32_t crc32 = 0;
};

enum class PackProblemKind { Missing, Damaged };

// A file of the manifest that the pack does not have as listed.
struct PackProblem {
    PackProblemKind kind = PackProblemKind::Missing;
    std::string name;
    // What is wrong with a damaged file, e.g. "12 bytes, the manifest says 4096".
    std::string detail;

    // "missing: NAME" or "damaged: NAME (detail)".
    [[nodiscard]] std::string describe() const;
};

// The outcome of checking a pack against its manifest.
struct PackCheck {
    bool hasManifest = false;
    // The files the manifest lists.
    std::size_t fileCount = 0;
    // A manifest that cannot be read is itself one damaged file.
    std::vector<PackProblem> problems;

    [[nodiscard]] bool isIntact() const { return problems.empty(); }
};

// The list of a content pack's files with their sizes and checksums, kept as "manifest.json" at the pack's
// root (format in docs/content.md). The content tool writes it; a game checks its pack against it at start.
class PackManifest {
public:
    static constexpr const char* kFileName = "manifest.json";
    // A larger file is not taken for a manifest.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // Every regular file under `root` but the manifest, sorted by name; nothing (and `error` set) when the
    // tree cannot be read.
    [[nodiscard]] static std::optional<PackManifest> scan(const std::string& root, std::string& error);
    // Nothing (and `error` set) for text that is not a manifest, or names a file outside the pack.
    [[nodiscard]] static std::optional<PackManifest> parse(const std::string& json, std::string& error);
    // Loads the manifest of `root` and compares every listed file with it. Files the manifest does not list
    // are not looked at.
    [[nodiscard]] static PackCheck check(const std::string& root);

    // The same bytes for the same files: sorted, one file a line.
    [[nodiscard]] std::string toJson() const;
    // The listed files that are missing under `root` or differ in size or checksum, in manifest order.
    [[nodiscard]] std::vector<PackProblem> verify(const std::string& root) const;
    [[nodiscard]] const std::vector<PackFile>& getFiles() const { return m_files; }

private:
    std::vector<PackFile> m_files;
};

} // namespace fw
