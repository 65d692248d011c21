/*
 * Turns a tap on a dress-up icon into a call of DressUpView::onPutOn with the category that
 * belongs to the icon's style. A category joins a ZelkData setter, a number and the SaveFaceView
 * method that adds the item.
 */
#include "wardrobe/DressUpListIconView.h"

#include "frame/ZelkData.h"
#include "wardrobe/DRESS_UP_LIST.h"
#include "wardrobe/DressUpView.h"

namespace {

const SaveFaceView::ListCategory* getListCategory(int style) {
    using D = ZelkData;
    using V = SaveFaceView;
    // The order must follow DRESS_UP_LIST, since the style less one is the index: DRESS_UP_XIEZI,
    // 6, reads entry 5.
    static const SaveFaceView::ListCategory kCategories[] = {
        {&D::setTouFa, 1, &V::addTouFa},         {&D::setTouShi, 0, &V::addTouShi},
        {&D::setXiangLian, 0, &V::addXiangLian}, {&D::setErHuan, 0, &V::addErHuan},
        {&D::setLianYiQun, 1, &V::addLianYiQun}, {&D::setXieZi, 1, &V::addXieZi},
        {&D::setWaZi, 0, &V::addWaZi},           {&D::setShouChi, 0, &V::addShouChi},
    };
    if (style < DRESS_UP_TOUFA || style > DRESS_UP_SHOUCHI) return nullptr;
    return &kCategories[style - DRESS_UP_TOUFA];
}

} // namespace

DressUpListIconView* DressUpListIconView::create() {
    return fw::makeAutoreleased<DressUpListIconView>();
}

void DressUpListIconView::onClick() {
    fw::Node* list = getListView();
    // A list outside a DressUpView makes the tap do nothing.
    auto* view = dynamic_cast<DressUpView*>(list ? list->getParent() : nullptr);
    if (const SaveFaceView::ListCategory* category = getListCategory(getIconStyle()); view && category)
        view->onPutOn(this, *category);
}
