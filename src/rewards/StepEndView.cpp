/*
 * Fills the view with balloon sprites that each run their own action sequence: an optional wait, a
 * rise of random length, then removal. Nothing is kept in members, so once onRun returns the
 * actions alone carry the celebration.
 */
#include "rewards/StepEndView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/scene/Sprite.h"

#include <cstdlib>
#include <vector>

namespace {
// Balloons n and n + 4 share picture n mod 4 and column n mod 4.
const char* const kBalloonPictures[] = {"stepend/qiu1.png", "stepend/qiu2.png", "stepend/qiu3.png",
                                        "stepend/qiu4.png"};
constexpr int kColumns = 4;
constexpr int kBalloons = 8;
constexpr float kBalloonScale = 2.0f;
// The second balloon of a column starts this much later.
constexpr float kSecondDelay = 0.8f;
} // namespace

StepEndView* StepEndView::create() {
    return fw::makeAutoreleased<StepEndView>();
}

void StepEndView::onRun() {
    const fw::Size window = fw::Director::getInstance().getWinSize();
    const float scale = ZelkScreenManager::getInstance()->getScreenSmallScale(kDesignWidth, kDesignHeight);
    for (int n = 0; n < kBalloons; ++n) {
        const int column = n % kColumns;
        fw::Sprite* balloon = fw::Sprite::create(kBalloonPictures[column]);
        if (!balloon) continue;
        addChild(balloon);
        balloon->setScale(kBalloonScale * scale);
        // Reads the scale back, so it has to come after setScale.
        const float halfHeight = balloon->getContentSize().height / 2.0f * balloon->getScaleY();
        // Fifths of the width leave equal margins: a 500-wide window gives x = 100, 200, 300 and
        // 400.
        const float x = window.width / 5.0f * static_cast<float>(column + 1);
        const float startY = -halfHeight;
        balloon->setPosition(x, startY);
        // 10 to 29 tenths, so 1.0 to 2.9 s.
        const float rise = static_cast<float>(std::rand() % 20 + 10) / 10.0f;
        std::vector<fw::FiniteTimeAction*> steps;
        if (n >= kColumns) steps.push_back(fw::DelayTime::create(kSecondDelay));
        // The half heights cancel out: with a window 1000 high and halfHeight 100, the move runs
        // from y = -100 to y = 1000.
        steps.push_back(fw::MoveTo::create(rise, fw::Vec2(x, window.height + halfHeight + startY)));
        steps.push_back(fw::RemoveSelf::create());
        balloon->runAction(fw::Sequence::create(steps));
    }
    ZelkSoundManager::getInstance()->onPlayEffect("hecai.mp3");
}
