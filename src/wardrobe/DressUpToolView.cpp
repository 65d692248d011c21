#include "wardrobe/DressUpToolView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkReaderManager.h"
#include "wardrobe/DRESS_UP_LIST.h"
#include "wardrobe/DressUpTool1View.h"
#include "wardrobe/DressUpView.h"

#include <optional>
#include <string>

namespace {

constexpr float kSelectedScale = 1.15f;
constexpr fw::Color3B kSelectedTint{166, 166, 166};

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
    if (fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio(
            "dressup_ui.csb", ALIGN_CENTER_BOTTOM, SCALE_FULL_X, kDesignWidth, kDesignHeight)) {
        setUINode(ui);
        addChild(ui);
    }
}

// The bar already played the click sound for this tap.
void DressUpToolView::onToolClick(fw::Touch*) {
    fw::Node* click = getClickNode();
    if (!click) return;
    onInitTool();
    for (fw::Node* group : getToolGroups()) {
        for (fw::Node* button : group->getChildren()) {
            button->setScale(1.0f);
            button->setColor(fw::Color3B::white());
        }
    }
    click->setScale(kSelectedScale);
    click->setColor(kSelectedTint);

    auto* view = dynamic_cast<DressUpView*>(getParent());
    const std::optional<DRESS_UP_LIST> list = getButtonList(click->getName());
    if (!view || !list) return;
    view->onAddList(*list);
    // The shoes want her feet in view: the bars go down, the list stays.
    if (*list == DRESS_UP_XIEZI && view->getTool1View()) view->getTool1View()->onClose(true);
}
