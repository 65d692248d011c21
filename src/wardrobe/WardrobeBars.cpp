/*
 * Gives the button bar and its handle their shared behaviour: loading, marking, sliding and tap
 * detection. It keeps no state of its own; a touch is handled in two halves, the first storing the
 * hit button in the handle as its click node, the second reading and clearing it to tell the
 * caller which way to slide.
 */
#include "wardrobe/WardrobeBars.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkBaseView.h"
#include "frame/ZelkReaderManager.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"
#include "wardrobe/ZelkListView.h"

namespace {

constexpr float kSlideSeconds = 0.5f;
constexpr float kClosedDistance = 150.0f;
constexpr float kSelectedScale = 1.15f;
constexpr fw::Color3B kSelectedTint{166, 166, 166};

void slideTo(fw::Node* node, const fw::Vec2& to) {
    if (!node) return;
    // A new slide starts from wherever the node is now; without the stop, two moves would pull at
    // it at once.
    node->stopAllActions();
    node->runAction(fw::MoveTo::create(kSlideSeconds, to));
}

void showHandleButtons(fw::Node* ui, bool open) {
    if (!ui) return;
    if (fw::Node* close = ui->getChildByName("close")) close->setVisible(open);
    if (fw::Node* reopen = ui->getChildByName("open")) reopen->setVisible(!open);
}

} // namespace

float WardrobeBars::getClosedY(const fw::Node* ui) {
    // Negative means below the rest place: Y scale 0.8 gives -120, and no node counts as scale 1.
    return -kClosedDistance * (ui ? ui->getScaleY() : 1.0f);
}

void WardrobeBars::onMarkButton(const std::vector<fw::Node*>& groups, fw::Node* button) {
    // Resetting every group first leaves at most one button marked; a null `button` only clears
    // the marking.
    for (fw::Node* group : groups) {
        for (fw::Node* each : group->getChildren()) {
            each->setScale(1.0f);
            each->setColor(fw::Color3B::white());
        }
    }
    if (!button) return;
    button->setScale(kSelectedScale);
    button->setColor(kSelectedTint);
}

void WardrobeBars::onLoadBar(ZelkBaseView& view, const std::string& layout) {
    if (fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio(
            layout, ALIGN_CENTER_BOTTOM, SCALE_FULL_X, kDesignWidth, kDesignHeight)) {
        view.setUINode(ui);
        view.addChild(ui);
    }
}

void WardrobeBars::onLoadHandle(ZelkBaseView& handle, const std::string& layout) {
    onLoadBar(handle, layout);
    showHandleButtons(handle.getUINode(), true);
}

void WardrobeBars::onOpen(fw::Node* bar, ZelkBaseView& handle) {
    slideTo(bar, fw::Vec2());
    slideTo(&handle, fw::Vec2());
    showHandleButtons(handle.getUINode(), true);
}

void WardrobeBars::onClose(fw::Node* bar, ZelkBaseView& handle, ZelkListView* list, bool keepList) {
    // The handle's scale sets the distance for both: at scale 1 the bar ends at -150 and the
    // handle at -75.
    const float y = getClosedY(handle.getUINode());
    if (!keepList && list) list->onListVisible(false);
    slideTo(bar, fw::Vec2(0.0f, y));
    slideTo(&handle, fw::Vec2(0.0f, y / 2.0f));
    showHandleButtons(handle.getUINode(), false);
}

bool WardrobeBars::onHandleTouchBegan(ZelkBaseView& handle, fw::Touch* touch) {
    // Cleared first, so that a touch missing both buttons leaves no click node from an earlier
    // one.
    handle.setClickNode(nullptr);
    fw::Node* ui = handle.getUINode();
    if (!ui || !touch) return false;
    for (const char* name : {"close", "open"}) {
        fw::Node* button = ui->getChildByName(name);
        if (button && handle.getIsClickNode(button, touch->getLocation())) {
            handle.setClickNode(button);
            return true;
        }
    }
    return false;
}

WardrobeBars::HandleTap WardrobeBars::onHandleTouchEnded(ZelkBaseView& handle) {
    fw::Node* click = handle.getClickNode();
    handle.setClickNode(nullptr);
    if (!click) return HandleTap::None;
    if (click->getName() == "close") return HandleTap::Close;
    if (click->getName() == "open") return HandleTap::Open;
    return HandleTap::None;
}
