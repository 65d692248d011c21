#pragma once

#include "fw/ui/ScrollView.h"
#include "fw/ui/TableViewCell.h"

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

namespace fw {

class TableView;

// Supplies a table view's cells. Sizes are asked for every index at each reload, cells only for the indices
// that come into view.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::size_t numberOfCellsInTableView(TableView* table) = 0;
    virtual Size tableCellSizeForIndex(TableView* table, std::size_t idx) = 0;
    // The cell that shows `idx`: a new one, or one taken back with table->dequeueCell(). Null leaves the
    // place empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, std::size_t idx) = 0;
};

// Hears about taps on a table view's cells, besides its scrolling.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A finger went down on the cell and lifted without scrolling.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // The finger is down on the cell; unhighlight follows when the gesture scrolls, ends or is given up.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    // The cell scrolled out of view (or the table is reloading) and goes to the reuse queue.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

// Which end of a vertical table the first cell sits at.
enum class VerticalFillOrder { TopDown, BottomUp };

// A scroll view that shows a list of cells in one direction: vertical tables stack them from the top (or the
// bottom), horizontal ones from the left. Only the cells in view and the one after them are attached; the
// others wait in a reuse queue. A direction of Both lays the cells out vertically.
class TableView : public ScrollView {
public:
    static constexpr std::size_t kInvalidIndex = TableViewCell::kInvalidIndex;

    TableView();
    ~TableView() override;
    // A vertical, top-down table, laid out at once from the data source (not owned, may be null).
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool init() override;
    bool initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* dataSource);
    [[nodiscard]] TableViewDataSource* getDataSource() const { return m_dataSource; }
    // The delegate given to setDelegate when it is a table delegate, else null.
    [[nodiscard]] TableViewDelegate* getTableDelegate() const;
    void setVerticalFillOrder(VerticalFillOrder order);
    [[nodiscard]] VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }
    void setDirection(ScrollDirection direction) override;
    void setViewSize(const Size& size) override;

    // Asks the data source again for the number and sizes of the cells and for the cells in view. A vertical
    // top-down table keeps its distance from the top, other tables their offset, both clamped into the range.
    void reloadData();
    [[nodiscard]] std::size_t getNumberOfCells() const { return m_cellCount; }
    // The cell that shows `idx` now, or null when no cell in use shows it.
    [[nodiscard]] TableViewCell* cellAtIndex(std::size_t idx) const;
    // The cells in use, by index.
    [[nodiscard]] std::vector<TableViewCell*> getCellsInUse() const;
    // Takes a cell out of the reuse queue; null when the queue is empty.
    TableViewCell* dequeueCell();
    [[nodiscard]] std::size_t getQueuedCellCount() const { return m_freeCells.size(); }

    // The index of the cell at a point of the container's space, or kInvalidIndex beyond the cells.
    [[nodiscard]] std::size_t indexFromOffset(const Vec2& containerPoint) const;
    // The index of the cell under a window point inside the view rectangle, or kInvalidIndex.
    [[nodiscard]] std::size_t indexAtLocation(const Vec2& windowPoint) const;
    // Where cell `idx` is placed in the container (its bottom-left corner).
    [[nodiscard]] Vec2 offsetFromIndex(std::size_t idx) const;

    // The cell the finger went down on in the gesture under way, if it is still a tap candidate.
    [[nodiscard]] TableViewCell* getTouchedCell() const { return m_touchedCell.get(); }
    // Forgets the touched cell, so that the gesture reports no tap.
    void forgetTouchedCell();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void cancelTouchTracking() override;

protected:
    void onScroll() override;
    void onZoom() override;

private:
    [[nodiscard]] bool isHorizontal() const { return getDirection() == ScrollDirection::Horizontal; }
    // Distance of a container point from the edge the first cell starts at, along the table.
    [[nodiscard]] float fillDistance(const Vec2& containerPoint) const;
    [[nodiscard]] std::size_t indexForDistance(float distance) const;
    void layoutVisibleCells();
    void placeCell(TableViewCell* cell, std::size_t idx);
    void recycleCell(std::size_t idx);
    void trimQueue();

    TableViewDataSource* m_dataSource = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::TopDown;
    std::size_t m_cellCount = 0;
    // Start of every cell along the table, plus the total length at the end.
    std::vector<float> m_cellStarts{0.0f};
    std::map<std::size_t, RefPtr<TableViewCell>> m_cellsInUse;
    std::deque<RefPtr<TableViewCell>> m_freeCells;
    RefPtr<TableViewCell> m_touchedCell;
    bool m_layingOut = false;
    bool m_reloadRequested = false;
};

} // namespace fw
