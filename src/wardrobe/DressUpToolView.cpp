/*
 * Translates the button names of the dress-up bar into list categories by exact comparison; a name
 * outside the table gives no category.
 */
#include "wardrobe/DressUpToolView.h"

#include "wardrobe/DRESS_UP_LIST.h"

DressUpToolView* DressUpToolView::create() {
    return fw::makeAutoreleased<DressUpToolView>();
}

std::optional<int> DressUpToolView::getButtonList(const std::string& name) const {
    if (name == "toufa") return DRESS_UP_TOUFA;
    if (name == "toushi") return DRESS_UP_TOUSHI;
    if (name == "xianglian") return DRESS_UP_XIANGLIAN;
    if (name == "erhuan") return DRESS_UP_ERHUAN;
    if (name == "lianyiqun") return DRESS_UP_LIANYIQUN;
    if (name == "wazi") return DRESS_UP_WAZI;
    if (name == "xiezi") return DRESS_UP_XIEZI;
    if (name == "shouchi") return DRESS_UP_SHOUCHI;
    return std::nullopt;
}

// DRESS_UP_WAZI does not count as footwear here; DRESS_UP_XIEZI alone does.
bool DressUpToolView::isFootwear(int category) const {
    return category == DRESS_UP_XIEZI;
}
