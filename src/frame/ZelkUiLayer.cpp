#include "frame/ZelkUiLayer.h"

namespace {
// Cleared by the destructor, so that a torn-down scene leaves no dangling singleton behind.
ZelkUiLayer* s_instance = nullptr;
} // namespace

ZelkUiLayer* ZelkUiLayer::getInstance() {
    if (!s_instance) s_instance = fw::makeAutoreleased<ZelkUiLayer>();
    return s_instance;
}

ZelkUiLayer::~ZelkUiLayer() {
    if (s_instance == this) s_instance = nullptr;
}
