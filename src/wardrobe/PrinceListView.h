#pragma once

#include "wardrobe/PRINCE_LIST.h"
#include "wardrobe/ZelkListView.h"

// The list of items of the prince step ("prince_list.csb"): one category at a time; an item is tapped or
// dragged out, and a drop anywhere puts it on.
class PrinceListView : public ZelkListView {
public:
    static PrinceListView* create();

    void onRun() override;
    // Rebuilds the list of `category`, also for the one already shown; nothing for a value that is no list.
    void onAddList(PRINCE_LIST category);
    void onDropListBegan(fw::Touch* touch) override;
    void onDropListMoved(fw::Touch* touch) override;
    void onDropListEnded(fw::Touch* touch) override;
};
