/*
 * Answers a tap on a category button: marks the button, opens its list through the parent
 * DressUpView and, for the shoes, closes the bar. The button's node name is the link between the
 * layout and DRESS_UP_LIST, so renaming a node in one place breaks the tap.
 */
#include "wardrobe/DressUpToolView.h"

#include "wardrobe/DRESS_UP_LIST.h"
#include "wardrobe/DressUpTool1View.h"
#include "wardrobe/DressUpView.h"
#include "wardrobe/WardrobeBars.h"

#include <optional>
#include <string>

namespace {

// The whole name must match. For any other name the result is empty, and onToolClick then marks
// the button without opening a list.
std::optional<DRESS_UP_LIST> getButtonList(const std::string& name) {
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

} // namespace

DressUpToolView* DressUpToolView::create() {
    return fw::makeAutoreleased<DressUpToolView>();
}

void DressUpToolView::onRun() {
    WardrobeBars::onLoadBar(*this, "dressup_ui.csb");
}

// The bar already played the click sound for this tap.
void DressUpToolView::onToolClick(fw::Touch*) {
    fw::Node* click = getClickNode();
    if (!click) return;
    onInitTool();
    WardrobeBars::onMarkButton(getToolGroups(), click);

    auto* view = dynamic_cast<DressUpView*>(getParent());
    const std::optional<DRESS_UP_LIST> list = getButtonList(click->getName());
    if (!view || !list) return;
    // The list is opened before the bars close, so that onClose with keepList true finds the list
    // that has to stay.
    view->onAddList(*list);
    // The shoes want her feet in view: the bars go down, the list stays.
    if (*list == DRESS_UP_XIEZI && view->getTool1View()) view->getTool1View()->onClose(true);
}
