// The wardrobe steps' content in the built pack: every numbered picture of every category, on its category's
// canvas, and the layouts with the nodes the make-up step looks up, its layers lined up on the face.
#include "fw/image/Image.h"
#include "fw/io/FileUtils.h"
#include "fw/layout/LayoutReader.h"
#include "fw/scene/Node.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kPack = GLIMMEROVA_CONTENT_DIR;

// The girl's canvases (docs/wardrobe-content.md): the large face of the make-up step is the small head three
// times as large, so that the face captured there fits the head of the later scenes.
const fw::Size kFace(540, 570);
// The body, clothes, hair and towel of the make-up step share this canvas, so a common origin
// lines them up; its centre is (360, 450).
const fw::Size kPortrait(720, 900);
const fw::Size kHead(180, 190);
const fw::Size kIcon(100, 100);
const fw::Size kGirl(360, 720);
const fw::Size kPrince(360, 760);

// Both ends are included and the numbers are not padded: numbered("3/3/tou", 1, 3) gives
// 3/3/tou1.png, 3/3/tou2.png and 3/3/tou3.png. The number follows the prefix directly, so a
// separator has to be part of the prefix. With first above last the list is empty.
std::vector<std::string> numbered(const std::string& prefix, int first, int last,
                                  const std::string& suffix = ".png") {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n)
        names.push_back(prefix + std::to_string(n) + suffix);
    return names;
}

// prefix K middle m ".png" for K = 1 … k, m = 1 … m.
std::vector<std::string> paired(const std::string& prefix, int k, const std::string& middle, int m) {
    // The first number changes slowest: ("3/3/meimao", 4, "_", 6) gives 24 names, from
    // 3/3/meimao1_1.png through 3/3/meimao1_6.png to 3/3/meimao4_6.png.
    std::vector<std::string> names;
    for (int i = 1; i <= k; ++i)
        for (const std::string& name : numbered(prefix + std::to_string(i) + middle, 1, m))
            names.push_back(name);
    return names;
}

struct PictureSet {
    std::string what;
    std::vector<std::string> names;
    fw::Size canvas;
};

// The table is built on the first call and kept for the rest of the run, so the returned reference
// stays valid. Names are looked up as written, and spellings vary between folders, as in
// 3/3/toufa_qiqn and 4/3/toufa_qian, so a prefix must match the files and not its neighbours here.
// Ranges differ too: the numbered sets for eye shadow and blush start at 0, the others at 1.
const std::vector<PictureSet>& pictureSets() {
    static const std::vector<PictureSet> sets = {
        {"make-up face", numbered("3/3/tou", 1, 3), kFace},
        {"make-up body", numbered("3/3/st", 1, 3), kPortrait},
        {"make-up clothes", numbered("1/shenti", 1, 3), kPortrait},
        {"eyes", numbered("3/3/tongkong", 1, 12), kFace},
        {"brows", paired("3/3/meimao", 4, "_", 6), kFace},
        {"lashes", paired("3/3/jiemao", 4, "_", 6), kFace},
        {"bare lashes", {"3/3/jiemao0.png"}, kFace},
        {"eye shadow", numbered("3/3/yanying", 0, 12), kFace},
        {"eyeliner", numbered("3/3/yanxian", 1, 12), kFace},
        {"blush", numbered("3/3/saihong", 0, 6), kFace},
        {"lipstick", numbered("3/3/zui", 1, 12), kFace},
        {"make-up hair front", numbered("3/3/toufa_qiqn", 1, 10), kPortrait},
        {"make-up hair back", numbered("3/3/toufa_hou", 1, 10), kPortrait},
        {"towel", {"3/3/toujin.png"}, kPortrait},
        {"clear icon", {"clear.png"}, kIcon},
        {"eye icons", numbered("3/2/yongkong_ui", 1, 12), kIcon},
        {"brow icons", numbered("3/2/meimao_ui", 1, 6), kIcon},
        {"lash icons", numbered("3/2/jeimao_ui", 1, 6), kIcon},
        {"eye shadow icons", numbered("3/2/yanying_ui", 1, 12), kIcon},
        {"eyeliner icons", numbered("3/2/yanxian_ui", 1, 12), kIcon},
        {"hair icons", numbered("4/2/toufa_ui", 1, 10), kIcon},
        {"pencil tips", numbered("3/1/meibi_y", 1, 6), fw::Size(34, 40)},
        {"lash brush tips", paired("3/1/yanjiemao", 4, "_Y", 6), fw::Size(36, 46)},
        {"shadow brush tips", numbered("3/1/yangyingshua", 1, 12), fw::Size(36, 40)},
        {"foundation", {"3/1/daoju2.png", "3/1/daoju3.png"}, fw::Size(90, 150)},
        {"foundation sponge", {"3/1/daoju9.png"}, fw::Size(90, 64)},
        {"dress-up head", numbered("4/1/tou", 1, 3), kHead},
        {"dress-up body", numbered("4/1/shenti", 1, 3), kGirl},
        {"hair front", numbered("4/3/toufa_qian", 1, 10), kGirl},
        {"hair back", numbered("4/3/toufa_hou", 1, 10), kGirl},
        {"head ornaments", numbered("4/3/toushi", 1, 10), kGirl},
        {"earrings", numbered("4/3/erhuan", 1, 10), kGirl},
        {"necklaces", numbered("4/3/xianglian", 1, 10), kGirl},
        {"handheld items", numbered("4/3/shouchi", 1, 10), kGirl},
        {"socks", numbered("4/3/wazi", 1, 6), kGirl},
        {"dresses", numbered("4/3/yifu", 1, 12), kGirl},
        {"shoes", numbered("4/3/xie", 1, 10), kGirl},
        {"dress-up icons",
         [] {
             // Built by a lambda called on the spot, because these icons share a canvas but not a
             // range: five prefixes with 10 pictures each, then 12 and 6, which makes 68 names.
             std::vector<std::string> names;
             for (const char* prefix : {"toushi_ui", "xianglian_ui", "erhuan_ui", "xie_ui", "shouchi_ui"})
                 for (const std::string& name : numbered(std::string("4/2/") + prefix, 1, 10))
                     names.push_back(name);
             for (const std::string& name : numbered("4/2/yifu_ui", 1, 12))
                 names.push_back(name);
             for (const std::string& name : numbered("4/2/wazi_ui", 1, 6))
                 names.push_back(name);
             return names;
         }(),
         kIcon},
        {"prince bodies",
         {"5/3/shenti1_1.png", "5/3/shenti1_2.png", "5/3/shenti1_3.png", "5/3/shenti1_4.png",
          "5/3/shenti2_1.png", "5/3/shenti2_2.png", "5/3/shenti2_3.png", "5/3/shenti2_4.png"},
         kPrince},
        {"prince layers",
         [] {
             std::vector<std::string> names = {"5/2/shangyi5_hou.png"};
             for (const char* prefix :
                  {"shangyi", "xiku", "changku", "duanxue", "changxue", "shouchi", "toufa", "toushi"})
                 for (const std::string& name : numbered(std::string("5/2/") + prefix, 1, 6))
                     names.push_back(name);
             return names;
         }(),
         kPrince},
        {"prince icons",
         [] {
             std::vector<std::string> names;
             for (const char* prefix : {"toufa_ui", "shangyi_ui", "xiku_", "duanxue_", "changku_",
                                        "changxue_", "shouchi_ui", "toushi_ui"})
                 for (const std::string& name : numbered(std::string("5/1/") + prefix, 1, 6))
                     names.push_back(name);
             return names;
         }(),
         kIcon},
    };
    return sets;
}

// Follows a path such as "tool/tool1/geli" one child name at a time. A missing step makes node
// null, which ends the loop before another lookup, so the caller gets null for a break anywhere
// along the path. An empty path returns root itself, and a null root returns null.
fw::Node* childPath(fw::Node* root, const std::string& path) {
    fw::Node* node = root;
    std::stringstream parts(path);
    std::string part;
    while (node && std::getline(parts, part, '/'))
        node = node->getChildByName(part);
    return node;
}

// Members are built top to bottom: the log is being captured before the pack becomes the content
// root, so a message from that step or from a later load is there when a test compares m_log.all()
// with an empty string.
class WardrobeContentTest : public ::testing::Test {
protected:
    fw::testing::Harness m_harness{fw::Size(768, 1024)};
    fw::testing::LogCapture m_log;
    fw::testing::ContentRootScope m_content{kPack, {"common", "sound", "particle"}};
};

TEST_F(WardrobeContentTest, EveryNumberedPictureIsThereOnItsCategorysCanvas) {
    for (const PictureSet& set : pictureSets()) {
        for (const std::string& name : set.names) {
            fw::RefPtr<fw::Image> image(fw::Image::create());
            // A picture that does not load is reported and skipped, since it has no size worth
            // comparing. The failure is non-fatal, so one run lists the bad files of the whole
            // table and not just the first.
            if (!image->initWithImageFile(name)) {
                ADD_FAILURE() << set.what << ": " << name << " is not in the pack";
                continue;
            }
            EXPECT_EQ(image->getWidth(), static_cast<int>(set.canvas.width)) << set.what << ": " << name;
            EXPECT_EQ(image->getHeight(), static_cast<int>(set.canvas.height)) << set.what << ": " << name;
        }
    }
    EXPECT_EQ(m_log.all(), "");
}

TEST_F(WardrobeContentTest, TheSoundsParticlesAndBackdropOfTheStepsAreThere) {
    // Checks that each name resolves to a path, an empty path meaning not found. The files are not
    // opened or decoded here.
    for (const char* name : {"shua.mp3", "lizilingling.mp3", "lingling.mp3", "click_btn.mp3", "fendi.plist",
                             "gelishuang.plist", "ccshuang.plist", "sanhua.plist", "daxing.plist",
                             "hecai.mp3", "xiangji.mp3", "printscreen/printscreen_alpha_bg.png"})
        EXPECT_NE(fw::FileUtils::getInstance().fullPathForFilename(name), "") << name;
}

// What a layout file owes the steps: the size of its root and the nodes that childPath can reach
// from that root. With an empty paths list the file is still loaded and its size checked, as for
// the three _bg layouts.
struct LayoutContract {
    std::string file;
    fw::Size canvas;
    std::vector<std::string> paths;
};

TEST_F(WardrobeContentTest, LayoutsCarryTheNodesTheStepsLookUp) {
    // The list for makeup_ui.csb, put together in four parts: two nodes to begin with, ten pages,
    // nine nodes on pages 1 and 4, and five nodes for each k from 1 to 4. That is 41 paths.
    std::vector<std::string> bar = {"bg", "tool"};
    for (int page = 1; page <= 10; ++page)
        bar.push_back("tool/tool" + std::to_string(page));
    for (const char* tool :
         {"tool1/geli", "tool1/gelihe", "tool1/cc", "tool1/cche", "tool4/yanying", "tool4/yanying/tou",
          "tool4/yanyinghe", "tool4/yanjing_kai", "tool4/yanjing_guan"})
        bar.push_back(std::string("tool/") + tool);
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        for (const std::string& tool : {"tool2/meimao" + n, "tool2/meimao" + n + "/tou", "tool3/jiemao" + n,
                                        "tool3/jiemao" + n + "/tou", "tool3/jiemaohe" + n})
            bar.push_back("tool/" + tool);
    }
    const std::vector<std::string> girl = {
        "girl",        "girl/shenti",    "girl/face",    "girl/toufa", "girl/toufa_hou", "girl/toushi",
        "girl/erhuan", "girl/xianglian", "girl/shouchi", "girl/wazi",  "girl/lianyiqun", "girl/xiezi"};
    const std::vector<std::string> man = {"man",          "man/shenti",     "man/shou",        "man/yanjing",
                                          "man/yanpi",    "man/shangyi",    "man/shangyi_hou", "man/xiayi",
                                          "man/jinxiayi", "man/changxiezi", "man/xiezi",       "man/shouchi",
                                          "man/toufa",    "man/toushi"};
    std::vector<std::string> show = girl;
    show.insert(show.end(), man.begin(), man.end());
    // Takes the names by value because it rewrites them in place. "tool" is appended after the
    // loop so that it gets no prefix: {"toufa"} becomes {"tool/tool1/toufa", "tool"}.
    const auto buttons = [](std::vector<std::string> names) {
        for (std::string& name : names)
            name = "tool/tool1/" + name;
        names.push_back("tool");
        return names;
    };
    const std::vector<LayoutContract> contracts = {
        {"dressup.csb", {768, 1024}, girl},
        {"dressup_bg.csb", {768, 1024}, {}},
        {"dressup_ui.csb",
         {768, 1024},
         buttons({"toufa", "toushi", "xianglian", "erhuan", "lianyiqun", "wazi", "xiezi", "shouchi"})},
        {"dressup_ui1.csb", {768, 1024}, {"close", "open"}},
        {"dressup_list.csb", {768, 1024}, {"quyu", "bg"}},
        {"prince.csb", {768, 1024}, man},
        {"prince_ui.csb",
         {768, 1024},
         buttons({"toufa", "toushi", "shangyi", "xiayi", "xiezi", "jinxiayi", "changxiezi", "shouchi"})},
        {"prince_ui1.csb", {768, 1024}, {"close", "open"}},
        {"prince_list.csb", {768, 1024}, {"quyu", "bg"}},
        {"show.csb", {768, 1024}, show},
        {"show_bg.csb", {768, 1024}, {}},
        {"printscreen/printscreen.csb", {680, 1024}, {"png", "core", "close", "email", "photo"}},
        {"makeup.csb",
         {768, 1024},
         {"face", "shenti", "yifu", "toufa", "toufahou", "toujin", "face/yanjing", "face/meimao",
          "face/jiemao", "face/yanying", "face/yanxian", "face/saihong", "face/kouhong"}},
        {"makeup_bg.csb", {768, 1024}, {}},
        {"makeup_list.csb", {768, 1024}, {"quyu", "bg"}},
        {"makeup_ui.csb", {768, 1024}, bar},
    };
    for (const LayoutContract& contract : contracts) {
        fw::Node* root = fw::LayoutReader::load(contract.file);
        // A layout that does not load ends the test here, because root is used right after. A
        // wrong size or a missing node is only recorded, so the remaining paths and layouts are
        // still checked.
        ASSERT_NE(root, nullptr) << contract.file;
        EXPECT_EQ(root->getContentSize(), contract.canvas) << contract.file;
        for (const std::string& path : contract.paths)
            EXPECT_NE(childPath(root, path), nullptr) << contract.file << ": " << path;
    }
    EXPECT_EQ(m_log.all(), "");
}

// The painted layers and the eyes' container lie exactly over the face, and the hair containers, the towel,
// the body and the clothes share the portrait's place, so every numbered picture lines up.
TEST_F(WardrobeContentTest, TheMakeUpLayersLineUpOnTheFace) {
    fw::Node* root = fw::LayoutReader::load("makeup.csb");
    ASSERT_NE(root, nullptr);
    fw::Node* face = root->getChildByName("face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getContentSize(), kFace);
    // Half of the 540 by 570 face, (270, 285): a layer of the face's own size placed there by its
    // centre covers the face exactly.
    const fw::Vec2 centre(kFace.width / 2, kFace.height / 2);
    for (const char* name : {"meimao", "jiemao", "yanying", "yanxian", "saihong", "kouhong"}) {
        fw::Node* layer = face->getChildByName(name);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(layer->getContentSize(), kFace) << name;
        EXPECT_EQ(layer->getPosition(), centre) << name;
    }
    fw::Node* eyes = face->getChildByName("yanjing");
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->getContentSize(), kFace);
    // Position minus anchor in points is the node's lower left corner, so the check does not
    // depend on the anchor: a corner anchor at (0, 0) and a centred one at (270, 285) both pass.
    EXPECT_EQ(eyes->getPosition() - eyes->getAnchorPointInPoints(), fw::Vec2(0, 0));

    fw::Node* body = root->getChildByName("shenti");
    ASSERT_NE(body, nullptr);
    // shenti is also the node the others are compared with. For itself the check comes down to its
    // anchor being (360, 450), the centre of the portrait; for the others it then means the same
    // lower left corner as the body.
    for (const char* name : {"shenti", "yifu", "toufa", "toufahou", "toujin"}) {
        fw::Node* layer = root->getChildByName(name);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(layer->getContentSize(), kPortrait) << name;
        EXPECT_EQ(layer->getPosition() - layer->getAnchorPointInPoints() +
                      fw::Vec2(kPortrait.width / 2, kPortrait.height / 2),
                  body->getPosition())
            << name;
    }
    // The face sits on the portrait where the portrait pictures leave it: 90 points above its centre.
    EXPECT_EQ(face->getPosition(), body->getPosition() + fw::Vec2(0, 90));
}

// In every scene that assembles a character, each layer container covers the character's canvas from its
// origin and each picture layer sits at its centre; the girl's head sits on her head's place.
TEST_F(WardrobeContentTest, TheCharacterLayersLineUpInEveryScene) {
    const std::pair<const char*, const char*> characters[] = {
        {"dressup.csb", "girl"}, {"show.csb", "girl"}, {"prince.csb", "man"}, {"show.csb", "man"}};
    for (const auto& [file, name] : characters) {
        fw::Node* root = fw::LayoutReader::load(file);
        ASSERT_NE(root, nullptr) << file;
        fw::Node* character = root->getChildByName(name);
        ASSERT_NE(character, nullptr) << file << ": " << name;
        const fw::Size canvas = std::string(name) == "girl" ? kGirl : kPrince;
        EXPECT_EQ(character->getContentSize(), canvas) << file << ": " << name;
        // Goes through whatever children the character has, not a fixed list, so a layer added to
        // the layout must meet the same rule without a change here.
        for (fw::Node* layer : character->getChildren()) {
            const std::string where = std::string(file) + ": " + name + "/" + layer->getName();
            if (layer->getName() == "face") {
                EXPECT_EQ(layer->getContentSize(), kHead) << where;
                // For the girl this is (180, 570): the middle of the 360 wide canvas, 150 points
                // below its top.
                EXPECT_EQ(layer->getPosition(), fw::Vec2(180, canvas.height - 150)) << where;
            } else {
                EXPECT_EQ(layer->getContentSize(), canvas) << where;
                // A layer may have any anchor as long as its lower left corner is at the origin:
                // for the girl, a centred anchor goes with position (180, 360).
                EXPECT_EQ(layer->getPosition() - layer->getAnchorPointInPoints(), fw::Vec2(0, 0)) << where;
            }
        }
    }
}

// Every blush box has its blush on the same page with its tag, and every lipstick and blush tag names a
// painted picture.
TEST_F(WardrobeContentTest, EveryBlushBoxHasItsBlushAndEveryColourItsPicture) {
    fw::Node* root = fw::LayoutReader::load("makeup_ui.csb");
    ASSERT_NE(root, nullptr);
    fw::Node* tool = root->getChildByName("tool");
    ASSERT_NE(tool, nullptr);
    // Sets, so a tag used on several nodes counts once and the sizes checked below are numbers of
    // different tags.
    std::set<int> lipsticks;
    std::set<int> blushes;
    for (fw::Node* page : tool->getChildren()) {
        for (fw::Node* node : page->getChildren()) {
            if (node->getName() == "kouhong") lipsticks.insert(node->getTag());
            if (node->getName() == "saihong") blushes.insert(node->getTag());
            if (node->getName() != "saihonghe") continue;
            bool found = false;
            // Scans the whole page, so the blush may come before or after its box. A blush with
            // the same tag on another page does not count, since the siblings are this page's own.
            for (fw::Node* sibling : page->getChildren())
                found = found || (sibling->getName() == "saihong" && sibling->getTag() == node->getTag());
            EXPECT_TRUE(found) << page->getName() << ": box " << node->getTag();
        }
    }
    // These count tags in the layout, not pictures: pictureSets lists 12 lipstick pictures and
    // blush pictures 0 to 6. Adding a node with a new tag means raising the count here.
    EXPECT_EQ(lipsticks.size(), 11u);
    EXPECT_EQ(blushes.size(), 6u);
    // The tag is the picture's number: tag 3 needs 3/3/zui3.png. A tag without a file fails here
    // even when the count above is right.
    for (int tag : lipsticks)
        EXPECT_NE(fw::FileUtils::getInstance().fullPathForFilename("3/3/zui" + std::to_string(tag) + ".png"),
                  "")
            << tag;
    for (int tag : blushes)
        EXPECT_NE(
            fw::FileUtils::getInstance().fullPathForFilename("3/3/saihong" + std::to_string(tag) + ".png"),
            "")
            << tag;
}

} // namespace
