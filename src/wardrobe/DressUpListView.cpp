#include "wardrobe/DressUpListView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkReaderManager.h"
#include "fw/scene/Sprite.h"
#include "wardrobe/DressUpListIconView.h"

#include <string>

namespace {

struct ListItems {
    int count;
    const char* picture;
    const char* iconName;
};

// The items of a category; none for a value that is no category.
ListItems getListItems(int category) {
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
    const ListItems items = getListItems(category);
    if (items.count == 0) return;
    Icons icons;
    auto addIcon = [&](int number, const std::string& iconName, const std::string& picture) {
        DressUpListIconView* icon = DressUpListIconView::create();
        if (!icon) return;
        icon->setIconName(iconName);
        icon->setIconNum(number);
        icon->setIconStyle(category);
        icon->setListView(this);
        icon->addFile(picture);
        icons.emplace_back(icon);
    };
    addIcon(0, "", "clear.png");
    for (int n = 1; n <= items.count; ++n)
        addIcon(n, items.iconName, std::string(items.picture) + std::to_string(n) + ".png");
    setIsDroped(true);
    addIconView(std::move(icons), LIST_VERTICAL);
    onListVisible(true);
    onRunEndSlideStart();
}

void DressUpListView::onDropListBegan(fw::Touch* touch) {
    ZelkListIconView* icon = getTouchedIcon();
    if (!icon) return;
    setDropNode(icon);
    onDropBegin(touch, icon->getFileName(), false, false);
}

void DressUpListView::onDropListMoved(fw::Touch* touch) {
    onDropMove(touch);
}

void DressUpListView::onDropListEnded(fw::Touch* touch) {
    ZelkListIconView* touched = getTouchedIcon();
    if (!touched) return;
    for (const auto& icon : getIcons())
        icon->onClickEffect(icon.get() == touched);
    if (fw::Sprite* copy = getDropingView()) copy->setVisible(false);
    // The icon set may be rebuilt by what the item does; the touched icon stays alive for the end.
    fw::RefPtr<ZelkListIconView> keep(touched);
    touched->onClick();
    onDropEnd(touch);
}
