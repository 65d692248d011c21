#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Writes files under the pack's root. A file whose bytes are unchanged is left alone, so its time stamp
// stays and whatever depends on it is not rebuilt.
class PackWriter {
public:
    explicit PackWriter(std::string root) : m_root(std::move(root)) {}

    // Writes `name` (a path relative to the root, '/' separated); false, with a message on stderr, when the
    // file or one of its folders cannot be written.
    bool write(const std::string& name, const std::vector<uint8_t>& bytes);
    [[nodiscard]] const std::string& getRoot() const { return m_root; }
    [[nodiscard]] int getWrittenCount() const { return m_written; }
    [[nodiscard]] int getUnchangedCount() const { return m_unchanged; }

private:
    std::string m_root;
    int m_written = 0;
    int m_unchanged = 0;
};

// Reads a whole file; false when it cannot be read.
bool readFile(const std::string& path, std::vector<uint8_t>& out);
// Writes bytes to a path, creating its folders; false on failure.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes an empty file (a build stamp), touching it even when it exists.
bool touchStamp(const std::string& path);

// The command line of a content tool: "--key value" pairs.
class Arguments {
public:
    Arguments(int argc, char** argv);
    [[nodiscard]] std::string get(const std::string& key) const;
    [[nodiscard]] bool isValid() const { return m_valid; }

private:
    std::vector<std::pair<std::string, std::string>> m_values;
    bool m_valid = true;
};

} // namespace content
