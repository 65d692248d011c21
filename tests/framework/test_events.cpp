/*
 * Checks who hears a touch or key event, in which order and for how long. The harness queues input
 * and a frame delivers it to the dispatcher, which asks fixed negative priorities first, then
 * scene graph listeners from the topmost node down, then positive priorities. Most tests record
 * the callbacks in a journal and compare it with the exact expected sequence, so an extra call
 * fails as surely as a missing one. The rest cover changes to the listeners during dispatch,
 * ownership through registration objects, touch locations and the back key.
 */
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerKeyboard.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/ListenerRegistration.h"
#include "fw/events/Touch.h"
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"
#include "fw/testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace fw;
using fw::testing::Harness;

namespace {

// Listeners keep a reference to the journal, so it has to be alive whenever one of their callbacks
// can run. Several listeners share one journal, which makes the order between them visible.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& who, const std::string& what) { lines.push_back(who + " " + what); }
};

// A listener that records every callback and claims touches when `claim` is set.
EventListenerTouchOneByOne* recordingListener(Journal& journal, const std::string& who, bool claim,
                                              bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The name and the claim flag are captured by value because these parameters are gone when the
    // callback runs; only the journal is shared by reference.
    listener->onTouchBegan = [&journal, who, claim](Touch*, Event*) {
        journal.add(who, "began");
        return claim;
    };
    listener->onTouchMoved = [&journal, who](Touch*, Event*) { journal.add(who, "moved"); };
    listener->onTouchEnded = [&journal, who](Touch*, Event*) { journal.add(who, "ended"); };
    listener->onTouchCancelled = [&journal, who](Touch*, Event*) { journal.add(who, "cancelled"); };
    return listener;
}

// The returned pointer does not own the node: the parent keeps it alive, so it must not be used
// once the node has been removed, unless something else holds it.
Node* addNode(Node* parent, int z = 0) {
    Node* node = Node::create();
    parent->addChild(node, z);
    return node;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(TouchDispatch, ClaimerAloneGetsMovesAndEnd) {
    Harness h({200, 200});
    Journal j;
    EventDispatcher& d = h.director().getEventDispatcher();
    // Returning false from onTouchBegan gives up the whole touch, so "a" is asked once and then
    // hears neither the move nor the end.
    d.addEventListenerWithFixedPriority(recordingListener(j, "a", false, false), -2);
    d.addEventListenerWithFixedPriority(recordingListener(j, "b", true, false), -1);
    h.touchDown({10, 10});
    h.touchMove({20, 20});
    h.touchUp({20, 20});
    // The three touch events above are only queued; this single frame delivers them all, in order.
    h.stepFrames(1);
    EXPECT_EQ(j.lines, (Lines{"a began", "b began", "b moved", "b ended"}));
}

TEST(TouchDispatch, SwallowingStopsLaterListenersOnlyWhenClaimed) {
    Harness h({200, 200});
    Journal j;
    EventDispatcher& d = h.director().getEventDispatcher();
    d.addEventListenerWithFixedPriority(recordingListener(j, "first", true, true), -4);
    d.addEventListenerWithFixedPriority(recordingListener(j, "second", true, true), -2);
    // A tap runs its own frames, so no stepFrames is needed before the journal is read.
    h.tap({5, 5});
    EXPECT_EQ(j.lines, (Lines{"first began", "first ended"}));

    j.lines.clear();
    // A fresh harness brings its own dispatcher, so the claiming listeners of the first half
    // cannot take part. Here the first listener has swallowing set but declines the touch, and the
    // next one must still be asked.
    Harness h2({200, 200});
    EventDispatcher& d2 = h2.director().getEventDispatcher();
    d2.addEventListenerWithFixedPriority(recordingListener(j, "declines", false, true), -4);
    d2.addEventListenerWithFixedPriority(recordingListener(j, "claims", true, true), -2);
    h2.tap({5, 5});
    EXPECT_EQ(j.lines, (Lines{"declines began", "claims began", "claims ended"}));
}

TEST(TouchDispatch, PriorityOrderNegativesThenSceneGraphTopmostFirstThenPositives) {
    Harness h({200, 200});
    Journal j;
    EventDispatcher& d = h.director().getEventDispatcher();
    // Drawing order is underBottom, bottom, top, overTop: z -1 goes before the parent, z 1 after
    // it, and of two siblings with equal z the one added later is drawn later. Touches are offered
    // in the reverse of that order.
    Node* bottom = addNode(h.scene());
    Node* top = addNode(h.scene());
    Node* underBottom = addNode(bottom, -1); // drawn before its parent
    Node* overTop = addNode(top, 1);
    // The listeners are registered out of order on purpose, so that neither registration order nor
    // its reverse gives the expected result. None of them claims the touch, so each one is asked.
    d.addEventListenerWithFixedPriority(recordingListener(j, "+1", false, false), 1);
    d.addEventListenerWithSceneGraphPriority(recordingListener(j, "bottom", false, false), bottom);
    d.addEventListenerWithSceneGraphPriority(recordingListener(j, "overTop", false, false), overTop);
    d.addEventListenerWithSceneGraphPriority(recordingListener(j, "underBottom", false, false), underBottom);
    d.addEventListenerWithSceneGraphPriority(recordingListener(j, "top", false, false), top);
    d.addEventListenerWithFixedPriority(recordingListener(j, "-2", false, false), -2);
    d.addEventListenerWithFixedPriority(recordingListener(j, "-4", false, false), -4);
    h.touchDown({1, 1});
    h.stepFrames(1);
    EXPECT_EQ(j.lines, (Lines{"-4 began", "-2 began", "overTop began", "top began", "bottom began",
                              "underBottom began", "+1 began"}));
}

TEST(TouchDispatch, SceneGraphListenersOnlyWhileTheirNodeRunsAndIsNotPaused) {
    Harness h({200, 200});
    Journal j;
    EventDispatcher& d = h.director().getEventDispatcher();
    // No parent owns this node yet, so the reference keeps it alive until it joins the scene after
    // the first tap.
    RefPtr<Node> detached(Node::create());
    Node* paused = addNode(h.scene());
    d.addEventListenerWithSceneGraphPriority(recordingListener(j, "detached", true, false), detached.get());
    d.addEventListenerWithSceneGraphPriority(recordingListener(j, "paused", true, false), paused);
    paused->pause();
    h.tap({1, 1});
    EXPECT_TRUE(j.lines.empty());

    h.scene()->addChild(detached.get());
    paused->resume();
    h.tap({1, 1});
    // Two listeners with a began and an ended each. Both became active through the state of their
    // nodes alone, without being registered again.
    EXPECT_EQ(j.lines.size(), 4u);
}

TEST(TouchDispatch, DisabledListenerHearsNothingAndSwallowsNothing) {
    Harness h({200, 200});
    Journal j;
    EventDispatcher& d = h.director().getEventDispatcher();
    auto* popup = recordingListener(j, "popup", true, true);
    d.addEventListenerWithFixedPriority(popup, -4);
    d.addEventListenerWithFixedPriority(recordingListener(j, "below", true, true), -2);
    // Disabled after registration: the listener stays in the dispatcher and keeps its place, but
    // must not take the touch away from the one below.
    popup->setEnabled(false);
    h.tap({1, 1});
    EXPECT_EQ(j.lines, (Lines{"below began", "below ended"}));
}

TEST(TouchDispatch, RemovingAndAddingListenersDuringDispatchIsSafe) {
    Harness h({200, 200});
    Journal j;
    EventDispatcher& d = h.director().getEventDispatcher();
    Node* view = addNode(h.scene());
    auto* later = recordingListener(j, "later", true, false);
    auto* added = recordingListener(j, "added", true, false);
    auto* remover = EventListenerTouchOneByOne::create();
    // The changes are made on the first touch only, so the second one shows the settled list
    // without altering it again.
    bool first = true;
    remover->onTouchBegan = [&](Touch*, Event*) {
        j.add("remover", "began");
        if (first) {
            first = false;
            d.removeEventListener(later);                   // not yet served: must not be served now
            view->removeFromParent();                       // drops a node whose listener is in the list
            d.addEventListenerWithFixedPriority(added, -1); // served from the next touch on
        }
        return false;
    };
    d.addEventListenerWithFixedPriority(remover, -5);
    d.addEventListenerWithSceneGraphPriority(recordingListener(j, "view", true, false), view);
    d.addEventListenerWithFixedPriority(later, 3);
    h.touchDown({1, 1});
    h.stepFrames(1);
    // One touch covers all three changes: "later" and "view" were still waiting for their turn and
    // are skipped, and "added" has to wait for the next touch although its priority -1 comes after
    // the remover's -5.
    EXPECT_EQ(j.lines, (Lines{"remover began"}));
    h.touchUp({1, 1});
    h.touchDown({2, 2});
    h.stepFrames(1);
    EXPECT_EQ(j.lines, (Lines{"remover began", "remover began", "added began"}));
}

// A pop-up that closes itself from its own handler and then still looks at its own state.
class ClosingNode : public Node {
public:
    static ClosingNode* create() { return makeAutoreleased<ClosingNode>(); }
    void close(Journal& journal) {
        // This gives up the scene's reference to the node, so reading m_who on the next line works
        // only if the node is kept alive until the handler returns.
        removeFromParent();
        journal.add(m_who, "closed");
    }

private:
    std::string m_who = "pop-up";
};

TEST(TouchDispatch, HandlerThatRemovesItsOwnNodeMayStillUseIt) {
    enum class When { TouchBegan, TouchEnded, KeyReleased };
    for (When when : {When::TouchBegan, When::TouchEnded, When::KeyReleased}) {
        Harness h({200, 200});
        Journal j;
        EventDispatcher& d = h.director().getEventDispatcher();
        ClosingNode* popup = ClosingNode::create();
        h.scene()->addChild(popup);
        auto* touches = EventListenerTouchOneByOne::create();
        // The handlers capture the pop-up as a plain pointer, so they do not prolong its life and
        // cannot hide a node destroyed too early.
        touches->onTouchBegan = [&j, popup, when](Touch*, Event*) {
            if (when == When::TouchBegan) popup->close(j);
            // The touch has to be claimed, or onTouchEnded would not be called in the case that
            // closes the pop-up there.
            return true;
        };
        touches->onTouchEnded = [&j, popup, when](Touch*, Event*) {
            if (when == When::TouchEnded) popup->close(j);
        };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [&j, popup, when](KeyCode, Event*) {
            if (when == When::KeyReleased) popup->close(j);
        };
        d.addEventListenerWithSceneGraphPriority(touches, popup);
        d.addEventListenerWithSceneGraphPriority(keys, popup);
        h.stepFrames(1); // the scene now holds the pop-up's last reference
        if (when == When::KeyReleased)
            h.key(KeyCode::Back);
        else
            h.tap({1, 1});
        EXPECT_EQ(j.lines, (Lines{"pop-up closed"})) << static_cast<int>(when);
        EXPECT_TRUE(h.scene()->getChildren().empty());
        // Removing the node takes both of its listeners out of the dispatcher, including the one
        // for the kind of event that was not being dispatched.
        EXPECT_EQ(d.getListenerCount(), 0u);
    }
}

TEST(TouchDispatch, ListenerRemovedWhileItHoldsATouchGetsNoEnd) {
    Harness h({200, 200});
    Journal j;
    EventDispatcher& d = h.director().getEventDispatcher();
    // Removal makes the dispatcher let go of the listener, and the test registers the same object
    // again later, so it holds a reference of its own.
    RefPtr<EventListenerTouchOneByOne> listener(recordingListener(j, "a", true, true));
    d.addEventListenerWithFixedPriority(listener.get(), -1);
    h.touchDown({1, 1});
    h.stepFrames(1);
    d.removeEventListener(listener.get());
    h.touchUp({1, 1});
    h.stepFrames(1);
    // Removal in the middle of a touch is silent: the listener gets no cancellation either.
    EXPECT_EQ(j.lines, (Lines{"a began"}));

    // Registered again, it is served afresh: the touch it held is forgotten.
    d.addEventListenerWithFixedPriority(listener.get(), -1);
    h.tap({1, 1});
    EXPECT_EQ(j.lines, (Lines{"a began", "a began", "a ended"}));
}

TEST(TouchDispatch, ListenerRemovedAndAddedAgainInOneDispatchIsServedOnce) {
    Harness h({200, 200});
    Journal j;
    EventDispatcher& d = h.director().getEventDispatcher();
    auto* again = recordingListener(j, "again", false, false);
    auto* juggler = EventListenerTouchOneByOne::create();
    juggler->onTouchBegan = [&](Touch*, Event*) {
        // Taking the listener out and putting it back while the list is being served could leave
        // the old entry beside the new one. A count of 2 after the frame means one entry each for
        // the juggler and this listener.
        d.removeEventListener(again);
        d.addEventListenerWithFixedPriority(again, 1);
        return false;
    };
    d.addEventListenerWithFixedPriority(juggler, -1);
    d.addEventListenerWithFixedPriority(again, 1);
    h.touchDown({1, 1});
    h.stepFrames(1);
    EXPECT_EQ(d.getListenerCount(), 2u);
    j.lines.clear();
    // With the juggler silent, the second touch meets a list that no longer changes, and a doubled
    // entry would show up as a second "again began".
    juggler->setEnabled(false);
    h.touchUp({1, 1});
    h.touchDown({2, 2});
    h.stepFrames(1);
    EXPECT_EQ(j.lines, (Lines{"again began"}));
}

TEST(ListenerRegistration, UnregistersWhenResetOrDestroyedAndMovesOwnership) {
    Harness h({200, 200});
    Journal j;
    EventDispatcher& d = h.director().getEventDispatcher();
    Node* view = addNode(h.scene());
    // Declared outside the block so that this registration survives it, while the scoped one
    // unregisters its listener at the closing brace and brings the count from 2 to 1.
    TouchListenerRegistration kept;
    {
        auto scoped =
            TouchListenerRegistration::withFixedPriority(d, recordingListener(j, "fixed", true, true), -1);
        kept = TouchListenerRegistration::withSceneGraphPriority(d, recordingListener(j, "view", true, false),
                                                                 view);
        EXPECT_TRUE(scoped.isRegistered());
        EXPECT_EQ(d.getListenerCount(), 2u);
        h.tap({1, 1});
        // The fixed listener claims and swallows the tap, so the view's listener is registered but
        // hears nothing.
        EXPECT_EQ(j.lines, (Lines{"fixed began", "fixed ended"}));
    }
    EXPECT_EQ(d.getListenerCount(), 1u);

    TouchListenerRegistration moved = std::move(kept);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(moved.isRegistered());
    // Resetting the moved-from registration must do nothing: the listener now belongs to moved,
    // and the count stays at 1 until that one is reset.
    kept.reset();
    EXPECT_EQ(d.getListenerCount(), 1u);
    moved.reset();
    EXPECT_EQ(d.getListenerCount(), 0u);

    // Refused by the dispatcher (priority 0 is the scene graph's), it holds nothing.
    auto refused =
        TouchListenerRegistration::withFixedPriority(d, recordingListener(j, "zero", true, true), 0);
    EXPECT_FALSE(refused);
}

TEST(ListenerRegistration, OutlivesItsDispatcher) {
    // The dispatcher is created on its own, without a harness, so that it can be destroyed while
    // the registration and the listener are still there.
    auto dispatcher = std::make_unique<EventDispatcher>();
    RefPtr<EventListenerKeyboard> listener(EventListenerKeyboard::create());
    auto registration = KeyListenerRegistration::withFixedPriority(*dispatcher, listener.get(), -1);
    ASSERT_EQ(listener->getDispatcher(), dispatcher.get());
    dispatcher.reset();
    // The dying dispatcher has to clear the listener's link to it; otherwise the registration
    // would still follow a dangling pointer when it is reset.
    EXPECT_FALSE(listener->isRegistered());
    registration.reset(); // must not reach the destroyed dispatcher
    EXPECT_FALSE(registration);
}

TEST(TouchDispatch, TouchCarriesLocationsInWindowCoordinates) {
    Harness h({200, 200});
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        // Only a claimed touch is followed further, so returning true is what makes onTouchMoved
        // run.
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
        seen.push_back(t->getStartLocation());
    };
    h.director().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);
    h.touchDown({10, 20});
    h.touchMove({30, 40});
    h.stepFrames(1);
    // One entry from the touch down, then previous, current and start location from the move.
    // After a single move the previous and the start location are both (10, 20).
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {10, 20}, {30, 40}, {10, 20}}));
}

TEST(KeyDispatch, BackKeyReleaseReachesKeyboardListeners) {
    Harness h({200, 200});
    std::vector<int> released;
    int pressed = 0;
    Node* layer = addNode(h.scene());
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode, Event*) { ++pressed; };
    listener->onKeyReleased = [&](KeyCode code, Event*) { released.push_back(static_cast<int>(code)); };
    h.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    h.key(KeyCode::Back);
    EXPECT_EQ(pressed, 1);
    // A single key call delivers one press and one release. The literal 6 pins the numeric value
    // of KeyCode::Back, so renumbering the enum fails here.
    EXPECT_EQ(released, (std::vector<int>{6}));
}
