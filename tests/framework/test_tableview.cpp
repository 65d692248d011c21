/*
 * Drives a scrolling table of cells with a source that supplies the cells and logs what the table
 * asks for and reports. Most tests share a fixture that puts a table of ten equal cells into a
 * small window. They then scroll, reload or send touches, and compare the attached indices, the
 * offset and the log with figures worked out from the layout. The log keeps growing from the
 * table's first query, so a test that checks a single step clears it first. Y runs upwards, so
 * long content shown from its top has a negative offset.
 */
#include "fw/base/RefPtr.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/Touch.h"
#include "fw/scene/Scene.h"
#include "fw/testing/Harness.h"
#include "fw/ui/TableView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace fw;
using fw::testing::Harness;

namespace {

using Indices = std::vector<std::size_t>;
using Lines = std::vector<std::string>;

// Cells of the given sizes; records what the table asks and reports.
struct Source : TableViewDataSource, TableViewDelegate {
    // The length is the cell count. The table keeps a layout built from earlier values, so a
    // change here needs a reloadData() to show.
    std::vector<Size> sizes;
    // When false, the source ignores the table's queue and builds a new cell for each request.
    bool reuse = true;
    // Counts cells built, not requests: the gap between this and the number of requests is what
    // the queue served.
    int created = 0;
    // Sizes that replace `sizes` from inside the next tableCellAtIndex, which then asks for a reload.
    std::vector<Size> sizesOnNextCell;
    bool changeOnNextCell = false;
    Indices asked;
    Indices touched;
    // Highlight, unhighlight and recycle reports in the order they came, each as a word and the
    // cell's index.
    Lines events;
    std::function<void(TableView*)> onTouched;

    std::size_t numberOfCellsInTableView(TableView*) override { return sizes.size(); }
    // at() throws on an index past the count, so a table that asks for the size of a cell it does
    // not have fails loudly.
    Size tableCellSizeForIndex(TableView*, std::size_t idx) override { return sizes.at(idx); }
    TableViewCell* tableCellAtIndex(TableView* table, std::size_t idx) override {
        asked.push_back(idx);
        if (changeOnNextCell) {
            // Cleared before the nested reload, so the change happens once even when that reload
            // asks for cells again.
            changeOnNextCell = false;
            sizes = sizesOnNextCell;
            table->reloadData();
        }
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        // The sizes may just have shrunk below the index being asked for, hence an empty size
        // instead of an out-of-range read. A dequeued cell still has its earlier size, so the size
        // is set on both paths.
        cell->setContentSize(idx < sizes.size() ? sizes[idx] : Size());
        return cell;
    }
    void tableCellTouched(TableView* table, TableViewCell* cell) override {
        // Recorded before the callback runs, because the callback may take the table and its cells
        // out of the scene.
        touched.push_back(cell->getIdx());
        if (onTouched) onTouched(table);
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        events.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        events.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override {
        events.push_back("recycle " + std::to_string(cell->getIdx()));
    }
};

// Keeps the table's own order, so a comparison with range() also checks that the cells in use come
// in ascending index order.
Indices inUse(const TableView& table) {
    Indices indices;
    for (TableViewCell* cell : table.getCellsInUse())
        indices.push_back(cell->getIdx());
    return indices;
}

// Both ends are included: range(0, 4) gives five indices.
Indices range(std::size_t first, std::size_t last) {
    Indices indices;
    for (std::size_t i = first; i <= last; ++i)
        indices.push_back(i);
    return indices;
}

// A vertical table with a 100 × 200 view at (20, 40) of a 200 × 300 window: ten cells 50 high, so the view
// shows cells 0 to 3 and cell 0's top edge is the view's top edge at window y 240.
class TableViewTest : public ::testing::Test {
protected:
    // The sizes are in place before the table is created, so the tests need no reload to get a
    // first layout. A failed ASSERT here makes gtest skip the test body, which may therefore use
    // the table without a null check.
    void SetUp() override {
        source.sizes.assign(10, Size(100, 50));
        table = TableView::create(&source, Size(100, 200));
        ASSERT_NE(table, nullptr);
        table->setDelegate(&source);
        table->setPosition({20, 40});
        h.scene()->addChild(table);
    }

    Harness h{Size(200, 300)};
    Source source;
    // A borrowed pointer: the fixture neither retains nor deletes the table.
    TableView* table = nullptr;
};

// What the index look-ups give for a point that has no cell.
constexpr std::size_t kNone = TableView::kInvalidIndex;

} // namespace

TEST_F(TableViewTest, LaysCellsOutFromTheTopAndAttachesOnlyThoseInViewPlusOne) {
    // Ten cells of 50 make 500 of content for a view of 200, so the smallest offset is 200 - 500 =
    // -300 and container y 300 to 500 shows. That is cells 0 to 3; cell 4, at 250 to 300, is the
    // one attached in advance.
    ASSERT_EQ(inUse(*table), range(0, 4));
    EXPECT_EQ(source.asked, range(0, 4));
    EXPECT_EQ(table->getContentSize(), Size(100, 500));
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 450));
    EXPECT_EQ(table->cellAtIndex(4)->getPosition(), Vec2(0, 250));
    EXPECT_EQ(table->cellAtIndex(0)->getParent(), table->getContainer());
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace({0, 50}), Vec2(20, 240));

    // Window y 239 is 199 in the view and 499 in the container, inside cell 0 at 450 to 500. The
    // last three points fall above, left of and below the view, where a look-up must find nothing
    // although the container may have a cell there.
    struct Probe {
        Vec2 window;
        std::size_t idx;
    };
    for (const Probe& p : {Probe{{50, 239}, 0}, Probe{{50, 189}, 1}, Probe{{119, 41}, 3},
                           Probe{{50, 250}, kNone}, Probe{{10, 100}, kNone}, Probe{{50, 30}, kNone}})
        EXPECT_EQ(table->indexAtLocation(p.window), p.idx) << p.window.x << "," << p.window.y;

    // Bottom-up keeps the offset, which now shows the last cells.
    table->setVerticalFillOrder(VerticalFillOrder::BottomUp);
    // Cell 9 now lies at 450 to 500. The cell attached in advance is the one with the next higher
    // index, and there is none after 9, so just four are in use.
    ASSERT_EQ(inUse(*table), range(6, 9));
    EXPECT_EQ(table->cellAtIndex(9)->getPosition(), Vec2(0, 450));
    EXPECT_EQ(table->indexAtLocation({50, 239}), 9u);
    table->setContentOffset({0, 0});
    EXPECT_EQ(inUse(*table), range(0, 4));
    EXPECT_EQ(table->indexAtLocation({50, 41}), 0u);
    // Zoomed out, more cells fit into the view.
    table->setZoomScale(0.5f);
    // At half scale the 200-high view covers 400 of the container: cells 0 to 7, plus cell 8 in
    // advance. Window y 239 is 199 in the view, which is 398 in the container and so in cell 7.
    EXPECT_EQ(inUse(*table), range(0, 8));
    EXPECT_EQ(table->indexAtLocation({50, 41}), 0u);
    EXPECT_EQ(table->indexAtLocation({50, 239}), 7u);
}

TEST(TableViewHorizontal, FillsFromTheLeft) {
    Harness h{Size(200, 300)};
    Source source;
    source.sizes.assign(6, Size(40, 120));
    TableView* table = TableView::create(&source, Size(100, 120));
    table->setDirection(ScrollDirection::Horizontal);
    table->setPosition({20, 40});
    h.scene()->addChild(table);
    EXPECT_EQ(table->getContentSize(), Size(240, 120));
    // The view covers x 0 to 100, which reaches into cell 2 at 80 to 120; cell 3 is the one in
    // advance.
    ASSERT_EQ(inUse(*table), range(0, 3));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(80, 0));
    EXPECT_EQ(table->indexAtLocation({21, 100}), 0u);
    EXPECT_EQ(table->indexAtLocation({101, 100}), 2u);
    table->setContentOffset(table->minContainerOffset());
    EXPECT_EQ(table->getContentOffset(), Vec2(-140, 0));
    // With x 140 to 240 in view, cell 3 at 120 to 160 is cut by the left edge but must stay
    // attached.
    EXPECT_EQ(inUse(*table), range(3, 5));
    EXPECT_EQ(table->indexAtLocation({119, 100}), 5u);
}

TEST_F(TableViewTest, CellsScrolledOutAreRecycledAndTheQueueStaysSmall) {
    source.events.clear();
    source.asked.clear();
    // The offset becomes -180, so container y 180 to 380 shows: cells 2 to 6, with cell 7 in
    // advance. Cells 0 and 1 leave, and 5 to 7 are new.
    table->setContentOffset(table->minContainerOffset() + Vec2(0, 120));
    EXPECT_EQ(inUse(*table), range(2, 7));
    EXPECT_EQ(source.events, (Lines{"recycle 0", "recycle 1"}));
    EXPECT_EQ(source.asked, range(5, 7));
    // Five cells were built at the start. Of the three new indices two reuse the recycled cells,
    // so one more is built.
    EXPECT_EQ(source.created, 6);

    // Forty steps of 10 exceed the 180 left to scroll, so the clamp has to hold the last ones at
    // the end.
    for (int step = 0; step < 40; ++step)
        table->setContentOffset(table->clampOffset(table->getContentOffset() + Vec2(0, 10)));
    EXPECT_EQ(table->getContentOffset(), table->maxContainerOffset());
    EXPECT_EQ(inUse(*table), range(6, 9));
    EXPECT_LE(source.created, 7);
    EXPECT_LE(table->getQueuedCellCount(), inUse(*table).size());
    for (TableViewCell* cell : table->getCellsInUse())
        EXPECT_EQ(cell->getParent(), table->getContainer());

    // A source that never dequeues (it makes a fresh cell each time) still leaves a bounded queue.
    source.reuse = false;
    // Each step goes from the current offset, not from the start of the sweep, by a growing share
    // of what is left: 300 to go becomes 290, then about 271. The thirtieth share is 1, which
    // lands exactly on the end.
    for (int pass = 0; pass < 5; ++pass)
        for (float y : {table->minContainerOffset().y, table->maxContainerOffset().y})
            for (int step = 1; step <= 30; ++step)
                table->setContentOffset(table->getContentOffset().lerp({0, y}, float(step) / 30.0f));
    EXPECT_LE(table->getQueuedCellCount(), inUse(*table).size());
    // Equal counts show that queued cells have been detached from the container.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), inUse(*table).size());
}

TEST_F(TableViewTest, ReloadAsksAgainAndKeepsTheDistanceFromTheTop) {
    table->setContentOffset(table->minContainerOffset() + Vec2(0, 100));
    EXPECT_EQ(table->indexAtLocation({50, 239}), 2u);
    source.sizes.assign(12, Size(100, 50));
    table->reloadData();
    EXPECT_EQ(table->getNumberOfCells(), 12u);
    // The distance from the top is what survives, not the offset itself: content grows from 500 to
    // 600, the smallest offset drops from -300 to -400, and the offset goes from -200 to -300.
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset() + Vec2(0, 100));
    EXPECT_EQ(table->indexAtLocation({50, 239}), 2u);
    EXPECT_EQ(inUse(*table), range(2, 6));

    source.sizes.assign(3, Size(100, 50));
    table->reloadData();
    // 150 of content in a view of 200 puts the offset at 200 - 150 = 50, leaving the gap below the
    // cells.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 50)); // short content sits at the top
    ASSERT_EQ(inUse(*table), range(0, 2));
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
    EXPECT_EQ(table->indexAtLocation({50, 60}), kNone); // inside the view, below the last cell

    source.sizes = {Size(100, 80), Size(100, 140), Size(100, 100)};
    table->reloadData();
    ASSERT_EQ(inUse(*table), range(0, 2));
    // The heights add up to 320. Going down from there, cell 0 covers 240 to 320, cell 1 covers
    // 100 to 240 and cell 2 covers 0 to 100.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 240));
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(0, 100));
    struct Probe {
        Vec2 container;
        std::size_t idx;
    };
    // Container points are used because some lie outside the view, where indexAtLocation finds
    // nothing. At y 100, the edge shared by cells 1 and 2, the lower cell wins.
    for (const Probe& p : {Probe{{50, 319}, 0}, Probe{{50, 241}, 0}, Probe{{50, 239}, 1}, Probe{{50, 101}, 1},
                           Probe{{50, 100}, 2}, Probe{{50, 99}, 2}, Probe{{50, 0.5f}, 2},
                           Probe{{50, -1}, kNone}, Probe{{50, 321}, kNone}, Probe{{101, 200}, kNone}})
        EXPECT_EQ(table->indexFromOffset(p.container), p.idx) << p.container.y;

    source.sizes.clear();
    table->reloadData();
    EXPECT_TRUE(table->getCellsInUse().empty());
    EXPECT_EQ(table->indexAtLocation({50, 239}), kNone);
}

// The source swaps its sizes and asks for a reload in the middle of the table's own reload. The
// final state must match the new sizes alone, 3 × 60 = 180.
TEST_F(TableViewTest, AReloadAskedForWhileCellsAreMadeRunsAfterwards) {
    source.sizesOnNextCell.assign(3, Size(100, 60));
    source.changeOnNextCell = true;
    table->reloadData();
    EXPECT_EQ(table->getNumberOfCells(), 3u);
    EXPECT_EQ(table->getContentSize(), Size(100, 180));
    EXPECT_EQ(inUse(*table), range(0, 2));
    // A fourth child would be a cell left over from the interrupted pass.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 3u);
    for (TableViewCell* cell : table->getCellsInUse())
        EXPECT_EQ(table->cellAtIndex(cell->getIdx()), cell);
}

TEST_F(TableViewTest, ATapReportsItsCellAScrollDoesNot) {
    struct Case {
        const char* name;
        std::function<void(Harness&, TableView*)> gesture;
        Indices touched;
    };
    // The centre of cell 1, which spans window y 140 to 190 while the table is at its top.
    const Vec2 cell1(70, 165);
    const std::vector<Case> cases = {
        {"tap", [&](Harness& h, TableView*) { h.tap(cell1); }, {1}},
        {"wobble under the threshold",
         [&](Harness& h, TableView*) {
             h.touchDown(cell1);
             h.touchMove(cell1 + Vec2(4, -5));
             h.touchUp(cell1 + Vec2(4, -5));
             h.stepFrames(1);
         },
         {1}},
        {"drag",
         [&](Harness& h, TableView* t) {
             h.touchDown(cell1);
             h.touchMove(cell1 + Vec2(0, 30));
             h.stepFrames(1);
             // The finger later returns to its starting point, so the release position alone would
             // look like a tap; having scrolled is what rules it out.
             EXPECT_EQ(t->getTouchedCell(), nullptr); // unhighlighted as soon as it scrolls
             h.touchMove(cell1);
             h.touchUp(cell1);
             h.stepFrames(1);
         },
         {}},
        {"released away without a move",
         [&](Harness& h, TableView*) {
             h.touchDown(cell1);
             // Window y 135 lies in cell 2, so the release is off the pressed cell even though no
             // move was sent.
             h.touchUp(cell1 + Vec2(0, -30));
             h.stepFrames(1);
         },
         {}},
        {"cancel",
         [&](Harness& h, TableView*) {
             h.touchDown(cell1);
             h.touchCancel(cell1);
             h.stepFrames(1);
         },
         {}},
        {"touched cell forgotten",
         [&](Harness& h, TableView* t) {
             h.touchDown(cell1);
             h.stepFrames(1);
             EXPECT_NE(t->getTouchedCell(), nullptr);
             // Forgetting the cell still reports an unhighlight, as the shared check below
             // expects, but the release then has no cell to report.
             t->forgetTouchedCell();
             h.touchUp(cell1);
             h.stepFrames(1);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offset is reset before the logs are cleared, since scrolling back may itself recycle
        // cells.
        table->setContentOffset(table->minContainerOffset());
        source.touched.clear();
        source.events.clear();
        c.gesture(h, table);
        EXPECT_EQ(source.touched, c.touched);
        Lines highlights;
        // The search also matches "unhighlight", so both kinds stay and only recycle lines drop
        // out.
        for (const std::string& e : source.events)
            if (e.find("highlight") != std::string::npos) highlights.push_back(e);
        EXPECT_EQ(highlights, (Lines{"highlight 1", "unhighlight 1"}));
        EXPECT_EQ(table->getTouchedCell(), nullptr);
        // Gives any scrolling left over from the gesture time to end before the next case.
        h.stepFrames(60);
    }

    source.sizes.assign(3, Size(100, 50));
    table->reloadData();
    source.events.clear();
    h.tap({70, 60}); // below the last cell
    EXPECT_TRUE(source.touched.empty());
    EXPECT_TRUE(source.events.empty());
}

// A parent that routes the touches itself, as a list that lets icons be dragged out does: the table sees the
// parent's touches; a sideways move of more than 60 points turns the gesture into a drag of the cell.
TEST_F(TableViewTest, ACallerCanDriveTheHandlersAndTakeTheGestureOver) {
    struct Router {
        TableView* table;
        Vec2 down;
        // Looked up when the finger goes down, because later scrolling moves other cells under the
        // same point.
        std::size_t touchedIdx = kNone;
        bool dragging = false;
        int drops = 0;
    } router{table, {}};
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    // A touch this listener claims goes no further. Without this the table's own listener would
    // get it too and handle the gesture twice.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&router](Touch* t, Event* e) {
        if (!router.table->onTouchBegan(t, e)) return false;
        router.down = t->getLocation();
        router.touchedIdx = router.table->indexAtLocation(t->getLocation());
        router.dragging = false;
        return true;
    };
    listener->onTouchMoved = [&router](Touch* t, Event* e) {
        if (router.dragging) return;
        // Measured from where the finger went down, not from the last move. A touch that began on
        // no cell can't become a drag.
        if (router.touchedIdx != kNone && std::fabs(t->getLocation().x - router.down.x) > 60) {
            router.table->forgetTouchedCell();
            // From here on the router passes neither moves nor the release to the table, so the
            // tracking has to be ended by hand.
            router.table->cancelTouchTracking();
            router.dragging = true;
            return;
        }
        router.table->onTouchMoved(t, e);
    };
    listener->onTouchEnded = [&router](Touch* t, Event* e) {
        if (router.dragging)
            ++router.drops;
        else
            router.table->onTouchEnded(t, e);
    };
    // The negative priority puts the router ahead of the table's own listener.
    h.director().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);

    h.tap({70, 165});
    EXPECT_EQ(source.touched, Indices{1});
    EXPECT_EQ(router.touchedIdx, 1u);

    // Scrolls first, then the finger goes sideways: the content stops where it was and no tap is reported.
    const Vec2 top = table->getContentOffset();
    h.touchDown({70, 165});
    h.touchMove({70, 205});
    h.stepFrames(1);
    EXPECT_EQ(table->getContentOffset(), top + Vec2(0, 40));
    // x is 65 from the start, over the limit of 60, so this move is taken over and its 10 points
    // upwards don't reach the table. The next move is dropped as well, which leaves the offset at
    // the 40 scrolled before.
    h.touchMove({135, 215});
    h.touchMove({135, 235});
    h.stepFrames(1);
    EXPECT_TRUE(router.dragging);
    EXPECT_FALSE(table->isDragging());
    h.touchUp({135, 235});
    h.stepFrames(30);
    EXPECT_EQ(table->getContentOffset(), top + Vec2(0, 40));
    // Still the one entry from the plain tap at the start.
    EXPECT_EQ(source.touched, Indices{1});
    EXPECT_EQ(router.drops, 1);

    // Outside the view the table declines, so the router does too.
    Touch outside(3, {150, 100});
    // x 150 is right of the view, which ends at 120.
    EXPECT_FALSE(table->onTouchBegan(&outside, nullptr));
}

TEST_F(TableViewTest, TheDelegateMayRemoveTheTableOnATap) {
    // Removes the table while it is still handling the touch. Afterwards the fixture's pointer may
    // dangle, so the checks look at the scene and the source instead.
    source.onTouched = [](TableView* t) { t->removeFromParent(); };
    h.tap({70, 165});
    EXPECT_EQ(source.touched, Indices{1});
    EXPECT_EQ(h.scene()->getChildrenCount(), 0u);
    h.tap({70, 165});
    EXPECT_EQ(source.touched, Indices{1});
}
