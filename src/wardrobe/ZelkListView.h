#pragma once

#include "fw/base/RefPtr.h"
#include "fw/ui/TableView.h"
#include "tools/ZelkDropView.h"
#include "wardrobe/LIST_DIRECTION.h"
#include "wardrobe/ZelkListIconView.h"

#include <string>
#include <vector>

// The scrolling list of item icons at the edge of a wardrobe step: owns the icons, gives the table view one
// cell per icon, and turns each gesture on it into a scroll, a tap on an icon or (when the subclass allows
// it) a drag of the icon out of the list. Its touches rank by scene-graph order, so that anything drawn
// above the list (the collection album, pop-ups) is served first. It also slides itself in and out.
class ZelkListView : public ZelkDropView, public fw::TableViewDataSource, public fw::TableViewDelegate {
public:
    using Icons = std::vector<fw::RefPtr<ZelkListIconView>>;

    // The items of one category: numbers 1 … count, pictures `picture` n ".png", all under one lock name.
    struct ItemRange {
        int count;
        const char* picture;
        const char* iconName;
    };

    // The move, in window points, past which a gesture drags the touched icon out.
    static constexpr float kDropDistance = 60.0f;

    ZelkListView();
    ~ZelkListView() override;
    // Registers the list's touch listener and keeps the UI node's position as the shown position.
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;
    void onTouchCancelled(fw::Touch* touch, fw::Event* event) override;

    // Drag-out hooks of the subclasses; nothing here.
    virtual void onDropListBegan(fw::Touch* touch);
    virtual void onDropListMoved(fw::Touch* touch);
    virtual void onDropListEnded(fw::Touch* touch);

    void scrollViewDidScroll(fw::ScrollView* view) override;
    void scrollViewDidZoom(fw::ScrollView* view) override;
    fw::Size tableCellSizeForIndex(fw::TableView* table, std::size_t idx) override;
    fw::TableViewCell* tableCellAtIndex(fw::TableView* table, std::size_t idx) override;
    std::size_t numberOfCellsInTableView(fw::TableView* table) override;
    void tableCellTouched(fw::TableView* table, fw::TableViewCell* cell) override;

    [[nodiscard]] virtual bool getIsDroped() const;
    virtual void setIsDroped(bool droped);

    // Replaces the icon set with `icons` and builds a new table view for it under the UI node's "quyu".
    void addIconView(Icons icons, LIST_DIRECTION direction);
    // Slides the list in (true) or out (false, by the width or height of the UI node's "bg").
    void onListVisible(bool visible);
    // Reloads the cells and runs the list from its end back to its start in 0.5 s.
    void onRunEndSlideStart();
    // The icon set of a category: the clear icon ("clear.png", number 0, no lock name), then the range's
    // items, all of style `style` and of this list; each made by `create`.
    template <class Icon> [[nodiscard]] Icons makeIcons(int style, const ItemRange& items) {
        return makeIcons(style, items, []() -> ZelkListIconView* { return Icon::create(); });
    }
    // Shows `icons` as a vertical list sliding in and running back from its end to its start.
    void onShowIcons(Icons icons);
    // The size of cell `index`: at least 100 points along the list, the width (or height) of "quyu" across.
    [[nodiscard]] fw::Size getIconSize(std::size_t index) const;

    [[nodiscard]] fw::TableView* getTableView() const { return m_tableView.get(); }
    [[nodiscard]] const Icons& getIcons() const { return m_icons; }
    [[nodiscard]] ZelkListIconView* getTouchedIcon() const { return m_touchedIcon; }
    [[nodiscard]] bool getIsDragging() const { return m_dragging; }
    [[nodiscard]] LIST_DIRECTION getDirection() const { return m_direction; }
    [[nodiscard]] const fw::Vec2& getShownPosition() const { return m_shownPosition; }

protected:
    // The drag-out of the lists whose items go onto the character: a copy of the touched icon's picture
    // follows the finger; on release the touched icon alone is marked, its copy hides, its onClick runs (a
    // drop anywhere counts) and the copy returns to the list.
    void onDropTouchedIconBegan(fw::Touch* touch);
    void onDropTouchedIconEnded(fw::Touch* touch);

private:
    [[nodiscard]] Icons makeIcons(int style, const ItemRange& items, ZelkListIconView* (*create)());
    [[nodiscard]] fw::Node* getRegion() const;
    [[nodiscard]] bool isDropGesture(const fw::Vec2& location) const;
    void endGesture(fw::Touch* touch, fw::Event* event, bool cancelled);

    // A child of "quyu"; retained so that the table never outlives its data source unseen.
    fw::RefPtr<fw::TableView> m_tableView;
    Icons m_icons;
    fw::Vec2 m_shownPosition;
    fw::Vec2 m_touchDown;
    bool m_dragging = false;
    LIST_DIRECTION m_direction = LIST_VERTICAL;
    // Not owned: one of m_icons.
    ZelkListIconView* m_touchedIcon = nullptr;
    bool m_isDroped = false;
};
