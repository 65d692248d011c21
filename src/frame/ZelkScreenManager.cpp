/*
 * Runs a scene change in two halves joined by the current scene number. changeScene calls the old
 * scene's leave handler, asks the trophy hook, stops effects and has the main and background
 * layers cleared; loadingCallBack then makes the host calls for the new scene and puts its
 * registered view into the main layer. Without a loading view both halves run within one call,
 * otherwise a sequence on that view spaces them out. View makers and hooks have to be registered
 * before the change that needs them. The remaining methods derive scales and visibility from the
 * window size and the parent chain.
 */
#include "frame/ZelkScreenManager.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkBaseView.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkHostCalls.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkSoundManager.h"
#include "frame/ZelkViewFactory.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"

#include <algorithm>

namespace {

ZelkScreenManager* s_instance = nullptr;

fw::Size windowSize() {
    return fw::Director::getInstance().getWinSize();
}

// A design size that is not positive cannot be scaled onto the window; it is left unscaled.
float ratio(float window, float design) {
    return design > 0.0f ? window / design : 1.0f;
}

// Going through the main layer's removeAllChildren also makes it forget its UINode.
void clearSceneLayers() {
    if (ZelkMainLayer* main = ZelkMainLayer::getInstance()) main->removeAllChildren();
    if (ZelkBgLayer* background = ZelkBgLayer::getInstance()) background->removeAllChildren();
}

} // namespace

ZelkScreenManager* ZelkScreenManager::getInstance() {
    if (!s_instance) s_instance = new ZelkScreenManager();
    return s_instance;
}

// The registered views and hooks go with the instance, so they have to be registered again on the
// next one.
void ZelkScreenManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// A second registration for the same number replaces the first.
void ZelkScreenManager::setSceneView(CURRENTSCENE scene, SceneView view) {
    m_sceneViews[scene] = std::move(view);
}

void ZelkScreenManager::setTrophyInterruption(std::function<bool()> interruption) {
    m_trophyInterruption = std::move(interruption);
}

void ZelkScreenManager::setFirstHomeStart(std::function<void()> start) {
    m_firstHomeStart = std::move(start);
}

void ZelkScreenManager::changeScene(CURRENTSCENE scene, bool loading) {
    // Leaving the make-up step saves the made-up face, also when the change is then refused.
    const auto leaving = m_sceneViews.find(m_currentScene);
    if (leaving != m_sceneViews.end() && leaving->second.leave) {
        // The handler must accept null, which it gets when there is no main layer or no recorded
        // view.
        ZelkMainLayer* main = ZelkMainLayer::getInstance();
        leaving->second.leave(main ? main->getUINode() : nullptr);
    }
    // A waiting trophy refuses any change but to the trophy room, and shows its award pop-up instead.
    if (scene != SCENE_TROPHY && m_trophyInterruption && m_trophyInterruption()) return;
    // Set before the build, because loadingCallBack takes the scene to build from this member. A
    // refused change returns above and keeps the old number, view and effects.
    m_currentScene = scene;
    ZelkHostCalls::get().hideBanner();

    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    if (effects) {
        // The stars stay off during the change; loadingCallBack switches them on again for the
        // home, trophy and show scenes.
        effects->setIsScreenStar(false);
        effects->removeClickHead();
        effects->removeMoveHead();
        // Also ends a loading sequence still running, so that a second change wins.
        effects->removeAllChildren();
    }
    ZelkSoundManager::getInstance()->onStopAllEffect();

    // The loading view needs the effect layer as its parent. Without that layer, or when the
    // factory makes no view, the change still happens, only at once.
    fw::Node* loadingView = loading && effects ? ZelkViewFactory::create(FrameView::Loading) : nullptr;
    if (!loadingView) {
        clearSceneLayers();
        loadingCallBack();
        return;
    }
    // Lives in the effect layer because clearSceneLayers empties the other two while the sequence
    // is running. The old view goes at 0.3 s, the new one is built at 0.3 + 0.8 = 1.1 s, and the
    // loading view removes itself at 1.2 s.
    effects->addChild(loadingView);
    // The purge follows the build, so that pictures the next scene shows too are not decoded again.
    loadingView->runAction(fw::Sequence::create(fw::DelayTime::create(0.3f),
                                                fw::CallFunc::create(clearSceneLayers),
                                                fw::DelayTime::create(0.8f), fw::CallFunc::create([] {
                                                    ZelkScreenManager::getInstance()->loadingCallBack();
                                                    fw::Director::getInstance().purgeCachedData();
                                                }),
                                                fw::DelayTime::create(0.1f), fw::RemoveSelf::create()));
}

// The buttons, the banner flag and the host calls come first and the view last. A scene number
// without a case returns from the switch, so it gets no view even if one is registered.
void ZelkScreenManager::loadingCallBack() {
    if (ZelkButtonLayer* buttons = ZelkButtonLayer::getInstance()) buttons->changeScene();
    ZelkData* data = ZelkData::getInstance();
    data->setBannerClose(false);

    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    ZelkHostCalls& host = ZelkHostCalls::get();
    switch (m_currentScene) {
    case SCENE_LOGO:
        host.onAllInit();
        break;
    case SCENE_HOME:
        host.showBanner();
        // The flag makes the music and the start hook run on the first home visit only; later
        // visits skip both.
        if (!data->getFirstHome()) {
            ZelkSoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");
            if (m_firstHomeStart) m_firstHomeStart();
            data->setFirstHome(true);
        }
        if (effects) effects->setIsScreenStar(true);
        break;
    case SCENE_SELECT_GIRL:
    case SCENE_MAP:
    case SCENE_MAKE_UP:
    case SCENE_DRESS_UP:
    case SCENE_PRINCE:
        host.showBanner();
        break;
    // These two scenes ask for an interstitial on top of the banner, on each entry.
    case SCENE_MASK:
    case SCENE_SPA:
        host.showBanner();
        host.showInterstial();
        break;
    case SCENE_PRINCE_SELECT:
        host.showBanner();
        host.showSplash();
        break;
    case SCENE_TROPHY:
    case SCENE_SHOW:
        if (effects) effects->setIsScreenStar(true);
        host.showBanner();
        break;
    default:
        return;
    }
    const auto entry = m_sceneViews.find(m_currentScene);
    // An unregistered scene or an empty maker yields null, which addUINode ignores, so the main
    // layer then gets no view.
    ZelkBaseView* view =
        entry != m_sceneViews.end() && entry->second.create ? entry->second.create() : nullptr;
    if (ZelkMainLayer* main = ZelkMainLayer::getInstance()) main->addUINode(view);
}

// The larger ratio makes the design cover the window, and one side may overflow: 768 × 1024 on a
// window of 768 × 2048 has ratios 1 and 2, giving 2.
float ZelkScreenManager::getScreenBigScale(float w, float h) const {
    const fw::Size window = windowSize();
    return std::max(ratio(window.width, w), ratio(window.height, h));
}

// The smaller ratio keeps the whole design inside the window: the same 768 × 1024 on 768 × 2048
// gives 1, leaving space above or below.
float ZelkScreenManager::getScreenSmallScale(float w, float h) const {
    const fw::Size window = windowSize();
    return std::min(ratio(window.width, w), ratio(window.height, h));
}

float ZelkScreenManager::getScreenFullScaleX(float w) const {
    return ratio(windowSize().width, w);
}

float ZelkScreenManager::getScreenFullScaleY(float h) const {
    return ratio(windowSize().height, h);
}

float ZelkScreenManager::getScreenBigScale680_1024() const {
    return getScreenBigScale(kPopupDesignWidth, kDesignHeight);
}

float ZelkScreenManager::getScreenSmallScale680_1024() const {
    return getScreenSmallScale(kPopupDesignWidth, kDesignHeight);
}

float ZelkScreenManager::getScreenFullScaleX680_1024() const {
    return getScreenFullScaleX(kPopupDesignWidth);
}

float ZelkScreenManager::getScreenFullScaleY680_1024() const {
    return getScreenFullScaleY(kDesignHeight);
}

// Walks up to the root and multiplies: a node at 0.5 in a parent at 1.2 under an unscaled root
// gives 0.6. Null gives 1.
float ZelkScreenManager::getScreenNodeScaleX(const fw::Node* node) const {
    float scale = 1.0f;
    for (; node; node = node->getParent())
        scale *= node->getScaleX();
    return scale;
}

float ZelkScreenManager::getScreenNodeScaleY(const fw::Node* node) const {
    float scale = 1.0f;
    for (; node; node = node->getParent())
        scale *= node->getScaleY();
    return scale;
}

// Starts at the parent, so a hidden node under visible ancestors still counts as visible, as does
// a node without a parent. Null gives false.
bool ZelkScreenManager::getScreenNodeVisible(const fw::Node* node) const {
    if (!node) return false;
    for (const fw::Node* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent())
        if (!ancestor->isVisible()) return false;
    return true;
}
