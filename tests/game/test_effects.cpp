/*
 * Checks the effect layer's hands, stars, particles and tap gate, and the button bounce of the
 * effect manager, in a simulated window. The fixture writes small pictures, puts the shared layer
 * into a fresh scene and finds effects by the type of the layer's children. Time moves only when a
 * test steps the harness, at 60 frames a second, so durations are checked to the frame: 18 frames
 * are 0.3 s. Two small views receive taps, one below the layer and one as a pop-up.
 */
#include "FrameTestContent.h"

#include "frame/ZelkBaseView.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkEffectManager.h"
#include "frame/ZelkUIView.h"
#include "fw/events/Touch.h"
#include "fw/image/Texture.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using fw::testing::Harness;

namespace {

// A tall phone window: small scale 1080 / 768, big scale 1920 / 1024.
constexpr float kW = 1080.0f;
constexpr float kH = 1920.0f;
// Comes to 1.40625 and is the scale expected of hands and particles. The stars use the larger
// 1.875 below.
constexpr float kSmall = 1080.0f / 768.0f;
constexpr float kBig = 1920.0f / 1024.0f;

// A scene view with one button at (200, 300) that counts its taps.
class TapView : public ZelkBaseView {
public:
    static TapView* create() { return fw::makeAutoreleased<TapView>(); }
    // The root is set as the UI node, where onTouchBegan looks for the button, and added as a
    // child. With a centred anchor the button covers 150 to 250 across and 250 to 350 up, so a tap
    // at (210, 310) hits it too.
    void onRun() override {
        fw::Node* root = fw::Node::create();
        setUINode(root);
        addChild(root);
        fw::Node* button = fw::Node::create();
        button->setName("button");
        button->setContentSize(fw::Size(100, 100));
        button->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
        button->setPosition(200, 300);
        root->addChild(button);
    }
    // Claims the touch only on the button and remembers it as the click node. onTouchEnded counts
    // a tap only when that node is set, then clears it for the next touch.
    bool onTouchBegan(fw::Touch* touch, fw::Event*) override {
        fw::Node* button = getUINode()->getChildByName("button");
        if (!getIsClickNode(button, touch->getLocation())) return false;
        setClickNode(button);
        return true;
    }
    void onTouchEnded(fw::Touch*, fw::Event*) override {
        if (getClickNode()) ++taps;
        setClickNode(nullptr);
    }
    int taps = 0;
};

// Claims every touch it is offered, wherever it lands, so its counter shows whether touches get to
// a pop-up at all.
class PopupView : public ZelkUIView {
public:
    static PopupView* create() { return fw::makeAutoreleased<PopupView>(); }
    bool onTouchBegan(fw::Touch*, fw::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class EffectTest : public ::testing::Test {
protected:
    // The pictures are written before any effect is asked for, so the sprites find their files.
    // The layer is a shared instance and has to be added to this test's own scene.
    void SetUp() override {
        for (const char* name : {"xingxing.png", "head2.png", "head3.png", "head4.png"})
            content.writePicture(name, 40, 60);
        layer = ZelkEffectLayer::getInstance();
        ASSERT_NE(layer, nullptr);
        h.scene()->addChild(layer);
    }

    // Looks at direct children only and keeps their order, which the star test needs to match each
    // star with its random numbers. Subclasses of the asked type count too.
    template <class T> std::vector<T*> childrenOf() const {
        std::vector<T*> found;
        for (fw::Node* child : layer->getChildren())
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        return found;
    }

    Harness h{fw::Size(kW, kH)};
    FrameTestContent content;
    ZelkEffectLayer* layer = nullptr;
};

TEST_F(EffectTest, OneClickHandAtTheTargetFlippingItsTwoPictures) {
    fw::Node* holder = fw::Node::create();
    holder->setPosition(100, 200);
    h.scene()->addChild(holder, -1);
    fw::Node* first = fw::Node::create();
    first->setPosition(10, 10);
    holder->addChild(first);
    fw::Node* target = fw::Node::create();
    target->setPosition(50, 60);
    holder->addChild(target);

    layer->addClickHead(first, HEAD_CENTER);
    fw::Sprite* replaced = layer->getClickHead();
    ASSERT_NE(replaced, nullptr);
    layer->addClickHead(target, HEAD_CENTER);
    fw::Sprite* hand = layer->getClickHead();
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand, replaced);
    ASSERT_EQ(childrenOf<fw::Sprite>().size(), 1u);
    EXPECT_EQ(hand->getParent(), layer);
    // The holder's place plus the target's: 100 + 50 and 200 + 60.
    EXPECT_EQ(hand->getPosition(), fw::Vec2(150, 260));
    EXPECT_EQ(hand->getAnchorPoint(), fw::Vec2(0.25f, 0.7f));
    EXPECT_FLOAT_EQ(hand->getScale(), kSmall);

    fw::Texture* head3 = hand->getTexture();
    ASSERT_NE(head3, nullptr);
    // Each picture shows for 18 frames. Frame 17 still has the first, frame 18 brings the second,
    // and frame 36 returns to the first.
    h.stepFrames(17);
    EXPECT_EQ(hand->getTexture(), head3);
    h.stepFrames(1);
    EXPECT_NE(hand->getTexture(), head3) << "head4 shows from 0.3 s";
    h.stepFrames(18);
    EXPECT_EQ(hand->getTexture(), head3) << "the animation repeats";

    layer->removeClickHead();
    EXPECT_EQ(layer->getClickHead(), nullptr);
    EXPECT_TRUE(childrenOf<fw::Sprite>().empty());
    // Removing a hand that is already gone, or asking for one with no target, must change nothing.
    layer->removeClickHead();
    layer->addClickHead(nullptr, HEAD_CENTER);
    EXPECT_TRUE(childrenOf<fw::Sprite>().empty());
}

TEST_F(EffectTest, OneMoveHandGlidingToTheTargetForEver) {
    layer->addMoveHead(fw::Vec2(0, 0), fw::Vec2(50, 50));
    layer->addMoveHead(fw::Vec2(100, 100), fw::Vec2(300, 500));
    fw::Sprite* hand = layer->getMoveHead();
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(childrenOf<fw::Sprite>().size(), 1u);
    EXPECT_FLOAT_EQ(hand->getRotation(), 180.0f);
    EXPECT_EQ(hand->getAnchorPoint(), fw::Vec2(0.35f, 0.0f));
    EXPECT_FLOAT_EQ(hand->getScale(), kSmall);
    EXPECT_EQ(hand->getPosition(), fw::Vec2(100, 100));

    // The glide takes 60 frames, so frame 30 is halfway: 100 + 200 / 2 across and 100 + 400 / 2
    // up.
    h.stepFrames(30);
    EXPECT_NEAR(hand->getPositionX(), 200.0f, 0.01f);
    EXPECT_NEAR(hand->getPositionY(), 300.0f, 0.01f);
    h.stepFrames(30);
    EXPECT_NEAR(hand->getPositionX(), 300.0f, 0.05f);
    EXPECT_NEAR(hand->getPositionY(), 500.0f, 0.05f);
    // Back at the start within a frame, then on its way again.
    h.stepFrames(1);
    EXPECT_LT(hand->getPositionX(), 105.0f);
    // The hand covers about 3.3 units across per frame, so the tolerance of 4 lets the restart
    // cost one frame.
    h.stepFrames(29);
    EXPECT_NEAR(hand->getPositionX(), 200.0f, 4.0f);

    layer->removeMoveHead();
    EXPECT_EQ(layer->getMoveHead(), nullptr);
    EXPECT_TRUE(childrenOf<fw::Sprite>().empty());
}

TEST_F(EffectTest, MoveHandFromANodeStartsAtItsWorldPosition) {
    fw::Node* holder = fw::Node::create();
    holder->setPosition(100, 200);
    holder->setScale(2.0f);
    h.scene()->addChild(holder, -1);
    fw::Node* tool = fw::Node::create();
    tool->setPosition(30, 40);
    holder->addChild(tool);

    layer->addMoveHead(tool, fw::Vec2(500, 500));
    ASSERT_NE(layer->getMoveHead(), nullptr);
    // The holder's scale counts as well as its place: 100 + 2 * 30 = 160 and 200 + 2 * 40 = 280.
    EXPECT_EQ(layer->getMoveHead()->getPosition(), fw::Vec2(160, 280));
    layer->addMoveHead(nullptr, fw::Vec2(1, 1));
    EXPECT_EQ(childrenOf<fw::Sprite>().size(), 1u);
}

TEST_F(EffectTest, HandsClearedWithTheLayerAreForgotten) {
    layer->addClickHead(layer, HEAD_CENTER);
    layer->addMoveHead(fw::Vec2(0, 0), fw::Vec2(10, 10));
    // Takes the hands away without their own remove calls. The getters must then give null and not
    // a pointer to a removed sprite, and the remove calls must still be harmless.
    layer->removeAllChildren();
    EXPECT_EQ(layer->getClickHead(), nullptr);
    EXPECT_EQ(layer->getMoveHead(), nullptr);
    layer->removeClickHead();
    layer->removeMoveHead();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(EffectTest, DropViewSwallowsEveryTapWhileItExists) {
    TapView* view = TapView::create();
    h.scene()->addChild(view, -1);
    h.tap(fw::Vec2(200, 300));
    EXPECT_EQ(view->taps, 1);

    fw::Node* drop = fw::Node::create();
    // A plain node is enough to close the gate, because the layer goes by this name. Taps get
    // through again as soon as the node is removed.
    layer->addChild(drop, 0, "drop_view");
    h.tap(fw::Vec2(200, 300));
    h.tap(fw::Vec2(210, 310));
    EXPECT_EQ(view->taps, 1) << "a tap reached a button while a copy was dragged";

    // Pop-ups are served before the gate.
    PopupView* popup = PopupView::create();
    h.scene()->addChild(popup);
    h.tap(fw::Vec2(200, 300));
    EXPECT_EQ(popup->began, 1);
    // The pop-up claims every touch, so it has to go before the last tap can reach the button.
    popup->removeFromParent();

    drop->removeFromParent();
    h.tap(fw::Vec2(200, 300));
    EXPECT_EQ(view->taps, 2);
}

TEST_F(EffectTest, StarFollowsItsRandomPlaceScaleThenRotatesFadesAndGoes) {
    // Seeding twice with the same value lets the test learn the numbers the layer will draw. It
    // relies on three draws per star, in the order x, y, scale, and on no other draw in between: 5
    // stars take 15.
    std::srand(4242);
    std::vector<int> draws;
    for (int i = 0; i < 15; ++i)
        draws.push_back(std::rand());
    std::srand(4242);
    layer->addScreenStar();
    std::vector<fw::Sprite*> stars = childrenOf<fw::Sprite>();
    ASSERT_EQ(stars.size(), 5u);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        EXPECT_FLOAT_EQ(stars[i]->getScale(), 0.0f);
        EXPECT_EQ(stars[i]->getPosition(), fw::Vec2(static_cast<float>(draws[3 * i] % 1080),
                                                    static_cast<float>(draws[3 * i + 1] % 1920)));
    }
    h.stepFrames(18);
    // The last digit of the third draw sets the size: a 7 gives 0.7 * 1.875 = 1.3125, and a 0
    // leaves the star at scale 0.
    for (std::size_t i = 0; i < stars.size(); ++i)
        EXPECT_FLOAT_EQ(stars[i]->getScale(), static_cast<float>(draws[3 * i + 2] % 10) / 10.0f * kBig);
    h.stepFrames(30);
    for (fw::Sprite* star : stars)
        EXPECT_FLOAT_EQ(star->getRotation(), 20.0f);
    // Growing takes 18 frames, turning 30 and the end 18, which makes 66 frames or 1.1 s. The
    // stars must still be there at frame 65.
    h.stepFrames(17);
    ASSERT_EQ(childrenOf<fw::Sprite>().size(), 5u);
    h.stepFrames(1);
    EXPECT_TRUE(childrenOf<fw::Sprite>().empty()) << "stars live exactly 1.1 s";
}

TEST_F(EffectTest, StarRainStaysBoundedAndEndsWhenTurnedOff) {
    layer->setIsScreenStar(true);
    EXPECT_TRUE(layer->getIsScreenStar());
    h.stepFrames(5);
    EXPECT_TRUE(childrenOf<fw::Sprite>().empty());
    h.stepFrames(1);
    EXPECT_EQ(childrenOf<fw::Sprite>().size(), 5u);
    std::size_t most = 0;
    for (int frame = 0; frame < 240; ++frame) {
        h.stepFrames(1);
        most = std::max(most, childrenOf<fw::Sprite>().size());
    }
    // Five stars come every 6 frames and live for 66, so 11 groups overlap and make 55. A new
    // group may arrive before the oldest has gone, which allows 60.
    EXPECT_GE(most, 55u);
    EXPECT_LE(most, 60u);
    layer->setIsScreenStar(false);
    h.stepSeconds(1.2);
    EXPECT_TRUE(childrenOf<fw::Sprite>().empty());
}

TEST_F(EffectTest, ParticlesAtAPointOrAtANodeScaledToTheScreen) {
    content.writeParticle("particle/burst.plist");
    // The file lies in the particle folder, while addParticle is given the bare file name.
    layer->addParticle("burst.plist", fw::Vec2(100, 200));
    fw::Node* holder = fw::Node::create();
    holder->setPosition(100, 200);
    holder->setScale(2.0f);
    h.scene()->addChild(holder, -1);
    fw::Node* target = fw::Node::create();
    target->setPosition(50, 50);
    holder->addChild(target);
    layer->addParticle("burst.plist", target);
    layer->addParticle("missing.plist", fw::Vec2(1, 1));
    layer->addParticle("burst.plist", static_cast<fw::Node*>(nullptr));

    std::vector<fw::ParticleSystem*> systems = childrenOf<fw::ParticleSystem>();
    // Four calls leave two systems: the missing file and the null node add nothing.
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_EQ(systems[0]->getPosition(), fw::Vec2(100, 200));
    // The node's place is scaled by its holder: 100 + 2 * 50 and 200 + 2 * 50. The holder's scale
    // of 2 must not reach the particle's own scale.
    EXPECT_EQ(systems[1]->getPosition(), fw::Vec2(200, 300));
    for (fw::ParticleSystem* system : systems)
        EXPECT_FLOAT_EQ(system->getScale(), kSmall);
    // They stay until the layer is cleared.
    h.stepSeconds(3.0);
    EXPECT_EQ(childrenOf<fw::ParticleSystem>().size(), 2u);
}

TEST(PlayBigToSmall, BouncesAndCallsBackWhenTheBounceEnds) {
    Harness h{fw::Size(768, 1024)};
    fw::Node* button = fw::Node::create();
    button->setScale(2.0f);
    h.scene()->addChild(button);
    int calls = 0;
    ZelkEffectManager::getInstance()->playBigToSmall(button, [&calls] { ++calls; });
    // The bounce and the callback run as two separate actions; without a callback there is only
    // one, as the next test shows.
    EXPECT_EQ(button->getNumberOfRunningActions(), 2u);
    // Frame 12 is the peak, 1.2 times the button's own scale of 2. The way back takes 12 more, so
    // the callback is due at frame 24 and not at 23.
    h.stepFrames(12);
    EXPECT_FLOAT_EQ(button->getScale(), 2.4f);
    h.stepFrames(11);
    EXPECT_EQ(calls, 0);
    h.stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(button->getScale(), 2.0f);
    h.stepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
}

TEST(PlayBigToSmall, WithoutCallbackOnlyBounces) {
    Harness h{fw::Size(768, 1024)};
    fw::Node* button = fw::Node::create();
    button->setScale(0.5f);
    h.scene()->addChild(button);
    ZelkEffectManager::getInstance()->playBigToSmall(button);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    // A quarter of the bounce, while the button is still growing. The bounce starts from the
    // button's own 0.5 and must return there, not to 1.
    h.stepFrames(6);
    EXPECT_GT(button->getScale(), 0.5f);
    h.stepFrames(18);
    EXPECT_FLOAT_EQ(button->getScale(), 0.5f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    // A null node must neither crash nor run the callback, which would fail the test if called.
    ZelkEffectManager::getInstance()->playBigToSmall(nullptr, [] { FAIL() << "called for no node"; });
}

} // namespace
