/*
 * Builds a paged tool bar from a layout and keeps one picked-up flag for each tool. A derived bar
 * reports picks through setToolUsed and asks takeStepDone whether the step is finished. Leaving
 * cancels the stroke before the painted picture is cleared.
 */
#include "care/CareToolView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkReaderManager.h"
#include "painting/ZelkDrawManager.h"

#include <algorithm>

CareToolView::CareToolView(std::string layout, int maxPage, int toolCount, std::string paintedPicture)
    : m_layout(std::move(layout)), m_maxPage(maxPage), m_toolCount(toolCount),
      m_paintedPicture(std::move(paintedPicture)) {
    m_DropType = TOOL_DROP_OFF_BAR;
    m_IsVertical = false;
}

void CareToolView::onRun() {
    if (fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio(
            m_layout, ALIGN_CENTER_BOTTOM, SCALE_FULL_X, kDesignWidth, kDesignHeight)) {
        setUINode(ui);
        addChild(ui);
    }
    setMaxPage(m_maxPage);
    onInitPage(false);
    m_toolUsed.assign(static_cast<std::size_t>(m_toolCount), false);
}

void CareToolView::onExit() {
    if (ZelkDrawManager* engine = ZelkDrawManager::findInstance()) {
        engine->onDrawCancel();
        engine->onClearDrawImage(m_paintedPicture);
    }
    MoveToolView::onExit();
}

void CareToolView::setToolUsed(int tool) {
    if (tool >= 0 && tool < static_cast<int>(m_toolUsed.size()))
        m_toolUsed[static_cast<std::size_t>(tool)] = true;
}

bool CareToolView::takeStepDone() {
    // The empty check matters: all_of over no flags is true, so without it the step would count as
    // done before onRun has sized the list.
    if (m_IsStepDone || m_toolUsed.empty()) return false;
    if (!std::all_of(m_toolUsed.begin(), m_toolUsed.end(), [](bool used) { return used; })) return false;
    m_IsStepDone = true;
    return true;
}
