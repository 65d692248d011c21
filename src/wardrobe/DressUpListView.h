#pragma once

#include "wardrobe/DRESS_UP_LIST.h"
#include "wardrobe/ZelkListView.h"

// The list of items of the dress-up step ("dressup_list.csb"): one category at a time; an item is tapped or
// dragged out, and a drop anywhere puts it on.
class DressUpListView : public ZelkListView {
public:
    static DressUpListView* create();

    void onRun() override;
    // Rebuilds the list of `category`, also for the one already shown; nothing for a value that is no list.
    void onAddList(DRESS_UP_LIST category);
    void onDropListBegan(fw::Touch* touch) override;
    void onDropListMoved(fw::Touch* touch) override;
    void onDropListEnded(fw::Touch* touch) override;
};
