/*
 * Translates the button names of the prince's bar into list categories and tells the base class
 * which categories are footwear.
 */
#include "wardrobe/PrinceToolView.h"

#include "wardrobe/PRINCE_LIST.h"

PrinceToolView* PrinceToolView::create() {
    return fw::makeAutoreleased<PrinceToolView>();
}

std::optional<int> PrinceToolView::getButtonList(const std::string& name) const {
    if (name == "toufa") return PRINCE_TOUFA;
    if (name == "toushi") return PRINCE_TOUSHI;
    if (name == "shangyi") return PRINCE_SHANGYI;
    if (name == "xiayi") return PRINCE_XIAYI;
    if (name == "xiezi") return PRINCE_XIEZI;
    if (name == "jinxiayi") return PRINCE_JINXIAYI;
    if (name == "changxiezi") return PRINCE_CHANGXIEZI;
    if (name == "shouchi") return PRINCE_SHOUCHI;
    // An unknown name gives an empty optional, not 0, so it can't be taken for a category.
    return std::nullopt;
}

bool PrinceToolView::isFootwear(int category) const {
    return category == PRINCE_XIEZI || category == PRINCE_CHANGXIEZI;
}
