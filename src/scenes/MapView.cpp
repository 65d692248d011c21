/*
 * Turns a tap on a map step into a scene change. onTouchBegan stores the step hit as the click
 * node, and onTouchEnded hands over to onSeleteScene, which plays the step's bounce and then
 * changes to the scene that kSteps gives for its name. The click node stays set throughout, which
 * is what blocks further taps.
 */
#include "scenes/MapView.h"

#include "frame/ZelkBgLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/EaseActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"
#include "services/PingFenManager.h"

#include <array>
#include <utility>

namespace {

// Sizes the table and bounds the hit test over "step1" to "step7". Raise it together with a new
// row: an unfilled row would hold a null name, which getStepScene must not compare.
constexpr int kStepCount = 7;

constexpr std::array<std::pair<const char*, CURRENTSCENE>, kStepCount> kSteps{{
    {"step1", SCENE_MASK},
    {"step2", SCENE_SPA},
    {"step3", SCENE_MAKE_UP},
    {"step4", SCENE_DRESS_UP},
    {"step5", SCENE_PRINCE_SELECT},
    {"step6", SCENE_SHOW},
    {"step7", SCENE_TROPHY},
}};

} // namespace

MapView* MapView::create() {
    return fw::makeAutoreleased<MapView>();
}

CURRENTSCENE MapView::getStepScene(const std::string& name) {
    for (const auto& [stepName, scene] : kSteps)
        if (name == stepName) return scene;
    // An unknown name gives the enum's zero value rather than an error.
    return CURRENTSCENE{};
}

void MapView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* background =
            reader->getActionNodeFromStudio("ditu_bj.csb", ALIGN_CENTER, SCALE_BIG, true)) {
        setUIBgNode(background);
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(background);
    }
    if (fw::Node* foreground = reader->getActionNodeFromStudio("ditu.csb", ALIGN_CENTER, SCALE_SMALL, true)) {
        setUINode(foreground);
        addChild(foreground);
    }
    onShowHui();
    PingFenManager::getInstance()->check_add_pingfen();
}

void MapView::onShowHui() {
    if (!getUINode()) return;
    // Only steps 2 to 6 are looked up, under names such as "step2hui"; one that is missing is
    // skipped.
    for (int n = 2; n <= 6; ++n)
        if (fw::Node* grey = getUINode()->getChildByName("step" + std::to_string(n) + "hui"))
            grey->setVisible(false);
}

bool MapView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    // A step already under way keeps the map from starting a second scene change.
    if (getClickNode() || !touch || !getUINode()) return false;
    // The lowest-numbered step wins where two overlap.
    for (int n = 1; n <= kStepCount; ++n) {
        fw::Node* step = getUINode()->getChildByName("step" + std::to_string(n));
        if (getIsClickNode(step, touch->getLocation())) {
            setClickNode(step);
            return true;
        }
    }
    return false;
}

void MapView::onTouchEnded(fw::Touch*, fw::Event*) {
    onSeleteScene();
}

void MapView::onSeleteScene() {
    fw::Node* step = getClickNode();
    if (!step) return;
    ZelkSoundManager::getInstance()->onPlayEffect("lingling.mp3");
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
        effects->addParticle("xuanzhuan.plist", step);
    // Read while the step is at rest, since the click node lets no second bounce start; the bounce
    // ends on this same scale, so repeated visits don't make it grow.
    const float scale = step->getScale();
    const CURRENTSCENE scene = getStepScene(step->getName());
    // Two legs of 0.4 s put the scene change 0.8 s after the tap.
    step->runAction(fw::Sequence::create(fw::EaseBackOut::create(fw::ScaleTo::create(0.4f, scale * 1.1f)),
                                         fw::EaseBackOut::create(fw::ScaleTo::create(0.4f, scale)),
                                         fw::CallFunc::create([this, scene] {
                                             ZelkScreenManager* screen = ZelkScreenManager::getInstance();
                                             // The check after this relies on the current scene
                                             // being updated by the time changeScene returns.
                                             screen->changeScene(scene, true);
                                             // A refused change (a trophy is waiting) leaves the map usable.
                                             if (screen->getCurrentScene() != scene) setClickNode(nullptr);
                                         })));
}
