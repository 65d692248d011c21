/*
 * Ties a node's time on stage to a touch listener and a repeating tick: both start in onEnter and
 * end in onExit, so a view off stage gets neither. Content comes from the virtual onRun, called
 * once by init. The two hit tests pass a shared visibility gate and then compare in the space of
 * the node's parent, where its bounding box is expressed.
 */
#include "frame/ZelkBaseView.h"

#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/director/Director.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/scene/Sprite.h"

namespace {
const char* const kEffectKey = "updateEffect";
constexpr float kEffectInterval = 0.05f;
// Ticks of kEffectInterval between two throttled sounds.
constexpr int kEffectTicks = 10;
} // namespace

ZelkBaseView* ZelkBaseView::create() {
    return fw::makeAutoreleased<ZelkBaseView>();
}

ZelkBaseView::ZelkBaseView() = default;

bool ZelkBaseView::init() {
    onRun();
    return true;
}

void ZelkBaseView::onEnter() {
    auto* listener = fw::EventListenerTouchOneByOne::createBoundTo(this);
    listener->setSwallowTouches(true);
    m_touchListener = fw::TouchListenerRegistration::withSceneGraphPriority(
        fw::Director::getInstance().getEventDispatcher(), listener, this);
    schedule([this](float dt) { updateEffect(dt); }, kEffectInterval, fw::kRepeatForever, 0.0f, kEffectKey);
    fw::Node::onEnter();
}

void ZelkBaseView::onExit() {
    // Uses the same key as onEnter. The counter keeps its value, so ticks from before the exit
    // still count after entering again.
    unschedule(kEffectKey);
    m_touchListener.reset();
    fw::Node::onExit();
}

void ZelkBaseView::updateEffect(float) {
    ++m_effectNum;
}

void ZelkBaseView::onRun() {}

bool ZelkBaseView::onTouchBegan(fw::Touch*, fw::Event*) {
    return false;
}

void ZelkBaseView::onTouchMoved(fw::Touch*, fw::Event*) {}

void ZelkBaseView::onTouchEnded(fw::Touch*, fw::Event*) {}

void ZelkBaseView::onTouchCancelled(fw::Touch* touch, fw::Event* event) {
    onTouchEnded(touch, event);
}

fw::Node* ZelkBaseView::getClickNode() const {
    return m_ClickNode;
}

void ZelkBaseView::setClickNode(fw::Node* node) {
    m_ClickNode = node;
}

fw::Node* ZelkBaseView::getUINode() const {
    return m_UINode;
}

void ZelkBaseView::setUINode(fw::Node* node) {
    m_UINode = node;
}

fw::Node* ZelkBaseView::getUIBgNode() const {
    return m_UIBgNode;
}

void ZelkBaseView::setUIBgNode(fw::Node* node) {
    m_UIBgNode = node;
}

void ZelkBaseView::onPlayEffect(const std::string& file) {
    // Ten ticks of 0.05 s make about half a second: a call at tick 9 is dropped, not queued, while
    // one at tick 10 plays and restarts the count.
    if (m_effectNum < kEffectTicks) return;
    m_effectNum = 0;
    ZelkSoundManager::getInstance()->onPlayEffect(file);
}

bool ZelkBaseView::isHittable(const fw::Node* node) const {
    // The null test comes first, so both hit tests may use the node freely once this returns true.
    return node && node->isVisible() && node->getOpacity() != 0 &&
           ZelkScreenManager::getInstance()->getScreenNodeVisible(node);
}

namespace {
fw::Vec2 toParentSpace(const fw::Node* node, const fw::Vec2& windowPoint) {
    const fw::Node* parent = node->getParent();
    // A node without a parent has its box compared with the window point as it is.
    return parent ? parent->convertToNodeSpace(windowPoint) : windowPoint;
}
} // namespace

bool ZelkBaseView::getIsClickNode(fw::Node* node, const fw::Vec2& point) const {
    if (!isHittable(node)) return false;
    return node->getBoundingBox().containsPoint(toParentSpace(node, point));
}

bool ZelkBaseView::getIsClickNodeRect(fw::Node* node, const fw::Vec2& point, float size) const {
    if (!isHittable(node)) return false;
    const fw::Vec2 centre = toParentSpace(node, point);
    // For a size of 40 around (100, 50) the square runs from (80, 30) to (120, 70). The size
    // counts in the parent's units, so a parent scaled by 2 doubles its reach in the window.
    const fw::Rect square(centre.x - size / 2.0f, centre.y - size / 2.0f, size, size);
    return square.intersectsRect(node->getBoundingBox());
}

void ZelkBaseView::addGrayLayer() {
    fw::Sprite* gray = fw::Sprite::create("common/hui.png");
    if (!gray) return;
    const fw::Size win = fw::Director::getInstance().getWinSize();
    const fw::Size image = gray->getContentSize();
    addChild(gray, 0);
    gray->setPosition(win.width / 2.0f, win.height / 2.0f);
    // Each axis scales on its own: a 96 by 64 image in a 960 by 320 window gets 10 and 5. An empty
    // image stays unscaled, which avoids dividing by zero.
    if (image.width > 0.0f && image.height > 0.0f)
        gray->setScale(win.width / image.width, win.height / image.height);
}
