#pragma once

#include "wardrobe/WardrobeBarView.h"

// The bar of category buttons of the dress-up step ("dressup_ui.csb"): a tap opens the list of that
// category and marks its button; the buttons are never dragged.
class DressUpToolView : public WardrobeBarView {
public:
    DressUpToolView() : WardrobeBarView("dressup_ui.csb") {}

    static DressUpToolView* create();

protected:
    [[nodiscard]] std::optional<int> getButtonList(const std::string& name) const override;
    [[nodiscard]] bool isFootwear(int category) const override;
};
