// The girl and the prince selection on the whole game booted in-process: the layouts' nodes, the girls' drift
// legs, the girl choice with its lock, and the prince choice with the outfits it writes and the bar's "next".

#include "support/GameHarness.h"

#include "frame/CURRENTSCENE.h"
#include "frame/ZelkBaseView.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkUiLayer.h"
#include "locks/ZelkLockManager.h"
#include "rewards/CollectionManager.h"
#include "rewards/TrophyManager.h"
#include "scenes/PrinceSelectView.h"
#include "scenes/SelectGirlView.h"

#include "fw/image/Texture.h"
#include "fw/layout/LayoutReader.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Node.h"
#include "fw/scene/Sprite.h"
#include "fw/ui/MenuItemImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Puts the game on `scene` and makes sure its view `View` is installed, also while the scene switch does not
// create it yet.
template <class View> View* installView(GameHarness& game, CURRENTSCENE scene) {
    // The scene is changed first, because the change may install the view by itself; the cast
    // below then finds it and no second one is made.
    ZelkScreenManager::getInstance()->changeScene(scene, false);
    ZelkMainLayer* main = ZelkMainLayer::getInstance();
    // The cast gives null for an empty slot as well as for a view of another type, and a new view
    // is put in for both.
    if (!dynamic_cast<View*>(main->getUINode())) main->addUINode(View::create());
    game.stepFrames(1);
    // Cast again instead of returning a pointer kept from above, so the caller gets what is
    // installed after the frame. It can be null, which is why the tests assert on it.
    return dynamic_cast<View*>(main->getUINode());
}

// The girls share one name and differ only in their tags, 1 to 3, so a lookup by name alone could
// not tell them apart. `view` and its UI node must not be null.
fw::Node* girl(SelectGirlView* view, int tag) {
    return view->getUINode()->getChildByNameAndTag("select_girl", tag);
}

// Every picture shown in a character's layers below `node`, with its tint; the layers named in `skip` left
// out.
using Worn = std::set<std::tuple<std::string, int, int, int>>;
Worn wornPictures(const fw::Node* node, const std::set<std::string>& skip = {}) {
    Worn worn;
    for (const fw::Node* child : node->getChildren()) {
        if (skip.count(child->getName())) continue;
        const auto* sprite = dynamic_cast<const fw::Sprite*>(child);
        if (sprite && sprite->getTexture()) {
            const fw::Color3B tint = sprite->getDisplayedColor();
            worn.insert({sprite->getTexture()->getFileName(), tint.r, tint.g, tint.b});
        }
        const Worn below = wornPictures(child, skip);
        worn.insert(below.begin(), below.end());
    }
    return worn;
}

// Taps the middle of the node in world coordinates, so the node is hit wherever its drift has
// taken it.
void tapNode(GameHarness& game, fw::Node* node) {
    game.tap(GameHarness::getWorldCenter(*node));
}

// Counts exact file names in the list of effects played so far. A test that may start with earlier
// plays has to compare two counts.
int countEffects(const GameHarness& game, const std::string& file) {
    const std::vector<std::string> played = game.getPlayedEffects();
    return static_cast<int>(std::count(played.begin(), played.end(), file));
}

// Looks only at direct children of the effect layer, and the cast skips those that are not
// particle systems.
int countParticles(const std::string& file) {
    int count = 0;
    for (fw::Node* child : ZelkEffectLayer::getInstance()->getChildren()) {
        auto* particles = dynamic_cast<fw::ParticleSystem*>(child);
        if (particles && particles->getFile() == file) ++count;
    }
    return count;
}

// A point between the girls and below the title, where no girl is.
const fw::Vec2 kEmpty(260.0f, 900.0f);

// gtest builds a new fixture for each test, so every test boots its own game.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a game that
        // did not boot.
        ASSERT_TRUE(game.isBooted());
        // Past the logo, so that its own scene change cannot replace the view under test.
        game.stepSeconds(3.0);
    }

    GameHarness game;
};

TEST_F(SelectionTest, LayoutsCarryTheGirlsAndPrincesInAlignedLayers) {
    fw::Node* girls = fw::LayoutReader::load("selectgirl.csb");
    ASSERT_NE(girls, nullptr);
    EXPECT_EQ(girls->getContentSize(), fw::Size(768, 1024));
    // The three girls, each on her pedestal, and the title.
    std::vector<int> tags;
    std::vector<fw::Node*> characters;
    for (fw::Node* child : girls->getChildren()) {
        if (child->getName() != "select_girl") continue;
        tags.push_back(child->getTag());
        characters.push_back(child);
    }
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 3}));
    for (const char* name : {"taizi_1", "taizi_2", "taizi_3", "biaoti"})
        EXPECT_NE(girls->getChildByName(name), nullptr) << name;

    fw::Node* princes = fw::LayoutReader::load("prince_select.csb");
    ASSERT_NE(princes, nullptr);
    EXPECT_EQ(princes->getContentSize(), fw::Size(768, 1024));
    for (const char* name : {"ren1", "ren2", "xuanze_1", "xuanze_2", "taizi_1", "taizi_2", "biaoti"})
        EXPECT_NE(princes->getChildByName(name), nullptr) << name;

    characters.push_back(princes->getChildByName("ren1"));
    characters.push_back(princes->getChildByName("ren2"));
    for (fw::Node* character : characters) {
        ASSERT_NE(character, nullptr);
        ASSERT_GE(character->getChildren().size(), 8u) << character->getName();
        const fw::Node* first = character->getChildren().front();
        for (const char* layer : {"shenti", "yanjing", "yanpi", "toufa"})
            EXPECT_NE(character->getChildByName(layer), nullptr) << character->getName() << "/" << layer;
        // A prince's face is part of his body picture, as in his step.
        if (character->getName() == "select_girl") {
            EXPECT_NE(character->getChildByName("face"), nullptr) << "girl " << character->getTag();
        }
        for (const fw::Node* layer : character->getChildren()) {
            EXPECT_EQ(layer->getPosition(), first->getPosition())
                << character->getName() << "/" << layer->getName();
            EXPECT_EQ(layer->getContentSize(), first->getContentSize())
                << character->getName() << "/" << layer->getName();
        }
    }
    for (const char* file : {"selectgirl_bg.csb", "prince_bg.csb"}) {
        fw::Node* bg = fw::LayoutReader::load(file);
        ASSERT_NE(bg, nullptr) << file;
        EXPECT_EQ(bg->getContentSize(), fw::Size(768, 1024)) << file;
    }
}

TEST_F(SelectionTest, GirlViewInstallsItsLayoutsAndNoShippedRowLocksAGirl) {
    SelectGirlView* view = installView<SelectGirlView>(game, SCENE_SELECT_GIRL);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getUINode(), nullptr);
    // The view puts its two layouts in different places: the characters hang under the view
    // itself, the background under the shared background layer.
    EXPECT_EQ(view->getUINode()->getParent(), view);
    ASSERT_NE(view->getUIBgNode(), nullptr);
    EXPECT_EQ(view->getUIBgNode()->getParent(), ZelkBgLayer::getInstance());
    for (int tag = 1; tag <= 3; ++tag) {
        fw::Node* node = girl(view, tag);
        ASSERT_NE(node, nullptr) << tag;
        EXPECT_FALSE(ZelkLockManager::getInstance()->getNodeIsLock(node)) << tag;
        // The lock state and the badge are checked separately, since a badge could be shown on a
        // girl who is not locked.
        EXPECT_EQ(node->getChildByName("lock_rewardvideo"), nullptr) << tag;
    }
    // The home positions are the layout's, and tags other than 1 to 3 drift around the origin.
    fw::Node* layout = fw::LayoutReader::load("selectgirl.csb");
    ASSERT_NE(layout, nullptr);
    for (fw::Node* child : layout->getChildren()) {
        if (child->getName() == "select_girl") {
            // Compared with a layout loaded afresh, not with the girls in the view, which may
            // already have drifted away from home.
            EXPECT_EQ(view->getHomePosition(child->getTag()), child->getPosition()) << child->getTag();
        }
    }
    EXPECT_EQ(view->getHomePosition(0), fw::Vec2(0, 0));
    EXPECT_EQ(view->getHomePosition(4), fw::Vec2(0, 0));
    // Only the girls drift: the pedestals and the title stay where the layout has them.
    const std::vector<std::string> fixed = {"taizi_1", "taizi_2", "taizi_3", "biaoti"};
    std::vector<fw::Vec2> authored;
    for (const std::string& name : fixed) {
        ASSERT_NE(layout->getChildByName(name), nullptr) << name;
        authored.push_back(layout->getChildByName(name)->getPosition());
    }
    // Longer than the longest move of a drift leg, 4.9 s, so anything that drifts would have left
    // its place by now.
    game.stepSeconds(5.0);
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        fw::Node* still = view->getUINode()->getChildByName(fixed[i]);
        ASSERT_NE(still, nullptr) << fixed[i];
        EXPECT_EQ(still->getPosition(), authored[i]) << fixed[i];
        // The position alone could match by chance in the middle of a movement; with no running
        // action the node is really standing still.
        EXPECT_EQ(still->getNumberOfRunningActions(), 0u) << fixed[i];
    }
}

// Each leg ends exactly on its target and rests 0.1 s there, so the resting places are the leg targets.
TEST_F(SelectionTest, DriftLegsNeverRepeatAnOffsetOnAnAxisAndStayWithinTwentyPoints) {
    SelectGirlView* view = installView<SelectGirlView>(game, SCENE_SELECT_GIRL);
    ASSERT_NE(view, nullptr);
    // What is recorded for one girl while the frames go by. targets and legFrames grow together,
    // so index i in both means the same leg; restFrame is the frame on which she last came to
    // rest, 0 before the first leg ends.
    struct Track {
        fw::Node* node;
        fw::Vec2 home;
        fw::Vec2 last;
        bool resting = false;
        int restFrame = 0;
        std::vector<fw::Vec2> targets;
        std::vector<int> legFrames;
    };
    std::vector<Track> tracks;
    for (int tag = 1; tag <= 3; ++tag) {
        fw::Node* node = girl(view, tag);
        ASSERT_NE(node, nullptr);
        Track track{};
        track.node = node;
        track.home = view->getHomePosition(tag);
        // The first comparison needs a previous position, so it starts with where she is now.
        track.last = node->getPosition();
        tracks.push_back(track);
    }
    // 90 seconds at 60 frames a second, 5400 frames.
    const int frames = 60 * 90;
    for (int frame = 1; frame <= frames; ++frame) {
        game.stepFrames(1);
        for (Track& track : tracks) {
            const fw::Vec2 now = track.node->getPosition();
            // Exact comparison is intended: a moving girl changes position from frame to frame,
            // while a resting one keeps the very same floats.
            const bool still = now == track.last;
            // Only the change from moving to resting counts, so the several frames of one rest
            // give a single target.
            if (still && !track.resting) {
                track.targets.push_back(now);
                // Standing still is noticed one frame late, so she arrived on frame - 1. With
                // arrivals on frames 200 and 420 the second leg is stored as 220 frames, including
                // the rest at its start.
                track.legFrames.push_back(frame - 1 - track.restFrame);
                track.restFrame = frame - 1;
            }
            track.resting = still;
            track.last = now;
        }
    }
    for (const Track& track : tracks) {
        // 90 s hold at least 90 / 5.0 legs.
        ASSERT_GE(track.targets.size(), 18u) << track.node->getTag();
        // Index 1 stands for offset 0, the home position. Starting there means that the first leg,
        // too, has to leave home on both axes.
        int previousX = 1;
        int previousY = 1;
        for (std::size_t i = 0; i < track.targets.size(); ++i) {
            // Offsets are measured in steps of 20 points, so a target can only be -1, 0 or 1 on
            // each axis. A girl 20 points right of home gives dx = 1 and ix = 2; one 20 points
            // left gives ix = 0.
            const float dx = (track.targets[i].x - track.home.x) / 20.0f;
            const float dy = (track.targets[i].y - track.home.y) / 20.0f;
            const int ix = static_cast<int>(std::lround(dx)) + 1;
            const int iy = static_cast<int>(std::lround(dy)) + 1;
            // Rounding alone would hide a target between the steps, such as 14 points (0.7), so
            // the distance to the nearest step is checked too.
            ASSERT_NEAR(dx, std::round(dx), 1e-3) << "leg " << i;
            ASSERT_NEAR(dy, std::round(dy), 1e-3) << "leg " << i;
            ASSERT_TRUE(ix >= 0 && ix <= 2 && iy >= 0 && iy <= 2) << "leg " << i;
            // The axes are checked one by one: a leg that changed only x would fail on y, although
            // its target is a new point.
            EXPECT_NE(ix, previousX) << "girl " << track.node->getTag() << " leg " << i;
            EXPECT_NE(iy, previousY) << "girl " << track.node->getTag() << " leg " << i;
            previousX = ix;
            previousY = iy;
            // A leg moves for 3.0 to 4.9 s; later legs also count the 0.1 s rest before them.
            if (i > 0) {
                // The shortest leg is 3.0 s of movement and 0.1 s of rest, 186 frames, less one
                // for rounding. The first leg is left out because it has no rest before it and was
                // already under way when recording began.
                EXPECT_GE(track.legFrames[i], 3 * 60 + 6 - 1) << "leg " << i;
                // The longest leg is 4.9 s and 0.1 s, 300 frames, plus one for rounding.
                EXPECT_LE(track.legFrames[i], 5 * 60 + 1) << "leg " << i;
            }
        }
    }
}

TEST_F(SelectionTest, TappingAGirlChoosesHerAndLeadsToTheMapHalfASecondLater) {
    SelectGirlView* view = installView<SelectGirlView>(game, SCENE_SELECT_GIRL);
    ASSERT_NE(view, nullptr);
    // Starts from another girl's number, so that the change to 2 can be seen, and so can its
    // absence.
    ZelkData::getInstance()->setGirlNum(1);
    // A tap beside the girls chooses nobody and leaves the choice open.
    game.tap(kEmpty);
    EXPECT_EQ(view->getClickNode(), nullptr);
    EXPECT_EQ(countEffects(game, "selectgirl.mp3"), 0);

    fw::Node* second = girl(view, 2);
    ASSERT_NE(second, nullptr);
    // Taken before the touch, as the reference for the bounce.
    const float scale = second->getScale();
    // Press and release are sent separately because they do different things: the press only
    // records the clicked node, the release writes the choice and starts the particles and the
    // sound.
    game.touchDown(GameHarness::getWorldCenter(*second));
    game.stepFrames(1);
    EXPECT_EQ(view->getClickNode(), second);
    EXPECT_EQ(ZelkData::getInstance()->getGirlNum(), 1) << "chosen on release";
    game.touchUp(GameHarness::getWorldCenter(*second));
    game.stepFrames(1);
    EXPECT_EQ(ZelkData::getInstance()->getGirlNum(), 2);
    EXPECT_EQ(countParticles("dianji.plist"), 1);
    EXPECT_EQ(countEffects(game, "selectgirl.mp3"), 1);
    // A few frames into the bounce, while she is still larger than before; the scale would say
    // nothing at the very start.
    game.stepFrames(6);
    EXPECT_GT(second->getScale(), scale) << "the chosen girl bounces";

    // A second tap, on another girl, does nothing.
    tapNode(game, girl(view, 3));
    EXPECT_EQ(ZelkData::getInstance()->getGirlNum(), 2);
    EXPECT_EQ(view->getClickNode(), second);
    EXPECT_EQ(countParticles("dianji.plist"), 1);

    // The release was 10 frames ago; the map follows at 0.5 s.
    game.stepFrames(18);
    // 10 + 18 = 28 frames after the release, just short of the 30 that make half a second. Four
    // more make 32, so the change is caught between the two checks.
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_SELECT_GIRL);
    game.stepFrames(4);
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_MAP);
}

TEST_F(SelectionTest, ALockedGirlOpensTheUnlockOfferAndIsChosenAfterHerUnlock) {
    // The shipped table locks no girl; the row below is one a table could hold.
    auto& table = const_cast<std::vector<LOCK_TYPE>&>(ZelkLockManager::getInstance()->getLockTable());
    // The row goes in before the view is made, because the badge is expected as soon as the view
    // is up. The table is taken by reference; a copy would leave the manager's own table
    // unchanged.
    table.push_back({"select_girl", 3});
    SelectGirlView* view = installView<SelectGirlView>(game, SCENE_SELECT_GIRL);
    ASSERT_NE(view, nullptr);
    fw::Node* third = girl(view, 3);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(third->getChildByName("lock_rewardvideo"), nullptr);
    // Girl 1 has the same name as the row but another tag, so both have to match before a girl
    // counts as locked.
    EXPECT_EQ(girl(view, 1)->getChildByName("lock_rewardvideo"), nullptr);
    ZelkData::getInstance()->setGirlNum(1);

    // No ready video: the tap is lost and she is not chosen.
    tapNode(game, third);
    EXPECT_EQ(view->getClickNode(), nullptr);
    EXPECT_FALSE(game.hasHostCall("showRewardVideo"));
    EXPECT_EQ(ZelkUiLayer::getInstance()->getChildByName("video_loading"), nullptr);

    // Now a video is ready, and the same tap asks the host to show it and puts up the loading
    // node. The tap still chooses nobody.
    game.deliverRewardVideoSuccess();
    tapNode(game, third);
    EXPECT_EQ(view->getClickNode(), nullptr);
    EXPECT_EQ(ZelkData::getInstance()->getGirlNum(), 1);
    EXPECT_TRUE(game.hasHostCall("showRewardVideo"));
    EXPECT_NE(ZelkUiLayer::getInstance()->getChildByName("video_loading"), nullptr);

    // Watching to the end is what unlocks her. The half second gives the loading node time to go
    // away.
    game.deliverRewardVideoCloseComplete();
    game.stepSeconds(0.5);
    EXPECT_EQ(ZelkUiLayer::getInstance()->getChildByName("video_loading"), nullptr);
    EXPECT_EQ(third->getChildByName("lock_rewardvideo"), nullptr);
    EXPECT_FALSE(ZelkLockManager::getInstance()->getNodeIsLock(third));

    // The unlock does not choose her by itself; it takes another tap, which now works as it does
    // for any unlocked girl.
    tapNode(game, third);
    EXPECT_EQ(view->getClickNode(), third);
    EXPECT_EQ(ZelkData::getInstance()->getGirlNum(), 3);
}

TEST_F(SelectionTest, PrinceChoiceMarksHimWritesHisOutfitAndShowsNext) {
    ZelkData* data = ZelkData::getInstance();
    // These two values are not among those a prince choice writes. They are set to recognisable
    // numbers so that the end of the test can show they were left alone.
    data->setManShouChi(4);
    data->setManTouShi(3);
    PrinceSelectView* view = installView<PrinceSelectView>(game, SCENE_PRINCE_SELECT);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getUIBgNode(), nullptr);
    EXPECT_EQ(view->getUIBgNode()->getParent(), ZelkBgLayer::getInstance());
    fw::Node* root = view->getUINode();
    ASSERT_NE(root, nullptr);
    fw::Node* ren1 = root->getChildByName("ren1");
    fw::Node* ren2 = root->getChildByName("ren2");
    fw::Node* mark1 = root->getChildByName("xuanze_1");
    fw::Node* mark2 = root->getChildByName("xuanze_2");
    // One fatal check for all four nodes, since each of them is dereferenced below.
    ASSERT_TRUE(ren1 && ren2 && mark1 && mark2);
    fw::MenuItemImage* next = ZelkButtonLayer::getInstance()->getNextBtn();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(mark1->isVisible());
    EXPECT_FALSE(mark2->isVisible());
    EXPECT_FALSE(next->isVisible()) << "no way on before a choice";

    game.tap(kEmpty);
    EXPECT_FALSE(next->isVisible());

    // Reads the seven values anew at each call, with the number of the prince first. The expected
    // lists below follow this order.
    auto outfit = [data] {
        return std::vector<int>{data->getManNum(),       data->getManShangYi(), data->getManTouFa(),
                                data->getManXiaYi(),     data->getManXieZi(),   data->getManJinXiaYi(),
                                data->getManChangXieZi()};
    };
    // Only the difference counts, so effects played before this point do not matter.
    const int effectsBefore = countEffects(game, "selectgirl.mp3");
    tapNode(game, ren1);
    // Lets the bounce finish; a scale read earlier would be some value in between.
    game.stepSeconds(0.5);
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(mark1->isVisible());
    EXPECT_FALSE(mark2->isVisible());
    // The chosen prince stays slightly enlarged. The second choice below has to bring him back to
    // 1.0, or both would look chosen.
    EXPECT_NEAR(ren1->getScale(), 1.05f, 1e-4);
    EXPECT_NEAR(mark1->getScale(), 0.8f, 1e-4) << "the bounce returns to the reset scale";
    EXPECT_EQ(outfit(), (std::vector<int>{1, 5, 5, 0, 0, 2, 3}));

    // Unlike the girls, the princes can be chosen again: the mark moves over and next stays
    // visible.
    tapNode(game, ren2);
    game.stepSeconds(0.5);
    EXPECT_TRUE(next->isVisible());
    EXPECT_FALSE(mark1->isVisible());
    EXPECT_TRUE(mark2->isVisible());
    EXPECT_NEAR(ren1->getScale(), 1.0f, 1e-4);
    EXPECT_NEAR(ren2->getScale(), 1.05f, 1e-4);
    // Zeros are written as well: the 2 and 3 that the first prince left in the last two places
    // must be cleared, or the second would wear parts of both outfits.
    EXPECT_EQ(outfit(), (std::vector<int>{2, 1, 6, 6, 5, 0, 0}));
    EXPECT_EQ(data->getManShouChi(), 4);
    EXPECT_EQ(data->getManTouShi(), 3);
    // One sound for each of the two choices, and none for the tap on the empty spot, which came
    // before the first count.
    EXPECT_EQ(countEffects(game, "selectgirl.mp3") - effectsBefore, 2);

    // The way on is the bar's next, to the prince step.
    ZelkButtonLayer::getInstance()->onNext(nullptr);
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_PRINCE);
}

// The chosen character does not change clothes on the way into the step: each girl wears in the selection
// what the dress-up step starts her in (her face aside: the step shows it as one head picture), and each
// prince what his step dresses him in from the outfit the choice writes.
TEST_F(SelectionTest, EachCharacterWearsInTheSelectionWhatTheStepStartsWith) {
    // Trophies won and cards found, so that no award pop-up takes the taps.
    TrophyManager::getInstance()->setOpenTrophy(5);
    for (COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
        card.found = true;

    for (const char* prince : {"ren1", "ren2"}) {
        ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        game.stepSeconds(1.1);
        ZelkScreenManager::getInstance()->changeScene(SCENE_PRINCE_SELECT, false);
        game.stepSeconds(1.1);
        auto* view = dynamic_cast<PrinceSelectView*>(ZelkMainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr);
        fw::Node* model = view->getUINode()->getChildByName(prince);
        ASSERT_NE(model, nullptr) << prince;
        const Worn shown = wornPictures(model);
        // On his legs, clear of the bar's buttons beside his head.
        game.tap(GameHarness::getWorldCenter(*model) - fw::Vec2(0.0f, 150.0f));
        game.stepSeconds(0.5);
        const std::string mark = std::string("xuanze_") + prince[3];
        ASSERT_TRUE(view->getUINode()->getChildByName(mark)->isVisible()) << "the tap chose " << prince;
        ZelkButtonLayer::getInstance()->onNext(nullptr);
        game.stepSeconds(1.2);
        ASSERT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_PRINCE);
        auto* step = dynamic_cast<ZelkBaseView*>(ZelkMainLayer::getInstance()->getUINode());
        ASSERT_NE(step, nullptr);
        const fw::Node* dressed = step->getUINode()->getChildByName("man");
        ASSERT_NE(dressed, nullptr);
        EXPECT_EQ(shown, wornPictures(dressed)) << prince;
    }

    fw::Node* girls = fw::LayoutReader::load("selectgirl.csb");
    ASSERT_NE(girls, nullptr);
    const std::set<std::string> head = {"face", "yanjing", "yanpi"};
    std::vector<Worn> chosen;
    for (int tag = 1; tag <= 3; ++tag) {
        const fw::Node* model = girls->getChildByNameAndTag("select_girl", tag);
        ASSERT_NE(model, nullptr) << tag;
        chosen.push_back(wornPictures(model, head));
    }
    for (int tag = 1; tag <= 3; ++tag) {
        ZelkData::getInstance()->setGirlNum(tag);
        ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        game.stepSeconds(1.1);
        ZelkScreenManager::getInstance()->changeScene(SCENE_DRESS_UP, false);
        game.stepSeconds(1.2);
        auto* step = dynamic_cast<ZelkBaseView*>(ZelkMainLayer::getInstance()->getUINode());
        ASSERT_NE(step, nullptr);
        const fw::Node* dressed = step->getUINode()->getChildByName("girl");
        ASSERT_NE(dressed, nullptr);
        const Worn worn = wornPictures(dressed, {"face"});
        EXPECT_FALSE(worn.empty());
        EXPECT_EQ(chosen[tag - 1], worn) << "girl " << tag;
    }
}

} // namespace
