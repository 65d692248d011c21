/*
 * Keeps one replaceable set of host calls in a function-local static and answers with a shared
 * do-nothing object while none is installed, so callers need no null test; install() destroys the
 * previous set, ending references to it.
 */
#include "frame/ZelkHostCalls.h"

namespace {

class NoHostCalls final : public ZelkHostCalls {
public:
    void showBanner() override {}
    void hideBanner() override {}
    void showInterstial() override {}
    void showSplash() override {}
    void onAllInit() override {}
    float getBannerHeight() override { return 0.0f; }
    void setBannerY() override {}
};

std::unique_ptr<ZelkHostCalls>& installed() {
    static std::unique_ptr<ZelkHostCalls> calls;
    return calls;
}

} // namespace

ZelkHostCalls& ZelkHostCalls::get() {
    static NoHostCalls none;
    return installed() ? *installed() : none;
}

void ZelkHostCalls::install(std::unique_ptr<ZelkHostCalls> calls) {
    installed() = std::move(calls);
}
