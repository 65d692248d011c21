#pragma once

#include "wardrobe/WardrobeBarView.h"

// The bar of category buttons of the prince step ("prince_ui.csb"): a tap opens the list of that category
// and marks its button; the buttons are never dragged.
class PrinceToolView : public WardrobeBarView {
public:
    PrinceToolView() : WardrobeBarView("prince_ui.csb") {}

    static PrinceToolView* create();

protected:
    [[nodiscard]] std::optional<int> getButtonList(const std::string& name) const override;
    [[nodiscard]] bool isFootwear(int category) const override;
};
