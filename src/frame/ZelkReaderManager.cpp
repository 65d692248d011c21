/*
 * Loads layout files and fits them to the window. The two basic loaders work out the possible
 * scales for their design canvas and pass them to loadPlaced, which loads, scales and then aligns
 * the node. Scaling has to come first, because alignment measures the canvas at its scaled size.
 * getActionNodeFromStudio builds on the general loader and adds the timeline.
 */
#include "frame/ZelkReaderManager.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkScreenManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/layout/LayoutReader.h"
#include "fw/layout/Timeline.h"
#include "fw/scene/Node.h"

namespace {

// Window-to-canvas ratios for one canvas. For 768 × 1024 in a window of 1536 × 1536 the axes give
// 2 and 1.5, so big is 2, small 1.5, fullX 2 and fullY 1.5.
struct CanvasScales {
    float big;
    float small;
    float fullX;
    float fullY;
};

void applyScale(fw::Node* node, SCALETYPE scale, const CanvasScales& scales) {
    switch (scale) {
    case SCALE_BIG:
        node->setScale(scales.big);
        break;
    case SCALE_SMALL:
        node->setScale(scales.small);
        break;
    case SCALE_FULL:
        // Each axis gets its own ratio, so the picture is distorted unless the two agree.
        node->setScale(scales.fullX, scales.fullY);
        break;
    case SCALE_FULL_X:
        // One ratio for both axes: the width fits exactly and the height follows in proportion.
        node->setScale(scales.fullX);
        break;
    case SCALE_FULL_Y:
        node->setScale(scales.fullY);
        break;
    // Any other value also keeps the scale that came from the file.
    case SCALE_NONE:
    default:
        break;
    }
}

// Places the canvas, not the node's content: w and h are design sizes. The results are meant for a
// node whose origin is its lower left corner.
void applyAlign(fw::Node* node, ALIGNTYPE align, float w, float h) {
    node->setPosition(0.0f, 0.0f);
    // Relies on the enum's order. An alignment added outside this range would leave the node at
    // the origin.
    if (align < ALIGN_CENTER || align > ALIGN_CENTER_BOTTOM) return;
    const fw::Size window = fw::Director::getInstance().getWinSize();
    const float cw = node->getScaleX() * w;
    const float ch = node->getScaleY() * h;
    // A canvas 768 wide at scale 1.5 takes 1152 of a 1536 window, so centreX is 192 and right is
    // 384. A canvas larger than the window gives negative values, and centring then cuts off both
    // sides equally.
    const float centreX = (window.width - cw) / 2.0f;
    const float centreY = (window.height - ch) / 2.0f;
    const float right = window.width - cw;
    const float top = window.height - ch;
    switch (align) {
    case ALIGN_CENTER:
        node->setPosition(centreX, centreY);
        break;
    case ALIGN_LEFT_BOTTOM:
        node->setPosition(0.0f, 0.0f);
        break;
    case ALIGN_LEFT_TOP:
        node->setPosition(0.0f, top);
        break;
    case ALIGN_LEFT_CENTER:
        node->setPosition(0.0f, centreY);
        break;
    case ALIGN_CENTER_TOP:
        node->setPosition(centreX, top);
        break;
    case ALIGN_RIGHT_BOTTOM:
        node->setPosition(right, 0.0f);
        break;
    case ALIGN_RIGHT_TOP:
        node->setPosition(right, top);
        break;
    case ALIGN_RIGHT_CENTER:
        node->setPosition(right, centreY);
        break;
    case ALIGN_CENTER_BOTTOM:
        node->setPosition(centreX, 0.0f);
        break;
    default:
        break;
    }
}

fw::Node* loadPlaced(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w, float h,
                     const CanvasScales& scales) {
    fw::Node* node = fw::LayoutReader::load(file);
    if (!node) return nullptr;
    applyScale(node, scale, scales);
    applyAlign(node, align, w, h);
    return node;
}

} // namespace

ZelkReaderManager* ZelkReaderManager::getInstance() {
    static ZelkReaderManager* instance = new ZelkReaderManager();
    return instance;
}

fw::Node* ZelkReaderManager::getNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                               float w, float h) const {
    const ZelkScreenManager* screen = ZelkScreenManager::getInstance();
    // The same w and h go into the scales and into the alignment; different sizes would put the
    // node off its mark.
    const CanvasScales scales{screen->getScreenBigScale(w, h), screen->getScreenSmallScale(w, h),
                              screen->getScreenFullScaleX(w), screen->getScreenFullScaleY(h)};
    return loadPlaced(file, align, scale, w, h, scales);
}

fw::Node* ZelkReaderManager::getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align,
                                                       SCALETYPE scale) const {
    const ZelkScreenManager* screen = ZelkScreenManager::getInstance();
    const CanvasScales scales{screen->getScreenBigScale680_1024(), screen->getScreenSmallScale680_1024(),
                              screen->getScreenFullScaleX680_1024(), screen->getScreenFullScaleY680_1024()};
    // These sizes must describe the canvas behind the ratios above, since the alignment multiplies
    // them by the chosen scale.
    return loadPlaced(file, align, scale, kPopupDesignWidth, kDesignHeight, scales);
}

fw::Node* ZelkReaderManager::getActionNodeFromStudio(const std::string& file, ALIGNTYPE align,
                                                     SCALETYPE scale, bool loop) const {
    fw::Node* node = getNodeFromStudio(file, align, scale, kDesignWidth, kDesignHeight);
    if (!node) return nullptr;
    fw::Timeline* timeline = fw::LayoutReader::loadTimeline(file);
    // A layout without a timeline is returned as a still node, which does not remove itself even
    // when loop is false.
    if (!timeline) return node;
    const fw::Playback playback = loop ? fw::Playback::Loop : fw::Playback::Once;
    timeline->gotoFrameAndPlay(0, playback);
    node->runAction(timeline);
    if (!loop) {
        // Frames divided by the frame rate give seconds. The delay starts together with the
        // timeline on the same node, so removal falls at its end; a looping node stays until
        // someone else removes it.
        const float duration =
            static_cast<float>(timeline->getDurationInFrames() / fw::kTimelineFramesPerSecond);
        node->runAction(fw::Sequence::create(fw::DelayTime::create(duration), fw::RemoveSelf::create()));
    }
    return node;
}
