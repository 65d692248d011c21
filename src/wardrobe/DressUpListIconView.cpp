#include "wardrobe/DressUpListIconView.h"

#include "frame/ZelkData.h"
#include "fw/scene/Sprite.h"
#include "wardrobe/DRESS_UP_LIST.h"
#include "wardrobe/DressUpListView.h"
#include "wardrobe/DressUpView.h"

namespace {

using Setter = void (ZelkData::*)(int);
using Operation = void (SaveFaceView::*)(bool, ZelkListIconView*, const fw::Vec2&);

struct ItemCategory {
    Setter setter;
    // What the clear icon stores.
    int clearValue;
    Operation operation;
};

const ItemCategory* getItemCategory(int style) {
    static const ItemCategory kCategories[] = {
        {&ZelkData::setTouFa, 1, &SaveFaceView::addTouFa},
        {&ZelkData::setTouShi, 0, &SaveFaceView::addTouShi},
        {&ZelkData::setXiangLian, 0, &SaveFaceView::addXiangLian},
        {&ZelkData::setErHuan, 0, &SaveFaceView::addErHuan},
        {&ZelkData::setLianYiQun, 1, &SaveFaceView::addLianYiQun},
        {&ZelkData::setXieZi, 1, &SaveFaceView::addXieZi},
        {&ZelkData::setWaZi, 0, &SaveFaceView::addWaZi},
        {&ZelkData::setShouChi, 0, &SaveFaceView::addShouChi},
    };
    if (style < DRESS_UP_TOUFA || style > DRESS_UP_SHOUCHI) return nullptr;
    return &kCategories[style - DRESS_UP_TOUFA];
}

fw::Vec2 toWorld(const fw::Node* node) {
    const fw::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

} // namespace

DressUpListIconView* DressUpListIconView::create() {
    return fw::makeAutoreleased<DressUpListIconView>();
}

void DressUpListIconView::onClick() {
    auto* list = dynamic_cast<DressUpListView*>(getListView());
    auto* view = dynamic_cast<DressUpView*>(list ? list->getParent() : nullptr);
    const ItemCategory* category = getItemCategory(getIconStyle());
    if (!view || !category) return;
    ZelkData* data = ZelkData::getInstance();
    const int n = getIconNum();
    if (n != 0) {
        const fw::Sprite* copy = list->getDropingView();
        const fw::Vec2 from = copy ? toWorld(copy) : toWorld(this);
        (data->*category->setter)(n);
        (view->*category->operation)(true, this, from);
    } else {
        (data->*category->setter)(category->clearValue);
        (view->*category->operation)(false, nullptr, fw::Vec2());
    }
}
