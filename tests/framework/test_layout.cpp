/*
 * Checks the layout reader by writing small JSON layouts into a temporary content root, loading
 * them and inspecting the nodes, timelines and log lines that result. LayoutReader::load builds
 * the node tree, and loadTimeline reads the same file separately; the two meet when the timeline
 * runs on the root and its tracks look for nodes by actionTag. Errors come in two grades: a broken
 * document gives null, while a wrong value, track or key is skipped or defaulted. In the error
 * tests a LogCapture checks that one problem gives one log line. Frames advance through the
 * harness, so timeline values can be worked out from frame numbers.
 */
#include "fw/base/Log.h"
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/inspect/ClassName.h"
#include "fw/inspect/NodePath.h"
#include "fw/layout/LayoutParticle.h"
#include "fw/layout/LayoutReader.h"
#include "fw/layout/Timeline.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"
#include "fw/text/Label.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace fw;
namespace fs = std::filesystem;

namespace {

using fw::testing::LogCapture;

// Restores the built-in factory of a type when the test ends.
struct FactoryOverride {
    // Installs the factory for as long as this object lives and keeps what registerNodeFactory
    // hands back. Objects a factory captures by reference must be declared before the override, so
    // that they outlive it.
    FactoryOverride(std::string type, LayoutReader::NodeFactory factory) : m_type(std::move(type)) {
        // The parameter type has already been moved from, so the registration has to use m_type.
        m_previous = LayoutReader::registerNodeFactory(m_type, std::move(factory));
    }
    ~FactoryOverride() { LayoutReader::registerNodeFactory(m_type, m_previous); }

private:
    std::string m_type;
    // Empty if the built-in factory was in force; registering an empty factory brings the built-in
    // one back.
    LayoutReader::NodeFactory m_previous;
};

// A node whose life the tests can watch.
class ProbeNode : public Node {
public:
    // The count is shared by the whole process. Compare it with a value read at the start of a
    // test, not with 0.
    static inline int s_alive = 0;
    ProbeNode() { ++s_alive; }
    ~ProbeNode() override { --s_alive; }
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A failed ASSERT ends just this helper; the calling test goes on and then loads whatever is
    // on disk.
    void write(const std::string& name, const std::string& contents) const {
        ASSERT_TRUE(m_dir.writeFile(name, contents));
    }

    // A picture of one colour.
    void writePng(const std::string& name, int width, int height) const {
        // Four bytes per pixel, all 200, alpha included. A 6 by 4 picture takes 96 bytes.
        std::vector<uint8_t> rgba(static_cast<std::size_t>(width * height) * 4, 200);
        RefPtr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), width, height));
        // The file lands in the content root, so layouts refer to it by its bare name.
        ASSERT_TRUE(image->saveToPNG(m_dir.file(name)));
    }

    // Writes the layout, loads it and puts it in the running scene.
    Node* loadIntoScene(const std::string& name, const std::string& json) {
        // Returns null if the load fails and adds nothing to the scene then, so callers assert on
        // the result.
        write(name, json);
        Node* root = LayoutReader::load(name);
        if (root) harness.scene()->addChild(root);
        return root;
    }

    // Runs the file's timeline on `root` from frame 0.
    Timeline* play(const std::string& name, Node* root, Playback playback) {
        // The file is read again for its timeline, independently of the tree in root. The two fit
        // together only through the actionTags.
        Timeline* timeline = LayoutReader::loadTimeline(name);
        if (!timeline) return nullptr;
        // The start frame is set before runAction, which shows that frame at once. Tests can check
        // the values of frame 0 without stepping.
        timeline->gotoFrameAndPlay(0, playback);
        root->runAction(timeline);
        return timeline;
    }

    fw::testing::Harness harness{Size(768, 1024)};
    fw::testing::TemporaryDirectory m_dir{"fw-layout"};
    // Takes its path from m_dir, so it must stay declared after it.
    fw::testing::ContentRootScope m_content{m_dir.path().string()};
};

// ---- node trees

TEST_F(LayoutTest, ReadsEveryPropertyOfANode) {
    // An empty log at the end of the load shows that every key in the file was understood,
    // including those no check below reads.
    LogCapture log;
    // The particle file has to exist, but an empty object is enough for the reader to make a
    // ParticleSystem.
    write("xiaoxing.plist", "{}");
    write("full.csb", R"({
      "version": 1,
      "canvas": [768, 1024],
      "root": { "type": "Node", "name": "scene", "children": [
        { "type": "Node", "name": "box", "tag": 3, "actionTag": 12, "position": [100, 200.5],
          "anchor": [0.25, 0.75], "size": [40, 30], "scale": [2, -1.5], "rotation": 45, "visible": false,
          "opacity": 128, "color": [10, 20, 30], "z": 4 },
        { "type": "Text", "name": "label", "text": "Hello", "fontSize": 32, "align": "right", "color": [255, 0, 0] },
        { "type": "Particle", "name": "stars", "particle": "xiaoxing.plist", "scale": 0.5 }
      ]}
    })");
    Node* root = LayoutReader::load("full.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.all(), "");

    EXPECT_EQ(root->getName(), "scene");
    // The root has no size in the file and takes that of the canvas.
    EXPECT_EQ(root->getContentSize(), Size(768, 1024));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(root->getPosition(), Vec2(0, 0));
    ASSERT_EQ(root->getChildrenCount(), 3u);

    Node* box = root->getChildByName("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), 3);
    EXPECT_EQ(box->getActionTag(), 12);
    EXPECT_EQ(box->getPosition(), Vec2(100, 200.5f));
    EXPECT_EQ(box->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(box->getContentSize(), Size(40, 30));
    EXPECT_FLOAT_EQ(box->getScaleX(), 2.0f);
    // A negative scale is a legal value and is kept as it is, unlike a negative size, which is
    // rejected.
    EXPECT_FLOAT_EQ(box->getScaleY(), -1.5f);
    EXPECT_FLOAT_EQ(box->getRotation(), 45.0f);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getOpacity(), 128);
    EXPECT_EQ(box->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(box->getLocalZOrder(), 4);

    auto* label = dynamic_cast<Label*>(root->getChildByName("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "Hello");
    EXPECT_FLOAT_EQ(label->getFontSize(), 32.0f);
    EXPECT_EQ(label->getAlign(), TextAlign::Right);
    EXPECT_EQ(label->getColor(), Color3B(255, 0, 0));

    auto* stars = dynamic_cast<ParticleSystem*>(root->getChildByName("stars"));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getFile(), "xiaoxing.plist");
    // A single number for scale applies to both axes.
    EXPECT_FLOAT_EQ(stars->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(stars->getScaleY(), 0.5f);
}

TEST_F(LayoutTest, AbsentKeysKeepTheDocumentedDefaults) {
    LogCapture log;
    write("defaults.csb", R"({"root": {"type": "Sprite", "children": [
        {}, {"type": "Sprite"}, {"type": "Text"}, {"type": "Particle"} ]}})");
    Node* root = LayoutReader::load("defaults.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.all(), "");
    // The root is anchored at its origin whatever its type; without a canvas it keeps its own size.
    EXPECT_NE(dynamic_cast<Sprite*>(root), nullptr);
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(root->getContentSize(), Size(0, 0));

    const std::vector<Node*>& children = root->getChildren();
    ASSERT_EQ(children.size(), 4u);
    Node* plain = children[0];
    // The class name is compared because a dynamic_cast to Node would also accept every derived
    // type.
    EXPECT_EQ(inspect::getClassName(*plain), "Node");
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(plain->getPosition(), Vec2(0, 0));
    EXPECT_EQ(plain->getContentSize(), Size(0, 0));
    EXPECT_EQ(plain->getScaleX(), 1.0f);
    EXPECT_EQ(plain->getScaleY(), 1.0f);
    EXPECT_EQ(plain->getRotation(), 0.0f);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(plain->getOpacity(), 255);
    EXPECT_EQ(plain->getColor(), Color3B::white());
    EXPECT_EQ(plain->getTag(), Node::kInvalidTag);
    EXPECT_EQ(plain->getActionTag(), Node::kInvalidTag);
    EXPECT_EQ(plain->getLocalZOrder(), 0);
    EXPECT_EQ(plain->getName(), "");

    auto* sprite = dynamic_cast<Sprite*>(children[1]);
    ASSERT_NE(sprite, nullptr);
    // A sprite that names no texture is legal: it stays empty and logs nothing.
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* text = dynamic_cast<Label*>(children[2]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "");
    EXPECT_FLOAT_EQ(text->getFontSize(), 24.0f);
    EXPECT_EQ(text->getAlign(), TextAlign::Left);
    EXPECT_EQ(text->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* particle = dynamic_cast<LayoutParticle*>(children[3]);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getParticleFile(), "");
    EXPECT_EQ(particle->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LayoutTest, ChildrenKeepFileOrderWithinZAndCanBeLookedUp) {
    write("order.csb", R"({"root": {"children": [
        {"name": "a", "z": 2, "tag": 1},
        {"name": "b", "z": -1, "tag": 2},
        {"name": "c", "tag": 3, "children": [ {"name": "deep", "children": [ {"name": "deeper", "tag": 9} ]} ]},
        {"name": "d", "z": 0, "tag": 4},
        {"name": "e", "z": 2, "tag": 5}
      ]}})");
    Node* root = LayoutReader::load("order.csb");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> names;
    for (Node* child : root->getChildren())
        names.push_back(child->getName());
    // c has no z and counts as 0 like d, so file order decides between them, as it does between a
    // and e at 2.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "d", "a", "e"}));
    EXPECT_EQ(root->getChildByName("d")->getLocalZOrder(), 0);
    EXPECT_EQ(root->getChildByName("b")->getLocalZOrder(), -1);

    EXPECT_EQ(root->getChildByTag(4), root->getChildByName("d"));
    // The path leaves out the level called deep, so a path step finds deeper descendants and not
    // just direct children.
    Node* deeper = inspect::findNode(root, "c/deeper");
    ASSERT_NE(deeper, nullptr);
    EXPECT_EQ(deeper->getTag(), 9);
    EXPECT_EQ(deeper->getParent()->getName(), "deep");
}

TEST_F(LayoutTest, EachLoadBuildsAnIndependentTree) {
    write("twice.csb", R"({"root": {"children": [{"name": "x", "position": [5, 6]}]}})");
    // These trees never join a scene, so the RefPtrs are what keeps them alive through the test.
    RefPtr<Node> first = LayoutReader::load("twice.csb");
    RefPtr<Node> second = LayoutReader::load("twice.csb");
    ASSERT_TRUE(first && second);
    ASSERT_NE(first.get(), second.get());
    Node* x1 = first->getChildByName("x");
    Node* x2 = second->getChildByName("x");
    ASSERT_TRUE(x1 && x2);
    EXPECT_NE(x1, x2);
    // Moving a node and then emptying the first tree must leave the second as loaded, which would
    // fail if both shared nodes.
    x1->setPosition(50, 60);
    first->removeAllChildren();
    EXPECT_EQ(x2->getPosition(), Vec2(5, 6));
    EXPECT_EQ(second->getChildrenCount(), 1u);
}

TEST_F(LayoutTest, SpriteShowsItsPictureAtThePicturesSizeUnlessSized) {
    writePng("start.png", 6, 4);
    LogCapture log;
    write("sprites.csb", R"({"root": {"children": [
        {"type": "Sprite", "name": "natural", "texture": "start.png"},
        {"type": "Sprite", "name": "sized", "texture": "start.png", "size": [30, 10]} ]}})");
    Node* root = LayoutReader::load("sprites.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.all(), "");
    auto* natural = dynamic_cast<Sprite*>(root->getChildByName("natural"));
    auto* sized = dynamic_cast<Sprite*>(root->getChildByName("sized"));
    ASSERT_TRUE(natural && sized);
    ASSERT_NE(natural->getTexture(), nullptr);
    EXPECT_EQ(natural->getTexture()->getPixelsWide(), 6);
    EXPECT_EQ(natural->getContentSize(), Size(6, 4));
    // Both sprites name the same file and get the same Texture object. The size belongs to the
    // node, so stretching one leaves the other alone.
    EXPECT_EQ(sized->getTexture(), natural->getTexture());
    EXPECT_EQ(sized->getContentSize(), Size(30, 10));
}

TEST_F(LayoutTest, MissingTextureLeavesAnEmptySpriteAndOneLogLine) {
    write("missing.csb",
          R"({"root": {"children": [{"type": "Sprite", "name": "s", "texture": "nowhere.png"}]}})");
    LogCapture log;
    Node* root = LayoutReader::load("missing.csb");
    // A texture that cannot be found does not fail the load. The sprite stays in the tree, empty
    // and without size.
    ASSERT_NE(root, nullptr);
    auto* sprite = dynamic_cast<Sprite*>(root->getChildByName("s"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    ASSERT_EQ(log.count(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].find("nowhere.png"), std::string::npos) << log.lines()[0];
}

// Builds a chain of nodes, each the single child of the one before. nested(2) gives {"name": "n0",
// "children": [{"name": "n1", "children": [{}]}]}: two named nodes and the empty one, three levels
// in all.
std::string nested(int depth) {
    std::string json;
    for (int i = 0; i < depth; ++i)
        json += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
    json += "{}";
    for (int i = 0; i < depth; ++i)
        json += "]}";
    return json;
}

TEST_F(LayoutTest, BrokenFilesYieldNullAndOneLogLine) {
    struct Case {
        const char* label;
        std::string contents; // "<none>" writes no file
        const char* reason;
    };
    // A number beyond double, 1e400, spoils the whole document, whereas 1e300 parses and costs
    // just the property that holds it. nested(kMaxDepth) makes 65 levels, one more than allowed.
    // The million open brackets must come back as a parse error and must not use up the stack.
    const std::vector<Case> cases = {
        {"missing file", "<none>", "file not found"},
        {"empty file", "", "not valid JSON"},
        {"not JSON", "this is no layout", "not valid JSON"},
        {"truncated", R"({"root": {"type": "Node", "children": [ {"name": "a"})", "not valid JSON"},
        {"trailing garbage", R"({"root": {}} })", "not valid JSON"},
        {"document is an array", R"([{"root": {}}])", "must be a JSON object"},
        {"root missing", R"({"version": 1, "canvas": [768, 1024]})", "\"root\" is missing"},
        {"root is a number", R"({"root": 5})", "\"root\" must be a node object"},
        {"future version", R"({"version": 2, "root": {}})", "unsupported format version"},
        {"version is a string", R"({"version": "1", "root": {}})", "unsupported format version"},
        {"number beyond double", R"({"root": {"position": [1e400, 0]}})", "not valid JSON"},
        {"invalid UTF-8", "{\"root\": {\"name\": \"\xff\xfe\"}}", "not valid JSON"},
        {"nodes nested too deep", R"({"root": )" + nested(LayoutReader::kMaxDepth) + "}", "deeper than 64"},
        {"hostile array nesting", R"({"root": {"x": )" + std::string(1000000, '[') + "}}", "not valid JSON"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A name of its own for each case lets the log check prove that the line speaks of this
        // file.
        std::string name = "broken" + std::to_string(index++) + ".csb";
        if (c.contents != "<none>") write(name, c.contents);
        LogCapture log;
        EXPECT_EQ(LayoutReader::load(name), nullptr);
        // An ASSERT, because the checks below index the first line and need it to exist.
        ASSERT_EQ(log.count(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }
}

TEST_F(LayoutTest, NestingUpToTheLimitLoads) {
    // nested(n) puts n named levels above one empty node.
    write("deep.csb", R"({"root": )" + nested(LayoutReader::kMaxDepth - 1) + "}");
    LogCapture log;
    Node* root = LayoutReader::load("deep.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.all(), "");
    // Starts at 1 for the root. The walk ends at the empty innermost node, the only one without a
    // child, so 63 named levels and that node add up to 64.
    int depth = 1;
    for (Node* node = root; node->getChildrenCount() == 1; node = node->getChildren()[0])
        ++depth;
    EXPECT_EQ(depth, LayoutReader::kMaxDepth);
}

TEST_F(LayoutTest, WrongValuesAreLoggedAndDefaulted) {
    // Each case holds one wrong value. The load must succeed, log one line that names the key, and
    // leave what check expects.
    struct Case {
        const char* root; // the root node's JSON
        const char* key;  // named in the log line
        std::function<void(Node*)> check;
    };
    // Gives null for a tree without children. The dynamic_casts below pass null through, so the
    // ASSERT after them fails cleanly and nothing reads past an empty list.
    auto child = [](Node* root) { return root->getChildren().empty() ? nullptr : root->getChildren()[0]; };
    // Some of these are well-formed numbers outside the range of their property: 1e300 does not
    // fit a float, 1e20 does not fit an integer tag, and 300 and 256 exceed a byte. An array of
    // the wrong length is rejected as a whole, so [1, 2, 3] does not become (1, 2).
    const std::vector<Case> cases = {
        {R"({"position": "left"})", "position", [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }},
        {R"({"position": [1e300, 0]})", "position", [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }},
        {R"({"position": [1, 2, 3]})", "position", [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }},
        {R"({"anchor": [1]})", "anchor", [](Node* n) { EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0)); }},
        {R"({"size": [-1, 5]})", "size", [](Node* n) { EXPECT_EQ(n->getContentSize(), Size(0, 0)); }},
        {R"({"scale": "big"})", "scale", [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.0f); }},
        {R"({"rotation": true})", "rotation", [](Node* n) { EXPECT_EQ(n->getRotation(), 0.0f); }},
        {R"({"visible": "no"})", "visible", [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {R"({"opacity": 300})", "opacity", [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {R"({"color": [1, 2]})", "color", [](Node* n) { EXPECT_EQ(n->getColor(), Color3B::white()); }},
        {R"({"color": [1, 2, 256]})", "color", [](Node* n) { EXPECT_EQ(n->getColor(), Color3B::white()); }},
        {R"({"z": 1.5})", "z", [](Node* n) { EXPECT_EQ(n->getLocalZOrder(), 0); }},
        {R"({"tag": 1e20})", "tag", [](Node* n) { EXPECT_EQ(n->getTag(), Node::kInvalidTag); }},
        {R"({"actionTag": "7"})", "actionTag",
         [](Node* n) { EXPECT_EQ(n->getActionTag(), Node::kInvalidTag); }},
        {R"({"name": 5})", "name", [](Node* n) { EXPECT_EQ(n->getName(), ""); }},
        {R"({"type": 5})", "type", [](Node* n) { EXPECT_EQ(inspect::getClassName(*n), "Node"); }},
        {R"({"type": "Button"})", "Button", [](Node* n) { EXPECT_EQ(inspect::getClassName(*n), "Node"); }},
        {R"({"children": {"name": "a"}})", "children", [](Node* n) { EXPECT_EQ(n->getChildrenCount(), 0u); }},
        {R"({"children": [5, {"name": "ok"}]})", "children[0]",
         [](Node* n) {
             // The unusable entry is dropped and its sibling kept, so the surviving child moves up
             // to index 0. A failed ASSERT here leaves the lambda, not the test.
             ASSERT_EQ(n->getChildrenCount(), 1u);
             EXPECT_EQ(n->getChildren()[0]->getName(), "ok");
         }},
        {R"({"children": [{"type": "Text", "fontSize": 0}]})", "fontSize",
         [child](Node* n) {
             auto* text = dynamic_cast<Label*>(child(n));
             ASSERT_NE(text, nullptr);
             // A font size of 0 is not clamped; the label gets the default of 24.
             EXPECT_FLOAT_EQ(text->getFontSize(), 24.0f);
         }},
        {R"({"children": [{"type": "Text", "align": "middle"}]})", "align",
         [child](Node* n) {
             auto* text = dynamic_cast<Label*>(child(n));
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->getAlign(), TextAlign::Left);
         }},
        {R"({"children": [{"type": "Text", "text": ["a"]}]})", "text",
         [child](Node* n) {
             auto* text = dynamic_cast<Label*>(child(n));
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->getText(), "");
         }},
        {R"({"children": [{"type": "Sprite", "texture": 7}]})", "texture",
         [child](Node* n) {
             auto* sprite = dynamic_cast<Sprite*>(child(n));
             ASSERT_NE(sprite, nullptr);
             EXPECT_EQ(sprite->getTexture(), nullptr);
         }},
        {R"({"children": [{"type": "Particle", "particle": null}]})", "particle",
         [child](Node* n) {
             auto* particle = dynamic_cast<LayoutParticle*>(child(n));
             ASSERT_NE(particle, nullptr);
             EXPECT_EQ(particle->getParticleFile(), "");
         }},
        {R"({"children": [{"name": "a", "actionTag": 4}, {"name": "b", "actionTag": 4}]})", "actionTag 4",
         [](Node* n) {
             // Tracks find their nodes by actionTag, so a tag may belong to one node. The first in
             // file order keeps it and the second is left with none.
             EXPECT_EQ(n->getChildByName("a")->getActionTag(), 4);
             EXPECT_EQ(n->getChildByName("b")->getActionTag(), Node::kInvalidTag);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        std::string name = "wrong" + std::to_string(index++) + ".csb";
        // Wraps the node in a document: {"position": "left"} becomes {"root": {"position":
        // "left"}}.
        write(name, std::string(R"({"root": )") + c.root + "}");
        LogCapture log;
        Node* root = LayoutReader::load(name);
        // Unlike a broken document, a wrong value never makes the load fail in these cases.
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(log.count(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.key), std::string::npos) << log.lines()[0];
        c.check(root);
    }
}

TEST_F(LayoutTest, BadCanvasIsLoggedAndUnknownKeysAreIgnored) {
    // A canvas needs two numbers. With this one rejected, the root falls back to its own size of 5
    // by 5.
    write("canvas.csb", R"({"canvas": [768], "root": {"size": [5, 5]}})");
    write("extra.csb", R"({"editor": {"zoom": 3}, "root": {"comment": "hi", "bones": [1, 2], "name": "r"}})");
    {
        // The inner scope ends this capture before the next one begins, so each load is judged by
        // its own lines.
        LogCapture log;
        Node* root = LayoutReader::load("canvas.csb");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getContentSize(), Size(5, 5));
        ASSERT_EQ(log.count(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find("canvas"), std::string::npos);
    }
    LogCapture log;
    Node* root = LayoutReader::load("extra.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "r");
    EXPECT_EQ(log.all(), "");
}

// ---- node factories

TEST_F(LayoutTest, RegisteredFactoryMakesTheNodesOfItsType) {
    // Filled in by the factory through a reference, so it is declared before the override that
    // captures it.
    LayoutNodeInfo seen;
    FactoryOverride text("Text", [&seen](const LayoutNodeInfo& info) {
        // Copied, since the checks run long after the factory call has returned.
        seen = info;
        return static_cast<Node*>(Sprite::create());
    });
    FactoryOverride probe(
        "Probe", [](const LayoutNodeInfo&) { return static_cast<Node*>(makeAutoreleased<ProbeNode>()); });
    write("factory.csb", R"({"root": {"children": [
        {"type": "Text", "name": "t", "text": "Play", "fontSize": 18, "align": "center", "color": [1, 2, 3],
         "size": [50, 20], "position": [7, 8], "tag": 6},
        {"type": "Probe", "name": "p", "opacity": 10} ]}})");
    LogCapture log;
    Node* root = LayoutReader::load("factory.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.all(), "");

    Node* t = root->getChildByName("t");
    // A Sprite for a node of type Text shows that the override replaced the built-in factory.
    ASSERT_NE(dynamic_cast<Sprite*>(t), nullptr);
    EXPECT_EQ(seen.file, "factory.csb");
    EXPECT_EQ(seen.type, "Text");
    EXPECT_EQ(seen.name, "t");
    EXPECT_EQ(seen.text, "Play");
    EXPECT_FLOAT_EQ(seen.fontSize, 18.0f);
    EXPECT_EQ(seen.align, TextAlign::Center);
    EXPECT_EQ(seen.color, Color3B(1, 2, 3));
    // The size is optional, so it has to be checked before it is dereferenced.
    ASSERT_TRUE(seen.size.has_value());
    EXPECT_EQ(*seen.size, Size(50, 20));
    // The reader applies the common properties to whatever the factory made, with the type's anchor.
    EXPECT_EQ(t->getPosition(), Vec2(7, 8));
    EXPECT_EQ(t->getTag(), 6);
    EXPECT_EQ(t->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(t->getContentSize(), Size(50, 20));
    EXPECT_EQ(t->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Node* p = root->getChildByName("p");
    ASSERT_NE(dynamic_cast<ProbeNode*>(p), nullptr);
    EXPECT_EQ(p->getOpacity(), 10);
}

TEST_F(LayoutTest, EmptyFactoryRestoresTheBuiltInOneAndNullFallsBackToANode) {
    write("text.csb", R"({"root": {"children": [{"type": "Text", "name": "t"}]}})");
    // Registers directly, not through FactoryOverride, because the values returned by the
    // registrations are themselves under test.
    LayoutReader::NodeFactory previous = LayoutReader::registerNodeFactory(
        "Text", [](const LayoutNodeInfo&) { return static_cast<Node*>(nullptr); });
    // Empty, as no custom factory was in force for this type.
    EXPECT_FALSE(previous);
    {
        LogCapture log;
        Node* root = LayoutReader::load("text.csb");
        ASSERT_NE(root, nullptr);
        // A factory that returns null costs the node its type but not its place: a plain Node with
        // the same name stands in, and one line is logged.
        EXPECT_EQ(inspect::getClassName(*root->getChildByName("t")), "Node");
        ASSERT_EQ(log.count(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find("made no node"), std::string::npos);
    }
    // Returns the factory installed above, hence true. This call also cleans up, since without it
    // later tests would still get null for text nodes.
    EXPECT_TRUE(LayoutReader::registerNodeFactory("Text", nullptr));
    Node* root = LayoutReader::load("text.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<Label*>(root->getChildByName("t")), nullptr);
}

// ---- timelines

const char* kTimelineLayout = R"({
  "root": { "name": "root", "children": [
    { "name": "mover", "actionTag": 1, "position": [500, 500], "opacity": 100 },
    { "name": "late", "actionTag": 2, "rotation": 9 }
  ]},
  "timeline": { "duration": 90, "tracks": [
    { "actionTag": 1, "property": "position", "keys": [
        {"frame": 0, "value": [0, 0]}, {"frame": 60, "value": [60, 120], "ease": "linear"} ] },
    { "actionTag": 1, "property": "opacity", "keys": [
        {"frame": 30, "value": 0}, {"frame": 0, "value": 255, "ease": "step"} ] },
    { "actionTag": 1, "property": "rotation", "keys": [
        {"frame": 0, "value": 0, "ease": "in"}, {"frame": 60, "value": 100, "ease": "out"}, {"frame": 80, "value": 0} ] },
    { "actionTag": 2, "property": "scale", "keys": [ {"frame": 20, "value": 2}, {"frame": 40, "value": [3, 4]} ] }
  ]}
})";

TEST_F(LayoutTest, TimelineInterpolatesAndHoldsKeys) {
    // The layout places mover at (500, 500) with opacity 100, and its tracks override both from
    // frame 0. The opacity keys are listed with frame 30 before frame 0, so the reader has to put
    // them in frame order.
    Node* root = loadIntoScene("anim.csb", kTimelineLayout);
    ASSERT_NE(root, nullptr);
    LogCapture log;
    // Held: a finished timeline is dropped by the action manager.
    RefPtr<Timeline> timeline = play("anim.csb", root, Playback::Once);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(log.all(), "");
    EXPECT_EQ(timeline->getDurationInFrames(), 90);
    EXPECT_FALSE(timeline->isLoop());
    // 90 frames at 60 frames per second are 1.5 seconds.
    EXPECT_FLOAT_EQ(timeline->getDuration(), 1.5f);
    Node* mover = root->getChildByName("mover");
    Node* late = root->getChildByName("late");

    struct Expect {
        int frame;
        Vec2 position;
        int opacity;
        float rotation;
        Vec2 lateScale;
    };
    // The scale of late runs from (2, 2) at frame 20 to (3, 4) at frame 40; the single number 2
    // stands for both axes. At frame 29 it is 9 / 20 = 0.45 of the way: 2 + 0.45 * 1 = 2.45 and 2
    // + 0.45 * 2 = 2.9. Position is linear, so frame 15 of 60 gives a quarter of (60, 120).
    const std::vector<Expect> expectations = {
        {0, {0, 0}, 255, 0.0f, {2, 2}},     // frame 0 is shown as soon as the timeline runs
        {15, {15, 30}, 255, 6.25f, {2, 2}}, // "in": 100 × 0.25²; before its first key "late" holds it
        {29, {29, 58}, 255, 100.0f * (29.0f / 60) * (29.0f / 60), {2.45f, 2.9f}},
        {30, {30, 60}, 0, 25.0f, {2.5f, 3.0f}}, // the step key holds 255 up to frame 30
        {60, {60, 120}, 0, 100.0f, {3, 4}},
        {70, {60, 120}, 0, 25.0f, {3, 4}}, // "out" half way from 100 to 0: 100 - 100 × 0.75
        {90, {60, 120}, 0, 0.0f, {3, 4}},  // after the last keys their values hold
    };
    int frame = 0;
    for (const Expect& e : expectations) {
        // Frames in the table are absolute, so each round steps the difference: 0, 15, 14, 1, 30,
        // 10 and 20. The entries must stay in ascending order.
        harness.stepFrames(e.frame - frame);
        frame = e.frame;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(timeline->getCurrentFrame(), frame, 1e-9);
        EXPECT_NEAR(mover->getPositionX(), e.position.x, 1e-3);
        EXPECT_NEAR(mover->getPositionY(), e.position.y, 1e-3);
        EXPECT_EQ(mover->getOpacity(), e.opacity);
        EXPECT_NEAR(mover->getRotation(), e.rotation, 1e-3);
        EXPECT_NEAR(late->getScaleX(), e.lateScale.x, 1e-4);
        EXPECT_NEAR(late->getScaleY(), e.lateScale.y, 1e-4);
        // Properties no track drives stay as authored.
        EXPECT_FLOAT_EQ(late->getRotation(), 9.0f);
    }
}

TEST_F(LayoutTest, TimelineSwitchesTexturesAndVisibility) {
    // The two pictures differ in size, so the content size shows which one the sprite carries.
    writePng("a.png", 4, 4);
    writePng("b.png", 8, 2);
    Node* root = loadIntoScene("swap.csb", R"({
      "root": { "children": [ { "type": "Sprite", "name": "s", "actionTag": 5, "texture": "a.png" } ] },
      "timeline": { "duration": 30, "tracks": [
        { "actionTag": 5, "property": "visible", "keys": [
            {"frame": 0, "value": false}, {"frame": 10, "value": true}, {"frame": 20, "value": false} ] },
        { "actionTag": 5, "property": "texture", "keys": [
            {"frame": 0, "value": "a.png"}, {"frame": 15, "value": "b.png"}, {"frame": 25, "value": ""} ] }
      ]}
    })");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(play("swap.csb", root, Playback::Once), nullptr);
    auto* sprite = dynamic_cast<Sprite*>(root->getChildByName("s"));
    ASSERT_NE(sprite, nullptr);
    // Gives an empty name when there is no texture. Callers search it for the file name, so a path
    // in front does no harm.
    auto textureFile = [sprite] { return sprite->getTexture() ? sprite->getTexture()->getFileName() : ""; };

    // The key at frame 0 takes effect as soon as the timeline starts, before any frame is stepped.
    EXPECT_FALSE(sprite->isVisible());
    harness.stepFrames(9);
    EXPECT_FALSE(sprite->isVisible());
    // Frame 10: visibility has no values in between, so it flips exactly on its key.
    harness.stepFrames(1);
    EXPECT_TRUE(sprite->isVisible());
    harness.stepFrames(4); // frame 14
    EXPECT_NE(textureFile().find("a.png"), std::string::npos);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    harness.stepFrames(1); // frame 15
    EXPECT_NE(textureFile().find("b.png"), std::string::npos);
    // A texture change also resizes the sprite to the new picture.
    EXPECT_EQ(sprite->getContentSize(), Size(8, 2));
    // Between keys the timeline leaves a held value alone, so code may change it meanwhile.
    sprite->setVisible(false);
    // Frame 16 lies between the keys at 10 and 20. Writing the held value of true again on each
    // frame would undo the change just made.
    harness.stepFrames(1);
    EXPECT_FALSE(sprite->isVisible());
    harness.stepFrames(4); // frame 20
    EXPECT_FALSE(sprite->isVisible());
    harness.stepFrames(5); // frame 25: an empty name clears the picture
    EXPECT_EQ(sprite->getTexture(), nullptr);
}

const char* kRampLayout = R"({
  "root": { "actionTag": 1 },
  "timeline": { "duration": %d, "tracks": [
    { "actionTag": 1, "property": "position", "keys": [ {"frame": 0, "value": [0, 0]}, {"frame": %d, "value": [%d, 0]} ] }
  ]}
})";

// Fills the duration into all three places of the layout, so x equals the frame number: in
// ramp(60), frame 30 puts the root at x = 30. A template grown beyond the buffer would be cut
// short by snprintf and fail to parse.
std::string ramp(int duration) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, kRampLayout, duration, duration, duration);
    return buffer;
}

TEST_F(LayoutTest, OneShotTimelineEndsExactlyOnFrameDuration) {
    // A duration of 1 steps no frame before the first check, and 601 is long enough for errors in
    // summed frame times to show.
    for (int duration : {1, 7, 45, 120, 601}) {
        SCOPED_TRACE(duration);
        std::string name = "once" + std::to_string(duration) + ".csb";
        Node* root = loadIntoScene(name, ramp(duration));
        ASSERT_NE(root, nullptr);
        // Held because the target is read after the timeline has ended and left the action
        // manager.
        RefPtr<Timeline> timeline = play(name, root, Playback::Once);
        ASSERT_TRUE(timeline);
        harness.stepFrames(duration - 1);
        // Still running one frame before the end and gone one frame later, so the timeline stops
        // neither early nor late.
        EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
        EXPECT_NEAR(root->getPositionX(), duration - 1, 1e-3);
        harness.stepFrames(1);
        EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(root->getPositionX(), duration, 1e-3);
        // A timeline that has ended lets go of its target, while the node keeps the last values.
        EXPECT_EQ(timeline->getTarget(), nullptr);
        harness.stepFrames(5);
        EXPECT_NEAR(root->getPositionX(), duration, 1e-3);
        // Takes the finished root out of the scene before the next duration adds its own.
        root->removeFromParent();
    }
}

TEST_F(LayoutTest, LoopingTimelineWrapsToFrameZeroAndNeverEnds) {
    Node* root = loadIntoScene("loop.csb", ramp(60));
    ASSERT_NE(root, nullptr);
    Timeline* timeline = play("loop.csb", root, Playback::Loop);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isLoop());
    harness.stepFrames(59);
    EXPECT_NEAR(root->getPositionX(), 59, 1e-3);
    harness.stepFrames(1);
    // Frame 60 is shown as frame 0, so the last key's value of 60 does not appear here.
    EXPECT_NEAR(root->getPositionX(), 0, 1e-3);
    harness.stepFrames(30);
    EXPECT_NEAR(root->getPositionX(), 30, 1e-3);
    // Many rounds later time has not drifted off whole frames.
    harness.stepFrames(60 * 50 + 17);
    // The 3017 steps start from frame 30, and 3047 mod 60 is 47.
    EXPECT_NEAR(root->getPositionX(), 47, 1e-2);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

TEST_F(LayoutTest, FramesAHairShortStillReachWholeFrames) {
    Node* root = loadIntoScene("short.csb", R"({
      "root": { "actionTag": 1 },
      "timeline": { "duration": 30, "tracks": [
        { "actionTag": 1, "property": "visible", "keys": [ {"frame": 0, "value": false}, {"frame": 30, "value": true} ] }
      ]}
    })");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(play("short.csb", root, Playback::Once), nullptr);
    // Each step is a microsecond short. After 30 steps 30 microseconds are lost, about 0.0018 of a
    // frame, so a bare comparison would stand at 29.998 and miss the key at 30. The main loop is
    // driven directly because stepFrames takes a number of frames, not a time step.
    for (int i = 0; i < 30; ++i)
        harness.director().mainLoop(1.0f / 60.0f - 1e-6f);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(LayoutTest, GotoFrameStartsOrJumpsThere) {
    Node* root = loadIntoScene("jump.csb", ramp(40));
    ASSERT_NE(root, nullptr);
    Timeline* timeline = LayoutReader::loadTimeline("jump.csb");
    ASSERT_NE(timeline, nullptr);
    timeline->gotoFrameAndPlay(30, Playback::Once);
    root->runAction(timeline);
    // Starting at frame 30 shows x = 30 at once, without a step.
    EXPECT_NEAR(root->getPositionX(), 30, 1e-3);
    harness.stepFrames(5);
    EXPECT_NEAR(root->getPositionX(), 35, 1e-3);
    timeline->gotoFrameAndPlay(10, Playback::Once);
    // A jump in a running timeline also takes effect immediately, and backwards jumps are allowed.
    EXPECT_NEAR(root->getPositionX(), 10, 1e-3);
    // From frame 10, 29 steps reach frame 39, one short of the end. The frames played before the
    // jump must not count.
    harness.stepFrames(29);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    harness.stepFrames(1);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(root->getPositionX(), 40, 1e-3);
}

TEST_F(LayoutTest, RemovingABoundNodeWhileTheTimelineRunsIsSafe) {
    FactoryOverride probe(
        "Probe", [](const LayoutNodeInfo&) { return static_cast<Node*>(makeAutoreleased<ProbeNode>()); });
    // The baseline for the checks below, which test differences and not absolute counts.
    int aliveBefore = ProbeNode::s_alive;
    Node* root = loadIntoScene("remove.csb", R"({
      "root": { "children": [ { "type": "Probe", "name": "p", "actionTag": 3 }, { "name": "q", "actionTag": 4 } ] },
      "timeline": { "duration": 60, "tracks": [
        { "actionTag": 3, "property": "position", "keys": [ {"frame": 0, "value": [0, 0]}, {"frame": 60, "value": [60, 0]} ] },
        { "actionTag": 4, "property": "opacity", "keys": [ {"frame": 0, "value": 0}, {"frame": 60, "value": 240} ] }
      ]}
    })");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(play("remove.csb", root, Playback::Loop), nullptr);
    EXPECT_EQ(ProbeNode::s_alive, aliveBefore + 1);
    harness.stepFrames(10);
    Node* p = root->getChildByName("p");
    ASSERT_NE(p, nullptr);
    // The pointer p is used again further down. That works because the running timeline keeps the
    // node alive, which the unchanged count confirms.
    p->removeFromParent();
    harness.stepFrames(10);
    // The removed node is no longer driven; the rest plays on.
    EXPECT_EQ(ProbeNode::s_alive, aliveBefore + 1);
    // Frame 20 would put a driven node at x = 20; it stays at the 10 it had when it was removed.
    EXPECT_NEAR(p->getPositionX(), 10, 1e-3);
    // The track runs from 0 to 240 over 60 frames, so frame 20 gives 240 * 20 / 60 = 80.
    EXPECT_EQ(root->getChildByName("q")->getOpacity(), 80);
    // Removing the root stops the timeline, which lets the removed node go.
    root->removeFromParent();
    harness.stepFrames(2);
    EXPECT_EQ(ProbeNode::s_alive, aliveBefore);
}

TEST_F(LayoutTest, MalformedTimelinesYieldNullAndOneLogLine) {
    struct Case {
        const char* timeline; // the "timeline" member, or null for none
        const char* reason;
    };
    // The duration has to be a whole number that is not negative. Absent, negative, quoted and
    // fractional values all give no timeline, with a line that names the key. A tracks value that
    // is not an array is fatal too, unlike a bad entry inside the array.
    const std::vector<Case> cases = {
        {nullptr, "has no timeline"},
        {R"([1, 2])", "must be an object"},
        {R"({"tracks": []})", "\"duration\""},
        {R"({"duration": -1})", "\"duration\""},
        {R"({"duration": "60"})", "\"duration\""},
        {R"({"duration": 2.5})", "\"duration\""},
        {R"({"duration": 60, "tracks": {}})", "\"tracks\""},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline ? c.timeline : "none");
        std::string name = "tl" + std::to_string(index++) + ".csb";
        // Adds the member only when the case has one: [1, 2] gives {"root": {}, "timeline": [1,
        // 2]}, and null gives just {"root": {}}.
        write(name, std::string(R"({"root": {})") +
                        (c.timeline ? std::string(R"(, "timeline": )") + c.timeline : "") + "}");
        LogCapture log;
        EXPECT_EQ(LayoutReader::loadTimeline(name), nullptr);
        ASSERT_EQ(log.count(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }
    LogCapture log;
    // A file that cannot be found is reported by loadTimeline itself, also with one line.
    EXPECT_EQ(LayoutReader::loadTimeline("absent.csb"), nullptr);
    EXPECT_EQ(log.count(), 1u) << log.all();
}

TEST_F(LayoutTest, UnusableTracksAndKeysAreSkippedWithOneLogLineEach) {
    struct Case {
        const char* track;
        const char* reason;
    };
    // Follows the faulty track in each file and moves x from 0 to 10, which shows that reading
    // goes on after an error.
    const char* good =
        R"({"actionTag": 1, "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [10, 0]}]})";
    // An index such as keys[1] counts positions in the file. One bad key costs that key and not
    // its track, so each of these keeps a usable key beside it; a track whose list is empty is
    // reported as a whole. The value 1 is not accepted for visible, which takes true or false.
    const std::vector<Case> cases = {
        {R"(7)", "must be an object"},
        {R"({"property": "position", "keys": [{"frame": 0, "value": [1, 1]}]})", "actionTag"},
        {R"({"actionTag": 1, "property": "skew", "keys": [{"frame": 0, "value": 1}]})", "property"},
        {R"({"actionTag": 1, "property": "opacity", "keys": 5})", "keys"},
        {R"({"actionTag": 1, "property": "opacity", "keys": []})", "no usable keys"},
        {R"({"actionTag": 1, "property": "opacity", "keys": [{"frame": 0, "value": 1}, {"frame": -1, "value": 2}]})",
         "keys[1]"},
        {R"({"actionTag": 1, "property": "opacity", "keys": [{"frame": 0, "value": 1}, {"frame": 5, "value": 999}]})",
         "keys[1]"},
        {R"({"actionTag": 1, "property": "visible", "keys": [{"frame": 0, "value": 1}, {"frame": 5, "value": true}]})",
         "keys[0]"},
        {R"({"actionTag": 1, "property": "rotation", "keys": [{"frame": 0, "value": 1, "ease": "bounce"}]})",
         "ease"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        std::string name = "tracks" + std::to_string(index++) + ".csb";
        write(name, std::string(R"({"root": {"actionTag": 1}, "timeline": {"duration": 10, "tracks": [)") +
                        c.track + ", " + good + "]}}");
        // Covers both the load and the start of the timeline, so a fault reported by both would
        // give two lines and fail.
        LogCapture log;
        Node* root = LayoutReader::load(name);
        ASSERT_NE(root, nullptr);
        harness.scene()->addChild(root);
        Timeline* timeline = play(name, root, Playback::Once);
        ASSERT_NE(timeline, nullptr);
        ASSERT_EQ(log.count(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
        // The good track still plays.
        harness.stepFrames(10);
        EXPECT_NEAR(root->getPositionX(), 10, 1e-3);
        // Takes the root away before the next case adds its own.
        root->removeFromParent();
    }
}

TEST_F(LayoutTest, TracksThatFindNoFittingNodeAreLoggedWhenStarted) {
    Node* root = loadIntoScene("unbound.csb", R"({
      "root": { "actionTag": 1 },
      "timeline": { "duration": 10, "tracks": [
        { "actionTag": 8, "property": "position", "keys": [ {"frame": 0, "value": [3, 3]} ] },
        { "actionTag": 1, "property": "texture", "keys": [ {"frame": 0, "value": "x.png"} ] },
        { "actionTag": 1, "property": "opacity", "keys": [ {"frame": 0, "value": 0}, {"frame": 10, "value": 200} ] }
      ]}
    })");
    ASSERT_NE(root, nullptr);
    // Opened after the load, so the two lines below come from reading and starting the timeline,
    // not from building the tree.
    LogCapture log;
    Timeline* timeline = play("unbound.csb", root, Playback::Once);
    ASSERT_NE(timeline, nullptr);
    ASSERT_EQ(log.count(), 2u) << log.all();
    // The lines come in track order. No node has actionTag 8, and the root has tag 1 but is a
    // plain Node, which cannot show a texture.
    EXPECT_NE(log.lines()[0].find("actionTag 8"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("not a Sprite"), std::string::npos) << log.lines()[1];
    harness.stepFrames(5);
    // The third track is unaffected by the two before it: halfway from 0 to 200 is 100.
    EXPECT_EQ(root->getOpacity(), 100);
}

} // namespace
