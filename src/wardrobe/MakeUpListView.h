#pragma once

#include "wardrobe/MAKE_UP_LIST.h"
#include "wardrobe/ZelkListView.h"

// The list of variants of the make-up step ("makeup_list.csb"): one category at a time; its icons are only
// tapped, never dragged out.
class MakeUpListView : public ZelkListView {
public:
    static MakeUpListView* create();

    void onRun() override;
    // Shows the list of `category`, or slides the list out for MAKE_UP_NONE (and any value that is no
    // list); the category already shown is not rebuilt.
    void onAddList(MAKE_UP_LIST category);

    [[nodiscard]] MAKE_UP_LIST getCurrentList() const { return m_currentList; }

private:
    MAKE_UP_LIST m_currentList = MAKE_UP_NONE;
};
