/*
 * Builds a scrolling page of two app lists and turns taps into opened apps. onRun lays out the
 * page, then either fills it at once or shows a waiting state and polls getHttp until the lists
 * can be filled in. Filling goes through addXin and addGengDuo, which record each slot in m_slots;
 * addAutoIcon adds late pictures. Touches are handed to the scroll view by the page itself, which
 * decides at the end of a touch whether it was a tap.
 */
#include "services/AppView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkData.h"
#include "frame/ZelkReaderManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/scene/Sprite.h"
#include "fw/text/Label.h"
#include "fw/ui/ScrollView.h"
#include "sdk/ZelkSDKManager.h"
#include "services/AppManager.h"
#include "services/CrossPromotion.h"

#include <cmath>

AppView* AppView::create() {
    return fw::makeAutoreleased<AppView>();
}

void AppView::onEnter() {
    ZelkSDKManager::hideBanner();
    ZelkUIView::onEnter();
}

void AppView::onExit() {
    ZelkSDKManager::showBanner();
    ZelkUIView::onExit();
}

// Null when the layout or the named child is absent; callers then skip that part of the page.
fw::Node* AppView::getGundong(const char* name) const {
    fw::Node* gundong = getUINode() ? getUINode()->getChildByName("gundong") : nullptr;
    return gundong ? gundong->getChildByName(name) : nullptr;
}

void AppView::onRun() {
    const fw::Director& director = fw::Director::getInstance();
    const fw::Size win = director.getWinSize();
    const fw::Rect safe = director.getSafeAreaRect();
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* background =
            reader->getNodeFromStudio680_1024("apps/apps_bj_shu.csb", ALIGN_CENTER, SCALE_BIG)) {
        setUIBgNode(background);
        addChild(background);
    }
    setUINode(reader->getNodeFromStudio680_1024("apps/apps_shu.csb", ALIGN_CENTER_TOP, SCALE_SMALL));
    m_closeBar = reader->getNodeFromStudio680_1024("apps/apps_shu_close.csb", ALIGN_LEFT_TOP, SCALE_SMALL);

    // The height above the safe area: a window of 1000 with a safe area of 900 starting at 40
    // leaves 60. The scroll view is shortened by it and the close bar lowered by it.
    const int topInset = static_cast<int>(win.height - safe.size.height - safe.origin.y);
    m_scrollView = fw::ScrollView::create(fw::Size(win.width, win.height - static_cast<float>(topInset)));
    if (m_scrollView) {
        m_scrollView->setName("scroll_view");
        m_scrollView->setDirection(fw::ScrollDirection::Vertical);
        m_scrollView->setAnchorPoint(fw::Vec2(0.0f, 0.0f));
        m_scrollView->setPosition(convertToNodeSpace(fw::Vec2(0.0f, 0.0f)));
        m_scrollView->setSwallowTouches(false);
        // The page hands its touches to the view itself.
        m_scrollView->setTouchEnabled(false);
        m_scrollView->setBounceable(false);
        m_scrollView->setClippingToBounds(true);
        addChild(m_scrollView);
        m_scrollView->setContentSize(win);
        if (getUINode()) m_scrollView->addChild(getUINode());
        m_scrollView->setContentOffset(m_scrollView->minContainerOffset());
    }
    // The bar is a child of the page and not of the scroll view, so it stays in place while the
    // content scrolls.
    if (m_closeBar) {
        addChild(m_closeBar);
        m_closeBar->setPositionY(m_closeBar->getPositionY() - static_cast<float>(topInset));
    }
    // Taps are tested against the close bar's own "close", so the layout's child of that name is
    // hidden.
    if (getUINode())
        for (fw::Node* child : getUINode()->getChildren())
            if (child->getName() == "close") child->setVisible(false);

    AppManager* apps = AppManager::getInstance();
    // With getISAPPQUEST() set the page is filled even if a list has not loaded; slots without an
    // entry are then hidden.
    if (ZelkData::getInstance()->getISAPPQUEST() || (apps->getIsXinLoad() && apps->getIsHuoBaoLoad())) {
        addXin();
        addGengDuo();
        CrossPromotion::slideIn(this);
        // Late icons are first looked for when the slide's time has passed; addAutoIcon then
        // repeats itself while that can help.
        runAction(fw::Sequence::create(fw::DelayTime::create(CrossPromotion::kSlideSeconds),
                                       fw::CallFunc::create([this] { addAutoIcon(); })));
    } else {
        CrossPromotion::hideChildren(getGundong("xin"));
        showWaiting();
        CrossPromotion::startPolling(this, kPollingTag, [this] { getHttp(); });
    }
}

// Runs on each poll. The missing lists are requested first, and the page is filled when that call
// returns true or both lists have loaded; until then only the waiting state is refreshed.
void AppView::getHttp() {
    AppManager* apps = AppManager::getInstance();
    if (CrossPromotion::requestMissingLists() || (apps->getIsXinLoad() && apps->getIsHuoBaoLoad())) {
        // Polling must end before the fill, because a second addGengDuo would add the rows again
        // and shift the layout once more.
        stopActionByTag(kPollingTag);
        addXin();
        addGengDuo();
        addAutoIcon();
        showFilled();
        return;
    }
    showWaiting();
}

// Called again on every poll: the spinner and the line are made once, and later calls only switch
// which of them shows.
void AppView::showWaiting() {
    fw::Node* ui = getUINode();
    if (!ui) return;
    if (fw::Node* end = ui->getChildByName("end")) end->setVisible(false);
    // Where the new list's slots will be.
    fw::Vec2 centre(340.0f, 640.0f);
    // A title at y = 900 puts the centre at 660; without a title it stays at 640.
    if (fw::Node* title = ui->getChildByName("title_xin")) centre.y = title->getPositionY() - 240.0f;
    if (!m_spinner) {
        m_spinner = fw::Sprite::create("ministore/video_loading.png");
        if (m_spinner) {
            m_spinner->setName(kSpinnerName);
            m_spinner->setPosition(centre);
            m_spinner->runAction(fw::RepeatForever::create(fw::RotateBy::create(1.0f, 360.0f)));
            ui->addChild(m_spinner);
        }
    }
    if (!m_failedLine) {
        fw::Label* line = fw::Label::create("The games cannot be loaded now.\nTry again later.", 30.0f,
                                            fw::TextAlign::Center);
        if (line) {
            line->setName(kFailedName);
            // Dark purple on the page's light background reads at well over 4.5:1.
            line->setColor(fw::Color3B(74, 32, 110));
            line->setPosition(centre);
            ui->addChild(line);
            m_failedLine = line;
        }
    }
    const AppManager* apps = AppManager::getInstance();
    // A list counts as failed only while no request for it is under way, so the spinner comes back
    // during a retry unless the other list has failed.
    const bool failed =
        apps->getHasFailed(AppManager::LIST_XIN) || apps->getHasFailed(AppManager::LIST_HUOBAO);
    if (m_spinner) m_spinner->setVisible(!failed);
    if (m_failedLine) m_failedLine->setVisible(failed);
}

void AppView::showFilled() {
    if (fw::Node* ui = getUINode())
        if (fw::Node* end = ui->getChildByName("end")) end->setVisible(true);
    // Walks the addresses of both members so that each is cleared as its node is removed; neither
    // pointer is left to a node that may be gone.
    for (fw::Node** node : {&m_spinner, &m_failedLine}) {
        if (*node) (*node)->removeFromParent();
        *node = nullptr;
    }
}

void AppView::addIcon(fw::Node* slot, APP_TYPE* app) {
    m_slots.addIcon(slot, app);
}

void AppView::addAutoIcon() {
    if (m_slots.addAutoIcon()) CrossPromotion::retryLater(this, [this] { addAutoIcon(); });
}

// Pairs slots and entries in order. With three slots and five entries the first three entries
// show; with one entry the other two slots are hidden.
void AppView::addXin() {
    fw::Node* slots = getGundong("xin");
    if (!slots) return;
    std::vector<APP_TYPE>& list = AppManager::getInstance()->getXinList();
    std::size_t i = 0;
    for (fw::Node* slot : std::vector<fw::Node*>(slots->getChildren())) {
        slot->setVisible(i < list.size());
        if (i < list.size()) addIcon(slot, &list[i]);
        ++i;
    }
}

float AppView::getRowStep() const {
    return kRowHeight * m_rowScale;
}

// Row 0 has to be added first: it sets m_rowScale, from which getRowStep() places every later row.
// At a scale of 0.8 the step is 192.8, so row 2 lies 385.6 below row 0. Slots past the end of the
// list are hidden, which leaves a last row partly empty.
fw::Node* AppView::addRow(const char* file, int row, std::size_t first) {
    fw::Node* rows = getGundong("gengduo");
    if (!rows) return nullptr;
    fw::Node* piece = ZelkReaderManager::getInstance()->getNodeFromStudio(file, ALIGN_NONE, SCALE_NONE,
                                                                          kDesignWidth, kDesignHeight);
    if (!piece) return nullptr;
    fw::Node* slots = piece->getChildByName("gengduo");
    if (row == 0 && slots) m_rowScale = slots->getScaleY();
    rows->addChild(piece);
    piece->setPosition(0.0f, -getRowStep() * static_cast<float>(row));
    if (!slots) return piece;
    std::vector<APP_TYPE>& list = AppManager::getInstance()->getHuoBaoList();
    std::size_t i = first;
    for (fw::Node* slot : std::vector<fw::Node*>(slots->getChildren())) {
        slot->setVisible(i < list.size());
        if (i < list.size()) addIcon(slot, &list[i]);
        ++i;
    }
    return piece;
}

void AppView::addGengDuo_1ceng() {
    addRow("apps/apps_1ceng_shu.csb", 0, 0);
}

void AppView::addGengDuo_shang() {
    addRow("apps/apps_shang_shu.csb", 0, 0);
}

void AppView::addGengDuo_zhong(int row) {
    // Row 2 starts at entry 10. This holds while every piece before it has kSlotsPerRow slots.
    addRow("apps/apps_zhong_shu.csb", row, static_cast<std::size_t>(row) * kSlotsPerRow);
}

void AppView::addGengDuo_xia(int row) {
    addRow("apps/apps_xia_shu.csb", row, static_cast<std::size_t>(row) * kSlotsPerRow);
}

// Meant to run once per page, since it adds rows without removing earlier ones and moves the
// layout relative to where it stands. The "end" node is placed one step below the last row, and
// the scrollable height is then measured from it.
void AppView::addGengDuo() {
    fw::Node* rows = getGundong("gengduo");
    fw::Node* end = getUINode() ? getUINode()->getChildByName("end") : nullptr;
    if (!rows || !end) return;
    const std::size_t count = AppManager::getInstance()->getHuoBaoList().size();
    if (count <= kSlotsPerRow) {
        addGengDuo_1ceng();
        end->setPositionY(rows->getPositionY() - getRowStep());
    } else {
        // Rounded up: 12 entries make (12 + 4) / 5 = 3 rows, a top, one middle and a bottom piece.
        // Six entries make two rows, and the middle loop does not run.
        const int rowCount = static_cast<int>((count + kSlotsPerRow - 1) / kSlotsPerRow);
        addGengDuo_shang();
        for (int row = 1; row <= rowCount - 2; ++row)
            addGengDuo_zhong(row);
        addGengDuo_xia(rowCount - 1);
        end->setPositionY(rows->getPositionY() - getRowStep() * static_cast<float>(rowCount - 1) -
                          getRowStep());
    }
    if (end->getPositionY() < 0.0f) m_scrollEnabled = true;
    if (!m_scrollView) return;

    const fw::Size win = fw::Director::getInstance().getWinSize();
    // Measured before the layout and the offset move, as either would change where the end lies on
    // the page.
    const fw::Vec2 endOnPage = convertToNodeSpace(end->getParent()->convertToWorldSpace(end->getPosition()));
    const float contentHeight = win.height - endOnPage.y + 20.0f;
    m_scrollView->setContentSize(fw::Size(win.width, contentHeight));
    // Raises the layout by the height gained. In a window of 1000 with the end at -300, the
    // content is 1320 high and the layout rises by 320, which brings the end to 20, the margin
    // added above.
    getUINode()->setPositionY(getUINode()->getPositionY() + contentHeight - win.height);
    m_scrollView->setContentOffset(m_scrollView->minContainerOffset());
}

// May return a slot that was never filled; getApp then gives null for it.
fw::Node* AppView::findSlot(const fw::Vec2& point) const {
    if (fw::Node* slots = getGundong("xin"))
        for (fw::Node* slot : slots->getChildren())
            if (getIsClickNode(slot, point)) return slot;
    if (fw::Node* rows = getGundong("gengduo"))
        for (fw::Node* piece : rows->getChildren())
            if (fw::Node* slots = piece->getChildByName("gengduo"))
                for (fw::Node* slot : slots->getChildren())
                    if (getIsClickNode(slot, point)) return slot;
    return nullptr;
}

bool AppView::onTouchBegan(fw::Touch* touch, fw::Event* event) {
    if (!m_touchEnabled) return false;
    setClickNode(nullptr);
    if (!touch) return true;
    fw::Node* close = m_closeBar ? m_closeBar->getChildByName("close") : nullptr;
    // The close bar is tested before anything else, so a touch on it never reaches the scroll view
    // or a slot beneath.
    if (getIsClickNode(close, touch->getLocation())) {
        setClickNode(close);
        return true;
    }
    if (m_scrollView) m_scrollView->onTouchBegan(touch, event);
    // The page as its own click node marks a touch that may scroll or tap; onTouchMoved and
    // onTouchEnded tell it from a touch on "close" by this.
    setClickNode(this);
    m_touchStart = touch->getLocation();
    m_touchLast = m_touchStart;
    return true;
}

void AppView::onTouchMoved(fw::Touch* touch, fw::Event* event) {
    if (getClickNode() != this || !m_scrollEnabled || !touch) return;
    if (m_scrollView) m_scrollView->onTouchMoved(touch, event);
    m_touchLast = touch->getLocation();
}

void AppView::onTouchEnded(fw::Touch* touch, fw::Event* event) {
    fw::Node* clicked = getClickNode();
    if (!clicked || !touch) return;
    if (clicked == this) {
        if (m_scrollView) m_scrollView->onTouchEnded(touch, event);
        const fw::Vec2 point = touch->getLocation();
        // Start and end are compared on each axis: a move of 15 by 18 is still a tap, one of 21
        // along either axis is not. The path between does not count.
        if (std::fabs(point.x - m_touchStart.x) <= kTapDistance &&
            std::fabs(point.y - m_touchStart.y) <= kTapDistance)
            CrossPromotion::openApp(m_slots.getApp(findSlot(point)));
    } else if (clicked->getName() == "close") {
        // Further touches are refused from here on, so the slide out cannot be started twice.
        m_touchEnabled = false;
        CrossPromotion::slideOut(this, nullptr);
    }
}
