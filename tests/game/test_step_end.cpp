// The step-end celebration: eight balloons in four columns rising from below the window to its top edge.
#include "support/GameHarness.h"

#include "frame/ZelkMainLayer.h"
#include "fw/director/Director.h"
#include "fw/image/TextureCache.h"
#include "fw/scene/Sprite.h"
#include "rewards/StepEndView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const fw::Size kWindow(1080, 1920);
constexpr float kSmall = 1080.0f / 768.0f;

// Keeps the order of the children, which the test leans on: entry n is taken as balloon n, so n %
// 4 gives its column and entries 4 to 7 are the late ones.
std::vector<fw::Sprite*> balloonsOf(const StepEndView* view) {
    std::vector<fw::Sprite*> balloons;
    for (fw::Node* child : view->getChildren())
        if (auto* sprite = dynamic_cast<fw::Sprite*>(child)) balloons.push_back(sprite);
    return balloons;
}

TEST(StepEnd, EightBalloonsInFourColumnsRiseToTheTopAndAreGoneBy3Point7Seconds) {
    GameHarness game{kWindow};
    game.stepSeconds(3.0);
    std::srand(11);
    std::vector<float> rise;
    for (int n = 0; n < 8; ++n)
        rise.push_back(float(std::rand() % 20 + 10) / 10.0f);
    // The same seed again rewinds rand(), so the view draws the values just stored, from 1.0 to
    // 2.9 s. Another rand() call before the view's own draws would shift them.
    std::srand(11);
    StepEndView* view = StepEndView::create();
    ZelkMainLayer::getInstance()->addChild(view, 10);
    EXPECT_EQ(game.getPlayedEffects().back(), "hecai.mp3");

    const std::vector<fw::Sprite*> balloons = balloonsOf(view);
    ASSERT_EQ(balloons.size(), 8u);
    fw::TextureCache& cache = fw::Director::getInstance().getTextureCache();
    for (int n = 0; n < 8; ++n) {
        fw::Sprite* balloon = balloons[std::size_t(n)];
        const int column = n % 4;
        EXPECT_EQ(balloon->getTexture(), cache.addImage("stepend/qiu" + std::to_string(column + 1) + ".png"));
        EXPECT_FLOAT_EQ(balloon->getScaleX(), 2.0f * kSmall);
        EXPECT_FLOAT_EQ(balloon->getPositionX(), kWindow.width / 5.0f * float(column + 1));
        EXPECT_FLOAT_EQ(balloon->getPositionY(),
                        -balloon->getContentSize().height / 2.0f * balloon->getScaleY());
    }
    // A balloon leaves the view when its rise ends, so a RefPtr keeps it readable.
    const fw::RefPtr<fw::Sprite> firstLate(balloons[4]);
    const float lateStart = firstLate->getPositionY();
    // 47 frames are 0.783 s, just short of the wait; two more make 0.817 s.
    game.stepFrames(47);
    EXPECT_FLOAT_EQ(firstLate->getPositionY(), lateStart) << "the second of a column waits 0.8 s";
    EXPECT_GT(balloons[0]->getPositionY(), lateStart);
    game.stepFrames(2);
    EXPECT_GT(firstLate->getPositionY(), lateStart);

    // Each balloon is gone when its own rise ends, its centre then on the top edge.
    const fw::RefPtr<fw::Sprite> first(balloons[0]);
    // 49 frames have run, so this stops one frame before the rise ends and the next two step
    // across the end.
    game.stepSeconds(rise[0] - 49.0 / 60.0 - 1.0 / 60.0);
    EXPECT_EQ(first->getParent(), view);
    game.stepFrames(2);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FLOAT_EQ(first->getPositionY(), kWindow.height);
    // Brings the total to 3.7 s plus one frame: the wait of 0.8 s and the longest possible rise of
    // 2.9 s.
    game.stepSeconds(3.7 - rise[0]);
    EXPECT_TRUE(balloonsOf(view).empty());
}

} // namespace
