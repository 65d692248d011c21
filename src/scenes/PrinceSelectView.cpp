/*
 * Lets the player pick one of two princes and writes the matching outfit into the shared game
 * data. onTouchBegan records the prince that was hit; onTouchEnded first puts both princes and
 * both marks back to their resting state and then highlights the chosen one, so the choice can be
 * changed again and again. The view changes no scene itself and only shows or hides the "next" of
 * the button layer.
 */
#include "scenes/PrinceSelectView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectManager.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"

namespace {

// The outfit each prince wears when chosen; his hand-held item and head ornament stay as they are.
struct PrinceOutfit {
    // 1 goes with the node "ren1" and 2 with "ren2".
    int manNum;
    int shangYi;
    int touFa;
    int xiaYi;
    int xieZi;
    int jinXiaYi;
    int changXieZi;
};

// The values follow the order of the fields. The first prince has 0 for xiaYi and xieZi but sets
// jinXiaYi to 2 and changXieZi to 3; the second does the reverse with 6 and 5 against two zeros.
constexpr PrinceOutfit kPrince1{1, 5, 5, 0, 0, 2, 3};
constexpr PrinceOutfit kPrince2{2, 1, 6, 6, 5, 0, 0};

// Writes the zeros too. Skipping them would leave parts of the first prince's outfit in the data
// after a switch to the second.
void wearOutfit(const PrinceOutfit& outfit) {
    ZelkData* data = ZelkData::getInstance();
    data->setManNum(outfit.manNum);
    data->setManShangYi(outfit.shangYi);
    data->setManTouFa(outfit.touFa);
    data->setManXiaYi(outfit.xiaYi);
    data->setManXieZi(outfit.xieZi);
    data->setManJinXiaYi(outfit.jinXiaYi);
    data->setManChangXieZi(outfit.changXieZi);
}

} // namespace

PrinceSelectView* PrinceSelectView::create() {
    return fw::makeAutoreleased<PrinceSelectView>();
}

void PrinceSelectView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* root = reader->getNodeFromStudio("prince_select.csb", ALIGN_CENTER, SCALE_SMALL,
                                                   kDesignWidth, kDesignHeight)) {
        setUINode(root);
        addChild(root);
    }
    if (fw::Node* bg = reader->getNodeFromStudio("prince_bg.csb", ALIGN_CENTER, SCALE_BIG, kDesignWidth,
                                                 kDesignHeight)) {
        setUIBgNode(bg);
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(bg);
    }
    if (fw::Node* root = getUINode()) {
        for (const char* mark : {"xuanze_1", "xuanze_2"})
            if (fw::Node* node = root->getChildByName(mark)) node->setVisible(false);
    }
    // Stays hidden until a release in onTouchEnded, so the player cannot move on with it before
    // choosing.
    if (ZelkButtonLayer* buttons = ZelkButtonLayer::getInstance()) buttons->onNextVisible(false);
}

bool PrinceSelectView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    fw::Node* root = getUINode();
    if (!touch || !root) return false;
    const fw::Vec2 point = touch->getLocation();
    for (const char* name : {"ren1", "ren2"}) {
        fw::Node* prince = root->getChildByName(name);
        if (getIsClickNode(prince, point)) {
            setClickNode(prince);
            return true;
        }
    }
    return false;
}

void PrinceSelectView::onTouchEnded(fw::Touch*, fw::Event*) {
    // onTouchBegan claims a touch only after it has set the click node, so a release that arrives
    // here follows a hit on a prince.
    if (ZelkButtonLayer* buttons = ZelkButtonLayer::getInstance()) buttons->onNextVisible(true);
    fw::Node* root = getUINode();
    if (!root) return;
    fw::Node* ren1 = root->getChildByName("ren1");
    fw::Node* ren2 = root->getChildByName("ren2");
    fw::Node* mark1 = root->getChildByName("xuanze_1");
    fw::Node* mark2 = root->getChildByName("xuanze_2");
    // Both are reset because the previous choice is not remembered: this takes back its
    // enlargement to 1.05, and the loop below hides its mark.
    for (fw::Node* prince : {ren1, ren2})
        if (prince) prince->setScale(1.0f);
    for (fw::Node* mark : {mark1, mark2}) {
        if (!mark) continue;
        mark->setScale(0.8f);
        mark->setVisible(false);
    }
    ZelkSoundManager::getInstance()->onPlayEffect("selectgirl.mp3");

    fw::Node* chosen = getClickNode();
    if (!chosen) return;
    // The nodes are compared by pointer, which works because the click node came from the same
    // lookup by name. A node that is neither prince leaves the game data untouched.
    const bool first = chosen == ren1;
    if (!first && chosen != ren2) return;
    // The mark is optional: without it the prince is still enlarged and his outfit stored.
    if (fw::Node* mark = first ? mark1 : mark2) {
        mark->setVisible(true);
        ZelkEffectManager::getInstance()->playBigToSmall(mark);
    }
    chosen->runAction(fw::ScaleTo::create(0.2f, 1.05f));
    wearOutfit(first ? kPrince1 : kPrince2);
}
