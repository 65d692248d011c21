#pragma once

#include "wardrobe/PRINCE_LIST.h"
#include "wardrobe/WardrobeListView.h"

// The list of items of the prince step ("prince_list.csb"): one category at a time; an item is tapped or
// dragged out, and a drop anywhere puts it on.
class PrinceListView : public WardrobeListView {
public:
    PrinceListView() : WardrobeListView("prince_list.csb") {}

    static PrinceListView* create();

    // Rebuilds the list of `category`, also for the one already shown; nothing for a value that is no list.
    void onAddList(PRINCE_LIST category) { onAddCategory(category); }

protected:
    [[nodiscard]] ItemRange getListItems(int category) const override;
    [[nodiscard]] Icons makeCategoryIcons(int category, const ItemRange& items) override;
};
