/*
 * Shows one category of items at a time: the subclass supplies the range and the icons, the base
 * list displays them and runs the drag.
 */
#include "wardrobe/WardrobeListView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkReaderManager.h"

void WardrobeListView::onRun() {
    if (fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio(
            m_layout, ALIGN_RIGHT_BOTTOM, SCALE_FULL_Y, kDesignWidth, kDesignHeight)) {
        setUINode(ui);
        addChild(ui);
    }
}

void WardrobeListView::onAddCategory(int category) {
    const ItemRange items = getListItems(category);
    if (items.count == 0) return;
    Icons icons = makeCategoryIcons(category, items);
    // Allows icons to be dragged out; the list shown next is vertical, so a sideways move starts
    // the drag.
    setIsDroped(true);
    onShowIcons(std::move(icons));
}

void WardrobeListView::onDropListBegan(fw::Touch* touch) {
    onDropTouchedIconBegan(touch);
}

void WardrobeListView::onDropListMoved(fw::Touch* touch) {
    onDropMove(touch);
}

void WardrobeListView::onDropListEnded(fw::Touch* touch) {
    onDropTouchedIconEnded(touch);
}
