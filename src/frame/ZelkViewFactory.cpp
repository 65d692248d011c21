/*
 * Keeps a table of view-making functions indexed by FrameView, so that create() runs whichever
 * function set() last stored for that view.
 */
#include "frame/ZelkViewFactory.h"

#include <array>

namespace {

// Consent has to stay the last enumerator, as this count sizes the table.
constexpr std::size_t kViewCount = static_cast<std::size_t>(FrameView::Consent) + 1;

std::array<ZelkViewFactory::Factory, kViewCount>& factories() {
    static std::array<ZelkViewFactory::Factory, kViewCount> table;
    return table;
}

} // namespace

void ZelkViewFactory::set(FrameView view, Factory factory) {
    factories()[static_cast<std::size_t>(view)] = std::move(factory);
}

fw::Node* ZelkViewFactory::create(FrameView view) {
    const Factory& factory = factories()[static_cast<std::size_t>(view)];
    return factory ? factory() : nullptr;
}

void ZelkViewFactory::clear() {
    for (Factory& factory : factories())
        factory = nullptr;
}
