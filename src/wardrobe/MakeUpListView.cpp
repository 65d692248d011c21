/*
 * Shows the variants of one make-up category at a time. onAddList compares the request with
 * m_currentList, looks up the item count and resource names, and then either hands over fresh
 * icons or slides the list out. The category doubles as the style of the icons, by which
 * MakeUpListIconView later knows what to change.
 */
#include "wardrobe/MakeUpListView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkReaderManager.h"
#include "wardrobe/MakeUpListIconView.h"

#include <string>

namespace {

// The items of a list category (2 … 13); none for any other value.
ZelkListView::ItemRange getListItems(int category) {
    // Static, so that the c_str() pointers returned in the range stay valid after the function has
    // returned.
    static const std::string kMeiMao[] = {"icon_meimao1", "icon_meimao2", "icon_meimao3", "icon_meimao4"};
    static const std::string kJieMao[] = {"icon_jiemao1", "icon_jiemao2", "icon_jiemao3", "icon_jiemao4"};
    switch (category) {
    case MAKE_UP_YANJING:
        return {12, "3/2/yongkong_ui", "icon_yanjing"};
    case MAKE_UP_MEIMAO1:
    case MAKE_UP_MEIMAO2:
    case MAKE_UP_MEIMAO3:
    case MAKE_UP_MEIMAO4:
        // The four tools share one picture set and differ in the icon name: MAKE_UP_MEIMAO2 is 4,
        // so index 1 gives "icon_meimao2". This needs the four enum values to stay consecutive.
        return {6, "3/2/meimao_ui", kMeiMao[category - MAKE_UP_MEIMAO1].c_str()};
    case MAKE_UP_YANYING:
        return {12, "3/2/yanying_ui", "icon_yanying"};
    case MAKE_UP_YANXIAN:
        return {12, "3/2/yanxian_ui", "icon_yanxian"};
    case MAKE_UP_JIEMAO1:
    case MAKE_UP_JIEMAO2:
    case MAKE_UP_JIEMAO3:
    case MAKE_UP_JIEMAO4:
        return {6, "3/2/jeimao_ui", kJieMao[category - MAKE_UP_JIEMAO1].c_str()};
    case MAKE_UP_TOUFA:
        return {10, "4/2/toufa_ui", "icon_toufa"};
    default:
        return {0, nullptr, nullptr};
    }
}

} // namespace

MakeUpListView* MakeUpListView::create() {
    return fw::makeAutoreleased<MakeUpListView>();
}

void MakeUpListView::onRun() {
    if (fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio(
            "makeup_list.csb", ALIGN_RIGHT_BOTTOM, SCALE_SMALL, kDesignWidth, kDesignHeight)) {
        setUINode(ui);
        addChild(ui);
    }
}

void MakeUpListView::onAddList(MAKE_UP_LIST category) {
    // The member starts as MAKE_UP_NONE, so asking for no list before one was shown ends here.
    if (category == m_currentList) return;
    // Stored for MAKE_UP_NONE as well, so that the category shown before it is rebuilt when it is
    // asked for again.
    m_currentList = category;
    const ItemRange items = getListItems(category);
    // No list, no icons: a clear icon made for nothing would never be handed over.
    if (items.count == 0) {
        onListVisible(false);
        return;
    }
    onShowIcons(makeIcons<MakeUpListIconView>(category, items));
}
