#include "frame/ZelkBgLayer.h"

namespace {
// Cleared by the destructor, so that a torn-down scene leaves no dangling singleton behind.
ZelkBgLayer* s_instance = nullptr;
} // namespace

ZelkBgLayer* ZelkBgLayer::getInstance() {
    if (!s_instance) s_instance = fw::makeAutoreleased<ZelkBgLayer>();
    return s_instance;
}

ZelkBgLayer::~ZelkBgLayer() {
    if (s_instance == this) s_instance = nullptr;
}
