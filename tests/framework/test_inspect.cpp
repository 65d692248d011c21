/*
 * Builds small node trees and checks what the inspection helpers report about them: the node a
 * textual path selects, a node's class name, the window position of its middle, and the JSON dump
 * of a tree. A Harness supplies the scene that serves as root. One table of paths drives parsing,
 * finding and both findNode shortcuts, so these routes must agree. Dumps are parsed back with
 * rapidjson, so the checks concern values, not spacing.
 */
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/inspect/ClassName.h"
#include "fw/inspect/NodePath.h"
#include "fw/inspect/SceneDump.h"
#include "fw/inspect/WindowCenter.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"
#include "fw/testing/TemporaryDirectory.h"
#include "fw/text/Label.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace fw;
using fw::testing::Harness;

namespace {

// Adds no behaviour to Node that could report a name, so "Badge" has to come from the dynamic
// type.
class Badge : public Node {
public:
    static Badge* create() {
        auto* badge = new Badge();
        badge->init();
        badge->autorelease();
        return badge;
    }
};

Node* named(const std::string& name, int tag = -1) {
    Node* node = Node::create();
    node->setName(name);
    node->setTag(tag);
    return node;
}

} // namespace

// scene
//   a
//     (unnamed, tag 3)
//       b#7
//       title (Label)
//     badge (Badge)
//   b#2   (z 5: drawn after a's subtree)
class NodePathTest : public ::testing::Test {
protected:
    // b2 goes in before a but with z 5, so insertion order and drawing order disagree. A search
    // for "b" in insertion order would return b2 instead of b7.
    void SetUp() override {
        title->setName("title");
        badge->setName("badge");
        h.scene()->addChild(b2, 5);
        h.scene()->addChild(a);
        a->addChild(wrapper);
        wrapper->addChild(b7);
        wrapper->addChild(title);
        a->addChild(badge);
    }

    Harness h{Size(100, 100)};
    Node* a = named("a");
    Node* wrapper = named("", 3);
    Node* b7 = named("b", 7);
    Node* b2 = named("b", 2);
    Label* title = Label::create("Title");
    Badge* badge = Badge::create();
};

TEST_F(NodePathTest, OneRuleForEveryPathAndEveryCaller) {
    // A malformed path and a well-formed one without a match both end in nullptr, so the table
    // says which is meant.
    enum class Parse { Ok, Malformed };
    // "a/b#2" finds nothing because b2 is a sibling of a, and "a/b/title" because title sits
    // beside b7. ":Node/b" starts at a, the first plain Node in pre-order, and reaches b7 through
    // the wrapper. A negative tag parses, though no b carries it; 99999999999 exceeds a 32-bit int
    // and is refused rather than wrapped.
    const struct {
        const char* path;
        Parse parse;
        Node* expected;
    } cases[] = {
        {"a", Parse::Ok, a},
        {"a/b", Parse::Ok, b7},
        {"b", Parse::Ok, b7}, // pre-order in drawing order: a's subtree comes before the later b
        {"b#2", Parse::Ok, b2},
        {"b#7", Parse::Ok, b7},
        {"a/b#2", Parse::Ok, nullptr},
        {"b#-1", Parse::Ok, nullptr},
        {"#3/title", Parse::Ok, title}, // an unnamed node by its tag
        {":Label", Parse::Ok, title},
        {"a/:Badge", Parse::Ok, badge},
        {":Node/b", Parse::Ok, b7},
        {"a/a", Parse::Ok, nullptr}, // a segment searches below the previous match only
        {"a/missing", Parse::Ok, nullptr},
        {"missing/b", Parse::Ok, nullptr},
        {"a/b/title", Parse::Ok, nullptr},
        {":Sprite", Parse::Ok, nullptr},
        {"", Parse::Malformed, nullptr},
        {"/", Parse::Malformed, nullptr},
        {"/a", Parse::Malformed, nullptr},
        {"a/", Parse::Malformed, nullptr},
        {"a//b", Parse::Malformed, nullptr},
        {":", Parse::Malformed, nullptr},
        {"b#", Parse::Malformed, nullptr},
        {"b#x", Parse::Malformed, nullptr},
        {"b#7x", Parse::Malformed, nullptr},
        {"b#99999999999", Parse::Malformed, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("path \"") + c.path + "\"");
        std::string error;
        const std::optional<inspect::NodePath> path = inspect::NodePath::parse(c.path, error);
        EXPECT_EQ(path.has_value(), c.parse == Parse::Ok);
        EXPECT_EQ(error.empty(), c.parse == Parse::Ok) << error;
        if (path) {
            EXPECT_EQ(path->getText(), c.path);
            EXPECT_EQ(path->find(h.scene()), c.expected);
        }
        // Malformed paths come through here too and must give nullptr.
        EXPECT_EQ(inspect::findNode(h.scene(), c.path), c.expected);
        EXPECT_EQ(h.findNode(c.path), c.expected);
    }
}

// The root is the starting point and not a candidate, even when its class or name fits: from a,
// "a" finds nothing while "b" reaches b7 two levels down.
TEST_F(NodePathTest, NeverMatchesTheRootAndToleratesANullRoot) {
    EXPECT_EQ(inspect::findNode(h.scene(), ":Scene"), nullptr);
    EXPECT_EQ(inspect::findNode(a, "a"), nullptr);
    EXPECT_EQ(inspect::findNode(a, "b"), b7);
    EXPECT_EQ(inspect::findNode(nullptr, "a"), nullptr);
}

TEST(ClassName, IsTheDynamicClassWithoutNamespaces) {
    Harness h{Size(10, 10)};
    EXPECT_EQ(inspect::getClassName(*h.scene()), "Scene");
    EXPECT_EQ(inspect::getClassName(*Node::create()), "Node");
    EXPECT_EQ(inspect::getClassName(*Label::create("x")), "Label");
    const Node& badge = *Badge::create(); // a class in an anonymous namespace
    EXPECT_EQ(inspect::getClassName(badge), "Badge");
}

TEST(WindowCenter, IsThePointWhereATouchLandsInTheNodesMiddle) {
    Harness h{Size(400, 300)};
    Node* parent = Node::create();
    parent->setPosition(120, 80);
    // Unequal scales above a rotated child shear it, so combining angles and scales separately
    // would miss the middle.
    parent->setScale(2.0f, 0.5f);
    parent->setRotation(30.0f);
    h.scene()->addChild(parent);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.25f, 1.0f));
    child->setPosition(10, -5);
    child->setRotation(-75.0f);
    parent->addChild(child);

    // Half of 40 by 20 is (20, 10) in the child's own space, whatever its anchor. Mapping the
    // window point back must give that, within a tolerance for float rounding.
    const Vec2 centre = inspect::getWindowCenter(*child);
    const Vec2 local = child->convertToNodeSpace(centre);
    EXPECT_NEAR(local.x, 20.0f, 1e-3f);
    EXPECT_NEAR(local.y, 10.0f, 1e-3f);

    // Unrotated: the anchor sits at the parent's point, so the middle is a plain offset from it.
    Node* plain = Node::create();
    plain->setContentSize(Size(40, 20));
    plain->setAnchorPoint(Vec2(0.0f, 0.0f));
    plain->setPosition(100, 50);
    h.scene()->addChild(plain);
    // 100 + 40/2 = 120 and 50 + 20/2 = 60.
    const Vec2 plainCentre = inspect::getWindowCenter(*plain);
    EXPECT_FLOAT_EQ(plainCentre.x, 120.0f);
    EXPECT_FLOAT_EQ(plainCentre.y, 60.0f);
}

class SceneDumpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Parse copies the strings it reads, so the document outlives the temporary text. A parse
    // error is recorded without stopping the test, which is why callers assert IsObject before
    // indexing.
    rapidjson::Document dump(Node* root, inspect::DumpLayout layout = inspect::DumpLayout::Pretty) {
        rapidjson::Document doc;
        doc.Parse(inspect::dumpScene(root, layout).c_str());
        EXPECT_FALSE(doc.HasParseError()) << inspect::dumpScene(root, layout);
        return doc;
    }

    // Needs a "color" member holding an array of integers; rapidjson asserts on a missing member
    // instead of reporting an error.
    static std::vector<int> colorOf(const rapidjson::Value& node) {
        std::vector<int> rgb;
        for (const auto& component : node["color"].GetArray())
            rgb.push_back(component.GetInt());
        return rgb;
    }

    Harness h{Size(200, 100)};
    // Must stay above m_content, whose initializer reads its path. Destruction runs in reverse, so
    // the content root scope ends before the directory object does.
    fw::testing::TemporaryDirectory m_dir{"fw-inspect"};
    fw::testing::ContentRootScope m_content{m_dir.path().string()};
};

TEST_F(SceneDumpTest, HasTheColourOfEveryNodeAndTheTextOfLabels) {
    std::vector<uint8_t> rgba(8 * 8 * 4, 255);
    RefPtr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithRawData(rgba.data(), 8, 8));
    ASSERT_TRUE(image->saveToPNG(m_dir.file("dot.png")));

    Sprite* sprite = Sprite::create("dot.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setName("dot");
    sprite->setColor(Color3B(255, 128, 0));
    h.scene()->addChild(sprite);
    // The quotes, the line break and the two-byte UTF-8 characters must all survive escaping and
    // parsing.
    Label* label = Label::create("Prinses \"Mila\"\n\xc3\xa9t\xc3\xa9");
    label->setName("caption");
    label->setColor(Color3B(10, 20, 30));
    sprite->addChild(label);
    Label* empty = Label::create();
    empty->setName("empty");
    h.scene()->addChild(empty);

    for (inspect::DumpLayout layout : {inspect::DumpLayout::Pretty, inspect::DumpLayout::Compact}) {
        const rapidjson::Document doc = dump(h.scene(), layout);
        ASSERT_TRUE(doc.IsObject());
        EXPECT_EQ(colorOf(doc), (std::vector<int>{255, 255, 255}));
        EXPECT_FALSE(doc.HasMember("text"));

        const rapidjson::Value& dot = doc["children"][0];
        EXPECT_STREQ(dot["name"].GetString(), "dot");
        EXPECT_STREQ(dot["class"].GetString(), "Sprite");
        EXPECT_EQ(colorOf(dot), (std::vector<int>{255, 128, 0}));
        EXPECT_NE(std::string(dot["texture"].GetString()).find("dot.png"), std::string::npos);
        EXPECT_FALSE(dot.HasMember("text"));

        const rapidjson::Value& caption = dot["children"][0];
        EXPECT_STREQ(caption["class"].GetString(), "Label");
        EXPECT_EQ(colorOf(caption), (std::vector<int>{10, 20, 30}));
        ASSERT_TRUE(caption.HasMember("text"));
        EXPECT_EQ(caption["text"].GetString(), label->getText());

        // A label without text still has the member, as an empty string; a missing "text" marks a
        // node that is not a label.
        const rapidjson::Value& blank = doc["children"][1];
        ASSERT_TRUE(blank.HasMember("text"));
        EXPECT_STREQ(blank["text"].GetString(), "");
    }
}

TEST_F(SceneDumpTest, StaysReadableWithNumbersThatAreNotFinite) {
    Node* lost = Node::create();
    lost->setName("lost");
    // JSON has no number for NaN or infinity, and writing them raw would spoil the whole dump.
    // Each becomes null in its own slot, so the finite 4.0 beside the NaN is kept.
    lost->setPosition(std::numeric_limits<float>::quiet_NaN(), 4.0f);
    lost->setRotation(std::numeric_limits<float>::infinity());
    h.scene()->addChild(lost);

    const rapidjson::Document doc = dump(h.scene(), inspect::DumpLayout::Compact);
    ASSERT_TRUE(doc.IsObject());
    const rapidjson::Value& node = doc["children"][0];
    EXPECT_STREQ(node["name"].GetString(), "lost");
    EXPECT_TRUE(node["position"][0].IsNull());
    EXPECT_DOUBLE_EQ(node["position"][1].GetDouble(), 4.0);
    EXPECT_TRUE(node["rotation"].IsNull());
}

TEST(SceneDump, OfNothingIsNull) {
    EXPECT_EQ(inspect::dumpScene(nullptr), "null");
}
