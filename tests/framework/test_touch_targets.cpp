/*
 * Checks two questions put to the touch system: which shown nodes can be touched, grouped by the
 * listener that gets the touch, and which node's listener holds a touch that is down. The tests
 * build small trees of View objects, each registering its own listener on entering the scene and
 * dropping it on leaving, and put them in the harness's scene. A frame is stepped after the tree
 * is built and after each press or lift, before the dispatcher is asked. Expected lists are
 * compared in order, since that order is the one in which touches arrive.
 */
#include "fw/events/EventListenerTouch.h"
#include "fw/events/ListenerRegistration.h"
#include "fw/events/Touch.h"
#include "fw/inspect/TouchTargets.h"
#include "fw/scene/Scene.h"
#include "fw/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fw;
using fw::testing::Harness;

namespace {

// A view that listens on itself and claims touches that land on its child "button".
class View : public Node {
public:
    // The priority has to be set before the view enters a scene, because onEnter() reads it once
    // to choose the kind of registration.
    static View* create(int priority) {
        auto* view = new View();
        view->init();
        view->autorelease();
        view->m_priority = priority;
        return view;
    }
    void onEnter() override {
        Node::onEnter();
        auto* listener = EventListenerTouchOneByOne::createBoundTo(this);
        listener->setSwallowTouches(true);
        EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
        // Zero selects scene-graph order, where drawing order decides; another value, such as -4
        // for the pop-ups below, is a fixed priority.
        m_listener = m_priority == 0
                         ? TouchListenerRegistration::withSceneGraphPriority(dispatcher, listener, this)
                         : TouchListenerRegistration::withFixedPriority(dispatcher, listener, m_priority);
    }
    void onExit() override {
        // Dropping the registration here is what takes a removed view off the dispatcher's lists.
        m_listener.reset();
        Node::onExit();
    }
    // The child's bounding box is in this view's coordinates, so the touch is converted before the
    // two are compared. A view without a "button" claims nothing.
    bool onTouchBegan(Touch* touch, Event*) {
        Node* button = getChildByName("button");
        return button && button->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
    }
    void onTouchMoved(Touch*, Event*) {}
    void onTouchEnded(Touch*, Event*) {}
    void onTouchCancelled(Touch*, Event*) {}

private:
    int m_priority = 0;
    TouchListenerRegistration m_listener;
};

Node* box(const std::string& name, float x, float y, float w, float h) {
    Node* node = Node::create();
    node->setName(name);
    node->setPosition(x, y);
    node->setContentSize(Size(w, h));
    return node;
}

std::vector<std::string> names(const std::vector<inspect::TouchTarget>& targets) {
    std::vector<std::string> out;
    for (const inspect::TouchTarget& target : targets)
        out.push_back(target.listener->getName() + ">" + target.node->getName());
    return out;
}

} // namespace

TEST(TouchTargets, ListsShownNodesByListenerInTheOrderTouchesReachThem) {
    Harness harness(Size(100, 100));
    View* page = View::create(0);
    page->setName("page");
    page->addChild(box("button", 10, 10, 20, 20));
    // Starts at x = 200, past the right edge of the 100-wide window, so it must not be listed.
    page->addChild(box("offscreen", 200, 10, 20, 20));
    Node* hidden = box("hidden", 10, 50, 20, 20);
    hidden->setVisible(false);
    // This box is itself visible; it must be left out because its parent is hidden.
    hidden->addChild(box("underHidden", 0, 0, 5, 5));
    page->addChild(hidden);
    Node* clear = box("clear", 40, 40, 10, 10);
    // Visible but fully transparent, which also counts as not shown.
    clear->setOpacity(0);
    page->addChild(clear);
    View* card = View::create(0);
    card->setName("card");
    // Covers 60 to 110 on both axes, so part of it lies outside the window.
    card->addChild(box("button", 60, 60, 50, 50));
    page->addChild(card);
    View* popup = View::create(-4);
    popup->setName("popup");
    popup->addChild(box("button", 0, 0, 10, 10));
    harness.scene()->addChild(page);
    harness.scene()->addChild(popup);
    harness.stepFrames(1);

    const std::vector<inspect::TouchTarget> targets =
        inspect::findTouchTargets(harness.director().getEventDispatcher(), Rect(0, 0, 100, 100));
    // The fixed-priority pop-up first, then the card drawn over the page; each node under its nearest
    // listener.
    EXPECT_EQ(names(targets), (std::vector<std::string>{"popup>button", "card>button", "page>button"}));
    // The box ends at 110 and the window at 100, which leaves 40 of its 50 units each way.
    EXPECT_EQ(targets[1].box, Rect(60, 60, 40, 40)) << "cut to the window";

    // A hidden pop-up stays in the scene with its listener registered, yet its button must go from
    // the list.
    popup->setVisible(false);
    EXPECT_EQ(names(inspect::findTouchTargets(harness.director().getEventDispatcher(), Rect(0, 0, 100, 100))),
              (std::vector<std::string>{"card>button", "page>button"}));
    popup->removeFromParent();
    EXPECT_EQ(harness.director().getEventDispatcher().getTouchListenerNodes(),
              (std::vector<Node*>{card, page}));
}

TEST(TouchTargets, ClaimsNameTheNodeWhoseListenerHoldsTheTouch) {
    Harness harness(Size(100, 100));
    View* page = View::create(0);
    page->addChild(box("button", 10, 10, 20, 20));
    View* popup = View::create(-4);
    popup->addChild(box("button", 60, 60, 20, 20));
    harness.scene()->addChild(page);
    harness.scene()->addChild(popup);
    harness.stepFrames(1);
    EventDispatcher& dispatcher = harness.director().getEventDispatcher();

    // The middle of the page's button, which covers 10 to 30. The pop-up is asked first but
    // declines, as its own button covers 60 to 80.
    harness.touchDown(Vec2(20, 20));
    harness.stepFrames(1);
    EXPECT_EQ(dispatcher.getNodesClaimingTouch(0), (std::vector<Node*>{page}));
    harness.touchUp(Vec2(20, 20));
    harness.stepFrames(1);
    EXPECT_TRUE(dispatcher.getNodesClaimingTouch(0).empty());

    // Now inside the pop-up's button, and this touch is still down when the pop-up is removed.
    harness.touchDown(Vec2(70, 70));
    harness.stepFrames(1);
    EXPECT_EQ(dispatcher.getNodesClaimingTouch(0), (std::vector<Node*>{popup}));
    // A removed owner leaves nothing behind to point at.
    popup->removeFromParent();
    EXPECT_TRUE(dispatcher.getNodesClaimingTouch(0).empty());
    EXPECT_EQ(dispatcher.getTouchListenerNodes(), (std::vector<Node*>{page}));
}
