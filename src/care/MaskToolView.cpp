/*
 * Lets the player drag tools from a paged bar onto the nodes of the MaskView that holds the bar.
 * The table kTools describes the tools, and the row number picks the case in onMoveTool and
 * onToolDropEnded. A drag starts in onToolDropBegan, which dresses the carried copy and opens a
 * stroke for painting tools; moves then work on hair, face, spots or brows, and the drop closes
 * stroke and sound. Progress lives in the scene's nodes as opacity, visibility and running
 * actions, and onDecodePage sets much of it anew for the current page.
 */
#include "care/MaskToolView.h"

#include "care/MaskView.h"
#include "care/ToolPoints.h"
#include "care/WetDrops.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Sprite.h"
#include "painting/ZelkDrawManager.h"
#include "rewards/StepEndView.h"
#include "rewards/TrophyManager.h"

#include <array>
#include <cstdlib>

namespace {

enum class PickUp { None, Shower, Dryer, Steamer, Tweezers, Primer, Foundation };

struct MaskTool {
    const char* name;
    // The bottle that carries the tool, or null.
    const char* bottle;
    // The bar page the dragged node is looked up on; 0: the pressed node itself is dragged.
    int page;
    // Empty: the tool's own picture.
    const char* picture;
    bool shown;
    PickUp pickUp;
    // The face picture a stroke paints towards; null for a tool that does not paint.
    const char* paint;
    DRAWTYPE rule;
    // The looping sound of the carried tool, or null.
    const char* loop;
};

// The picture that strokes paint on, the one the base clears on exit, and the one the DRAW_CLEAR
// showers paint towards; these places must agree on the file.
constexpr const char* kFace = "1/2/lian0.png";
constexpr const char* kShower = "1/2/dh13.png";
constexpr const char* kShowerLoop = "pentou.mp3";

// Rows stand in the order of the Tool enum, since they are fetched by number. The array is sized
// by kToolCount: with fewer rows, the rest would be zeroed and hold a null name, which
// getToolIndex compares with.
constexpr std::array<MaskTool, MaskToolView::kToolCount> kTools{{
    {"xifalu", nullptr, 0, "1/2/A_0047_p47.png", true, PickUp::None, nullptr, DRAW_COPY, nullptr},
    {"pentou1", nullptr, 0, kShower, false, PickUp::Shower, nullptr, DRAW_COPY, kShowerLoop},
    {"hufasu", nullptr, 0, "1/2/A_0047_p47.png", true, PickUp::None, nullptr, DRAW_COPY, nullptr},
    {"pentou2", nullptr, 0, kShower, false, PickUp::Shower, nullptr, DRAW_COPY, kShowerLoop},
    {"chuifengji", nullptr, 0, "1/2/dh11.png", false, PickUp::Dryer, nullptr, DRAW_COPY, "chuifengji.mp3"},
    {"sidai", nullptr, 0, "1/2/toujin.png", false, PickUp::None, nullptr, DRAW_COPY, nullptr},
    {"ximiannai", nullptr, 0, "1/2/dh10_ximiannai.png", true, PickUp::None, "1/2/lian2_ximiannai.png",
     DRAW_COPY, nullptr},
    {"pentou3", nullptr, 0, kShower, false, PickUp::Shower, kFace, DRAW_CLEAR, kShowerLoop},
    {"maojin", nullptr, 0, "1/2/dh12.png", false, PickUp::None, nullptr, DRAW_COPY, nullptr},
    {"qudoubi", nullptr, 0, "1/2/dh5.png", false, PickUp::None, nullptr, DRAW_COPY, nullptr},
    {"mianbang", nullptr, 0, "1/2/dh6.png", false, PickUp::None, nullptr, DRAW_COPY, nullptr},
    {"xiaodushui", "xiaodushuiping", 5, "1/2/dh7.png", false, PickUp::None, nullptr, DRAW_COPY, nullptr},
    {"yantie", nullptr, 0, "1/2/yanshuang1.png", false, PickUp::None, nullptr, DRAW_COPY, nullptr},
    {"hulishuang", "hulishuangping", 6, "1/2/dh9_shenduhuli.png", false, PickUp::None,
     "1/2/lian1_hulishuang.png", DRAW_COPY, nullptr},
    {"pentou4", nullptr, 0, kShower, false, PickUp::Shower, kFace, DRAW_CLEAR, kShowerLoop},
    {"zhenglianqi", nullptr, 0, "", false, PickUp::Steamer, nullptr, DRAW_COPY, "zhenglianqi.mp3"},
    {"mianmo", "mianmoping", 7, "1/2/dh1_mianmoshua.png", false, PickUp::None, "1/2/lian3_mianmo.png",
     DRAW_COPY, nullptr},
    {"shuiguopian", nullptr, 0, "1/2/shuioguo1.png", false, PickUp::None, nullptr, DRAW_COPY, nullptr},
    {"pentou5", nullptr, 0, kShower, false, PickUp::Shower, kFace, DRAW_CLEAR, kShowerLoop},
    {"zameijia", nullptr, 0, "touming.png", false, PickUp::Tweezers, nullptr, DRAW_COPY, nullptr},
    {"gelishaung", "gelishaungping", 8, "1/2/dh4.png", false, PickUp::Primer, nullptr, DRAW_COPY,
     "lizilingling.mp3"},
    {"fendi", nullptr, 0, "1/2/dh14_fendi.png", false, PickUp::Foundation, nullptr, DRAW_COPY,
     "lizilingling.mp3"},
}};

// The bottle "fendiping" hands a tap on to the foundation, but is not itself dragged.
const char* const kFoundationBottle = "fendiping";
constexpr int kFoundationPage = 8;

// Row numbers of kTools: PENTOU3 is 7 because pentou3 is the eighth row. A new tool needs the same
// place in both lists, and kToolCount raised.
enum Tool : int {
    XIFALU = 0,
    PENTOU1,
    HUFASU,
    PENTOU2,
    CHUIFENGJI,
    SIDAI,
    XIMIANNAI,
    PENTOU3,
    MAOJIN,
    QUDOUBI,
    MIANBANG,
    XIAODUSHUI,
    YANTIE,
    HULISHUANG,
    PENTOU4,
    ZHENGLIANQI,
    MIANMO,
    SHUIGUOPIAN,
    PENTOU5,
    ZAMEIJIA,
    GELISHAUNG,
    FENDI,
};

constexpr int kMaxPage = 8;
constexpr int kBrushRadius = 50;
constexpr float kNear = 50.0f;
constexpr int kOpacityStep = 10;
// A bubble comes on the move that exceeds this count: the counter goes 1, 2, 3, then back to 0, so
// every third move foams.
constexpr int kMovesPerFoam = 2;
constexpr float kActionTime = 0.5f;
constexpr float kDrop = 100.0f;
constexpr float kSnapTime = 0.2f;
// Opacity doubles as the state of the things laid on the face: 1 is waiting and all but invisible,
// 255 is applied, and 254 marks a slice whose wash has begun.
constexpr uint8_t kPresent = 1;
constexpr uint8_t kApplied = 255;
constexpr uint8_t kRemoving = 254;
// Marks the removal of a bubble, a pus spot or a red mark, so that a target already going is left alone.
constexpr int kRemovalTag = 0x6a01;
const char* const kBrush = "shua.mp3";
const char* const kFoamArea = "paopao";

bool isRemoving(const fw::Node* node) {
    return node->getActionByTag(kRemovalTag) != nullptr;
}

// Plays change, then end, as one action under the tag that isRemoving looks for. Callers test
// isRemoving first; otherwise each move of a drag would start another removal on the same node.
void runRemoval(fw::Node* node, fw::FiniteTimeAction* change, fw::FiniteTimeAction* end) {
    fw::Action* action = fw::Sequence::create({change, end});
    action->setTag(kRemovalTag);
    node->runAction(action);
}

// x and y are fractions of the copy's size, not pixels: the shower's 0.2 and 0.65 on a copy of 200
// by 100 give (40, 65).
void addCopyParticle(fw::Sprite* copy, const char* file, float x, float y, int z, float rotation = 0.0f) {
    if (!copy) return;
    fw::ParticleSystem* particle = fw::ParticleSystem::create(file);
    if (!particle) return;
    const fw::Size size = copy->getContentSize();
    particle->setPosition(x * size.width, y * size.height);
    particle->setRotation(rotation);
    copy->addChild(particle, z);
}

fw::Node* findTagged(fw::Node* container, const std::string& name, int tag) {
    return container ? container->getChildByNameAndTag(name, tag) : nullptr;
}

// A missing node counts as hidden, so a spot without an earlier stage does not block the next one.
bool isHidden(const fw::Node* node) {
    return !node || !node->isVisible();
}

} // namespace

MaskToolView* MaskToolView::create() {
    return fw::makeAutoreleased<MaskToolView>();
}

MaskToolView::MaskToolView() : CareToolView("mask_ui.csb", kMaxPage, kToolCount, kFace) {}

// Accepts the name of the tool or of its bottle: mianmo and mianmoping both give 16. Other names,
// fendiping among them, give -1, which callers must test before indexing kTools.
int MaskToolView::getToolIndex(const std::string& name) {
    for (std::size_t i = 0; i < kTools.size(); ++i)
        if (name == kTools[i].name || (kTools[i].bottle && name == kTools[i].bottle))
            return static_cast<int>(i);
    return -1;
}

MaskView* MaskToolView::getMaskView() const {
    return dynamic_cast<MaskView*>(getParent());
}

fw::Node* MaskToolView::getSceneNode(const std::string& name) const {
    const MaskView* scene = getMaskView();
    return scene ? scene->getSceneNode(name) : nullptr;
}

// Walks from the layout through tool and toolN to the name: page 5 with xiaodushui looks in tool5.
// A missing link at any level gives null.
fw::Node* MaskToolView::getPageTool(int page, const std::string& name) const {
    fw::Node* pages = m_UINode ? m_UINode->getChildByName("tool") : nullptr;
    fw::Node* group = pages ? pages->getChildByName("tool" + std::to_string(page)) : nullptr;
    return group ? group->getChildByName(name) : nullptr;
}

// A press on a bottle is passed to the tool it carries: xiaodushuiping becomes the xiaodushui node
// of page 5. The swap comes before onInitTool and onToolClickJump, so both run with the tool as
// click node. If the tool is not found, the bottle stays the click node.
void MaskToolView::onToolClick(fw::Touch*) {
    if (fw::Node* pressed = getClickNode()) {
        const std::string& name = pressed->getName();
        const int tool = getToolIndex(name);
        if (tool >= 0 && kTools[tool].bottle && name == kTools[tool].bottle) {
            if (fw::Node* content = getPageTool(kTools[tool].page, kTools[tool].name)) setClickNode(content);
        } else if (name == kFoundationBottle) {
            if (fw::Node* content = getPageTool(kFoundationPage, kTools[FENDI].name)) setClickNode(content);
        }
    }
    onInitTool();
    onToolClickJump();
}

// Returns false before anything has changed when no tool was pressed or its node is not on its
// page. onPickUp must follow onDropBegin, because it decorates the carried copy. Picking up
// already counts as use, even if the tool then touches nothing.
bool MaskToolView::onToolDropBegan(fw::Touch* touch) {
    fw::Node* pressed = getClickNode();
    const int tool = pressed ? getToolIndex(pressed->getName()) : -1;
    if (tool < 0) return false;
    const MaskTool& row = kTools[tool];
    fw::Node* dragged = row.page > 0 ? getPageTool(row.page, row.name) : pressed;
    if (!dragged) return false;
    onInitPage(true);
    setDropNode(dragged);
    onDropBegin(touch, row.picture, row.shown, false);
    onPickUp(tool, touch);
    setToolUsed(tool);
    return true;
}

void MaskToolView::onPickUp(int tool, fw::Touch* touch) {
    const MaskTool& row = kTools[tool];
    fw::Sprite* copy = getDropingView();
    switch (row.pickUp) {
    case PickUp::None:
        break;
    case PickUp::Shower:
        addCopyParticle(copy, "pentou.plist", 0.2f, 0.65f, -1);
        break;
    case PickUp::Dryer:
        addCopyParticle(copy, "chuifengji.plist", 0.18f, 0.51f, -1, -100.0f);
        break;
    case PickUp::Steamer:
        addCopyParticle(copy, "zhenglianqi.plist", 0.5f, 0.67f, 0);
        break;
    case PickUp::Primer:
        addCopyParticle(copy, "fendi.plist", 0.5f, 0.5f, -1);
        break;
    case PickUp::Foundation:
        addCopyParticle(copy, "gelishuang.plist", 0.15f, 0.82f, -1);
        break;
    case PickUp::Tweezers:
        if (!copy) break;
        // zameijia1 shows while the tool is carried, and zameijia2 waits hidden until onPluckBrows
        // swaps them for a moment. Later code finds the halves by these names.
        for (const auto& [picture, name, visible] :
             {std::tuple{"1/2/dh2.png", "zameijia1", true}, std::tuple{"1/2/dh3.png", "zameijia2", false}}) {
            fw::Sprite* half = fw::Sprite::create(picture);
            if (!half) continue;
            half->setName(name);
            half->setVisible(visible);
            half->setPosition(0.5f * copy->getContentSize().width, 0.5f * copy->getContentSize().height);
            copy->addChild(half);
        }
        break;
    }
    if (row.loop) ZelkSoundManager::getInstance()->onPlayLoopEffect(row.loop);
    // Only painting tools go on. The stroke opened here gets its points from onMoveTool and is
    // closed in onToolDropEnded, which tests the same paint entry.
    if (!row.paint) return;
    ZelkDrawManager* engine = ZelkDrawManager::getInstance();
    engine->onAddDrawImage(dynamic_cast<fw::Sprite*>(getSceneNode("mianmo")), kFace, row.paint, row.rule,
                           kBrushRadius, row.rule == DRAW_COPY);
    engine->onDrawBegan(touch->getLocation());
}

void MaskToolView::onToolDropMoved(fw::Touch* touch) {
    fw::Node* dragged = getDropNode();
    if (!dragged || !touch) return;
    ++m_moveCount;
    const int tool = getToolIndex(dragged->getName());
    if (tool >= 0) onMoveTool(tool, touch);
    onDropMove(touch);
}

// Each tool works at its own point of the carried picture, not always at the finger: the showers
// use left(), MIANMO paints at topLeft(), and MAOJIN uses the touch.
void MaskToolView::onMoveTool(int tool, fw::Touch* touch) {
    const ToolPoints points = ToolPoints::of(touch, getDropingView());
    const fw::Vec2 at = points.touch;
    // Null for tools without paint. The cases below that use it belong to rows with a paint
    // picture; a new case that draws needs one too, or it would call through null.
    ZelkDrawManager* engine = kTools[tool].paint ? ZelkDrawManager::getInstance() : nullptr;
    switch (tool) {
    case XIFALU:
    case HUFASU:
        if (m_moveCount > kMovesPerFoam) {
            m_moveCount = 0;
            onAddFoam(at);
        }
        break;
    // Wets the hair step by step: where the point hits, shifa gains 10 and ganfa loses 10 a move,
    // from the 1 and 255 that onDecodePage sets on page 1. Each has its own hit test and limit, so
    // one may finish before the other.
    case PENTOU1:
        if (fw::Node* wet = getSceneNode("shifa");
            wet && wet->getOpacity() != kApplied && getIsClickNode(wet, points.left()))
            WetDrops::addOpacity(wet, kOpacityStep);
        if (fw::Node* dry = getSceneNode("ganfa");
            dry && dry->getOpacity() != 0 && getIsClickNode(dry, points.left()))
            WetDrops::addOpacity(dry, -kOpacityStep);
        onRinseFoam(points.left());
        WetDrops::onShowDrops(*this, getSceneNode("shi"), points.left());
        break;
    case PENTOU2:
        onRinseFoam(points.left());
        WetDrops::onShowDrops(*this, getSceneNode("shi"), points.left());
        break;
    case CHUIFENGJI: {
        // The drying point is shifted from the touch: a touch at (300, 400) with halves of 80 and
        // 50 gives (220, 410).
        const fw::Vec2 nozzle(at.x - points.halfWidth, at.y + 0.2f * points.halfHeight);
        if (fw::Node* messy = getSceneNode("luanfa");
            messy && messy->getOpacity() != 0 && getIsClickNode(messy, nozzle))
            WetDrops::addOpacity(messy, -kOpacityStep);
        WetDrops::onDryDrops(*this, getSceneNode("shi"), nozzle);
        break;
    }
    case XIMIANNAI:
    case HULISHUANG:
        engine->onDrawMoved(at);
        if (getIsClickNode(getSceneNode("mianmo"), at)) onPlayEffect(kBrush);
        break;
    case PENTOU3:
        engine->onDrawMoved(points.left());
        WetDrops::onShowDrops(*this, getSceneNode("lianshi"), points.left());
        if (fw::Node* dirt = getSceneNode("zangwu");
            dirt && dirt->getOpacity() != 0 && getIsClickNode(dirt, points.left()))
            WetDrops::addOpacity(dirt, -kOpacityStep);
        break;
    case PENTOU4:
        engine->onDrawMoved(points.left());
        WetDrops::onShowDrops(*this, getSceneNode("lianshi"), points.left());
        break;
    case MAOJIN:
        WetDrops::onDryDrops(*this, getSceneNode("lianshi"), at);
        if (getIsClickNode(getSceneNode("mianmo"), at)) onPlayEffect(kBrush);
        break;
    case MIANMO:
        engine->onDrawMoved(points.topLeft());
        if (getIsClickNode(getSceneNode("mianmo"), at)) onPlayEffect(kBrush);
        break;
    case QUDOUBI:
    case MIANBANG:
    case XIAODUSHUI:
        onAcne(tool, touch);
        break;
    case PENTOU5:
        engine->onDrawMoved(points.left());
        onWashSlices(points.left());
        break;
    case ZAMEIJIA: {
        fw::Sprite* copy = getDropingView();
        const fw::Node* open = copy ? copy->getChildByName("zameijia1") : nullptr;
        if (!open) break;
        // Measured on the open half, since the carried picture itself is another file. With a half
        // of 100 by 200 at scale 1, a touch at (300, 400) plucks at (250, 456).
        onPluckBrows(fw::Vec2(at.x - 0.5f * open->getContentSize().width * copy->getScaleX(),
                              at.y + 0.28f * open->getContentSize().height * copy->getScaleY()));
        break;
    }
    // SIDAI, YANTIE and SHUIGUOPIAN act when let go, in onToolDropEnded; ZHENGLIANQI, GELISHAUNG
    // and FENDI change no scene node here.
    default:
        break;
    }
}

// The container and its hit areas share the name paopao. Bubbles are added beside the areas
// without that name, and this difference keeps onRinseFoam and onClearPaoPao from removing the
// areas.
void MaskToolView::onAddFoam(const fw::Vec2& point) {
    fw::Node* foam = getSceneNode("paopao");
    if (!foam) return;
    for (fw::Node* area : foam->getChildren()) {
        if (area->getName() != kFoamArea || !getIsClickNode(area, point)) continue;
        fw::Sprite* bubble = fw::Sprite::create("1/2/3.png");
        if (!bubble) return;
        bubble->setPosition(foam->convertToNodeSpace(point));
        bubble->setScale(0.0f);
        bubble->setRotation(static_cast<float>(std::rand() % 360));
        foam->addChild(bubble);
        // Grows from nothing to a random scale between 0.7 and 1.1, in steps of 0.1.
        bubble->runAction(
            fw::ScaleTo::create(kActionTime, 0.6f + static_cast<float>(std::rand() % 5 + 1) / 10.0f));
        onPlayEffect(kBrush);
        return;
    }
}

void MaskToolView::onRinseFoam(const fw::Vec2& point) {
    fw::Node* foam = getSceneNode("paopao");
    if (!foam) return;
    for (fw::Node* bubble : foam->getChildren())
        if (bubble->getName() != kFoamArea && !isRemoving(bubble) && getIsClickNode(bubble, point))
            runRemoval(bubble, fw::ScaleTo::create(kActionTime, 0.0f), fw::RemoveSelf::create());
}

void MaskToolView::onClearPaoPao() {
    fw::Node* foam = getSceneNode("paopao");
    if (!foam) return;
    for (fw::Node* bubble : foam->getChildren())
        if (bubble->getName() != kFoamArea && !isRemoving(bubble))
            runRemoval(bubble, fw::ScaleTo::create(kActionTime, 0.0f), fw::RemoveSelf::create());
}

// A spot passes through nodes that share a tag: doudou, liunong, hongyin. With tag 3, QUDOUBI
// hides doudou 3 and grows liunong 3; MIANBANG fades liunong 3 once doudou 3 is hidden; XIAODUSHUI
// fades hongyin 3 once both are hidden. As Hide ends the fade, the red mark stays locked for the
// half second the pus takes to go.
void MaskToolView::onAcne(int tool, fw::Touch* touch) {
    fw::Node* acne = getSceneNode("doudou");
    if (!acne) return;
    const ToolPoints points = ToolPoints::of(touch, getDropingView());
    ZelkSoundManager* sound = ZelkSoundManager::getInstance();
    for (fw::Node* spot : acne->getChildren()) {
        const std::string& name = spot->getName();
        const int tag = spot->getTag();
        if (tool == QUDOUBI && name == "doudou") {
            if (!getIsClickNodeRect(spot, points.topLeft(), kNear)) continue;
            spot->setVisible(false);
            sound->onPlayEffect("qubanshuang.mp3");
            if (fw::Node* pus = findTagged(acne, "liunong", tag)) {
                pus->setScale(0.0f);
                pus->setVisible(true);
                pus->runAction(fw::ScaleTo::create(kActionTime, 1.0f));
            }
        } else if (tool == MIANBANG && name == "liunong") {
            if (isRemoving(spot) || !isHidden(findTagged(acne, "doudou", tag))) continue;
            if (!getIsClickNodeRect(spot, points.topLeft(), kNear) &&
                !getIsClickNodeRect(spot, points.bottomRight(), kNear))
                continue;
            sound->onPlayEffect(kBrush);
            runRemoval(spot, fw::FadeTo::create(kActionTime, 0), fw::Hide::create());
        } else if (tool == XIAODUSHUI && name == "hongyin") {
            if (isRemoving(spot) || !isHidden(findTagged(acne, "doudou", tag)) ||
                !isHidden(findTagged(acne, "liunong", tag)) || !getIsClickNodeRect(spot, points.touch, kNear))
                continue;
            sound->onPlayEffect(kBrush);
            runRemoval(spot, fw::FadeTo::create(kActionTime, 0), fw::Hide::create());
        }
    }
}

void MaskToolView::onWashSlices(const fw::Vec2& point) {
    MaskView* scene = getMaskView();
    for (const char* name : {"shuiguopian1", "shuiguopian2"}) {
        fw::Node* slice = getSceneNode(name);
        if (!slice || slice->getOpacity() != kApplied || !getIsClickNode(slice, point)) continue;
        // 254 fails the test above, so later moves do not wash the slice again, and
        // onToolDropEnded takes a new one only at 1, where the fade ends. The home position is
        // read before the fall, so that the last MoveTo can undo the drop of 100.
        slice->setOpacity(kRemoving);
        const fw::Vec2 home = slice->getPosition();
        slice->runAction(fw::Sequence::create(
            {fw::Spawn::create({fw::MoveTo::create(kActionTime, fw::Vec2(home.x, home.y - kDrop)),
                                fw::FadeTo::create(kActionTime, kPresent)}),
             fw::MoveTo::create(0.01f, home)}));
    }
    // The eyes open as soon as no slice is at 255, even while the last one is still falling. One
    // slice still applied keeps them closed.
    if (!scene || !scene->getIsCloseEye()) return;
    for (const char* name : {"shuiguopian1", "shuiguopian2"})
        if (fw::Node* slice = getSceneNode(name); slice && slice->getOpacity() == kApplied) return;
    scene->onCloseEye(false);
}

// One point can pluck several hairs, as each within 50 of it goes. The snap of the tool needs both
// halves, but the hair is hidden without them too.
void MaskToolView::onPluckBrows(const fw::Vec2& point) {
    fw::Node* brows = getSceneNode("zamei");
    fw::Sprite* copy = getDropingView();
    if (!brows || !copy) return;
    for (fw::Node* hair : brows->getChildren()) {
        if (!getIsClickNodeRect(hair, point, kNear)) continue;
        hair->setVisible(false);
        ZelkSoundManager::getInstance()->onPlayEffect("jiandao.mp3");
        if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
            effects->addParticle("zamei.plist", hair);
        fw::Node* open = copy->getChildByName("zameijia1");
        fw::Node* closed = copy->getChildByName("zameijia2");
        if (!open || !closed) continue;
        // The lambdas hold plain pointers to the halves; the action runs on the copy, their
        // parent. The closed half shows for 0.2 seconds.
        copy->runAction(
            fw::Sequence::create({fw::CallFunc::create([open, closed] {
                                      closed->setVisible(true);
                                      open->setVisible(false);
                                  }),
                                  fw::DelayTime::create(kSnapTime), fw::CallFunc::create([open, closed] {
                                      open->setVisible(true);
                                      closed->setVisible(false);
                                  })}));
    }
}

// takeStepDone answers true once, so celebration, button and trophy come a single time however
// many drops follow. It asks whether all tools were picked up, not what they did.
void MaskToolView::onComplete() {
    if (!takeStepDone()) return;
    if (StepEndView* celebration = StepEndView::create()) addChild(celebration);
    if (ZelkButtonLayer* buttons = ZelkButtonLayer::getInstance()) buttons->onNextVisible(true);
    TrophyManager::getInstance()->onAwardTrophy(1);
}

void MaskToolView::onToolDropEnded(fw::Touch* touch) {
    fw::Node* dragged = getDropNode();
    if (!dragged || !touch) return;
    onComplete();
    const int tool = getToolIndex(dragged->getName());
    if (tool >= 0 && kTools[tool].paint) ZelkDrawManager::getInstance()->onDrawEnd();
    if (tool >= 0 && kTools[tool].loop) ZelkSoundManager::getInstance()->onStopLoopEffect(kTools[tool].loop);

    const fw::Vec2 at = touch->getLocation();
    fw::Sprite* copy = getDropingView();
    MaskView* scene = getMaskView();
    if (tool == SIDAI) {
        // A hit brings the hair to the state onDecodePage sets for pages after 3: band at 255, wet
        // hair at 1, back hair hidden, drops cleared.
        if (fw::Node* band = getSceneNode("sidai"); band && getIsClickNode(band, at)) {
            if (fw::Node* wet = getSceneNode("shifa")) wet->setOpacity(kPresent);
            if (fw::Node* back = getSceneNode("toufa_hou")) back->setVisible(false);
            band->setOpacity(kApplied);
            onClearFaShi();
            if (copy) copy->setVisible(false);
        }
    } else if (tool == YANTIE) {
        fw::Node* left = getSceneNode("yantie1");
        fw::Node* right = getSceneNode("yantie2");
        for (fw::Node* patch : {left, right}) {
            if (!patch || patch->getOpacity() != kPresent || !getIsClickNode(patch, at)) continue;
            patch->setOpacity(kApplied);
            if (copy) copy->setVisible(false);
        }
        if (left && right && left->getOpacity() == kApplied && right->getOpacity() == kApplied)
            if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
                effects->addClickHead(left, HEAD_CENTER);
    } else if (tool == SHUIGUOPIAN) {
        for (const char* name : {"shuiguopian1", "shuiguopian2"}) {
            fw::Node* slice = getSceneNode(name);
            if (!slice || slice->getOpacity() != kPresent || !getIsClickNode(slice, at)) continue;
            if (copy) copy->setVisible(false);
            // Closed here, opened again by onWashSlices when no slice is left applied.
            if (scene) scene->onCloseEye(true);
            slice->setOpacity(kApplied);
        }
    }
    // Last, because everything above still works with the drop node and the carried copy.
    onDropEnd(touch);
}

// Brings the scene to the state the current page starts from: face picture reset, paint, bubbles
// and face drops cleared, then the hair by page. Page 1 has dry hair (shifa 1, ganfa 255), pages 2
// and 3 wet hair (255 and 1), and later pages the banded hair.
void MaskToolView::onDecodePage() {
    if (auto* face = dynamic_cast<fw::Sprite*>(getSceneNode("mianmo"))) face->setTexture(kFace);
    if (ZelkDrawManager* engine = ZelkDrawManager::findInstance()) engine->onClearDrawImage(kFace);
    onClearPaoPao();
    onClearLianShi();
    fw::Node* wet = getSceneNode("shifa");
    fw::Node* dry = getSceneNode("ganfa");
    fw::Node* back = getSceneNode("toufa_hou");
    fw::Node* band = getSceneNode("sidai");
    const auto set = [](fw::Node* node, uint8_t opacity) {
        if (node) node->setOpacity(opacity);
    };
    const auto show = [](fw::Node* node, bool visible) {
        if (node) node->setVisible(visible);
    };
    if (m_CurrentPage <= 3) {
        set(wet, m_CurrentPage == 1 ? kPresent : kApplied);
        set(dry, m_CurrentPage == 1 ? kApplied : kPresent);
        show(back, true);
        set(band, kPresent);
        // Page 3 keeps the drops in shi, which CHUIFENGJI dries; the other pages start without
        // them.
        if (m_CurrentPage != 3) onClearFaShi();
        return;
    }
    // From page 4 on the band is in place, even if the player never dropped it on the hair. ganfa
    // keeps the opacity it has.
    show(getSceneNode("luanfa"), false);
    set(wet, kPresent);
    set(band, kApplied);
    show(back, false);
    onClearFaShi();
}

void MaskToolView::onClearFaShi() {
    WetDrops::onClearDrops(getSceneNode("shi"));
}

void MaskToolView::onClearLianShi() {
    WetDrops::onClearDrops(getSceneNode("lianshi"));
}
