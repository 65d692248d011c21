/*
 * Turns the drag of a spa tool into changes on the girl's back. The pressed node's name picks a
 * row of the tool table, which says what picture is carried and whether the drag is a paint
 * stroke. A stroke is opened when the drag begins, fed on each move and closed at the drop, while
 * hands and stones work on named spots instead. Those spots keep their state in their opacity, 1
 * for free and 255 for used, which SpaView reads and writes too. The scene is reached through the
 * parent, so the bar has no effect on it until it is a child of a SpaView.
 */
#include "care/SpaToolView.h"

#include "care/SpaView.h"
#include "care/ToolPoints.h"
#include "care/WetDrops.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkEffectManager.h"
#include "frame/ZelkReaderManager.h"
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

namespace {

// One row per tool. The name must equal the node's name in the bar, since that is how a pressed
// node finds its row.
struct SpaTool {
    const char* name;
    // Empty: the tool's own picture.
    const char* picture;
    bool shown;
    // The back picture a stroke paints towards; null for a tool that does not paint.
    const char* paint;
    // Matters only when `paint` is set. The DRAW_CLEAR rows paint towards the bare back, which
    // takes off what the DRAW_COPY rows put on.
    DRAWTYPE rule;
};

// Both the bare back's texture and the name under which the engine's image is added and cleared,
// so those calls must all use this same path.
constexpr const char* kBack = "2/2/tu.png";
constexpr const char* kShower = "1/2/dh13.png";
constexpr const char* kTowel = "1/2/dh12.png";

// The rows must stay in the order of the Tool enum, because a row's index is compared with its
// values. A missing row would still compile and leave a null name at the end, which getToolIndex
// must not compare with a string.
constexpr std::array<SpaTool, SpaToolView::kToolCount> kTools{{
    {"songzhi", "", false, "2/2/tu_shongzhi.png", DRAW_COPY},
    {"pentou1", kShower, false, kBack, DRAW_CLEAR},
    {"maojin1", kTowel, false, nullptr, DRAW_COPY},
    {"fangxiang", "", false, "2/2/tu_fangxiang.png", DRAW_COPY},
    {"pentou2", kShower, false, kBack, DRAW_CLEAR},
    {"maojin2", kTowel, false, nullptr, DRAW_COPY},
    {"jingyou", "2/1/daoju9.png", true, "2/2/tu_jingyou.png", DRAW_COPY},
    {"shou1", "2/2/shouzhang2.png", false, nullptr, DRAW_COPY},
    {"shou2", "2/2/shouzhang1.png", false, nullptr, DRAW_COPY},
    {"maojin3", kTowel, false, kBack, DRAW_CLEAR},
    {"hufushuang", "", false, "2/2/tu_hufu.png", DRAW_COPY},
    {"shitou", "", false, nullptr, DRAW_COPY},
    {"huaban", "", false, "2/2/tu_huaban.png", DRAW_COPY},
}};

// Row numbers of kTools: "shitou" is found at index 11, which is SHITOU. A tool added in the
// middle has to be added at the same place in both lists.
enum Tool : int {
    SONGZHI = 0,
    PENTOU1,
    MAOJIN1,
    FANGXIANG,
    PENTOU2,
    MAOJIN2,
    JINGYOU,
    SHOU1,
    SHOU2,
    MAOJIN3,
    HUFUSHUANG,
    SHITOU,
    HUABAN,
};

constexpr int kMaxPage = 4;
constexpr int kBrushRadius = 50;
constexpr float kCelebrationDelay = 1.0f;
constexpr float kSoakTime = 2.0f;
constexpr float kMassageTime = 4.0f;
constexpr float kPatSwing = 0.5f;
constexpr float kPatAngle = -50.0f;
// These two values must agree with those in SpaView, which sets the spots to 1 at the start and
// lets only stones at 255 be lifted.
constexpr uint8_t kPresent = 1;
constexpr uint8_t kApplied = 255;
// Marks the cream soaking in, so that a second cream replaces the first.
constexpr int kSoakTag = 0x6a03;
const char* const kBrush = "shua.mp3";
const char* const kShowerLoop = "pentou.mp3";
const char* const kPatPicture = "2/2/shouzhang1.png";

bool isShower(int tool) {
    return tool == PENTOU1 || tool == PENTOU2;
}

} // namespace

SpaToolView* SpaToolView::create() {
    return fw::makeAutoreleased<SpaToolView>();
}

SpaToolView::SpaToolView() : CareToolView("spa_ui.csb", kMaxPage, kToolCount, kBack) {}

int SpaToolView::getToolIndex(const std::string& name) {
    for (std::size_t i = 0; i < kTools.size(); ++i)
        if (name == kTools[i].name) return static_cast<int>(i);
    return -1;
}

SpaView* SpaToolView::getSpaView() const {
    return dynamic_cast<SpaView*>(getParent());
}

fw::Node* SpaToolView::getSceneNode(const std::string& name) const {
    const SpaView* scene = getSpaView();
    return scene ? scene->getSceneNode(name) : nullptr;
}

void SpaToolView::onToolClick(fw::Touch*) {
    onInitTool();
    onToolClickJump();
}

// Hints and spots are paired by tag, not by name or order. Hints of used spots are left as they
// are rather than hidden, so this relies on the drop having hidden them all before.
void SpaToolView::showFreeHints(const std::string& hints, const std::string& spots) const {
    fw::Node* hintBox = getSceneNode(hints);
    fw::Node* spotBox = getSceneNode(spots);
    if (!hintBox || !spotBox) return;
    for (fw::Node* hint : hintBox->getChildren())
        for (fw::Node* spot : spotBox->getChildren())
            if (spot->getTag() == hint->getTag() && spot->getOpacity() <= kPresent) {
                hint->setVisible(true);
                break;
            }
}

// A node without a row is refused before anything changes. Otherwise the order is: prepare the
// page, start the carried copy, add the tool's own extras, then open the paint stroke if the row
// has one.
bool SpaToolView::onToolDropBegan(fw::Touch* touch) {
    fw::Node* pressed = getClickNode();
    const int tool = pressed ? getToolIndex(pressed->getName()) : -1;
    if (tool < 0) return false;
    const SpaTool& row = kTools[tool];
    onInitPage(true);
    setDropNode(pressed);
    onDropBegin(touch, row.picture, row.shown, false);
    fw::Sprite* copy = getDropingView();
    if (isShower(tool)) {
        if (fw::ParticleSystem* shower = copy ? fw::ParticleSystem::create("pentou.plist") : nullptr) {
            // The spray is a child of the copy and so travels with it. Its place is a share of the
            // copy's size: on a copy of 200 by 100 it sits at (40, 65).
            shower->setPosition(0.2f * copy->getContentSize().width, 0.65f * copy->getContentSize().height);
            copy->addChild(shower, -1);
        }
        ZelkSoundManager::getInstance()->onPlayLoopEffect(kShowerLoop);
    } else if (tool == SHOU1) {
        if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
            effects->addClickHead(getSceneNode("tumo"), HEAD_CENTER);
    } else if (tool == SHOU2) {
        showFreeHints("anmo_tishi", "anmo");
    } else if (tool == SHITOU) {
        showFreeHints("shitou_tishi", "shitou");
    }
    // The image has to be registered with the engine before the stroke begins on it. Rows without
    // a `paint` picture skip both calls, and the drop skips onDrawEnd for them by the same test.
    if (row.paint) {
        ZelkDrawManager* engine = ZelkDrawManager::getInstance();
        engine->onAddDrawImage(dynamic_cast<fw::Sprite*>(getSceneNode("tumo")), kBack, row.paint, row.rule,
                               kBrushRadius, row.rule == DRAW_COPY);
        engine->onDrawBegan(touch->getLocation());
    }
    // Marked at the pick-up, so the check in onComplete at the drop already counts the tool being
    // dropped.
    setToolUsed(tool);
    return true;
}

void SpaToolView::onToolDropMoved(fw::Touch* touch) {
    fw::Node* dragged = getDropNode();
    if (!dragged || !touch) return;
    const int tool = getToolIndex(dragged->getName());
    // A dragged node without a row has no effect on the scene but still follows the finger.
    if (tool >= 0) onMoveTool(tool, touch);
    onDropMove(touch);
}

// Each tool works at the part of its picture that should touch the skin, not always under the
// finger. SHOU1 and SHITOU fall through to the default, because they act only when dropped.
void SpaToolView::onMoveTool(int tool, fw::Touch* touch) {
    const ToolPoints points = ToolPoints::of(touch, getDropingView());
    fw::Node* back = getSceneNode("tumo");
    // Every point goes to the engine, even one beside the back, so that the stroke stays
    // continuous; only the brush sound needs the point to be on the back.
    const auto paintAt = [&](const fw::Vec2& point) {
        ZelkDrawManager::getInstance()->onDrawMoved(point);
        if (getIsClickNode(back, point)) onPlayEffect(kBrush);
    };
    switch (tool) {
    case SONGZHI:
    case FANGXIANG:
    case HUFUSHUANG:
        paintAt(points.topLeft());
        break;
    case JINGYOU:
        paintAt(points.bottomLeft());
        break;
    case MAOJIN3:
    case HUABAN:
        paintAt(points.touch);
        break;
    case PENTOU1:
    case PENTOU2:
        // Washing and wetting use the same point, the left side of the shower head. There is no
        // brush sound here, as the shower's own loop is already playing.
        ZelkDrawManager::getInstance()->onDrawMoved(points.left());
        WetDrops::onShowDrops(*this, getSceneNode("shi"), points.left());
        break;
    case MAOJIN1:
    case MAOJIN2:
        // These towels only dry the drops; their rows have no `paint`, so no stroke is open that
        // could be fed. MAOJIN3 is the towel that paints.
        WetDrops::onDryDrops(*this, getSceneNode("shi"), points.touch);
        if (getIsClickNode(back, points.touch)) onPlayEffect(kBrush);
        break;
    case SHOU2:
        onPat(points.topRight());
        break;
    default:
        break;
    }
}

// Starts at most one pat per call. The hidden copy acts as the lock: while a pat runs the copy is
// invisible, and further moves return at once.
void SpaToolView::onPat(const fw::Vec2& point) {
    fw::Node* spots = getSceneNode("anmo");
    if (!spots) return;
    for (fw::Node* spot : spots->getChildren()) {
        fw::Sprite* copy = getDropingView();
        if (!copy || !copy->isVisible()) return;
        if (spot->getOpacity() > kPresent || !getIsClickNode(spot, point)) continue;
        // Used from the start of the pat, so passing over the spot again cannot pat it twice.
        spot->setOpacity(kApplied);
        copy->setVisible(false);
        fw::Sprite* hand = fw::Sprite::create(kPatPicture);
        if (!hand) continue;
        // The anchor near the picture's upper right corner is both the point laid on the spot and
        // the pivot, so the hand swings around it. Four swings of 0.5 s make a pat of 2 s.
        hand->setAnchorPoint(fw::Vec2(0.88f, 0.95f));
        hand->setPosition(spot->getPosition());
        spots->addChild(hand);
        // The copy to show again is the one carried when the pat ends, if the patting hand is still carried.
        hand->runAction(fw::Sequence::create(
            {fw::RotateTo::create(kPatSwing, kPatAngle), fw::RotateTo::create(kPatSwing, 0.0f),
             fw::RotateTo::create(kPatSwing, kPatAngle), fw::RotateTo::create(kPatSwing, 0.0f),
             fw::CallFunc::create([this] {
                 fw::Node* dragged = getDropNode();
                 fw::Sprite* current = getDropingView();
                 if (current && dragged && dragged->getName() == kTools[SHOU2].name)
                     current->setVisible(true);
             }),
             fw::RemoveSelf::create()}));
        // Has to leave the loop here: addChild has just changed the list of children being walked.
        return;
    }
}

// Runs at each drop, but goes past the first line only when takeStepDone grants it.
void SpaToolView::onComplete() {
    if (!takeStepDone()) return;
    // The trophy is kept at once; only the celebration waits, on this bar, so that leaving first loses
    // nothing.
    TrophyManager::getInstance()->onAwardTrophy(2);
    runAction(fw::Sequence::create(fw::DelayTime::create(kCelebrationDelay), fw::CallFunc::create([this] {
                                       if (StepEndView* celebration = StepEndView::create())
                                           addChild(celebration);
                                       // Stands outside the check for the celebration, so the next
                                       // button appears even when that view could not be built.
                                       if (ZelkButtonLayer* buttons = ZelkButtonLayer::getInstance())
                                           buttons->onNextVisible(true);
                                   })));
}

// Fills each free spot under the point, so a stone dropped where two spots overlap fills both.
void SpaToolView::onPlaceStones(const fw::Vec2& point) {
    fw::Node* stones = getSceneNode("shitou");
    fw::Node* dragged = getDropNode();
    fw::Sprite* copy = getDropingView();
    if (!stones) return;
    bool placed = false;
    for (fw::Node* spot : stones->getChildren()) {
        if (spot->getOpacity() > kPresent || !getIsClickNode(spot, point)) continue;
        spot->setOpacity(kApplied);
        // The dragged tool's tag chooses the picture: tag 1 lays "shitou5", any other tag
        // "shitou7".
        if (auto* stone = dynamic_cast<fw::Sprite*>(spot))
            stone->setTexture(dragged && dragged->getTag() == 1 ? "2/2/shitou5.png" : "2/2/shitou7.png");
        ZelkEffectManager::getInstance()->playBigToSmall(spot);
        if (copy) copy->setVisible(false);
        placed = true;
    }
    bool allPlaced = true;
    // A stone being lifted (254 and falling) or already lifted (1) is not at 255, so it counts as
    // missing.
    for (const fw::Node* spot : stones->getChildren())
        allPlaced = allPlaced && spot->getOpacity() == kApplied;
    SpaView* scene = getSpaView();
    // `placed` keeps a drop that missed from starting the clock again when all the stones already
    // lie there, and keeps an empty container, for which allPlaced stays true, from starting it at
    // all.
    if (placed && allPlaced && scene && !scene->getIsBiaoShown()) scene->addBiao();
    if (fw::Node* hints = getSceneNode("shitou_tishi"))
        for (fw::Node* hint : hints->getChildren())
            hint->setVisible(false);
}

// Everything that reads the dragged node or the carried copy comes before onDropEnd, which closes
// the drag.
void SpaToolView::onToolDropEnded(fw::Touch* touch) {
    fw::Node* dragged = getDropNode();
    if (!dragged || !touch) return;
    onComplete();
    const int tool = getToolIndex(dragged->getName());
    if (tool >= 0 && kTools[tool].paint) ZelkDrawManager::getInstance()->onDrawEnd();
    if (isShower(tool)) ZelkSoundManager::getInstance()->onStopLoopEffect(kShowerLoop);

    const fw::Vec2 at = touch->getLocation();
    fw::Node* back = getSceneNode("tumo");
    if (tool == HUFUSHUANG && back) {
        // A second cream dropped one second into the first soak cancels it, so the earlier
        // callback cannot wipe the new cream halfway; the fade then takes its full 2 s again.
        back->stopActionByTag(kSoakTag);
        fw::Action* soak =
            fw::Sequence::create(fw::FadeTo::create(kSoakTime, 0), fw::CallFunc::create([back] {
                                     // The fade leaves the layer at 0, where later strokes would
                                     // be invisible. Full opacity returns together with the bare
                                     // texture, so the cream does not flash up again.
                                     back->setOpacity(kApplied);
                                     if (auto* sprite = dynamic_cast<fw::Sprite*>(back))
                                         sprite->setTexture(kBack);
                                     if (ZelkDrawManager* engine = ZelkDrawManager::findInstance())
                                         engine->onClearDrawImage(kBack);
                                 }));
        soak->setTag(kSoakTag);
        back->runAction(soak);
    } else if (tool == SHOU1) {
        if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance()) effects->removeClickHead();
        if (getIsClickNode(back, at)) {
            fw::Node* sceneUI = getSpaView() ? getSpaView()->getUINode() : nullptr;
            if (fw::Node* massage = sceneUI ? ZelkReaderManager::getInstance()->getActionNodeFromStudio(
                                                  "spa_anmo_animate.csb", ALIGN_NONE, SCALE_NONE, true)
                                            : nullptr) {
                // The animation belongs to the scene's UI node and removes itself after 4 s, so it
                // plays on after the drag has ended.
                sceneUI->addChild(massage);
                massage->runAction(
                    fw::Sequence::create(fw::DelayTime::create(kMassageTime), fw::RemoveSelf::create()));
            }
            // Hidden even when the animation could not be loaded; a drop beside the back leaves
            // the copy visible for onDropEnd.
            if (fw::Sprite* copy = getDropingView()) copy->setVisible(false);
        }
    } else if (tool == SHOU2) {
        if (fw::Node* hints = getSceneNode("anmo_tishi"))
            for (fw::Node* hint : hints->getChildren())
                hint->setVisible(false);
    } else if (tool == SHITOU) {
        // Reads the dragged node's tag and hides the copy, so it needs the drag still open.
        onPlaceStones(at);
    }
    onDropEnd(touch);
}

// Takes the back to its bare state in both places that hold it, the sprite's texture and the
// engine's image, and frees all spots. The stones keep their last texture, which does not show at
// opacity 1 and is set anew when the next stone is laid.
void SpaToolView::onDecodePage() {
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance()) effects->removeClickHead();
    if (auto* back = dynamic_cast<fw::Sprite*>(getSceneNode("tumo"))) back->setTexture(kBack);
    if (ZelkDrawManager* engine = ZelkDrawManager::findInstance()) engine->onClearDrawImage(kBack);
    WetDrops::onClearDrops(getSceneNode("shi"));
    for (const char* name : {"shitou", "anmo"})
        if (fw::Node* spots = getSceneNode(name))
            for (fw::Node* spot : spots->getChildren())
                spot->setOpacity(kPresent);
}
