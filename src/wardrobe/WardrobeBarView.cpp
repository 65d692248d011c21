/*
 * Turns a tap on a category button into a marked button and a rebuilt list, which it reaches
 * through the parent step.
 */
#include "wardrobe/WardrobeBarView.h"

#include "wardrobe/WardrobeBars.h"
#include "wardrobe/WardrobeHandleView.h"
#include "wardrobe/WardrobeStepView.h"

void WardrobeBarView::onRun() {
    WardrobeBars::onLoadBar(*this, m_layout);
}

// The bar already played the click sound for this tap.
void WardrobeBarView::onToolClick(fw::Touch*) {
    fw::Node* click = getClickNode();
    if (!click) return;
    onInitTool();
    WardrobeBars::onMarkButton(getToolGroups(), click);

    auto* step = dynamic_cast<WardrobeStepView*>(getParent());
    const std::optional<int> list = getButtonList(click->getName());
    // The marking is already done here, so a button without a category still gets marked but
    // leaves the list alone.
    if (!step || !list) return;
    step->onAddCategory(*list);
    if (isFootwear(*list) && step->getTool1View()) step->getTool1View()->onClose(true);
}
