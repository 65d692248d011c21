/*
 * Handle of the dress-up bar: passes loading, opening, closing and touches to WardrobeBars
 * together with the siblings they act on. The siblings are fetched from the parent DressUpView at
 * each call, so the handle must be its child; under another parent null is passed for them.
 */
#include "wardrobe/DressUpTool1View.h"

#include "wardrobe/DressUpListView.h"
#include "wardrobe/DressUpToolView.h"
#include "wardrobe/DressUpView.h"
#include "wardrobe/WardrobeBars.h"

DressUpTool1View* DressUpTool1View::create() {
    return fw::makeAutoreleased<DressUpTool1View>();
}

void DressUpTool1View::onRun() {
    WardrobeBars::onLoadHandle(*this, "dressup_ui1.csb");
}

void DressUpTool1View::onOpen() {
    auto* view = dynamic_cast<DressUpView*>(getParent());
    WardrobeBars::onOpen(view ? view->getToolView() : nullptr, *this);
}

void DressUpTool1View::onClose(bool keepList) {
    auto* view = dynamic_cast<DressUpView*>(getParent());
    WardrobeBars::onClose(view ? view->getToolView() : nullptr, *this, view ? view->getListView() : nullptr,
                          keepList);
}

bool DressUpTool1View::onTouchBegan(fw::Touch* touch, fw::Event*) {
    return WardrobeBars::onHandleTouchBegan(*this, touch);
}

void DressUpTool1View::onTouchEnded(fw::Touch*, fw::Event*) {
    // WardrobeBars decides what the finished touch means. A tap that closes the bar passes false
    // for keepList, unlike the shoes button, which keeps the list open.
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
