/*
 * Builds the finale from two studio nodes, dresses both characters through inherited calls, and
 * lets the player drag or mirror them. One gesture runs through the three touch handlers: the
 * first picks the character and records where the finger started, the second shifts it by each
 * finger step, and the last compares the release with the start to tell a tap from a drag. The
 * pop-up is added to the running scene rather than to this view, so on entering, the view has to
 * search the scene for it and pause itself again.
 */
#include "scenes/ShowView.h"

#include "frame/DesignCanvas.h"
#include "frame/WindowSpace.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Scene.h"
#include "services/CaiNiXiHuanView.h"

#include <cstdlib>

ShowView* ShowView::create() {
    return fw::makeAutoreleased<ShowView>();
}

void ShowView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* foreground = reader->getNodeFromStudio("show.csb", ALIGN_CENTER_BOTTOM, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight)) {
        setUINode(foreground);
        addChild(foreground);
    }
    if (fw::Node* background =
            reader->getNodeFromStudio("show_bg.csb", ALIGN_CENTER, SCALE_BIG, kDesignWidth, kDesignHeight)) {
        setUIBgNode(background);
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(background);
    }

    // The characters' own pictures go on first: the saved face is fitted to the head, whose size a new
    // texture resets.
    setGirlTextures();
    setManTextures();
    dressMan();
    const fw::Vec2 none;
    addXieZi(false, nullptr, none);
    addTouShi(false, nullptr, none);
    addErHuan(false, nullptr, none);
    addXiangLian(false, nullptr, none);
    addLianYiQun(false, nullptr, none);
    addShouChi(false, nullptr, none);
    addWaZi(false, nullptr, none);
    addTouFa(false, nullptr, none);
    onAddSaveFace();

    // The burst comes before the delay in the sequence, so stars appear at about 0 s, 3 s, 6 s and
    // so on, not after a first empty wait.
    runAction(fw::RepeatForever::create(fw::Sequence::create(fw::CallFunc::create([this] { addDaXing(); }),
                                                             fw::DelayTime::create(kBurstSeconds))));
    ZelkSoundManager::getInstance()->onPlayEffect("hecai.mp3");
    onEye();

    if (fw::Scene* scene = fw::Director::getInstance().getRunningScene())
        if (CaiNiXiHuanView* popUp = CaiNiXiHuanView::create(this)) scene->addChild(popUp);
}

void ShowView::onEye() {
    startManBlink(kEyesOpenSeconds);
}

// The base call has to come first: it resumes the view, and would undo a pause made before it.
void ShowView::onEnter() {
    SaveFaceView::onEnter();
    if (hasOpenPopUp()) CaiNiXiHuanView::game_pause(this);
}

// A pop-up counts as open only if it was made for this view and still takes touches. One that is
// still a child of the scene with its touches off does not pause the view.
bool ShowView::hasOpenPopUp() const {
    const fw::Scene* scene = fw::Director::getInstance().getRunningScene();
    if (!scene) return false;
    for (const fw::Node* child : scene->getChildren())
        if (const auto* popUp = dynamic_cast<const CaiNiXiHuanView*>(child))
            if (popUp->getPausedView() == this && popUp->getTouchEnabled()) return true;
    return false;
}

void ShowView::addDaXing() {
    fw::Vec2 place;
    if (!WindowSpace::randomPoint(place)) return;
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
        if (fw::ParticleSystem* burst = effects->addParticle("daxing.plist", place))
            burst->setAutoRemoveOnFinish(true);
}

// Compares pointers with the current children, not names. The null test on the node matters: a
// missing child also comes back as null and would otherwise equal a null node.
bool ShowView::isCharacter(const fw::Node* node) const {
    fw::Node* ui = getUINode();
    return node && ui && (node == ui->getChildByName("girl") || node == ui->getChildByName("man"));
}

bool ShowView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    setClickNode(nullptr);
    fw::Node* ui = getUINode();
    if (!touch || !ui) return false;
    m_touchStart = touch->getLocation();
    m_touchLast = m_touchStart;
    for (const char* name : {"girl", "man"})
        if (fw::Node* character = ui->getChildByName(name); getIsClickNode(character, m_touchStart)) {
            setClickNode(character);
            return true;
        }
    return false;
}

void ShowView::onTouchMoved(fw::Touch* touch, fw::Event*) {
    fw::Node* character = getClickNode();
    if (!touch || !isCharacter(character)) return;
    const fw::Vec2 location = touch->getLocation();
    // Both finger places are converted before subtracting, because setPosition works in the
    // parent's space. Under a parent scaled to 0.5, a finger step of 10 is a move of 20.
    const fw::Vec2 delta =
        WindowSpace::toParentSpace(character, location) - WindowSpace::toParentSpace(character, m_touchLast);
    character->setPosition(WindowSpace::keepCentreInWindow(character, character->getPosition() + delta));
    // Advances even when the window limit held the character back, so the next step is measured
    // from the finger's latest place and not from the character.
    m_touchLast = location;
}

void ShowView::onTouchEnded(fw::Touch* touch, fw::Event*) {
    fw::Node* character = getClickNode();
    setClickNode(nullptr);
    if (!touch || !isCharacter(character)) return;
    const fw::Vec2 moved = touch->getLocation() - m_touchStart;
    // The casts drop the fraction, so a shift of 10.9 still counts as 10 and is a tap, while 11 is
    // not. Only the distance between start and release counts: a drag that returns to its start
    // mirrors the character too.
    if (std::abs(static_cast<int>(moved.x)) <= kTapSlop && std::abs(static_cast<int>(moved.y)) <= kTapSlop)
        character->setScaleX(-character->getScaleX());
}
