/*
 * Connects the handle's touches to the shared bar code, looking up the bar and the list through
 * the parent step at each open or close. A touch first claims a button, and its release then
 * slides the bars according to that button.
 */
#include "wardrobe/WardrobeHandleView.h"

#include "wardrobe/WardrobeBarView.h"
#include "wardrobe/WardrobeBars.h"
#include "wardrobe/WardrobeListView.h"
#include "wardrobe/WardrobeStepView.h"

void WardrobeHandleView::onRun() {
    WardrobeBars::onLoadHandle(*this, m_layout);
}

void WardrobeHandleView::onOpen() {
    // Without a WardrobeStepView as parent the bar is null, and the handle slides alone.
    auto* step = dynamic_cast<WardrobeStepView*>(getParent());
    WardrobeBars::onOpen(step ? step->getToolView() : nullptr, *this);
}

void WardrobeHandleView::onClose(bool keepList) {
    auto* step = dynamic_cast<WardrobeStepView*>(getParent());
    WardrobeBars::onClose(step ? step->getToolView() : nullptr, *this, step ? step->getListView() : nullptr,
                          keepList);
}

bool WardrobeHandleView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    return WardrobeBars::onHandleTouchBegan(*this, touch);
}

void WardrobeHandleView::onTouchEnded(fw::Touch*, fw::Event*) {
    switch (WardrobeBars::onHandleTouchEnded(*this)) {
    case WardrobeBars::HandleTap::Close:
        onClose(false);
        break;
    case WardrobeBars::HandleTap::Open:
        onOpen();
        break;
    case WardrobeBars::HandleTap::None:
        break;
    }
}
