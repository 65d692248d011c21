/*
 * Plays a finger on a tool bar: it finds the tool's page, turns to it, presses the tool, drags its
 * copy about and lets go. A caller picks a tool up first, then moves or rubs, then releases. The
 * copy is looked up on the effect layer as "drop_view", and m_last carries the finger's place from
 * each move to the release.
 */
#include "support/CareSteps.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkScreenManager.h"
#include "fw/scene/Sprite.h"
#include "tools/MoveToolView.h"

// Pages are the nodes "tool1", "tool2" and so on under "tool"; a missing page is skipped and the
// lowest page with the name wins.
fw::Node* CareSteps::findTool(const MoveToolView& bar, const std::string& name, int* page) {
    fw::Node* pages = bar.getUINode() ? bar.getUINode()->getChildByName("tool") : nullptr;
    for (int n = 1; pages && n <= bar.getMaxPage(); ++n) {
        fw::Node* group = pages->getChildByName("tool" + std::to_string(n));
        if (fw::Node* tool = group ? group->getChildByName(name) : nullptr) {
            if (page) *page = n;
            return tool;
        }
    }
    if (page) *page = 0;
    return nullptr;
}

bool CareSteps::showToolPage(MoveToolView& bar, const std::string& name) {
    int page = 0;
    if (!findTool(bar, name, &page)) return false;
    bar.setCurrentPage(page);
    bar.onInitPage(true);
    m_game.stepSeconds(0.3);
    return true;
}

fw::Sprite* CareSteps::pickUp(MoveToolView& bar, const std::string& name) {
    if (!showToolPage(bar, name)) return nullptr;
    // Read after the page has settled, since turning pages can move the tool.
    const fw::Vec2 at = GameHarness::getWorldCenter(*findTool(bar, name));
    // The distance is in design units, scaled to the present screen.
    const float offBar =
        61.0f * ZelkScreenManager::getInstance()->getScreenSmallScale(kDesignWidth, kDesignHeight);
    m_game.touchDown(at);
    m_game.stepFrames(1);
    move(fw::Vec2(at.x, at.y + offBar));
    return dynamic_cast<fw::Sprite*>(ZelkEffectLayer::getInstance()->getChildByName("drop_view"));
}

// The copy is centred on the finger, so the finger goes half a copy away from the corner that
// acts. For Left, a copy 80 wide at scale 0.5 gives w = 20, and a target at x = 100 needs a touch
// at 120. Without a copy the target's centre is returned.
fw::Vec2 CareSteps::touchFor(const fw::Node& target, At at) const {
    const fw::Vec2 centre = GameHarness::getWorldCenter(target);
    const fw::Node* copy = ZelkEffectLayer::getInstance()->getChildByName("drop_view");
    if (!copy || at == At::Touch) return centre;
    const float w = 0.5f * copy->getContentSize().width * copy->getScaleX();
    const float h = 0.5f * copy->getContentSize().height * copy->getScaleY();
    switch (at) {
    case At::Left:
        return {centre.x + w, centre.y};
    case At::TopLeft:
        return {centre.x + w, centre.y - h};
    case At::BottomLeft:
        return {centre.x + w, centre.y + h};
    case At::TopRight:
        return {centre.x - w, centre.y - h};
    case At::BottomRight:
        return {centre.x - w, centre.y + h};
    case At::Touch:
        break;
    }
    return centre;
}

void CareSteps::move(const fw::Vec2& point) {
    m_last = point;
    m_game.touchMove(point);
    m_game.stepFrames(1);
}

void CareSteps::rub(const fw::Node& target, At at, int moves, float wiggle) {
    const fw::Vec2 centre = touchFor(target, at);
    // Starts on the minus side: with a wiggle of 4 the offsets run -4, 4, -4.
    for (int i = 0; i < moves; ++i)
        move(fw::Vec2(centre.x + (i % 2 ? wiggle : -wiggle), centre.y));
}

void CareSteps::release(bool waitForReturn) {
    m_game.touchUp(m_last);
    m_game.stepFrames(1);
    if (waitForReturn) m_game.stepSeconds(0.6);
}
