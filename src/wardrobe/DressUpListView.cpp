/*
 * Supplies the per-category data of the dress-up list. getListItems turns a category into an item
 * count and two picture strings, and makeCategoryIcons passes such a range on to makeIcons, so
 * that the icons are DressUpListIconView objects.
 */
#include "wardrobe/DressUpListView.h"

#include "wardrobe/DressUpListIconView.h"

DressUpListView* DressUpListView::create() {
    return fw::makeAutoreleased<DressUpListView>();
}

ZelkListView::ItemRange DressUpListView::getListItems(int category) const {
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
    // A count of 0 with null strings marks a value that is no category, so the count must be
    // tested before the strings are used.
    default:
        return {0, nullptr, nullptr};
    }
}

ZelkListView::Icons DressUpListView::makeCategoryIcons(int category, const ItemRange& items) {
    return makeIcons<DressUpListIconView>(category, items);
}
