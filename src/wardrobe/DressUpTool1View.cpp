#include "wardrobe/DressUpTool1View.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkReaderManager.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"
#include "wardrobe/DressUpListView.h"
#include "wardrobe/DressUpToolView.h"
#include "wardrobe/DressUpView.h"

namespace {

constexpr float kSlideSeconds = 0.5f;

void slideTo(fw::Node* node, const fw::Vec2& to) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(fw::MoveTo::create(kSlideSeconds, to));
}

void showButtons(fw::Node* ui, bool open) {
    if (!ui) return;
    if (fw::Node* close = ui->getChildByName("close")) close->setVisible(open);
    if (fw::Node* reopen = ui->getChildByName("open")) reopen->setVisible(!open);
}

} // namespace

DressUpTool1View* DressUpTool1View::create() {
    return fw::makeAutoreleased<DressUpTool1View>();
}

void DressUpTool1View::onRun() {
    if (fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio(
            "dressup_ui1.csb", ALIGN_CENTER_BOTTOM, SCALE_FULL_X, kDesignWidth, kDesignHeight)) {
        setUINode(ui);
        addChild(ui);
    }
    showButtons(getUINode(), true);
}

void DressUpTool1View::onOpen() {
    auto* view = dynamic_cast<DressUpView*>(getParent());
    if (view) slideTo(view->getToolView(), fw::Vec2());
    slideTo(this, fw::Vec2());
    showButtons(getUINode(), true);
}

void DressUpTool1View::onClose(bool keepList) {
    const float y = -150.0f * (getUINode() ? getUINode()->getScaleY() : 1.0f);
    auto* view = dynamic_cast<DressUpView*>(getParent());
    if (view) {
        if (!keepList && view->getListView()) view->getListView()->onListVisible(false);
        slideTo(view->getToolView(), fw::Vec2(0.0f, y));
    }
    slideTo(this, fw::Vec2(0.0f, y / 2.0f));
    showButtons(getUINode(), false);
}

bool DressUpTool1View::onTouchBegan(fw::Touch* touch, fw::Event*) {
    setClickNode(nullptr);
    fw::Node* ui = getUINode();
    if (!ui) return false;
    for (const char* name : {"close", "open"}) {
        fw::Node* button = ui->getChildByName(name);
        if (button && getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            return true;
        }
    }
    return false;
}

void DressUpTool1View::onTouchEnded(fw::Touch*, fw::Event*) {
    fw::Node* click = getClickNode();
    setClickNode(nullptr);
    if (!click) return;
    if (click->getName() == "close")
        onClose(false);
    else if (click->getName() == "open")
        onOpen();
}
