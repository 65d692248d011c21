/*
 * Steps the director through a test harness and checks the order of work within a frame, the
 * handling of bad time steps, the clean-up of a replaced scene, node lookup by path and the JSON
 * dump of a scene. The remaining tests check where log lines go. There setLogSink hands back the
 * sink it replaces, and the tests put that one back because their own sinks refer to local
 * variables.
 */
#include "fw/base/Log.h"
#include "fw/director/Director.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/render/GLView.h"
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/scheduler/Scheduler.h"
#include "fw/testing/Harness.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <limits>
#include <string>
#include <vector>

using namespace fw;
using fw::testing::Harness;

namespace {

// Adds nothing to Node but a class name of its own, which the scene dump must report in place of
// the base class's.
class NamedView : public Node {
public:
    static NamedView* create() { return makeAutoreleased<NamedView>(); }
};

} // namespace

TEST(Director, WindowSizeAndSafeArea) {
    Harness h({1080, 1920}, Rect(0, 0, 1080, 1840));
    EXPECT_EQ(h.director().getWinSize(), Size(1080, 1920));
    EXPECT_EQ(h.director().getSafeAreaRect(), Rect(0, 0, 1080, 1840));
    EXPECT_EQ(h.director().getOpenGLView()->getViewName(), "harness");
}

TEST(Director, FrameRunsQueuedFunctionsThenInputThenTimersThenActions) {
    Harness h({100, 100});
    std::vector<std::string> order;
    Node* node = Node::create();
    h.scene()->addChild(node);
    node->schedule([&](float) { order.push_back("timer"); }, "t");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        order.push_back("touch");
        return false;
    };
    h.director().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);
    h.touchDown({1, 1});
    h.director().getScheduler().performFunctionInMainThread([&] { order.push_back("queued"); });
    h.stepFrames(1);
    // The timer was set up first, the touch second and the queued function last, so this order
    // comes from the frame and not from the order of registration.
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "touch", "timer"}));
}

TEST(Director, ABadStepNeitherHangsNorPoisonsTheTimers) {
    Harness h({100, 100});
    Node* node = Node::create();
    h.scene()->addChild(node);
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.05f, "tick");
    // None of these may reach the timer's elapsed time: a NaN added there would stay, and the 0.05
    // s timer would never come due again.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), -1.0f};
    for (float dt : bad)
        h.director().mainLoop(dt);
    EXPECT_EQ(fired, 0);
    // A huge step counts as the longest step, not as every tick it would have missed.
    h.director().mainLoop(1e30f);
    // Adding 0.5 before the cut to int rounds to the nearest count, since 0.05f is not exact. A
    // longest step of 0.2 s, for example, would give 4 ticks.
    EXPECT_EQ(fired, int(Director::kMaxFrameStep / 0.05f + 0.5f));
    fired = 0;
    h.stepFrames(6);
    // Two ticks make 0.1 s, as six frames of 1/60 s would, so the timer is back at its normal pace
    // with no backlog from the huge step.
    EXPECT_EQ(fired, 2);
}

TEST(Director, ReplacingTheSceneExitsAndCleansTheOldOne) {
    Harness h({100, 100});
    Scene* old = h.scene();
    Node* child = Node::create();
    old->addChild(child);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, "t");
    // Keeps the child alive once its scene is replaced; without it, the isRunning call below could
    // read a destroyed node.
    RefPtr<Node> keep(child);
    h.director().runWithScene(Scene::create());
    EXPECT_FALSE(child->isRunning());
    h.stepFrames(2);
    // The timer ran on a node of the old scene, so two more frames must not reach it.
    EXPECT_EQ(calls, 0);
    EXPECT_NE(h.scene(), nullptr);
    EXPECT_TRUE(h.scene()->isRunning());
}

TEST(Harness, FindNodeSearchesDescendantsStepByStep) {
    Harness h({100, 100});
    Node* a = Node::create();
    a->setName("a");
    Node* wrapper = Node::create();
    Node* b = Node::create();
    b->setName("b");
    Node* otherB = Node::create();
    otherB->setName("b");
    h.scene()->addChild(otherB, 5); // drawn later than a's subtree
    h.scene()->addChild(a);
    a->addChild(wrapper);
    wrapper->addChild(b);

    // The wrapper between a and b is not named in the path: a step matches any descendant, not
    // just a direct child.
    EXPECT_EQ(h.findNode("a/b"), b);
    EXPECT_EQ(h.findNode("b"), b); // depth first in drawing order: a's subtree comes first
    EXPECT_EQ(h.findNode("a/missing"), nullptr);
    EXPECT_EQ(h.findNode(""), nullptr); // the scene itself is never matched
}

TEST(Harness, SceneDumpHasEveryKeyPerNode) {
    Harness h({200, 100});
    NamedView* view = NamedView::create();
    view->setName("view");
    view->setTag(4);
    view->setPosition(50, 20);
    view->setContentSize(Size(10, 10));
    view->setAnchorPoint(Vec2(0.5f, 0.5f));
    view->setScale(2.0f);
    view->setOpacity(128);
    h.scene()->addChild(view, 3);

    rapidjson::Document doc;
    doc.Parse(h.dumpScene().c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_STREQ(doc["class"].GetString(), "Scene");
    const auto& child = doc["children"][0];
    for (const char* key :
         {"class", "name", "tag", "visible", "opacity", "color", "position", "world", "scale", "rotation",
          "anchor", "size", "box", "texture", "z", "actions", "children"})
        EXPECT_TRUE(child.HasMember(key)) << key;
    EXPECT_STREQ(child["class"].GetString(), "NamedView");
    EXPECT_STREQ(child["name"].GetString(), "view");
    EXPECT_EQ(child["tag"].GetInt(), 4);
    EXPECT_EQ(child["z"].GetInt(), 3);
    EXPECT_EQ(child["opacity"].GetInt(), 128);
    EXPECT_TRUE(child["texture"].IsNull());
    EXPECT_DOUBLE_EQ(child["world"][0].GetDouble(), 50);
    // Ten units at scale 2 make 20. With the anchor in the middle, the box starts 10 before the
    // position: 50 - 10 = 40.
    EXPECT_DOUBLE_EQ(child["box"][0].GetDouble(), 40);
    EXPECT_DOUBLE_EQ(child["box"][2].GetDouble(), 20);
}

TEST(Log, LinesGoToTheInstalledSinkWithTheirTag) {
    std::vector<std::string> lines;
    LogSink previous = setLogSink(
        [&](const std::string& tag, const std::string& line) { lines.push_back(tag + ": " + line); });
    log("http", "fail: %s (%d)", "timeout", 28);
    // A long line must arrive uncut: "main: " adds 6 characters to the 5000.
    log("main", "%s", std::string(5000, 'x').c_str());
    // Put back before the assertions, since a failed ASSERT returns at once and would leave a sink
    // that refers to the destroyed `lines`.
    setLogSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "http: fail: timeout (28)");
    EXPECT_EQ(lines[1].size(), 5006u);
}

TEST(Log, LevelsReachALevelSinkAndATextSinkTakesEveryLevel) {
    std::vector<std::string> levelled;
    LogSink previous = setLogSink([&](LogLevel level, const std::string& tag, const std::string& line) {
        levelled.push_back(std::string(getLogLevelName(level)) + " " + tag + ": " + line);
    });
    // A call without a level counts as info.
    log("main", "plain %d", 1);
    log(LogLevel::Debug, "catalogue", "http fail: %s", "refused");
    log(LogLevel::Warn, "store", "retry %d", 2);
    log(LogLevel::Error, "store", "gone");
    std::vector<std::string> texts;
    // Replaces the level sink and receives it as the return value, so it can be installed again
    // below.
    LogSink levelSink = setLogSink(
        [&](const std::string& tag, const std::string& line) { texts.push_back(tag + ": " + line); });
    // A sink without a level parameter gets debug lines as well; nothing is filtered out for it.
    log(LogLevel::Debug, "catalogue", "quiet");
    log("main", "loud");
    // The sink handed back is the level sink, whole: put back, it sees levels again.
    setLogSink(std::move(levelSink));
    log(LogLevel::Warn, "store", "again");
    setLogSink(std::move(previous));

    EXPECT_EQ(levelled,
              (std::vector<std::string>{"info main: plain 1", "debug catalogue: http fail: refused",
                                        "warn store: retry 2", "error store: gone", "warn store: again"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"catalogue: quiet", "main: loud"}));
}

TEST(Log, LevelNamesReadBack) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error})
        EXPECT_EQ(parseLogLevel(getLogLevelName(level)), level);
    // Names must match exactly: a capital, a trailing space, a longer word or an empty string
    // gives no level rather than a default.
    for (const char* name : {"", "Info", "warning", "verbose", "debug "})
        EXPECT_FALSE(parseLogLevel(name).has_value()) << '"' << name << '"';
}
