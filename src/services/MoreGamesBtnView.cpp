/*
 * Loads its own layout in place of the base class's, then reuses the base class's dressing and
 * touch handling.
 */
#include "services/MoreGamesBtnView.h"

#include "frame/ZelkReaderManager.h"

MoreGamesBtnView* MoreGamesBtnView::create() {
    return fw::makeAutoreleased<MoreGamesBtnView>();
}

void MoreGamesBtnView::onRun() {
    if (fw::Node* root = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024(
            "moregames/moregames_btn.csb", ALIGN_NONE, SCALE_SMALL)) {
        setUINode(root);
        addChild(root);
    }
    // Multiplies the layout's scale: 0.5 becomes 0.4.
    if (fw::Node* button = getButton()) button->setScale(button->getScale() * 0.8f);
    addAction();
}
