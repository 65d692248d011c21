#pragma once

#include "wardrobe/MAKE_UP_LIST.h"
#include "wardrobe/SaveFaceView.h"

class MakeUpListView;
class MakeUpToolView;

// The make-up step: the girl's face large ("makeup.csb"), the paged tool bar of painting tools and the list
// of variants at the right edge. The face is captured by the scene switch when the step is left.
class MakeUpView : public SaveFaceView {
public:
    static MakeUpView* create();

    void onRun() override;
    // Forwards to the list.
    void onAddList(MAKE_UP_LIST category);
    // Rebuilds the eyes in "face/yanjing" from ZelkData.
    void addYanJing(bool withEffect);
    // Rebuilds the hair in "toufa" and "toufahou" from ZelkData.
    void addTouFa(bool withEffect);
    // Takes the hair off this scene's picture only; ZelkData keeps what later scenes show.
    void removeTouFa();

    // Children of the view, set in onRun; not owned.
    [[nodiscard]] MakeUpListView* getListView() const { return m_listView; }
    [[nodiscard]] MakeUpToolView* getToolView() const { return m_toolView; }

private:
    MakeUpListView* m_listView = nullptr;
    MakeUpToolView* m_toolView = nullptr;
};
