#include "frame/ZelkEffectLayer.h"

#include "frame/DesignCanvas.h"
#include "frame/WindowSpace.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkViewFactory.h"
#include "fw/actions/Animate.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Sprite.h"

#include <cstdlib>

namespace {
// Cleared by the destructor, so that a torn-down scene leaves no dangling singleton behind.
ZelkEffectLayer* s_instance = nullptr;

// Names the tick in onEnter so that onExit can stop exactly that one; both have to use the same
// key.
const char* const kStarKey = "update";
constexpr float kStarInterval = 0.1f;
// At ten ticks a second this makes 50 stars a second. With a life of 1.1 s each, about 55 are on
// screen at once.
constexpr int kStarsPerTick = 5;
// After the pop-ups' -4, before every scene view.
constexpr int kEffectLayerPriority = -2;

// A node's position is given in its parent's space, so the parent does the conversion. Without a
// parent the position is taken as it stands.
fw::Vec2 worldPositionOf(const fw::Node* node) {
    const fw::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

float smallScale() {
    return ZelkScreenManager::getInstance()->getScreenSmallScale(kDesignWidth, kDesignHeight);
}
} // namespace

ZelkEffectLayer* ZelkEffectLayer::getInstance() {
    // The pointer does not keep the layer alive. A failed init leaves it null, so the next call
    // tries again.
    if (!s_instance) s_instance = fw::makeAutoreleased<ZelkEffectLayer>();
    return s_instance;
}

ZelkEffectLayer::ZelkEffectLayer() = default;

ZelkEffectLayer::~ZelkEffectLayer() {
    // Another instance being destroyed must not clear the pointer to the registered one.
    if (s_instance == this) s_instance = nullptr;
}

void ZelkEffectLayer::onEnter() {
    schedule([this](float dt) { update(dt); }, kStarInterval, fw::kRepeatForever, 0.0f, kStarKey);
    auto* listener = fw::EventListenerTouchOneByOne::createBoundTo(this);
    listener->setSwallowTouches(true);
    // A fixed-priority listener does not follow the layer's place in the scene, so onExit has to
    // drop it explicitly.
    m_listener = fw::TouchListenerRegistration::withFixedPriority(
        fw::Director::getInstance().getEventDispatcher(), listener, kEffectLayerPriority);
    fw::Layer::onEnter();
}

void ZelkEffectLayer::onExit() {
    m_listener.reset();
    unschedule(kStarKey);
    fw::Layer::onExit();
}

bool ZelkEffectLayer::onTouchBegan(fw::Touch*, fw::Event*) {
    return getChildByName("drop_view") != nullptr;
}

// Nothing to do for a claimed touch: claiming it already keeps it from the views below, so the
// remaining handlers stay empty.
void ZelkEffectLayer::onTouchMoved(fw::Touch*, fw::Event*) {}

void ZelkEffectLayer::onTouchEnded(fw::Touch*, fw::Event*) {}

void ZelkEffectLayer::onTouchCancelled(fw::Touch*, fw::Event*) {}

void ZelkEffectLayer::update(float) {
    if (m_IsScreenStar) addScreenStar();
}

void ZelkEffectLayer::addScreenStar() {
    const float bigScale = ZelkScreenManager::getInstance()->getScreenBigScale(kDesignWidth, kDesignHeight);
    for (int i = 0; i < kStarsPerTick; ++i) {
        fw::Vec2 place;
        // Without a free point, or without the picture below, the rest of this tick's batch is
        // dropped; the next tick tries again.
        if (!WindowSpace::randomPoint(place)) return;
        fw::Sprite* star = fw::Sprite::create("xingxing.png");
        if (!star) return;
        addChild(star);
        star->setScale(0.0f);
        star->setPosition(place);
        // The draw is 0 to 9, so the final size is 0.0 to 0.9 of bigScale: a 7 with a bigScale of
        // 2 grows the star to 1.4.
        const float factor = static_cast<float>(std::rand() % 10) / 10.0f;
        // The steps run one after another: grow from nothing, turn, fade out, remove. Removal has
        // to come last, and without it the layer would gain 50 nodes a second.
        star->runAction(fw::Sequence::create(fw::ScaleTo::create(0.3f, factor * bigScale),
                                             fw::RotateTo::create(0.5f, 20.0f), fw::FadeTo::create(0.3f, 0),
                                             fw::RemoveSelf::create()));
    }
}

fw::ParticleSystem* ZelkEffectLayer::addParticle(const std::string& file, const fw::Vec2& position) {
    fw::ParticleSystem* particle = fw::ParticleSystem::create(file);
    if (!particle) return nullptr;
    particle->setPosition(position);
    particle->setScale(smallScale());
    addChild(particle);
    return particle;
}

fw::ParticleSystem* ZelkEffectLayer::addParticle(const std::string& file, fw::Node* node) {
    if (!node) return nullptr;
    return addParticle(file, worldPositionOf(node));
}

void ZelkEffectLayer::addPrintScreen() {
    // Made before it is added, so that its capture does not show the view itself.
    if (fw::Node* view = ZelkViewFactory::create(FrameView::PrintScreen)) addChild(view);
}

void ZelkEffectLayer::addClickHead(fw::Node* node, HEADPOSITION) {
    if (!node) return;
    // Follows the null check, so a call without a node leaves the present hand alone.
    removeClickHead();
    fw::Sprite* hand = fw::Sprite::create("head3.png");
    if (!hand) return;
    addChild(hand);
    m_clickHead = hand;
    hand->setScale(smallScale());
    // The point that lands on the target lies a quarter across and 0.7 up the picture: in one of
    // 100 × 100, 25 from the left and 70 from the bottom.
    hand->setAnchorPoint(fw::Vec2(0.25f, 0.7f));
    const fw::Vec2 world = worldPositionOf(node);
    hand->setPosition(getParent() ? getParent()->convertToNodeSpace(world) : world);
    fw::Animation* animation = fw::Animation::createWithFiles({"head3.png", "head4.png"}, 0.3f);
    // Without the animation the hand stays as a still picture, already tracked and removable.
    if (!animation) return;
    animation->setRestoreOriginalFrame(true);
    hand->runAction(fw::RepeatForever::create(fw::Animate::create(animation)));
}

void ZelkEffectLayer::removeClickHead() {
    if (m_clickHead) m_clickHead->removeFromParent();
    m_clickHead = nullptr;
}

void ZelkEffectLayer::addMoveHead(const fw::Vec2& from, const fw::Vec2& to) {
    removeMoveHead();
    fw::Sprite* hand = fw::Sprite::create("head2.png");
    if (!hand) return;
    hand->setAnchorPoint(fw::Vec2(0.35f, 0.0f));
    // Turns the picture about its anchor on the bottom edge, so that it hangs upside down below
    // the moving point.
    hand->setRotation(180.0f);
    hand->setScale(smallScale());
    hand->setPosition(from);
    // The way back takes 0.01 s, too short to be seen as movement, so the hand seems to glide in
    // one direction again and again.
    hand->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::MoveTo::create(1.0f, to), fw::MoveTo::create(0.01f, from))));
    addChild(hand);
    m_moveHead = hand;
}

void ZelkEffectLayer::addMoveHead(fw::Node* node, const fw::Vec2& to) {
    if (!node) return;
    addMoveHead(worldPositionOf(node), to);
}

void ZelkEffectLayer::removeMoveHead() {
    if (m_moveHead) m_moveHead->removeFromParent();
    m_moveHead = nullptr;
}

void ZelkEffectLayer::removeChild(fw::Node* child, fw::Cleanup cleanup) {
    // Covers a hand removed directly and not through removeClickHead or removeMoveHead. Otherwise
    // the next add call would use a pointer to a node that may be freed.
    if (child && child == m_clickHead) m_clickHead = nullptr;
    if (child && child == m_moveHead) m_moveHead = nullptr;
    fw::Layer::removeChild(child, cleanup);
}

void ZelkEffectLayer::removeAllChildren(fw::Cleanup cleanup) {
    m_clickHead = nullptr;
    m_moveHead = nullptr;
    fw::Layer::removeAllChildren(cleanup);
}
