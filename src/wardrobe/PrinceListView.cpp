/*
 * Tells the shared list code where the icons of each prince category come from, and has them built
 * as PrinceListIconView so that a click on one dresses the prince.
 */
#include "wardrobe/PrinceListView.h"

#include "wardrobe/PrinceListIconView.h"

PrinceListView* PrinceListView::create() {
    return fw::makeAutoreleased<PrinceListView>();
}

ZelkListView::ItemRange PrinceListView::getListItems(int category) const {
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
        // A value that is no category gets 0 and null names, so whoever reads the range must look
        // at the number before the strings.
        return {0, nullptr, nullptr};
    }
}

ZelkListView::Icons PrinceListView::makeCategoryIcons(int category, const ItemRange& items) {
    return makeIcons<PrinceListIconView>(category, items);
}
