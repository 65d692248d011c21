/*
 * Loads and stores whole files for the content tools and splits their command line into key and
 * value pairs. PackWriter::write compares the new bytes with the file on disk and calls writeFile
 * when they differ, while touchStamp calls writeFile directly so that the time stamp moves.
 * writeFile goes through a temporary file and a rename. Arguments cannot report a bad command line
 * from its constructor, so its user has to test isValid before trusting the values.
 */
#include "common/PackWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace content {

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Replaces what the vector held, so a reused buffer keeps no old bytes; an empty file gives an
    // empty vector and true.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "content: cannot create the folder of %s: %s\n", path.c_str(),
                     error.message().c_str());
        return false;
    }
    // Written beside the target and renamed, so an interrupted run never leaves half a file.
    const std::string temporary = path + ".part";
    {
        // The block closes the stream before the rename below, because Windows refuses to rename
        // an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "content: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "content: cannot rename %s: %s\n", temporary.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool touchStamp(const std::string& path) {
    return writeFile(path, {});
}

bool PackWriter::write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = m_root + "/" + name;
    std::vector<uint8_t> existing;
    // A missing or unreadable file counts as changed and is written.
    if (readFile(path, existing) && existing == bytes) {
        ++m_unchanged;
        return true;
    }
    if (!writeFile(path, bytes)) return false;
    ++m_written;
    return true;
}

Arguments::Arguments(int argc, char** argv) {
    for (int i = 1; i < argc; i += 2) {
        const std::string key = argv[i];
        // A trailing "--out" without a value is rejected here; pairs read before it stay stored.
        if (key.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "content: expected \"--key value\" pairs, got \"%s\"\n", key.c_str());
            m_valid = false;
            return;
        }
        m_values.emplace_back(key.substr(2), argv[i + 1]);
    }
}

std::string Arguments::get(const std::string& key) const {
    for (const auto& [name, value] : m_values) {
        if (name == key) return value;
    }
    return {};
}

} // namespace content
