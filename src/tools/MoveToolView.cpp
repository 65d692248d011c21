/*
 * Turns sideways finger travel into page changes by moving one container that holds the pages side
 * by side. A press starts on a tool or on the background, follows the finger while the click node
 * stays set, and on release picks the page and lets onInitPage snap the container there. When the
 * base class turns the press into a tool drag it clears the click node, and from then on the pages
 * no longer follow. m_LastPage holds the page last reported to onDecodePage.
 */
#include "tools/MoveToolView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkScreenManager.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/scene/Sprite.h"

#include <string>

namespace {
const char* const kToolName = "tool";
const char* const kBackgroundName = "bg";
const char* const kCurrentDot = "common/page_c.png";
const char* const kOtherDot = "common/page_n.png";
constexpr float kPageWidth = kDesignWidth;
constexpr float kSnapTime = 0.2f;
constexpr float kSlideInTime = 1.0f;
// A swipe turns a page when it is longer than this part of the window width.
constexpr float kSwipeFraction = 1.0f / 7.0f;
constexpr float kDotSpacing = 1.5f;
constexpr float kDotHeight = 0.75f;
// Marks the pages' move, so that a new move or the finger replaces the one still running.
constexpr int kPageMoveTag = 0x5d10;

// The container moves left as the page number grows: page 1 rests at 0, page 2 at -768, page 3 at
// -1536.
float restX(int page) {
    return static_cast<float>(1 - page) * kPageWidth;
}
} // namespace

MoveToolView* MoveToolView::create() {
    return fw::makeAutoreleased<MoveToolView>();
}

MoveToolView::MoveToolView() = default;

void MoveToolView::onDecodePage() {}

int MoveToolView::getMaxPage() const {
    return m_MaxPage;
}

void MoveToolView::setMaxPage(int page) {
    m_MaxPage = page;
}

int MoveToolView::getCurrentPage() const {
    return m_CurrentPage;
}

void MoveToolView::setCurrentPage(int page) {
    m_CurrentPage = page;
}

int MoveToolView::getLastPage() const {
    return m_LastPage;
}

void MoveToolView::setLastPage(int page) {
    m_LastPage = page;
}

void MoveToolView::onInitPage(bool animate) {
    if (fw::Node* pages = m_UINode ? m_UINode->getChildByName(kToolName) : nullptr) {
        pages->stopActionByTag(kPageMoveTag);
        float time = kSnapTime;
        if (!animate) {
            // Starting from the last page's place makes the bar slide through the pages to the
            // current one.
            pages->setPositionX(restX(m_MaxPage));
            time = kSlideInTime;
        }
        fw::Action* move = fw::MoveTo::create(time, fw::Vec2(restX(m_CurrentPage), 0.0f));
        move->setTag(kPageMoveTag);
        pages->runAction(move);
    }
    updatePageDots();
    if (m_LastPage != m_CurrentPage) {
        // Updated before the hook, so that an onInitPage call made inside onDecodePage does not
        // report the same page again.
        m_LastPage = m_CurrentPage;
        onDecodePage();
    }
}

void MoveToolView::updatePageDots() {
    if (!m_pageDots) {
        m_pageDots = fw::Node::create();
        addChild(m_pageDots);
    }
    m_pageDots->removeAllChildren();
    const float windowWidth = fw::Director::getInstance().getWinSize().width;
    const float scale = ZelkScreenManager::getInstance()->getScreenSmallScale(kDesignWidth, kDesignHeight);
    for (int i = 1; i <= m_MaxPage; ++i) {
        fw::Sprite* dot = fw::Sprite::create(i == m_CurrentPage ? kCurrentDot : kOtherDot);
        // A dot without its picture is left out; the others keep their places, as x depends on i
        // alone.
        if (!dot) continue;
        m_pageDots->addChild(dot);
        dot->setScale(scale);
        const fw::Size size = dot->getContentSize();
        const float spacing = kDotSpacing * size.width * dot->getScaleX();
        dot->setPosition(spacing * static_cast<float>(i - 1) +
                             (windowWidth - spacing * static_cast<float>(m_MaxPage)) / 2.0f,
                         kDotHeight * size.height * dot->getScaleY());
    }
}

bool MoveToolView::onTouchBegan(fw::Touch* touch, fw::Event* event) {
    if (ToolView::onTouchBegan(touch, event)) return true;
    fw::Node* background = m_UINode ? m_UINode->getChildByName(kBackgroundName) : nullptr;
    if (!getIsClickNode(background, touch->getLocation())) return false;
    // With the background as click node the base class sees a press, but neither drags nor clicks
    // it.
    setClickNode(background);
    return true;
}

void MoveToolView::onTouchMoved(fw::Touch* touch, fw::Event* event) {
    // Taken before the base call, which clears the click node when a tool drag starts; the pages
    // then snap back once.
    const bool pressed = getClickNode() != nullptr;
    ToolView::onTouchMoved(touch, event);
    if (getClickNode()) {
        fw::Node* pages = m_UINode ? m_UINode->getChildByName(kToolName) : nullptr;
        fw::Node* page = pages ? pages->getChildByName(kToolName + std::to_string(m_CurrentPage)) : nullptr;
        const float uiScale = m_UINode ? m_UINode->getScaleX() : 0.0f;
        if (!page || uiScale == 0.0f) return;
        pages->stopActionByTag(kPageMoveTag);
        // Finger travel is in screen points, so it is divided by the UI scale. At scale 0.5, with
        // page 2 at 768 and the finger 100 to the right, x is 200 - 768 = -568.
        pages->setPositionX((touch->getLocation().x - m_touchStart.x) / uiScale - page->getPositionX());
    } else if (pressed) {
        onInitPage(true);
    }
}

void MoveToolView::onTouchEnded(fw::Touch* touch, fw::Event* event) {
    ToolView::onTouchEnded(touch, event);
    if (!getClickNode()) return;
    const float x = touch->getLocation().x;
    const float swipe = fw::Director::getInstance().getWinSize().width * kSwipeFraction;
    // In a window 700 wide the finger must travel more than about 100; the first page cannot turn
    // back, nor the last one forward.
    if (m_CurrentPage >= 2 && x > m_touchStart.x && x - m_touchStart.x > swipe) {
        --m_CurrentPage;
    } else if (m_CurrentPage < m_MaxPage && x < m_touchStart.x && m_touchStart.x - x > swipe) {
        ++m_CurrentPage;
    }
    onInitPage(true);
}
