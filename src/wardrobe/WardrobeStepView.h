#pragma once

#include "frame/ALIGNTYPE.h"
#include "wardrobe/SaveFaceView.h"

class WardrobeBarView;
class WardrobeHandleView;
class WardrobeListView;

// A dress-up or prince step: the figure full length, the bar of category buttons at the bottom, the handle
// that slides the bar away and the list of items at the right edge.
class WardrobeStepView : public SaveFaceView {
public:
    // Forwards to the list.
    void onAddCategory(int category);

    // Children of the view, set in onLoadStep; not owned.
    [[nodiscard]] WardrobeListView* getListView() const { return m_listView; }
    [[nodiscard]] WardrobeBarView* getToolView() const { return m_toolView; }
    [[nodiscard]] WardrobeHandleView* getTool1View() const { return m_tool1View; }

protected:
    // Loads `layout` (placed by `align`, small scale) and its background `background`, then makes and adds
    // the bar and the handle (both at the closed height, the handle opening) and the list, hidden.
    template <class Bar, class Handle, class List>
    void onLoadStep(const char* layout, ALIGNTYPE align, const char* background) {
        onLoadLayouts(layout, align, background);
        WardrobeBarView* bar = Bar::create();
        WardrobeHandleView* handle = Handle::create();
        WardrobeListView* list = List::create();
        onAddBars(bar, handle, list);
    }

private:
    void onLoadLayouts(const char* layout, ALIGNTYPE align, const char* background);
    // Any of them may be null.
    void onAddBars(WardrobeBarView* bar, WardrobeHandleView* handle, WardrobeListView* list);

    WardrobeListView* m_listView = nullptr;
    WardrobeBarView* m_toolView = nullptr;
    WardrobeHandleView* m_tool1View = nullptr;
};
