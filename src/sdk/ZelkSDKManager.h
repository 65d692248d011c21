#pragma once

#include <functional>
#include <optional>
#include <string>

// The only door from the game to the host: static methods of the host's bridge class, looked up at each call
// (a missing method skips the call), plus the targets of the host's native callbacks and the banner
// bookkeeping (the banner flags of ZelkData and the placeholders "banner_bg" and "__ads").
class ZelkSDKManager {
public:
    ZelkSDKManager() = delete;

    // Does nothing while the player has closed the banner in this scene.
    static void showBanner();
    // Shows the two banner placeholders on the running scene.
    static void changeBanner();
    static void hideBanner();
    // 15 plus the host's banner height, plus the top inset above the safe area, in design units.
    [[nodiscard]] static float getBannerHeight();
    // Tells the host the top inset, as decimal integer text.
    static void setBannerY();
    static void showInterstial();
    static void showSplash();
    // True only after the host reported a ready video and none was shown since.
    [[nodiscard]] static bool isRewardVideoLoader();
    static void showRewardVideo();
    static void onExit();
    static void onYinSiZhengCe();
    static void onApp(const std::string& link);
    static void onCommon();
    static void onAllInit();
    // Installs the frame's host calls (ZelkHostCalls) as the calls above.
    static void installHostCalls();

    // The screenshot hand-over: the file path the host wants the picture written to ("" means: write
    // nothing), or nothing when the host has no such method; then what the host does with the written file.
    [[nodiscard]] static std::optional<std::string> getSDPictures();
    static void savePrintScreen();
    static void sharePrintScreen();
    static void sendEmailPrintScreen();

    // Host callbacks, on the main-loop thread. `done`: the video was watched to the end; the close is
    // handed on to the listener (the lock manager's, set at start-up).
    static void onRewardVideoClose(bool done);
    static void setRewardVideoCloseListener(std::function<void(bool done)> listener);
    static void onRewardVideoSuccess();
    static void onBannerSuccess();
    static void onBannerClose();
};
