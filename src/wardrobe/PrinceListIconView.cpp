/*
 * Turns a click on an icon of the prince's list into a change of his outfit. The icon's style
 * picks a row with setter, clear value and add operation, and the PrinceView found as the list's
 * parent carries it out through onPutOn.
 */
#include "wardrobe/PrinceListIconView.h"

#include "frame/ZelkData.h"
#include "wardrobe/PRINCE_LIST.h"
#include "wardrobe/PrinceView.h"

namespace {

const SaveFaceView::ListCategory* getListCategory(int style) {
    using D = ZelkData;
    using V = SaveFaceView;
    // Rows follow the order of PRINCE_LIST, so style 4 (PRINCE_XIEZI) reads row 3; a new category
    // must go in at its matching place.
    static const SaveFaceView::ListCategory kCategories[] = {
        {&D::setManTouFa, 1, &V::addManTouFa},       {&D::setManShangYi, 1, &V::addManShangYi},
        {&D::setManXiaYi, 1, &V::addManXiaYi},       {&D::setManXieZi, 1, &V::addManXieZi},
        {&D::setManJinXiaYi, 1, &V::addManJinXiaYi}, {&D::setManChangXieZi, 1, &V::addManChangXieZi},
        {&D::setManShouChi, 0, &V::addManShouChi},   {&D::setManTouShi, 0, &V::addManTouShi},
    };
    if (style < PRINCE_TOUFA || style > PRINCE_TOUSHI) return nullptr;
    return &kCategories[style - PRINCE_TOUFA];
}

} // namespace

PrinceListIconView* PrinceListIconView::create() {
    return fw::makeAutoreleased<PrinceListIconView>();
}

void PrinceListIconView::onClick() {
    fw::Node* list = getListView();
    auto* view = dynamic_cast<PrinceView*>(list ? list->getParent() : nullptr);
    if (const SaveFaceView::ListCategory* category = getListCategory(getIconStyle()); view && category)
        view->onPutOn(this, *category);
}
