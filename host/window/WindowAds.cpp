/*
 * Simulates the phone's ads with a few flags, one overlay state and due times on the host clock.
 * Calls from the game arrive in onHostCall(), which records what is wanted or when something falls
 * due. update() compares those times with the clock and reports to the game through GameNatives,
 * while click() dismisses views and reports a closed banner or a skipped video. draw() paints from
 * the same state, and its close boxes come from the same rectangle methods that click() tests, so
 * what is seen and what can be hit stay together.
 */
#include "WindowAds.h"

#include "bridge/GameNatives.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// The right and bottom edges lie outside, as in SDL's own rectangles: with x = 576 and w = 60,
// columns 576 to 635 count as inside.
bool contains(const SDL_Rect& rect, int x, int y) {
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

// An alpha below 255 shows only under the blend mode that draw() sets first.
void fill(SDL_Renderer* renderer, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) {
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_RenderFillRect(renderer, &rect);
}

// A box with a cross, the sign for closing.
void drawCloseBox(SDL_Renderer* renderer, const SDL_Rect& box) {
    fill(renderer, box, 200, 40, 40);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    // A quarter of the box stays free on each side, so a box of 60 has its cross from 15 to 45;
    // the minimum of 2 keeps a margin in tiny boxes.
    const int inset = std::max(2, box.w / 4);
    // Three copies of each diagonal, one pixel apart sideways, make a thicker stroke, since SDL's
    // line call has no width.
    for (int offset = -1; offset <= 1; ++offset) {
        SDL_RenderDrawLine(renderer, box.x + inset + offset, box.y + inset, box.x + box.w - inset + offset,
                           box.y + box.h - inset);
        SDL_RenderDrawLine(renderer, box.x + box.w - inset + offset, box.y + inset, box.x + inset + offset,
                           box.y + box.h - inset);
    }
}

void say(const std::string& line) {
    std::cout << "phone: " << line << std::endl;
}

} // namespace

// The clock is held by reference and must outlive this object.
WindowAds::WindowAds(const HostClock& clock, const fw::Size& windowSize, int bannerHeight)
    : m_clock(clock), m_width(static_cast<int>(windowSize.width)),
      m_height(static_cast<int>(windowSize.height)), m_bannerHeight(bannerHeight) {}

// Picks the reaction by method name; a name not listed here has no effect. Only setBannerY and
// onApp use the argument, which is empty when the call brings none.
void WindowAds::onHostCall(const std::string& method, const std::vector<fw::jni::Value>& arguments) {
    const std::string argument = arguments.empty() ? std::string() : arguments[0].getString();
    const double now = m_clock.getTime();
    if (method == "showBanner") {
        m_bannerWanted = true;
        // A load starts only if none is done or pending, so repeated calls neither postpone the
        // report nor double it. After hideBanner the loaded banner is kept and shows again at
        // once.
        if (!m_bannerLoaded && m_bannerLoadedAt < 0.0) m_bannerLoadedAt = now + kReportDelay;
    } else if (method == "hideBanner") {
        m_bannerWanted = false;
    } else if (method == "setBannerY") {
        // Text that is not a number gives 0, and a negative position is raised to 0, the top of
        // the window.
        m_bannerTop = std::max(0, std::atoi(argument.c_str()));
    } else if (method == "showSplash") {
        // A splash or interstitial never replaces an overlay that already shows; the request is
        // dropped, not queued.
        if (m_overlay == Overlay::None) m_overlay = Overlay::Splash;
    } else if (method == "showInterstitial") {
        if (m_overlay == Overlay::None) m_overlay = Overlay::Interstitial;
    } else if (method == "showRewardVideo") {
        // A reward video replaces the other overlays, but asking again while it plays does not
        // restart its 3 s. Clearing the ready time holds back a pending report until a second
        // after this video closes.
        if (m_overlay != Overlay::RewardVideo) {
            m_overlay = Overlay::RewardVideo;
            m_rewardStartedAt = now;
            m_rewardReadyAt = -1.0;
        }
    } else if (method == "onExit") {
        say("closes the app");
        m_exitRequested = true;
    } else if (method == "onYinSiZhengCe") {
        say("opens the privacy-policy page");
    } else if (method == "onApp") {
        say("opens the store page " + argument);
    } else if (method == "onCommon") {
        say("opens this app's rating page in the store");
    } else if (method == "onAllInit") {
        say("the game has reached its first scene");
    } else if (method == "savePrintScreen") {
        say("saves " + m_lastPicturePath + " into the photo gallery");
    } else if (method == "sharePrintScreen") {
        say("opens the share sheet for " + m_lastPicturePath);
    } else if (method == "sendEmailPrintScreen") {
        say("opens a new mail with " + m_lastPicturePath + " attached");
    }
}

void WindowAds::update() {
    const double now = m_clock.getTime();
    if (m_bannerLoadedAt >= 0.0 && now >= m_bannerLoadedAt) {
        // The state is settled before the callback, so a showBanner made from inside it finds the
        // banner loaded and schedules no second load.
        m_bannerLoadedAt = -1.0;
        m_bannerLoaded = true;
        GameNatives::onBannerSuccess();
    }
    // The first report needs no request: the ready time starts at kReportDelay, so it falls due
    // once the clock reaches 1 s, unless a video starts earlier.
    if (m_rewardReadyAt >= 0.0 && now >= m_rewardReadyAt) {
        m_rewardReadyAt = -1.0;
        GameNatives::onRewardVideoSuccess();
    }
    if (m_overlay == Overlay::RewardVideo && now - m_rewardStartedAt >= kRewardVideoSeconds)
        closeRewardVideo(true);
}

// The overlay and the next ready time are set before the game is told, so that it may ask for
// another video from within the callback; set afterwards, they would wipe out that new video. A
// video closed at 13.0 s has its successor reported ready at 14.0 s.
void WindowAds::closeRewardVideo(bool finished) {
    m_overlay = Overlay::None;
    m_rewardReadyAt = m_clock.getTime() + kReportDelay;
    if (finished)
        GameNatives::onRewardVideoCloseComplete();
    else
        GameNatives::onRewardVideoClose();
}

bool WindowAds::click(int x, int y) {
    // Overlays come first because they cover the banner. While one shows, every click is taken,
    // even a click beside the skip button that changes nothing.
    switch (m_overlay) {
    case Overlay::Splash:
    case Overlay::Interstitial:
        m_overlay = Overlay::None;
        return true;
    case Overlay::RewardVideo:
        if (contains(getSkipRect(), x, y)) closeRewardVideo(false);
        return true;
    case Overlay::None:
        break;
    }
    if (!isBannerShown() || !contains(getBannerRect(), x, y)) return false;
    if (contains(getBannerCloseRect(), x, y)) {
        m_bannerWanted = false;
        // Closing also forgets the load, so the next showBanner waits the full delay and reports
        // success again, unlike after hideBanner.
        m_bannerLoaded = false;
        GameNatives::onBannerClose();
    } else {
        say("opens the advertiser's page of the banner");
    }
    return true;
}

SDL_Rect WindowAds::getBannerRect() const {
    return SDL_Rect{0, m_bannerTop, m_width, m_bannerHeight};
}

SDL_Rect WindowAds::getBannerCloseRect() const {
    // Three fifths of the banner's height, but at least 12 pixels: a banner 100 high in a window
    // 640 wide gets a box of 60 at x = 640 - 60 - 4 = 576.
    const int side = std::max(12, m_bannerHeight * 3 / 5);
    return SDL_Rect{m_width - side - 4, m_bannerTop + 2, side, side};
}

SDL_Rect WindowAds::getSkipRect() const {
    // The margin to the top and right is a third of the side. A width of 640 gives a side of 53 at
    // x = 570, y = 17; below 384 the minimum of 32 applies.
    const int side = std::max(32, m_width / 12);
    return SDL_Rect{m_width - side - side / 3, side / 3, side, side};
}

void WindowAds::draw(SDL_Renderer* renderer) {
    constexpr SDL_Color kInk{40, 30, 60, 255};
    constexpr SDL_Color kWhite{255, 255, 255, 255};
    // Needed for the interstitial's backdrop, whose alpha of 200 lets the game shine through
    // dimly.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (isBannerShown()) {
        const SDL_Rect banner = getBannerRect();
        const SDL_Rect close = getBannerCloseRect();
        const SDL_Rect logo{banner.x + 8, banner.y + 6, banner.h * 2, std::max(1, banner.h - 12)};
        fill(renderer, banner, 250, 200, 60);
        fill(renderer, logo, 60, 120, 220);
        const int textLeft = logo.x + logo.w + 8;
        // The label is centred between logo and close box. With a 100 high banner in a 640 wide
        // window the text starts at 216 and has 576 - 8 - 216 = 352 pixels; the minimum of 1
        // covers windows too narrow for both.
        const int textWidth = std::max(1, close.x - 8 - textLeft);
        m_text.draw(renderer, "Banner ad", std::max(8, banner.h * 2 / 5), kInk, textLeft + textWidth / 2,
                    banner.y + banner.h / 2, textWidth);
        drawCloseBox(renderer, close);
    }
    const SDL_Rect window{0, 0, m_width, m_height};
    const SDL_Rect card{m_width / 8, m_height / 4, m_width * 3 / 4, m_height / 2};
    const int textSize = std::max(12, m_width / 18);
    const int cardCenterX = card.x + card.w / 2;
    const int textWidth = card.w * 7 / 8;
    switch (m_overlay) {
    case Overlay::None:
        break;
    case Overlay::Splash:
        fill(renderer, window, 250, 240, 230);
        fill(renderer, card, 240, 120, 160);
        m_text.draw(renderer, getOverlayLabel(), textSize, kWhite, cardCenterX, card.y + card.h / 2,
                    textWidth);
        break;
    case Overlay::Interstitial:
        fill(renderer, window, 0, 0, 0, 200);
        fill(renderer, card, 90, 170, 240);
        fill(renderer, SDL_Rect{card.x + card.w / 6, card.y + card.h * 2 / 3, card.w * 2 / 3, card.h / 8},
             250, 200, 60);
        m_text.draw(renderer, getOverlayLabel(), textSize, kWhite, cardCenterX, card.y + card.h / 3,
                    textWidth);
        break;
    case Overlay::RewardVideo: {
        fill(renderer, window, 20, 20, 45);
        fill(renderer, card, 60, 40, 110);
        m_text.draw(renderer, getOverlayLabel(), textSize, kWhite, cardCenterX, card.y + card.h / 2,
                    textWidth);
        // The share of the video still to play: 0.75 s in, it is 0.75, so a track of 480 is filled
        // for 360 pixels. The clamp holds the bar at empty if a frame is drawn past the end before
        // update() closes the video.
        const double left =
            std::clamp(1.0 - (m_clock.getTime() - m_rewardStartedAt) / kRewardVideoSeconds, 0.0, 1.0);
        const SDL_Rect track{m_width / 8, m_height * 7 / 8, m_width * 3 / 4, std::max(8, m_height / 60)};
        fill(renderer, track, 70, 70, 90);
        fill(renderer, SDL_Rect{track.x, track.y, static_cast<int>(std::lround(track.w * left)), track.h},
             250, 200, 60);
        drawCloseBox(renderer, getSkipRect());
        break;
    }
    }
}

std::string WindowAds::getOverlayLabel() const {
    switch (m_overlay) {
    case Overlay::Splash:
        return "Splash ad — click to close";
    case Overlay::Interstitial:
        return "Interstitial ad — click to close";
    case Overlay::RewardVideo: {
        // Rounded up, so 1.2 s left reads as 2 and the label shows 0 only once the time is used
        // up.
        const double left = kRewardVideoSeconds - (m_clock.getTime() - m_rewardStartedAt);
        return "Reward video " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, left)))) +
               " s — skip";
    }
    case Overlay::None:
        break;
    }
    return {};
}
