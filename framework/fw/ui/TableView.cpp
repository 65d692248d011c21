/*
 * Shows a long list of cells while attaching only those in or next to the view. reloadData asks
 * the data source for all cell sizes and stores their running sum in m_cellStarts;
 * layoutVisibleCells searches that table after a reload, scroll or zoom, recycles cells that left
 * and requests those that came in. Recycled cells wait in m_freeCells until dequeueCell hands them
 * out again. While m_layingOut is set, further layouts are skipped and reloads are postponed. The
 * touch handlers add highlighting and taps to the scroll view's tracking.
 */
#include "fw/ui/TableView.h"

#include "fw/base/Log.h"
#include "fw/events/Touch.h"

#include <algorithm>

namespace fw {

TableView::TableView() = default;

TableView::~TableView() = default;

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return makeAutoreleasedWith<TableView>(&TableView::initWithDataSource, dataSource, viewSize);
}

bool TableView::init() {
    return initWithDataSource(nullptr, Size());
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!ScrollView::initWithViewSize(viewSize, nullptr)) return false;
    // The base version is named because this class's setDirection would reload before the data
    // source is set.
    ScrollView::setDirection(ScrollDirection::Vertical);
    m_dataSource = dataSource;
    reloadData();
    return true;
}

TableViewDelegate* TableView::getTableDelegate() const {
    // Gives null for a delegate that handles scrolling only; table notifications are then skipped.
    return dynamic_cast<TableViewDelegate*>(getDelegate());
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    if (dataSource == m_dataSource) return;
    m_dataSource = dataSource;
    reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    reloadData();
}

void TableView::setDirection(ScrollDirection direction) {
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    reloadData();
}

void TableView::setViewSize(const Size& size) {
    if (size == getViewSize()) return;
    ScrollView::setViewSize(size);
    // During initialisation this can run before the data source is set, and the table is then laid
    // out empty.
    if (getContainer()) reloadData();
}

void TableView::reloadData() {
    if (m_layingOut) {
        // Asked for by the data source or the delegate from inside a layout: done once that layout ends.
        m_reloadRequested = true;
        return;
    }
    Node* container = getContainer();
    if (!container) return;
    RefPtr<TableView> keep(this);
    m_layingOut = true;
    // The highlight is dropped before the cells are recycled and the indexes lose their meaning.
    forgetTouchedCell();
    while (!m_cellsInUse.empty())
        recycleCell(m_cellsInUse.begin()->first);

    m_cellCount = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    // Holds one entry more than there are cells: lengths 40, 60 and 50 give 0, 40, 100, 150. Entry
    // i is where cell i starts, and the last is the total.
    m_cellStarts.assign(1, 0.0f);
    m_cellStarts.reserve(m_cellCount + 1);
    for (std::size_t i = 0; i < m_cellCount; ++i) {
        Size size = m_dataSource->tableCellSizeForIndex(this, i);
        float length = isHorizontal() ? size.width : size.height;
        // Negative lengths count as zero, so the starts never decrease, which the binary searches
        // depend on.
        m_cellStarts.push_back(m_cellStarts.back() + std::max(0.0f, length));
    }
    const float total = m_cellStarts.back();

    Vec2 offset = getContentOffset();
    // Remembers how far the view is scrolled from the top. In a view 200 high, content growing
    // from 500 to 700 moves the lowest offset from -300 to -500; an offset of -250 is 50 from the
    // top and becomes -450, so the same rows stay in sight.
    float fromTop = offset.y - minContainerOffset().y;
    const Size& view = getViewSize();
    ScrollView::setContentSize(isHorizontal() ? Size(total, view.height) : Size(view.width, total));
    Vec2 next = offset;
    if (!isHorizontal() && m_fillOrder == VerticalFillOrder::TopDown)
        next.y = minContainerOffset().y + fromTop;
    next = clampOffset(next);
    // The position is set directly, since moveContainer would notify the delegate before the cells
    // are in place.
    container->setPosition(next);
    // Must be cleared first, because layoutVisibleCells returns at once while it is set. That call
    // also carries out a reload requested during the measuring above.
    m_layingOut = false;

    layoutVisibleCells();
    // The base version is enough here, as the cells have just been laid out.
    if (next != offset) ScrollView::onScroll();
}

float TableView::fillDistance(const Vec2& containerPoint) const {
    if (isHorizontal()) return containerPoint.x;
    if (m_fillOrder == VerticalFillOrder::BottomUp) return containerPoint.y;
    // Top-down tables count from the upper edge while y grows upwards: in content 500 high, y =
    // 480 is distance 20.
    return getContentSize().height - containerPoint.y;
}

std::size_t TableView::indexForDistance(float distance) const {
    // The negated comparison also rejects NaN. The end of the last cell is outside the table.
    if (m_cellCount == 0 || !(distance >= 0.0f) || distance >= m_cellStarts.back()) return kInvalidIndex;
    auto after =
        std::upper_bound(m_cellStarts.begin(), m_cellStarts.begin() + std::ptrdiff_t(m_cellCount), distance);
    // Finds the last cell starting at or before the distance. With starts 0, 40, 100, a distance
    // of 40 finds the entry 100 at position 2 and gives cell 1. The first start is 0, so the
    // subtraction cannot go below zero.
    return std::min(m_cellCount - 1, static_cast<std::size_t>(after - m_cellStarts.begin()) - 1);
}

std::size_t TableView::indexFromOffset(const Vec2& containerPoint) const {
    const Size& content = getContentSize();
    float across = isHorizontal() ? containerPoint.y : containerPoint.x;
    float acrossLength = isHorizontal() ? content.height : content.width;
    if (!(across >= 0.0f) || across > acrossLength) return kInvalidIndex;
    return indexForDistance(fillDistance(containerPoint));
}

std::size_t TableView::indexAtLocation(const Vec2& windowPoint) const {
    // Cells attached beyond the view's edge cannot be hit.
    if (!getContainer() || !containsWindowPoint(windowPoint)) return kInvalidIndex;
    return indexFromOffset(getContainer()->convertToNodeSpace(windowPoint));
}

Vec2 TableView::offsetFromIndex(std::size_t idx) const {
    if (idx >= m_cellCount) return {};
    if (isHorizontal()) return {m_cellStarts[idx], 0.0f};
    if (m_fillOrder == VerticalFillOrder::BottomUp) return {0.0f, m_cellStarts[idx]};
    // A cell is placed by its lower edge, which in a top-down table is where the next cell starts.
    // In content 150 high, a first cell of length 40 sits at y = 110.
    return {0.0f, getContentSize().height - m_cellStarts[idx + 1]};
}

TableViewCell* TableView::cellAtIndex(std::size_t idx) const {
    auto it = m_cellsInUse.find(idx);
    return it == m_cellsInUse.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::getCellsInUse() const {
    std::vector<TableViewCell*> cells;
    cells.reserve(m_cellsInUse.size());
    for (const auto& entry : m_cellsInUse)
        cells.push_back(entry.second.get());
    return cells;
}

TableViewCell* TableView::dequeueCell() {
    if (m_freeCells.empty()) return nullptr;
    RefPtr<TableViewCell> cell = m_freeCells.front();
    m_freeCells.pop_front();
    // The extra reference is given to the autorelease pool, so the cell outlives the local RefPtr
    // and the caller gets a plain pointer that it need not release.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

void TableView::layoutVisibleCells() {
    Node* container = getContainer();
    if (m_layingOut || !container) return;
    RefPtr<TableView> keep(this);
    m_layingOut = true;

    // The view rectangle in the container's space, as distances along the table.
    std::size_t first = kInvalidIndex;
    std::size_t last = kInvalidIndex;
    const float scaleX = container->getScaleX();
    const float scaleY = container->getScaleY();
    // A zero scale would divide by zero below; no range is set and the attached cells are
    // recycled.
    if (m_cellCount > 0 && scaleX != 0.0f && scaleY != 0.0f) {
        const Vec2 offset = getContentOffset();
        const Size& view = getViewSize();
        // The view's corners are brought into the container's unscaled space. With offset y =
        // -300, a view 200 high and scale 1 they lie at y = 300 and 500. In top-down content 500
        // high these are distances 200 and 0, so min and max put them in order.
        Vec2 low((0.0f - offset.x) / scaleX, (0.0f - offset.y) / scaleY);
        Vec2 high((view.width - offset.x) / scaleX, (view.height - offset.y) / scaleY);
        float from = std::min(fillDistance(low), fillDistance(high));
        float to = std::max(fillDistance(low), fillDistance(high));
        const float total = m_cellStarts.back();
        // A bounce can carry the content right out of view, and then no cell is needed.
        if (to > 0.0f && from < total) {
            first = indexForDistance(std::max(0.0f, from));
            // lower_bound leaves out a cell that starts exactly at the view's end. Because to is
            // above 0, the result is at least 1 and the subtraction holds.
            auto end = std::lower_bound(m_cellStarts.begin(),
                                        m_cellStarts.begin() + std::ptrdiff_t(m_cellCount), to);
            std::size_t lastVisible = static_cast<std::size_t>(end - m_cellStarts.begin()) - 1;
            // One cell beyond the view is attached ahead of need.
            last = std::min(m_cellCount - 1, std::max(first, lastVisible) + 1);
        }
    }
    auto inRange = [&](std::size_t idx) { return first != kInvalidIndex && idx >= first && idx <= last; };

    // Indexes are collected first, as recycleCell erases from the map this loop walks.
    std::vector<std::size_t> leaving;
    for (const auto& entry : m_cellsInUse)
        if (!inRange(entry.first)) leaving.push_back(entry.first);
    // Recycling precedes the requests below, so the data source can reuse these cells at once.
    for (std::size_t idx : leaving)
        recycleCell(idx);

    if (first != kInvalidIndex && m_dataSource) {
        for (std::size_t idx = first; idx <= last && idx < m_cellCount; ++idx) {
            if (m_cellsInUse.count(idx)) continue;
            // A null cell leaves a gap, and the index is requested again at the next layout.
            if (TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx)) placeCell(cell, idx);
        }
    }
    trimQueue();
    m_layingOut = false;

    if (m_reloadRequested) {
        // Cleared before reloading, so one request leads to one reload.
        m_reloadRequested = false;
        reloadData();
    }
}

void TableView::placeCell(TableViewCell* cell, std::size_t idx) {
    // Keeps the cell alive while it is taken out of the queue, the map or its old parent.
    RefPtr<TableViewCell> keep(cell);
    // A cell handed back without dequeueCell, or one still showing another index, moves here.
    m_freeCells.erase(std::remove(m_freeCells.begin(), m_freeCells.end(), keep), m_freeCells.end());
    for (auto it = m_cellsInUse.begin(); it != m_cellsInUse.end(); ++it)
        if (it->second == keep && it->first != idx) {
            m_cellsInUse.erase(it);
            break;
        }
    Node* container = getContainer();
    cell->setIdx(idx);
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != container) {
        // A cell already in the container is just moved. One coming from elsewhere is detached
        // without cleanup, so its actions survive.
        if (cell->getParent()) cell->removeFromParent(Cleanup::No);
        container->addChild(cell);
    }
    m_cellsInUse[idx] = keep;
}

void TableView::recycleCell(std::size_t idx) {
    auto it = m_cellsInUse.find(idx);
    if (it == m_cellsInUse.end()) return;
    // The map and the container may hold the last references, and the cell is still needed for the
    // queue.
    RefPtr<TableViewCell> cell = it->second;
    m_cellsInUse.erase(it);
    // The delegate hears of the lost highlight before it hears of the recycling, and in both calls
    // the cell is still attached and not yet reset.
    if (m_touchedCell == cell) forgetTouchedCell();
    if (TableViewDelegate* delegate = getTableDelegate()) delegate->tableCellWillRecycle(this, cell.get());
    // Cleanup::No: the cell and what it shows keep their actions for when they are shown again.
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), Cleanup::No);
    cell->reset();
    m_freeCells.push_back(cell);
}

void TableView::trimQueue() {
    // Never more spare cells than it takes to fill the view again.
    const std::size_t keep = std::max<std::size_t>(m_cellsInUse.size(), 1);
    // With 6 cells in use and 9 spare, the 3 that have waited longest are dropped. One spare may
    // stay even when no cell is in use.
    while (m_freeCells.size() > keep)
        m_freeCells.pop_front();
}

void TableView::onScroll() {
    // Cells are laid out before the delegate is told, so it finds those belonging to the new
    // offset.
    layoutVisibleCells();
    ScrollView::onScroll();
}

void TableView::onZoom() {
    layoutVisibleCells();
    ScrollView::onZoom();
}

void TableView::forgetTouchedCell() {
    if (!m_touchedCell) return;
    // The member is emptied before the delegate runs, so a nested call finds nothing to do and the
    // highlight is removed once.
    RefPtr<TableViewCell> cell = std::move(m_touchedCell);
    m_touchedCell = nullptr;
    if (TableViewDelegate* delegate = getTableDelegate()) delegate->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    // The base class refuses a null touch, so the pointer can be used below.
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    RefPtr<TableView> keep(this);
    // A new touch may take over from one still tracked, whose highlight must go first.
    forgetTouchedCell();
    std::size_t idx = indexAtLocation(touch->getLocation());
    if (TableViewCell* cell = idx == kInvalidIndex ? nullptr : cellAtIndex(idx)) {
        m_touchedCell = cell;
        if (TableViewDelegate* delegate = getTableDelegate()) delegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    if (!isTrackingTouch(touch)) return;
    RefPtr<TableView> keep(this);
    ScrollView::onTouchMoved(touch, event);
    // Past the threshold the gesture is a scroll and can no longer end as a tap.
    if (isTouchMoved()) forgetTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isTrackingTouch(touch)) return;
    RefPtr<TableView> keep(this);
    ScrollView::onTouchEnded(touch, event);
    // Read after the base call, because the last move may have recycled the cell and cleared the
    // member.
    RefPtr<TableViewCell> cell = m_touchedCell;
    // The unhighlight handler may reload the table, so the test below checks that this cell still
    // shows its index before reporting a tap.
    forgetTouchedCell();
    // The delegate runs last: it may reload or remove the table.
    if (cell && !isTouchMoved() && cellAtIndex(cell->getIdx()) == cell.get())
        if (TableViewDelegate* delegate = getTableDelegate()) delegate->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    if (!isTrackingTouch(touch)) return;
    RefPtr<TableView> keep(this);
    // The base call ends in cancelTouchTracking, which would drop the highlight too; the second
    // attempt then finds none.
    forgetTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

void TableView::cancelTouchTracking() {
    RefPtr<TableView> keep(this);
    // The highlight goes before the base class settles the content, which may start a bounce.
    forgetTouchedCell();
    ScrollView::cancelTouchTracking();
}

} // namespace fw
