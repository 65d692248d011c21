/*
 * Pauses a scene view, slides a pop-up of randomly drawn apps over it, and resumes that view once
 * the pop-up has slid out again. onRun fills the slots at once or polls getHttp until the hot list
 * is loaded; both ways end in fill, which builds the candidate indices before icons are drawn from
 * them. A touch is handled in two halves: onTouchBegan records the node that was hit, and
 * onTouchEnded acts on that record.
 */
#include "services/CaiNiXiHuanView.h"

#include "frame/ZelkData.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkReaderManager.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/scene/Scene.h"
#include "services/AppManager.h"
#include "services/AppView.h"
#include "services/CrossPromotion.h"

CaiNiXiHuanView* CaiNiXiHuanView::create(fw::Node* paused) {
    auto* view = new (std::nothrow) CaiNiXiHuanView();
    if (!view) return nullptr;
    // With no argument and no main layer the node stays null, and game_pause and game_resume then
    // do nothing.
    if (!paused)
        if (ZelkMainLayer* main = ZelkMainLayer::getInstance()) paused = main->getUINode();
    view->m_paused = paused;
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

fw::Node* CaiNiXiHuanView::getBg() const {
    return getUINode() ? getUINode()->getChildByName("bg") : nullptr;
}

fw::Node* CaiNiXiHuanView::getSlots() const {
    fw::Node* bg = getBg();
    return bg ? bg->getChildByName("kuang_root") : nullptr;
}

void CaiNiXiHuanView::onRun() {
    game_pause(m_paused.get());
    addGrayLayer();
    if (fw::Node* root = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024("apps/app_zhanshi_shu.csb",
                                                                                    ALIGN_CENTER, SCALE_SMALL)) {
        setUINode(root);
        addChild(root);
    }
    CrossPromotion::hideChildren(getSlots());
    // Either flag is enough: requestMissingLists sets the first when all four lists are in, while
    // the second speaks for this pop-up's own list alone.
    if (ZelkData::getInstance()->getISAPPQUEST() || AppManager::getInstance()->getIsHuoBaoLoad())
        fill();
    else
        CrossPromotion::startPolling(this, kPollingTag, [this] { getHttp(); });
    CrossPromotion::slideIn(this);
}

void CaiNiXiHuanView::fill() {
    m_candidates = CrossPromotion::indicesOf(AppManager::getInstance()->getHuoBaoList());
    addIcon();
    addAutoIcon();
}

void CaiNiXiHuanView::getHttp() {
    // requestMissingLists stands first because it also sends the requests. The hot list alone is
    // enough to go on, so the pop-up does not wait for the other three.
    if (CrossPromotion::requestMissingLists() || AppManager::getInstance()->getIsHuoBaoLoad()) {
        // Ends the polling, so that a later tick does not fill the slots a second time.
        stopActionByTag(kPollingTag);
        fill();
    }
}

void CaiNiXiHuanView::addIcon() {
    m_slots.addRandomIcons(getSlots(), AppManager::getInstance()->getHuoBaoList(), m_candidates);
}

void CaiNiXiHuanView::addIcon(fw::Node* slot, APP_TYPE* app) {
    m_slots.addShownIcon(slot, app);
}

void CaiNiXiHuanView::addAutoIcon() {
    // A true result asks for another pass. The retry calls this method again, so the passes repeat
    // every 0.5 s until addAutoIcon returns false.
    if (m_slots.addAutoIcon()) CrossPromotion::retryLater(this, [this] { addAutoIcon(); });
}

int CaiNiXiHuanView::getSuiJiShu() {
    return AppSlots::drawCandidate(m_candidates);
}

void CaiNiXiHuanView::game_pause(fw::Node* node) {
    if (!node) return;
    node->pause();
    for (fw::Node* child : node->getChildren()) game_pause(child);
}

void CaiNiXiHuanView::game_resume(fw::Node* node) {
    if (!node) return;
    node->resume();
    for (fw::Node* child : node->getChildren()) game_resume(child);
}

bool CaiNiXiHuanView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    if (!m_touchEnabled) return false;
    // Forgets the node of the previous touch; otherwise a touch that hits nothing would repeat the
    // last action when it ends.
    setClickNode(nullptr);
    if (!touch) return true;
    const fw::Vec2 point = touch->getLocation();
    if (fw::Node* slots = getSlots())
        for (fw::Node* slot : slots->getChildren())
            if (getIsClickNode(slot, point)) {
                setClickNode(slot);
                return true;
            }
    if (fw::Node* bg = getBg())
        for (const char* name : {"btn_more", "btn_close"})
            if (fw::Node* button = bg->getChildByName(name); getIsClickNode(button, point)) {
                setClickNode(button);
                break;
            }
    return true;
}

void CaiNiXiHuanView::onTouchEnded(fw::Touch*, fw::Event*) {
    fw::Node* clicked = getClickNode();
    if (!clicked) return;
    // A slot is known by its parent's name, the two buttons by their own.
    if (clicked->getParent() && clicked->getParent()->getName() == "kuang_root") {
        CrossPromotion::openApp(m_slots.getApp(clicked));
    } else if (clicked->getName() == "btn_close") {
        // Refuses new touches during the half-second slide, so a second tap cannot start another
        // slideOut.
        m_touchEnabled = false;
        // The callback holds its own reference, which keeps the paused view alive until it has
        // been resumed.
        fw::RefPtr<fw::Node> paused = m_paused;
        CrossPromotion::slideOut(this, [paused] { game_resume(paused.get()); });
    } else if (clicked->getName() == "btn_more") {
        if (fw::Scene* scene = fw::Director::getInstance().getRunningScene())
            if (AppView* page = AppView::create()) scene->addChild(page);
    }
}
