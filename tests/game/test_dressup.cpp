// The dress-up step on the built pack: the scene and its first-entry calls, the saved face, every list and
// its locks, taps, clear icons and drops putting items on the girl, and the category bar with its handle.
#include "support/WardrobeStepTest.h"

#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "fw/image/Texture.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Sprite.h"
#include "rewards/CollectionManager.h"
#include "rewards/TrophyManager.h"
#include "wardrobe/DressUpListIconView.h"
#include "wardrobe/DressUpListView.h"
#include "wardrobe/DressUpTool1View.h"
#include "wardrobe/DressUpToolView.h"
#include "wardrobe/DressUpView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds layer lookup and dragging to the shared step fixture. The view member belongs to the
// current entry: leave() ends that entry and enter() begins the next, so a node fetched before
// leave() must not be used after it.
class DressUpStep : public WardrobeStepTest<DressUpView, SCENE_DRESS_UP, 4> {
protected:
    // Searches from the current view on each call, so the result follows a new entry. Both names
    // must exist, because the first lookup is used at once to make the second.
    fw::Node* girl(const std::string& name) const {
        return view->getUINode()->getChildByName("girl")->getChildByName(name);
    }
    // Moves in 20 equal parts with a frame after each, so the view sees a real path and not one
    // jump. The last part has factor 1 and lands on the target: from (0, 0) to (40, 900) each part
    // is (2, 45).
    void drag(const fw::Vec2& from, const fw::Vec2& to) {
        game.touchDown(from);
        game.stepFrames(1);
        for (int step = 1; step <= 20; ++step) {
            game.touchMove(from + (to - from) * (float(step) / 20.0f));
            game.stepFrames(1);
        }
        game.touchUp(to);
        game.stepFrames(1);
    }
};

// Changes the scene by hand instead of through enter(), because the slide of the bars has to be
// looked at while it is still running. Hair and earrings both start at 0 to show the difference:
// hair is raised to 1, earrings stay off.
TEST_F(DressUpStep, TheSceneShowsTheDressedGirlSlidesItsBarsUpAndAsksForOneInterstitialPerRun) {
    ZelkData* data = ZelkData::getInstance();
    data->setGirlNum(2);
    data->setTouFa(0);
    data->setXiangLian(3);
    data->setErHuan(0);
    // Entry must raise this 3 to 4 and set the new-trophy flag. The second entry below finds 4 and
    // must leave it there.
    TrophyManager::getInstance()->setOpenTrophy(3);
    ZelkScreenManager::getInstance()->changeScene(SCENE_DRESS_UP, false);
    game.stepFrames(2);
    // The cast gives null when another scene is up, and the assertion then ends the test before
    // the view is used.
    view = dynamic_cast<DressUpView*>(ZelkMainLayer::getInstance()->getUINode());
    ASSERT_NE(view, nullptr);
    // The start offset is negative and follows the vertical scale, so at scale 2 it is -300. After
    // two frames the bar has to lie from this value up to, but not including, 0.
    const float down = -150.0f * view->getUINode()->getScaleY();
    EXPECT_LT(view->getToolView()->getPosition().y, 0.0f) << "the bars start below their place";
    EXPECT_GE(view->getToolView()->getPosition().y, down);
    game.stepSeconds(0.6);
    EXPECT_EQ(view->getToolView()->getPosition(), fw::Vec2());
    EXPECT_EQ(view->getTool1View()->getPosition(), fw::Vec2());
    EXPECT_TRUE(handle("close")->isVisible());
    EXPECT_FALSE(handle("open")->isVisible());
    EXPECT_FALSE(list()->isVisible());

    EXPECT_EQ(GameHarness::getTextureName(girl("shenti")), "4/1/shenti2.png");
    EXPECT_EQ(GameHarness::getTextureName(girl("face")), "4/1/tou2.png");
    EXPECT_EQ(data->getTouFa(), 1) << "she keeps her hair";
    EXPECT_FALSE(girl("toufa")->getChildren().empty());
    EXPECT_FALSE(girl("xianglian")->getChildren().empty());
    EXPECT_FALSE(girl("lianyiqun")->getChildren().empty());
    EXPECT_TRUE(girl("erhuan")->getChildren().empty());
    EXPECT_EQ(TrophyManager::getInstance()->getOpenTrophy(), 4);
    EXPECT_TRUE(TrophyManager::getInstance()->getIsNewTrophy());
    EXPECT_EQ(game.countHostCalls("showInterstitial"), 1);

    leave();
    // Drops the call recorded by the first entry, so the check after enter() sees the second entry
    // alone.
    game.clearHostCalls();
    enter();
    EXPECT_FALSE(game.hasHostCall("showInterstitial")) << "later entries ask for none";
    EXPECT_EQ(TrophyManager::getInstance()->getOpenTrophy(), 4);
}

TEST_F(DressUpStep, TheFaceSavedInTheMakeUpStepIsFittedOnHerHead) {
    // The test keeps its own reference, so the pointer stays valid for the comparisons and after
    // leave(), whatever the view lets go.
    fw::RefPtr<fw::RenderTexture> saved(fw::RenderTexture::create(768, 1024));
    ZelkData::getInstance()->setSaveFace(saved.get());
    enter();
    fw::Node* face = girl("face");
    ASSERT_EQ(face->getChildren().size(), 1u);
    EXPECT_EQ(face->getChildren().front(), saved.get());
    const fw::Size head = face->getContentSize();
    // With an empty head the expected scales would be 0 and the comparisons below would prove
    // little.
    ASSERT_GT(head.width, 0.0f);
    EXPECT_EQ(saved->getPosition(), fw::Vec2(head.width / 2.0f, head.height / 2.0f));
    // Each axis is fitted by itself, so the picture may be stretched. A head 192 wide under a
    // saved face 768 wide needs a horizontal scale of 0.25.
    EXPECT_FLOAT_EQ(saved->getScaleX(), head.width / saved->getContentSize().width);
    EXPECT_FLOAT_EQ(saved->getScaleY(), head.height / saved->getContentSize().height);
    leave();
    // The data object is shared by the tests, so the face is taken out again, after the view that
    // shows it has gone.
    ZelkData::getInstance()->setSaveFace(nullptr);
}

TEST_F(DressUpStep, EveryListStartsWithTheClearIconLocksItsPairAndIsRebuiltOnEveryCall) {
    struct ListCase {
        DRESS_UP_LIST category;
        int items;
        std::string picture;
        std::string iconName;
        // Holds exactly two item numbers, read below as [0] and [1]. They are the middle pair of
        // the list: 5 and 6 of 10, 6 and 7 of 12, 3 and 4 of 6.
        std::vector<int> locked;
    };
    const ListCase cases[] = {
        {DRESS_UP_TOUFA, 10, "4/2/toufa_ui", "icon_toufa", {5, 6}},
        {DRESS_UP_TOUSHI, 10, "4/2/toushi_ui", "icon_toushi", {5, 6}},
        {DRESS_UP_XIANGLIAN, 10, "4/2/xianglian_ui", "icon_xianglian", {5, 6}},
        {DRESS_UP_ERHUAN, 10, "4/2/erhuan_ui", "icon_erhuan", {5, 6}},
        {DRESS_UP_LIANYIQUN, 12, "4/2/yifu_ui", "icon_lianyiqun", {6, 7}},
        {DRESS_UP_XIEZI, 10, "4/2/xie_ui", "icon_xiezi", {5, 6}},
        {DRESS_UP_WAZI, 6, "4/2/wazi_ui", "icon_wazi", {3, 4}},
        {DRESS_UP_SHOUCHI, 10, "4/2/shouchi_ui", "icon_shouchi", {5, 6}},
    };
    enter();
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.iconName);
        openList(c.category);
        const auto& icons = list()->getIcons();
        // The clear icon takes index 0, so an item's number is also its index. A list of 10 items
        // has 11 icons, and the loop below runs from 1 to 10.
        ASSERT_EQ(icons.size(), std::size_t(c.items + 1));
        EXPECT_EQ(icons[0]->getIconNum(), 0);
        EXPECT_EQ(icons[0]->getFileName(), "clear.png");
        EXPECT_EQ(icons[0]->getIconName(), "");
        EXPECT_EQ(icons[0]->getIconStyle(), c.category);
        for (int n = 1; n <= c.items; ++n) {
            const ZelkListIconView* icon = icons[n].get();
            EXPECT_NE(dynamic_cast<const DressUpListIconView*>(icon), nullptr);
            EXPECT_EQ(icon->getIconNum(), n);
            EXPECT_EQ(icon->getIconStyle(), c.category);
            EXPECT_EQ(icon->getIconName(), c.iconName);
            EXPECT_EQ(icon->getFileName(), c.picture + std::to_string(n) + ".png");
            EXPECT_EQ(icon->getListView(), list());
            EXPECT_EQ(icon->getIsLock(), n == c.locked[0] || n == c.locked[1]) << "item " << n;
        }
        EXPECT_TRUE(list()->isVisible());
        EXPECT_TRUE(list()->getIsDroped());
        // Keeping the old icon alive stops its address from being given to a new one. Without this
        // reference a rebuilt icon could land on the same address and look like the old one.
        const fw::RefPtr<ZelkListIconView> first(icons[1].get());
        openList(c.category);
        EXPECT_NE(list()->getIcons()[1].get(), first.get()) << "the same category is built again";
    }
}

TEST_F(DressUpStep, ATappedItemIsStoredAndFliesOntoItsLayer) {
    struct TapCase {
        DRESS_UP_LIST category;
        std::size_t item;
        const char* layer;
        // A pointer to the getter lets one loop check every category. The call needs the brackets
        // around the object and pointer, because the call operator binds tighter than ->*.
        int (ZelkData::*getter)() const;
    };
    const TapCase cases[] = {
        {DRESS_UP_TOUFA, 2, "toufa", &ZelkData::getTouFa},
        {DRESS_UP_TOUSHI, 3, "toushi", &ZelkData::getTouShi},
        {DRESS_UP_XIANGLIAN, 4, "xianglian", &ZelkData::getXiangLian},
        {DRESS_UP_ERHUAN, 2, "erhuan", &ZelkData::getErHuan},
        {DRESS_UP_LIANYIQUN, 8, "lianyiqun", &ZelkData::getLianYiQun},
        {DRESS_UP_XIEZI, 3, "xiezi", &ZelkData::getXieZi},
        {DRESS_UP_WAZI, 5, "wazi", &ZelkData::getWaZi},
        {DRESS_UP_SHOUCHI, 7, "shouchi", &ZelkData::getShouChi},
    };
    enter();
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.layer);
        openList(c.category);
        // The place, the picture name and the layer's textures are read before the tap, as the tap
        // starts the change they are compared with.
        const fw::Vec2 at = iconCentre(c.item);
        const std::string picture = list()->getIcons()[c.item]->getFileName();
        const std::vector<std::string> before = GameHarness::getChildTextures(girl(c.layer));
        game.tap(at);
        // The choice must be stored while the picture is still on its way. The layer is compared
        // only after the flight has had a second to end.
        EXPECT_EQ((ZelkData::getInstance()->*c.getter)(), int(c.item));
        const std::vector<fw::Node*> flights = flying(picture);
        ASSERT_EQ(flights.size(), 1u) << "the item's picture flies";
        EXPECT_LT(flights.front()->getPosition().distance(at), 80.0f) << "from the tapped icon";
        game.stepSeconds(1.0);
        EXPECT_TRUE(flying(picture).empty());
        const std::vector<std::string> after = GameHarness::getChildTextures(girl(c.layer));
        ASSERT_FALSE(after.empty());
        // Compares with the earlier textures because a layer may already show an item, so being
        // filled would not prove a change.
        EXPECT_NE(after, before) << "the layer shows the new item";
    }
}

// Hairstyle 1 is every girl's own hair: it takes her tint, as the selection shows her; other styles keep
// their own colours.
TEST_F(DressUpStep, HerOwnHairKeepsHerColourAndOtherStylesTheirOwn) {
    ZelkData* data = ZelkData::getInstance();
    const fw::Color3B white(255, 255, 255);
    // Girl 2 appears with styles 1 and 3, which shows that the tint hangs on the style as well as
    // on the girl. Girl 1 has white for her own hair, so she looks untinted either way.
    struct HairCase {
        int girl;
        int style;
        fw::Color3B tint;
    };
    const HairCase cases[] = {
        {1, 1, white}, {2, 1, fw::Color3B(150, 96, 80)}, {3, 1, fw::Color3B(255, 140, 110)}, {2, 3, white}};
    for (const HairCase& c : cases) {
        SCOPED_TRACE("girl " + std::to_string(c.girl) + ", hairstyle " + std::to_string(c.style));
        // Girl and style are set before enter(), since she is dressed on entry. Each round leaves
        // the scene so that the next one dresses her anew.
        data->setGirlNum(c.girl);
        data->setTouFa(c.style);
        enter();
        // The hair is spread over two layers, and both must carry the same colour or the parts
        // would not match. Each is checked for a child first, as front() on an empty list is
        // undefined.
        for (const char* layer : {"toufa", "toufa_hou"}) {
            ASSERT_FALSE(girl(layer)->getChildren().empty()) << layer;
            EXPECT_EQ(girl(layer)->getChildren().front()->getColor(), c.tint) << layer;
        }
        leave();
    }
}

TEST_F(DressUpStep, ClearIconsTakeOffAtOnceButHairDressAndShoesGoBackToItemOne) {
    ZelkData* data = ZelkData::getInstance();
    // Every start value differs from the one expected after clearing (4 to 1, 3 to 0, 3 to 1, 2 to
    // 1), so a tap that does nothing cannot pass.
    data->setLianYiQun(4);
    data->setXiangLian(3);
    data->setTouFa(3);
    data->setXieZi(2);
    enter();
    struct ClearCase {
        DRESS_UP_LIST category;
        const char* layer;
        int (ZelkData::*getter)() const;
        // Serves two checks: the stored number, and whether the layer ends up empty. Only 0 stands
        // for nothing worn, so the necklace layer must be empty and the other three filled.
        int expected;
    };
    const ClearCase cases[] = {
        {DRESS_UP_LIANYIQUN, "lianyiqun", &ZelkData::getLianYiQun, 1},
        {DRESS_UP_TOUFA, "toufa", &ZelkData::getTouFa, 1},
        {DRESS_UP_XIEZI, "xiezi", &ZelkData::getXieZi, 1},
        {DRESS_UP_XIANGLIAN, "xianglian", &ZelkData::getXiangLian, 0},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.layer);
        openList(c.category);
        tapIcon(0);
        EXPECT_EQ((data->*c.getter)(), c.expected);
        EXPECT_TRUE(flying("clear.png").empty()) << "no flight";
        EXPECT_EQ(girl(c.layer)->getChildren().empty(), c.expected == 0) << "changed at once";
    }
}

TEST_F(DressUpStep, AnItemDroppedFarFromHerIsPutOnFromTheDropPoint) {
    enter();
    openList(DRESS_UP_XIANGLIAN);
    const fw::Vec2 from = iconCentre(2);
    const std::string picture = list()->getIcons()[2]->getFileName();
    // The flight must start near this point and not near the icon, which tells a drop from a tap.
    const fw::Vec2 drop(40, 900);
    drag(from, drop);
    EXPECT_EQ(ZelkData::getInstance()->getXiangLian(), 2);
    const std::vector<fw::Node*> flights = flying(picture);
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_LT(flights.front()->getPosition().distance(drop), 80.0f);
    EXPECT_NE(list()->getIcons()[2]->getChildByName("icon")->getColor(), fw::Color3B::white())
        << "the dropped item is marked";
    // The neighbour stays white, so the mark belongs to the dropped item and not to the whole
    // list.
    EXPECT_EQ(list()->getIcons()[1]->getChildByName("icon")->getColor(), fw::Color3B::white());
    game.stepSeconds(1.0);
    EXPECT_FALSE(girl("xianglian")->getChildren().empty());
    // The dragged copy is found in the effect layer under this name. It has to be gone once the
    // flight is over, and the icon it came from must show again.
    EXPECT_EQ(ZelkEffectLayer::getInstance()->getChildByName("drop_view"), nullptr) << "the copy went back";
    EXPECT_TRUE(list()->getIcons()[2]->isVisible());
}

TEST_F(DressUpStep, ALockedItemIsNotDraggedAndATapAsksForTheVideo) {
    enter();
    openList(DRESS_UP_WAZI);
    // The drag proves something only if item 3 is locked, so the test stops here when it is not.
    ASSERT_TRUE(list()->getIcons()[3]->getIsLock());
    drag(iconCentre(3), fw::Vec2(40, 900));
    EXPECT_EQ(ZelkEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
    EXPECT_EQ(ZelkData::getInstance()->getWaZi(), 0);

    // Puts on a free pair first. The final check can then tell "unchanged" (5) from "put on" (3)
    // after the tap on the locked item.
    tapIcon(5);
    EXPECT_EQ(ZelkData::getInstance()->getWaZi(), 5) << "socks 5 are free";

    game.deliverRewardVideoSuccess();
    tapIcon(3);
    // The count also covers the drag and the tap on the free item, so neither of those may have
    // asked for a video.
    EXPECT_EQ(game.countHostCalls("showRewardVideo"), 1);
    EXPECT_EQ(ZelkData::getInstance()->getWaZi(), 5);
}

TEST_F(DressUpStep, TheCategoryBarOpensListsAndTheHandleSlidesTheBarsAway) {
    enter();
    const float down = -150.0f * view->getTool1View()->getUINode()->getScaleY();
    game.tap(GameHarness::getWorldCenter(*button("erhuan")));
    game.stepSeconds(0.6);
    ASSERT_FALSE(list()->getIcons().empty());
    EXPECT_EQ(list()->getIcons()[1]->getIconName(), "icon_erhuan");
    EXPECT_TRUE(list()->isVisible());
    // The chosen button is marked by size and by colour. Both marks must leave it when another
    // category is chosen, which is checked after the next tap.
    EXPECT_FLOAT_EQ(button("erhuan")->getScale(), 1.15f);
    EXPECT_NE(button("erhuan")->getColor(), fw::Color3B::white());

    // Shoes: the bars go down, the list stays.
    game.tap(GameHarness::getWorldCenter(*button("xiezi")));
    game.stepSeconds(0.6);
    EXPECT_EQ(list()->getIcons()[1]->getIconName(), "icon_xiezi");
    EXPECT_FLOAT_EQ(button("erhuan")->getScale(), 1.0f);
    EXPECT_EQ(button("erhuan")->getColor(), fw::Color3B::white());
    EXPECT_FLOAT_EQ(button("xiezi")->getScale(), 1.15f);
    // The two bars travel different distances: at scale 1 the tool bar goes down by 150 and the
    // category bar by 75.
    EXPECT_EQ(view->getToolView()->getPosition(), fw::Vec2(0, down));
    EXPECT_EQ(view->getTool1View()->getPosition(), fw::Vec2(0, down / 2.0f));
    EXPECT_FALSE(handle("close")->isVisible());
    EXPECT_TRUE(handle("open")->isVisible());
    EXPECT_TRUE(list()->isVisible());
    // Kept as the reference for the next two steps: raising the bars must not move the list, and
    // closing must carry it to the right of this place.
    const fw::Vec2 shown = list()->getUINode()->getPosition();

    game.tap(GameHarness::getWorldCenter(*handle("open")));
    game.stepSeconds(0.6);
    EXPECT_EQ(view->getToolView()->getPosition(), fw::Vec2());
    EXPECT_EQ(view->getTool1View()->getPosition(), fw::Vec2());
    EXPECT_TRUE(handle("close")->isVisible());
    EXPECT_FALSE(handle("open")->isVisible());
    EXPECT_EQ(list()->getUINode()->getPosition(), shown);

    // Close: the bars go down and the list slides out.
    game.tap(GameHarness::getWorldCenter(*handle("close")));
    game.stepSeconds(0.6);
    EXPECT_EQ(view->getToolView()->getPosition(), fw::Vec2(0, down));
    EXPECT_GT(list()->getUINode()->getPosition().x, shown.x);
    EXPECT_FALSE(list()->isVisible());
}

} // namespace
