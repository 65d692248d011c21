/*
 * Exercises the node tree on a small harness window: reference counts, child order and lookup,
 * entering and leaving the running scene, transforms, inherited opacity and colour, and schedules.
 * Helper nodes make otherwise hidden events visible: some write their enter and exit calls to a
 * journal the test owns, one runs a hook on entering, one fails its init and one raises a flag
 * when destroyed. Tests build a tree, attach it to the harness scene where running matters, and
 * step frames, which run schedules and drain the autorelease pool. An object that has to survive a
 * frame without a parent is held by a RefPtr.
 */
#include "fw/base/AutoreleasePool.h"
#include "fw/base/RefPtr.h"
#include "fw/scene/Layer.h"
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace fw;
using fw::testing::Harness;

namespace {

// Records enter/exit calls into a shared journal.
class TracingNode : public Node {
public:
    // The journal is borrowed, not owned. It must be set before the node enters and must outlive
    // the node's last exit, since both handlers write to it unchecked.
    static TracingNode* create(std::vector<std::string>* journal, const std::string& name) {
        auto* node = makeAutoreleased<TracingNode>();
        node->m_journal = journal;
        node->setName(name);
        return node;
    }
    void setJournal(std::vector<std::string>* journal) { m_journal = journal; }
    // Writes after the base call, which enters the children, so a child's line precedes its
    // parent's. onExit() writes before the base call, which gives the opposite order.
    void onEnter() override {
        Node::onEnter();
        m_journal->push_back("enter " + getName());
    }
    void onExit() override {
        m_journal->push_back("exit " + getName());
        Node::onExit();
    }

private:
    std::vector<std::string>* m_journal = nullptr;
};

// Runs `hook` on entering, after the node's own enter (and so its children's).
class HookedNode : public TracingNode {
public:
    static HookedNode* create(std::vector<std::string>* journal, const std::string& name,
                              std::function<void(Node*)> hook) {
        // Built directly, since TracingNode::create() would make a plain TracingNode. The journal
        // goes through its setter because the field is private to the base.
        auto* node = makeAutoreleased<HookedNode>();
        node->setJournal(journal);
        node->setName(name);
        node->m_hook = std::move(hook);
        return node;
    }
    void onEnter() override {
        TracingNode::onEnter();
        // Calling an empty std::function throws, so a node without a hook is let through.
        if (m_hook) m_hook(this);
    }

private:
    std::function<void(Node*)> m_hook;
};

// Stands for an object whose init fails, which makes makeAutoreleased() return null.
class FailingNode : public Node {
public:
    bool init() override { return false; }
};

// The destructor writes through `flag` unchecked, so each user sets it right after creation to a
// bool that is still alive when the node dies.
struct DestructionFlag : public Node {
    bool* flag = nullptr;
    ~DestructionFlag() override { *flag = true; }
};

// Lists the children in the order the node keeps them, so comparing names checks the sorting.
std::vector<std::string> childNames(const Node* node) {
    std::vector<std::string> names;
    for (const Node* child : node->getChildren())
        names.push_back(child->getName());
    return names;
}

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

} // namespace

TEST(RefCounting, PoolReleasesAtDrainAndRetainedObjectsSurvive) {
    Harness h({100, 100});
    bool destroyed = false;
    auto* node = makeAutoreleased<DestructionFlag>();
    node->flag = &destroyed;
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(node));
    {
        RefPtr<Node> keep(node);
        // One reference belongs to the pool and one to `keep`. The frame takes the pool's away,
        // and leaving the block drops the last and destroys the node.
        EXPECT_EQ(node->getReferenceCount(), 2u);
        h.stepFrames(1); // the frame drains the pool
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(node->getReferenceCount(), 1u);
    }
    EXPECT_TRUE(destroyed);
}

TEST(RefCounting, InitFailureYieldsNull) {
    Harness h({100, 100});
    EXPECT_EQ(makeAutoreleased<FailingNode>(), nullptr);
    EXPECT_NE(makeAutoreleased<Node>(), nullptr);
}

TEST(NodeHierarchy, ChildrenOrderedByZThenArrival) {
    Harness h({100, 100});
    Node* parent = Node::create();
    parent->addChild(Node::create(), 1, "a");
    parent->addChild(Node::create(), -1, "b");
    parent->addChild(Node::create(), 1, "c");
    parent->addChild(Node::create(), 0, "d");
    // By z: b at -1, d at 0, then a and c, which share 1 and stay in the order they were added.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "d", "a", "c"}));

    parent->getChildByName("b")->setLocalZOrder(5);
    // A new z re-sorts the existing children: b moves from first to last.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "a", "c", "b"}));
}

TEST(NodeHierarchy, LookUpByNameAndTagIsDirectOnly) {
    Harness h({100, 100});
    Node* parent = Node::create();
    Node* child = Node::create();
    child->setName("button");
    child->setTag(7);
    parent->addChild(child);
    Node* grandChild = Node::create();
    grandChild->setName("deep");
    // The arguments are z 0 and tag 3, so the grandchild can be missed both by name and by tag
    // from the top.
    child->addChild(grandChild, 0, 3);

    EXPECT_EQ(parent->getChildByName("button"), child);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    EXPECT_EQ(parent->getChildByTag(3), nullptr);
    EXPECT_EQ(child->getChildByNameAndTag("deep", 3), grandChild);
    // Name and tag must both match: the right name with tag 4 finds nothing.
    EXPECT_EQ(child->getChildByNameAndTag("deep", 4), nullptr);
}

TEST(NodeHierarchy, AddingTwiceOrNullIsIgnored) {
    Harness h({100, 100});
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The child already belongs to a, so this call neither moves it nor lists it twice.
    b->addChild(child);
    a->addChild(nullptr);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST(NodeHierarchy, RemovalReleasesAndCleansUp) {
    Harness h({100, 100});
    bool destroyed = false;
    auto* child = makeAutoreleased<DestructionFlag>();
    child->flag = &destroyed;
    h.scene()->addChild(child);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, "tick");
    h.stepFrames(2);
    EXPECT_EQ(calls, 2);

    // Keeps the child alive past its removal, so that its parent and schedule can still be looked
    // at.
    RefPtr<Node> keep(child);
    // Removal without an argument also cleans up: the schedule is dropped for good, and the count
    // stays at 2 over the next frames.
    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_FALSE(child->isScheduled("tick"));
    h.stepFrames(2);
    EXPECT_EQ(calls, 2);
    // The earlier frames drained the pool and the parent has let go, so this is the last
    // reference.
    keep.reset();
    EXPECT_TRUE(destroyed);
}

TEST(NodeHierarchy, RemovalWithoutCleanupKeepsSchedulesForReAdding) {
    Harness h({100, 100});
    Node* child = Node::create();
    h.scene()->addChild(child);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, "tick");
    // Nothing else would hold the child while it is out of the tree, because the frames stepped
    // meanwhile drain the pool.
    RefPtr<Node> keep(child);
    child->removeFromParent(Cleanup::No);
    h.stepFrames(2);
    EXPECT_EQ(calls, 0); // not running: held
    h.scene()->addChild(child);
    h.stepFrames(2);
    // Only the two frames after re-adding count; those missed while detached are not made up.
    EXPECT_EQ(calls, 2);
}

TEST(NodeLifecycle, EnterAndExitFollowTheRunningScene) {
    Harness h({100, 100});
    std::vector<std::string> journal;
    Node* parent = TracingNode::create(&journal, "parent");
    parent->addChild(TracingNode::create(&journal, "child"));
    EXPECT_TRUE(journal.empty()); // not in the running scene yet

    h.scene()->addChild(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter child", "enter parent"}));
    EXPECT_TRUE(parent->isRunning());

    journal.clear();
    // The journal is declared after the harness and so is destroyed first. Emptying the scene here
    // means no exit is left to be written during teardown.
    h.scene()->removeAllChildren();
    EXPECT_EQ(journal, (std::vector<std::string>{"exit parent", "exit child"}));
}

// A child's enter handler may remove a sibling (freed at once: nothing else holds it) and add another: the
// walk over the children neither touches the freed one nor enters anyone twice.
TEST(NodeLifecycle, AnEnterHandlerMayRemoveAndAddSiblings) {
    std::vector<std::string> journal; // outlives the harness, whose teardown exits the nodes
    Harness h({100, 100});
    Node* parent = Node::create();
    bool removedFreed = false;
    auto* removed = makeAutoreleased<DestructionFlag>();
    removed->flag = &removedFreed;
    // Runs while the parent is still entering its children: "first" has just entered, "second" and
    // "third" have not.
    parent->addChild(HookedNode::create(&journal, "first", [&](Node* self) {
        self->getParent()->removeChild(self->getParent()->getChildByName("second"));
        self->getParent()->addChild(TracingNode::create(&journal, "added"));
    }));
    removed->setName("second");
    parent->addChild(removed);
    parent->addChild(TracingNode::create(&journal, "third"));
    // The parent is not in the scene yet, so without this the frame below would free it together
    // with its children.
    RefPtr<Node> keep(parent);
    h.stepFrames(1); // the autorelease pool lets go: the children are held by the parent alone

    h.scene()->addChild(parent);
    EXPECT_TRUE(removedFreed);
    // "added" enters as soon as it is added, before the walk gets to "third", and the walk does
    // not enter it again. "second" leaves no line, and the flag shows it was freed.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter first", "enter added", "enter third"}));
    // All have equal z, so "added" comes last as the latest arrival, although it entered before
    // "third".
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"first", "third", "added"}));
    for (const Node* child : parent->getChildren())
        EXPECT_TRUE(child->isRunning()) << child->getName();
}

TEST(NodeGeometry, TransformsAndConversions) {
    Harness h({400, 400});
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    h.scene()->addChild(parent);

    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    // The anchor sits at the position: the centre of the child is at parent (10, 10) = world (120, 70).
    expectNear(child->convertToWorldSpace(Vec2(10, 5)), Vec2(120, 70));
    expectNear(child->convertToNodeSpace(Vec2(120, 70)), Vec2(10, 5));
    // The AR forms measure from the anchor point instead of the lower left corner, so the child's
    // centre is (0, 0).
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 70)), Vec2(0, 0));
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 70));
    // The child's corner is at (10 - 10, 10 - 5) = (0, 5) in the parent, which gives (100 + 2 * 0,
    // 50 + 2 * 5) = (100, 60).
    expectNear(child->convertToWindowSpace(Vec2(0, 0)), Vec2(100, 60));

    // The box is in the parent's units, so the parent's scale of 2 does not enter: the size stays
    // 20 × 10.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0, 1e-4);
    EXPECT_NEAR(box.origin.y, 5, 1e-4);
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 10, 1e-4);
}

TEST(NodeGeometry, RotationIsClockwiseAndBoundingBoxIsAxisAligned) {
    Harness h({400, 400});
    Node* node = Node::create();
    node->setContentSize(Size(10, 0));
    node->setRotation(90);
    // Clockwise on screen with y up: the x axis turns to point down.
    expectNear(node->getNodeToParentTransform().apply(Vec2(10, 0)), Vec2(0, -10));

    node->setContentSize(Size(20, 10));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(50, 50);
    // A quarter turn swaps width and height, while the centre stays put because the anchor is in
    // the middle.
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.size.width, 10, 1e-3);
    EXPECT_NEAR(box.size.height, 20, 1e-3);
    EXPECT_NEAR(box.getMidX(), 50, 1e-3);
    EXPECT_NEAR(box.getMidY(), 50, 1e-3);

    // Mirroring must not yield a negative width: the box still runs from 50 - 10 = 40 with a width
    // of 20.
    node->setScaleX(-1.0f);
    node->setRotation(0);
    box = node->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.origin.x, 40, 1e-3);
}

TEST(NodeGeometry, CachedTransformFollowsEveryProperty) {
    Harness h({100, 100});
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    Vec2 p(1, 1);
    // The changes pile up on one node, so the order of the rows matters. After "size" the anchor
    // lies at x 10: (1 - 10) * 2 + 5 = -13. With scaleX 1 that becomes -4, and the quarter turn
    // takes the offset (-9, 3) to (3, 9), which gives (8, 9).
    struct Case {
        const char* what;
        std::function<void(Node*)> change;
        Vec2 expected;
    } cases[] = {
        {"position", [](Node* n) { n->setPosition(5, 0); }, Vec2(6, 1)},
        {"scale", [](Node* n) { n->setScale(2.0f); }, Vec2(7, 2)},
        {"anchor", [](Node* n) { n->setAnchorPoint(Vec2(0.5f, 0)); }, Vec2(-3, 2)},
        {"scaleY", [](Node* n) { n->setScaleY(3.0f); }, Vec2(-3, 3)},
        {"size", [](Node* n) { n->setContentSize(Size(20, 10)); }, Vec2(-13, 3)},
        {"scaleX", [](Node* n) { n->setScaleX(1.0f); }, Vec2(-4, 3)},
        // Clockwise with y up: (x, y) turns to (y, -x).
        {"rotation", [](Node* n) { n->setRotation(90); }, Vec2(8, 9)},
        {"rotation back", [](Node* n) { n->setRotation(0); }, Vec2(-4, 3)},
    };
    for (const Case& c : cases) {
        (void)node->getNodeToParentTransform(); // fill the cache before the change
        c.change(node);
        SCOPED_TRACE(c.what);
        // A setter that failed to mark the cached transform stale would return the previous row's
        // point here.
        expectNear(node->getNodeToParentTransform().apply(p), c.expected);
    }
}

TEST(NodeAppearance, DisplayedOpacityAndColourCascade) {
    Harness h({100, 100});
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(child->getOpacity(), 128);
    // 128 * 128 / 255 is about 64.25, hence 64. The node's own opacity above stays as it was set.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // Each channel is multiplied by the parent's: 128 * 255, 255 * 0 and 255 * 128, each over 255.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
}

TEST(NodePause, PauseHoldsSchedulesAndResumeRestarts) {
    Harness h({100, 100});
    Node* node = Node::create();
    h.scene()->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    node->pause();
    h.stepFrames(3);
    EXPECT_EQ(calls, 0);
    node->resume();
    h.stepFrames(3);
    // Three calls for the three frames since resuming; the paused frames are not caught up.
    EXPECT_EQ(calls, 3);
}

TEST(Sprites, ContentSizeFollowsTheTexture) {
    Harness h({100, 100});
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // A path that cannot be loaded gives no sprite at all, unlike create() without a path, which
    // gives an empty one.
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    // On an existing sprite the same failure leaves it without a texture and with size zero.
    empty->setTexture("no/such/picture.png");
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
}

TEST(Layers, LayerAndSceneCoverTheWindow) {
    Harness h({320, 480});
    // The layer is in no scene, so it must take the window size when it is created, not on
    // entering.
    EXPECT_EQ(Layer::create()->getContentSize(), Size(320, 480));
    EXPECT_EQ(h.scene()->getContentSize(), Size(320, 480));
    EXPECT_TRUE(h.scene()->isRunning());
}
