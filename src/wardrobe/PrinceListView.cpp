/*
 * Fills the prince's list one category at a time: a category is looked up as an item count and two
 * name strings, icons are made from these and handed to the base class to show. The three drop
 * handlers pass the touch on to the base class, which does the dragging.
 */
#include "wardrobe/PrinceListView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkReaderManager.h"
#include "wardrobe/PrinceListIconView.h"

namespace {

// The items of a category; none for a value that is no category.
ZelkListView::ItemRange getListItems(int category) {
    // Each real category has six items; the default's zero count is what onAddList tests for.
    switch (category) {
    case PRINCE_TOUFA:
        return {6, "5/1/toufa_ui", "icon_mantoufa"};
    case PRINCE_SHANGYI:
        return {6, "5/1/shangyi_ui", "icon_manshangyi"};
    case PRINCE_XIAYI:
        return {6, "5/1/xiku_", "icon_manxiayi"};
    case PRINCE_XIEZI:
        return {6, "5/1/duanxue_", "icon_manxiezi"};
    case PRINCE_JINXIAYI:
        return {6, "5/1/changku_", "icon_manjinxiayi"};
    case PRINCE_CHANGXIEZI:
        return {6, "5/1/changxue_", "icon_manchangxiezi"};
    case PRINCE_SHOUCHI:
        return {6, "5/1/shouchi_ui", "icon_manshouchi"};
    case PRINCE_TOUSHI:
        return {6, "5/1/toushi_ui", "icon_mantoushi"};
    default:
        return {0, nullptr, nullptr};
    }
}

} // namespace

PrinceListView* PrinceListView::create() {
    return fw::makeAutoreleased<PrinceListView>();
}

void PrinceListView::onRun() {
    if (fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio(
            "prince_list.csb", ALIGN_RIGHT_BOTTOM, SCALE_FULL_Y, kDesignWidth, kDesignHeight)) {
        setUINode(ui);
        addChild(ui);
    }
}

void PrinceListView::onAddList(PRINCE_LIST category) {
    const ItemRange items = getListItems(category);
    // Leaving here keeps the current list untouched and the null names of the default case away
    // from makeIcons.
    if (items.count == 0) return;
    // The category goes along with the icons because PrinceListIconView::onClick later picks its
    // table row by icon style.
    Icons icons = makeIcons<PrinceListIconView>(category, items);
    setIsDroped(true);
    // The icons are moved out, so `icons` must not be used after this call.
    onShowIcons(std::move(icons));
}

void PrinceListView::onDropListBegan(fw::Touch* touch) {
    onDropTouchedIconBegan(touch);
}

void PrinceListView::onDropListMoved(fw::Touch* touch) {
    onDropMove(touch);
}

void PrinceListView::onDropListEnded(fw::Touch* touch) {
    onDropTouchedIconEnded(touch);
}
