#pragma once

#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"
#include "fw/testing/TemporaryDirectory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace fuzz {

// Drops fw::log lines: thousands of inputs a second would bury the run's own report.
void silenceLog();

// Writes the input as a whole file, replacing what was there; false when it cannot.
bool writeFile(const std::string& path, const uint8_t* data, std::size_t size);

// A framework to feed inputs to: a small window rendering every frame, the content pack named by
// GLIMMEROVA_FUZZ_CONTENT (tests/fuzz/run sets it) as the content root with the game's search paths, and a
// temporary directory for the input files.
class Stage {
public:
    Stage();
    [[nodiscard]] fw::testing::Harness& harness() { return m_harness; }
    // The full path of `name` in the temporary directory.
    [[nodiscard]] std::string file(const std::string& name) const { return m_directory.file(name); }
    // Adds `node` to the running scene, plays a few frames and takes it away again.
    void playFrames(fw::Node* node, int frames);

private:
    fw::testing::TemporaryDirectory m_directory{"fuzz"};
    std::unique_ptr<fw::testing::ContentRootScope> m_content;
    fw::testing::Harness m_harness{fw::Size(64, 64)};
};

} // namespace fuzz
