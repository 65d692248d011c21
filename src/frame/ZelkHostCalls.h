#pragma once

#include <memory>

// The calls into the host that the frame makes: the banner, the interstitial and splash ads, the host's
// set-up on the logo scene, and the banner strip's height and place. The folder that talks to the host
// installs them at start-up; until then the frame calls nothing.
class ZelkHostCalls {
public:
    virtual ~ZelkHostCalls() = default;

    // The installed calls, or ones that do nothing (banner height 0).
    [[nodiscard]] static ZelkHostCalls& get();
    // Null uninstalls.
    static void install(std::unique_ptr<ZelkHostCalls> calls);

    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showInterstial() = 0;
    virtual void showSplash() = 0;
    virtual void onAllInit() = 0;
    // The strip the banner covers at the top, in design units.
    [[nodiscard]] virtual float getBannerHeight() = 0;
    virtual void setBannerY() = 0;
};
