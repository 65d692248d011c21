/*
 * Shows the dressed girl or prince from the item numbers in ZelkData and carries the made-up face
 * from one scene to another. A table describes each clothing category, and the public add
 * operations pass a table index to one shared routine. Putting on an item stores its number first,
 * then flies its picture to the layer; on arrival the same operation runs again without an icon
 * and rebuilds the layer from the stored number. The prince's trousers and boots take a detour
 * through a pair rule that may change three other categories. The face is rendered by onSaveFace
 * and must be captured before onAddSaveFace can show it.
 */
#include "wardrobe/SaveFaceView.h"

#include "frame/DesignCanvas.h"
#include "frame/GirlHair.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Sprite.h"
#include "wardrobe/ZelkListIconView.h"
#include "wardrobe/ZelkListView.h"

#include <array>
#include <cmath>
#include <string_view>

// One clothing category: where its layers are, how its pictures are named, and its state in ZelkData.
struct SaveFaceView::Category {
    // The key that travels with a flight and that onArrive looks up, so it must be unique in the
    // table. It differs from the layer name where girl and prince share one: "toufa" and
    // "mantoufa".
    const char* word;
    const char* root;
    const char* front;
    const char* picture;
    // The back layer, when the category has one: its node and the picture's prefix and suffix around n.
    const char* back;
    const char* backPrefix;
    const char* backSuffix;
    // The one item that has a back picture; 0 when every item has one.
    int backOnlyItem;
    // Member pointers applied to the ZelkData singleton, so that one routine can serve every
    // category.
    int (ZelkData::*get)() const;
    void (ZelkData::*set)(int);
    AddOperation add;
};

namespace {

// The enumerators are row numbers of the table in getCategory; both must keep the same order, or a
// category would read another one's state and pictures.
enum CategoryIndex : std::size_t {
    kTouFa,
    kTouShi,
    kErHuan,
    kXiangLian,
    kShouChi,
    kWaZi,
    kLianYiQun,
    kXieZi,
    kManShangYi,
    kManXiaYi,
    kManJinXiaYi,
    kManChangXieZi,
    kManXieZi,
    kManShouChi,
    kManTouFa,
    kManTouShi,
    kCategoryCount
};

// The prince's outfit pairs: once `piece` is on, `clear` come off and `partner` is at least item 1.
struct ManPair {
    std::size_t piece;
    std::array<std::size_t, 2> clear;
    std::size_t partner;
};

// The first row reads: with short trousers on, long trousers and long boots go to 0 and short
// boots become at least 1. Each piece needs its own row, because the piece put on last decides
// which pair stays.
constexpr std::array<ManPair, 4> kManPairs{{
    {kManXiaYi, {kManJinXiaYi, kManChangXieZi}, kManXieZi},
    {kManXieZi, {kManJinXiaYi, kManChangXieZi}, kManXiaYi},
    {kManJinXiaYi, {kManXiaYi, kManXieZi}, kManChangXieZi},
    {kManChangXieZi, {kManXiaYi, kManXieZi}, kManJinXiaYi},
}};

const ManPair& getManPair(std::size_t piece) {
    for (const ManPair& pair : kManPairs)
        if (pair.piece == piece) return pair;
    // The callers pass only the four pieces that have a row, so this merely completes the
    // function.
    return kManPairs.front();
}

// A node's position is given in its parent's space, so the parent does the conversion; without a
// parent the position is taken as it is.
fw::Vec2 toWorld(const fw::Node* node) {
    const fw::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Two turns of two 0.15 s halves take 2 * (0.15 + 0.15) = 0.6 s, just as long as the flight.
// Change these values together, or the picture stops turning too early or lands in mid-turn.
constexpr float kTurnSeconds = 0.15f;
constexpr unsigned kTurns = 2;
constexpr float kFlightSeconds = 0.6f;
constexpr float kEyesClosedSeconds = 0.1f;

// The prince's pictures on "man/…", for prince 1 and the other prince (whose numbering differs).
struct ManPicture {
    const char* node;
    const char* prince1;
    const char* prince2;
};
constexpr ManPicture kManPictures[] = {
    {"shenti", "5/3/shenti1_4.png", "5/3/shenti2_4.png"},
    {"shou", "5/3/shenti1_3.png", "5/3/shenti2_1.png"},
    {"yanjing", "5/3/shenti1_2.png", "5/3/shenti2_3.png"},
    {"yanpi", "5/3/shenti1_1.png", "5/3/shenti2_2.png"},
};

// Finds a node two levels down, such as "girl" then "toufa". A null name is allowed and gives
// null, which is how categories without a back layer pass through; `root` must not be null.
fw::Node* layerNode(fw::Node* ui, const char* root, const char* name) {
    if (!ui || !name) return nullptr;
    fw::Node* parent = ui->getChildByName(root);
    return parent ? parent->getChildByName(name) : nullptr;
}

void setSpriteTexture(fw::Node* ui, const char* root, const char* name, const std::string& file) {
    // A missing node, or one that is not a sprite, is skipped silently.
    if (auto* sprite = dynamic_cast<fw::Sprite*>(layerNode(ui, root, name))) sprite->setTexture(file);
}

fw::Sprite* addCentred(fw::Node* layer, const std::string& picture) {
    if (!layer) return nullptr;
    fw::Sprite* sprite = fw::Sprite::create(picture);
    if (sprite) {
        const fw::Size size = layer->getContentSize();
        // Child positions count from the layer's lower left corner, so a layer of 200 x 100 gets
        // its picture at (100, 50).
        sprite->setPosition(size.width / 2.0f, size.height / 2.0f);
        layer->addChild(sprite);
    }
    return sprite;
}

} // namespace

const SaveFaceView::Category& SaveFaceView::getCategory(std::size_t index) {
    using D = ZelkData;
    using V = SaveFaceView;
    // Built once, on the first call. The index is not checked, so it must be below kCategoryCount.
    static const std::array<Category, kCategoryCount> table{{
        {"toufa", "girl", "toufa", "4/3/toufa_qian", "toufa_hou", "4/3/toufa_hou", "", 0, &D::getTouFa,
         &D::setTouFa, &V::addTouFa},
        {"toushi", "girl", "toushi", "4/3/toushi", nullptr, nullptr, nullptr, 0, &D::getTouShi, &D::setTouShi,
         &V::addTouShi},
        {"erhuan", "girl", "erhuan", "4/3/erhuan", nullptr, nullptr, nullptr, 0, &D::getErHuan, &D::setErHuan,
         &V::addErHuan},
        {"xianglian", "girl", "xianglian", "4/3/xianglian", nullptr, nullptr, nullptr, 0, &D::getXiangLian,
         &D::setXiangLian, &V::addXiangLian},
        {"shouchi", "girl", "shouchi", "4/3/shouchi", nullptr, nullptr, nullptr, 0, &D::getShouChi,
         &D::setShouChi, &V::addShouChi},
        {"wazi", "girl", "wazi", "4/3/wazi", nullptr, nullptr, nullptr, 0, &D::getWaZi, &D::setWaZi,
         &V::addWaZi},
        {"lianyiqun", "girl", "lianyiqun", "4/3/yifu", nullptr, nullptr, nullptr, 0, &D::getLianYiQun,
         &D::setLianYiQun, &V::addLianYiQun},
        {"xiezi", "girl", "xiezi", "4/3/xie", nullptr, nullptr, nullptr, 0, &D::getXieZi, &D::setXieZi,
         &V::addXieZi},
        {"manshangyi", "man", "shangyi", "5/2/shangyi", "shangyi_hou", "5/2/shangyi", "_hou", 5,
         &D::getManShangYi, &D::setManShangYi, &V::addManShangYi},
        {"manxiayi", "man", "xiayi", "5/2/xiku", nullptr, nullptr, nullptr, 0, &D::getManXiaYi,
         &D::setManXiaYi, &V::addManXiaYi},
        {"manjinxiayi", "man", "jinxiayi", "5/2/changku", nullptr, nullptr, nullptr, 0, &D::getManJinXiaYi,
         &D::setManJinXiaYi, &V::addManJinXiaYi},
        {"manchangxiezi", "man", "changxiezi", "5/2/changxue", nullptr, nullptr, nullptr, 0,
         &D::getManChangXieZi, &D::setManChangXieZi, &V::addManChangXieZi},
        {"manxiezi", "man", "xiezi", "5/2/duanxue", nullptr, nullptr, nullptr, 0, &D::getManXieZi,
         &D::setManXieZi, &V::addManXieZi},
        {"manshouchi", "man", "shouchi", "5/2/shouchi", nullptr, nullptr, nullptr, 0, &D::getManShouChi,
         &D::setManShouChi, &V::addManShouChi},
        {"mantoufa", "man", "toufa", "5/2/toufa", nullptr, nullptr, nullptr, 0, &D::getManTouFa,
         &D::setManTouFa, &V::addManTouFa},
        {"mantoushi", "man", "toushi", "5/2/toushi", nullptr, nullptr, nullptr, 0, &D::getManTouShi,
         &D::setManTouShi, &V::addManTouShi},
    }};
    return table[index];
}

// Works in two ways: with an icon it only starts the flight, without one it rebuilds the front and
// back layers from ZelkData.
bool SaveFaceView::addCategory(std::size_t index, bool withEffect, ZelkListIconView* icon,
                               const fw::Vec2& from) {
    const Category& category = getCategory(index);
    fw::Node* front = layerNode(getUINode(), category.root, category.front);
    if (icon) {
        addListIcon(front, icon, from, category.word);
        // False although an item is on its way: the layers of the other pair pieces must wait for
        // the arrival too, and addManPairPiece stops on this result.
        return false;
    }
    fw::Node* back = layerNode(getUINode(), category.root, category.back);
    // Emptied before the number is looked at, so that item 0 leaves the layers bare and a repeated
    // call does not stack pictures.
    if (front) front->removeAllChildren();
    if (back) back->removeAllChildren();
    const int n = (ZelkData::getInstance()->*category.get)();
    if (n < 1) return false;
    const std::string number = std::to_string(n);
    fw::Sprite* frontPicture = addCentred(front, category.picture + number + ".png");
    fw::Sprite* backPicture = nullptr;
    // The girl's hair has 0 here, so style 3 adds "4/3/toufa_hou3.png" behind her. The prince's
    // top has 5, so only item 5 gets a back picture, "5/2/shangyi5_hou.png".
    if (category.back && (category.backOnlyItem == 0 || category.backOnlyItem == n))
        backPicture = addCentred(back, category.backPrefix + number + category.backSuffix + ".png");
    // Her own hairstyle in her own colour, as the girl selection shows her.
    if (std::string_view(category.word) == "toufa") {
        // The prince's hair has the word "mantoufa" and therefore keeps the colours of its
        // picture.
        const fw::Color3B tint = GirlHair::getStyleTint(ZelkData::getInstance()->getGirlNum(), n);
        for (fw::Sprite* hair : {frontPicture, backPicture})
            if (hair) hair->setColor(tint);
    }
    if (withEffect && front) {
        // Only the particles depend on the effects layer; the sound plays without it.
        if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
            effects->addParticle("sanhua.plist", front);
        ZelkSoundManager::getInstance()->onPlayEffect("lingling.mp3");
    }
    return true;
}

// Applies the pair rule to ZelkData first and touches the layers afterwards. With an icon, the
// state is thus settled before the flight, and the arrival runs this method again to show it.
void SaveFaceView::addManPairPiece(std::size_t index, bool withEffect, ZelkListIconView* icon,
                                   const fw::Vec2& from) {
    const ManPair& pair = getManPair(index);
    ZelkData* data = ZelkData::getInstance();
    auto get = [&](std::size_t category) { return (data->*getCategory(category).get)(); };
    auto set = [&](std::size_t category, int value) { (data->*getCategory(category).set)(value); };
    // Example: XiaYi was just set to 2 while JinXiaYi is 4, ChangXieZi 1 and XieZi 0. The two long
    // pieces go to 0 and XieZi becomes 1. A partner already on, say boots 3, keeps its number. A
    // piece that is itself 0 changes nothing else.
    const bool worn = get(index) >= 1;
    if (worn) {
        for (std::size_t other : pair.clear)
            if (get(other) > 0) set(other, 0);
        if (get(pair.partner) < 1) set(pair.partner, 1);
    }
    // Stops here when a flight has started or when the piece is off; in the second case its own
    // layer has just been emptied.
    if (!addCategory(index, withEffect, icon, from)) return;
    // The cleared layers come out empty and the partner shows its possibly new number. No effect
    // is asked for, so that particles and sound come once, for the chosen piece.
    for (std::size_t other : {pair.clear[0], pair.clear[1], pair.partner})
        addCategory(other, false, nullptr, fw::Vec2());
}

void SaveFaceView::addTouFa(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kTouFa, withEffect, icon, from);
}

void SaveFaceView::addTouShi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kTouShi, withEffect, icon, from);
}

void SaveFaceView::addErHuan(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kErHuan, withEffect, icon, from);
}

void SaveFaceView::addXiangLian(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kXiangLian, withEffect, icon, from);
}

void SaveFaceView::addShouChi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kShouChi, withEffect, icon, from);
}

void SaveFaceView::addWaZi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kWaZi, withEffect, icon, from);
}

void SaveFaceView::addLianYiQun(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kLianYiQun, withEffect, icon, from);
}

void SaveFaceView::addXieZi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kXieZi, withEffect, icon, from);
}

void SaveFaceView::addManShangYi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kManShangYi, withEffect, icon, from);
}

// The four trousers and boots operations go through the pair rule; calling addCategory directly
// would leave both kinds of trousers on.
void SaveFaceView::addManXiaYi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addManPairPiece(kManXiaYi, withEffect, icon, from);
}

void SaveFaceView::addManJinXiaYi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addManPairPiece(kManJinXiaYi, withEffect, icon, from);
}

void SaveFaceView::addManChangXieZi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addManPairPiece(kManChangXieZi, withEffect, icon, from);
}

void SaveFaceView::addManXieZi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addManPairPiece(kManXieZi, withEffect, icon, from);
}

void SaveFaceView::addManShouChi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kManShouChi, withEffect, icon, from);
}

void SaveFaceView::addManTouFa(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kManTouFa, withEffect, icon, from);
}

void SaveFaceView::addManTouShi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from) {
    addCategory(kManTouShi, withEffect, icon, from);
}

// The null icon matters: it makes the operation rebuild now instead of starting another flight. An
// unknown word does nothing.
void SaveFaceView::onArrive(const std::string& category) {
    for (std::size_t index = 0; index < kCategoryCount; ++index) {
        const Category& entry = getCategory(index);
        if (category == entry.word) {
            (this->*entry.add)(true, nullptr, fw::Vec2());
            return;
        }
    }
}

void SaveFaceView::addListIcon(fw::Node* target, ZelkListIconView* icon, const fw::Vec2& from,
                               const std::string& category) {
    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    fw::Sprite* flying = icon && effects ? fw::Sprite::create(icon->getFileName()) : nullptr;
    // The target's parent is needed to work out the destination, so a target outside any tree
    // counts as no flight.
    if (!flying || !target || !target->getParent()) {
        // Without a picture to fly the item still shows, at once.
        onArrive(category);
        return;
    }
    effects->addChild(flying);
    // `from` is a world position, like the destination below; both are used directly as positions
    // in the effects layer.
    flying->setPosition(from);
    flying->setScale(ZelkScreenManager::getInstance()->getScreenSmallScale(kDesignWidth, kDesignHeight));
    // Runs beside the move as an action of its own. The angle goes back to 0 after each turn, so
    // that the second one starts like the first.
    flying->runAction(fw::Repeat::create(
        fw::Sequence::create({fw::RotateTo::create(kTurnSeconds, 180.0f),
                              fw::RotateTo::create(kTurnSeconds, 360.0f),
                              fw::CallFunc::create([flying] { flying->setRotation(0.0f); })}),
        kTurns));
    // Worked out once at the start; the flight does not follow a target that moves meanwhile.
    const fw::Vec2 destination = target->getParent()->convertToWorldSpace(target->getPosition());
    // The view is kept while its flight is under way; a view that has left the scene gets no arrival.
    fw::RefPtr<SaveFaceView> view(this);
    flying->runAction(fw::Sequence::create(
        {fw::MoveTo::create(kFlightSeconds, destination), fw::CallFunc::create([view, category, flying] {
             // The picture is removed last, because the action running this function belongs to
             // it.
             if (view->isRunning()) view->onArrive(category);
             flying->removeFromParent();
         })}));
}

// The number is stored before the operation runs, since the operation reads it back from ZelkData.
// It also means that the choice is kept when the flight never arrives.
void SaveFaceView::onPutOn(ZelkListIconView* icon, const ListCategory& category) {
    if (!icon) return;
    ZelkData* data = ZelkData::getInstance();
    const int n = icon->getIconNum();
    // With the prince's rows, clearing ShouChi stores 0 and empties the layer, while clearing
    // XiaYi stores 1. That puts on trousers 1, so the pair rule also takes off long trousers and
    // long boots.
    if (n == 0) {
        (data->*category.setter)(category.clearValue);
        (this->*category.operation)(false, nullptr, fw::Vec2());
        return;
    }
    // After a drag the list may still hold the dragged copy, and the flight starts there;
    // otherwise it starts at the icon.
    const auto* list = dynamic_cast<const ZelkListView*>(icon->getListView());
    const fw::Sprite* copy = list ? list->getDropingView() : nullptr;
    const fw::Vec2 from = copy ? toWorld(copy) : toWorld(icon);
    (data->*category.setter)(n);
    (this->*category.operation)(true, icon, from);
}

void SaveFaceView::onSaveFace() {
    fw::Node* face = getUINode() ? getUINode()->getChildByName("face") : nullptr;
    if (!face || !face->getParent()) return;
    ZelkData* data = ZelkData::getInstance();
    // A capture replaced while this scene still runs (a refused change) must not stay behind in it.
    if (fw::RenderTexture* previous = data->getSaveFace(); previous && previous->getParent() == this)
        previous->removeFromParent();
    // Dropped before the new texture is created, so if that fails there is no saved face rather
    // than an outdated one.
    data->setSaveFace(nullptr);

    const fw::Size window = fw::Director::getInstance().getWinSize();
    const int width = static_cast<int>(window.width);
    const int height = static_cast<int>(window.height);
    // As large as the window, since the face is drawn where it stands on the screen and not at the
    // texture's origin.
    fw::RenderTexture* saved = fw::RenderTexture::create(width, height);
    if (!saved) return;
    data->setSaveFace(saved);
    saved->begin();
    saved->drawNode(face);
    saved->end();

    // The anchor is the face's position as a fraction of the window: at (250, 400) in a window of
    // 1000 x 500 it is (0.25, 0.8). Wherever the capture is placed later, the face lands on that
    // point, not the middle of the window.
    const fw::Vec2 centre = face->getParent()->convertToWorldSpace(face->getPosition());
    if (fw::Sprite* sprite = saved->getSprite())
        sprite->setAnchorPoint(fw::Vec2(centre.x / float(width), centre.y / float(height)));
    const ZelkScreenManager* screen = ZelkScreenManager::getInstance();
    const fw::Size size = face->getContentSize();
    // The size of the face as seen on screen replaces the window size, because onAddSaveFace
    // divides by it to find its scale.
    saved->setContentSize(fw::Size(size.width * screen->getScreenNodeScaleX(face),
                                   size.height * screen->getScreenNodeScaleY(face)));
    addChild(saved);
    // Parked a whole window to the left and below, so that the copy is not seen beside the real
    // face.
    saved->setPosition(-window.width, -window.height);
}

void SaveFaceView::onAddSaveFace() {
    fw::RenderTexture* saved = ZelkData::getInstance()->getSaveFace();
    if (!saved) return;
    fw::Node* node = layerNode(getUINode(), "girl", "face");
    if (!node) return;
    // Written as !(x > 0), the test below refuses NaN as well as zero and negative sizes; the
    // finite test adds infinity. The sizes are divisors further down.
    const fw::Size savedSize = saved->getContentSize();
    const fw::Size size = node->getContentSize();
    // A capture of an empty face (or of a face scaled to nothing) cannot be fitted to this one.
    if (!(savedSize.width > 0.0f) || !(savedSize.height > 0.0f) || !std::isfinite(savedSize.width) ||
        !std::isfinite(savedSize.height))
        return;
    // Keeps the capture alive between leaving its old parent and joining the new one. That also
    // covers a second call, when it is already a child of this node.
    fw::RefPtr<fw::RenderTexture> keep(saved);
    saved->removeFromParent();
    node->removeAllChildren();
    node->addChild(saved);
    saved->setPosition(size.width / 2.0f, size.height / 2.0f);
    // A face captured 600 wide and shown in a node 300 wide gets a scale of 0.5; each axis is
    // fitted on its own, so the proportions may change.
    saved->setScale(size.width / savedSize.width, size.height / savedSize.height);
}

void SaveFaceView::setGirlTextures() {
    // Girl 2 gets "4/1/shenti2.png" and "4/1/tou2.png".
    const std::string girl = std::to_string(ZelkData::getInstance()->getGirlNum());
    setSpriteTexture(getUINode(), "girl", "shenti", "4/1/shenti" + girl + ".png");
    setSpriteTexture(getUINode(), "girl", "face", "4/1/tou" + girl + ".png");
}

void SaveFaceView::setManTextures() {
    // Any number other than 1 takes the second prince's pictures.
    const bool first = ZelkData::getInstance()->getManNum() == 1;
    for (const ManPicture& picture : kManPictures)
        setSpriteTexture(getUINode(), "man", picture.node, first ? picture.prince1 : picture.prince2);
}

void SaveFaceView::dressMan() {
    const fw::Vec2 none;
    addManShangYi(false, nullptr, none);
    // Short pieces come before long ones, so they win if the state holds both: with XiaYi 2 and
    // JinXiaYi 3, this call sets JinXiaYi to 0 and the later call finds nothing to show. With only
    // long boots stored, the last call adds long trousers 1.
    addManXiaYi(false, nullptr, none);
    addManXieZi(false, nullptr, none);
    addManShouChi(false, nullptr, none);
    addManTouShi(false, nullptr, none);
    addManTouFa(false, nullptr, none);
    addManJinXiaYi(false, nullptr, none);
    addManChangXieZi(false, nullptr, none);
}

void SaveFaceView::startManBlink(float openSeconds) {
    fw::Node* eyes = layerNode(getUINode(), "man", "yanjing");
    fw::Node* lids = layerNode(getUINode(), "man", "yanpi");
    if (!eyes || !lids) return;
    // Ends a blink started earlier, so that a second call does not leave two loops switching the
    // same nodes.
    lids->stopAllActions();
    lids->setVisible(false);
    // Both are children of "man", which outlives the action running on one of them.
    lids->runAction(fw::RepeatForever::create(
        fw::Sequence::create({fw::DelayTime::create(openSeconds), fw::CallFunc::create([eyes, lids] {
                                  // Eyes and lids swap in one step, so one of the two is showing
                                  // at any moment of the loop. With 1.5 s open, the lids close at
                                  // 1.5 s, open at 1.6 s and close again at 3.1 s.
                                  eyes->setVisible(false);
                                  lids->setVisible(true);
                              }),
                              fw::DelayTime::create(kEyesClosedSeconds), fw::CallFunc::create([eyes, lids] {
                                  eyes->setVisible(true);
                                  lids->setVisible(false);
                              })})));
}
