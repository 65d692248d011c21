// Character assembly on a girl and a prince built in code, with the clothing pictures written into a copy of
// the pack: each category's layer from its ZelkData number (0 = none), the prince's outfit pairs, the flight
// of a picked icon, and the saved face shown in a later scene's face node.
#include "support/GameHarness.h"
#include "support/PackCopy.h"

#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Sprite.h"
#include "wardrobe/SaveFaceView.h"
#include "wardrobe/ZelkListIconView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks which pictures land in the named layer nodes of two figures once an item number sits in
// ZelkData and the matching add method of the view has run. The fixture writes small pictures into
// a pack copy, boots the game from it, steps past the start and hangs a view with a hand-built
// node tree on the main layer. The number has to be stored before the add call, because that call
// is not given it. ZelkData and the effect layer are singletons shared with the running game, so
// tests set the numbers they rely on and compare effect children with an earlier count.
const fw::Size kLayerSize(200, 300);
// The tests reach layers by these strings, so a name that is dropped here makes layer() return
// null and the test using it crash.
const std::vector<std::string> kGirlLayers = {"face",      "toufa",   "toufa_hou", "toushi",    "erhuan",
                                              "xianglian", "shouchi", "wazi",      "lianyiqun", "xiezi"};
const std::vector<std::string> kManLayers = {"shangyi", "shangyi_hou", "xiayi", "jinxiayi", "changxiezi",
                                             "xiezi",   "shouchi",     "toufa", "toushi"};
// Paths below "common" without number and extension: "4/3/toushi" with item 2 becomes
// common/4/3/toushi2.png, while the texture's file name in the checks starts at "4/3/".
const std::vector<std::string> kPicturePrefixes = {
    "4/3/toufa_qian", "4/3/toufa_hou", "4/3/toushi",  "4/3/erhuan",  "4/3/xianglian", "4/3/shouchi",
    "4/3/wazi",       "4/3/yifu",      "4/3/xie",     "5/2/shangyi", "5/2/xiku",      "5/2/changku",
    "5/2/changxue",   "5/2/duanxue",   "5/2/shouchi", "5/2/toufa",   "5/2/toushi"};

// The pack, with a small picture for items 1 … 5 of every clothing category.
std::string makeClothingPack(PackCopy& pack) {
    // One image serves for all files, because the tests compare file names and not pixels.
    fw::Image picture;
    picture.initWithSize(40, 30);
    for (const std::string& prefix : kPicturePrefixes) {
        // The non-zero item numbers used in the tests must stay within this range, or their
        // picture is not written here.
        for (int n = 1; n <= 5; ++n) {
            const fs::path file = fs::path(pack.getPath()) / "common" / (prefix + std::to_string(n) + ".png");
            fs::create_directories(file.parent_path());
            picture.saveToPNG(file.string());
        }
    }
    // Of the tops written here, number 5 alone gets a back picture, so changing from 5 to 4 can
    // show that the back layer is emptied.
    picture.saveToPNG((fs::path(pack.getPath()) / "common/5/2/shangyi5_hou.png").string());
    return pack.getPath();
}

// Writes the pictures as a side effect, so they are on disk before the harness that takes these
// options is built.
GameHarnessOptions clothingOptions(PackCopy& pack) {
    GameHarnessOptions options;
    options.windowSize = fw::Size(768, 1024);
    options.contentDirectory = makeClothingPack(pack);
    return options;
}

// Inherits the add methods under test and supplies the node tree they work on.
class Wardrobe : public SaveFaceView {
public:
    static Wardrobe* create() { return fw::makeAutoreleased<Wardrobe>(); }

    // Builds the tree ui, figure, layer. It must have run before layer() is used, since that
    // lookup starts at getUINode().
    void onRun() override {
        fw::Node* ui = fw::Node::create();
        for (const auto& [root, layers] : {std::pair{"girl", kGirlLayers}, std::pair{"man", kManLayers}}) {
            fw::Node* figure = fw::Node::create();
            figure->setName(root);
            // root is a plain const char* here, so one side is turned into a std::string to
            // compare the text and not the pointers.
            figure->setPosition(root == std::string("girl") ? 100.0f : 450.0f, 300.0f);
            ui->addChild(figure);
            for (const std::string& name : layers) {
                fw::Node* layer = fw::Node::create();
                layer->setName(name);
                // The size fixes the expected numbers: a picture is centred at (100, 150), and a
                // 400 x 600 face has to be halved to fit.
                layer->setContentSize(kLayerSize);
                figure->addChild(layer);
            }
        }
        setUINode(ui);
        addChild(ui);
    }
};

// The pictures shown in a layer, in child order.
std::vector<std::string> shown(const fw::Node* layer) {
    // Children that are no sprite, or have no texture, are left out, so an empty result does not
    // prove an empty layer. Checks for a cleared layer therefore look at getChildren() directly.
    std::vector<std::string> files;
    for (const fw::Node* child : layer->getChildren())
        if (const auto* sprite = dynamic_cast<const fw::Sprite*>(child); sprite && sprite->getTexture())
            files.push_back(sprite->getTexture()->getFileName());
    return files;
}

// Stores item n of the category in ZelkData and rebuilds its layer.
using Wear = void (*)(SaveFaceView* view, int n);

// One row of the category table; picture is the path prefix, to which the test adds the item
// number and ".png".
struct CategoryCase {
    Wear wear;
    const char* root;
    const char* layer;
    const char* picture;
};

class CharacterAssembly : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a game that
        // did not boot.
        ASSERT_TRUE(game.isBooted());
        // The start-up scene change clears the effect layer, so it has to be over before a test
        // counts that layer's children.
        game.stepSeconds(3.0);
        view = Wardrobe::create();
        // The parent keeps the autoreleased view alive; the fixture's raw pointer does not own it.
        ZelkMainLayer::getInstance()->addChild(view, 10);
    }

    // Neither lookup is checked, so root and name must be among those built in onRun().
    fw::Node* layer(const std::string& root, const std::string& name) const {
        return view->getUINode()->getChildByName(root)->getChildByName(name);
    }

    // Must stay declared before game: members are built in this order and game's options need a
    // finished pack. Destruction runs backwards, so the game ends before its content directory's
    // owner.
    PackCopy pack;
    GameHarness game{clothingOptions(pack)};
    Wardrobe* view = nullptr;
};

// Pastes the name into a setter and an add call, so TouShi gives setTouShi(n) and addTouShi(...).
// The lambda captures nothing, which lets it convert to the Wear function pointer. With no icon
// passed there is no flight, and the item shows at once.
#define CATEGORY(Name)                                                                                       \
    [](SaveFaceView* view, int n) {                                                                          \
        ZelkData::getInstance()->set##Name(n);                                                               \
        view->add##Name(false, nullptr, fw::Vec2());                                                         \
    }

// Runs each category through 3, 3 again and 0, which covers showing, rebuilding and clearing.
TEST_F(CharacterAssembly, EachCategoryShowsItsItemFromTheGameStateAndNothingForZero) {
    // The girl's toufa and the man's shangyi are absent because they fill two layers; the next
    // test covers them.
    const CategoryCase cases[] = {
        {CATEGORY(TouShi), "girl", "toushi", "4/3/toushi"},
        {CATEGORY(ErHuan), "girl", "erhuan", "4/3/erhuan"},
        {CATEGORY(XiangLian), "girl", "xianglian", "4/3/xianglian"},
        {CATEGORY(ShouChi), "girl", "shouchi", "4/3/shouchi"},
        {CATEGORY(WaZi), "girl", "wazi", "4/3/wazi"},
        {CATEGORY(LianYiQun), "girl", "lianyiqun", "4/3/yifu"},
        {CATEGORY(XieZi), "girl", "xiezi", "4/3/xie"},
        {CATEGORY(ManShouChi), "man", "shouchi", "5/2/shouchi"},
        {CATEGORY(ManTouFa), "man", "toufa", "5/2/toufa"},
        {CATEGORY(ManTouShi), "man", "toushi", "5/2/toushi"},
        {CATEGORY(ManXiaYi), "man", "xiayi", "5/2/xiku"},
        {CATEGORY(ManJinXiaYi), "man", "jinxiayi", "5/2/changku"},
        {CATEGORY(ManChangXieZi), "man", "changxiezi", "5/2/changxue"},
        {CATEGORY(ManXieZi), "man", "xiezi", "5/2/duanxue"},
    };
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(std::string(c.root) + "/" + c.layer);
        fw::Node* node = layer(c.root, c.layer);
        c.wear(view, 3);
        // Fatal on a mismatch, because the next statement calls front(), which is undefined on an
        // empty list.
        ASSERT_EQ(shown(node), std::vector<std::string>{std::string(c.picture) + "3.png"});
        const fw::Node* picture = node->getChildren().front();
        EXPECT_EQ(picture->getPosition(), fw::Vec2(kLayerSize.width / 2, kLayerSize.height / 2));
        c.wear(view, 3);
        EXPECT_EQ(node->getChildren().size(), 1u) << "the layer is rebuilt, not added to";
        c.wear(view, 0);
        EXPECT_TRUE(node->getChildren().empty());
    }
}
#undef CATEGORY

TEST_F(CharacterAssembly, HairAndTheTopFillTheirBackLayersToo) {
    ZelkData* data = ZelkData::getInstance();
    data->setTouFa(2);
    view->addTouFa(false, nullptr, fw::Vec2());
    EXPECT_EQ(shown(layer("girl", "toufa")), std::vector<std::string>{"4/3/toufa_qian2.png"});
    EXPECT_EQ(shown(layer("girl", "toufa_hou")), std::vector<std::string>{"4/3/toufa_hou2.png"});
    // Zero has to clear the back layer along with the front one.
    data->setTouFa(0);
    view->addTouFa(false, nullptr, fw::Vec2());
    EXPECT_TRUE(layer("girl", "toufa")->getChildren().empty());
    EXPECT_TRUE(layer("girl", "toufa_hou")->getChildren().empty());

    data->setManShangYi(5);
    view->addManShangYi(false, nullptr, fw::Vec2());
    EXPECT_EQ(shown(layer("man", "shangyi")), std::vector<std::string>{"5/2/shangyi5.png"});
    EXPECT_EQ(shown(layer("man", "shangyi_hou")), std::vector<std::string>{"5/2/shangyi5_hou.png"});
    // Goes from 5 straight to 4 without a zero between, so the back picture of 5 must be removed
    // by the change itself.
    data->setManShangYi(4);
    view->addManShangYi(false, nullptr, fw::Vec2());
    EXPECT_EQ(shown(layer("man", "shangyi")), std::vector<std::string>{"5/2/shangyi4.png"});
    EXPECT_TRUE(layer("man", "shangyi_hou")->getChildren().empty());
}

TEST_F(CharacterAssembly, ThePrinceWearsTrousersWithShortBootsOrLongTrousersWithLongBoots) {
    ZelkData* data = ZelkData::getInstance();
    // Starts from a mixed state, trousers 2 and short boots 3 with long boots 4. Adding the long
    // boots sets the first two to 0 and raises the missing long trousers from 0 to 1.
    data->setManXiaYi(2);
    data->setManXieZi(3);
    data->setManJinXiaYi(0);
    data->setManChangXieZi(4);
    view->addManChangXieZi(false, nullptr, fw::Vec2());
    EXPECT_EQ(data->getManXiaYi(), 0);
    EXPECT_EQ(data->getManXieZi(), 0);
    EXPECT_EQ(data->getManJinXiaYi(), 1);
    EXPECT_EQ(data->getManChangXieZi(), 4);
    EXPECT_TRUE(layer("man", "xiayi")->getChildren().empty());
    EXPECT_TRUE(layer("man", "xiezi")->getChildren().empty());
    EXPECT_EQ(shown(layer("man", "jinxiayi")), std::vector<std::string>{"5/2/changku1.png"});
    EXPECT_EQ(shown(layer("man", "changxiezi")), std::vector<std::string>{"5/2/changxue4.png"});

    // The opposite direction: long pieces 2 and 2 give way to trousers 3. The short boots are
    // still 0 from the first half, so they are filled in with 1.
    data->setManJinXiaYi(2);
    data->setManChangXieZi(2);
    data->setManXiaYi(3);
    view->addManXiaYi(false, nullptr, fw::Vec2());
    EXPECT_EQ(data->getManJinXiaYi(), 0);
    EXPECT_EQ(data->getManChangXieZi(), 0);
    EXPECT_EQ(data->getManXieZi(), 1);
    EXPECT_EQ(shown(layer("man", "xiezi")), std::vector<std::string>{"5/2/duanxue1.png"});
    EXPECT_TRUE(layer("man", "jinxiayi")->getChildren().empty());

    // Taking a piece off enforces nothing.
    data->setManXiaYi(0);
    view->addManXiaYi(false, nullptr, fw::Vec2());
    // The boots keep the 1 that the step before gave them, and the long trousers are not brought
    // back.
    EXPECT_EQ(data->getManXieZi(), 1);
    EXPECT_EQ(data->getManJinXiaYi(), 0);
}

TEST_F(CharacterAssembly, APickedItemFliesToItsLayerAndArrivesWithPetalsAndAChime) {
    // The reference is held here because the add call gets a bare pointer and the icon has no
    // parent to keep it alive.
    fw::RefPtr<ZelkListIconView> icon(ZelkListIconView::create());
    icon->addFile("4/3/toushi2.png");
    ZelkData::getInstance()->setTouShi(2);
    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    const std::size_t before = effects->getChildren().size();
    view->addTouShi(false, icon.get(), fw::Vec2(700, 500));
    ASSERT_EQ(effects->getChildren().size(), before + 1);
    // The flying picture was added last, so it is taken from the end of the child list.
    const auto* flying = dynamic_cast<const fw::Sprite*>(effects->getChildren().back());
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getTexture()->getFileName(), "4/3/toushi2.png");
    EXPECT_EQ(flying->getPosition(), fw::Vec2(700, 500));

    // The two steps bracket the arrival: nothing in the layer after 0.5 s, the item there after
    // 0.65 s in total.
    game.stepSeconds(0.5);
    EXPECT_TRUE(layer("girl", "toushi")->getChildren().empty()) << "the item shows once it has arrived";
    game.stepSeconds(0.15);
    EXPECT_EQ(shown(layer("girl", "toushi")), std::vector<std::string>{"4/3/toushi2.png"});
    int particles = 0;
    for (const fw::Node* child : effects->getChildren()) {
        particles += dynamic_cast<const fw::ParticleSystem*>(child) != nullptr;
        // flying may be destroyed by now, so its address is compared and nothing is read through
        // it.
        EXPECT_NE(child, flying) << "the flying picture is gone";
    }
    EXPECT_EQ(particles, 1);
    const std::vector<std::string> sounds = game.getPlayedEffects();
    ASSERT_FALSE(sounds.empty());
    EXPECT_NE(sounds.back().find("lingling.mp3"), std::string::npos);
}

TEST_F(CharacterAssembly, AFlightWhoseViewLeftEndsWithoutArriving) {
    fw::RefPtr<ZelkListIconView> icon(ZelkListIconView::create());
    icon->addFile("4/3/wazi1.png");
    ZelkData::getInstance()->setWaZi(1);
    // Keeps the view alive after removeFromParent(), so that its layer can still be examined.
    fw::RefPtr<Wardrobe> keep(view);
    view->addWaZi(false, icon.get(), fw::Vec2(700, 500));
    view->removeFromParent();
    // Well beyond the 0.65 s within which a flight arrives, so an empty layer means it did not
    // arrive at all.
    game.stepSeconds(1.0);
    EXPECT_TRUE(layer("girl", "wazi")->getChildren().empty());
}

TEST_F(CharacterAssembly, TheSavedFaceFitsTheFaceNodeOfTheLaterScene) {
    auto saved = fw::RefPtr<fw::RenderTexture>(fw::RenderTexture::create(768, 1024));
    saved->setContentSize(fw::Size(400, 600));
    ZelkData::getInstance()->setSaveFace(saved.get());
    fw::Node* face = layer("girl", "face");
    // A child already in the face node shows that the saved face replaces what is there: the count
    // afterwards is 1, not 2.
    face->addChild(fw::Node::create());
    view->onAddSaveFace();
    ASSERT_EQ(face->getChildren().size(), 1u);
    EXPECT_EQ(face->getChildren().front(), saved.get());
    EXPECT_EQ(saved->getPosition(), fw::Vec2(100, 150));
    // The layer is 200 x 300 and the face 400 x 600, so both axes give 0.5.
    EXPECT_FLOAT_EQ(saved->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(saved->getScaleY(), 0.5f);
    view->onAddSaveFace();
    EXPECT_EQ(face->getChildren().size(), 1u) << "showing it again keeps one copy";

    // A capture of an empty face would be scaled without end: it is not shown.
    saved->setContentSize(fw::Size(0, 600));
    // Emptied first, so a child found after the call could only have come from that call.
    face->removeAllChildren();
    view->onAddSaveFace();
    EXPECT_TRUE(face->getChildren().empty());
    // Dividing the layer width 200 by a face width of 0 would give infinity, so the scales are
    // checked as well as the missing child.
    for (float scale : {saved->getScaleX(), saved->getScaleY()})
        EXPECT_TRUE(std::isfinite(scale));

    // With no saved face the call must cope with null and add nothing.
    ZelkData::getInstance()->setSaveFace(nullptr);
    view->onAddSaveFace();
    EXPECT_TRUE(face->getChildren().empty());
}

} // namespace
