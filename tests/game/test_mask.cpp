// The facial step on the whole game: the scene as the map opens it, blinking and the eye patches, what each
// kind of tool does while carried (layer opacities, drops, foam, acne, painting, sounds), the faults of
// re-firing removals, wrapping opacities and unended strokes, and the step's end with trophy 1.
#include "support/CareStepTest.h"

#include "care/MaskToolView.h"
#include "care/MaskView.h"
#include "frame/CURRENTSCENE.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/layout/LayoutReader.h"
#include "fw/math/Color.h"
#include "fw/scene/Sprite.h"
#include "fw/storage/SettingsStore.h"
#include "fw/ui/MenuItemImage.h"
#include "painting/ZelkDrawManager.h"
#include "rewards/StepEndView.h"
#include "rewards/TrophyManager.h"
#include "rewards/TrophyOpenView.h"
#include "scenes/TrophyView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using At = CareSteps::At;

// Counts from the start of the game, so a test that wants the sounds of one action takes the count
// before it and subtracts.
int countPlayed(const GameHarness& game, const std::string& file) {
    const std::vector<std::string> played = game.getPlayedEffects();
    return static_cast<int>(std::count(played.begin(), played.end(), file));
}

// Adds to the shared care-step fixture a lookup for boxes whose children share one name, such as
// the spots in "doudou" or the foam areas in "paopao".
class MaskTest : public CareStepTest<MaskView, SCENE_MASK, 3> {
protected:
    // Returns the first child that matches, or null when the box or the child is missing. The tag
    // picks one spot among several of the same name; the default of -2 stands for any tag.
    fw::Node* child(const std::string& container, const std::string& name, int tag = -2) const {
        fw::Node* box = node(container);
        // The conditional yields a temporary vector, which the range-for keeps alive for the whole
        // loop; a missing box simply gives no rounds.
        for (fw::Node* each : box ? box->getChildren() : std::vector<fw::Node*>())
            if (each->getName() == name && (tag == -2 || each->getTag() == tag)) return each;
        return nullptr;
    }
};

TEST_F(MaskTest, TheSceneStartsWithEveryLayerInItsState) {
    EXPECT_EQ(static_cast<fw::Sprite*>(node("shenti"))->getTexture(), texture("1/1/shenti3.png"));
    EXPECT_EQ(static_cast<fw::Sprite*>(node("yifu"))->getTexture(), texture("1/shenti3.png"));
    EXPECT_EQ(static_cast<fw::Sprite*>(node("lian"))->getTexture(), texture("1/1/lian3.png"));
    // The layers start at 1, not 0, and the shower test builds on that value when it expects 1 +
    // 25 * 10 = 251.
    for (const char* name : {"yantie1", "yantie2", "shuiguopian1", "shuiguopian2", "shifa", "sidai"})
        EXPECT_EQ(node(name)->getOpacity(), 1) << name;
    for (const char* box : {"shi", "lianshi"})
        for (fw::Node* drop : node(box)->getChildren())
            EXPECT_EQ(drop->getOpacity(), 1) << box;
    int pus = 0;
    // The box also holds pimples and marks, so the pus is picked by name. It starts squashed flat
    // and gets its full height only once the pimple above it is gone.
    for (fw::Node* spot : node("doudou")->getChildren())
        if (spot->getName() == "liunong") {
            ++pus;
            EXPECT_EQ(spot->getScaleY(), 0.0f);
        }
    // Guards the loop above, which would pass without checking anything if no child had that name.
    EXPECT_GT(pus, 0);
    EXPECT_FALSE(ZelkButtonLayer::getInstance()->getNextBtn()->isVisible());
    EXPECT_EQ(bar->getMaxPage(), 8);
    // One flag for each of the 22 tools, the same number the last-tool test picks up to finish the
    // step.
    EXPECT_EQ(bar->getToolUsed(), std::vector<bool>(22, false));
    EXPECT_TRUE(game.hasHostCall("showInterstitial"));
}

TEST_F(MaskTest, TheMapsFirstStepOpensTheFacialStep) {
    ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    game.stepFrames(2);
    ASSERT_TRUE(game.tapNode("step1"));
    // Covers the 0.8 s bounce of the map button and the scene change that follows it.
    game.stepSeconds(2.5);
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_MASK);
    // Looked up afresh, because the change to the map and back replaced the view the fixture
    // opened.
    MaskView* opened = childOf<MaskView>(ZelkMainLayer::getInstance());
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->getUINode(), nullptr) << "mask.csb loaded";
    ASSERT_NE(opened->getToolView()->getUINode(), nullptr) << "mask_ui.csb loaded";
}

TEST_F(MaskTest, HeldClosedEyesStayClosedThroughEveryBlink) {
    // The blink is expected 1.85 s into the scene, and 1.1 s of that are taken as already run, so
    // 0.75 s remain to step. The eyes shut for only 0.1 s, so 0.15 s later they must be open
    // again.
    game.stepSeconds(1.85 - 1.1);
    EXPECT_TRUE(node("yanpi")->isVisible()) << "a blink closes the eyes for 0.1 s";
    game.stepSeconds(0.15);
    EXPECT_FALSE(node("yanpi")->isVisible());
    view->onCloseEye(true);
    // Checked on each single frame: a blink of 0.1 s lasts about six frames and would slip between
    // coarser samples. 240 frames are 4 s, long enough for further blinks to fall due.
    for (int frame = 0; frame < 240; ++frame) {
        game.stepFrames(1);
        ASSERT_TRUE(node("yanpi")->isVisible()) << frame;
        ASSERT_FALSE(node("yanjing")->isVisible()) << frame;
    }
    // The eyes must open within the call itself, as no frame is stepped before the check.
    view->onCloseEye(false);
    EXPECT_TRUE(node("yanjing")->isVisible());
}

TEST_F(MaskTest, EyePatchesGoOnWhereDroppedAndATapPeelsThemOff) {
    fw::Node* left = node("yantie1");
    fw::Node* right = node("yantie2");
    ASSERT_TRUE(steps.showToolPage(*bar, "yantie"));
    // The patch is still at its starting opacity of 1, so this tap lands on something that is
    // there but not applied. Neither a change of opacity nor a running action may follow.
    ASSERT_TRUE(game.tapNode("yantie1"));
    game.stepSeconds(0.6);
    EXPECT_EQ(left->getOpacity(), 1) << "a patch not applied is not peeled";
    EXPECT_EQ(left->getNumberOfRunningActions(), 0u);

    fw::Sprite* copy = steps.pickUp(*bar, "yantie");
    ASSERT_NE(copy, nullptr);
    steps.move(steps.touchFor(*left, At::Touch));
    steps.release(false);
    EXPECT_EQ(left->getOpacity(), 255);
    // Checked right after the release, while the copy still exists and is on its way back.
    EXPECT_FALSE(copy->isVisible()) << "the patch stays on the eye, the copy flies back unseen";
    // Lets the copy finish its flight before the tool is picked up again.
    game.stepSeconds(0.6);
    ASSERT_NE(steps.pickUp(*bar, "yantie"), nullptr);
    steps.move(steps.touchFor(*right, At::Touch));
    steps.release();
    EXPECT_EQ(right->getOpacity(), 255);
    fw::Sprite* hand = ZelkEffectLayer::getInstance()->getClickHead();
    ASSERT_NE(hand, nullptr) << "both on: the hint points at the first";

    game.tap(GameHarness::getWorldCenter(*left));
    // Read straight after the tap, when the fade has begun but is not over. It ends at 0, not at
    // the starting 1.
    EXPECT_LT(left->getOpacity(), 255) << "peeling";
    game.stepSeconds(0.6);
    EXPECT_EQ(left->getOpacity(), 0);
    ASSERT_NE(ZelkEffectLayer::getInstance()->getClickHead(), nullptr) << "the hint moved to the other patch";
    EXPECT_TRUE(node("heiyanquan")->isVisible());
    game.tap(GameHarness::getWorldCenter(*right));
    game.stepSeconds(0.6);
    EXPECT_EQ(ZelkEffectLayer::getInstance()->getClickHead(), nullptr);
    EXPECT_FALSE(node("heiyanquan")->isVisible()) << "the dark circles go with the second patch";
}

TEST_F(MaskTest, TheFirstShowerWetsTheHairTenAStepWithoutWrapping) {
    fw::Node* wet = node("shifa");
    fw::Node* dry = node("ganfa");
    ASSERT_NE(steps.pickUp(*bar, "pentou1"), nullptr);
    const auto& calls = game.audio().getCalls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const fw::AudioCallRecord& call) {
        return call.file == "pentou.mp3" && call.loop == fw::AudioLoop::Forever;
    }));
    // Each move adds 10 to the wet hair and takes 10 from the dry: 1 + 250 = 251 and 255 - 250 =
    // 5.
    steps.rub(*wet, At::Left, 25);
    EXPECT_EQ(wet->getOpacity(), 251);
    EXPECT_EQ(dry->getOpacity(), 5);
    // The move where a limit matters. Unchecked in a byte, 251 + 10 would come out as 5 and 5 - 10
    // as 251, so the wet hair would vanish and the dry hair return.
    steps.rub(*wet, At::Left, 1);
    EXPECT_EQ(wet->getOpacity(), 255) << "251 + 10 is held at 255";
    EXPECT_EQ(dry->getOpacity(), 0);
    // Further moves at the limits must change nothing.
    steps.rub(*wet, At::Left, 3);
    EXPECT_EQ(wet->getOpacity(), 255);
    EXPECT_EQ(dry->getOpacity(), 0);
    fw::Node* firstDrop = node("shi")->getChildren().front();
    steps.rub(*firstDrop, At::Left, 1, 0.0f);
    EXPECT_GT(firstDrop->getOpacity(), 1) << "a drop appears where the shower passes";
    int shown = 0;
    // The comparison adds 1 for each drop that has risen above its starting opacity of 1.
    for (fw::Node* drop : node("shi")->getChildren())
        shown += drop->getOpacity() > 1;
    EXPECT_GT(shown, 0) << "drops appear where the shower passes";
    // Still a single loop after all those moves: picking the shower up starts the sound, and
    // rubbing must not add another.
    ASSERT_EQ(ZelkSoundManager::getInstance()->getLoopEffects().size(), 1u);
    EXPECT_EQ(ZelkSoundManager::getInstance()->getLoopEffects().front().name, "pentou.mp3");
    steps.release();
    EXPECT_TRUE(ZelkSoundManager::getInstance()->getLoopEffects().empty());
}

TEST_F(MaskTest, FoamFormsOnOneMoveInThreeOverAnAreaAndARinseRemovesItOnce) {
    fw::Node* foam = node("paopao");
    // The areas where foam may form carry the same name as the box that holds them.
    fw::Node* area = child("paopao", "paopao");
    ASSERT_NE(area, nullptr);
    // Bubbles are added to the same box as the areas, so later counts are compared with this
    // number rather than with zero.
    const std::size_t areas = foam->getChildrenCount();
    ASSERT_NE(steps.pickUp(*bar, "xifalu"), nullptr);
    // Nine moves at one bubble in three give three bubbles.
    steps.rub(*area, At::Touch, 9);
    EXPECT_EQ(foam->getChildrenCount(), areas + 3);
    // Three moves, so that one of them is due to make foam; it must not, because the point is away
    // from the areas.
    steps.move(fw::Vec2(5, 1900));
    steps.move(fw::Vec2(6, 1900));
    steps.move(fw::Vec2(7, 1900));
    EXPECT_EQ(foam->getChildrenCount(), areas + 3) << "no foam away from an area";
    steps.release();

    // Page 2's shower rinses the foam it passes; page changes clear it too, so the foam is made on page 2.
    ASSERT_NE(steps.pickUp(*bar, "hufasu"), nullptr);
    steps.rub(*area, At::Touch, 6);
    steps.release();
    const std::size_t withFoam = foam->getChildrenCount();
    ASSERT_GT(withFoam, areas);
    ASSERT_NE(steps.pickUp(*bar, "pentou2"), nullptr);
    steps.rub(*area, At::Left, 12);
    for (fw::Node* bubble : foam->getChildren()) {
        // Whatever is not named "paopao" is a bubble. Twelve moves passed over the foam, yet a
        // bubble may have one action at most, which shows that its removal was not started again
        // by each move.
        if (bubble->getName() == "paopao") continue;
        EXPECT_LE(bubble->getNumberOfRunningActions(), 1u);
    }
    // Gives the started removals time to finish before the children are counted.
    game.stepSeconds(0.5);
    steps.release();
    EXPECT_LT(foam->getChildrenCount(), withFoam);
}

TEST_F(MaskTest, AcneIsCleanedInOrderAndEachStepFiresOncePerSpot) {
    // Tag 1 ties the three stages of one spot together: the pimple, the pus under it and the red
    // mark left at the end.
    fw::Node* pimple = child("doudou", "doudou", 1);
    fw::Node* pus = child("doudou", "liunong", 1);
    fw::Node* mark = child("doudou", "hongyin", 1);
    ASSERT_TRUE(pimple && pus && mark);

    // The swab and the disinfectant do nothing while the pimple is there.
    ASSERT_NE(steps.pickUp(*bar, "xiaodushui"), nullptr);
    steps.rub(*mark, At::Touch, 4);
    steps.release();
    EXPECT_TRUE(mark->isVisible());

    ASSERT_NE(steps.pickUp(*bar, "qudoubi"), nullptr);
    steps.rub(*pimple, At::TopLeft, 2);
    steps.release();
    EXPECT_FALSE(pimple->isVisible());
    EXPECT_TRUE(pus->isVisible());
    // Hiding the pimple also brings the pus from its flat start to full height.
    EXPECT_EQ(pus->getScaleY(), 1.0f);
    EXPECT_GE(countPlayed(game, "qubanshuang.mp3"), 1);

    // Taken before the swab, since the brushing sound may have been played already. The swab must
    // raise it by 1 and the disinfectant to 2.
    const int brushes = countPlayed(game, "shua.mp3");
    ASSERT_NE(steps.pickUp(*bar, "mianbang"), nullptr);
    // Far more moves than needed, so many of them hit pus that is already fading; each would play
    // the sound again if the step could fire twice.
    steps.rub(*pus, At::TopLeft, 30);
    steps.release();
    EXPECT_FALSE(pus->isVisible());
    EXPECT_EQ(countPlayed(game, "shua.mp3") - brushes, 1) << "the fading pus does not fire again";

    ASSERT_NE(steps.pickUp(*bar, "xiaodushui"), nullptr);
    steps.rub(*mark, At::Touch, 30);
    // Looked at before the release, while the mark may still be fading: repeated moves must not
    // stack fades on it.
    EXPECT_LE(mark->getNumberOfRunningActions(), 1u);
    steps.release();
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(countPlayed(game, "shua.mp3") - brushes, 2);
}

TEST_F(MaskTest, CleanserPaintsTheFaceAndEveryPaintingToolEndsItsStroke) {
    fw::Sprite* face = static_cast<fw::Sprite*>(node("mianmo"));
    // Painting gives the face another texture, so comparing the pointers is enough to tell whether
    // anything was painted.
    fw::Texture* before = face->getTexture();
    ASSERT_NE(steps.pickUp(*bar, "ximiannai"), nullptr);
    steps.rub(*face, At::Touch, 6, 30.0f);
    // Gives the engine some frames to carry out the strokes before the face is compared.
    game.stepFrames(4);
    EXPECT_NE(face->getTexture(), before) << "the engine painted the face";
    EXPECT_EQ(ZelkDrawManager::getInstance()->getDrawSprite(), face);
    steps.release();
    EXPECT_EQ(ZelkDrawManager::getInstance()->getDrawSprite(), nullptr);

    // The engine holds one sprite at a time, so a tool that kept it after the release would carry
    // its stroke over into the next tool's. Each one must take the face while rubbing and hand it
    // back on release.
    for (const char* tool : {"pentou3", "hulishuang", "pentou4", "mianmo", "pentou5"}) {
        ASSERT_NE(steps.pickUp(*bar, tool), nullptr) << tool;
        steps.rub(*face, At::Left, 3, 20.0f);
        EXPECT_EQ(ZelkDrawManager::getInstance()->getDrawSprite(), face) << tool;
        steps.release();
        EXPECT_EQ(ZelkDrawManager::getInstance()->getDrawSprite(), nullptr) << tool << " ended its stroke";
    }
}

TEST_F(MaskTest, LeavingMidStrokeLetsTheEngineGoOfTheFace) {
    ASSERT_NE(steps.pickUp(*bar, "mianmo"), nullptr);
    steps.rub(*node("mianmo"), At::TopLeft, 3, 20.0f);
    ASSERT_NE(ZelkDrawManager::getInstance()->getDrawSprite(), nullptr);
    // The tool is still held at this point. The engine must drop the face during the change
    // itself, as no frame is stepped before the checks; otherwise it would go on pointing at a
    // sprite of a scene that is being left.
    ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    EXPECT_EQ(ZelkDrawManager::getInstance()->getDrawSprite(), nullptr);
    EXPECT_TRUE(ZelkDrawManager::getInstance()->getPendingRects().empty());
    // The finger lifts only after the scene has changed. Nothing is checked afterwards: the test
    // passes if the late touch and the following frames run without trouble.
    game.touchUp(steps.getLast());
    game.stepSeconds(0.5);
}

TEST_F(MaskTest, CucumberSlicesHoldTheEyesClosedUntilTheLastShowerWashesThemOff) {
    fw::Node* slice = node("shuiguopian1");
    ASSERT_NE(steps.pickUp(*bar, "shuiguopian"), nullptr);
    steps.move(steps.touchFor(*slice, At::Touch));
    steps.release();
    EXPECT_EQ(slice->getOpacity(), 255);
    EXPECT_TRUE(view->getIsCloseEye());
    ASSERT_NE(steps.pickUp(*bar, "pentou5"), nullptr);
    steps.rub(*slice, At::Left, 2);
    EXPECT_LT(slice->getOpacity(), 255) << "washing off";
    // The eyes open as soon as the washing starts, while the slice is still fading.
    EXPECT_FALSE(view->getIsCloseEye());
    EXPECT_TRUE(node("yanjing")->isVisible());
    steps.release();
    // Washing takes the slice back to its starting opacity of 1, unlike a peeled eye patch, which
    // ends at 0.
    EXPECT_EQ(slice->getOpacity(), 1);
}

TEST_F(MaskTest, EachGirlsHairTakesHerSelectionTintAndTheBandDoesNot) {
    // The hair tint of each girl as the selection shows her (read before the frames drain the layout).
    std::vector<fw::Color3B> tints;
    // The layout is loaded only to be read and is never added to the scene, so the colours are
    // copied out at once and no node of it is used after this loop.
    fw::Node* selection = fw::LayoutReader::load("selectgirl.csb");
    ASSERT_NE(selection, nullptr);
    for (int girl = 1; girl <= 3; ++girl) {
        fw::Node* chosen = selection->getChildByNameAndTag("select_girl", girl);
        ASSERT_NE(chosen, nullptr) << girl;
        tints.push_back(chosen->getChildByName("toufa_hou")->getColor());
    }
    // Were this tint white, hair that had received no tint at all would pass for girl 2.
    ASSERT_NE(tints[1], fw::Color3B::white()) << "girl 2 is not the golden girl 1";
    for (int girl = 1; girl <= 3; ++girl) {
        ZelkData::getInstance()->setGirlNum(girl);
        // Goes by way of the map so that the facial step is built anew with the girl just set.
        ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        game.stepSeconds(1.1);
        ZelkScreenManager::getInstance()->changeScene(SCENE_MASK, false);
        game.stepSeconds(1.1);
        // The fixture's pointer still refers to the view from before the change, so it must be
        // renewed before the layers are checked.
        view = childOf<MaskView>(ZelkMainLayer::getInstance());
        ASSERT_NE(view, nullptr);
        // The four hair layers must all carry the girl's tint, stored at index girl - 1, while the
        // band, face and body below stay white.
        for (const char* hair : {"toufa_hou", "ganfa", "shifa", "luanfa"})
            EXPECT_EQ(node(hair)->getDisplayedColor(), tints[girl - 1]) << "girl " << girl << ": " << hair;
        for (const char* other : {"sidai", "lian", "shenti"})
            EXPECT_EQ(node(other)->getDisplayedColor(), fw::Color3B::white())
                << "girl " << girl << ": " << other;
    }
}

TEST_F(MaskTest, TheHairBandDroppedBesideTheHairChangesNothing) {
    ASSERT_NE(steps.pickUp(*bar, "sidai"), nullptr);
    // A point near the edge of the screen, away from the hair. The band stays at its starting
    // opacity of 1 and the back hair remains visible.
    steps.move(fw::Vec2(40, 1800));
    steps.release(false);
    EXPECT_EQ(node("sidai")->getOpacity(), 1);
    EXPECT_TRUE(node("toufa_hou")->isVisible());
    // The dropped band needs time to return before it can be picked up a second time.
    game.stepSeconds(0.6);
    ASSERT_NE(steps.pickUp(*bar, "sidai"), nullptr);
    steps.move(steps.touchFor(*node("sidai"), At::Touch));
    // Dropped in place, the band shows fully and the loose back hair is hidden with it.
    steps.release();
    EXPECT_EQ(node("sidai")->getOpacity(), 255);
    EXPECT_FALSE(node("toufa_hou")->isVisible());
}

TEST_F(MaskTest, EveryToolPickedUpOnceEndsTheStepWithTrophyOneOnce) {
    const std::vector<std::string> tools = {
        "xifalu",    "pentou1",        "hufasu",         "pentou2",     "chuifengji", "sidai",
        "ximiannai", "pentou3",        "maojin",         "qudoubi",     "mianbang",   "xiaodushuiping",
        "yantie",    "hulishuangping", "pentou4",        "zhenglianqi", "mianmoping", "shuiguopian",
        "pentou5",   "zameijia",       "gelishaungping", "fendi"};
    for (std::size_t i = 0; i < tools.size(); ++i) {
        ASSERT_NE(steps.pickUp(*bar, tools[i]), nullptr) << tools[i];
        // Every tool goes to the same point, whether or not it has work there: picking it up is
        // what counts towards the end of the step, not its effect.
        steps.move(fw::Vec2(540, 1000));
        steps.release();
        // True only for the last index, so the step must still be open after 21 tools and done
        // right after the 22nd.
        EXPECT_EQ(bar->getIsStepDone(), i + 1 == tools.size()) << tools[i];
    }
    EXPECT_NE(childOf<StepEndView>(bar), nullptr);
    EXPECT_TRUE(ZelkButtonLayer::getInstance()->getNextBtn()->isVisible());
    // The default of -1 tells a trophy that was never stored from a stored value.
    EXPECT_EQ(game.settings().getIntegerForKey("trophy", -1), 1);

    // Leaving the pages and coming back does not end the step again.
    steps.showToolPage(*bar, "xifalu");
    game.stepSeconds(4.0);
    ASSERT_NE(steps.pickUp(*bar, "xifalu"), nullptr);
    steps.release();
    // Counted instead of merely looked up, because a second celebration would otherwise hide
    // behind the first.
    int celebrations = 0;
    for (fw::Node* each : bar->getChildren())
        celebrations += dynamic_cast<StepEndView*>(each) != nullptr;
    EXPECT_EQ(celebrations, 1);

    // "next" is refused for the award pop-up, which opens the trophy room when it closes.
    ZelkButtonLayer::getInstance()->onNext(nullptr);
    game.stepFrames(2);
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_MASK);
    TrophyOpenView* award = childOf<TrophyOpenView>(ZelkEffectLayer::getInstance());
    ASSERT_NE(award, nullptr);
    // No tap is made here: the pop-up has to close by itself in this time and then open the trophy
    // room.
    game.stepSeconds(6.5);
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_TROPHY);
    EXPECT_NE(childOf<TrophyView>(ZelkMainLayer::getInstance()), nullptr);
}

TEST_F(MaskTest, ChangingPagePutsTheFaceBack) {
    fw::Sprite* face = static_cast<fw::Sprite*>(node("mianmo"));
    ASSERT_NE(steps.pickUp(*bar, "ximiannai"), nullptr);
    steps.rub(*face, At::Touch, 6, 30.0f);
    steps.release();
    // Proves that the face really was painted; without it the final check would also pass if the
    // cleanser had done nothing.
    ASSERT_NE(face->getTexture(), texture("1/2/lian0.png"));
    steps.showToolPage(*bar, "qudoubi");
    // The very same texture as before the painting must be back, not a cleaned copy.
    EXPECT_EQ(face->getTexture(), texture("1/2/lian0.png"));
}

} // namespace
