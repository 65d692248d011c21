// The show scene on the built pack: both characters dressed from the game state, dragged and mirrored, the
// bursts of big stars, the blinking prince and the guess-you-like pop-up over the paused scene.
#include "support/GameHarness.h"
#include "support/PackCopy.h"

#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/render/GLView.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "scenes/ShowView.h"
#include "services/CaiNiXiHuanView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Boots the whole game on its content pack, switches it to the show scene and steps it by frames
// and seconds while fingers tap and drag. The fixture's enter() builds the scene and finds its
// view, and closePopUp() removes the view that holds the scene paused, so tests of movement,
// blinking or bursts call both in that order. The two free helpers read what is on screen: the
// pop-up from the running scene, the bursts from the shared effect layer. The look is read from
// the ZelkData singleton as the scene is built, so a test sets it before enter().
CaiNiXiHuanView* popUp() {
    for (fw::Node* child : fw::Director::getInstance().getRunningScene()->getChildren())
        if (auto* view = dynamic_cast<CaiNiXiHuanView*>(child)) return view;
    return nullptr;
}

int daXingBursts() {
    int bursts = 0;
    // The layer holds stars and other effects too, so a child counts only if it is a particle
    // system loaded from daxing.plist. The comparison adds 1 or 0.
    for (const fw::Node* child : ZelkEffectLayer::getInstance()->getChildren())
        if (const auto* particle = dynamic_cast<const fw::ParticleSystem*>(child))
            bursts += particle->getFile() == "daxing.plist";
    return bursts;
}

class ShowScene : public ::testing::Test {
protected:
    // With the default argument this is also the default constructor that TEST_F needs, while a
    // derived fixture can hand over other options before the game member boots.
    explicit ShowScene(const GameHarnessOptions& options = {}) : game(options) {}

    void SetUp() override { game.stepSeconds(3.0); }

    // Returns void because the ASSERT macros leave the function with a bare return. The one frame
    // after the scene change is enough for the main layer to hold the new view.
    void enter() {
        ZelkScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
        game.stepFrames(1);
        view = dynamic_cast<ShowView*>(ZelkMainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr);
    }
    // The pop-up gets 0.6 s before the tap and 0.6 s after it, and its presence is checked in
    // between, so a pop-up that never opened cannot pass as a closed one.
    void closePopUp() {
        game.stepSeconds(0.6);
        ASSERT_NE(popUp(), nullptr);
        fw::Node* close = popUp()->getUINode()->getChildByName("bg")->getChildByName("btn_close");
        game.tap(GameHarness::getWorldCenter(*close));
        game.stepSeconds(0.6);
        ASSERT_EQ(popUp(), nullptr);
    }

    // Looks the node up at each call, so it needs the view that enter() stores.
    fw::Node* character(const char* name) const { return view->getUINode()->getChildByName(name); }
    fw::Node* part(const char* root, const char* name) const { return character(root)->getChildByName(name); }
    fw::Vec2 centreOf(const char* name) const { return GameHarness::getWorldCenter(*character(name)); }

    GameHarness game;
    ShowView* view = nullptr;
};

TEST_F(ShowScene, TheGuessYouLikePopUpHoldsTheSceneStillUntilItIsClosed) {
    enter();
    CaiNiXiHuanView* open = popUp();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->getPausedView(), view);
    fw::Node* girl = character("girl");
    // Mirroring flips the sign of the x scale, so the tests compare with the scale read at the
    // start and not with a fixed number.
    const float scale = girl->getScaleX();
    game.stepSeconds(0.6);
    game.tap(centreOf("girl"));
    // Four seconds are more than two blink cycles of 1.9 s, so lids and bursts that stay away show
    // a real pause and not just a short wait.
    game.stepSeconds(4.0);
    EXPECT_EQ(girl->getScaleX(), scale) << "the pop-up takes the touches";
    EXPECT_EQ(daXingBursts(), 0) << "no bursts while the scene is paused";
    EXPECT_FALSE(part("man", "yanpi")->isVisible()) << "no blinking either";

    closePopUp();
    // Two frames are enough: the first burst comes as soon as the scene runs again, not after a
    // full interval.
    game.stepFrames(2);
    EXPECT_EQ(daXingBursts(), 1);
    game.tap(centreOf("girl"));
    EXPECT_EQ(girl->getScaleX(), -scale) << "nothing of the pop-up is left in the way";
}

TEST_F(ShowScene, ATapMirrorsACharacterADragMovesItAndATouchElsewhereIsNotClaimed) {
    enter();
    closePopUp();
    fw::Node* girl = character("girl");
    fw::Node* man = character("man");
    const float girlScale = girl->getScaleX();
    const float manScale = man->getScaleX();

    game.tap(centreOf("girl"));
    EXPECT_EQ(girl->getScaleX(), -girlScale);
    // Measured again after the tap, because mirroring may shift the centre of the box.
    const fw::Vec2 before = centreOf("girl");
    // The offset is 9 across and 10 down, about 13.5 in a straight line, yet it still taps. The
    // limit of 10 therefore holds for each axis and not for the distance. This second tap turns
    // the girl back from -girlScale to girlScale.
    game.drag(before, before + fw::Vec2(9, -10), 3);
    EXPECT_EQ(girl->getScaleX(), girlScale) << "a finger that stays within 10 points taps";
    EXPECT_EQ(man->getScaleX(), manScale);

    const fw::Vec2 start = centreOf("man");
    game.drag(start, start + fw::Vec2(-40, 120), 10);
    EXPECT_EQ(man->getScaleX(), manScale) << "a drag does not mirror";
    // The character follows the finger by the same offset in window points, whatever scale its
    // parent has; half a point is left for rounding.
    const fw::Vec2 moved = centreOf("man") - start;
    EXPECT_NEAR(moved.x, -40.0f, 0.5f);
    EXPECT_NEAR(moved.y, 120.0f, 0.5f);

    // Dragged far out, the girl keeps her centre in the window, to be touched again.
    game.drag(centreOf("girl"), fw::Vec2(-600, -600), 10);
    const fw::Vec2 kept = centreOf("girl");
    EXPECT_GE(kept.x, 0.0f);
    EXPECT_GE(kept.y, 0.0f);
    // The tap at the kept centre proves more than the two bounds do: the girl still claims touches
    // there, and her scale changes sign once more.
    game.tap(kept);
    EXPECT_EQ(girl->getScaleX(), -girlScale);

    const fw::Vec2 elsewhere(760, 1010);
    // First makes sure that the point lies outside both characters, or the refusal below would say
    // nothing. A bounding box is in the parent's space, so the window point is converted through
    // the parent.
    ASSERT_FALSE(girl->getBoundingBox().containsPoint(girl->getParent()->convertToNodeSpace(elsewhere)));
    ASSERT_FALSE(man->getBoundingBox().containsPoint(man->getParent()->convertToNodeSpace(elsewhere)));
    fw::Touch touch(0, elsewhere);
    // Calls the handler directly, since its return value is what tells whether the touch is
    // claimed.
    EXPECT_FALSE(view->onTouchBegan(&touch, nullptr));
}

TEST_F(ShowScene, TheCharactersWearTheChosenLookWithTheirOwnPictures) {
    ZelkData* data = ZelkData::getInstance();
    data->setGirlNum(3);
    data->setManNum(2);
    data->setXiangLian(3);
    data->setShouChi(2);
    // Zero in a slot means nothing is worn there, and the slot's node then has no child picture.
    data->setWaZi(0);
    data->setLianYiQun(7);
    data->setManShangYi(5);
    data->setManXiaYi(0);
    data->setManXieZi(0);
    data->setManJinXiaYi(2);
    data->setManChangXieZi(3);
    data->setManShouChi(4);
    enter();

    EXPECT_EQ(GameHarness::getTextureName(part("girl", "shenti")), "4/1/shenti3.png");
    EXPECT_EQ(GameHarness::getTextureName(part("girl", "face")), "4/1/tou3.png");
    // The prince's number comes first and the part second: with ManNum 2 the body is shenti2_4,
    // the arm node shows shenti2_1, the eyes shenti2_3 and the lids shenti2_2.
    EXPECT_EQ(GameHarness::getTextureName(part("man", "shenti")), "5/3/shenti2_4.png");
    EXPECT_EQ(GameHarness::getTextureName(part("man", "shou")), "5/3/shenti2_1.png");
    EXPECT_EQ(GameHarness::getTextureName(part("man", "yanjing")), "5/3/shenti2_3.png");
    EXPECT_EQ(GameHarness::getTextureName(part("man", "yanpi")), "5/3/shenti2_2.png");

    const std::vector<std::string> none;
    EXPECT_EQ(GameHarness::getChildTextures(part("girl", "xianglian")),
              std::vector<std::string>{"4/3/xianglian3.png"});
    EXPECT_EQ(GameHarness::getChildTextures(part("girl", "shouchi")),
              std::vector<std::string>{"4/3/shouchi2.png"});
    EXPECT_EQ(GameHarness::getChildTextures(part("girl", "lianyiqun")),
              std::vector<std::string>{"4/3/yifu7.png"});
    EXPECT_EQ(GameHarness::getChildTextures(part("girl", "wazi")), none);
    EXPECT_EQ(GameHarness::getChildTextures(part("man", "shangyi")),
              std::vector<std::string>{"5/2/shangyi5.png"});
    // One top fills two nodes: number 5 gives shangyi5.png in front and shangyi5_hou.png in the
    // node for the back.
    EXPECT_EQ(GameHarness::getChildTextures(part("man", "shangyi_hou")),
              std::vector<std::string>{"5/2/shangyi5_hou.png"});
    EXPECT_EQ(GameHarness::getChildTextures(part("man", "jinxiayi")),
              std::vector<std::string>{"5/2/changku2.png"});
    EXPECT_EQ(GameHarness::getChildTextures(part("man", "changxiezi")),
              std::vector<std::string>{"5/2/changxue3.png"});
    EXPECT_EQ(GameHarness::getChildTextures(part("man", "xiayi")), none);
    EXPECT_EQ(GameHarness::getChildTextures(part("man", "shouchi")),
              std::vector<std::string>{"5/2/shouchi4.png"});
}

TEST_F(ShowScene, ThePrinceBlinks) {
    enter();
    closePopUp();
    fw::Node* eyes = part("man", "yanjing");
    fw::Node* lids = part("man", "yanpi");
    int closedFrames = 0;
    // Six closed frames for 0.1 s mean 60 frames a second, so 120 frames are 2 s. That is just
    // over one cycle of 1.9 s and holds one whole blink.
    for (int frame = 0; frame < 120; ++frame) {
        game.stepFrames(1);
        // Exactly one of the two nodes shows in each frame; both or neither would be a face with a
        // gap or with lids over open eyes.
        ASSERT_NE(eyes->isVisible(), lids->isVisible()) << "frame " << frame;
        closedFrames += lids->isVisible();
    }
    EXPECT_EQ(closedFrames, 6) << "closed for 0.1 s of each 1.9 s";
}

TEST_F(ShowScene, BurstsThatHaveDiedOutGoAndAWindowWithoutAreaGetsNone) {
    enter();
    closePopUp();
    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    int most = 0;
    std::size_t mostChildren = 0;
    for (int second = 0; second < 60; ++second) {
        game.stepSeconds(1.0);
        // A maximum of exactly 1 says two things: bursts did come during the minute, and no two
        // were alive at a sampled second.
        most = std::max(most, daXingBursts());
        mostChildren = std::max(mostChildren, effects->getChildren().size());
    }
    EXPECT_EQ(most, 1) << "each burst is gone before the next one";
    EXPECT_LT(mostChildren, 100u) << "stars and bursts alike remove themselves";

    fw::GLView* window = fw::Director::getInstance().getOpenGLView();
    const fw::Size size = window->getFrameSize();
    // The middle size has an area on paper, 0.5 by 1024, but not one whole pixel across, so it
    // counts as empty like the two with a zero.
    for (const fw::Size& empty : {fw::Size(0, 0), fw::Size(0.5f, 1024), fw::Size(768, 0)}) {
        window->setFrameSize(empty);
        // Long enough for the burst of the round before to die and for a new one to fall due.
        game.stepSeconds(3.5);
        EXPECT_EQ(daXingBursts(), 0);
        for (const fw::Node* child : effects->getChildren())
            EXPECT_NE(GameHarness::getTextureName(child), "xingxing.png") << "no star either";
        // Restoring the size inside the loop lets each empty size start from a working window with
        // a burst alive.
        window->setFrameSize(size);
        game.stepSeconds(3.0);
        EXPECT_EQ(daXingBursts(), 1) << "bursts start again with the window";
    }
}

// The head of girl 2 is smaller than the head the layout starts with.
GameHarnessOptions smallHeadOptions(PackCopy& pack) {
    fw::Image head;
    head.initWithSize(90, 95);
    // Overwrites the picture in the copy, so the built pack stays as it is for the other tests.
    head.saveToPNG((std::filesystem::path(pack.getPath()) / "common/4/1/tou2.png").string());
    GameHarnessOptions options;
    options.contentDirectory = pack.getPath();
    return options;
}

// The pack copy is made before the game boots on it.
struct SmallHeadPack {
    PackCopy pack;
};

// Bases are constructed in the order they are listed, so the pack exists when smallHeadOptions()
// writes into it and the game boots on it. On the way out the game goes first and the copy after
// it.
class ShowSceneSmallHead : private SmallHeadPack, public ShowScene {
protected:
    ShowSceneSmallHead() : ShowScene(smallHeadOptions(pack)) {}
};

TEST_F(ShowSceneSmallHead, TheSavedFaceIsFittedToTheChosenGirlsHead) {
    fw::RefPtr<fw::RenderTexture> saved(fw::RenderTexture::create(768, 1024));
    // The content size, not the 768 by 1024 of the texture, is what the face is scaled from: 90 /
    // 540 and 95 / 570 are both 1/6.
    saved->setContentSize(fw::Size(540, 570));
    ZelkData::getInstance()->setGirlNum(2);
    ZelkData::getInstance()->setSaveFace(saved.get());
    enter();
    fw::Node* face = part("girl", "face");
    EXPECT_EQ(face->getContentSize(), fw::Size(90, 95));
    ASSERT_EQ(face->getChildren().size(), 1u);
    EXPECT_EQ(face->getChildren().front(), saved.get());
    // Half of 90 by 95, the middle of the head.
    EXPECT_EQ(saved->getPosition(), fw::Vec2(45, 47.5f));
    EXPECT_FLOAT_EQ(saved->getScaleX() * 540.0f, 90.0f);
    EXPECT_FLOAT_EQ(saved->getScaleY() * 570.0f, 95.0f);
    // The game state keeps a reference to the picture, so it is cleared here and does not outlast
    // the test.
    ZelkData::getInstance()->setSaveFace(nullptr);
}

} // namespace
