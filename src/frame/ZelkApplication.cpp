#include "frame/ZelkApplication.h"

#include "frame/CURRENTSCENE.h"
#include "frame/DesignCanvas.h"
#include "frame/ZelkHostCalls.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkMain.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkViewFactory.h"
#include "fw/director/Director.h"
#include "fw/render/GLView.h"
#include "fw/scheduler/FrameRate.h"
#include "fw/storage/SettingsStore.h"

#include <chrono>
#include <memory>

namespace {

// How long the pause waits for the state to reach the disk; a lock held elsewhere is waited for about a
// second.
constexpr std::chrono::milliseconds kPauseWriteWait{1500};

} // namespace

ZelkApplication::ZelkApplication() = default;

ZelkApplication::~ZelkApplication() = default;

void ZelkApplication::initGLContextAttrs() {
    fw::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool ZelkApplication::applicationDidFinishLaunching() {
    fw::Director& director = fw::Director::getInstance();
    // Without a view from the host, the window is the design canvas.
    if (!director.getOpenGLView()) {
        director.setOpenGLView(
            std::make_unique<fw::GLView>("glimmerova", fw::Size(kDesignWidth, kDesignHeight)));
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(fw::kFrameSeconds);

    // Made once and kept for the whole run, as every later launch reuses it.
    static ZelkMain* const s_main = new ZelkMain();
    s_main->onRun();

    if (ZelkLocalManager::getInstance()->getYinSiAgree()) {
        ZelkHostCalls::get().showSplash();
        ZelkScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
    } else if (ZelkMainLayer* main = ZelkMainLayer::getInstance()) {
        main->addUINode(ZelkViewFactory::create(FrameView::Consent));
    }
    return true;
}

void ZelkApplication::applicationDidEnterBackground() {
    fw::Director::getInstance().stopAnimation();
    // The app may be ended while away: what is posted and not yet stored is written now.
    fw::SettingsStore::getInstance().flush(kPauseWriteWait);
}

void ZelkApplication::applicationWillEnterForeground() {
    fw::Director::getInstance().startAnimation();
}
