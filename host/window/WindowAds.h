#pragma once

#include "OverlayText.h"
#include "common/HostBridge.h"
#include "common/HostClock.h"

#include "fw/math/Size.h"

#include <SDL.h>

#include <string>

// The phone's ad views and system actions as the window plays them: a banner strip with a close box where the
// game placed it, splash and interstitial overlays that a click dismisses, a reward video of 3 s with a skip
// button, each labelled with what it is, and printed lines for what the phone would do with links, mails and
// screenshots. The game's calls only change
// state here; the callbacks into the game are made by update() and click(), between frames.
class WindowAds : public HostCallListener {
public:
    static constexpr double kRewardVideoSeconds = 3.0;
    static constexpr double kReportDelay = 1.0;

    WindowAds(const HostClock& clock, const fw::Size& windowSize, int bannerHeight);

    void onHostCall(const std::string& method, const std::vector<fw::jni::Value>& arguments) override;

    // Fires the host's timed callbacks that are due.
    void update();
    // A click at window point (x, y), y down; true when an ad view took it (the game does not see it).
    bool click(int x, int y);
    // Draws the shown views over the game; their labels are rendered on first use and kept.
    void draw(SDL_Renderer* renderer);

    // Whether draw() would draw anything.
    [[nodiscard]] bool isShowing() const { return isBannerShown() || m_overlay != Overlay::None; }
    [[nodiscard]] bool isExitRequested() const { return m_exitRequested; }
    // The label of the overlay that shows, e.g. "Reward video 2 s — skip"; "" when none does.
    [[nodiscard]] std::string getOverlayLabel() const;
    // The path the last getSDPictures answered, for the printed lines.
    void setLastPicturePath(const std::string& path) { m_lastPicturePath = path; }

private:
    enum class Overlay { None, Splash, Interstitial, RewardVideo };

    [[nodiscard]] SDL_Rect getBannerRect() const;
    [[nodiscard]] SDL_Rect getBannerCloseRect() const;
    [[nodiscard]] SDL_Rect getSkipRect() const;
    [[nodiscard]] bool isBannerShown() const { return m_bannerWanted && m_bannerLoaded; }
    void closeRewardVideo(bool finished);

    const HostClock& m_clock;
    int m_width;
    int m_height;
    int m_bannerHeight;
    int m_bannerTop = 0;
    bool m_bannerWanted = false;
    bool m_bannerLoaded = false;
    // Negative while nothing is due.
    double m_bannerLoadedAt = -1.0;
    double m_rewardReadyAt = kReportDelay;
    double m_rewardStartedAt = 0.0;
    Overlay m_overlay = Overlay::None;
    bool m_exitRequested = false;
    std::string m_lastPicturePath;
    OverlayText m_text;
};
