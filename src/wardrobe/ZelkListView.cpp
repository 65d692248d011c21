/*
 * Runs a scrolling list that moves a set of icons into table cells as they are needed. Installing
 * icons builds a new table, which then asks this object for counts, sizes and cells. The table's
 * own touch handling is off: a touch is passed to it by hand, and each move either scrolls it or,
 * once far enough across the list, starts a drag that takes over until the gesture ends. Taps come
 * back from the table through tableCellTouched.
 */
#include "wardrobe/ZelkListView.h"

#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"
#include "fw/scene/Sprite.h"
#include "locks/ZelkLockManager.h"
#include "rewards/CollectionManager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kMinCellLength = 100.0f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kSlideOutDelay = 0.1f;
} // namespace

ZelkListView::ZelkListView() = default;

ZelkListView::~ZelkListView() {
    // Something else may still retain the table, so its pointers back to this object are cleared.
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
}

void ZelkListView::onEnter() {
    // Sliding in ends at this position and sliding out is measured from it, so the node must stand
    // at its rest place now.
    if (fw::Node* ui = getUINode()) m_shownPosition = ui->getPosition();
    // The base view's listener ranks by scene-graph order: a fixed priority would put the list ahead of the
    // album and the pop-ups drawn over it.
    ZelkDropView::onEnter();
}

void ZelkListView::onExit() {
    // Leaving the scene in mid-drag drops the drag without calling onDropListEnded.
    m_dragging = false;
    ZelkDropView::onExit();
}

void ZelkListView::onDropListBegan(fw::Touch*) {}

void ZelkListView::onDropListMoved(fw::Touch*) {}

void ZelkListView::onDropListEnded(fw::Touch*) {}

void ZelkListView::scrollViewDidScroll(fw::ScrollView*) {}

void ZelkListView::scrollViewDidZoom(fw::ScrollView*) {}

bool ZelkListView::getIsDroped() const {
    return m_isDroped;
}

void ZelkListView::setIsDroped(bool droped) {
    m_isDroped = droped;
}

ZelkListView::Icons ZelkListView::makeIcons(int style, const ItemRange& items,
                                            ZelkListIconView* (*create)()) {
    Icons icons;
    auto addIcon = [&](int number, const std::string& iconName, const std::string& picture) {
        ZelkListIconView* icon = create();
        if (!icon) return;
        icon->setIconName(iconName);
        icon->setIconNum(number);
        icon->setIconStyle(style);
        icon->setListView(this);
        icon->addFile(picture);
        icons.emplace_back(icon);
    };
    // The clear icon comes first, so index and number agree as long as `create` succeeds: a count
    // of 3 gives icons 0 to 3.
    addIcon(0, "", "clear.png");
    for (int n = 1; n <= items.count; ++n)
        addIcon(n, items.iconName, std::string(items.picture) + std::to_string(n) + ".png");
    return icons;
}

void ZelkListView::onShowIcons(Icons icons) {
    // This must come first: the two calls below return early without the table it builds.
    addIconView(std::move(icons), LIST_VERTICAL);
    onListVisible(true);
    onRunEndSlideStart();
}

void ZelkListView::onDropTouchedIconBegan(fw::Touch* touch) {
    ZelkListIconView* icon = getTouchedIcon();
    if (!icon) return;
    setDropNode(icon);
    onDropBegin(touch, icon->getFileName(), false, false);
}

void ZelkListView::onDropTouchedIconEnded(fw::Touch* touch) {
    ZelkListIconView* touched = getTouchedIcon();
    if (!touched) return;
    for (const auto& icon : getIcons())
        icon->onClickEffect(icon.get() == touched);
    if (fw::Sprite* copy = getDropingView()) copy->setVisible(false);
    // The icon set may be rebuilt by what the item does; the touched icon stays alive for the end.
    fw::RefPtr<ZelkListIconView> keep(touched);
    touched->onClick();
    onDropEnd(touch);
}

fw::Node* ZelkListView::getRegion() const {
    return getUINode() ? getUINode()->getChildByName("quyu") : nullptr;
}

void ZelkListView::addIconView(Icons icons, LIST_DIRECTION direction) {
    // The old table is cut off before the icons change, so that it cannot ask for cells of a set
    // being replaced.
    if (m_tableView) {
        m_tableView->removeFromParent();
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
        m_tableView = nullptr;
    }
    // Points into the old set, which the next line lets go.
    m_touchedIcon = nullptr;
    m_icons = std::move(icons);
    m_direction = direction;

    fw::Node* region = getRegion();
    // Without a "quyu" node the icons are kept, but no table exists and touches are refused.
    if (!region) return;
    // The data source is given once the table is known, so that the first cells get their list sizes.
    fw::TableView* table = fw::TableView::create(nullptr, region->getContentSize());
    if (!table) return;
    table->setDirection(direction == LIST_VERTICAL ? fw::ScrollDirection::Vertical
                                                   : fw::ScrollDirection::Horizontal);
    table->setPosition(0.0f, 0.0f);
    table->setDelegate(this);
    table->setVerticalFillOrder(fw::VerticalFillOrder::TopDown);
    // The list routes every touch to the table itself (scroll, tap or drag-out).
    table->setTouchEnabled(false);
    region->addChild(table);
    m_tableView = table;
    const float scale = getUINode()->getScale();
    // The region undoes the UI node's scale and the table applies it again: at 0.5 the region gets
    // 2 and the table 0.5, so the icons still show at 0.5. A scale of 0 would divide by zero.
    if (scale != 0.0f) region->setScale(1.0f / scale);
    table->setScale(scale);
    table->setDataSource(this);
}

fw::Size ZelkListView::getIconSize(std::size_t index) const {
    if (index >= m_icons.size()) return fw::Size();
    const fw::Size icon = m_icons[index]->getContentSize();
    if (!m_tableView) return icon;
    const fw::Node* region = getRegion();
    const fw::Size area = region ? region->getContentSize() : fw::Size();
    if (m_direction == LIST_HORIZONTAL) return fw::Size(std::max(icon.width, kMinCellLength), area.height);
    // An icon 128 by 80 in a region 300 wide gets a cell of 300 by 100.
    return fw::Size(area.width, std::max(icon.height, kMinCellLength));
}

fw::Size ZelkListView::tableCellSizeForIndex(fw::TableView*, std::size_t idx) {
    return getIconSize(idx);
}

std::size_t ZelkListView::numberOfCellsInTableView(fw::TableView*) {
    return m_icons.size();
}

fw::TableViewCell* ZelkListView::tableCellAtIndex(fw::TableView* table, std::size_t idx) {
    // A second cell for the same index would pull the icon out of the first, since a node has one
    // parent.
    if (fw::TableViewCell* existing = table->cellAtIndex(idx)) return existing;
    if (idx >= m_icons.size()) return nullptr;
    fw::TableViewCell* cell = fw::TableViewCell::create();
    const fw::Size size = getIconSize(idx);
    cell->setContentSize(size);
    ZelkListIconView* icon = m_icons[idx].get();
    // The icon moves into whichever new cell shows its index.
    icon->removeFromParent();
    icon->setPosition(size.width / 2.0f, size.height / 2.0f);
    cell->addChild(icon);
    return cell;
}

bool ZelkListView::onTouchBegan(fw::Touch* touch, fw::Event* event) {
    if (!m_tableView || !touch) return false;
    m_dragging = false;
    if (!m_tableView->onTouchBegan(touch, event)) return false;
    m_touchDown = touch->getLocation();
    // A touch that hits no cell must not leave the previous icon as the one to drag.
    m_touchedIcon = nullptr;
    if (fw::TableViewCell* cell = m_tableView->getTouchedCell(); cell && cell->getIdx() < m_icons.size())
        m_touchedIcon = m_icons[cell->getIdx()].get();
    return true;
}

bool ZelkListView::isDropGesture(const fw::Vec2& location) const {
    // Either side counts: from x 500, both 439 and 561 start a drag, 560 does not. A horizontal
    // list needs y to grow by more than 60.
    if (m_direction == LIST_VERTICAL) return std::fabs(location.x - m_touchDown.x) > kDropDistance;
    return location.y - m_touchDown.y > kDropDistance;
}

void ZelkListView::onTouchMoved(fw::Touch* touch, fw::Event* event) {
    if (!touch) return;
    if (m_dragging) {
        onDropListMoved(touch);
        return;
    }
    // A locked icon fails this test and its moves go on scrolling the table; the clear icon,
    // number 0, may be dragged.
    if (getIsDroped() && m_touchedIcon && !m_touchedIcon->getIsLock() && m_touchedIcon->getIconNum() >= 0 &&
        isDropGesture(touch->getLocation())) {
        if (m_tableView) {
            // The table must let go of the touch here, because a drag never passes it the end or
            // the cancel.
            m_tableView->forgetTouchedCell();
            m_tableView->cancelTouchTracking();
        }
        m_dragging = true;
        onDropListBegan(touch);
        return;
    }
    if (m_tableView) m_tableView->onTouchMoved(touch, event);
}

void ZelkListView::endGesture(fw::Touch* touch, fw::Event* event, bool cancelled) {
    // Release and cancel finish a drag alike, and the hook already sees getIsDragging as false.
    if (m_dragging) {
        m_dragging = false;
        onDropListEnded(touch);
        return;
    }
    if (!m_tableView) return;
    if (cancelled)
        m_tableView->onTouchCancelled(touch, event);
    else
        m_tableView->onTouchEnded(touch, event);
}

void ZelkListView::onTouchEnded(fw::Touch* touch, fw::Event* event) {
    endGesture(touch, event, false);
}

void ZelkListView::onTouchCancelled(fw::Touch* touch, fw::Event* event) {
    endGesture(touch, event, true);
}

void ZelkListView::tableCellTouched(fw::TableView*, fw::TableViewCell* cell) {
    if (!cell || cell->getIdx() >= m_icons.size()) return;
    // The icon's action may replace the icon set (and with it this icon).
    fw::RefPtr<ZelkListIconView> icon = m_icons[cell->getIdx()];
    if (icon->getIsLock()) {
        ZelkLockManager::getInstance()->onClickIconLock(icon.get());
        return;
    }
    CollectionManager::getInstance()->onCollect();
    icon->onClick();
    // If onClick installed newly made icons, none equals the kept one and all show unmarked.
    for (const auto& other : m_icons)
        other->onClickEffect(other == icon);
}

void ZelkListView::onListVisible(bool visible) {
    fw::Node* ui = getUINode();
    if (!m_tableView || !ui) return;
    // Also drops a pending slide-out, whose last step would otherwise hide a list just asked to
    // show.
    ui->stopAllActions();
    if (visible) {
        setVisible(true);
        ui->runAction(fw::MoveTo::create(kSlideSeconds, m_shownPosition));
        return;
    }
    fw::Vec2 hidden = m_shownPosition;
    // A "bg" 200 wide at scale 0.5 moves a vertical list 100 to the right. Without "bg" the list
    // stays in place and turns invisible after 0.6 s.
    if (fw::Node* bg = ui->getChildByName("bg")) {
        if (m_direction == LIST_VERTICAL)
            hidden.x += bg->getContentSize().width * ui->getScaleX();
        else
            hidden.y -= bg->getContentSize().height * ui->getScaleY();
    }
    ui->runAction(fw::Sequence::create({fw::DelayTime::create(kSlideOutDelay),
                                        fw::MoveTo::create(kSlideSeconds, hidden),
                                        fw::CallFunc::create([this] { setVisible(false); })}));
}

void ZelkListView::onRunEndSlideStart() {
    if (!m_tableView) return;
    // The offsets below depend on the cells, so they are read after the reload.
    m_tableView->reloadData();
    const fw::Vec2 end = m_direction == LIST_HORIZONTAL ? m_tableView->minContainerOffset()
                                                        : m_tableView->maxContainerOffset();
    // A vertical list fills from the top, so its first cell shows at the minimum offset; a
    // horizontal one starts at the maximum.
    const fw::Vec2 start = m_direction == LIST_HORIZONTAL ? m_tableView->maxContainerOffset()
                                                          : m_tableView->minContainerOffset();
    m_tableView->setContentOffset(end, fw::Animated::No);
    m_tableView->setContentOffsetInDuration(start, kSlideSeconds);
}
