/*
 * Creates a uniquely named directory, writes files into it and deletes the whole tree at the end.
 * An empty m_path marks a failed creation: the constructor fills it in as its last step, and later
 * calls test it before touching the disk. Both writeFile() forms end in writeBytes().
 */
#include "fw/testing/TemporaryDirectory.h"

#include "fw/base/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace fw::testing {

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory(const std::string& prefix) {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) {
        log("testing", "no temporary directory: %s", error.message().c_str());
        return;
    }
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, and it creates the
    // directory in the same call, so no other process can take the name in between.
    if (!mkdtemp(pattern.data())) {
        log("testing", "cannot create a temporary directory from %s: %s", pattern.c_str(),
            std::strerror(errno));
        return;
    }
    m_path = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    if (!isValid()) return;
    std::error_code error;
    // The error_code form reports a failed removal instead of throwing from the destructor.
    fs::remove_all(m_path, error);
    if (error) log("testing", "cannot remove %s: %s", m_path.c_str(), error.message().c_str());
}

std::string TemporaryDirectory::file(const std::string& name) const {
    if (!isValid()) return {};
    return (m_path / name).string();
}

bool TemporaryDirectory::writeFile(const std::string& name, const std::string& text) const {
    return writeBytes(name, text.data(), text.size());
}

bool TemporaryDirectory::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return writeBytes(name, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool TemporaryDirectory::writeBytes(const std::string& name, const char* data, std::size_t size) const {
    if (!isValid()) {
        log("testing", "cannot write %s: the temporary directory was not created", name.c_str());
        return false;
    }
    const fs::path target = m_path / name;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) {
        log("testing", "cannot create the folders of %s: %s", target.c_str(), error.message().c_str());
        return false;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // Closed before the test so that a failed flush, as on a full disk, is noticed too. A file
    // that could not be opened also ends up here, since the stream is then already in a failed
    // state.
    out.close();
    if (!out) {
        log("testing", "cannot write %s", target.c_str());
        return false;
    }
    return true;
}

} // namespace fw::testing
