// Trophies on the whole game booted in-process: the award rule and its persistence, the interruption of scene
// changes by a waiting trophy, the award pop-up and its way into the trophy room, and the room itself
// (silhouettes, the drag hint, dragging, stored places surviving a restart, the (0, 0) rule).

#include "support/GameHarness.h"

#include "frame/CURRENTSCENE.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "rewards/TrophyManager.h"
#include "rewards/TrophyOpenView.h"
#include "scenes/LoadingView.h"
#include "scenes/MapView.h"
#include "scenes/TrophyView.h"

#include "fw/layout/LayoutReader.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

TrophyManager* trophies() {
    return TrophyManager::getInstance();
}

ZelkScreenManager* screen() {
    return ZelkScreenManager::getInstance();
}

// Looks at direct children of the effect layer alone, so a node nested inside a pop-up is not
// found. With no layer the result is empty. The pointers are borrowed from the layer, so callers
// ask again after stepping frames or changing the scene.
template <class T> std::vector<T*> effectChildren() {
    std::vector<T*> found;
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
        for (fw::Node* child : effects->getChildren())
            if (T* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
}

// Matches by substring, so a recorded name that carries a folder in front of the file still
// counts.
int countPlayed(const GameHarness& game, const std::string& file) {
    const std::vector<std::string> played = game.getPlayedEffects();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&file](const std::string& name) {
        return name.find(file) != std::string::npos;
    }));
}

std::string name(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// Installs the trophy room at once (the direct path), whether or not the scene change builds it itself.
TrophyView* openTrophyRoom(GameHarness& game) {
    // The change to the trophy room is let through even while a trophy waits, so this helper works
    // with the flag set or clear.
    screen()->changeScene(SCENE_TROPHY, false);
    ZelkMainLayer* main = ZelkMainLayer::getInstance();
    // A second room is not stacked on one the scene change has already installed.
    if (!dynamic_cast<TrophyView*>(main->getUINode())) main->addUINode(TrophyView::create());
    game.stepFrames(1);
    // Null when the main layer does not hold a trophy room. Callers that go on to use the room
    // assert on this first.
    return dynamic_cast<TrophyView*>(main->getUINode());
}

// A missing room, a room without its layout and a missing node all come back as null. The trophy's
// number, from 1 to 5, is part of the node name.
fw::Node* trophyNode(TrophyView* room, int n) {
    return room && room->getUINode() ? room->getUINode()->getChildByName(name("jiangbei_", n)) : nullptr;
}

fw::Node* silhouetteNode(TrophyView* room, int n) {
    return room && room->getUINode() ? room->getUINode()->getChildByName(name("jiangbeihui_", n)) : nullptr;
}

// The layout place of trophy n, read from the file itself.
fw::Vec2 layoutPosition(int n) {
    // A fresh load is independent of the room on screen, so the result stays the designed place
    // even after a trophy has been dragged. The fallback (-1, -1) stands for a failed load or
    // lookup.
    fw::Node* root = fw::LayoutReader::load("trophy.csb");
    fw::Node* trophy = root ? root->getChildByName(name("jiangbei_", n)) : nullptr;
    return trophy ? trophy->getPosition() : fw::Vec2(-1, -1);
}

// The default -12345 marks a key that was never written. Zero could not serve here, because 0 is a
// coordinate that the room really stores.
int storedInt(const GameHarness& game, const std::string& key) {
    return game.settings().getIntegerForKey(key.c_str(), -12345);
}

} // namespace

TEST(Trophies, LayoutsCarryTheNodesTheRoomAndThePopUpLookUp) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    // One layout file with the child names that must be found in it. An empty list still checks
    // that the file loads and has the design size.
    struct Expectation {
        const char* file;
        std::vector<std::string> names;
    };
    // The order matters: the loop below adds names by index, 1 being the room and 2 the pop-up.
    // The pop-up needs the coloured trophies but no silhouettes.
    std::vector<Expectation> expectations = {
        {"trophy_bg.csb", {}}, {"trophy.csb", {}}, {"trophy_open.csb", {"guang"}}};
    for (int n = 1; n <= 5; ++n) {
        expectations[1].names.push_back(name("jiangbei_", n));
        expectations[1].names.push_back(name("jiangbeihui_", n));
        expectations[2].names.push_back(name("jiangbei_", n));
    }
    for (const Expectation& expectation : expectations) {
        fw::Node* root = fw::LayoutReader::load(expectation.file);
        // A fatal check, since the next lines dereference the root. The same holds for each child
        // below.
        ASSERT_NE(root, nullptr) << expectation.file;
        EXPECT_EQ(root->getContentSize(), fw::Size(768, 1024)) << expectation.file;
        for (const std::string& child : expectation.names) {
            fw::Node* node = root->getChildByName(child);
            ASSERT_NE(node, nullptr) << expectation.file << ": " << child;
            EXPECT_GT(node->getContentSize().width, 0.0f)
                << expectation.file << ": " << child << " has no picture";
        }
    }
    // A silhouette stands exactly where its trophy stands.
    fw::Node* room = fw::LayoutReader::load("trophy.csb");
    // The room shows one node of each pair, so a difference here would make a trophy appear to
    // jump when it is won. The test of the empty room also relies on both nodes sharing one
    // position.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(room->getChildByName(name("jiangbei_", n))->getPosition(),
                  room->getChildByName(name("jiangbeihui_", n))->getPosition())
            << n;
}

TEST(Trophies, AwardJumpsTheCountOnlyUpwardsAndPersistsIt) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    EXPECT_EQ(trophies()->getOpenTrophy(), 0);
    EXPECT_FALSE(trophies()->getIsNewTrophy());

    // Goes from 0 straight to 4, which shows that the count takes the milestone's number and is
    // not raised by one per award.
    trophies()->onAwardTrophy(4);
    EXPECT_EQ(trophies()->getOpenTrophy(), 4) << "a later milestone first sets the count at once";
    EXPECT_TRUE(trophies()->getIsNewTrophy());
    EXPECT_EQ(storedInt(game, "trophy"), 4);

    // Lowered by hand so that a wrongly accepted award in the loop would show up as the flag
    // rising again.
    trophies()->setIsNewTrophy(false);
    // The 4 is included to pin the boundary: a number equal to the count is refused just like a
    // smaller one.
    for (int earlier : {1, 2, 3, 4}) {
        trophies()->onAwardTrophy(earlier);
        EXPECT_EQ(trophies()->getOpenTrophy(), 4) << earlier;
        EXPECT_FALSE(trophies()->getIsNewTrophy()) << "trophy " << earlier << " was already won";
    }
    trophies()->onAwardTrophy(5);
    EXPECT_EQ(trophies()->getOpenTrophy(), 5);
    EXPECT_TRUE(trophies()->getIsNewTrophy());

    // Boots again on the same stored settings. The count comes back from them, while the flag
    // starts out false although it was true just before.
    game.restart();
    EXPECT_EQ(trophies()->getOpenTrophy(), 5) << "the count survives a restart";
    EXPECT_FALSE(trophies()->getIsNewTrophy()) << "the waiting flag is not persisted";
}

TEST(Trophies, AWaitingTrophyRefusesEveryChangeButTheOneToTheRoom) {
    // Eleven scenes, with SCENE_TROPHY left out because it is the one target allowed while a
    // trophy waits. Each is tried by the loading path and by the direct path, which makes 22
    // boots.
    const CURRENTSCENE refused[] = {SCENE_LOGO,          SCENE_HOME,   SCENE_SELECT_GIRL, SCENE_MAP,
                                    SCENE_MASK,          SCENE_SPA,    SCENE_MAKE_UP,     SCENE_DRESS_UP,
                                    SCENE_PRINCE_SELECT, SCENE_PRINCE, SCENE_SHOW};
    for (CURRENTSCENE target : refused) {
        for (bool loading : {true, false}) {
            // A new game for each combination, because the steps below use up the flag and leave
            // the game in another scene.
            GameHarness game(fw::Size(768, 1024), Consent::NotYet);
            fw::Node* before = ZelkMainLayer::getInstance()->getUINode();
            ASSERT_NE(before, nullptr);
            const CURRENTSCENE current = screen()->getCurrentScene();
            trophies()->onAwardTrophy(1);
            // Forgets the calls made while booting, so that a hideBanner found below can come only
            // from the refused change.
            game.clearHostCalls();

            // A refusal has to leave everything as it was: scene, main node, loading view and
            // banner. Its one visible effect is the pop-up, which clears the flag as it opens.
            screen()->changeScene(target, loading);
            EXPECT_EQ(screen()->getCurrentScene(), current) << target;
            EXPECT_EQ(ZelkMainLayer::getInstance()->getUINode(), before) << target;
            EXPECT_EQ(effectChildren<TrophyOpenView>().size(), 1u) << target;
            EXPECT_TRUE(effectChildren<LoadingView>().empty()) << target;
            EXPECT_FALSE(game.hasHostCall("hideBanner")) << target;
            EXPECT_FALSE(trophies()->getIsNewTrophy()) << "the pop-up clears the flag";

            // The flag is spent: the next change goes through.
            screen()->changeScene(target, false);
            EXPECT_EQ(screen()->getCurrentScene(), target);
            EXPECT_TRUE(effectChildren<TrophyOpenView>().empty()) << "the change cleared the pop-up";
        }
    }
}

// No frame is stepped after the change, so the loading view is still up and the room has not been
// built. That is why the flag is still set here; the room clears it when it opens.
TEST(Trophies, GoingToTheRoomWhileATrophyWaitsChangesTheScene) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    trophies()->onAwardTrophy(2);
    screen()->changeScene(SCENE_TROPHY, true);
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_TROPHY);
    EXPECT_EQ(effectChildren<LoadingView>().size(), 1u);
    EXPECT_TRUE(effectChildren<TrophyOpenView>().empty());
    EXPECT_TRUE(trophies()->getIsNewTrophy()) << "the room itself greets the waiting trophy";
}

TEST(Trophies, PopUpShowsTheNewestTrophyThenOpensTheRoomAfterFourSeconds) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    trophies()->onAwardTrophy(3);
    const CURRENTSCENE current = screen()->getCurrentScene();
    // The map is just a convenient target. The waiting trophy turns this request into the pop-up,
    // and the scene stays at the current one until the wait is over.
    screen()->changeScene(SCENE_MAP, true);
    ASSERT_EQ(effectChildren<TrophyOpenView>().size(), 1u);
    TrophyOpenView* popUp = effectChildren<TrophyOpenView>().front();
    fw::Node* ui = popUp->getUINode();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(countPlayed(game, "hecai.mp3"), 1);
    EXPECT_EQ(countPlayed(game, "sanhua.mp3"), 1);

    // Exactly one trophy shows, the one whose number equals the count. Earlier ones stay hidden
    // although they are won too.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(ui->getChildByName(name("jiangbei_", n))->isVisible(), n == 3) << n;
    fw::Node* newest = ui->getChildByName("jiangbei_3");
    fw::Node* guang = ui->getChildByName("guang");
    // Checked before any frame runs: the trophy starts at scale 0 and the rays are hidden until it
    // has finished growing.
    EXPECT_FLOAT_EQ(newest->getScaleX(), 0.0f);
    EXPECT_FALSE(guang->isVisible());
    bool confetti = false;
    for (fw::Node* child : ui->getChildren())
        if (auto* particle = dynamic_cast<fw::ParticleSystem*>(child)) {
            confetti = particle->getFile().find("sanhua.plist") != std::string::npos;
            EXPECT_EQ(particle->getPosition(), newest->getPosition());
        }
    EXPECT_TRUE(confetti);

    // The frame counts in this test assume 60 frames a second, so 30 frames are the 0.5 s of the
    // growth. The rays appear on the frame after it.
    game.stepFrames(30);
    EXPECT_NEAR(newest->getScaleX(), 2.0f, 1e-3f) << "popped in to 2.0 in 0.5 s";
    game.stepFrames(1);
    EXPECT_TRUE(guang->isVisible());
    // Frame 60 since opening. At 3 degrees a frame that gives 180, so the rays have been turning
    // from the start, also while they were hidden.
    game.stepFrames(29);
    EXPECT_NEAR(guang->getRotation(), 180.0f, 1e-3f) << "rays: half a turn a second";
    // Frame 150. 150 * 3 = 450 degrees, less one full turn of 360, leaves 90.
    game.stepFrames(90);
    EXPECT_NEAR(guang->getRotation(), 90.0f, 1e-3f) << "the second turn starts again from 0";

    // Taps do not close it early; it waits 4 s.
    game.tap(fw::Vec2(384, 512));
    // Stops one frame short of the 4 s, which are 240 frames: 150 are already stepped, the tap
    // accounts for 2 and 1 is kept for the next step. The pop-up must still be there after 239 and
    // gone after 240.
    game.stepFrames(240 - 150 - 2 - 1);
    EXPECT_EQ(effectChildren<TrophyOpenView>().size(), 1u);
    EXPECT_EQ(screen()->getCurrentScene(), current);
    game.stepFrames(1);
    EXPECT_TRUE(effectChildren<TrophyOpenView>().empty());
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_TROPHY);
    EXPECT_EQ(effectChildren<LoadingView>().size(), 1u) << "the room is opened by the loading path";
    game.stepSeconds(1.5);
    EXPECT_TRUE(effectChildren<LoadingView>().empty());
}

TEST(Trophies, PopUpSwallowsTapsMeantForTheMapBeneathAndStillLeadsIntoTheRoom) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    screen()->changeScene(SCENE_MAP, false);
    ASSERT_NE(dynamic_cast<MapView*>(ZelkMainLayer::getInstance()->getUINode()), nullptr);
    trophies()->onAwardTrophy(1);
    ASSERT_TRUE(game.tapNode("step1"));
    // Gives the map time to react to the tapped step and ask for its scene change, which the
    // waiting trophy then refuses.
    game.stepSeconds(0.8);
    ASSERT_EQ(effectChildren<TrophyOpenView>().size(), 1u) << "the map's change was refused";
    TrophyOpenView* popUp = effectChildren<TrophyOpenView>().front();
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_MAP);

    // The step nodes still exist under the pop-up, so each tap really lands on a place the map
    // would react to. The flag is already spent, so a tap that got through would change the scene.
    for (int n = 1; n <= 7; ++n)
        ASSERT_TRUE(game.tapNode(name("step", n))) << n;
    game.stepSeconds(1.0);
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_MAP) << "no step beneath the pop-up started a change";
    ASSERT_EQ(effectChildren<TrophyOpenView>().size(), 1u);
    // Comparing the pointer proves that the taps did not replace the pop-up with a new one, which
    // would have started the wait again.
    EXPECT_EQ(effectChildren<TrophyOpenView>().front(), popUp);

    // Together with the second above this carries the pop-up past its 4 s, wherever within the
    // first 0.8 s it opened.
    game.stepSeconds(3.0);
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_TROPHY);
    // Time for the loading path to finish, since the scene value changes before the room itself is
    // in the main layer.
    game.stepSeconds(1.2);
    EXPECT_NE(dynamic_cast<TrophyView*>(ZelkMainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_TRUE(effectChildren<TrophyOpenView>().empty());
}

TEST(Trophies, RoomWithoutTrophiesShowsSilhouettesNoHintAndNothingMoves) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    TrophyView* room = openTrophyRoom(game);
    ASSERT_NE(room, nullptr);
    for (int n = 1; n <= 5; ++n) {
        ASSERT_NE(trophyNode(room, n), nullptr);
        EXPECT_FALSE(trophyNode(room, n)->isVisible()) << n;
        EXPECT_TRUE(silhouetteNode(room, n)->isVisible()) << n;
    }
    // The hand of the drag hint is missing because there is nothing to drag yet.
    EXPECT_EQ(ZelkEffectLayer::getInstance()->getMoveHead(), nullptr);

    fw::Node* grey = silhouetteNode(room, 2);
    // The position of the hidden trophy serves for both checks after the drag, as trophy and
    // silhouette share one place in the layout.
    const fw::Vec2 before = trophyNode(room, 2)->getPosition();
    game.drag(GameHarness::getWorldCenter(*grey), GameHarness::getWorldCenter(*grey) + fw::Vec2(120, -80));
    EXPECT_EQ(trophyNode(room, 2)->getPosition(), before);
    EXPECT_EQ(grey->getPosition(), before);
    EXPECT_EQ(storedInt(game, "trophy2x"), -12345) << "nothing is stored before a trophy is won";
}

TEST(Trophies, RoomShowsWonTrophiesInColourAndTheRestAsSilhouettes) {
    for (int won = 1; won <= 5; ++won) {
        GameHarness game(fw::Size(768, 1024), Consent::NotYet);
        // Sets the count without raising the waiting flag, unlike onAwardTrophy, so the room opens
        // with no pop-up over it.
        trophies()->setOpenTrophy(won);
        TrophyView* room = openTrophyRoom(game);
        ASSERT_NE(room, nullptr);
        // Exactly one node of each pair is visible: with 2 won, trophies 1 and 2 are in colour and
        // silhouettes 3 to 5 are shown.
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(trophyNode(room, n)->isVisible(), n <= won) << won << "/" << n;
            EXPECT_EQ(silhouetteNode(room, n)->isVisible(), n > won) << won << "/" << n;
        }
        EXPECT_TRUE(effectChildren<TrophyOpenView>().empty()) << "no trophy waits";
    }
}

TEST(Trophies, FirstVisitWithATrophyHintsAndStoresTheLayoutPlacesLaterVisitsDoNotHint) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    trophies()->setOpenTrophy(1);
    openTrophyRoom(game);
    fw::Sprite* hand = ZelkEffectLayer::getInstance()->getMoveHead();
    EXPECT_NE(hand, nullptr);
    // All five places are written on this visit, also those of the four trophies not yet won.
    // Stored coordinates are integers, so the layout's values are compared after truncation.
    for (int n = 1; n <= 5; ++n) {
        const fw::Vec2 layout = layoutPosition(n);
        EXPECT_EQ(storedInt(game, name("trophy", n) + "x"), static_cast<int>(layout.x)) << n;
        EXPECT_EQ(storedInt(game, name("trophy", n) + "y"), static_cast<int>(layout.y)) << n;
    }

    // The places are now in the settings and none counts as unplaced, so this visit shows no hand.
    openTrophyRoom(game);
    EXPECT_EQ(ZelkEffectLayer::getInstance()->getMoveHead(), nullptr);
}

TEST(Trophies, AMovedTrophyKeepsItsPlaceAcrossARestart) {
    // A window of twice the design size: the room is drawn at twice its size, so a drag of 200 window
    // points moves a trophy by 100 in its parent's space.
    GameHarness game(fw::Size(1536, 2048), Consent::NotYet);
    trophies()->setOpenTrophy(2);
    TrophyView* room = openTrophyRoom(game);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(ZelkEffectLayer::getInstance()->getMoveHead(), nullptr);
    fw::Node* second = trophyNode(room, 2);
    const fw::Vec2 start = second->getPosition();
    const fw::Vec2 from = GameHarness::getWorldCenter(*second);
    // In the room's space this is (100, -150), half of the window distance.
    game.drag(from, from + fw::Vec2(200, -300), 7);
    EXPECT_EQ(ZelkEffectLayer::getInstance()->getMoveHead(), nullptr) << "a press on a trophy drops the hint";
    const fw::Vec2 moved = second->getPosition();
    EXPECT_NEAR(moved.x, start.x + 100, 1e-3f);
    EXPECT_NEAR(moved.y, start.y - 150, 1e-3f);
    EXPECT_EQ(trophies()->getTrophy2X(), static_cast<int>(moved.x));
    EXPECT_EQ(trophies()->getTrophy2Y(), static_cast<int>(moved.y));

    game.restart();
    EXPECT_EQ(trophies()->getOpenTrophy(), 2);
    EXPECT_EQ(trophies()->getTrophy2X(), static_cast<int>(moved.x));
    EXPECT_EQ(trophies()->getTrophy2Y(), static_cast<int>(moved.y));
    room = openTrophyRoom(game);
    ASSERT_NE(room, nullptr);
    // The settings keep whole numbers, so the trophy comes back at the truncated place and may
    // differ from where it was dropped by less than 1 on each axis.
    EXPECT_EQ(trophyNode(room, 2)->getPosition(), fw::Vec2(static_cast<float>(static_cast<int>(moved.x)),
                                                           static_cast<float>(static_cast<int>(moved.y))));
    EXPECT_EQ(trophyNode(room, 1)->getPosition(), layoutPosition(1))
        << "an unmoved trophy stays in its place";
    EXPECT_EQ(ZelkEffectLayer::getInstance()->getMoveHead(), nullptr);
}

TEST(Trophies, OnlyAPlaceOfExactlyZeroZeroCountsAsNeverPlaced) {
    // A stored place for trophy 3, and whether the room should ignore it and use the layout place
    // instead.
    struct Case {
        int x;
        int y;
        bool returnsToLayout;
    };
    // One zero coordinate is not enough: (0, 7) and (9, 0) are real places, and so is the negative
    // x of the last case.
    const Case cases[] = {{0, 0, true}, {0, 7, false}, {9, 0, false}, {-40, 3, false}};
    for (const Case& c : cases) {
        GameHarnessOptions options;
        // Wider than the room, which is centred: a place left of the room's origin is still in the window.
        options.windowSize = fw::Size(1024, 1024);
        options.consent = Consent::NotYet;
        // The store is filled before the game boots, as it would be after an earlier run, so the
        // values are in place when the game first reads them.
        options.beforeBoot = [&c](fw::SettingsStore& store) {
            store.setIntegerForKey("trophy", 5);
            store.setIntegerForKey("trophy3x", c.x);
            store.setIntegerForKey("trophy3y", c.y);
        };
        GameHarness game(options);
        TrophyView* room = openTrophyRoom(game);
        ASSERT_NE(room, nullptr);
        const fw::Vec2 expected = c.returnsToLayout ? layoutPosition(3) : fw::Vec2(c.x, c.y);
        EXPECT_EQ(trophyNode(room, 3)->getPosition(), expected) << c.x << "," << c.y;
        // For (0, 0) the layout place has been written back, so the pair no longer reads as
        // unplaced. In the other cases the stored numbers are unchanged.
        EXPECT_EQ(storedInt(game, "trophy3x"), static_cast<int>(expected.x)) << c.x << "," << c.y;
        EXPECT_EQ(storedInt(game, "trophy3y"), static_cast<int>(expected.y)) << c.x << "," << c.y;
    }
}

// Centre of the node's bounding box in window points. It does not depend on the anchor point,
// which getPosition does, and this centre is what has to stay inside the window.
fw::Vec2 windowCentre(const fw::Node* node) {
    const fw::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(fw::Vec2(box.getMidX(), box.getMidY()));
}

TEST(Trophies, ATrophyDraggedOffTheWindowStopsWithItsCentreOnTheEdge) {
    GameHarness game(fw::Size(1536, 2048), Consent::NotYet);
    trophies()->setOpenTrophy(3);
    TrophyView* room = openTrophyRoom(game);
    ASSERT_NE(room, nullptr);
    fw::Node* third = trophyNode(room, 3);
    const fw::Vec2 from = GameHarness::getWorldCenter(*third);
    // The touch is sent by hand and not through drag(), so that the trophy can be checked after
    // each single move.
    game.touchDown(from);
    game.stepFrames(1);
    // Past the right edge and below the bottom; the trophy never leaves the window on the way.
    for (int i = 1; i <= 8; ++i) {
        // The last move lies 3200 to the right and 4000 down, more than the window's 1536 by 2048,
        // so both edges are passed from any starting place inside.
        game.touchMove(from + fw::Vec2(400.0f * i, -500.0f * i));
        game.stepFrames(1);
        const fw::Vec2 centre = windowCentre(third);
        EXPECT_GE(centre.x, -1e-3f) << i;
        EXPECT_LE(centre.x, 1536.0f + 1e-3f) << i;
        EXPECT_GE(centre.y, -1e-3f) << i;
    }
    game.touchUp(from + fw::Vec2(3200, -4000));
    game.stepFrames(1);
    EXPECT_NEAR(windowCentre(third).x, 1536.0f, 1e-2f);
    EXPECT_NEAR(windowCentre(third).y, 0.0f, 1e-2f);
    // What is stored is the place where the trophy stopped, not where the finger went.
    EXPECT_EQ(trophies()->getTrophy3X(), static_cast<int>(third->getPosition().x));
    EXPECT_EQ(trophies()->getTrophy3Y(), static_cast<int>(third->getPosition().y));

    // Back inside, it follows the finger again.
    const fw::Vec2 edge = GameHarness::getWorldCenter(*third);
    // Starting from the corner at (1536, 0), the drag must end at (1236, 400). Any part of the
    // earlier overshoot still being counted would shift this result.
    game.drag(edge, edge + fw::Vec2(-300, 400), 3);
    EXPECT_NEAR(windowCentre(third).x, 1536.0f - 300.0f, 1e-2f);
    EXPECT_NEAR(windowCentre(third).y, 400.0f, 1e-2f);

    game.restart();
    room = openTrophyRoom(game);
    ASSERT_NE(room, nullptr);
    // Stored truncated in the room's space, which is drawn at twice its size here.
    EXPECT_NEAR(windowCentre(trophyNode(room, 3)).x, 1536.0f - 300.0f, 2.0f);
    EXPECT_NEAR(windowCentre(trophyNode(room, 3)).y, 400.0f, 2.0f);
}

TEST(Trophies, AStoredPlaceOutsideTheWindowIsShownInside) {
    // A stored place for trophy 4, and for each axis whether that coordinate should survive
    // unchanged.
    struct Case {
        int x;
        int y;
        bool keepsX;
        bool keepsY;
    };
    // Places a trophy may have been stored at before drags were kept inside the window.
    const Case cases[] = {{5000, 300, false, true},
                          {-3000, 300, false, true},
                          {300, 99999, true, false},
                          {-800, -900, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        GameHarnessOptions options;
        options.consent = Consent::NotYet;
        options.beforeBoot = [&c](fw::SettingsStore& store) {
            store.setIntegerForKey("trophy", 5);
            store.setIntegerForKey("trophy4x", c.x);
            store.setIntegerForKey("trophy4y", c.y);
        };
        GameHarness game(options);
        TrophyView* room = openTrophyRoom(game);
        ASSERT_NE(room, nullptr);
        fw::Node* fourth = trophyNode(room, 4);
        const fw::Vec2 centre = windowCentre(fourth);
        EXPECT_GE(centre.x, -1e-3f);
        EXPECT_LE(centre.x, 768.0f + 1e-3f);
        EXPECT_GE(centre.y, -1e-3f);
        EXPECT_LE(centre.y, 1024.0f + 1e-3f);
        // A coordinate that was inside is kept; one that was outside ends on the edge.
        EXPECT_EQ(fourth->getPosition().x == static_cast<float>(c.x), c.keepsX);
        EXPECT_EQ(fourth->getPosition().y == static_cast<float>(c.y), c.keepsY);
        // A corrected coordinate has to land on one of the two edges of its axis; anywhere else
        // inside the window would also pass the range checks above.
        EXPECT_TRUE(c.keepsX || std::fabs(centre.x) < 1e-2f || std::fabs(centre.x - 768.0f) < 1e-2f);
        EXPECT_TRUE(c.keepsY || std::fabs(centre.y) < 1e-2f || std::fabs(centre.y - 1024.0f) < 1e-2f);

        // It can be picked up there and dragged again.
        const fw::Vec2 from = GameHarness::getWorldCenter(*fourth);
        const fw::Vec2 to(384, 512);
        // Taken at its centre and led to the middle of the window, the trophy must end up centred
        // exactly there, which shows that it moves with the finger from the edge.
        game.drag(from, to, 4);
        EXPECT_NEAR(windowCentre(fourth).x, 384.0f, 1e-2f);
        EXPECT_NEAR(windowCentre(fourth).y, 512.0f, 1e-2f);
    }
}

TEST(Trophies, ATrophyDroppedAtZeroZeroReturnsToItsLayoutPlaceNextVisit) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    trophies()->setOpenTrophy(1);
    TrophyView* room = openTrophyRoom(game);
    ASSERT_NE(room, nullptr);
    fw::Node* first = trophyNode(room, 1);
    // Drag it so that its position in the parent space is exactly (0, 0).
    const fw::Vec2 from = GameHarness::getWorldCenter(*first);
    const fw::Vec2 origin = first->getParent()->convertToWorldSpace(fw::Vec2(0, 0));
    // The drag needs a distance, not a target: the window vector from the trophy's position to the
    // parent's origin. The grip at the centre adds the same offset to both ends and so cancels
    // out.
    game.drag(from, from + (origin - first->getParent()->convertToWorldSpace(first->getPosition())), 4);
    ASSERT_NEAR(first->getPosition().x, 0.0f, 1e-3f);
    ASSERT_NEAR(first->getPosition().y, 0.0f, 1e-3f);
    // A drop at this spot is stored like any other, and becomes indistinguishable from a trophy
    // that was never placed.
    EXPECT_EQ(storedInt(game, "trophy1x"), 0);
    EXPECT_EQ(storedInt(game, "trophy1y"), 0);

    room = openTrophyRoom(game);
    EXPECT_EQ(trophyNode(room, 1)->getPosition(), layoutPosition(1));
    EXPECT_NE(ZelkEffectLayer::getInstance()->getMoveHead(), nullptr)
        << "never placed again, so hinted again";
}

TEST(Trophies, TheRoomGreetsATrophyStillWaiting) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    // Awarded but not yet announced: no scene change has run since, so the flag is still set when
    // the room opens.
    trophies()->onAwardTrophy(4);
    TrophyView* room = openTrophyRoom(game);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(effectChildren<TrophyOpenView>().size(), 1u) << "the award pop-up opens over the room";
    EXPECT_FALSE(trophies()->getIsNewTrophy());
    EXPECT_EQ(countPlayed(game, "lingling.mp3"), 1);
    // The stars hang directly on the effect layer. The pop-up's confetti sits inside the pop-up's
    // own layout and is therefore not counted here.
    std::vector<fw::ParticleSystem*> stars = effectChildren<fw::ParticleSystem>();
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_NE(stars.front()->getFile().find("xiaoxing.plist"), std::string::npos);
    const fw::Node* newest = trophyNode(room, 4);
    // The effect layer does not share the room's space, so the trophy's place is converted to
    // window coordinates before the comparison.
    const fw::Vec2 at = newest->getParent()->convertToWorldSpace(layoutPosition(4));
    EXPECT_NEAR(stars.front()->getPosition().x, at.x, 1e-3f);
    EXPECT_NEAR(stars.front()->getPosition().y, at.y, 1e-3f);

    // The pop-up leads into the room again, now with nothing waiting.
    game.stepSeconds(4.0);
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_TROPHY);
    EXPECT_TRUE(effectChildren<TrophyOpenView>().empty());
}
