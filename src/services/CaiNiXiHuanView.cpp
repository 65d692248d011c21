/*
 * Pauses a scene view beneath a pop-up and resumes it once the pop-up has slid out. create()
 * settles which view that is, onRun pauses it before opening the layout, and the close button's
 * handler resumes it. Filling the slots and claiming touches is left to the base class, which
 * reaches the slots through getSlots().
 */
#include "services/CaiNiXiHuanView.h"

#include "frame/ZelkMainLayer.h"
#include "fw/director/Director.h"
#include "fw/scene/Scene.h"
#include "services/AppView.h"
#include "services/CrossPromotion.h"

CaiNiXiHuanView* CaiNiXiHuanView::create(fw::Node* paused) {
    auto* view = new (std::nothrow) CaiNiXiHuanView();
    if (!view) return nullptr;
    if (!paused)
        if (ZelkMainLayer* main = ZelkMainLayer::getInstance()) paused = main->getUINode();
    // Set before init(), so that onRun finds it. It may still be null, and then nothing is paused
    // or resumed.
    view->m_paused = paused;
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

CaiNiXiHuanView::CaiNiXiHuanView() : AppListPopup(AppManager::LIST_HUOBAO, kPollingTag) {}

fw::Node* CaiNiXiHuanView::getBg() const {
    return getUINode() ? getUINode()->getChildByName("bg") : nullptr;
}

fw::Node* CaiNiXiHuanView::getSlots() const {
    fw::Node* bg = getBg();
    return bg ? bg->getChildByName("kuang_root") : nullptr;
}

void CaiNiXiHuanView::onRun() {
    game_pause(m_paused.get());
    openLayout("apps/app_zhanshi_shu.csb");
}

// Covers the descendants present at the time of the call; a child added later is not paused.
void CaiNiXiHuanView::game_pause(fw::Node* node) {
    if (!node) return;
    node->pause();
    for (fw::Node* child : node->getChildren())
        game_pause(child);
}

// Resumes every node of the tree, including one that was already paused before game_pause ran.
void CaiNiXiHuanView::game_resume(fw::Node* node) {
    if (!node) return;
    node->resume();
    for (fw::Node* child : node->getChildren())
        game_resume(child);
}

bool CaiNiXiHuanView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    return claimTouch(touch, getBg(), {"btn_more", "btn_close"}, nullptr);
}

void CaiNiXiHuanView::onTouchEnded(fw::Touch*, fw::Event*) {
    fw::Node* clicked = getClickNode();
    if (!clicked) return;
    // A slot is known by its parent, because AppSlots::addIcon gives a filled slot its app's name.
    // Tested first, so an app named like a button still counts as a slot.
    if (clicked->getParent() && clicked->getParent()->getName() == "kuang_root") {
        openSlotApp(clicked);
    } else if (clicked->getName() == "btn_close") {
        m_touchEnabled = false;
        // The callback holds its own reference and does not use the pop-up, so the view is still
        // there to resume when the slide ends.
        fw::RefPtr<fw::Node> paused = m_paused;
        CrossPromotion::slideOut(this, [paused] { game_resume(paused.get()); });
    } else if (clicked->getName() == "btn_more") {
        // The pop-up stays open under the new page, and the view stays paused.
        if (fw::Scene* scene = fw::Director::getInstance().getRunningScene())
            if (AppView* page = AppView::create()) scene->addChild(page);
    }
}
