// The content of the facial and spa steps: every node their views look up is in the layouts with the stated
// structure, and the pictures the painting engine pairs have one size and lie on the girl where they paint.
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/layout/LayoutReader.h"
#include "fw/layout/Timeline.h"
#include "fw/math/Color.h"
#include "fw/scene/Node.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The folder of the real game content, passed in by the build as a macro; unlike the button tests,
// nothing is written here.
const std::string kPack = GLIMMEROVA_CONTENT_DIR;

// Follows a slash-separated path one child at a time. For "tool/tool5/xiaodushui" the slashes at 4
// and 10 give "tool", "tool5" and then the rest; on the last part the length runs past the end and
// substr stops at the end of the string. A null root or a missing step gives null, so callers can
// pass a failed load straight in and check once.
fw::Node* childPath(fw::Node* root, const std::string& path) {
    fw::Node* node = root;
    std::size_t start = 0;
    while (node) {
        const std::size_t slash = path.find('/', start);
        node = node->getChildByName(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

// Gives an empty pointer when the file can't be loaded, which the callers turn into a failure that
// names the picture where they add it.
fw::RefPtr<fw::Image> loadImage(const std::string& name) {
    fw::RefPtr<fw::Image> image(fw::Image::create());
    if (!image->initWithImageFile(name)) return {};
    return image;
}

// Loads real layouts and listens to the log meanwhile, so that a complaint from the loader counts
// as a failure even when a node tree comes back.
class CareContentTest : public ::testing::Test {
protected:
    // Each root must have the 768 × 1024 design size and its anchor at the bottom left, which lets
    // the tests read the positions of its children as design coordinates. The log is cleared after
    // the check so that the next layout answers for its own messages only. The checks don't stop
    // the test: the root, possibly null, goes back to the caller to assert on.
    fw::Node* load(const std::string& file) {
        fw::Node* root = fw::LayoutReader::load(file);
        EXPECT_NE(root, nullptr) << file;
        if (root) {
            EXPECT_EQ(root->getContentSize(), fw::Size(768, 1024)) << file;
            EXPECT_EQ(root->getAnchorPoint(), fw::Vec2(0, 0)) << file;
        }
        EXPECT_EQ(m_log.all(), "") << file;
        m_log.clear();
        return root;
    }

    fw::testing::Harness m_harness{fw::Size(768, 1024)};
    fw::testing::LogCapture m_log;
    fw::testing::ContentRootScope m_content{kPack, {"common", "sound", "particle"}};
};

enum class Shape { Picture, Container };

// One row of the contract: `path` starts below the layout's root and is resolved by childPath, so
// nested nodes are written with slashes.
struct NodeContract {
    std::string layout;
    std::string path;
    Shape shape;
};

// Each layer a picture with a size; each container with at least one child.
TEST_F(CareContentTest, LayoutsHoldEveryNodeTheStepsLookUp) {
    // Nodes are found by exact name, so each name has to be spelled just as the layout spells it.
    // Rows of one layout may stand in any order, since its root is loaded once and kept.
    const std::vector<NodeContract> contract = {
        {"mask_bg.csb", "bg", Shape::Picture},
        {"mask.csb", "shenti", Shape::Picture},
        {"mask.csb", "yifu", Shape::Picture},
        {"mask.csb", "lian", Shape::Picture},
        {"mask.csb", "yanjing", Shape::Picture},
        {"mask.csb", "yanpi", Shape::Picture},
        {"mask.csb", "yantie1", Shape::Picture},
        {"mask.csb", "yantie2", Shape::Picture},
        {"mask.csb", "heiyanquan", Shape::Picture},
        {"mask.csb", "shuiguopian1", Shape::Picture},
        {"mask.csb", "shuiguopian2", Shape::Picture},
        {"mask.csb", "shifa", Shape::Picture},
        {"mask.csb", "ganfa", Shape::Picture},
        {"mask.csb", "luanfa", Shape::Picture},
        {"mask.csb", "toufa_hou", Shape::Picture},
        {"mask.csb", "sidai", Shape::Picture},
        {"mask.csb", "mianmo", Shape::Picture},
        {"mask.csb", "zangwu", Shape::Picture},
        {"mask.csb", "shi", Shape::Container},
        {"mask.csb", "lianshi", Shape::Container},
        {"mask.csb", "doudou", Shape::Container},
        {"mask.csb", "paopao", Shape::Container},
        {"mask.csb", "zamei", Shape::Container},
        {"mask_ui.csb", "bg", Shape::Picture},
        {"mask_ui.csb", "tool", Shape::Container},
        {"mask_ui.csb", "tool/tool5/xiaodushui", Shape::Picture},
        {"mask_ui.csb", "tool/tool6/hulishuang", Shape::Picture},
        {"mask_ui.csb", "tool/tool7/mianmo", Shape::Picture},
        {"mask_ui.csb", "tool/tool8/gelishaung", Shape::Picture},
        {"mask_ui.csb", "tool/tool8/fendi", Shape::Picture},
        {"spa_bg.csb", "bg", Shape::Picture},
        {"spa.csb", "shenti", Shape::Picture},
        {"spa.csb", "yanjing", Shape::Picture},
        {"spa.csb", "yanpi", Shape::Picture},
        {"spa.csb", "biao", Shape::Picture},
        {"spa.csb", "biao/fenzhen", Shape::Picture},
        {"spa.csb", "biao/shizhen", Shape::Picture},
        {"spa.csb", "shi", Shape::Container},
        {"spa.csb", "shitou", Shape::Container},
        {"spa.csb", "shitou_tishi", Shape::Container},
        {"spa.csb", "anmo", Shape::Container},
        {"spa.csb", "anmo_tishi", Shape::Container},
        {"spa.csb", "tumo", Shape::Picture},
        {"spa_ui.csb", "bg", Shape::Picture},
        {"spa_ui.csb", "tool", Shape::Container},
        {"spa_anmo_animate.csb", "shou_zuo", Shape::Picture},
        {"spa_anmo_animate.csb", "shou_you", Shape::Picture},
    };
    std::map<std::string, fw::Node*> roots;
    for (const NodeContract& entry : contract) {
        // A layout that failed to load is kept as null, so its first row fails the node check
        // below with the layout and path in the message.
        if (!roots.count(entry.layout)) roots[entry.layout] = load(entry.layout);
        fw::Node* node = childPath(roots[entry.layout], entry.path);
        ASSERT_NE(node, nullptr) << entry.layout << ": " << entry.path;
        if (entry.shape == Shape::Picture) {
            // The cast separates a real sprite from a plain node of the same name; only a sprite
            // can be asked for its texture.
            auto* sprite = dynamic_cast<fw::Sprite*>(node);
            ASSERT_NE(sprite, nullptr) << entry.layout << ": " << entry.path << " is not a sprite";
            EXPECT_NE(sprite->getTexture(), nullptr) << entry.layout << ": " << entry.path;
            // The product is zero as soon as either side is zero, so one check covers both.
            EXPECT_GT(sprite->getContentSize().width * sprite->getContentSize().height, 0.0f)
                << entry.layout << ": " << entry.path;
        } else {
            EXPECT_FALSE(node->getChildren().empty()) << entry.layout << ": " << entry.path;
        }
    }
    // The massage hands come with a timeline as well, which the node checks above would not miss
    // if it were gone.
    EXPECT_NE(fw::LayoutReader::loadTimeline("spa_anmo_animate.csb"), nullptr);
}

// Collects the tags of the direct children with this name. A multiset keeps repeats, so comparing
// two of them also compares how often a tag occurs: {1, 2, 3} differs from {1, 2, 2, 3}. The order
// of the children plays no part. The container must not be null.
std::multiset<int> tagsNamed(fw::Node* container, const std::string& name) {
    std::multiset<int> tags;
    for (fw::Node* child : container->getChildren())
        if (child->getName() == name) tags.insert(child->getTag());
    return tags;
}

// The containers the tools walk: drop targets hit-testable (a size), spots sharing their tags.
TEST_F(CareContentTest, ContainersHoldTheirSpotsAndDropsAsTheToolsExpect) {
    fw::Node* mask = load("mask.csb");
    ASSERT_NE(mask, nullptr);
    for (const char* drops : {"shi", "lianshi"}) {
        fw::Node* container = mask->getChildByName(drops);
        // At least one child must carry the name "shi"; the loop below then holds for the other
        // children too, whatever their names.
        EXPECT_FALSE(tagsNamed(container, "shi").empty()) << drops << " has no drop that trickles";
        for (fw::Node* child : container->getChildren()) {
            EXPECT_EQ(child->getOpacity(), 1) << drops << "/" << child->getName();
            EXPECT_GT(child->getContentSize().width, 0.0f) << drops << "/" << child->getName();
        }
    }
    fw::Node* acne = mask->getChildByName("doudou");
    // The pimples' tags are the reference: the "liunong" and "hongyin" nodes must repeat them one
    // for one, so a pimple added to the layout needs both partners with its tag.
    const std::multiset<int> pimples = tagsNamed(acne, "doudou");
    ASSERT_GE(pimples.size(), 3u);
    // A set drops repeats, so tags {1, 2, 2} would give 2 against 3 and fail; a repeated tag would
    // leave unclear which partners belong to which pimple.
    EXPECT_EQ(std::set<int>(pimples.begin(), pimples.end()).size(), pimples.size())
        << "two pimples share a tag";
    EXPECT_EQ(tagsNamed(acne, "liunong"), pimples);
    EXPECT_EQ(tagsNamed(acne, "hongyin"), pimples);
    for (fw::Node* child : acne->getChildren()) {
        if (child->getName() == "liunong") {
            // The pus starts squeezed flat, with no height at all; its width is left unchecked.
            EXPECT_EQ(child->getScaleY(), 0.0f) << "pus " << child->getTag();
        }
    }
    fw::Node* foam = mask->getChildByName("paopao");
    ASSERT_FALSE(tagsNamed(foam, "paopao").empty());
    // Goes over each child of the foam container, not only those named "paopao", so an area under
    // another name needs a size as well.
    for (fw::Node* area : foam->getChildren()) {
        EXPECT_GT(area->getContentSize().width * area->getContentSize().height, 0.0f)
            << "a foam area has no size";
    }
    EXPECT_FALSE(mask->getChildByName("zamei")->getChildren().empty());
    // These pieces start at opacity 1, as the drops above do, and not at 0.
    for (const char* name : {"yantie1", "yantie2", "shuiguopian1", "shuiguopian2", "shifa", "sidai"})
        EXPECT_EQ(mask->getChildByName(name)->getOpacity(), 1) << name;
    EXPECT_FALSE(mask->getChildByName("yanpi")->isVisible());

    fw::Node* spa = load("spa.csb");
    ASSERT_NE(spa, nullptr);
    const std::multiset<int> stones = tagsNamed(spa->getChildByName("shitou"), "shitou");
    ASSERT_GE(stones.size(), 3u);
    // The named stones and the children are equally many, so nothing but stones lies in this
    // container.
    EXPECT_EQ(stones.size(), spa->getChildByName("shitou")->getChildren().size());
    // Hints are matched to stones by tag alone; their names are free.
    std::multiset<int> stoneHints;
    for (fw::Node* hint : spa->getChildByName("shitou_tishi")->getChildren())
        stoneHints.insert(hint->getTag());
    EXPECT_EQ(stoneHints, stones);
    // The massage spots get the same pairing with their hints, and here neither side's names are
    // checked.
    std::multiset<int> spots;
    std::multiset<int> spotHints;
    for (fw::Node* spot : spa->getChildByName("anmo")->getChildren())
        spots.insert(spot->getTag());
    for (fw::Node* hint : spa->getChildByName("anmo_tishi")->getChildren())
        spotHints.insert(hint->getTag());
    ASSERT_GE(spots.size(), 2u);
    EXPECT_EQ(spotHints, spots);
    EXPECT_FALSE(tagsNamed(spa->getChildByName("shi"), "shi").empty());
    EXPECT_FALSE(spa->getChildByName("biao")->isVisible());
}

// Every tool of the tables on its bar, each page one design width further, shadows tagged as their tools.
TEST_F(CareContentTest, ToolBarsCarryEveryToolOnItsPage) {
    // What one tool bar must hold: the number of its pages and the names of its tools over all
    // pages together.
    struct Bar {
        std::string layout;
        int pages;
        std::vector<std::string> tools;
    };
    // 27 tools on 8 pages and 13 on 4. The order of the names has no effect, and the table doesn't
    // say which page a tool belongs to; a tool moved to another page still passes.
    const std::vector<Bar> bars = {
        {"mask_ui.csb", 8, {"xifalu",         "pentou1",    "hufasu",         "pentou2",    "chuifengji",
                            "sidai",          "ximiannai",  "pentou3",        "maojin",     "qudoubi",
                            "mianbang",       "xiaodushui", "xiaodushuiping", "yantie",     "hulishuang",
                            "hulishuangping", "pentou4",    "zhenglianqi",    "mianmo",     "mianmoping",
                            "shuiguopian",    "pentou5",    "zameijia",       "gelishaung", "gelishaungping",
                            "fendi",          "fendiping"}},
        {"spa_ui.csb",
         4,
         {"songzhi", "pentou1", "maojin1", "fangxiang", "pentou2", "maojin2", "jingyou", "shou1", "shou2",
          "maojin3", "hufushuang", "shitou", "huaban"}},
    };
    for (const Bar& bar : bars) {
        fw::Node* root = load(bar.layout);
        ASSERT_NE(root, nullptr);
        fw::Node* tool = root->getChildByName("tool");
        ASSERT_NE(tool, nullptr) << bar.layout;
        // Together with the lookup by name below, the exact count rules out a stray node beside
        // the pages.
        ASSERT_EQ(tool->getChildren().size(), static_cast<std::size_t>(bar.pages)) << bar.layout;
        // Counts over the whole bar, not per page, so a tool standing on two pages reads 2 and
        // fails.
        std::map<std::string, int> found;
        for (int page = 1; page <= bar.pages; ++page) {
            fw::Node* group = tool->getChildByName("tool" + std::to_string(page));
            ASSERT_NE(group, nullptr) << bar.layout << " page " << page;
            // Pages lie side by side from x = 0: page 3 must stand at 768 × 2 = 1536.
            EXPECT_EQ(group->getPosition(), fw::Vec2(768.0f * (page - 1), 0))
                << bar.layout << " page " << page;
            // Made anew for each page, because tags need to differ only among the tools of one
            // page.
            std::set<int> toolTags;
            for (fw::Node* child : group->getChildren()) {
                // Shadows repeat the tag of their tool, so counting them here would report each
                // pair as a clash.
                if (child->getName() == "yingzi") continue;
                ++found[child->getName()];
                // insert reports false in `second` when the tag is already there, so this line
                // both records the tag and finds the repeat.
                EXPECT_TRUE(toolTags.insert(child->getTag()).second)
                    << bar.layout << " page " << page << ": two tools tagged " << child->getTag();
                EXPECT_NE(dynamic_cast<fw::Sprite*>(child)->getTexture(), nullptr) << child->getName();
            }
            // Shadows need a pass of their own: one may come before its tool among the children,
            // and the page's tags are complete only after the first loop.
            for (fw::Node* child : group->getChildren()) {
                if (child->getName() == "yingzi") {
                    EXPECT_TRUE(toolTags.count(child->getTag())) << bar.layout << " page " << page;
                }
            }
        }
        // Reading a missing name through [] adds it with a count of 0, which fails here. The size
        // check after the loop therefore speaks of surplus tools alone: with 13 names in the
        // table, a 14th entry can only be a tool the table lacks.
        for (const std::string& name : bar.tools)
            EXPECT_EQ(found[name], 1) << bar.layout << ": " << name;
        EXPECT_EQ(found.size(), bar.tools.size()) << bar.layout << " has a tool the table does not name";
    }
    fw::Node* stones = childPath(load("spa_ui.csb"), "tool/tool4/shitou");
    ASSERT_NE(stones, nullptr);
    EXPECT_EQ(stones->getTag(), 1) << "the stones tool lays stones of picture 5";
}

// Where a point of the layout falls in a sprite's picture (a sprite placed without rotation or scale, a
// child of the layout's root); false outside the picture.
bool alphaAt(const fw::Image& image, const fw::Node& sprite, const fw::Vec2& point, uint8_t& alpha) {
    // The anchor tells which part of the picture sits on the node's position: 100 pixels wide at x
    // 300 with anchor 0.5 begins at 250.
    const float left = sprite.getPosition().x - image.getWidth() * sprite.getAnchorPoint().x;
    // Layout y grows upward while picture rows count down from the top, so the top edge is the
    // origin. With height 80, y 400 and anchor 0.5 the top is 440, and a point at y 430 falls in
    // row 10.
    const float top = sprite.getPosition().y + image.getHeight() * (1.0f - sprite.getAnchorPoint().y);
    const int x = static_cast<int>(point.x - left);
    const int y = static_cast<int>(top - point.y);
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return false;
    // Pixels are four bytes with alpha last, hence the + 3.
    alpha = image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4 + 3];
    return true;
}

// Share of the painted pixels of `paint` (placed as `paintNode`) that land on a visible pixel of `under`.
double shareOnTop(const fw::Image& paint, const fw::Node& paintNode, const fw::Image& under,
                  const fw::Node& underNode) {
    int painted = 0;
    int onTop = 0;
    // The same edges as in alphaAt, used the other way round: there a layout point becomes a
    // pixel, here a pixel becomes a layout point.
    const float left = paintNode.getPosition().x - paint.getWidth() * paintNode.getAnchorPoint().x;
    const float top = paintNode.getPosition().y + paint.getHeight() * (1.0f - paintNode.getAnchorPoint().y);
    // Every second row and column is enough for a share and leaves about a quarter of the pixels
    // to test.
    for (int y = 0; y < paint.getHeight(); y += 2) {
        for (int x = 0; x < paint.getWidth(); x += 2) {
            // Fully clear pixels paint nothing and are left out of both counts; the faintest alpha
            // above 0 counts in full.
            if (paint.getData()[(static_cast<std::size_t>(y) * paint.getWidth() + x) * 4 + 3] == 0) continue;
            ++painted;
            uint8_t alpha = 0;
            // The half steps aim at the pixel's middle, so two pictures with the same edges
            // compare the same pixel and don't slip to a neighbour by rounding. A point outside
            // the lower picture stays counted as painted but not as on top.
            if (alphaAt(under, underNode, fw::Vec2(left + x + 0.5f, top - y - 0.5f), alpha) && alpha > 0)
                ++onTop;
        }
    }
    // A picture with nothing painted gives 0 rather than a division by zero, so a blank target
    // fails the share checks.
    return painted == 0 ? 0.0 : static_cast<double>(onTop) / painted;
}

// The painting engine pairs a working picture with targets of its size, four bytes a pixel; the targets
// paint only where the girl is.
TEST_F(CareContentTest, PaintPicturesShareOneSizeAndLieOnTheGirl) {
    // `sprite` is the node painted on, `working` the picture it must match in size, `targets` the
    // pictures paired with it, and `under` with `underPicture` the node and file the paint has to
    // lie on.
    struct Paint {
        std::string layout;
        std::string sprite;
        std::string working;
        std::vector<std::string> targets;
        std::string under;
        std::string underPicture;
    };
    const std::vector<Paint> paints = {
        {"mask.csb",
         "mianmo",
         "1/2/lian0.png",
         {"1/2/lian2_ximiannai.png", "1/2/lian1_hulishuang.png", "1/2/lian3_mianmo.png"},
         "lian",
         "1/1/lian1.png"},
        {"spa.csb",
         "tumo",
         "2/2/tu.png",
         {"2/2/tu_shongzhi.png", "2/2/tu_fangxiang.png", "2/2/tu_jingyou.png", "2/2/tu_hufu.png",
          "2/2/tu_huaban.png"},
         "shenti",
         "2/1/shenti_1.png"},
    };
    for (const Paint& paint : paints) {
        fw::Node* root = load(paint.layout);
        ASSERT_NE(root, nullptr);
        auto* sprite = dynamic_cast<fw::Sprite*>(root->getChildByName(paint.sprite));
        ASSERT_NE(sprite, nullptr) << paint.sprite;
        const fw::RefPtr<fw::Image> working = loadImage(paint.working);
        ASSERT_TRUE(working) << paint.working;
        // Ties the layout to the files: a working picture exported in another size would fail here
        // even if the targets had changed along with it.
        EXPECT_EQ(sprite->getContentSize(), fw::Size(working->getWidth(), working->getHeight()))
            << paint.sprite;
        // alphaAt and shareOnTop take no account of scale, so the share below means something only
        // at scale 1.
        EXPECT_EQ(sprite->getScaleX(), 1.0f);
        EXPECT_EQ(sprite->getScaleY(), 1.0f);
        const fw::RefPtr<fw::Image> under = loadImage(paint.underPicture);
        ASSERT_TRUE(under);
        const fw::Node* underNode = root->getChildByName(paint.under);
        ASSERT_NE(underNode, nullptr);
        for (const std::string& name : paint.targets) {
            const fw::RefPtr<fw::Image> target = loadImage(name);
            ASSERT_TRUE(target) << name;
            EXPECT_EQ(target->getWidth(), working->getWidth()) << name;
            EXPECT_EQ(target->getHeight(), working->getHeight()) << name;
            // Four bytes a pixel without padding: a 100 × 50 picture must hold 20000 bytes. This
            // is also the layout of data the alpha lookup counts on.
            EXPECT_EQ(target->getDataLen(),
                      static_cast<std::size_t>(target->getWidth()) * target->getHeight() * 4)
                << name;
            // Strictly more than 99 in 100: of 1000 sampled painted pixels at least 991 must land
            // on the body, which leaves room for a few soft edge pixels.
            EXPECT_GT(shareOnTop(*target, *sprite, *under, *underNode), 0.99)
                << name << " paints off the girl";
        }
    }
    // load() checks the log before the pictures are read, so this catches what loading the last
    // row's pictures may have logged.
    EXPECT_EQ(m_log.all(), "");
}

// Every girl has her layers, of one size per layer; the eyelids cover the open eyes.
TEST_F(CareContentTest, GirlLayersExistForEveryGirlAndTheLidsCoverTheEyes) {
    // The prefixes differ in form, and only the number and ".png" are added: "2/1/shenti_" becomes
    // "2/1/shenti_1.png". Girl 1 sets the size that girls 2 and 3 are held to.
    for (const char* prefix : {"1/1/shenti", "1/shenti", "1/1/lian", "2/1/shenti_"}) {
        const fw::RefPtr<fw::Image> first = loadImage(std::string(prefix) + "1.png");
        ASSERT_TRUE(first) << prefix;
        for (int girl = 2; girl <= 3; ++girl) {
            const fw::RefPtr<fw::Image> other = loadImage(prefix + std::to_string(girl) + ".png");
            ASSERT_TRUE(other) << prefix << girl;
            EXPECT_EQ(other->getWidth(), first->getWidth()) << prefix << girl;
            EXPECT_EQ(other->getHeight(), first->getHeight()) << prefix << girl;
        }
    }
    for (const char* layout : {"mask.csb", "spa.csb"}) {
        fw::Node* root = load(layout);
        ASSERT_NE(root, nullptr);
        fw::Node* eyes = root->getChildByName("yanjing");
        fw::Node* lids = root->getChildByName("yanpi");
        // The file names come from the sprites' own textures, so the test follows the layout when
        // it is given another picture.
        const fw::RefPtr<fw::Image> eyesPicture =
            loadImage(dynamic_cast<fw::Sprite*>(eyes)->getTexture()->getFileName());
        const fw::RefPtr<fw::Image> lidsPicture =
            loadImage(dynamic_cast<fw::Sprite*>(lids)->getTexture()->getFileName());
        ASSERT_TRUE(eyesPicture && lidsPicture) << layout;
        EXPECT_EQ(eyes->getPosition(), lids->getPosition()) << layout;
        // The eyes go in as the paint and the lids as what lies under it, though on the girl the
        // lids cover the eyes: the question is whether each visible eye pixel has a lid pixel in
        // its place. Swapped, it would ask the lids to fit within the eyes. At least 996 of 1000
        // sampled pixels must match.
        EXPECT_GT(shareOnTop(*eyesPicture, *eyes, *lidsPicture, *lids), 0.995) << layout;
    }
}

// The straight RGB of a picture's pixel (x, y from the top left), with its alpha.
fw::Color4B pixelAt(const fw::Image& image, int x, int y) {
    // x and y must lie inside the picture, as they go straight into the offset: pixel (2, 1) of a
    // picture 10 wide starts at byte (10 + 2) × 4 = 48.
    const uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(const fw::Color4B& actual, const fw::Color3B& expected, int tolerance = 3) {
    const bool close = actual.a == 255 && std::abs(actual.r - expected.r) <= tolerance &&
                       std::abs(actual.g - expected.g) <= tolerance &&
                       std::abs(actual.b - expected.b) <= tolerance;
    if (close) return ::testing::AssertionSuccess();
    // The channels are cast to int because a stream would write a byte as a character.
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
}

// Pieces drawn over the girl stay on what they cover: the head band leaves the open face bare, and the back's
// paints leave the upper arms (drawn over the back's top corners) bare. Each row: a point that must be clear
// and one that must carry the picture, in the picture's pixels from its top left.
TEST_F(CareContentTest, HeadBandAndBackPaintsStayOnTheirShapes) {
    // Points are in picture pixels, so they move when a picture is cropped anew. Adding the
    // window's start gives the place on the girl: the band's (188, 175) is (280, 325), and the
    // back's (42, 32) is (162, 372).
    const struct {
        const char* picture;
        int clearX, clearY;
        int paintedX, paintedY;
        const char* where;
    } cases[] = {
        // The band's window starts at (92, 150) of the facial girl: the open face under the band's arch.
        {"1/1/sidai.png", 188, 175, 20, 200, "the open face"},
        {"1/1/sidai.png", 112, 187, 356, 200, "the open face"},
        // The back's window starts at (120, 340) of the spa girl: her upper arms near the shoulders.
        {"2/2/tu_shongzhi.png", 42, 32, 180, 160, "the left upper arm"},
        {"2/2/tu_shongzhi.png", 318, 32, 180, 160, "the right upper arm"},
        {"2/2/tu_fangxiang.png", 42, 32, 180, 160, "the left upper arm"},
        {"2/2/tu_jingyou.png", 318, 32, 180, 160, "the right upper arm"},
        {"2/2/tu_hufu.png", 42, 32, 180, 160, "the left upper arm"},
        {"2/2/tu_huaban.png", 318, 32, 180, 120, "the right upper arm"},
    };
    for (const auto& c : cases) {
        const fw::RefPtr<fw::Image> image = loadImage(c.picture);
        ASSERT_TRUE(image) << c.picture;
        // The clear point needs alpha 0 exactly, as even a faint trace would show on the skin. The
        // painted point beside it keeps an entirely blank picture from passing.
        EXPECT_EQ(pixelAt(*image, c.clearX, c.clearY).a, 0) << c.picture << " over " << c.where;
        EXPECT_GT(pixelAt(*image, c.paintedX, c.paintedY).a, 0) << c.picture << " on its own shape";
    }
}

// A girl keeps her hair colour from the selection into the care steps: the selection tints one golden hair
// per girl; the facial hair is drawn in that gold (the facial step tints it the same way) and each spa
// picture carries her tinted hair.
TEST_F(CareContentTest, CareHairIsTheSelectionsGoldAndEachSpaGirlWearsHerOwnTint) {
    fw::Node* selection = fw::LayoutReader::load("selectgirl.csb");
    ASSERT_NE(selection, nullptr);
    // Any of the girls would do for the gold, as they share one hair picture and differ by the
    // node's colour; the one tagged 1 is taken.
    const fw::Node* golden = selection->getChildByNameAndTag("select_girl", 1);
    ASSERT_NE(golden, nullptr);
    const auto* goldenHair = dynamic_cast<const fw::Sprite*>(golden->getChildByName("toufa_hou"));
    ASSERT_TRUE(goldenHair && goldenHair->getTexture());
    const fw::RefPtr<fw::Image> selectionHair = loadImage(goldenHair->getTexture()->getFileName());
    ASSERT_TRUE(selectionHair);
    // Read from the picture file and not from the screen, so the node's tint is not in it. The
    // point must stay inside the hair, and the check for full alpha notices when it no longer
    // does.
    const fw::Color4B gold = pixelAt(*selectionHair, 180, 300);
    ASSERT_EQ(gold.a, 255) << "a point inside the selection's back hair";
    const fw::Color3B base(gold.r, gold.g, gold.b);

    // Points inside the hair of each facial hair picture (pixels from its top left).
    const struct {
        const char* picture;
        int x, y;
    } facialHair[] = {{"1/1/toufa_hou.png", 230, 100}, {"1/1/ganfa.png", 242, 44}};
    // The facial hair is compared with the plain gold, since its tint is put on later by the step
    // itself.
    for (const auto& hair : facialHair) {
        const fw::RefPtr<fw::Image> image = loadImage(hair.picture);
        ASSERT_TRUE(image) << hair.picture;
        EXPECT_TRUE(near(pixelAt(*image, hair.x, hair.y), base)) << hair.picture;
    }

    // Tuples bring the ordering a set needs, and equal tints fall together, so the size at the end
    // is the number of different hair colours.
    std::set<std::tuple<int, int, int>> tints;
    for (int girl = 1; girl <= 3; ++girl) {
        fw::Node* model = nullptr;
        for (fw::Node* child : selection->getChildren())
            if (child->getName() == "select_girl" && child->getTag() == girl) model = child;
        ASSERT_NE(model, nullptr) << girl;
        // The tint is the colour set on the back hair node; the front hair must carry the same
        // one.
        const fw::Color3B tint = model->getChildByName("toufa_hou")->getColor();
        EXPECT_EQ(model->getChildByName("toufa")->getColor(), tint) << girl << ": one tint for all her hair";
        tints.insert({tint.r, tint.g, tint.b});

        // In the spa picture the tint is already drawn in, so its pixels are compared with the
        // gold modulated by this girl's tint and not with the gold itself.
        const fw::RefPtr<fw::Image> spa = loadImage("2/1/shenti_" + std::to_string(girl) + ".png");
        ASSERT_TRUE(spa) << girl;
        // The hair behind her head, beside the face, and the bun.
        for (const auto& [x, y] : {std::pair{200, 110}, std::pair{300, 60}})
            EXPECT_TRUE(near(pixelAt(*spa, x, y), base.modulated(tint)))
                << "spa girl " << girl << " at " << x << ", " << y;
    }
    EXPECT_EQ(tints.size(), 3u) << "every girl her own hair colour";
}

} // namespace
