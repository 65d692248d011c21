#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fw::testing {

// A fresh directory "<prefix>-XXXXXX" under the system's temporary directory, removed with everything in it
// when the object goes. When it cannot be made, a line is logged, isValid() is false, path() is empty and
// nothing is written.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(const std::string& prefix = "fw-test");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    [[nodiscard]] bool isValid() const { return !m_path.empty(); }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    // The full path of `name` (which may hold subfolders) inside the directory; "" when not valid.
    [[nodiscard]] std::string file(const std::string& name) const;

    // Writes the file `name`, creating its subfolders, replacing what was there; false (and a logged line)
    // when it cannot.
    bool writeFile(const std::string& name, const std::string& text) const;
    bool writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    bool writeBytes(const std::string& name, const char* data, std::size_t size) const;

    std::filesystem::path m_path;
};

} // namespace fw::testing
