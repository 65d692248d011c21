// The make-up step on the built pack: the scene and its first-entry calls, the lists of every category and
// their icons, what a tapped variant changes, the painting tools, the care tools, page turns, and the face
// captured when the step is left (and only from a make-up view).
#include "support/GameHarness.h"

#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/io/FileUtils.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Sprite.h"
#include "painting/ZelkDrawManager.h"
#include "rewards/CollectionManager.h"
#include "rewards/TrophyManager.h"
#include "wardrobe/MakeUpListIconView.h"
#include "wardrobe/MakeUpListView.h"
#include "wardrobe/MakeUpToolView.h"
#include "wardrobe/MakeUpView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Reads the picture anew from its file into a separate image, so the result is a clean reference
// beside the painter's working copy of the same name.
fw::RefPtr<fw::Image> loadImage(const std::string& name) {
    fw::RefPtr<fw::Image> image(fw::Image::create());
    image->initWithImageFile(fw::FileUtils::getInstance().fullPathForFilename(name));
    return image;
}

// Pixels of `painted` that differ from `bare`, and how many of those are not the `target` pixel.
struct PaintCount {
    // A value of -1 in both fields means the pictures differ in size. It fails the tests' lower
    // limits as well as their checks for zero.
    int changed = 0;
    int notTarget = 0;
};
// Walks the three pictures in step, four bytes to a pixel. A pixel where the target looks like the
// bare picture cannot count as painted, so the result may be smaller than the area the brush
// covered.
PaintCount comparePaint(const fw::Image& painted, const fw::Image& bare, const fw::Image& target) {
    PaintCount count;
    // Equal lengths are required before the loop, because it runs over the bare picture's length
    // and reads the other two at the same offsets.
    if (painted.getDataLen() != bare.getDataLen() || target.getDataLen() != bare.getDataLen())
        return {-1, -1};
    for (std::size_t i = 0; i < bare.getDataLen(); i += 4) {
        if (std::memcmp(painted.getData() + i, bare.getData() + i, 4) == 0) continue;
        ++count.changed;
        // The comparison adds 1 for a mismatch and 0 for a match, so zero at the end means that
        // each changed pixel came from the target picture.
        count.notTarget += std::memcmp(painted.getData() + i, target.getData() + i, 4) != 0;
    }
    return count;
}

// Opens the make-up step in a running game and gives the tests short ways to its bar, list and
// face layers. These go through the current view, so they work between enter() and leave() only.
class MakeUpStep : public ::testing::Test {
protected:
    void SetUp() override {
        game.stepSeconds(3.0);
        // The cards are marked as found before the step is entered, so its first entry already
        // meets a complete collection.
        for (COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
            card.found = true;
        enter();
    }

    // Changes to the step, waits for its view and checks that it is complete. A failed assertion
    // ends just this function: from SetUp the test body is then skipped, but a test that calls it
    // directly runs on.
    void enter() {
        ZelkScreenManager::getInstance()->changeScene(SCENE_MAKE_UP, false);
        game.stepSeconds(1.2);
        view = dynamic_cast<MakeUpView*>(ZelkMainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->getToolView(), nullptr);
        ASSERT_NE(view->getListView(), nullptr);
    }

    // Leaves the step for the map; the trophy the step awards is taken as seen so the change goes through.
    void leave() {
        TrophyManager::getInstance()->setIsNewTrophy(false);
        ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        game.stepFrames(1);
        // The old view must not be used after the change. Nodes taken from it earlier, such as the
        // towel, have to be looked up again after the next enter().
        view = nullptr;
    }

    MakeUpToolView* bar() const { return view->getToolView(); }
    MakeUpListView* list() const { return view->getListView(); }
    fw::Node* ui() const { return view->getUINode(); }
    fw::Node* face(const std::string& name) const {
        return ui()->getChildByName("face")->getChildByName(name);
    }
    // Tools sit in one group per page, "tool1", "tool2" and so on. Without a tag the name alone
    // decides; blushes and their boxes share a name, so tool(10, "saihong", 4) needs the tag to
    // pick one.
    fw::Node* tool(int page, const std::string& name, int tag = -1) const {
        fw::Node* group =
            bar()->getUINode()->getChildByName("tool")->getChildByName("tool" + std::to_string(page));
        return tag < 0 ? group->getChildByName(name) : group->getChildByNameAndTag(name, tag);
    }

    // The page number is stored first because onInitPage is not given it. The wait lets the page
    // settle before a tool's position is read for a tap.
    void goToPage(int page) {
        bar()->setCurrentPage(page);
        bar()->onInitPage(true);
        game.stepSeconds(0.3);
    }
    // The wait covers the slide, so icons are at rest before a test taps one.
    void openList(MAKE_UP_LIST category) {
        view->onAddList(category);
        game.stepSeconds(0.6);
    }
    // The index equals the icon's number, since the clear icon stands at 0 and the items follow
    // from 1. The icon is scrolled into view first, because a tap outside the visible part of the
    // table would miss it.
    void tapIcon(std::size_t index) {
        game.tap(game.scrollIntoView(*list()->getTableView(), *list()->getIcons().at(index)));
    }

    // Presses `node`, leaves the bar upwards and strokes across the face, then lets go.
    void strokeFrom(fw::Node* node) {
        // Taken before the press, as the whole path is computed from this fixed point even when
        // the tool itself moves or is hidden.
        const fw::Vec2 start = GameHarness::getWorldCenter(*node);
        game.touchDown(start);
        game.stepFrames(1);
        const fw::Vec2 faceCentre = GameHarness::getWorldCenter(*ui()->getChildByName("face"));
        for (int step = 1; step <= 40; ++step) {
            const float t = float(step) / 40.0f;
            // The first half of the steps leads to 150 left of the face's centre, the second half
            // runs 300 to the right. Step 20 is at -150, step 30 at the centre and step 40 at
            // +150, where the touch is then lifted.
            game.touchMove(start + (faceCentre + fw::Vec2(-150, 0) - start) * std::min(1.0f, 2 * t) +
                           fw::Vec2(300.0f * std::max(0.0f, 2 * t - 1), 0));
            game.stepFrames(1);
            // At step 20 the tool has reached the left end of the stroke and is still held, so the
            // carried copy can be inspected here.
            if (step == 20) onStrokeMiddle();
        }
        game.touchUp(faceCentre + fw::Vec2(150, 0));
        game.stepFrames(4);
    }
    // Tests replace this before calling strokeFrom; the default does nothing. A failed assertion
    // inside it leaves the callback alone, and the stroke goes on.
    std::function<void()> onStrokeMiddle = [] {};

    // The copy being carried, or null when no tool is in the hand.
    fw::Node* dropView() const { return ZelkEffectLayer::getInstance()->getChildByName("drop_view"); }

    // The saved face is checked against this size, both its pixel dimensions and the place of the
    // face within it.
    GameHarness game{fw::Size(768, 1024)};
    MakeUpView* view = nullptr;
};

// Checks the first girl's pictures and the first-entry calls, then enters again with another girl.
// Her number picks the body and head pictures, so 2 gives "st2" and "tou2".
TEST_F(MakeUpStep, TheSceneShowsTheChosenGirlWithHerEyesAndAsksForOneInterstitialPerRun) {
    EXPECT_EQ(GameHarness::getTextureName(ui()->getChildByName("shenti")), "3/3/st1.png");
    EXPECT_EQ(GameHarness::getTextureName(ui()->getChildByName("yifu")), "1/shenti1.png");
    EXPECT_EQ(GameHarness::getTextureName(ui()->getChildByName("face")), "3/3/tou1.png");
    EXPECT_EQ(GameHarness::getChildTextures(face("yanjing")), std::vector<std::string>{"3/3/tongkong12.png"});
    EXPECT_TRUE(ui()->getChildByName("toufa")->getChildren().empty()) << "the towel, no hair, at first";
    EXPECT_TRUE(ui()->getChildByName("toujin")->isVisible());
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(TrophyManager::getInstance()->getOpenTrophy(), 3);
    EXPECT_TRUE(TrophyManager::getInstance()->getIsNewTrophy());
    EXPECT_EQ(game.countHostCalls("showInterstitial"), 1);

    leave();
    ZelkData::getInstance()->setGirlNum(2);
    // The first entry's host call is cleared so that the last check sees the second entry alone.
    game.clearHostCalls();
    enter();
    EXPECT_EQ(GameHarness::getTextureName(ui()->getChildByName("shenti")), "3/3/st2.png");
    EXPECT_EQ(GameHarness::getTextureName(ui()->getChildByName("face")), "3/3/tou2.png");
    EXPECT_FALSE(game.hasHostCall("showInterstitial")) << "later entries ask for none";
}

// Opens lists of several sizes one after another. The locked pair begins at half the number of
// items: 6 and 7 of twelve, 3 and 4 of six, 5 and 6 of ten.
TEST_F(MakeUpStep, EveryListStartsWithTheClearIconAndLocksItsPair) {
    struct ListCase {
        MAKE_UP_LIST category;
        int items;
        // The start of the file name, completed with the item number. Two brow lists share their
        // pictures but not their icon names, and the lock goes by the icon name.
        std::string picture;
        std::string iconName;
        std::vector<int> locked;
    };
    const ListCase cases[] = {
        {MAKE_UP_YANJING, 12, "3/2/yongkong_ui", "icon_yanjing", {6, 7}},
        {MAKE_UP_MEIMAO1, 6, "3/2/meimao_ui", "icon_meimao1", {3, 4}},
        {MAKE_UP_MEIMAO4, 6, "3/2/meimao_ui", "icon_meimao4", {3, 4}},
        {MAKE_UP_YANYING, 12, "3/2/yanying_ui", "icon_yanying", {6, 7}},
        {MAKE_UP_YANXIAN, 12, "3/2/yanxian_ui", "icon_yanxian", {6, 7}},
        {MAKE_UP_JIEMAO2, 6, "3/2/jeimao_ui", "icon_jiemao2", {3, 4}},
        {MAKE_UP_TOUFA, 10, "4/2/toufa_ui", "icon_toufa", {5, 6}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.iconName);
        openList(c.category);
        const auto& icons = list()->getIcons();
        // One more than the items, because the clear icon stands in front of them.
        ASSERT_EQ(icons.size(), std::size_t(c.items + 1));
        EXPECT_EQ(icons[0]->getIconNum(), 0);
        EXPECT_EQ(icons[0]->getFileName(), "clear.png");
        EXPECT_EQ(icons[0]->getIconName(), "");
        for (int n = 1; n <= c.items; ++n) {
            const ZelkListIconView* icon = icons[n].get();
            EXPECT_NE(dynamic_cast<const MakeUpListIconView*>(icon), nullptr);
            EXPECT_EQ(icon->getIconNum(), n);
            EXPECT_EQ(icon->getIconStyle(), c.category);
            EXPECT_EQ(icon->getIconName(), c.iconName);
            EXPECT_EQ(icon->getFileName(), c.picture + std::to_string(n) + ".png");
            EXPECT_EQ(icon->getListView(), list());
            const bool locked = n == c.locked[0] || n == c.locked[1];
            EXPECT_EQ(icon->getIsLock(), locked) << "item " << n;
        }
        EXPECT_TRUE(list()->isVisible());
        EXPECT_FALSE(list()->getIsDroped()) << "make-up items are only tapped";
    }
}

// Asking for the open category again must keep the same table and icons. After the list was sent
// away, the same category gets a new table.
TEST_F(MakeUpStep, AListIsBuiltOnceAndNoneSlidesItOutUntilACategoryComesAgain) {
    openList(MAKE_UP_MEIMAO2);
    fw::TableView* table = list()->getTableView();
    ASSERT_NE(table, nullptr);
    // Holding the old table keeps its address in use. Without this a new table could be created at
    // the same address, and the final comparison would fail although the list was rebuilt.
    const fw::RefPtr<fw::TableView> keepTable(table);
    const ZelkListIconView* first = list()->getIcons()[1].get();
    openList(MAKE_UP_MEIMAO2);
    EXPECT_EQ(list()->getTableView(), table);
    EXPECT_EQ(list()->getIcons()[1].get(), first);

    // No list makes no icon: the shown set stays as it was while the list slides out.
    openList(MAKE_UP_NONE);
    // Gives the slide a little longer than openList() does before the list must be hidden.
    game.stepSeconds(0.2);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(list()->getIcons()[1].get(), first);
    EXPECT_EQ(list()->getTableView(), table);

    openList(MAKE_UP_MEIMAO2);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_NE(list()->getTableView(), table);
}

// The clear icon has number 0, but the stored eyes become 12, the pair she also wears on entering.
TEST_F(MakeUpStep, EyesChangeAtOnceAndTheirClearIconShowsEyesTwelve) {
    openList(MAKE_UP_YANJING);
    tapIcon(3);
    EXPECT_EQ(ZelkData::getInstance()->getYanJing(), 3);
    EXPECT_EQ(GameHarness::getChildTextures(face("yanjing")), std::vector<std::string>{"3/3/tongkong3.png"});
    const std::vector<std::string> sounds = game.getPlayedEffects();
    EXPECT_NE(sounds.back().find("lingling.mp3"), std::string::npos);
    tapIcon(0);
    EXPECT_EQ(ZelkData::getInstance()->getYanJing(), 12);
    EXPECT_EQ(GameHarness::getChildTextures(face("yanjing")), std::vector<std::string>{"3/3/tongkong12.png"});
}

// A hairstyle fills a front and a back layer and hides the towel; the clear icon empties both
// layers and brings the towel back. The stored hair then reads 1 although none is drawn.
TEST_F(MakeUpStep, HairHidesTheTowelAndItsClearIconShowsTheTowelWithoutLeavingHerBald) {
    fw::Node* towel = ui()->getChildByName("toujin");
    openList(MAKE_UP_TOUFA);
    tapIcon(2);
    EXPECT_EQ(ZelkData::getInstance()->getTouFa(), 2);
    EXPECT_FALSE(towel->isVisible());
    EXPECT_EQ(GameHarness::getChildTextures(ui()->getChildByName("toufa")),
              std::vector<std::string>{"3/3/toufa_qiqn2.png"});
    EXPECT_EQ(GameHarness::getChildTextures(ui()->getChildByName("toufahou")),
              std::vector<std::string>{"3/3/toufa_hou2.png"});

    for (const char* layer : {"toufa", "toufahou"})
        EXPECT_EQ(ui()->getChildByName(layer)->getChildren().front()->getColor(), fw::Color3B(255, 255, 255))
            << "hairstyle 2 keeps its own colour";

    // Hairstyle 1 is her own hair, in her own colour as the selection shows her (girl 1's is the gold
    // itself).
    leave();
    ZelkData::getInstance()->setGirlNum(2);
    enter();
    // The step was left and entered again, so the towel belongs to a new view and the earlier
    // pointer is stale.
    towel = ui()->getChildByName("toujin");
    openList(MAKE_UP_TOUFA);
    tapIcon(1);
    for (const char* layer : {"toufa", "toufahou"})
        EXPECT_EQ(ui()->getChildByName(layer)->getChildren().front()->getColor(), fw::Color3B(150, 96, 80));

    tapIcon(0);
    EXPECT_TRUE(towel->isVisible());
    EXPECT_TRUE(ui()->getChildByName("toufa")->getChildren().empty());
    EXPECT_TRUE(ui()->getChildByName("toufahou")->getChildren().empty());
    // The later scenes dress her from the game state: the clear icon returns her to her first hair.
    EXPECT_EQ(ZelkData::getInstance()->getTouFa(), 1);
}

// The four brow pencils keep separate values. Choosing tip 5 for the second must leave the others
// at 2, 1 and 1, both in the game data and on the pencil drawn in the bar.
TEST_F(MakeUpStep, ABrowTipIsStoredForItsPencilAloneAndShownOnThePencil) {
    ZelkData* data = ZelkData::getInstance();
    goToPage(2);
    openList(MAKE_UP_MEIMAO2);
    // Tips 3 and 4 are locked.
    tapIcon(5);
    EXPECT_EQ(data->getMeiMao2(), 5);
    EXPECT_EQ(data->getMeiMao1(), 2);
    EXPECT_EQ(data->getMeiMao3(), 1);
    EXPECT_EQ(data->getMeiMao4(), 1);
    EXPECT_EQ(GameHarness::getChildTextures(tool(2, "meimao2")->getChildByName("tou")),
              std::vector<std::string>{"3/1/meibi_y5.png"});
    EXPECT_EQ(GameHarness::getChildTextures(tool(2, "meimao1")->getChildByName("tou")),
              std::vector<std::string>{"3/1/meibi_y2.png"});
    EXPECT_GT(tool(2, "meimao2")->getNumberOfRunningActions(), 0u) << "the pencil hops to be taken";
    EXPECT_EQ(list()->getIcons()[5]->getChildByName("icon")->getColor(), fw::Color3B(166, 166, 166));

    // The clear icon sets this pencil back to tip 1 and leaves the brow layer with its bare
    // picture.
    tapIcon(0);
    EXPECT_EQ(data->getMeiMao2(), 1);
    EXPECT_EQ(GameHarness::getTextureName(face("meimao")), "3/3/meimao1_1.png");
    EXPECT_EQ(GameHarness::getChildTextures(tool(2, "meimao2")->getChildByName("tou")),
              std::vector<std::string>{"3/1/meibi_y1.png"});
}

TEST_F(MakeUpStep, TappingAToolOpensItsListAndTurningThePageSlidesTheListOut) {
    goToPage(2);
    game.tap(GameHarness::getWorldCenter(*tool(2, "meimao3")));
    // The current category changes with the tap itself, while the list becomes visible after its
    // slide. Turning the page works the same way in reverse, so each wait stands before the
    // visibility check.
    EXPECT_EQ(list()->getCurrentList(), MAKE_UP_MEIMAO3);
    game.stepSeconds(0.6);
    EXPECT_TRUE(list()->isVisible());
    goToPage(3);
    EXPECT_EQ(list()->getCurrentList(), MAKE_UP_NONE);
    game.stepSeconds(0.7);
    EXPECT_FALSE(list()->isVisible());
    // A box opens the list of its brush.
    game.tap(GameHarness::getWorldCenter(*tool(3, "jiemaohe2")) + fw::Vec2(0, -20));
    EXPECT_EQ(list()->getCurrentList(), MAKE_UP_JIEMAO2);
}

// Carries a pencil across the brows and compares the painter's picture with the bare one and with
// the chosen variant. The tip is set in the game data, not through the list, so the pencil has to
// read it from there.
TEST_F(MakeUpStep, APencilPaintsItsChosenVariantIntoTheBrowsWithTheTipOnTheCarriedCopy) {
    ZelkData::getInstance()->setMeiMao3(5);
    goToPage(2);
    fw::Node* pencil = tool(2, "meimao3");
    fw::Sprite* layer = dynamic_cast<fw::Sprite*>(face("meimao"));
    ASSERT_NE(layer, nullptr);
    const fw::Texture* bareTexture = layer->getTexture();
    // Drops the sounds played so far, so that the brush sounds counted below belong to this
    // stroke.
    game.audio().clear();
    onStrokeMiddle = [&] {
        fw::Node* copy = dropView();
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->getRotation(), -90.0f, 0.01f);
        EXPECT_EQ(GameHarness::getChildTextures(copy), std::vector<std::string>{"3/1/meibi_y5.png"});
        EXPECT_FALSE(pencil->isVisible()) << "the pencil is carried";
        EXPECT_EQ(ZelkDrawManager::getInstance()->getRadius(), 25);
        // Picking up the pencil opens its list as well, with no separate tap.
        EXPECT_EQ(list()->getCurrentList(), MAKE_UP_MEIMAO3);
    };
    strokeFrom(pencil);
    EXPECT_NE(layer->getTexture(), bareTexture) << "the layer shows the painted picture";

    // The painter keeps its working picture under the bare layer's file name, so that name fetches
    // the painted result. The picture of pencil 3 with variant 5 is the one that should show
    // through.
    const PaintCount paint =
        comparePaint(*ZelkDrawManager::getInstance()->getInitImageIcon("3/3/meimao1_1.png"),
                     *loadImage("3/3/meimao1_1.png"), *loadImage("3/3/meimao3_5.png"));
    // The lower limit matters: with nothing painted the next check would pass without proving
    // anything.
    EXPECT_GT(paint.changed, 20);
    EXPECT_EQ(paint.notTarget, 0) << "every painted pixel is the pencil-3 variant-5 picture's";
    int brushSounds = 0;
    for (const std::string& effect : game.getPlayedEffects())
        brushSounds += effect.find("shua.mp3") != std::string::npos;
    EXPECT_GE(brushSounds, 1);
    // At 60 frames a second the 45 frames of the stroke last 0.75 s. With half a second between
    // sounds there is room for one at the start and one more.
    EXPECT_LE(brushSounds, 2) << "at most one brush sound per 0.5 s";

    // After the touch is lifted the copy needs time to go back; then it disappears and the pencil
    // is shown on the bar again.
    game.stepSeconds(0.6);
    EXPECT_EQ(dropView(), nullptr);
    EXPECT_TRUE(pencil->isVisible());
}

// The blush's tag is its colour number, stored as soon as the blush is carried. It paints
// "saihong4" over the bare "saihong0" with a radius of 40, where the brow pencil uses 25.
TEST_F(MakeUpStep, BlushStoresItsColourAndPaintsWithAFortyPixelBrush) {
    goToPage(10);
    // Opens a list that has nothing to do with blush, so the check after the stroke can tell
    // whether picking up the blush changed it.
    openList(MAKE_UP_YANXIAN);
    fw::Node* blush = tool(10, "saihong", 4);
    ASSERT_NE(blush, nullptr);
    onStrokeMiddle = [&] {
        EXPECT_EQ(ZelkData::getInstance()->getSaiHong(), 4);
        EXPECT_EQ(ZelkDrawManager::getInstance()->getRadius(), 40);
        ASSERT_NE(dropView(), nullptr);
        EXPECT_EQ(dropView()->getRotation(), 0.0f) << "the blush is not turned";
    };
    strokeFrom(blush);
    EXPECT_EQ(list()->getCurrentList(), MAKE_UP_YANXIAN) << "the blush leaves the list as it is";
    const PaintCount paint =
        comparePaint(*ZelkDrawManager::getInstance()->getInitImageIcon("3/3/saihong0.png"),
                     *loadImage("3/3/saihong0.png"), *loadImage("3/3/saihong4.png"));
    EXPECT_GT(paint.changed, 100);
    EXPECT_EQ(paint.notTarget, 0);
}

// This tool goes through three pictures: the carried copy shows "daoju9", the tool on the bar
// "daoju2" meanwhile, and "daoju3" once it has been used.
TEST_F(MakeUpStep, FoundationTrailsParticlesWithItsLoopSoundAndLeavesTheUsedPicture) {
    fw::Node* foundation = tool(1, "fendi");
    game.audio().clear();
    onStrokeMiddle = [&] {
        fw::Node* copy = dropView();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(GameHarness::getTextureName(copy), "3/1/daoju9.png");
        EXPECT_EQ(GameHarness::getTextureName(foundation), "3/1/daoju2.png");
        EXPECT_TRUE(foundation->isVisible()) << "the tool stays on the bar";
        int particles = 0;
        // Local order -1 draws the particles behind the copy they are attached to.
        for (const fw::Node* child : copy->getChildren())
            particles +=
                dynamic_cast<const fw::ParticleSystem*>(child) != nullptr && child->getLocalZOrder() == -1;
        EXPECT_EQ(particles, 1);
    };
    strokeFrom(foundation);
    EXPECT_EQ(GameHarness::getTextureName(foundation), "3/1/daoju3.png");
    bool looped = false;
    bool stopped = false;
    for (const fw::AudioCallRecord& call : game.audio().getCalls()) {
        // Other sounds may play during the stroke, so only calls for the loop's file count. Both a
        // looping start and a stop must turn up among them.
        if (call.file.find("lizilingling.mp3") == std::string::npos) continue;
        looped |= call.call == fw::AudioCall::PlayEffect && call.loop == fw::AudioLoop::Forever;
        stopped |= call.call == fw::AudioCall::StopEffect;
    }
    EXPECT_TRUE(looped);
    EXPECT_TRUE(stopped);
}

// A box normally hands the click on to the blush that belongs to it. With that blush removed the
// box has to remain the click node, and no list may open.
TEST_F(MakeUpStep, ABlushBoxWithoutItsBlushStaysTheClickNode) {
    goToPage(9);
    fw::Node* box = tool(9, "saihonghe", 2);
    ASSERT_NE(box, nullptr);
    tool(9, "saihong", 2)->removeFromParent();
    // The click below passes no node of its own, so the box has to be set as the click node first.
    bar()->setClickNode(box);
    bar()->onToolClick(nullptr);
    EXPECT_EQ(bar()->getClickNode(), box);
    EXPECT_EQ(list()->getCurrentList(), MAKE_UP_NONE);
}

// The face is captured when the change is asked for, before it is decided whether the change goes
// through. A waiting trophy refuses the first one, yet the capture is there; the second leaving
// replaces it.
TEST_F(MakeUpStep, LeavingSavesTheFaceEvenWhenTheChangeIsRefusedAndAgainOnEachLeaving) {
    ZelkData* data = ZelkData::getInstance();
    ASSERT_EQ(data->getSaveFace(), nullptr);
    ASSERT_TRUE(TrophyManager::getInstance()->getIsNewTrophy());
    ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_MAKE_UP) << "the award pop-up waits";
    fw::RenderTexture* first = data->getSaveFace();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 768);
    EXPECT_EQ(first->getPixelsHigh(), 1024);
    EXPECT_EQ(first->getParent(), view);

    const fw::Node* faceNode = ui()->getChildByName("face");
    const fw::Vec2 centre = faceNode->getParent()->convertToWorldSpace(faceNode->getPosition());
    // The capture covers the whole window, so its anchor is the face's centre as a fraction of
    // that window. A centre at x 384 would give 384 / 768 = 0.5.
    EXPECT_NEAR(first->getSprite()->getAnchorPoint().x, centre.x / 768.0f, 1e-4f);
    EXPECT_NEAR(first->getSprite()->getAnchorPoint().y, centre.y / 1024.0f, 1e-4f);
    const float scale = ZelkScreenManager::getInstance()->getScreenNodeScaleX(faceNode);
    EXPECT_NEAR(first->getContentSize().width, faceNode->getContentSize().width * scale, 0.01f);
    // The capture holds the face's skin at its centre.
    const fw::Surface& surface = first->getSurface();
    // Surface rows are counted from the top and world positions from the bottom, so the height is
    // turned over: a centre at y 600 is in row 424.
    const int row = 1024 - int(centre.y);
    // The stride is given in bytes and a pixel takes four, so dividing by 4 gives the pixels per
    // row. The row offset uses the stride and not the width, as rows may be padded.
    const uint32_t pixel = surface.getPixels()[row * surface.getStrideBytes() / 4 + int(centre.x)];
    EXPECT_EQ(pixel >> 24, 0xffu) << "opaque where the face is";

    // Keeps the first capture alive after it is replaced, so that its address cannot be used again
    // and its parent can still be asked for.
    fw::RefPtr<fw::RenderTexture> keepFirst(first);
    leave();
    fw::RenderTexture* second = data->getSaveFace();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getParent(), nullptr) << "the replaced capture does not stay behind in the scene";
}

TEST_F(MakeUpStep, NoFaceIsSavedFromAViewThatIsNotTheMakeUpView) {
    leave();
    ZelkData* data = ZelkData::getInstance();
    // Leaving the step just saved a face, so it is cleared to let the checks start from nothing.
    data->setSaveFace(nullptr);
    // On the loading path the map stays the main layer's view for 0.3 s, then there is none until 1.1 s.
    for (double wait : {0.1, 0.5}) {
        SCOPED_TRACE(wait);
        // The loading path makes the new scene current before its view exists. At 0.1 s the map's
        // view is still in place and at 0.5 s there is none, and neither may be captured as a
        // face.
        ZelkScreenManager::getInstance()->changeScene(SCENE_MAKE_UP, true);
        game.stepSeconds(wait);
        ASSERT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_MAKE_UP);
        ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, true);
        EXPECT_EQ(data->getSaveFace(), nullptr);
        // Lets the pending changes finish before the next round starts one of its own.
        game.stepSeconds(1.3);
    }
}

// The painter is reached through getInstance() and keeps pictures by name, so paint could outlast
// the view. Entering again has to bring the blush layer back to its bare picture.
TEST_F(MakeUpStep, ReenteringStartsFromBareLayers) {
    goToPage(10);
    strokeFrom(tool(10, "saihong", 5));
    const fw::RefPtr<fw::Image> bareImage = loadImage("3/3/saihong0.png");
    const fw::Image& bare = *bareImage;
    ZelkDrawManager* painter = ZelkDrawManager::getInstance();
    // Makes sure the stroke left paint, since otherwise the last check would hold for an untouched
    // layer. The bare picture also stands in as target, because only the number of changed pixels
    // is read.
    ASSERT_GT(comparePaint(*painter->getInitImageIcon("3/3/saihong0.png"), bare, bare).changed, 0);
    leave();
    enter();
    EXPECT_EQ(comparePaint(*painter->getInitImageIcon("3/3/saihong0.png"), bare, bare).changed, 0);
}

} // namespace
