#pragma once

#include "wardrobe/ZelkListView.h"

// The list of items of a dress-up or prince step: one category at a time; an item is tapped or dragged out,
// and a drop anywhere puts it on.
class WardrobeListView : public ZelkListView {
public:
    void onRun() override;
    // Rebuilds the list of `category`, also for the one already shown; nothing for a value that is no list.
    void onAddCategory(int category);
    void onDropListBegan(fw::Touch* touch) override;
    void onDropListMoved(fw::Touch* touch) override;
    void onDropListEnded(fw::Touch* touch) override;

protected:
    explicit WardrobeListView(const char* layout) : m_layout(layout) {}

    // The items of a category; a count of 0 for a value that is no category.
    [[nodiscard]] virtual ItemRange getListItems(int category) const = 0;
    // The icons of a category (makeIcons with the step's icon class).
    [[nodiscard]] virtual Icons makeCategoryIcons(int category, const ItemRange& items) = 0;

private:
    const char* m_layout;
};
