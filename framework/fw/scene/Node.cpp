/*
 * Maintains a tree of nodes and passes entering, leaving, clean-up and drawing down through it. A
 * parent holds one reference to each child, while the child's pointer back is not counted. Sorting
 * and the local transform are put off behind dirty flags until someone asks for the result.
 * Actions, callbacks and event listeners live in the Runtime's managers under the node's address;
 * m_running decides whether new actions and callbacks start paused, and onEnter and onExit resume
 * and pause them.
 */
#include "fw/scene/Node.h"

#include "fw/actions/ActionManager.h"
#include "fw/base/Log.h"
#include "fw/events/EventDispatcher.h"
#include "fw/scene/Runtime.h"
#include "fw/scheduler/Scheduler.h"

#include <algorithm>

namespace fw {

namespace {
// Shared by all nodes and counting upwards, so children of equal z-order sort in the order they
// were added.
uint64_t g_nextOrderOfArrival = 1;
const std::string kUpdateKey = "__update";
} // namespace

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() = default;

// Children may outlive this node if someone else retains them, so their parent pointer is cleared
// before the release. They get neither onExit nor cleanup from here.
Node::~Node() {
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // A node can be destroyed when no Runtime exists; getInstance is avoided so that the
    // destructor does not depend on one. Otherwise the managers must drop this address before the
    // memory goes.
    if (Runtime* runtime = Runtime::getInstanceIfExists()) {
        runtime->getActionManager().forgetTarget(this);
        runtime->getScheduler().unscheduleAllForTarget(this);
        runtime->getEventDispatcher().removeEventListenersForNode(this);
    }
}

bool Node::init() {
    return true;
}

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has; null is passed on and rejected by the next
    // overload.
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("node", "addChild: null child ignored (parent \"%s\")", m_name.c_str());
        return;
    }
    // A node sits in one list at a time. To move it, remove it from its old parent first.
    if (child->m_parent) {
        log("node", "addChild: \"%s\" already has a parent; ignored", child->m_name.c_str());
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set only when the add will be accepted, so a refused child keeps its old tag. It is set
    // before insertion, so onEnter already sees it.
    if (child && !child->m_parent) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->m_parent) child->setName(name);
    addChild(child, localZOrder);
}

// Expects a child that is not null and has no parent. The links are complete before onEnter, whose
// handlers may look at the parent or siblings. Under a parent that is not running, the child
// enters later, together with the parent.
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = g_nextOrderOfArrival++;
    m_children.push_back(child);
    m_reorderDirty = true;
    if (m_running) child->onEnter();
}

// Looks at direct children only; null and nodes from elsewhere are ignored.
void Node::removeChild(Node* child, Cleanup cleanup) {
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

// Exit and clean-up run while the child is still in the list and linked, so handlers can reach the
// parent. If a handler has already removed the child, the second search fails and only the
// temporary reference is given back.
void Node::detachChild(Node* child, std::size_t index, Cleanup cleanup) {
    // Keep the child alive through its exit and clean-up, which may run arbitrary code.
    child->retain();
    if (child->m_running) child->onExit();
    if (cleanup == Cleanup::Yes) child->cleanup();
    // Exit handlers may have changed the list; find the child again.
    if (index >= m_children.size() || m_children[index] != child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        index =
            it == m_children.end() ? m_children.size() : static_cast<std::size_t>(it - m_children.begin());
    }
    if (index < m_children.size()) {
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
        child->m_parent = nullptr;
        // Gives back the list's reference; the release below gives back the one taken at the top,
        // after which the child may be gone.
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, Cleanup cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, Cleanup cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren(Cleanup cleanup) {
    std::vector<Node*> children;
    // Emptying the list first means handlers cannot disturb the loop: a child calling
    // removeFromParent is no longer found, and children added meanwhile go into the new list and
    // stay.
    children.swap(m_children);
    for (Node* child : children) {
        if (child->m_running) child->onExit();
        if (cleanup == Cleanup::Yes) child->cleanup();
        child->m_parent = nullptr;
        child->release();
    }
}

// The parent's reference may be the last one, so the caller should not touch the node afterwards
// unless it holds its own.
void Node::removeFromParent(Cleanup cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// Const because it only orders the list, on behalf of the getters. Children A, B, C added with z
// 1, 0, 0 come out as B, C, A. A node given back its former z also returns to its former place,
// since the arrival number does not change.
void Node::sortAllChildren() const {
    if (!m_reorderDirty) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderDirty = false;
}

// Hands out the live list, not a copy: adding or removing children invalidates iterators into it.
// Loops that run handlers therefore copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return m_children;
}

// Searches direct children in drawing order, so among equal names the one with the lowest z-order,
// then the earliest added, wins.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->m_name == name) return child;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByNameAndTag(const std::string& name, int tag) const {
    for (Node* child : getChildren())
        if (child->m_tag == tag && child->m_name == name) return child;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) return;
    m_localZOrder = z;
    // The order belongs to the parent's list, so it is the parent's flag that is set; the sort
    // waits for the next getChildren.
    if (m_parent) m_parent->m_reorderDirty = true;
}

void Node::setPosition(const Vec2& position) {
    if (position == m_position) return;
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == m_anchorPoint) return;
    m_anchorPoint = anchor;
    markTransformDirty();
}

// The anchor is a fraction of the content size: (0.5, 0.5) of 100 x 40 is (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setContentSize(const Size& size) {
    if (size == m_contentSize) return;
    m_contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX == m_scaleX && scaleY == m_scaleY) return;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (degrees == m_rotation) return;
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    m_visible = visible;
}

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
}

// Multiplies up to the root, truncating at each step: 128 under a parent of 128 gives 16384 / 255
// = 64.
uint8_t Node::getDisplayedOpacity() const {
    unsigned value = m_opacity;
    for (const Node* n = m_parent; n; n = n->m_parent)
        value = value * n->m_opacity / 255;
    return static_cast<uint8_t>(value);
}

void Node::setColor(const Color3B& color) {
    m_color = color;
}

Color3B Node::getDisplayedColor() const {
    Color3B value = m_color;
    for (const Node* n = m_parent; n; n = n->m_parent)
        value = value.modulated(n->m_color);
    return value;
}

// The last factor acts first: a point is moved by the anchor, scaled, rotated, then moved to the
// position. At position (100, 50), size 20 x 10, anchor (0.5, 0.5) and scale 2, the corner (0, 0)
// goes to (-10, -5), (-20, -10) and finally (80, 40), while the centre lands on the position
// itself.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (m_transformDirty) {
        Vec2 anchor = getAnchorPointInPoints();
        AffineTransform t = AffineTransform::translation(m_position.x, m_position.y);
        if (m_rotation != 0.0f) t = t.concat(AffineTransform::rotationDegrees(m_rotation));
        t = t.concat(AffineTransform::scaling(m_scaleX, m_scaleY));
        if (anchor != Vec2::zero()) t = t.concat(AffineTransform::translation(-anchor.x, -anchor.y));
        m_transform = t;
        m_transformDirty = false;
    }
    return m_transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Ancestors go on the left, so the node's own transform acts first and the root's last.
    for (const Node* n = m_parent; n; n = n->m_parent)
        t = n->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measured from the anchor point instead of the corner (0, 0), so the anchor's own world position
// maps to (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// In the parent's space and from the content size alone; children reaching outside it are not
// counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

void Node::onEnter() {
    // Set before the children enter, so a child added by a handler meanwhile enters through
    // insertChild; the running check below then keeps it from entering twice.
    m_running = true;
    resume();
    // Copy: an enter handler may add or remove siblings.
    std::vector<Node*> children = getChildren();
    // Retained up front, since one child's handler may drop the last other reference to a sibling
    // still waiting in the copy.
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        if (child->m_parent == this && !child->m_running) child->onEnter();
        child->release();
    }
}

void Node::onExit() {
    // Pausing instead of removing lets a node that comes back carry on with its actions and
    // callbacks; cleanup is what ends them for good.
    pause();
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running) child->onExit();
        child->release();
    }
    m_running = false;
}

// Works down the whole subtree whether or not the nodes are running. The children stay attached;
// only their actions, callbacks and listeners go.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Runtime::getInstance().getEventDispatcher().removeEventListenersForNode(this);
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        child->cleanup();
        child->release();
    }
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and onEnter resumes it.
    Runtime::getInstance().getActionManager().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    Runtime::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // Goes by the action alone; unlike the calls by tag, it does not name this node.
    Runtime::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Runtime::getInstance().getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Runtime::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Runtime::getInstance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Runtime::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() {
    // The lambda does not retain the node. The destructor unschedules it, so it cannot be left
    // behind with a dangling pointer.
    schedule([this](float dt) { update(dt); }, 0.0f, kRepeatForever, 0.0f, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::update(float) {}

void Node::schedule(ScheduleCallback callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(ScheduleCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

// The other overloads end up here. As with runAction, a callback scheduled before the node runs
// waits for onEnter.
void Node::schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Runtime::getInstance().getScheduler().schedule(std::move(callback), this, interval, repeat, delay,
                                                   !m_running, key);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    // No repeats, and the wait is passed as the delay, not as the interval.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Runtime::getInstance().getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Runtime::getInstance().getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Runtime::getInstance().getScheduler().isScheduled(key, this);
}

// Affects this node only; onExit reaches the children by calling their own onExit.
void Node::pause() {
    Runtime& runtime = Runtime::getInstance();
    runtime.getScheduler().pauseTarget(this);
    runtime.getActionManager().pauseTarget(this);
    runtime.getEventDispatcher().pauseEventListenersForNode(this);
}

void Node::resume() {
    Runtime& runtime = Runtime::getInstance();
    runtime.getScheduler().resumeTarget(this);
    runtime.getActionManager().resumeTarget(this);
    runtime.getEventDispatcher().resumeEventListenersForNode(this);
}

DrawState Node::makeDrawState(const DrawState& parentState) const {
    DrawState state;
    state.transform = parentState.transform.concat(getNodeToParentTransform());
    // Truncates from the root down, whereas getDisplayedOpacity goes from the node up, so deep
    // chains can differ slightly: 3 under 128 under 200 gives 1 here and 0 there.
    state.opacity = static_cast<uint8_t>(unsigned(m_opacity) * parentState.opacity / 255);
    state.color = m_color.modulated(parentState.color);
    return state;
}

// Children with negative z are drawn before the node itself and so lie behind it, the others after
// it: z -1, node, z 0, z 2. The shared index relies on the sorted list. An invisible node hides
// its whole subtree. The list is not copied, so drawing code must not add or remove children of a
// node being visited.
void Node::visit(Renderer& renderer, const DrawState& parentState) {
    if (!m_visible) return;
    DrawState state = makeDrawState(parentState);
    const std::vector<Node*>& children = getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->m_localZOrder < 0; ++i)
        children[i]->visit(renderer, state);
    draw(renderer, state);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, state);
}

void Node::draw(Renderer&, const DrawState&) {}

} // namespace fw
