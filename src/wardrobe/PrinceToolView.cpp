/*
 * Turns a tap on a category button into an open list: the tapped node is marked, its name is
 * mapped to a category, and the parent PrinceView forwards that to its list. For both kinds of
 * boots it also closes the bars through the handle.
 */
#include "wardrobe/PrinceToolView.h"

#include "wardrobe/PRINCE_LIST.h"
#include "wardrobe/PrinceTool1View.h"
#include "wardrobe/PrinceView.h"
#include "wardrobe/WardrobeBars.h"

#include <optional>
#include <string>

namespace {

// The strings must match the node names in the bar's scene. An unknown name gives nullopt, so it
// can't be mistaken for a category.
std::optional<PRINCE_LIST> getButtonList(const std::string& name) {
    if (name == "toufa") return PRINCE_TOUFA;
    if (name == "toushi") return PRINCE_TOUSHI;
    if (name == "shangyi") return PRINCE_SHANGYI;
    if (name == "xiayi") return PRINCE_XIAYI;
    if (name == "xiezi") return PRINCE_XIEZI;
    if (name == "jinxiayi") return PRINCE_JINXIAYI;
    if (name == "changxiezi") return PRINCE_CHANGXIEZI;
    if (name == "shouchi") return PRINCE_SHOUCHI;
    return std::nullopt;
}

} // namespace

PrinceToolView* PrinceToolView::create() {
    return fw::makeAutoreleased<PrinceToolView>();
}

void PrinceToolView::onRun() {
    WardrobeBars::onLoadBar(*this, "prince_ui.csb");
}

// The bar already played the click sound for this tap.
void PrinceToolView::onToolClick(fw::Touch*) {
    fw::Node* click = getClickNode();
    if (!click) return;
    onInitTool();
    WardrobeBars::onMarkButton(getToolGroups(), click);

    auto* view = dynamic_cast<PrinceView*>(getParent());
    const std::optional<PRINCE_LIST> list = getButtonList(click->getName());
    // Checked after marking, so a button with an unknown name is still marked but opens no list.
    if (!view || !list) return;
    view->onAddList(*list);
    // Boots want his feet in view: the bars go down, the list stays.
    if ((*list == PRINCE_XIEZI || *list == PRINCE_CHANGXIEZI) && view->getTool1View())
        view->getTool1View()->onClose(true);
}
