#pragma once

#include "fw/testing/TemporaryDirectory.h"

#include <string>

// A copy of the built content pack in a temporary directory, for tests that take files away or damage them.
class PackCopy {
public:
    PackCopy();
    PackCopy(const PackCopy&) = delete;
    PackCopy& operator=(const PackCopy&) = delete;

    [[nodiscard]] bool isValid() const { return m_valid; }
    [[nodiscard]] std::string getPath() const { return m_folder.path().string(); }

    // `name` is relative to the pack's root. Each is false when the file cannot be changed.
    bool remove(const std::string& name);
    bool replace(const std::string& name, const std::string& bytes);
    // Keeps the first `size` bytes.
    bool truncate(const std::string& name, std::size_t size);

private:
    fw::testing::TemporaryDirectory m_folder{"glimmerova-pack"};
    bool m_valid = false;
};
