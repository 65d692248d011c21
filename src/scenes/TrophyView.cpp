/*
 * Shows the trophy room from the count and places kept in TrophyManager and writes dragged places
 * back. onRun loads the layout, lets showOpenTrophy set what is visible, then puts each trophy at
 * its stored place or stores the layout's place as its first one. In a drag, the press picks the
 * click node, moves shift it, and the release hands it to changeTrophy, which stores and persists
 * the place.
 */
#include "scenes/TrophyView.h"

#include "frame/DesignCanvas.h"
#include "frame/WindowSpace.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "rewards/TrophyManager.h"

#include <string>

namespace {

std::string trophyName(int number) {
    return "jiangbei_" + std::to_string(number);
}

// Whether trophy `number` has a place of its own: (0, 0) counts as never placed.
bool hasStoredPosition(int number) {
    // One coordinate other than zero is enough: (0, 40) counts as placed.
    const TrophyManager* trophies = TrophyManager::getInstance();
    return trophies->getTrophyX(number) != 0 || trophies->getTrophyY(number) != 0;
}

} // namespace

TrophyView* TrophyView::create() {
    return fw::makeAutoreleased<TrophyView>();
}

void TrophyView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    m_UIBgNode =
        reader->getNodeFromStudio("trophy_bg.csb", ALIGN_CENTER, SCALE_BIG, kDesignWidth, kDesignHeight);
    if (m_UIBgNode) {
        if (ZelkBgLayer* background = ZelkBgLayer::getInstance()) background->addChild(m_UIBgNode);
    }
    m_UINode = reader->getNodeFromStudio("trophy.csb", ALIGN_CENTER_BOTTOM, SCALE_SMALL, kDesignWidth,
                                         kDesignHeight);
    if (m_UINode) addChild(m_UINode);

    // Runs before the check below, so a waiting trophy gets its pop-up and sound even when the
    // layout did not load.
    showOpenTrophy();
    if (!m_UINode) return;

    TrophyManager* trophies = TrophyManager::getInstance();
    // Must be decided before the loop below: that loop stores a place for trophy 1, after which
    // hasStoredPosition(1) would normally be true.
    if (trophies->getOpenTrophy() > 0 && !hasStoredPosition(1)) {
        const fw::Size window = fw::Director::getInstance().getWinSize();
        if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
            effects->addMoveHead(m_UINode->getChildByName(trophyName(1)),
                                 fw::Vec2(window.width / 2.0f, window.height / 2.0f));
    }
    for (int n = 1; n <= TrophyManager::kTrophyCount; ++n) {
        fw::Node* trophy = m_UINode->getChildByName(trophyName(n));
        if (!trophy) continue;
        // Once one trophy is won, changeTrophy also stores the layout places of those still
        // locked; before that it ignores the call. A stored place is clamped for display only and
        // is not written back here.
        if (!hasStoredPosition(n))
            changeTrophy(trophy);
        else
            trophy->setPosition(WindowSpace::keepCentreInWindow(
                trophy, fw::Vec2(static_cast<float>(trophies->getTrophyX(n)),
                                 static_cast<float>(trophies->getTrophyY(n)))));
    }
}

void TrophyView::showOpenTrophy() {
    TrophyManager* trophies = TrophyManager::getInstance();
    const int won = trophies->getOpenTrophy();
    if (m_UINode) {
        for (int n = 1; n <= TrophyManager::kTrophyCount; ++n) {
            // With won = 2, trophies 1 and 2 appear in colour and silhouettes 3 to 5 in grey.
            if (fw::Node* trophy = m_UINode->getChildByName(trophyName(n))) trophy->setVisible(won >= n);
            if (fw::Node* grey = m_UINode->getChildByName("jiangbeihui_" + std::to_string(n)))
                grey->setVisible(won < n);
        }
    }
    if (!trophies->getIsOpenTrophy()) return;
    if (m_UINode) {
        // The newest trophy carries the number of the count: 4 picks trophy 4, while 0 and 1 both
        // pick trophy 1.
        fw::Node* newest = m_UINode->getChildByName(trophyName(won < 2 ? 1 : won));
        if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
            effects->addParticle("xiaoxing.plist", newest);
    }
    ZelkSoundManager::getInstance()->onPlayEffect("lingling.mp3");
}

void TrophyView::changeTrophy(fw::Node* node) {
    TrophyManager* trophies = TrophyManager::getInstance();
    if (!node || trophies->getOpenTrophy() <= 0) return;
    for (int n = 1; n <= TrophyManager::kTrophyCount; ++n) {
        if (node->getName() != trophyName(n)) continue;
        // The casts cut towards zero, so 120.9 is stored as 120 and a reopened room can show the
        // trophy up to one unit off.
        trophies->setTrophyPosition(n, static_cast<int>(node->getPosition().x),
                                    static_cast<int>(node->getPosition().y));
        break;
    }
    ZelkLocalManager::getInstance()->onWriteLocal();
}

bool TrophyView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    m_touchStart = touch->getLocation();
    m_touchLast = m_touchStart;
    setClickNode(nullptr);
    if (!m_UINode) return false;
    const int won = TrophyManager::getInstance()->getOpenTrophy();
    for (int n = 1; n <= TrophyManager::kTrophyCount; ++n) {
        fw::Node* trophy = m_UINode->getChildByName(trophyName(n));
        // Locked trophies cannot be picked up. Where trophies overlap, the lowest number wins,
        // whichever is drawn on top.
        if (!trophy || won < n || !getIsClickNode(trophy, m_touchStart)) continue;
        if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance()) effects->removeMoveHead();
        setClickNode(trophy);
        return true;
    }
    return false;
}

void TrophyView::onTouchMoved(fw::Touch* touch, fw::Event*) {
    fw::Node* node = getClickNode();
    if (!node) return;
    const fw::Vec2 location = touch->getLocation();
    // Both finger positions are converted before subtracting, because node positions count in the
    // parent's scaled space: under a parent scale of 0.5, a finger step of 10 moves the node by 20
    // there.
    const fw::Vec2 delta =
        WindowSpace::toParentSpace(node, location) - WindowSpace::toParentSpace(node, m_touchLast);
    node->setPosition(WindowSpace::keepCentreInWindow(node, node->getPosition() + delta));
    // Advances even when the window's edge stopped the node, so the trophy follows at once when
    // the finger turns back.
    m_touchLast = location;
}

void TrophyView::onTouchEnded(fw::Touch*, fw::Event*) {
    // Stored once on release rather than on each move, since changeTrophy writes the whole
    // persisted set.
    if (fw::Node* node = getClickNode()) changeTrophy(node);
}
