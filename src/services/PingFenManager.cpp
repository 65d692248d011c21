/*
 * Counts calls in an instance created on first use and adds a PingFenView to the ZelkUiLayer when
 * a round of three is full.
 */
#include "services/PingFenManager.h"

#include "frame/ZelkLocalManager.h"
#include "frame/ZelkUiLayer.h"
#include "services/PingFenView.h"

namespace {
PingFenManager* s_instance = nullptr;
} // namespace

PingFenManager* PingFenManager::getInstance() {
    if (!s_instance) s_instance = new PingFenManager();
    return s_instance;
}

void PingFenManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

bool PingFenManager::check_add_pingfen() {
    const int previous = m_count++;
    // The values before counting are 0, 1 and 2, so the third call gets past this line.
    if (previous <= 1) return false;
    // Reset before the checks below, so a third call that opens nothing also starts a new round.
    m_count = 0;
    if (ZelkLocalManager::getInstance()->getHasPingFen()) return false;
    ZelkUiLayer* layer = ZelkUiLayer::getInstance();
    PingFenView* prompt = layer ? PingFenView::create() : nullptr;
    if (!prompt) return false;
    layer->addChild(prompt);
    return true;
}
