/*
 * Switches the game from scene to scene and computes how a design canvas scales to the window.
 * changeScene saves, checks for a refusal, records the target and clears the effects, then builds
 * the scene at once or behind a loading view. Both ways end in loadingCallBack, which reads the
 * recorded target and hands the new view to the main layer. The delayed steps run as an action on
 * the loading view, so removing that view cancels them. The scale methods read the window size
 * afresh on each call.
 */
#include "frame/ZelkScreenManager.h"

#include "bridge/ZelkSDKManager.h"
#include "care/MaskView.h"
#include "care/SpaView.h"
#include "frame/DesignCanvas.h"
#include "frame/ZelkBaseView.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "scenes/HomeView.h"
#include "scenes/LoadingView.h"
#include "scenes/LogoView.h"
#include "scenes/MapView.h"
#include "scenes/PrinceSelectView.h"
#include "scenes/SelectGirlView.h"
#include "scenes/ShowView.h"
#include "scenes/TrophyManager.h"
#include "scenes/TrophyView.h"
#include "services/AppManager.h"
#include "wardrobe/DressUpView.h"
#include "wardrobe/MakeUpView.h"
#include "wardrobe/PrinceView.h"

#include <algorithm>

namespace {

// Owned here, unlike the layers' pointers: it lives until destroyInstance deletes it.
ZelkScreenManager* s_instance = nullptr;

fw::Size windowSize() {
    return fw::Director::getInstance().getWinSize();
}

// A design size that is not positive cannot be scaled onto the window; it is left unscaled.
float ratio(float window, float design) {
    return design > 0.0f ? window / design : 1.0f;
}

// Emptying the main layer also clears its UINode. The button, UI and effect layers keep their
// children.
void clearSceneLayers() {
    if (ZelkMainLayer* main = ZelkMainLayer::getInstance()) main->removeAllChildren();
    if (ZelkBgLayer* background = ZelkBgLayer::getInstance()) background->removeAllChildren();
}

} // namespace

ZelkScreenManager* ZelkScreenManager::getInstance() {
    if (!s_instance) s_instance = new ZelkScreenManager();
    return s_instance;
}

// May be called without an instance, as deleting null does nothing. A later getInstance starts
// with a new object, which does not know the former scene.
void ZelkScreenManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// From the make-up step to the map with loading, the face is saved and the target recorded at
// once. The old view goes after 0.3 s, the map is built at 1.1 s, and the loading view leaves at
// 1.2 s.
void ZelkScreenManager::changeScene(CURRENTSCENE scene, bool loading) {
    // Leaving the make-up step saves the made-up face, also when the change is then refused. During the
    // loading into the step the main layer still holds the old view, or none: only a make-up view is saved.
    if (m_currentScene == SCENE_MAKE_UP) {
        ZelkMainLayer* main = ZelkMainLayer::getInstance();
        // A missing layer, an empty UINode and a view of another type all give null here and save
        // nothing.
        if (auto* makeUp = dynamic_cast<MakeUpView*>(main ? main->getUINode() : nullptr)) makeUp->onSaveFace();
    }
    // A waiting trophy refuses any change but to the trophy room, and shows its award pop-up instead.
    if (scene != SCENE_TROPHY && TrophyManager::getInstance()->getIsOpenTrophy()) return;
    // Has to be set before the build, because loadingCallBack takes no argument and switches on
    // it. While loading runs, it is ahead of what the main layer shows.
    m_currentScene = scene;
    ZelkSDKManager::hideBanner();

    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    if (effects) {
        // Switched off first, so that the tick adds no stars during the change. The scenes that
        // want them turn the flag on again in loadingCallBack.
        effects->setIsScreenStar(false);
        effects->removeClickHead();
        effects->removeMoveHead();
        // Also ends a loading sequence still running, so that a second change wins.
        effects->removeAllChildren();
    }
    ZelkSoundManager::getInstance()->onStopAllEffect();

    // Null when no loading is asked for, when there is no effect layer or when the view cannot be
    // made. The change then happens at once, without the cache purge.
    LoadingView* loadingView = loading && effects ? LoadingView::create() : nullptr;
    if (!loadingView) {
        clearSceneLayers();
        loadingCallBack();
        return;
    }
    // Placed in the effect layer because clearSceneLayers empties the main layer midway; there the
    // view would be removed with the rest of its sequence.
    effects->addChild(loadingView);
    // The purge follows the build, so that pictures the next scene shows too are not decoded again.
    loadingView->runAction(fw::Sequence::create(
        fw::DelayTime::create(0.3f), fw::CallFunc::create(clearSceneLayers), fw::DelayTime::create(0.8f),
        fw::CallFunc::create([] {
            // Fetched when the step runs and not captured, so the step does not hold a pointer to
            // a manager deleted in the meantime.
            ZelkScreenManager::getInstance()->loadingCallBack();
            fw::Director::getInstance().purgeCachedData();
        }),
        fw::DelayTime::create(0.1f), fw::RemoveSelf::create()));
}

// Expects the main and background layers to be empty already, and changeScene to have hidden the
// banner and stopped the stars.
void ZelkScreenManager::loadingCallBack() {
    if (ZelkButtonLayer* buttons = ZelkButtonLayer::getInstance()) buttons->changeScene();
    ZelkData* data = ZelkData::getInstance();
    data->setBannerClose(false);

    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    ZelkBaseView* view = nullptr;
    // Each case turns on what its scene needs and creates the view. All but SCENE_LOGO show the
    // banner again.
    switch (m_currentScene) {
    case SCENE_LOGO:
        ZelkSDKManager::onAllInit();
        view = LogoView::create();
        break;
    case SCENE_HOME:
        ZelkSDKManager::showBanner();
        // The music and the AppManager calls belong to the first visit. ZelkLocalManager does not
        // store this flag, so later visits skip them because of the value in memory.
        if (!data->getFirstHome()) {
            ZelkSoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");
            AppManager* apps = AppManager::getInstance();
            apps->addTuiChuAppHttp();
            apps->addXinAppHttp();
            apps->addHuoBaoAppHttp();
            apps->addChaPinAppHttp();
            data->setFirstHome(true);
        }
        if (effects) effects->setIsScreenStar(true);
        view = HomeView::create();
        break;
    case SCENE_SELECT_GIRL:
        ZelkSDKManager::showBanner();
        view = SelectGirlView::create();
        break;
    case SCENE_MAP:
        ZelkSDKManager::showBanner();
        view = MapView::create();
        break;
    case SCENE_MAKE_UP:
        ZelkSDKManager::showBanner();
        view = MakeUpView::create();
        break;
    case SCENE_DRESS_UP:
        ZelkSDKManager::showBanner();
        view = DressUpView::create();
        break;
    case SCENE_PRINCE:
        ZelkSDKManager::showBanner();
        view = PrinceView::create();
        break;
    case SCENE_MASK:
        ZelkSDKManager::showBanner();
        ZelkSDKManager::showInterstial();
        view = MaskView::create();
        break;
    case SCENE_SPA:
        ZelkSDKManager::showBanner();
        ZelkSDKManager::showInterstial();
        view = SpaView::create();
        break;
    case SCENE_PRINCE_SELECT:
        ZelkSDKManager::showBanner();
        ZelkSDKManager::showSplash();
        view = PrinceSelectView::create();
        break;
    case SCENE_TROPHY:
        if (effects) effects->setIsScreenStar(true);
        ZelkSDKManager::showBanner();
        view = TrophyView::create();
        break;
    case SCENE_SHOW:
        if (effects) effects->setIsScreenStar(true);
        ZelkSDKManager::showBanner();
        view = ShowView::create();
        break;
    // A value without a case adds no view, and the main layer stays empty.
    default:
        return;
    }
    // A view that could not be created is null, which addUINode ignores.
    if (ZelkMainLayer* main = ZelkMainLayer::getInstance()) main->addUINode(view);
}

// The larger ratio makes the canvas cover the window. For 768 × 1024 in 1080 × 1920 the ratios are
// 1.40625 and 1.875; the result 1.875 makes it 1440 wide, 360 more than fits.
float ZelkScreenManager::getScreenBigScale(float w, float h) const {
    const fw::Size window = windowSize();
    return std::max(ratio(window.width, w), ratio(window.height, h));
}

// The smaller ratio keeps the whole canvas visible. In the same window it is 1.40625, which makes
// the canvas 1440 high and leaves 480 free.
float ZelkScreenManager::getScreenSmallScale(float w, float h) const {
    const fw::Size window = windowSize();
    return std::min(ratio(window.width, w), ratio(window.height, h));
}

// Looks at one axis alone, so using it together with the Y variant can change the proportions.
float ZelkScreenManager::getScreenFullScaleX(float w) const {
    return ratio(windowSize().width, w);
}

float ZelkScreenManager::getScreenFullScaleY(float h) const {
    return ratio(windowSize().height, h);
}

// The 680 × 1024 variants pass the narrower pop-up width and the common height to the general
// methods, so the rounding and the rule for bad sizes stay the same.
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

// Multiplies the node's own scale by those of all its ancestors: 0.5 inside a parent of 1.5 under
// a root of 1 gives 0.75. Null gives 1. Rotation is not taken into account.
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

// Asks whether the ancestors are all visible; the node's own flag plays no part. One hidden
// ancestor is enough for false, a node without a parent gives true and null gives false.
bool ZelkScreenManager::getScreenNodeVisible(const fw::Node* node) const {
    if (!node) return false;
    for (const fw::Node* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent())
        if (!ancestor->isVisible()) return false;
    return true;
}
