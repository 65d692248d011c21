/*
 * Decides whether a touch on the bar is a click or a drag, and keeps the bar's tools, shadows and
 * boxes in their proper state. The click node carries the decision: onTouchBegan sets it,
 * onTouchMoved clears it once a drag is accepted, and later moves and the release go to the drop
 * hooks while it is null. Home positions taken in onEnter are what onInitTool restores, so it must
 * run after the bar has entered. Hint animations act on the click node or on a tool found by name.
 */
#include "tools/ToolView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"
#include "locks/ZelkLockManager.h"
#include "rewards/CollectionManager.h"

#include <cmath>
#include <map>
#include <utility>

namespace {
const char* const kToolName = "tool";
const char* const kShadowName = "yingzi";
const char* const kDecorationName = "noclick";
const char* const kBackgroundName = "bg";
const char* const kClickSound = "click_btn.mp3";
const std::string kOpen = "kai";
const std::string kClosed = "guan";
// A press leaves the bar after this many small-scale points.
constexpr float kOffBarDistance = 60.0f;
// A release further than this (screen points, either axis) from the press is no click.
constexpr int kClickSlop = 50;
constexpr float kHintTime = 0.5f;
constexpr float kHintHeight = 50.0f;

bool endsWith(const std::string& name, const std::string& suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The box a picture belongs to: its name without the separator and the suffix. Empty when the name is not
// a box picture, or names no box ("_kai", "guan").
std::string boxOfPicture(const std::string& name, const std::string& suffix) {
    if (!endsWith(name, suffix) || name.size() <= suffix.size() + 1) return std::string();
    // One more character than the suffix is cut off, for the separator: "a_kai" gives "a".
    return name.substr(0, name.size() - suffix.size() - 1);
}

// The jump's target is the node's present position, so the node must be at rest in its proper
// place when this is called.
fw::JumpTo* hopInPlace(const fw::Node* node) {
    return fw::JumpTo::create(kHintTime, node->getPosition(), kHintHeight, 1);
}
} // namespace

ToolView* ToolView::create() {
    return fw::makeAutoreleased<ToolView>();
}

ToolView::ToolView() = default;

std::vector<fw::Node*> ToolView::getToolGroups() const {
    fw::Node* tools = m_UINode ? m_UINode->getChildByName(kToolName) : nullptr;
    return tools ? tools->getChildren() : std::vector<fw::Node*>();
}

void ToolView::onEnter() {
    ZelkDropView::onEnter();
    // Positions are taken afresh at each entry; without clearing, older entries would be matched
    // first in onInitTool.
    m_toolPositions.clear();
    for (fw::Node* group : getToolGroups())
        for (fw::Node* child : group->getChildren())
            m_toolPositions.push_back(
                {group->getName() + child->getName(), child->getTag(), child->getPosition()});
    if (m_locksRegistered) return;
    m_locksRegistered = true;
    for (fw::Node* group : getToolGroups())
        for (fw::Node* child : group->getChildren())
            ZelkLockManager::getInstance()->addNodeLock(child);
}

bool ToolView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    m_touchStart = touch->getLocation();
    setClickNode(nullptr);
    for (fw::Node* group : getToolGroups()) {
        const std::vector<fw::Node*> children = group->getChildren();
        // Children are tried from last to first, so where two overlap in a group the later one
        // gets the press.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            fw::Node* child = *it;
            // Decorations and shadows are passed over, so that they cannot take the press from a
            // tool they overlap.
            if (child->getName() == kDecorationName || child->getName() == kShadowName) continue;
            if (!getIsClickNode(child, m_touchStart)) continue;
            setClickNode(child);
            return true;
        }
    }
    return false;
}

void ToolView::onTouchMoved(fw::Touch* touch, fw::Event*) {
    fw::Node* pressed = getClickNode();
    // No click node during a touch means the drag has already been accepted, so the move belongs
    // to it.
    if (!pressed) {
        onToolDropMoved(touch);
        return;
    }
    if (pressed->getName() == kBackgroundName) return;
    const fw::Vec2 location = touch->getLocation();
    const float offBar =
        kOffBarDistance * ZelkScreenManager::getInstance()->getScreenSmallScale(kDesignWidth, kDesignHeight);
    bool starts = false;
    if (m_DropType == TOOL_DROP_ON_MOVE) {
        starts = true;
    } else if (m_DropType == TOOL_DROP_OFF_BAR) {
        // At a small scale of 0.5 the distance is 30 points: on a bottom bar a press at y 40
        // starts a drag from y 70, on a side bar a press at x 700 from x 670.
        starts = m_IsVertical ? m_touchStart.x - location.x >= offBar : location.y - m_touchStart.y >= offBar;
    }
    // A locked tool keeps the press, so a release close to the start still reaches the lock
    // manager as a click.
    if (!starts || ZelkLockManager::getInstance()->getNodeIsLock(pressed)) return;
    // When the subclass refuses, the click node stays and the next move asks again; the sound and
    // the change to a drag come only after it accepts.
    if (!onToolDropBegan(touch)) return;
    ZelkSoundManager::getInstance()->onPlayEffect(kClickSound);
    setClickNode(nullptr);
}

void ToolView::onTouchEnded(fw::Touch* touch, fw::Event*) {
    fw::Node* pressed = getClickNode();
    if (!pressed) {
        CollectionManager::getInstance()->onCollect();
        onToolDropEnded(touch);
        return;
    }
    const fw::Vec2 travel = touch->getLocation() - m_touchStart;
    // In float: a finger far off screen or at no number must not pass for one that stayed (whole points
    // count, so 50.9 is still within).
    const float slop = static_cast<float>(kClickSlop + 1);
    if (!(std::fabs(travel.x) < slop) || !(std::fabs(travel.y) < slop)) return;
    if (pressed->getName() == kBackgroundName) return;
    ZelkSoundManager::getInstance()->onPlayEffect(kClickSound);
    // A click on a locked tool goes to the lock manager alone: neither onCollect nor onToolClick
    // is called.
    if (ZelkLockManager::getInstance()->getNodeIsLock(pressed)) {
        ZelkLockManager::getInstance()->onClickNodeLock(pressed);
        return;
    }
    CollectionManager::getInstance()->onCollect();
    // The click node is still set here, so onToolClick can use onToolClickJump and
    // onToolClickMove.
    onToolClick(touch);
}

bool ToolView::onToolDropBegan(fw::Touch*) {
    return false;
}

void ToolView::onToolDropMoved(fw::Touch*) {}

void ToolView::onToolDropEnded(fw::Touch*) {}

void ToolView::onToolClick(fw::Touch*) {}

void ToolView::onCloseHeZi(const std::string&) {}

bool ToolView::getIsVertical() const {
    return m_IsVertical;
}

void ToolView::setIsVertical(bool vertical) {
    m_IsVertical = vertical;
}

TOOL_DROP_TYPE ToolView::getDropType() const {
    return m_DropType;
}

void ToolView::setDropType(TOOL_DROP_TYPE type) {
    m_DropType = type;
}

void ToolView::onInitTool() {
    // Children of one key and tag take the entries of that key and tag in turn, so that two alike
    // decorations of a group keep their own places.
    std::map<std::pair<std::string, int>, int> taken;
    for (fw::Node* group : getToolGroups()) {
        for (fw::Node* child : group->getChildren()) {
            // Stopped first, since a hint still running would move the child away from home again.
            // It may also cut off a shadow's pending Show, which the next line makes up for.
            child->stopAllActions();
            child->setVisible(true);
            const std::string key = group->getName() + child->getName();
            // Counts how many equal children came before this one. Of two "noclick" children with
            // the same tag in one group, the first gets skip 0 and takes the first entry, the
            // second gets 1 and takes the second.
            int skip = taken[{key, child->getTag()}]++;
            for (const TOOLPOSITION& home : m_toolPositions) {
                if (home.key != key || home.tag != child->getTag()) continue;
                if (skip-- > 0) continue;
                child->setPosition(home.position);
                break;
            }
        }
    }
    // The loop has made both pictures of every box visible; this leaves just the closed ones
    // showing.
    onDecodeHeZiState(nullptr);
}

void ToolView::onDecodeHeZiState(fw::Node* node) {
    std::string clicked;
    bool clickedOpen = false;
    bool clickedClosed = false;
    if (node) {
        const std::string& name = node->getName();
        // The assignments leave clicked empty when the node is no box picture, and then no box
        // matches it and all are shown closed.
        if (!(clicked = boxOfPicture(name, kOpen)).empty())
            clickedOpen = true;
        else if (!(clicked = boxOfPicture(name, kClosed)).empty())
            clickedClosed = true;
    }
    for (fw::Node* group : getToolGroups()) {
        for (fw::Node* child : group->getChildren()) {
            const std::string& name = child->getName();
            // The two pictures of a box get opposite states. After a click on "a_guan", "a_kai"
            // shows and "a_guan" hides, while box b shows "b_guan"; after a click on "a_kai", box
            // a is closed like the rest.
            if (const std::string box = boxOfPicture(name, kOpen); !box.empty())
                child->setVisible(box == clicked && !clickedOpen);
            else if (const std::string closedBox = boxOfPicture(name, kClosed); !closedBox.empty())
                child->setVisible(closedBox != clicked || !clickedClosed);
        }
    }
}

void ToolView::hideShadows(const fw::Node* node) const {
    for (fw::Node* shadow : getShadows(node))
        shadow->setVisible(false);
}

void ToolView::onToolClickJump() {
    fw::Node* node = getClickNode();
    if (!node) return;
    node->runAction(hopInPlace(node));
    // The delay equals the hop time, so the shadows come back as the tool lands.
    for (fw::Node* shadow : getShadows(node))
        shadow->runAction(
            fw::Sequence::create(fw::Hide::create(), fw::DelayTime::create(kHintTime), fw::Show::create()));
}

void ToolView::onToolClickMove() {
    fw::Node* node = getClickNode();
    if (!node) return;
    // The tool stays raised and its shadows hidden until something such as onInitTool resets them;
    // a second call would raise it further.
    node->runAction(fw::MoveBy::create(kHintTime, fw::Vec2(0.0f, kHintHeight)));
    hideShadows(node);
}

void ToolView::onForeverJumpTool(const std::string& toolName) {
    // Resetting first ends an earlier endless hop and puts the tool at home, the position the new
    // hop is built from.
    onInitTool();
    for (fw::Node* group : getToolGroups()) {
        for (fw::Node* child : group->getChildren()) {
            if (child->getName() != toolName) continue;
            child->runAction(fw::RepeatForever::create(hopInPlace(child)));
            hideShadows(child);
            return;
        }
    }
}
