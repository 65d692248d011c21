/*
 * Runs the make-up tool bar: it maps the node name of a touched tool to a list, a face layer and
 * pictures, and drives ZelkDrawManager while the tool is dragged. A tap goes through onToolClick,
 * which swaps a box for its tool and opens the list. A drag goes through onToolDropBegan,
 * onToolDropMoved and onToolDropEnded, which look the painting up again from the drop node's name
 * and tag. The chosen variants live in ZelkData, so tips and paint pictures are worked out from
 * there at the moment of use. Lists are reached through the parent, which has to be a MakeUpView.
 */
#include "wardrobe/MakeUpToolView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkData.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Sprite.h"
#include "painting/ZelkDrawManager.h"
#include "wardrobe/MakeUpListView.h"
#include "wardrobe/MakeUpView.h"

#include <array>
#include <optional>

namespace {

constexpr int kPageCount = 10;
constexpr int kToolCount = 4;
constexpr float kTurnSeconds = 0.3f;
// arctan(π/6) and arctan(π/3): where a slanted brush's tip sits along its picture.
constexpr float kTipAcross = 0.4823479f;
constexpr float kTipAlong = 0.8084488f;
const char* const kLoopSound = "lizilingling.mp3";

using Getter = int (ZelkData::*)() const;
// Indexed with K - 1, where K comes from toolNumber and so stays within 1 to 4. The entries must
// keep the order of the tool numbers, and a change of kToolCount needs a getter for each new tool,
// or the added entries would be null member pointers.
constexpr std::array<Getter, kToolCount> kMeiMao{&ZelkData::getMeiMao1, &ZelkData::getMeiMao2,
                                                 &ZelkData::getMeiMao3, &ZelkData::getMeiMao4};
constexpr std::array<Getter, kToolCount> kJieMao{&ZelkData::getJieMao1, &ZelkData::getJieMao2,
                                                 &ZelkData::getJieMao3, &ZelkData::getJieMao4};

// The number K of "<prefix>K" for K in 1 … 4; none otherwise.
std::optional<int> toolNumber(const std::string& name, const std::string& prefix) {
    // The exact length keeps tools and boxes apart: with the prefix "jiemao", "jiemao2" gives 2,
    // but "jiemaohe2" is too long and gives none. It also limits K to a single digit.
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const int k = name.back() - '0';
    if (k < 1 || k > kToolCount) return std::nullopt;
    return k;
}

// Chooses how onToolDropMoved gets from the finger to the point that paints.
enum class TipOffset { Pencil, Brush, Blush };

// How a painting tool paints: the list it opens, its layer, pictures, brush and pose.
struct Painting {
    MAKE_UP_LIST list = MAKE_UP_NONE;
    std::string layer;
    std::string initImage;
    std::string drawImage;
    int radius = 25;
    // Degrees the dragged copy turns to; without a value it keeps the pose it was picked up in.
    std::optional<float> angle;
    TipOffset offset = TipOffset::Brush;
};

// The painting of the tool named `name` with tag `tag`; none for a tool that does not paint.
std::optional<Painting> getPainting(const std::string& name, int tag) {
    ZelkData* data = ZelkData::getInstance();
    // The category is counted up from MAKE_UP_MEIMAO1, so the four enum values must stay
    // consecutive. For "meimao3" with a stored variant of 5, the list is 3 + 3 - 1 = 5, which is
    // MAKE_UP_MEIMAO3, and the picture is "3/3/meimao3_5.png". All four pencils share one layer
    // and one initial picture.
    if (auto k = toolNumber(name, "meimao")) {
        const int m = (data->*kMeiMao[*k - 1])();
        return Painting{static_cast<MAKE_UP_LIST>(MAKE_UP_MEIMAO1 + *k - 1),
                        "meimao",
                        "3/3/meimao1_1.png",
                        "3/3/meimao" + std::to_string(*k) + "_" + std::to_string(m) + ".png",
                        25,
                        -90.0f,
                        TipOffset::Pencil};
    }
    if (auto k = toolNumber(name, "jiemao")) {
        const int m = (data->*kJieMao[*k - 1])();
        return Painting{static_cast<MAKE_UP_LIST>(MAKE_UP_JIEMAO1 + *k - 1),
                        "jiemao",
                        "3/3/jiemao0.png",
                        "3/3/jiemao" + std::to_string(*k) + "_" + std::to_string(m) + ".png",
                        25,
                        -30.0f,
                        TipOffset::Brush};
    }
    // The box is accepted as well as the brush, and both give the same painting.
    if (name == "yanying" || name == "yanyinghe")
        return Painting{MAKE_UP_YANYING,
                        "yanying",
                        "3/3/yanying0.png",
                        "3/3/yanying" + std::to_string(data->getYanYing()) + ".png",
                        25,
                        -30.0f,
                        TipOffset::Brush};
    if (name == "yanxian")
        return Painting{MAKE_UP_YANXIAN,
                        "yanxian",
                        "3/3/yanxian12.png",
                        "3/3/yanxian" + std::to_string(data->getYanXian()) + ".png",
                        25,
                        -30.0f,
                        TipOffset::Brush};
    // Here the variant is the node's tag and not a stored choice: the tools share one name and
    // differ by tag, so tag 2 paints "3/3/saihong2.png". No list belongs to them.
    if (name == "saihong")
        return Painting{
            MAKE_UP_NONE, "saihong",    "3/3/saihong0.png", "3/3/saihong" + std::to_string(tag) + ".png",
            40,           std::nullopt, TipOffset::Blush};
    if (name == "kouhong")
        return Painting{MAKE_UP_NONE, "kouhong", "3/3/zui12.png", "3/3/zui" + std::to_string(tag) + ".png",
                        25,           -30.0f,    TipOffset::Brush};
    return std::nullopt;
}

// The particle tools: their drop node's page and name, the particles they trail.
struct CareTool {
    const char* name;
    const char* box;
    const char* particles;
};
constexpr std::array<CareTool, 2> kCareTools{
    {{"geli", "gelihe", "gelishuang.plist"}, {"cc", "cche", "ccshuang.plist"}}};

// The particles become a child at the middle of the dragged copy and so travel with it. A missing
// copy or particle file just means no trail.
void addParticles(fw::Sprite* copy, const std::string& file) {
    if (!copy) return;
    if (fw::ParticleSystem* particles = fw::ParticleSystem::create(file)) {
        const fw::Size size = copy->getContentSize();
        particles->setPosition(size.width / 2.0f, size.height / 2.0f);
        copy->addChild(particles, -1);
    }
}

// A null tool, or a node that is not a sprite, is left alone.
void setToolTexture(fw::Node* tool, const std::string& file) {
    if (auto* sprite = dynamic_cast<fw::Sprite*>(tool)) sprite->setTexture(file);
}

} // namespace

MakeUpToolView* MakeUpToolView::create() {
    return fw::makeAutoreleased<MakeUpToolView>();
}

MakeUpToolView::MakeUpToolView() {
    setDropType(TOOL_DROP_OFF_BAR);
}

namespace {

// Walks from the root through "tool" and the page group to the named node. A gap at any level
// gives null, so callers must test the result.
fw::Node* pageTool(fw::Node* ui, const std::string& page, const std::string& name) {
    fw::Node* tools = ui ? ui->getChildByName("tool") : nullptr;
    fw::Node* group = tools ? tools->getChildByName(page) : nullptr;
    return group ? group->getChildByName(name) : nullptr;
}

// Gives null while the bar has no parent or sits under another kind of node; openList then does
// nothing.
MakeUpView* getMakeUpView(const fw::Node* bar) {
    return dynamic_cast<MakeUpView*>(bar->getParent());
}

void openList(const fw::Node* bar, MAKE_UP_LIST category) {
    if (MakeUpView* view = getMakeUpView(bar)) view->onAddList(category);
}

// The face layer `name` of the make-up scene.
fw::Sprite* getLayer(const fw::Node* bar, const std::string& name) {
    MakeUpView* view = getMakeUpView(bar);
    fw::Node* face = view && view->getUINode() ? view->getUINode()->getChildByName("face") : nullptr;
    return dynamic_cast<fw::Sprite*>(face ? face->getChildByName(name) : nullptr);
}

// The old tip is removed first, so the call can be repeated whenever the variant changes. If the
// new picture cannot be created, the holder stays empty.
void putTip(fw::Node* tool, const std::string& picture) {
    fw::Node* tip = tool ? tool->getChildByName("tou") : nullptr;
    if (!tip) return;
    tip->removeAllChildren();
    if (fw::Sprite* sprite = fw::Sprite::create(picture)) tip->addChild(sprite);
}

} // namespace

void MakeUpToolView::onRun() {
    if (fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio(
            "makeup_ui.csb", ALIGN_CENTER_BOTTOM, SCALE_FULL_X, kDesignWidth, kDesignHeight)) {
        // The root must be set before the calls further down, because pageTool starts its search
        // from getUINode().
        setUINode(ui);
        addChild(ui);
    }
    setMaxPage(kPageCount);
    onInitPage(false);
    // Tips do not follow ZelkData by themselves: they are put on here for the stored variants, and
    // have to be put on again after a variant changes.
    for (int k = 1; k <= kToolCount; ++k) {
        onAddMeiBi("meimao" + std::to_string(k));
        onAddJieMao("jiemao" + std::to_string(k));
    }
    onAddYanYing();
    onDecodeHeZiState(pageTool(getUINode(), "tool4", "yanjing_kai"));
}

void MakeUpToolView::onExit() {
    // At shut-down there is no running scene and no painting left to reset.
    if (fw::Director::getInstance().getRunningScene()) {
        ZelkDrawManager* painter = ZelkDrawManager::getInstance();
        // These are the initImage files of the paintings in getPainting; a painting with a new
        // initial picture needs its file added here, or its layer would not be reset.
        for (const char* file : {"3/3/jiemao0.png", "3/3/meimao1_1.png", "3/3/saihong0.png",
                                 "3/3/yanxian12.png", "3/3/yanying0.png", "3/3/zui12.png"})
            painter->onClearDrawImage(file);
    }
    MoveToolView::onExit();
}

std::string MakeUpToolView::getMeiBiTou(const std::string& toolName) const {
    const auto k = toolNumber(toolName, "meimao");
    if (!k) return {};
    // The pencil's own number is not part of the file name, so the four pencils share one set of
    // tips: "meimao2" with variant 3 gives "3/1/meibi_y3.png".
    return "3/1/meibi_y" + std::to_string((ZelkData::getInstance()->*kMeiMao[*k - 1])()) + ".png";
}

std::string MakeUpToolView::getJieMaoTou(const std::string& toolName) const {
    const auto k = toolNumber(toolName, "jiemao");
    if (!k) return {};
    // Unlike the pencils, each lash brush has its own set of tips: "jiemao2" with variant 3 gives
    // "3/1/yanjiemao2_Y3.png".
    return "3/1/yanjiemao" + std::to_string(*k) + "_Y" +
           std::to_string((ZelkData::getInstance()->*kJieMao[*k - 1])()) + ".png";
}

std::string MakeUpToolView::getYanYingTou() const {
    return "3/1/yangyingshua" + std::to_string(ZelkData::getInstance()->getYanYing()) + ".png";
}

void MakeUpToolView::onAddMeiBi(const std::string& toolName) {
    if (fw::Node* pencil = pageTool(getUINode(), "tool2", toolName)) putTip(pencil, getMeiBiTou(toolName));
}

void MakeUpToolView::onAddJieMao(const std::string& toolName) {
    if (fw::Node* brush = pageTool(getUINode(), "tool3", toolName)) putTip(brush, getJieMaoTou(toolName));
}

void MakeUpToolView::onAddYanYing() {
    if (fw::Node* brush = pageTool(getUINode(), "tool4", "yanying")) putTip(brush, getYanYingTou());
}

void MakeUpToolView::onToolClick(fw::Touch*) {
    fw::Node* click = getClickNode();
    if (!click) return;
    const std::string name = click->getName();
    fw::Node* target = nullptr;
    // A tap on a box acts on the tool that belongs to it, so the rest of the method only has to
    // know tool names. For "saihonghe" the tool is the sibling with the same tag, since the name
    // alone would not tell the blushes apart.
    if (auto k = toolNumber(name, "jiemaohe"))
        target = pageTool(getUINode(), "tool3", "jiemao" + std::to_string(*k));
    else if (name == "yanyinghe")
        target = pageTool(getUINode(), "tool4", "yanying");
    else if (name == "gelihe")
        target = pageTool(getUINode(), "tool1", "geli");
    else if (name == "cche")
        target = pageTool(getUINode(), "tool1", "cc");
    else if (name == "saihonghe" && click->getParent())
        target = click->getParent()->getChildByNameAndTag("saihong", click->getTag());
    // A box whose tool is missing stays the click node.
    if (target) click = target;
    // The replaced node is stored before the click movement starts, so that getClickNode() names
    // the tool and not its box.
    setClickNode(click);

    onInitTool();
    const std::string tool = click->getName();
    if (toolNumber(tool, "meimao") || toolNumber(tool, "jiemao") || tool == "yanying")
        onToolClickMove();
    else
        onToolClickJump();

    MAKE_UP_LIST list = MAKE_UP_NONE;
    if (auto k = toolNumber(tool, "meimao"))
        list = static_cast<MAKE_UP_LIST>(MAKE_UP_MEIMAO1 + *k - 1);
    else if (auto j = toolNumber(tool, "jiemao"))
        list = static_cast<MAKE_UP_LIST>(MAKE_UP_JIEMAO1 + *j - 1);
    else if (tool == "yanjing_guan")
        list = MAKE_UP_YANJING;
    else if (tool == "yanxian")
        list = MAKE_UP_YANXIAN;
    else if (tool == "yanying")
        list = MAKE_UP_YANYING;
    else if (tool == "toufa")
        list = MAKE_UP_TOUFA;
    onDecodeHeZiState(click);
    // A tool without a list leaves an open list as it is; passing MAKE_UP_NONE on would slide it
    // out.
    if (list != MAKE_UP_NONE) openList(this, list);
}

bool MakeUpToolView::onToolDropBegan(fw::Touch* touch) {
    fw::Node* click = getClickNode();
    if (!click || !touch) return false;
    const std::string name = click->getName();
    ZelkSoundManager* sound = ZelkSoundManager::getInstance();

    // The foundation is dragged with a picture of its own, while the node on the bar shows another
    // one until onToolDropEnded changes it again.
    if (name == "fendi") {
        onInitPage(true);
        setDropNode(click);
        onDropBegin(touch, "3/1/daoju9.png", true, false);
        addParticles(getDropingView(), "fendi.plist");
        setToolTexture(click, "3/1/daoju2.png");
        sound->onPlayLoopEffect(kLoopSound);
        return true;
    }
    for (const CareTool& care : kCareTools) {
        // Either the tool or its box starts the drag, but the drop node is the tool in both cases.
        // onToolDropEnded depends on that: it stops the looping sound by the names "geli" and
        // "cc", not by those of the boxes.
        if (name != care.name && name != care.box) continue;
        onInitPage(true);
        fw::Node* tool = pageTool(getUINode(), "tool1", care.name);
        if (!tool) return false;
        setDropNode(tool);
        onDropBegin(touch, "", false, false);
        addParticles(getDropingView(), care.particles);
        sound->onPlayLoopEffect(kLoopSound);
        return true;
    }

    fw::Node* tool = name == "yanyinghe" ? pageTool(getUINode(), "tool4", "yanying") : click;
    const std::optional<Painting> painting =
        tool ? getPainting(tool->getName(), tool->getTag()) : std::nullopt;
    // Nodes that do not paint, such as "jiemaohe1" or "saihonghe", end here: they can be tapped
    // but start no drag.
    if (!painting) return false;
    ZelkData* data = ZelkData::getInstance();
    // These two have no list to choose from, so taking the tool is itself the choice, and its tag
    // is stored.
    if (name == "saihong") data->setSaiHong(click->getTag());
    if (name == "kouhong") data->setKouHong(click->getTag());
    if (painting->list != MAKE_UP_NONE) openList(this, painting->list);
    onInitTool();
    setDropNode(tool);
    onDropBegin(touch, "", false, false);
    fw::Sprite* copy = getDropingView();
    if (copy && painting->angle) copy->runAction(fw::RotateTo::create(kTurnSeconds, *painting->angle));
    // The tip is a separate child of the tool, so the copy gets its own at the same position.
    // Tools without a tip picture leave the string empty and no sprite is made.
    if (fw::Node* tip = tool->getChildByName("tou"); tip && copy) {
        std::string picture;
        if (toolNumber(tool->getName(), "meimao"))
            picture = getMeiBiTou(tool->getName());
        else if (toolNumber(tool->getName(), "jiemao"))
            picture = getJieMaoTou(tool->getName());
        else if (tool->getName() == "yanying")
            picture = getYanYingTou();
        if (fw::Sprite* sprite = picture.empty() ? nullptr : fw::Sprite::create(picture)) {
            sprite->setPosition(tip->getPosition());
            copy->addChild(sprite);
        }
    }
    ZelkDrawManager* painter = ZelkDrawManager::getInstance();
    // The layer and both pictures are handed over before the stroke begins, since onDrawBegan
    // receives nothing but the touch point.
    painter->onAddDrawImage(getLayer(this, painting->layer), painting->initImage, painting->drawImage,
                            DRAW_COPY, painting->radius, true);
    painter->onDrawBegan(touch->getLocation());
    return true;
}

void MakeUpToolView::onToolDropMoved(fw::Touch* touch) {
    fw::Node* tool = getDropNode();
    if (!tool || !touch) return;
    if (const std::optional<Painting> painting = getPainting(tool->getName(), tool->getTag())) {
        const fw::Vec2 finger = touch->getLocation();
        fw::Vec2 point = finger;
        // Paint should appear at the tip, not under the finger, so the offset uses the copy's
        // scaled size. Without a copy the finger position itself is used.
        if (const fw::Sprite* copy = getDropingView()) {
            const fw::Size size = copy->getContentSize();
            const float w = size.width * copy->getScaleX();
            const float h = size.height * copy->getScaleY();
            switch (painting->offset) {
            case TipOffset::Pencil:
                // Turned by -90 degrees, the pencil lies flat, so its height counts sideways and
                // its width upwards: a 40 by 200 copy paints 100 points left of the finger and 20
                // above it.
                point = fw::Vec2(finger.x - 0.5f * h, finger.y + 0.5f * w);
                break;
            case TipOffset::Brush:
                // With a scaled height of 200, the point is about 48 left of the finger and 81
                // above it.
                point = fw::Vec2(finger.x - 0.5f * h * kTipAcross, finger.y + 0.5f * h * kTipAlong);
                break;
            case TipOffset::Blush:
                point = fw::Vec2(finger.x - 0.5f * w, finger.y + 0.5f * h);
                break;
            }
        }
        ZelkDrawManager::getInstance()->onDrawMoved(point);
        // The brushing sound belongs to strokes that reach the layer; moving the tool beside the
        // face stays silent.
        if (getIsClickNode(getLayer(this, painting->layer), point)) onPlayEffect("shua.mp3");
    }
    // Called for particle tools too, which skip the painting part above.
    onDropMove(touch);
}

void MakeUpToolView::onToolDropEnded(fw::Touch* touch) {
    fw::Node* tool = getDropNode();
    if (!tool) return;
    const std::string name = tool->getName();
    // Closes the stroke opened in onToolDropBegan; the particle tools never opened one.
    if (getPainting(name, tool->getTag())) ZelkDrawManager::getInstance()->onDrawEnd();
    if (name == "fendi" || name == "geli" || name == "cc")
        ZelkSoundManager::getInstance()->onStopLoopEffect(kLoopSound);
    if (name == "fendi") setToolTexture(tool, "3/1/daoju3.png");
    onDropEnd(touch);
}

void MakeUpToolView::onDropEndCallBack(fw::Touch*) {
    onRemoveDropView(DROP_NODE_SHOW, true);
}

void MakeUpToolView::onDecodePage() {
    onInitTool();
    openList(this, MAKE_UP_NONE);
}
