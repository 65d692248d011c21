/*
 * Copies the whole built pack into its own temporary folder at construction, then removes,
 * overwrites or shortens single files there, so the shared pack stays intact.
 */
#include "PackCopy.h"

#include "GameHarness.h"

#include <filesystem>

namespace fs = std::filesystem;

PackCopy::PackCopy() {
    if (!m_folder.isValid()) return;
    std::error_code error;
    fs::copy(GameHarness::getContentDirectory(), m_folder.path(), fs::copy_options::recursive, error);
    m_valid = !error;
}

bool PackCopy::remove(const std::string& name) {
    std::error_code error;
    return fs::remove(m_folder.path() / name, error);
}

bool PackCopy::replace(const std::string& name, const std::string& bytes) {
    // Checking first keeps a mistyped name from creating a new file.
    return fs::is_regular_file(m_folder.path() / name) && m_folder.writeFile(name, bytes);
}

bool PackCopy::truncate(const std::string& name, std::size_t size) {
    std::error_code error;
    fs::resize_file(m_folder.path() / name, size, error);
    return !error;
}
