/*
 * Centres one picture in the window and hangs a bobbing crown and a row of dots on it. As children
 * of the picture they follow its scale and position, so only the picture has to be fitted to the
 * screen. All movement comes from endless actions started once in onRun; nothing has to be updated
 * or stopped by hand.
 */
#include "scenes/LoadingView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkScreenManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/EaseActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/scene/Sprite.h"

namespace {

// Places on the 768 x 1024 loading picture, which carries the moving parts as its children.
constexpr float kCrownX = 384.0f;
constexpr float kCrownY = 594.0f;
constexpr float kFirstDotX = 264.0f;
// Five dots at this step stand at x = 264, 324, 384, 444 and 504, a row centred below the crown.
constexpr float kDotStep = 60.0f;
constexpr float kDotY = 314.0f;
constexpr int kDotCount = 5;

constexpr float kCrownBob = 16.0f;
constexpr float kCrownTilt = 6.0f;
constexpr float kCrownHalfPeriod = 0.4f;
// One dot after the other lights up: a wave that runs along the row about once a second, so that even the
// 1.2 s of one scene change shows it moving.
constexpr float kDotDelay = 0.12f;
constexpr float kDotLightUp = 0.12f;
constexpr float kDotFade = 0.24f;
// 0.12 * 5 + 0.12 + 0.24 = 0.96 s, shared by all dots so that the wave keeps its order. The last
// dot starts at 0.48 s and is dim again at 0.84 s, which leaves its closing wait positive.
constexpr float kDotPeriod = kDotDelay * kDotCount + kDotLightUp + kDotFade;
constexpr uint8_t kDotDimOpacity = 90;
constexpr float kDotLitScale = 1.35f;

void bobCrown(fw::Sprite* crown) {
    crown->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::EaseSineInOut::create(fw::MoveBy::create(kCrownHalfPeriod, {0.0f, kCrownBob})),
        fw::EaseSineInOut::create(fw::MoveBy::create(kCrownHalfPeriod, {0.0f, -kCrownBob})))));
    // Starting at one end of the tilt makes the first swing as wide as all later ones. The bob and
    // the tilt drive different properties, so the two actions can run side by side.
    crown->setRotation(-kCrownTilt);
    crown->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::EaseSineInOut::create(fw::RotateTo::create(kCrownHalfPeriod, kCrownTilt)),
        fw::EaseSineInOut::create(fw::RotateTo::create(kCrownHalfPeriod, -kCrownTilt)))));
}

void lightDot(fw::Sprite* dot, int index) {
    dot->setOpacity(kDotDimOpacity);
    const float before = kDotDelay * static_cast<float>(index);
    // The waits before and after the flash fill each round up to the common period. For index 2
    // that is 0.24 + 0.12 + 0.24 + 0.36 = 0.96 s.
    dot->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::DelayTime::create(before),
        fw::Spawn::create(fw::FadeTo::create(kDotLightUp, 255),
                          fw::ScaleTo::create(kDotLightUp, kDotLitScale)),
        fw::Spawn::create(fw::FadeTo::create(kDotFade, kDotDimOpacity), fw::ScaleTo::create(kDotFade, 1.0f)),
        fw::DelayTime::create(kDotPeriod - before - kDotLightUp - kDotFade))));
}

} // namespace

LoadingView* LoadingView::create() {
    return fw::makeAutoreleased<LoadingView>();
}

void LoadingView::onRun() {
    const fw::Size window = fw::Director::getInstance().getWinSize();
    fw::Sprite* picture = fw::Sprite::create("loading.png");
    if (!picture) return;
    addChild(picture);
    picture->setPosition(window.width / 2.0f, window.height / 2.0f);
    picture->setScale(ZelkScreenManager::getInstance()->getScreenBigScale(kDesignWidth, kDesignHeight));
    if (fw::Sprite* crown = fw::Sprite::create("loading_crown.png")) {
        crown->setPosition(kCrownX, kCrownY);
        picture->addChild(crown);
        bobCrown(crown);
    }
    for (int i = 0; i < kDotCount; ++i) {
        fw::Sprite* dot = fw::Sprite::create("loading_dian.png");
        // A dot that fails to load leaves a gap; the others keep their place and timing, as both
        // come from the index.
        if (!dot) continue;
        dot->setPosition(kFirstDotX + kDotStep * static_cast<float>(i), kDotY);
        picture->addChild(dot);
        lightDot(dot, i);
    }
}

bool LoadingView::onTouchBegan(fw::Touch*, fw::Event*) {
    return true;
}
