// The prince step on the built pack: the scene, its blinking and first-entry calls, the prince's pictures,
// every list and its locks, taps and clear icons putting pieces on him, the outfit pairs held across a scene
// change during a flight, the bars with their handle; and the three wardrobe lists kept clear of the bar's
// next button.
#include "support/WardrobeStepTest.h"

#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "fw/image/Texture.h"
#include "fw/scene/Sprite.h"
#include "fw/ui/MenuItemImage.h"
#include "rewards/CollectionManager.h"
#include "rewards/TrophyManager.h"
#include "wardrobe/DressUpListView.h"
#include "wardrobe/DressUpView.h"
#include "wardrobe/MakeUpListView.h"
#include "wardrobe/MakeUpView.h"
#include "wardrobe/PrinceListIconView.h"
#include "wardrobe/PrinceListView.h"
#include "wardrobe/PrinceTool1View.h"
#include "wardrobe/PrinceToolView.h"
#include "wardrobe/PrinceView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A null node, a node that is no sprite and a sprite without a texture all give an empty string,
// since dynamic_cast passes null through. A failed lookup therefore shows up as a wrong name in
// the comparison and not as a crash.
std::string textureOf(const fw::Node* node) {
    const auto* sprite = dynamic_cast<const fw::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getFileName() : std::string();
}

// The pictures of a container's children.
std::vector<std::string> pictures(const fw::Node* node) {
    // Keeps the order of the children and adds an empty string for a child without a picture.
    // Comparing the result with a one-element vector thus also proves that nothing else hangs on
    // the layer.
    std::vector<std::string> files;
    for (const fw::Node* child : node->getChildren())
        files.push_back(textureOf(child));
    return files;
}

// The prince's four pair pieces, as stored: trousers, short boots, long trousers, long boots.
std::vector<int> pairPieces() {
    // The order of these four values is the order of every vector compared with pairPieces(); 0
    // stands for a piece he does not wear. {2, 3, 0, 0} is trousers 2 with short boots 3 and no
    // long pair.
    const ZelkData* data = ZelkData::getInstance();
    return {data->getManXiaYi(), data->getManXieZi(), data->getManJinXiaYi(), data->getManChangXieZi()};
}

// Ties the shared wardrobe fixture to the prince's view and scene. The tests below go through its
// enter(), leave(), openList() and tapIcon(), and read the current view through `view`.
class PrinceStep : public WardrobeStepTest<PrinceView, SCENE_PRINCE, 5> {
protected:
    // Searches from the current view at each call, so it finds the new layers after leave() and
    // enter(); a pointer it returned must not be kept across them. The view has to be installed
    // and to hold "man", as neither step checks for null.
    fw::Node* man(const std::string& name) const {
        return view->getUINode()->getChildByName("man")->getChildByName(name);
    }
};

// Opens the scene by hand instead of through enter() and steps a single frame, because the first
// checks are about the opening state and the blink is timed from there.
TEST_F(PrinceStep, TheSceneShowsTheDressedPrinceBlinksAwardsItsTrophyAndAsksForOneInterstitialPerRun) {
    ZelkData* data = ZelkData::getInstance();
    // The outfit is stored before the scene change because the view dresses him from the data
    // while it is built. Prince 2 selects the "shenti2_" pictures, 3 gives "shouchi3.png", and 0
    // leaves the toushi layer without children.
    data->setManNum(2);
    data->setManShouChi(3);
    data->setManTouShi(0);
    // One below the value expected after the entry, so that the award can be seen as the step from
    // 4 to 5.
    TrophyManager::getInstance()->setOpenTrophy(4);
    ZelkScreenManager::getInstance()->changeScene(SCENE_PRINCE, false);
    game.stepFrames(1);
    view = dynamic_cast<PrinceView*>(ZelkMainLayer::getInstance()->getUINode());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(man("yanpi")->isVisible()) << "his eyes are open at the start";
    EXPECT_TRUE(man("yanjing")->isVisible());
    EXPECT_LT(view->getToolView()->getPosition().y, 0.0f) << "the bars start below their place";

    // The number after the underscore does not mean the same layer for both princes: the shou
    // layer is _1 for prince 2 but _3 for prince 1, and yanpi is _2 against _1. Both sets are
    // therefore checked by full name.
    EXPECT_EQ(textureOf(man("shenti")), "5/3/shenti2_4.png");
    EXPECT_EQ(textureOf(man("shou")), "5/3/shenti2_1.png");
    EXPECT_EQ(textureOf(man("yanjing")), "5/3/shenti2_3.png");
    EXPECT_EQ(textureOf(man("yanpi")), "5/3/shenti2_2.png");
    EXPECT_EQ(pictures(man("shouchi")), std::vector<std::string>{"5/2/shouchi3.png"});
    EXPECT_TRUE(man("toushi")->getChildren().empty());
    // The test stores no top and no hair, so it only asks that something is worn there.
    EXPECT_FALSE(man("shangyi")->getChildren().empty());
    EXPECT_FALSE(man("toufa")->getChildren().empty());
    EXPECT_EQ(TrophyManager::getInstance()->getOpenTrophy(), 5);
    EXPECT_TRUE(TrophyManager::getInstance()->getIsNewTrophy());
    EXPECT_EQ(game.countHostCalls("showInterstitial"), 1);

    // First blink 1.5 s in, for 0.1 s; then every 1.6 s.
    game.stepSeconds(1.5 - 2 * GameHarness::kFrame);
    // One frame was stepped after the scene change, so this is one frame short of 1.5 s and the
    // eyes must still be open.
    EXPECT_FALSE(man("yanpi")->isVisible());
    // Two frames cross the 1.5 s mark by one frame, which keeps the check off the exact boundary.
    game.stepFrames(2);
    EXPECT_TRUE(man("yanpi")->isVisible());
    EXPECT_FALSE(man("yanjing")->isVisible());
    game.stepSeconds(0.1);
    EXPECT_FALSE(man("yanpi")->isVisible());
    EXPECT_TRUE(man("yanjing")->isVisible());
    // Now one frame past 3.1 s, which is 1.5 + 1.6, so the second blink has just begun.
    game.stepSeconds(1.5);
    EXPECT_TRUE(man("yanpi")->isVisible());

    leave();
    // Forgets the first entry's request; otherwise the check after enter() would find that one.
    game.clearHostCalls();
    data->setManNum(1);
    enter();
    EXPECT_FALSE(game.hasHostCall("showInterstitial")) << "later entries ask for none";
    EXPECT_EQ(textureOf(man("shou")), "5/3/shenti1_3.png");
    EXPECT_EQ(textureOf(man("yanpi")), "5/3/shenti1_1.png");
}

TEST_F(PrinceStep, EveryListStartsWithTheClearIconAndLocksItsPair) {
    struct ListCase {
        PRINCE_LIST category;
        std::string picture;
        std::string iconName;
    };
    // The picture prefixes are spelled out because they do not follow from the icon names:
    // "icon_manxiayi" goes with "5/1/xiku_", and item 2 becomes "5/1/xiku_2.png".
    const ListCase cases[] = {
        {PRINCE_TOUFA, "5/1/toufa_ui", "icon_mantoufa"},
        {PRINCE_SHANGYI, "5/1/shangyi_ui", "icon_manshangyi"},
        {PRINCE_XIAYI, "5/1/xiku_", "icon_manxiayi"},
        {PRINCE_XIEZI, "5/1/duanxue_", "icon_manxiezi"},
        {PRINCE_JINXIAYI, "5/1/changku_", "icon_manjinxiayi"},
        {PRINCE_CHANGXIEZI, "5/1/changxue_", "icon_manchangxiezi"},
        {PRINCE_SHOUCHI, "5/1/shouchi_ui", "icon_manshouchi"},
        {PRINCE_TOUSHI, "5/1/toushi_ui", "icon_mantoushi"},
    };
    enter();
    // All eight lists are opened within one visit, so each round also checks that the icons of the
    // list before are gone.
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.iconName);
        openList(c.category);
        // With the clear icon at index 0, an icon's index equals its item number, which the loop
        // below relies on.
        const auto& icons = list()->getIcons();
        ASSERT_EQ(icons.size(), 7u);
        EXPECT_EQ(icons[0]->getIconNum(), 0);
        EXPECT_EQ(icons[0]->getFileName(), "clear.png");
        EXPECT_EQ(icons[0]->getIconName(), "");
        EXPECT_FALSE(icons[0]->getIsLock());
        for (int n = 1; n <= 6; ++n) {
            const ZelkListIconView* icon = icons[n].get();
            EXPECT_NE(dynamic_cast<const PrinceListIconView*>(icon), nullptr);
            EXPECT_EQ(icon->getIconNum(), n);
            EXPECT_EQ(icon->getIconStyle(), c.category);
            EXPECT_EQ(icon->getIconName(), c.iconName);
            EXPECT_EQ(icon->getFileName(), c.picture + std::to_string(n) + ".png");
            // Items 3 and 4 are locked in every list; tests that put a piece on by a plain tap
            // have to use other items.
            EXPECT_EQ(icon->getIsLock(), n == 3 || n == 4) << "item " << n;
        }
        EXPECT_TRUE(list()->isVisible());
        EXPECT_TRUE(list()->getIsDroped());
    }
}

TEST_F(PrinceStep, ATappedPieceIsStoredAndFliesOntoItsLayer) {
    // The getter is a pointer to a ZelkData method, so one loop body can read a different stored
    // piece for each list.
    struct TapCase {
        PRINCE_LIST category;
        std::size_t item;
        const char* layer;
        int (ZelkData::*getter)() const;
    };
    // None of the items is 3 or 4, the locked ones. Each must also differ from what he wears when
    // its turn comes, or the layer would look the same before and after.
    const TapCase cases[] = {
        {PRINCE_TOUFA, 2, "toufa", &ZelkData::getManTouFa},
        {PRINCE_SHANGYI, 5, "shangyi", &ZelkData::getManShangYi},
        {PRINCE_XIAYI, 2, "xiayi", &ZelkData::getManXiaYi},
        {PRINCE_XIEZI, 6, "xiezi", &ZelkData::getManXieZi},
        {PRINCE_JINXIAYI, 5, "jinxiayi", &ZelkData::getManJinXiaYi},
        {PRINCE_CHANGXIEZI, 2, "changxiezi", &ZelkData::getManChangXieZi},
        {PRINCE_SHOUCHI, 1, "shouchi", &ZelkData::getManShouChi},
        {PRINCE_TOUSHI, 6, "toushi", &ZelkData::getManTouShi},
    };
    enter();
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.layer);
        openList(c.category);
        // Place, picture and layer contents are read before the tap, because the tap starts the
        // flight. `before` is also taken after the previous piece has landed, so changes from
        // earlier rounds do not count.
        const fw::Vec2 at = iconCentre(c.item);
        const std::string picture = list()->getIcons()[c.item]->getFileName();
        const std::vector<std::string> before = pictures(man(c.layer));
        game.tap(at);
        // The number is stored at the tap, while the picture on the prince changes only at the
        // landing; the checks below keep the two moments apart.
        EXPECT_EQ((ZelkData::getInstance()->*c.getter)(), int(c.item));
        ASSERT_EQ(flying(picture).size(), 1u) << "the piece's picture flies";
        EXPECT_EQ(pictures(man(c.layer)), before) << "it shows once it lands";
        game.stepSeconds(1.0);
        EXPECT_TRUE(flying(picture).empty());
        const std::vector<std::string> after = pictures(man(c.layer));
        // Without this, a layer that was merely emptied would pass as changed.
        ASSERT_FALSE(after.empty());
        EXPECT_NE(after, before) << "the layer shows the new piece";
    }
    // Top 5 went on in the second round and is still worn after the others. It has a second
    // picture on a layer of its own, which has to follow the top.
    EXPECT_EQ(pictures(man("shangyi_hou")), std::vector<std::string>{"5/2/shangyi5_hou.png"})
        << "top 5's cape";
}

TEST_F(PrinceStep, ClearIconsTakeOffAtOnceOrGoBackToItemOneAndTheLongBootsBringLongTrousers) {
    ZelkData* data = ZelkData::getInstance();
    // He starts in the short pair alone, {2, 3, 0, 0}, so the clear icon of the long boots has to
    // change all four values.
    data->setManXiaYi(2);
    data->setManXieZi(3);
    data->setManJinXiaYi(0);
    data->setManChangXieZi(0);
    data->setManShouChi(4);
    data->setManTouFa(3);
    enter();
    openList(PRINCE_CHANGXIEZI);
    tapIcon(0);
    // The clear icon does not take long boots off: it goes back to item 1. As long boots need long
    // trousers, those become 1 as well and both short pieces become 0.
    EXPECT_EQ(pairPieces(), (std::vector<int>{0, 0, 1, 1})) << "long boots 1 and long trousers follow";
    EXPECT_TRUE(flying("clear.png").empty()) << "no flight";
    // No time is stepped before these checks, since a clear icon changes the layers without a
    // flight.
    EXPECT_EQ(pictures(man("changxiezi")), std::vector<std::string>{"5/2/changxue1.png"});
    EXPECT_EQ(pictures(man("jinxiayi")), std::vector<std::string>{"5/2/changku1.png"});
    EXPECT_TRUE(man("xiayi")->getChildren().empty());
    EXPECT_TRUE(man("xiezi")->getChildren().empty());

    // The two lists show the two meanings of the clear icon: shouchi 4 becomes 0 and the layer is
    // emptied, while hair 3 becomes 1 because he is never left without hair here.
    openList(PRINCE_SHOUCHI);
    tapIcon(0);
    EXPECT_EQ(data->getManShouChi(), 0);
    EXPECT_TRUE(man("shouchi")->getChildren().empty());
    openList(PRINCE_TOUFA);
    tapIcon(0);
    EXPECT_EQ(data->getManTouFa(), 1);
    EXPECT_EQ(pictures(man("toufa")), std::vector<std::string>{"5/2/toufa1.png"});
}

TEST_F(PrinceStep, ThePairChosenBeforeASceneChangeMidFlightIsKeptByTheNextBuild) {
    ZelkData* data = ZelkData::getInstance();
    data->setManXiaYi(2);
    data->setManXieZi(3);
    data->setManJinXiaYi(0);
    data->setManChangXieZi(0);
    enter();
    openList(PRINCE_CHANGXIEZI);
    tapIcon(5);
    // The tap turns {2, 3, 0, 0} into {0, 0, 1, 5} at once. If the trousers were stored only at
    // the landing, leaving during the flight would keep a mixed pair.
    EXPECT_EQ(pairPieces(), (std::vector<int>{0, 0, 1, 5})) << "the pair is stored with the choice";
    EXPECT_EQ(pictures(man("xiayi")), std::vector<std::string>{"5/2/xiku2.png"})
        << "the flight shows it later";
    ASSERT_FALSE(flying("5/1/changxue_5.png").empty());

    // Shorter than the flight, so the scene is left before the piece lands.
    game.stepSeconds(0.3);
    leave();
    EXPECT_TRUE(flying("5/1/changxue_5.png").empty()) << "the flight ended with the scene";
    EXPECT_EQ(pairPieces(), (std::vector<int>{0, 0, 1, 5}));

    enter();
    // The new view has only the stored numbers to go by. Boots 5 must come through, and not be set
    // back to the 1 that a freshly completed pair gets.
    EXPECT_EQ(pairPieces(), (std::vector<int>{0, 0, 1, 5})) << "the rebuild keeps the chosen long boots";
    EXPECT_EQ(pictures(man("changxiezi")), std::vector<std::string>{"5/2/changxue5.png"});
    EXPECT_EQ(pictures(man("jinxiayi")), std::vector<std::string>{"5/2/changku1.png"});
    EXPECT_TRUE(man("xiayi")->getChildren().empty());
    EXPECT_TRUE(man("xiezi")->getChildren().empty());

    // A drop stores the pair too: trousers dropped far from him clear the long pair and bring short boots 1.
    openList(PRINCE_XIAYI);
    game.drag(iconCentre(2), fw::Vec2(40, 900), 20);
    game.stepFrames(1);
    // One frame after the drop {0, 0, 1, 5} has become {2, 1, 0, 0}, again ahead of the pictures,
    // which get another second to arrive.
    EXPECT_EQ(pairPieces(), (std::vector<int>{2, 1, 0, 0}));
    game.stepSeconds(1.0);
    EXPECT_EQ(pictures(man("xiayi")), std::vector<std::string>{"5/2/xiku2.png"});
    EXPECT_EQ(pictures(man("xiezi")), std::vector<std::string>{"5/2/duanxue1.png"});
    EXPECT_TRUE(man("jinxiayi")->getChildren().empty());
    EXPECT_TRUE(man("changxiezi")->getChildren().empty());
}

TEST_F(PrinceStep, TheBootsButtonsSlideTheBarsDownAndKeepTheList) {
    enter();
    // The slide follows the layout's scale: at scale 1 the tool bars go to y = -150 and the second
    // bar, which moves half as far, to -75.
    const float down = -150.0f * view->getTool1View()->getUINode()->getScaleY();
    game.tap(GameHarness::getWorldCenter(*button("shangyi")));
    // Long enough for the bars and the list to come to rest, as the positions below are compared
    // exactly.
    game.stepSeconds(0.6);
    ASSERT_FALSE(list()->getIcons().empty());
    EXPECT_EQ(list()->getIcons()[1]->getIconName(), "icon_manshangyi");
    EXPECT_FLOAT_EQ(button("shangyi")->getScale(), 1.15f);
    EXPECT_NE(button("shangyi")->getColor(), fw::Color3B::white());
    EXPECT_EQ(view->getToolView()->getPosition(), fw::Vec2()) << "the bars stay up for a top";

    // Each round needs the bars up at its start, which is why it ends by tapping the open handle.
    for (const char* boots : {"changxiezi", "xiezi"}) {
        SCOPED_TRACE(boots);
        game.tap(GameHarness::getWorldCenter(*button(boots)));
        game.stepSeconds(0.6);
        EXPECT_EQ(list()->getIcons()[1]->getIconName(),
                  std::string(boots) == "xiezi" ? "icon_manxiezi" : "icon_manchangxiezi");
        // Choosing another list must put the button chosen before back to its normal size.
        EXPECT_FLOAT_EQ(button("shangyi")->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(button(boots)->getScale(), 1.15f);
        EXPECT_EQ(view->getToolView()->getPosition(), fw::Vec2(0, down));
        EXPECT_EQ(view->getTool1View()->getPosition(), fw::Vec2(0, down / 2.0f));
        EXPECT_FALSE(handle("close")->isVisible());
        EXPECT_TRUE(handle("open")->isVisible());
        EXPECT_TRUE(list()->isVisible());
        // This is what sets the boots buttons apart from the close handle, which lowers the bars
        // too but also hides the list.
        EXPECT_EQ(list()->getUINode()->getPosition(), list()->getShownPosition()) << "the list stays";

        game.tap(GameHarness::getWorldCenter(*handle("open")));
        game.stepSeconds(0.6);
        EXPECT_EQ(view->getToolView()->getPosition(), fw::Vec2());
        EXPECT_TRUE(handle("close")->isVisible());
    }

    // Close: the bars go down and the list slides out.
    game.tap(GameHarness::getWorldCenter(*handle("close")));
    game.stepSeconds(0.7);
    EXPECT_EQ(view->getToolView()->getPosition(), fw::Vec2(0, down));
    EXPECT_FALSE(list()->isVisible());
}

// The pulsing next button at its largest, in window points.
fw::Rect largestNextBox() {
    // Works from the unscaled content size and not the button's current scale, as that depends on
    // the moment within the pulse. The position is taken as the middle of the button, and is
    // converted by the parent because it is given in the parent's space.
    const fw::MenuItemImage* next = ZelkButtonLayer::getInstance()->getNextBtn();
    const fw::Vec2 centre = next->getParent()->convertToWorldSpace(next->getPosition());
    const fw::Size size = next->getContentSize();
    // The bar pulses between 0.8 and 1.2 times the scale it was given.
    const float scale = 1.2f * ZelkScreenManager::getInstance()->getScreenSmallScale(768, 1024);
    return fw::Rect(centre.x - size.width * scale / 2, centre.y - size.height * scale / 2, size.width * scale,
                    size.height * scale);
}

fw::Rect worldBox(const fw::Node& node) {
    // Converts two opposite corners and orders them with min and abs, so a mirrored node still
    // gives a box of positive size. Two corners are enough only while the node is not rotated.
    const fw::Size size = node.getContentSize();
    const fw::Vec2 a = node.convertToWorldSpace(fw::Vec2());
    const fw::Vec2 b = node.convertToWorldSpace(fw::Vec2(size.width, size.height));
    return fw::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

TEST(WardrobeLists, StayClearOfTheNextButtonAtEveryShape) {
    for (const fw::Size& window : {fw::Size(768, 1024), fw::Size(1080, 1920), fw::Size(1080, 2340)}) {
        for (CURRENTSCENE scene : {SCENE_MAKE_UP, SCENE_DRESS_UP, SCENE_PRINCE}) {
            SCOPED_TRACE(std::to_string(int(window.width)) + "x" + std::to_string(int(window.height)) +
                         " scene " + std::to_string(int(scene)));
            // Each of the nine combinations boots its own game, because the window size is fixed
            // at construction; it is destroyed at the end of the round, before the next one
            // starts.
            GameHarness game(window);
            // Lets the logo finish, so that its own scene change does not replace the one made
            // below.
            game.stepSeconds(3.0);
            TrophyManager::getInstance()->setOpenTrophy(5);
            ZelkScreenManager::getInstance()->changeScene(scene, false);
            game.stepSeconds(1.0);
            fw::Node* ui = nullptr;
            fw::Node* shown = ZelkMainLayer::getInstance()->getUINode();
            // The three views have their own list types and categories, so the shown view's type
            // picks the branch. If the scene did not come up, `ui` stays null and the assertion
            // after the branches reports it.
            if (auto* makeUp = dynamic_cast<MakeUpView*>(shown)) {
                makeUp->onAddList(MAKE_UP_YANJING);
                ui = makeUp->getListView()->getUINode();
            } else if (auto* dressUp = dynamic_cast<DressUpView*>(shown)) {
                dressUp->onAddList(DRESS_UP_TOUFA);
                ui = dressUp->getListView()->getUINode();
            } else if (auto* prince = dynamic_cast<PrinceView*>(shown)) {
                prince->onAddList(PRINCE_TOUFA);
                ui = prince->getListView()->getUINode();
            }
            ASSERT_NE(ui, nullptr);
            game.stepSeconds(0.6);
            // A hidden button would make the overlap checks below say nothing.
            ASSERT_TRUE(ZelkButtonLayer::getInstance()->getNextBtn()->isVisible());
            const fw::Rect next = largestNextBox();
            for (const char* part : {"bg", "quyu"}) {
                const fw::Rect box = worldBox(*ui->getChildByName(part));
                EXPECT_FALSE(box.intersectsRect(next))
                    << part << " top " << box.getMaxY() << ", next bottom " << next.getMinY();
            }
        }
    }
}

} // namespace
