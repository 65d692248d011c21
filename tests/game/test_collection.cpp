// Collection cards: the draw, the award pop-up and its flight into the bar, the album, and the found cards
// across a restart.
#include "support/GameHarness.h"

#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkSoundManager.h"
#include "fw/director/Director.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/image/TextureCache.h"
#include "fw/io/FileUtils.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Sprite.h"
#include "fw/storage/SettingsStore.h"
#include "fw/ui/MenuItemImage.h"
#include "rewards/CollectCardView.h"
#include "rewards/CollectionManager.h"
#include "scenes/CollectionView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the card list, the random draw, the award view and the album by replaying the rand()
// sequence that the draw uses. A test seeds rand(), works out the winner itself, seeds again with
// the same value, calls onCollect() and looks for the new view among the effect layer's children.
// The found flags in CollectionManager's list are shared by draw, album and helpers, so they have
// to be set before a winner is predicted or an album opened. Tests call settle() before they look
// at the effect layer, as the first scene change empties it.
std::string cardPicture(int id) {
    return "collect/card_" + std::to_string(id) + ".png";
}

// The cache hands back the same texture for the same file, so comparing pointers tells which
// picture a sprite shows.
fw::Texture* textureOf(const std::string& file) {
    return fw::Director::getInstance().getTextureCache().addImage(file);
}

// Overwrites every flag, so cards missing from ids become not found. It changes the list in memory
// and writes nothing to the settings itself.
void setFound(const std::set<int>& ids) {
    for (COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
        card.found = ids.count(card.id) > 0;
}

std::set<int> foundIds() {
    std::set<int> ids;
    for (const COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
        if (card.found) ids.insert(card.id);
    return ids;
}

// The card that the draw must award after srand(seed), worked out with the same rand() sequence; 0 for none.
int expectedWinner(unsigned seed) {
    // Resets the global sequence and then uses it up, so a caller has to seed again with the same
    // value before the real draw.
    std::srand(seed);
    for (const COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList()) {
        // A found card uses no random number. Taking one here would shift the sequence for all
        // later cards and predict the wrong winner.
        if (card.found) continue;
        // A card wins with a probability of 1 in chance: 1 in 5 for card 1, 1 in 105 for card 2.
        // The first win ends the draw, so later cards are not rolled.
        if (std::rand() % card.chance == 0) return card.id;
    }
    return 0;
}

// Returns the lowest seed from 1 up that awards the card under the present found flags, so it must
// be called again once those change. Zero means none was found, which callers rule out before
// using the seed.
unsigned seedAwarding(int id) {
    for (unsigned seed = 1; seed < 100000; ++seed)
        if (expectedWinner(seed) == id) return seed;
    return 0;
}

// The pointers do not keep the views alive; they are valid until the view is removed from the
// layer.
template <class T> std::vector<T*> effectChildren() {
    std::vector<T*> found;
    for (fw::Node* child : ZelkEffectLayer::getInstance()->getChildren())
        if (auto* view = dynamic_cast<T*>(child)) found.push_back(view);
    return found;
}

// Slots share the name "card" and are told apart by their tag, which is the card id.
std::vector<fw::Node*> cardSlots(const CollectionView* album) {
    std::vector<fw::Node*> cards;
    for (fw::Node* child : album->getUINode()->getChildren())
        if (child->getName() == "card") cards.push_back(child);
    return cards;
}

int sparklesOn(const fw::Node* card) {
    int count = 0;
    for (const fw::Node* child : card->getChildren())
        if (dynamic_cast<const fw::ParticleSystem*>(child)) ++count;
    return count;
}

// Opens the album through the button's own handler and returns the last one in child order, or
// null if none appeared.
CollectionView* openAlbum() {
    ZelkButtonLayer::getInstance()->onCollect(nullptr);
    std::vector<CollectionView*> albums = effectChildren<CollectionView>();
    return albums.empty() ? nullptr : albums.back();
}

// Matches part of the name, so a path in front of the file name does not matter.
bool hasLoop(const std::string& file) {
    for (const LOOPEFFECT& loop : ZelkSoundManager::getInstance()->getLoopEffects())
        if (loop.name.find(file) != std::string::npos) return true;
    return false;
}

// Past the logo and the first scene change, which clears the effect layer.
void settle(GameHarness& game) {
    game.stepSeconds(3.0);
}

// Counts over all effects played so far, so tests about a single tap compare the count before and
// after it.
int countEffects(GameHarness& game, const std::string& file) {
    const std::vector<std::string> effects = game.getPlayedEffects();
    return static_cast<int>(std::count_if(effects.begin(), effects.end(), [&](const std::string& played) {
        return played.find(file) != std::string::npos;
    }));
}

TEST(CollectionCards, EveryCardPictureTheGameBuildsIsInThePack) {
    GameHarness game;
    // Id 0 is included because it is the back shown for a card that is not found.
    for (int id = 0; id <= 12; ++id)
        EXPECT_TRUE(fw::FileUtils::getInstance().isFileExist(cardPicture(id))) << cardPicture(id);
}

TEST(CollectionCards, TheListHoldsTwelveCardsWithGrowingChancesNoneFound) {
    GameHarness game;
    const std::vector<COLLECT_TYPE>& cards = CollectionManager::getInstance()->getCollectList();
    ASSERT_EQ(cards.size(), 12u);
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(cards[n - 1].id, n);
        // The chance grows by 100 a card: 5 for card 1, 105 for card 2 and 1105 for card 12. A
        // larger number makes a win rarer.
        EXPECT_EQ(cards[n - 1].chance, 5 + 100 * (n - 1));
        EXPECT_FALSE(cards[n - 1].found);
    }
}

TEST(CollectionCards, EachDrawAwardsAtMostTheFirstWinningCardAndPersistsIt) {
    GameHarness game;
    settle(game);
    int awards = 0;
    int firstCardAwards = 0;
    int laterCardAwards = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        // Every other draw starts with card 1 already found, so later cards come first.
        const std::set<int> before = seed % 2 ? std::set<int>{} : std::set<int>{1};
        // An award sets a flag, so the flags are put back every round to keep the rounds
        // independent.
        setFound(before);
        const int winner = expectedWinner(seed);
        // Seeds a second time because the prediction has used up numbers; the draw must start from
        // the same point.
        std::srand(seed);
        CollectionManager::getInstance()->onCollect();
        std::set<int> expected = before;
        if (winner) expected.insert(winner);
        ASSERT_EQ(foundIds(), expected);

        std::vector<CollectCardView*> views = effectChildren<CollectCardView>();
        // Works as an exact count because each round removes its own view at the end.
        ASSERT_EQ(views.size(), winner ? 1u : 0u);
        if (!winner) continue;
        ++awards;
        (winner == 1 ? firstCardAwards : laterCardAwards) += 1;
        EXPECT_EQ(views[0]->getLocalZOrder(), 100);
        fw::Node* core = views[0]->getUINode()->getChildByName("core");
        ASSERT_NE(core, nullptr);
        ASSERT_EQ(core->getChildren().size(), 1u);
        // Pointer equality through the texture cache shows that the award carries the winner's
        // picture.
        EXPECT_EQ(dynamic_cast<fw::Sprite*>(core->getChildren()[0])->getTexture(),
                  textureOf(cardPicture(winner)));
        // The key is the word "collection" followed by the id, such as collection7 for card 7.
        EXPECT_TRUE(game.settings().getBoolForKey("collection" + std::to_string(winner), false));
        // Without this the view would stay in the effect layer and be counted again in the next
        // round.
        views[0]->removeFromParent();
    }
    // About one draw in five wins card 1 when it is still missing.
    EXPECT_GT(firstCardAwards, 20);
    EXPECT_LT(firstCardAwards, 70);
    EXPECT_GT(laterCardAwards, 0);
    EXPECT_EQ(awards, firstCardAwards + laterCardAwards);

    // With every card found there is nothing left to roll for, so no seed may bring up a view.
    setFound({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        CollectionManager::getInstance()->onCollect();
    }
    EXPECT_TRUE(effectChildren<CollectCardView>().empty());
}

TEST(CollectionCards, TheAwardSpinsThenFliesIntoTheCollectionButtonAndRemovesItself) {
    GameHarness game;
    settle(game);
    const unsigned seed = seedAwarding(1);
    ASSERT_NE(seed, 0u);
    std::srand(seed);
    CollectionManager::getInstance()->onCollect();
    std::vector<CollectCardView*> views = effectChildren<CollectCardView>();
    ASSERT_EQ(views.size(), 1u);
    CollectCardView* view = views[0];
    fw::Node* ui = view->getUINode();
    fw::Node* guang = ui->getChildByName("guang");
    fw::Node* core = ui->getChildByName("core");
    fw::Node* trail = ui->getChildByName("particle");
    ASSERT_NE(guang, nullptr);
    ASSERT_NE(core, nullptr);
    ASSERT_NE(dynamic_cast<fw::ParticleSystem*>(trail), nullptr);
    EXPECT_EQ(trail->getPosition(), core->getPosition());
    EXPECT_EQ(countEffects(game, "hecai.mp3"), 1);

    // Read before time passes, because the check below is relative to the starting scale.
    const float coreScale = core->getScaleX();
    game.stepSeconds(0.5);
    // A quarter turn in half a second, so the light spins at 180 degrees a second.
    EXPECT_NEAR(guang->getRotation(), 90.0f, 1.0f);
    EXPECT_NEAR(core->getScaleX(), coreScale * 1.1f, 1e-3f);

    // Pins the change to a single frame: 209 frames on, the light is still visible and the loop
    // silent; one frame later both have switched and the flight begins.
    game.stepFrames(209);
    EXPECT_TRUE(guang->isVisible());
    EXPECT_FALSE(hasLoop("lizilingling.mp3"));
    game.stepFrames(1);
    EXPECT_FALSE(guang->isVisible());
    EXPECT_TRUE(hasLoop("lizilingling.mp3"));

    fw::MenuItemImage* button = ZelkButtonLayer::getInstance()->getCollectBtn();
    ASSERT_NE(button, nullptr);
    // The button and the card have different parents, so both positions are turned into world
    // coordinates before distances are taken.
    const fw::Vec2 target = button->getParent()->convertToWorldSpace(button->getPosition());
    const fw::Vec2 start = core->getParent()->convertToWorldSpace(core->getPosition());
    game.stepSeconds(0.9);
    const fw::Vec2 now = core->getParent()->convertToWorldSpace(core->getPosition());
    // Shortly before landing, less than 15 percent of the way is left; the trail has to keep up
    // with the card.
    EXPECT_LT(now.distance(target), 0.15f * start.distance(target));
    EXPECT_LT(core->getScaleX(), 0.25f);
    EXPECT_LT(trail->getParent()->convertToWorldSpace(trail->getPosition()).distance(target),
              0.15f * start.distance(target));
    EXPECT_EQ(effectChildren<CollectCardView>().size(), 1u);

    // Brings the flight to 1.05 s, so it ends between 0.9 s and that. The view is gone now, and
    // the pointers into it must not be used any more.
    game.stepSeconds(0.15);
    EXPECT_TRUE(effectChildren<CollectCardView>().empty());
    EXPECT_FALSE(hasLoop("lizilingling.mp3"));
}

TEST(CollectionCards, AnAwardRemovedDuringItsFlightStopsOnlyItsOwnTrailSound) {
    GameHarness game;
    settle(game);
    const unsigned seed = seedAwarding(1);
    ASSERT_NE(seed, 0u);
    std::srand(seed);
    CollectionManager::getInstance()->onCollect();
    // Gives the first award a lead of two seconds, so the two are later in different phases.
    game.stepSeconds(2.0);
    // A second award while the first is on screen.
    const unsigned second = seedAwarding(2);
    ASSERT_NE(second, 0u);
    std::srand(second);
    CollectionManager::getInstance()->onCollect();
    std::vector<CollectCardView*> views = effectChildren<CollectCardView>();
    ASSERT_EQ(views.size(), 2u);
    // The first award is now at 4.5 s and in flight, the second at 2.5 s and still spinning, so
    // exactly one trail loop plays.
    game.stepSeconds(2.5);
    ASSERT_EQ(ZelkSoundManager::getInstance()->getLoopEffects().size(), 1u);
    // Removed in mid-flight, before it could end by itself; its loop has to stop with it.
    views[0]->removeFromParent();
    EXPECT_FALSE(hasLoop("lizilingling.mp3"));
    // Now the second award has reached 4.5 s and its own flight, so the one loop counted here
    // belongs to it.
    game.stepSeconds(2.0);
    EXPECT_EQ(ZelkSoundManager::getInstance()->getLoopEffects().size(), 1u);
    // The scene change that clears the effects layer takes the second one with its sound.
    ZelkEffectLayer::getInstance()->removeAllChildren();
    EXPECT_FALSE(hasLoop("lizilingling.mp3"));
    EXPECT_TRUE(effectChildren<CollectCardView>().empty());
}

// Boots and settles a game, then adds a listener behind the album that counts the touches the
// album lets through.
class AlbumTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.isBooted());
        settle(game);
        backstop = fw::EventListenerTouchOneByOne::create();
        backstop->onTouchBegan = [this](fw::Touch*, fw::Event*) {
            ++backstopTouches;
            // Returning false leaves the touch unclaimed, so the listener counts it without taking
            // part in the rest of the gesture.
            return false;
        };
        // Priority 1 puts the listener behind those of the scene nodes, so a touch swallowed by
        // the album does not reach it.
        fw::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(backstop, 1);
    }

    // Null if the album has no card with that id.
    fw::Node* slot(CollectionView* album, int id) const {
        return album->getUINode()->getChildByNameAndTag("card", id);
    }

    GameHarness game;
    fw::EventListenerTouchOneByOne* backstop = nullptr;
    int backstopTouches = 0;
};

TEST_F(AlbumTest, WithNoCardFoundShowsTwelveBacksNoSparklesAndIgnoresCardTaps) {
    CollectionView* album = openAlbum();
    ASSERT_NE(album, nullptr);
    std::vector<fw::Node*> cards = cardSlots(album);
    ASSERT_EQ(cards.size(), 12u);
    std::set<int> tags;
    for (fw::Node* card : cards) {
        tags.insert(card->getTag());
        EXPECT_EQ(dynamic_cast<fw::Sprite*>(card)->getTexture(), textureOf(cardPicture(0)));
        EXPECT_EQ(sparklesOn(card), 0);
    }
    // Twelve slots and twelve different tags together show that no id is missing or used twice.
    EXPECT_EQ(tags, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    const int clicks = countEffects(game, "click_btn.mp3");
    game.tap(GameHarness::getWorldCenter(*slot(album, 5)));
    // Leaves time for an enlarged card to appear, so its absence is not checked too early.
    game.stepSeconds(0.6);
    EXPECT_EQ(album->getUINode()->getChildByName("selectView"), nullptr);
    EXPECT_TRUE(slot(album, 5)->isVisible());
    EXPECT_EQ(countEffects(game, "click_btn.mp3"), clicks);
    // The album takes every touch while open.
    game.tap(fw::Vec2(5, 5));
    EXPECT_EQ(backstopTouches, 0);

    game.tap(GameHarness::getWorldCenter(*album->getUINode()->getChildByName("close")));
    EXPECT_TRUE(effectChildren<CollectionView>().empty());
    game.tap(fw::Vec2(5, 5));
    // The same tap now gets through, which proves that the zero above came from the open album and
    // not from a deaf listener.
    EXPECT_EQ(backstopTouches, 1);
}

TEST_F(AlbumTest, FoundCardsShowTheirFaceAndAtMostTwoSparkles) {
    struct Case {
        std::set<int> found;
        // Cards certain to sparkle. It stays empty from three found cards on, where the picks are
        // random.
        std::set<int> mustSparkle;
    };
    const Case cases[] = {
        {{4}, {4}}, {{4, 9}, {4, 9}}, {{1, 2, 3}, {}}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found.size());
        setFound(c.found);
        CollectionView* album = openAlbum();
        ASSERT_NE(album, nullptr);
        int sparkles = 0;
        for (int id = 1; id <= 12; ++id) {
            fw::Node* card = slot(album, id);
            ASSERT_NE(card, nullptr);
            const bool found = c.found.count(id) > 0;
            EXPECT_EQ(dynamic_cast<fw::Sprite*>(card)->getTexture(), textureOf(cardPicture(found ? id : 0)));
            const int here = sparklesOn(card);
            if (!found) {
                EXPECT_EQ(here, 0) << id;
            }
            // A card outside mustSparkle may still sparkle, so nothing is claimed about it here.
            if (c.mustSparkle.count(id)) {
                EXPECT_EQ(here, 1) << id;
            }
            for (const fw::Node* child : card->getChildren()) {
                if (!dynamic_cast<const fw::ParticleSystem*>(child)) continue;
                EXPECT_FLOAT_EQ(child->getPositionX(), card->getContentSize().width / 2.0f);
                EXPECT_FLOAT_EQ(child->getPositionY(), card->getContentSize().height / 2.0f);
            }
            sparkles += here;
        }
        // One found card gives one sparkle, two give two, and twelve still give two.
        EXPECT_EQ(sparkles, std::min<int>(2, static_cast<int>(c.found.size())));
        // Closes the album before the next case, because its cards were set up from the flags of
        // this one.
        album->removeFromParent();
    }

    // With three or more found, the two picks are independent and may fall on the same card.
    setFound({1, 2, 3});
    bool sameCard = false;
    bool twoCards = false;
    // Tries up to 60 seeds and stops as soon as both outcomes were seen. With three cards, two
    // independent picks coincide about one time in three.
    for (unsigned seed = 1; seed <= 60 && !(sameCard && twoCards); ++seed) {
        std::srand(seed);
        CollectionView* album = openAlbum();
        ASSERT_NE(album, nullptr);
        // The highest count on one card decides: 2 means both picks fell together, 1 means they
        // fell on two cards.
        int most = 0;
        for (int id = 1; id <= 3; ++id)
            most = std::max(most, sparklesOn(slot(album, id)));
        (most == 2 ? sameCard : twoCards) = true;
        album->removeFromParent();
    }
    EXPECT_TRUE(sameCard);
    EXPECT_TRUE(twoCards);
}

TEST_F(AlbumTest, AFoundCardEnlargesAndATapWhileItClosesIsIgnored) {
    setFound({3});
    CollectionView* album = openAlbum();
    ASSERT_NE(album, nullptr);
    fw::Node* ui = album->getUINode();
    fw::Node* card = slot(album, 3);
    const int clicks = countEffects(game, "click_btn.mp3");
    game.tap(GameHarness::getWorldCenter(*card));
    // The click sound marks a tap that was accepted; the tap on a card back in the test above adds
    // none.
    EXPECT_EQ(countEffects(game, "click_btn.mp3"), clicks + 1);
    auto* enlarged = dynamic_cast<fw::Sprite*>(ui->getChildByName("selectView"));
    ASSERT_NE(enlarged, nullptr);
    EXPECT_EQ(enlarged->getTexture(), textureOf(cardPicture(3)));
    // The slot is hidden while its enlarged copy is shown, and must come back after closing.
    EXPECT_FALSE(card->isVisible());
    fw::Node* backdrop = ui->getChildByName("huiceng");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getPosition(), fw::Vec2(340, 512));
    const fw::Size win = fw::Director::getInstance().getWinSize();
    // The backdrop is a child of the scaled album, so the album's scale is divided out. For a
    // window 768 wide and an album scale of 0.5 it must measure 2 * 768 / 0.5 = 3072 in album
    // units.
    EXPECT_NEAR(backdrop->getScaleX(), 2.0f * win.width / backdrop->getContentSize().width / ui->getScaleX(),
                1e-4f);
    EXPECT_NEAR(backdrop->getScaleY(),
                2.0f * win.height / backdrop->getContentSize().height / ui->getScaleY(), 1e-4f);

    // Lets the enlarging finish, so the values below are its end state.
    game.stepSeconds(0.5);
    EXPECT_NEAR(enlarged->getPositionX(), 340.0f, 1e-3f);
    EXPECT_NEAR(enlarged->getPositionY(), 440.0f, 1e-3f);
    EXPECT_NEAR(enlarged->getScaleX(), 0.6f, 1e-4f);
    EXPECT_EQ(enlarged->getOpacity(), 255);

    // First tap: closing; a second one 10 frames later must not restart the closing.
    game.tap(fw::Vec2(340, 440));
    // The opacity drops from 255 to 254 with the first tap and so tells an open card from a
    // closing one.
    EXPECT_EQ(enlarged->getOpacity(), 254);
    game.stepFrames(10);
    game.tap(fw::Vec2(340, 440));
    EXPECT_EQ(ui->getChildByName("selectView"), enlarged);
    EXPECT_EQ(enlarged->getOpacity(), 254);
    // The closing is timed from the first tap, so 10 and then 20 more frames see it through,
    // whatever the second tap did.
    game.stepFrames(20);
    EXPECT_EQ(ui->getChildByName("selectView"), nullptr);
    EXPECT_EQ(ui->getChildByName("huiceng"), nullptr);
    EXPECT_TRUE(card->isVisible());
    // The remembered card has to be cleared along with the picture and the backdrop.
    EXPECT_EQ(album->getClickNode(), nullptr);
    EXPECT_EQ(backstopTouches, 0);

    // The card opens again afterwards.
    game.tap(GameHarness::getWorldCenter(*card));
    EXPECT_NE(ui->getChildByName("selectView"), nullptr);
}

// The album is scaled to fit the window; the enlarged card's grey backdrop covers the whole window whatever
// that scale is.
TEST(CollectionCards, TheEnlargedCardsBackdropCoversTheWindowAtEveryWindowSize) {
    for (const fw::Size& size : {fw::Size(384, 512), fw::Size(768, 1024), fw::Size(1080, 2340)}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // Each size gets a game of its own, so the found flags have to be set again inside the
        // loop.
        GameHarness game(size);
        ASSERT_TRUE(game.isBooted());
        settle(game);
        setFound({3});
        CollectionView* album = openAlbum();
        ASSERT_NE(album, nullptr);
        fw::Node* ui = album->getUINode();
        game.tap(GameHarness::getWorldCenter(*ui->getChildByNameAndTag("card", 3)));
        fw::Node* backdrop = ui->getChildByName("huiceng");
        ASSERT_NE(backdrop, nullptr);
        // The bounding box is in album coordinates. Its lower left and upper right corners are
        // turned into world coordinates, where the window runs from (0, 0) to its size.
        const fw::Vec2 low = ui->convertToWorldSpace(backdrop->getBoundingBox().origin);
        const fw::Vec2 high = ui->convertToWorldSpace(
            backdrop->getBoundingBox().origin +
            fw::Vec2(backdrop->getBoundingBox().size.width, backdrop->getBoundingBox().size.height));
        EXPECT_LE(low.x, 0.0f);
        EXPECT_LE(low.y, 0.0f);
        EXPECT_GE(high.x, size.width);
        EXPECT_GE(high.y, size.height);
    }
}

TEST(CollectionCards, FoundCardsStayFoundAcrossARestart) {
    GameHarness game;
    const unsigned seed = seedAwarding(1);
    ASSERT_NE(seed, 0u);
    std::srand(seed);
    CollectionManager::getInstance()->onCollect();
    ASSERT_EQ(foundIds(), std::set<int>{1});
    // Lets the award run its course before the game goes down.
    game.stepSeconds(6.0);

    game.restart();
    ASSERT_TRUE(game.isBooted());
    settle(game);
    // Nothing sets the flags after the restart, so card 1 can be found here only if the award was
    // stored and loaded again.
    EXPECT_EQ(foundIds(), std::set<int>{1});
    CollectionView* album = openAlbum();
    ASSERT_NE(album, nullptr);
    // Card 1 shows its face and card 2 the back, so the album also follows the restored flags.
    EXPECT_EQ(dynamic_cast<fw::Sprite*>(album->getUINode()->getChildByNameAndTag("card", 1))->getTexture(),
              textureOf(cardPicture(1)));
    EXPECT_EQ(dynamic_cast<fw::Sprite*>(album->getUINode()->getChildByNameAndTag("card", 2))->getTexture(),
              textureOf(cardPicture(0)));
}

} // namespace
