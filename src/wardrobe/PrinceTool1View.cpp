/*
 * Handles taps on the handle that opens and closes the prince's bar. The touch logic and the
 * sliding live in WardrobeBars; this class finds the bar and the list through its parent view.
 */
#include "wardrobe/PrinceTool1View.h"

#include "wardrobe/PrinceListView.h"
#include "wardrobe/PrinceToolView.h"
#include "wardrobe/PrinceView.h"
#include "wardrobe/WardrobeBars.h"

PrinceTool1View* PrinceTool1View::create() {
    return fw::makeAutoreleased<PrinceTool1View>();
}

void PrinceTool1View::onRun() {
    WardrobeBars::onLoadHandle(*this, "prince_ui1.csb");
}

void PrinceTool1View::onOpen() {
    // The bar is looked up at each call, so this handle must already be a child of the PrinceView
    // and the view's tool bar stored; otherwise WardrobeBars gets a null bar.
    auto* view = dynamic_cast<PrinceView*>(getParent());
    WardrobeBars::onOpen(view ? view->getToolView() : nullptr, *this);
}

void PrinceTool1View::onClose(bool keepList) {
    auto* view = dynamic_cast<PrinceView*>(getParent());
    WardrobeBars::onClose(view ? view->getToolView() : nullptr, *this, view ? view->getListView() : nullptr,
                          keepList);
}

bool PrinceTool1View::onTouchBegan(fw::Touch* touch, fw::Event*) {
    return WardrobeBars::onHandleTouchBegan(*this, touch);
}

void PrinceTool1View::onTouchEnded(fw::Touch*, fw::Event*) {
    switch (WardrobeBars::onHandleTouchEnded(*this)) {
    case WardrobeBars::HandleTap::Close:
        // A tap on the handle sends the list away too; the boots buttons pass true instead.
        onClose(false);
        break;
    case WardrobeBars::HandleTap::Open:
        onOpen();
        break;
    case WardrobeBars::HandleTap::None:
        break;
    }
}
