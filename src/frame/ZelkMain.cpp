/*
 * Boots the frame in a fixed order: search paths, stored state, running scene, layers, banner
 * placeholders, and last the host's banner call. The stored state is read before any layer is
 * created here, so whatever they build finds it in memory.
 */
#include "frame/ZelkMain.h"

#include "frame/ZelkBgLayer.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkHostCalls.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkUiLayer.h"
#include "fw/director/Director.h"
#include "fw/io/FileUtils.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"

void ZelkMain::onRun() {
    fw::FileUtils& files = fw::FileUtils::getInstance();
    files.addSearchPath("common");
    files.addSearchPath("sound");
    files.addSearchPath("particle");

    ZelkLocalManager::getInstance()->onReadLocal();

    fw::Director& director = fw::Director::getInstance();
    fw::Scene* scene = fw::Scene::create();
    if (!scene) return;
    director.runWithScene(scene);

    // All layers get z-order 0, so their order here decides the stacking, with the effect layer
    // last; one whose init failed is null and is skipped.
    fw::Node* layers[] = {ZelkBgLayer::getInstance(), ZelkMainLayer::getInstance(),
                          ZelkButtonLayer::getInstance(), ZelkUiLayer::getInstance(),
                          ZelkEffectLayer::getInstance()};
    for (fw::Node* layer : layers)
        if (layer) scene->addChild(layer, 0);

    const fw::Size window = director.getWinSize();
    const float bannerHeight = ZelkHostCalls::get().getBannerHeight();
    if (fw::Sprite* strip = fw::Sprite::create("hei.png")) {
        strip->setAnchorPoint(fw::Vec2(0.5f, 1.0f));
        strip->setPosition(window.width * 0.5f, window.height);
        strip->setName("banner_bg");
        // The height follows the host's answer: 0, as given when no host is installed, flattens
        // the strip to nothing.
        strip->setScale(window.width * 0.1f, bannerHeight * 0.1f);
        scene->addChild(strip, 0);
        strip->setVisible(false);
    }
    if (fw::Sprite* marker = fw::Sprite::create("ads.png")) {
        marker->setAnchorPoint(fw::Vec2(0.5f, 0.0f));
        // Anchored at its bottom edge on the banner's lower edge: a window 1024 high with a banner
        // of 100 puts it at y = 924.
        marker->setPosition(window.width * 0.5f, window.height - bannerHeight);
        scene->addChild(marker, 0);
        marker->setName("__ads");
        marker->setVisible(false);
    }

    ZelkHostCalls::get().setBannerY();
}
