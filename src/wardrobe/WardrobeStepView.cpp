/*
 * Builds the scene of a step and keeps the pointers to its bar, handle and list. The layouts load
 * first, since the closed height of the bars comes from the scale of the foreground node. Category
 * requests pass through this view to the list.
 */
#include "wardrobe/WardrobeStepView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkReaderManager.h"
#include "wardrobe/WardrobeBarView.h"
#include "wardrobe/WardrobeBars.h"
#include "wardrobe/WardrobeHandleView.h"
#include "wardrobe/WardrobeListView.h"

void WardrobeStepView::onLoadLayouts(const char* layout, ALIGNTYPE align, const char* background) {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* foreground =
            reader->getNodeFromStudio(layout, align, SCALE_SMALL, kDesignWidth, kDesignHeight)) {
        setUINode(foreground);
        addChild(foreground);
    }
    if (fw::Node* backdrop =
            reader->getNodeFromStudio(background, ALIGN_CENTER, SCALE_BIG, kDesignWidth, kDesignHeight)) {
        setUIBgNode(backdrop);
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(backdrop);
    }
}

void WardrobeStepView::onAddBars(WardrobeBarView* bar, WardrobeHandleView* handle, WardrobeListView* list) {
    if ((m_toolView = bar)) addChild(m_toolView);
    if ((m_tool1View = handle)) addChild(m_tool1View);
    if ((m_listView = list)) {
        addChild(m_listView);
        m_listView->setVisible(false);
    }
    const float y = WardrobeBars::getClosedY(getUINode());
    if (m_toolView) m_toolView->setPosition(0.0f, y);
    if (m_tool1View) {
        m_tool1View->setPosition(0.0f, y);
        // The handle finds the bar through its parent, so both must be added and placed before
        // this call slides them up together.
        m_tool1View->onOpen();
    }
}

void WardrobeStepView::onAddCategory(int category) {
    if (m_listView) m_listView->onAddCategory(category);
}
