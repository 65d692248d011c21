#pragma once

#include "wardrobe/DRESS_UP_LIST.h"
#include "wardrobe/WardrobeListView.h"

// The list of items of the dress-up step ("dressup_list.csb"): one category at a time; an item is tapped or
// dragged out, and a drop anywhere puts it on.
class DressUpListView : public WardrobeListView {
public:
    DressUpListView() : WardrobeListView("dressup_list.csb") {}

    static DressUpListView* create();

    // Rebuilds the list of `category`, also for the one already shown; nothing for a value that is no list.
    void onAddList(DRESS_UP_LIST category) { onAddCategory(category); }

protected:
    [[nodiscard]] ItemRange getListItems(int category) const override;
    [[nodiscard]] Icons makeCategoryIcons(int category, const ItemRange& items) override;
};
