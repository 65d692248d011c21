/*
 * Builds the icon list of one dress-up category and passes drags out of it on to the inherited
 * drop steps. onAddList looks up the item count and the two resource names, makes the icons from
 * them and hands them over for display. The touch hooks keep no state of their own.
 */
#include "wardrobe/DressUpListView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkReaderManager.h"
#include "wardrobe/DressUpListIconView.h"

namespace {

// The items of a category; none for a value that is no category.
ZelkListView::ItemRange getListItems(int category) {
    switch (category) {
    case DRESS_UP_TOUFA:
        return {10, "4/2/toufa_ui", "icon_toufa"};
    case DRESS_UP_TOUSHI:
        return {10, "4/2/toushi_ui", "icon_toushi"};
    case DRESS_UP_XIANGLIAN:
        return {10, "4/2/xianglian_ui", "icon_xianglian"};
    case DRESS_UP_ERHUAN:
        return {10, "4/2/erhuan_ui", "icon_erhuan"};
    case DRESS_UP_LIANYIQUN:
        return {12, "4/2/yifu_ui", "icon_lianyiqun"};
    case DRESS_UP_XIEZI:
        return {10, "4/2/xie_ui", "icon_xiezi"};
    case DRESS_UP_WAZI:
        return {6, "4/2/wazi_ui", "icon_wazi"};
    case DRESS_UP_SHOUCHI:
        return {10, "4/2/shouchi_ui", "icon_shouchi"};
    default:
        // A count of 0 is what onAddList tests for; the null names are not read then.
        return {0, nullptr, nullptr};
    }
}

} // namespace

DressUpListView* DressUpListView::create() {
    return fw::makeAutoreleased<DressUpListView>();
}

void DressUpListView::onRun() {
    if (fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio(
            "dressup_list.csb", ALIGN_RIGHT_BOTTOM, SCALE_FULL_Y, kDesignWidth, kDesignHeight)) {
        setUINode(ui);
        addChild(ui);
    }
}

void DressUpListView::onAddList(DRESS_UP_LIST category) {
    const ItemRange items = getListItems(category);
    // Leaves before an icon is made or a setting is changed, so an unknown value keeps the current
    // list.
    if (items.count == 0) return;
    Icons icons = makeIcons<DressUpListIconView>(category, items);
    setIsDroped(true);
    // The icons are moved out, so `icons` must not be used after this line.
    onShowIcons(std::move(icons));
}

void DressUpListView::onDropListBegan(fw::Touch* touch) {
    onDropTouchedIconBegan(touch);
}

void DressUpListView::onDropListMoved(fw::Touch* touch) {
    // The first and last steps deal with the touched icon; the move between them only needs the
    // carried copy.
    onDropMove(touch);
}

void DressUpListView::onDropListEnded(fw::Touch* touch) {
    onDropTouchedIconEnded(touch);
}
