/*
 * Carries a copy of a node across the effects layer and settles the source's visibility once that
 * copy is gone. onDropBegin makes the copy from the drop node, onDropMove places it, and onDropEnd
 * starts its removal through onDropEndCallBack. Each removal is an entry in m_returns with its own
 * copy, source and end state, so a new drag can begin while an older copy is still flying back.
 * onRemoveComplete finishes an entry and works only on listed copies, which is why an immediate
 * removal also adds an entry first.
 */
#include "tools/ZelkDropView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkScreenManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"
#include "fw/particles/MotionStreak.h"
#include "fw/scene/Sprite.h"

#include <algorithm>

namespace {
const char* const kDropViewName = "drop_view";
const char* const kShadowName = "yingzi";
const char* const kToolName = "tool";
const char* const kStreakPicture = "common/streak.png";
constexpr int kDropViewZ = 100;
constexpr float kReturnTime = 0.5f;
// Marks the return action on a copy, so that a second removal replaces the first instead of running twice.
constexpr int kReturnActionTag = 0x5d0f;
constexpr float kStreakFade = 1.0f;
constexpr float kStreakMinSegment = 1.0f;
constexpr float kStreakWidth = 10.0f;

float smallScale() {
    return ZelkScreenManager::getInstance()->getScreenSmallScale(kDesignWidth, kDesignHeight);
}

// A null touch counts as the origin.
fw::Vec2 locationOf(const fw::Touch* touch) {
    return touch ? touch->getLocation() : fw::Vec2();
}
} // namespace

ZelkDropView* ZelkDropView::create() {
    return fw::makeAutoreleased<ZelkDropView>();
}

ZelkDropView::ZelkDropView() = default;

ZelkDropView::~ZelkDropView() {
    // The copies live on the effects layer; their return actions call back into this view.
    for (Return& pending : m_returns) {
        pending.copy->stopActionByTag(kReturnActionTag);
        pending.copy->removeFromParent();
    }
    // A copy still under the finger has no entry in m_returns, so the loop above does not reach
    // it.
    if (m_dropingView) m_dropingView->removeFromParent();
    removeStreak();
}

void ZelkDropView::onExit() {
    // onRemoveComplete erases the entry it finishes, so the front is read anew each time until the
    // list is empty.
    while (!m_returns.empty()) {
        fw::Sprite* copy = m_returns.front().copy.get();
        // The return is finished by hand below, so its action must not go on to call back later.
        copy->stopActionByTag(kReturnActionTag);
        onRemoveComplete(copy);
    }
    if (m_dropingView) {
        // After the loop a copy left here is one still being dragged; without an entry
        // onRemoveComplete would ignore it.
        m_returns.push_back({m_dropingView, m_dropNode, DROP_NODE_SHOW});
        onRemoveComplete(m_dropingView.get());
    }
    removeStreak();
    ZelkBaseView::onExit();
}

void ZelkDropView::onDropEndCallBack(fw::Touch*) {
    onRemoveDropView(DROP_NODE_SHOW, true);
}

fw::Node* ZelkDropView::getDropNode() const {
    return m_dropNode.get();
}

void ZelkDropView::setDropNode(fw::Node* node) {
    m_dropNode = node;
}

fw::Sprite* ZelkDropView::getDropingView() const {
    return m_dropingView.get();
}

void ZelkDropView::setDropingView(fw::Sprite* sprite) {
    m_dropingView = sprite;
}

std::vector<fw::Node*> ZelkDropView::getShadows(const fw::Node* node) const {
    std::vector<fw::Node*> shadows;
    // Shadows are siblings matched by name and tag, so a node without a parent has none.
    if (!node || !node->getParent() || !m_UINode || !m_UINode->getChildByName(kToolName)) return shadows;
    for (fw::Node* sibling : node->getParent()->getChildren())
        if (sibling != node && sibling->getName() == kShadowName && sibling->getTag() == node->getTag())
            shadows.push_back(sibling);
    return shadows;
}

void ZelkDropView::setShadowsVisible(const fw::Node* node, bool visible) const {
    for (fw::Node* shadow : getShadows(node))
        shadow->setVisible(visible);
}

void ZelkDropView::onDropBegin(fw::Touch* touch, const std::string& image, bool showSource, bool withTrail) {
    fw::Node* source = m_dropNode.get();
    ZelkEffectLayer* layer = ZelkEffectLayer::getInstance();
    fw::Sprite* copy = nullptr;
    // A given picture wins over the source's texture. With neither a picture nor a textured sprite
    // as source there is no copy, and the drag shows nothing.
    if (!image.empty()) {
        copy = fw::Sprite::create(image);
    } else if (auto* sprite = dynamic_cast<fw::Sprite*>(source); sprite && sprite->getTexture()) {
        copy = fw::Sprite::createWithTexture(sprite->getTexture());
    }
    // Without a copy nothing would ever bring a hidden source back.
    if (!copy || !layer) return;

    // A copy left over from a drag that was never ended would swallow every touch for ever.
    if (m_dropingView && std::none_of(m_returns.begin(), m_returns.end(), [this](const Return& pending) {
            return pending.copy == m_dropingView;
        })) {
        // The entry has no source, because m_dropNode already belongs to the new drag and must be
        // neither shown nor cleared here.
        m_returns.push_back({m_dropingView, nullptr, DROP_NODE_SHOW});
        onRemoveComplete(m_dropingView.get());
    }

    if (source) {
        source->setVisible(showSource);
        if (!showSource) setShadowsVisible(source, false);
    }
    layer->addChild(copy, kDropViewZ, kDropViewName);
    copy->setScale(smallScale());
    copy->setPosition(layer->convertToNodeSpace(locationOf(touch)));
    // A former copy still flying back is kept by its entry in m_returns, so replacing the pointer
    // does not disturb its return.
    m_dropingView = copy;

    removeStreak();
    if (withTrail) {
        fw::MotionStreak* streak =
            fw::MotionStreak::create(kStreakFade, kStreakMinSegment, kStreakWidth * smallScale(),
                                     fw::Color3B::white(), kStreakPicture);
        if (streak) {
            streak->setPosition(copy->getPosition());
            layer->addChild(streak);
            m_streak = streak;
        }
    }
}

void ZelkDropView::onDropMove(fw::Touch* touch) {
    if (!m_dropingView) return;
    const fw::Node* parent = m_dropingView->getParent();
    const fw::Vec2 location = locationOf(touch);
    // The touch is in screen points, while the copy's position counts in its parent's space.
    m_dropingView->setPosition(parent ? parent->convertToNodeSpace(location) : location);
    if (m_streak) m_streak->setPosition(m_dropingView->getPosition());
}

void ZelkDropView::onDropEnd(fw::Touch* touch) {
    onDropEndCallBack(touch);
    // The trail goes at once, though the copy may still be on its flight back.
    removeStreak();
}

void ZelkDropView::onRemoveDropView(DROP_NODE_VISIBLE visible, bool animate) {
    const fw::RefPtr<fw::Sprite> copy = m_dropingView;
    const fw::RefPtr<fw::Node> source = m_dropNode;
    if (!copy) {
        // No copy was made: the source still gets its end state, at once.
        const Return pending{nullptr, source, visible};
        if (visible == DROP_NODE_SHOW && source) setShadowsVisible(source.get(), true);
        applySourceEnd(pending);
        return;
    }
    copy->stopActionByTag(kReturnActionTag);
    // A second removal of the same copy overwrites its entry, so the last call decides: SHOW
    // followed by HIDE ends with the source hidden.
    auto pending = std::find_if(m_returns.begin(), m_returns.end(),
                                [&](const Return& entry) { return entry.copy == copy; });
    if (pending != m_returns.end())
        *pending = {copy, source, visible};
    else
        m_returns.push_back({copy, source, visible});

    fw::Sprite* const copyPointer = copy.get();
    // The raw pointer stays valid because the entry in m_returns retains the copy until the
    // completion step.
    fw::CallFunc* complete = fw::CallFunc::create([this, copyPointer] { onRemoveComplete(copyPointer); });
    fw::Action* action = complete;
    const fw::Node* copyParent = copy->getParent();
    // Without a place to fly to, or with animate false, the action is the completion step alone,
    // so both ways end in onRemoveComplete.
    if (animate && source && source->getParent() && copyParent) {
        // Source and copy have different parents, so the target goes from the source's parent
        // through world space into the copy's parent.
        const fw::Vec2 world = source->getParent()->convertToWorldSpace(source->getPosition());
        action = fw::Sequence::create(fw::MoveTo::create(kReturnTime, copyParent->convertToNodeSpace(world)),
                                      complete);
    }
    action->setTag(kReturnActionTag);
    copy->runAction(action);
}

void ZelkDropView::onRemoveComplete(fw::Sprite* copy) {
    auto found = std::find_if(m_returns.begin(), m_returns.end(),
                              [&](const Return& entry) { return entry.copy == copy; });
    // A copy that is not listed has already been completed, so a repeated call does nothing.
    if (found == m_returns.end()) return;
    // Copied before the erase, which would leave the iterator invalid; the copied references also
    // keep both nodes alive to the end of this method.
    const Return pending = *found;
    m_returns.erase(found);

    if (pending.visible == DROP_NODE_SHOW && pending.source) setShadowsVisible(pending.source.get(), true);
    pending.copy->removeFromParent();
    // A newer drag may have put its own copy here, and that one must stay.
    if (m_dropingView == pending.copy) m_dropingView = nullptr;
    applySourceEnd(pending);
}

void ZelkDropView::applySourceEnd(const Return& pending) {
    if (pending.source && pending.visible == DROP_NODE_SHOW) pending.source->setVisible(true);
    if (pending.source && pending.visible == DROP_NODE_HIDE) pending.source->setVisible(false);
    // Cleared only if it is still this source, so a drag begun from another node during the flight
    // keeps its drop node.
    if (m_dropNode == pending.source) m_dropNode = nullptr;
}

void ZelkDropView::removeStreak() {
    if (!m_streak) return;
    m_streak->removeFromParent();
    m_streak = nullptr;
}
