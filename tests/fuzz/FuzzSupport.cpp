/*
 * Gives fuzz inputs a file to be read from and a running scene to be played in, shared from one
 * input to the next.
 */
#include "FuzzSupport.h"

#include "fw/base/Log.h"
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void silenceLog() {
    fw::setLogSink([](const std::string&, const std::string&) {});
}

bool writeFile(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    // The file is closed even after a short write, and a failing close counts, since buffered
    // bytes may be written only then.
    return std::fclose(file) == 0 && ok;
}

Stage::Stage() {
    // Without the variable the content root stays as it was.
    if (const char* content = std::getenv("GLIMMEROVA_FUZZ_CONTENT"))
        m_content = std::make_unique<fw::testing::ContentRootScope>(
            content, std::vector<std::string>{"common", "sound", "particle"});
    m_harness.render();
}

void Stage::playFrames(fw::Node* node, int frames) {
    m_harness.scene()->addChild(node);
    m_harness.stepFrames(frames);
    node->removeFromParent();
    // Drains what the input left in the autorelease pool.
    m_harness.stepFrames(1);
}

} // namespace fuzz
