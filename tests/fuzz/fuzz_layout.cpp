// Layout files through the reader, then the tree and its timeline played and drawn for a few frames.
#include "FuzzSupport.h"

#include "fw/layout/LayoutReader.h"
#include "fw/layout/Timeline.h"
#include "fw/scene/Node.h"

namespace {
fuzz::Stage* stage = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    stage = new fuzz::Stage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = stage->file("fuzz.csb");
    if (!fuzz::writeFile(file, data, size)) return 0;
    fw::Node* root = fw::LayoutReader::load(file);
    fw::Timeline* timeline = fw::LayoutReader::loadTimeline(file);
    if (root && timeline) {
        timeline->gotoFrameAndPlay(0, fw::Playback::Loop);
        root->runAction(timeline);
    }
    if (root)
        stage->playFrames(root, 3);
    else
        stage->harness().stepFrames(1);
    return 0;
}
