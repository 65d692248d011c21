/*
 * Shows the album and lets one card at a time be enlarged. onRun gives each slot its face or the
 * card back; onTouchBegan picks the click node and onTouchEnded acts on it. The picked card stays
 * the click node for as long as its enlarged copy exists, so the next tap, wherever it lands,
 * closes that copy. The presence of a child named kSelectName tells that a card is enlarged, and
 * the copy's opacity tells whether it is already closing.
 */
#include "scenes/CollectionView.h"

#include "frame/ZelkReaderManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Sprite.h"
#include "rewards/CollectionManager.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Slots in the layout carry this name; the two names below are given to sprites that onTouchEnded
// creates.
const char* const kCardName = "card";
const char* const kSelectName = "selectView";
const char* const kBackdropName = "huiceng";
// The enlarged card's opacity while it is closing.
constexpr uint8_t kClosingOpacity = 254;
constexpr float kZoomDuration = 0.5f;

// The result points into the manager's own list, so use it at once and don't keep it across
// changes to that list. An unknown id gives null.
const COLLECT_TYPE* findCard(int id) {
    for (const COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
        if (card.id == id) return &card;
    return nullptr;
}

// A slot's tag is its card id; a tag that matches no card counts as not found.
bool isFoundCard(const fw::Node* node) {
    const COLLECT_TYPE* card = findCard(node->getTag());
    return card && card->found;
}
} // namespace

CollectionView* CollectionView::create() {
    return fw::makeAutoreleased<CollectionView>();
}

void CollectionView::onRun() {
    addGrayLayer();
    fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024(
        "collect/collection.csb", ALIGN_CENTER_BOTTOM, SCALE_SMALL);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);

    std::vector<fw::Node*> found;
    for (const COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList()) {
        // Pairs slot and card by name and tag. A slot that is missing or is no Sprite is skipped,
        // since the texture is set through Sprite.
        auto* slot = dynamic_cast<fw::Sprite*>(ui->getChildByNameAndTag(kCardName, card.id));
        if (!slot) continue;
        if (card.found) {
            slot->setTexture("collect/card_" + std::to_string(card.id) + ".png");
            found.push_back(slot);
        } else {
            slot->setTexture("collect/card_0.png");
        }
    }

    std::vector<fw::Node*> picks;
    const int k = static_cast<int>(found.size());
    if (k == 1) {
        picks.push_back(found[0]);
    } else if (k == 2) {
        picks = found;
    } else if (k >= 3) {
        // The two draws are independent, so both may give the same card, which then carries two
        // sparkles; with 5 found cards that happens about once in 5 openings.
        picks.push_back(found[static_cast<std::size_t>(std::rand() % k)]);
        picks.push_back(found[static_cast<std::size_t>(std::rand() % k)]);
    }
    for (fw::Node* card : picks) {
        fw::ParticleSystem* sparkle = fw::ParticleSystem::create("collect/kapian.plist");
        if (!sparkle) continue;
        const fw::Size size = card->getContentSize();
        // Half the content size is the card's middle in its own coordinates, which a child's
        // position uses.
        sparkle->setPosition(size.width / 2.0f, size.height / 2.0f);
        card->addChild(sparkle);
    }
}

bool CollectionView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    if (!m_UINode) return true;
    // Keeps the card as click node while its copy is up: onTouchEnded needs it to know where the
    // copy must return to.
    if (m_ClickNode && m_ClickNode->getName() == kCardName && m_UINode->getChildByName(kSelectName))
        return true;
    setClickNode(nullptr);
    const fw::Vec2 point = touch->getLocation();
    if (fw::Node* close = m_UINode->getChildByName("close"); close && getIsClickNode(close, point))
        setClickNode(close);
    // The loop does not stop at a hit, so where areas overlap the last matching child wins, also
    // over "close".
    for (fw::Node* child : m_UINode->getChildren()) {
        if (child->getName() != kCardName || !isFoundCard(child) || !getIsClickNode(child, point)) continue;
        setClickNode(child);
        ZelkSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    }
    return true;
}

void CollectionView::onTouchEnded(fw::Touch*, fw::Event*) {
    if (!m_ClickNode || !m_UINode) return;
    fw::Node* ui = m_UINode;
    if (m_ClickNode->getName() == kCardName) {
        fw::Node* card = m_ClickNode;
        if (fw::Node* selected = ui->getChildByName(kSelectName)) {
            // 255 means open; 254 marks a copy on its way back, so a second tap within that half
            // second starts no second removal.
            if (selected->getOpacity() != 255) return;
            selected->setOpacity(kClosingOpacity);
            // A tap may come while the copy is still growing; that zoom must end or it would work
            // against the closing one.
            selected->stopAllActions();
            selected->runAction(fw::Spawn::create(
                {fw::MoveTo::create(kZoomDuration, card->getPosition()),
                 fw::ScaleTo::create(kZoomDuration, card->getScaleX(), card->getScaleY())}));
            // Waits exactly as long as the zoom back, then shows the real card in place of the
            // copy. Clearing the click node lets onTouchBegan choose again.
            selected->runAction(fw::Sequence::create(fw::DelayTime::create(kZoomDuration),
                                                     fw::CallFunc::create([this, card, ui, selected] {
                                                         card->setVisible(true);
                                                         setClickNode(nullptr);
                                                         ui->removeChild(selected);
                                                         ui->removeChildByName(kBackdropName);
                                                     })));
            return;
        }
        auto* cardSprite = dynamic_cast<fw::Sprite*>(card);
        if (fw::Sprite* backdrop = fw::Sprite::create("common/hui.png")) {
            const fw::Size win = fw::Director::getInstance().getWinSize();
            // Example: window 320 wide, image 64 wide, album scale 0.5 gives 2 × 320 / 64 / 0.5 =
            // 20. The image becomes 1280 wide inside the album and 640 after the album's own
            // scale, twice the window.
            const fw::Size image = backdrop->getContentSize();
            backdrop->setName(kBackdropName);
            backdrop->setPosition(340.0f, 512.0f);
            // The album is scaled down on small windows: its child must grow back to cover the window.
            if (image.width > 0.0f && image.height > 0.0f && ui->getScaleX() > 0.0f && ui->getScaleY() > 0.0f)
                backdrop->setScale(2.0f * win.width / image.width / ui->getScaleX(),
                                   2.0f * win.height / image.height / ui->getScaleY());
            ui->addChild(backdrop);
        }
        // Hidden, not removed: its position and scale are the target of the closing zoom.
        card->setVisible(false);
        fw::Sprite* enlarged =
            cardSprite ? fw::Sprite::createWithTexture(cardSprite->getTexture()) : fw::Sprite::create();
        if (!enlarged) return;
        enlarged->setName(kSelectName);
        enlarged->setPosition(card->getPosition());
        enlarged->setScale(card->getScaleX(), card->getScaleY());
        ui->addChild(enlarged);
        enlarged->runAction(fw::Spawn::create({fw::MoveTo::create(kZoomDuration, fw::Vec2(340.0f, 440.0f)),
                                               fw::ScaleTo::create(kZoomDuration, 0.6f)}));
        return;
    }
    // The release point is not looked at, so lifting the finger elsewhere still closes the album.
    if (m_ClickNode->getName() == "close") removeFromParent();
}
