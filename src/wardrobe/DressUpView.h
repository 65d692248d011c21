#pragma once

#include "wardrobe/DRESS_UP_LIST.h"
#include "wardrobe/SaveFaceView.h"

class DressUpListView;
class DressUpTool1View;
class DressUpToolView;

// The dress-up step: the girl full length with the face made up before ("dressup.csb"), the bar of category
// buttons at the bottom, the handle that slides the bar away and the list of items at the right edge.
class DressUpView : public SaveFaceView {
public:
    static DressUpView* create();

    void onRun() override;
    // Forwards to the list.
    void onAddList(DRESS_UP_LIST category);

    // Children of the view, set in onRun; not owned.
    [[nodiscard]] DressUpListView* getListView() const { return m_listView; }
    [[nodiscard]] DressUpToolView* getToolView() const { return m_toolView; }
    [[nodiscard]] DressUpTool1View* getTool1View() const { return m_tool1View; }

private:
    DressUpListView* m_listView = nullptr;
    DressUpToolView* m_toolView = nullptr;
    DressUpTool1View* m_tool1View = nullptr;
};
