#include "WindowHost.h"

#include "SdlAudioBackend.h"
#include "SdlScreen.h"
#include "WindowAds.h"
#include "WindowControl.h"
#include "bridge/GameNatives.h"
#include "common/AudioLogBackend.h"
#include "common/GameShutdown.h"
#include "common/HostBridge.h"
#include "common/StopSignal.h"
#include "fw/audio/AudioEngine.h"
#include "fw/base/Log.h"
#include "fw/director/Director.h"
#include "fw/image/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kBackKey = 6;

// SDL_Init and SDL_Quit as a pair.
class SdlVideo {
public:
    SdlVideo() : m_ready(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    [[nodiscard]] bool isReady() const { return m_ready; }

private:
    bool m_ready;
};

std::string readCommandLine(const char* command) {
    std::string text;
    if (FILE* pipe = popen(command, "r")) {
        char buffer[4096];
        if (std::fgets(buffer, sizeof buffer, pipe)) text = buffer;
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Writes what the window shows (the game and the ad views) as a PNG.
bool saveWindow(SdlScreen& screen, const std::string& path) {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    if (!screen.read(rgba, width, height)) {
        fw::log("host", "cannot read the window: %s", SDL_GetError());
        return false;
    }
    // Owned here rather than autoreleased: the run may end before the pool drains again.
    auto* image = new fw::Image();
    const bool saved = image->initWithRawData(rgba.data(), width, height) && image->saveToPNG(path);
    image->release();
    return saved;
}

} // namespace

WindowHost::WindowHost(const HostOptions& options, HostClock& clock, HostBridge& bridge)
    : m_options(options), m_clock(clock), m_bridge(bridge) {}

std::string WindowHost::makePicturePath() {
    const char* home = std::getenv("HOME");
    std::string folder = readCommandLine("xdg-user-dir PICTURES 2>/dev/null");
    // Without a configured folder xdg-user-dir answers the home directory itself.
    if (folder.empty() || (home && folder == home)) folder = std::string(home ? home : ".") + "/Pictures";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    static int s_count = 0;
    return folder + "/glimmerova-" + stamp + "-" + std::to_string(++s_count) + ".png";
}

namespace {

// While it lives the ad views hear the bridge, and pictures the game saves are named here and remembered by
// the ads for the screenshot view.
class AdsConnection {
public:
    AdsConnection(HostBridge& bridge, WindowAds& ads, const HostOptions& options) : m_bridge(bridge) {
        m_bridge.setListener(&ads);
        if (options.answers.count("getSDPictures"))
            ads.setLastPicturePath(options.answers.at("getSDPictures"));
        m_bridge.setPicturePathSource([&ads] {
            std::string path = WindowHost::makePicturePath();
            ads.setLastPicturePath(path);
            return path;
        });
    }
    ~AdsConnection() { m_bridge.setListener(nullptr); }
    AdsConnection(const AdsConnection&) = delete;
    AdsConnection& operator=(const AdsConnection&) = delete;

private:
    HostBridge& m_bridge;
};

// The mouse as one finger (a press on an ad view goes to the ad), Escape or Backspace as the back key, a
// minimized window as a paused game.
class WindowInput {
public:
    WindowInput(SdlScreen& screen, WindowAds& ads, int height)
        : m_screen(screen), m_ads(ads), m_height(height) {}

    // Hands every waiting event to the game; false once the window was closed.
    bool pollEvents() {
        bool open = true;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (!handle(event)) open = false;
        return open;
    }

private:
    bool handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !m_minimized) {
                m_minimized = true;
                GameNatives::pause();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && m_minimized) {
                m_minimized = false;
                GameNatives::resume();
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT || m_touching) break;
            const fw::Vec2 pixels = m_screen.toGamePixels(event.button.x, event.button.y);
            if (m_ads.click(static_cast<int>(pixels.x), static_cast<int>(pixels.y))) break;
            m_touching = true;
            const fw::Vec2 point = toGame(event.button.x, event.button.y);
            GameNatives::touchBegan(0, point.x, point.y);
            break;
        }
        case SDL_MOUSEMOTION:
            if (m_touching) {
                const fw::Vec2 point = toGame(event.motion.x, event.motion.y);
                GameNatives::touchMoved(0, point.x, point.y);
            }
            break;
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT || !m_touching) break;
            m_touching = false;
            const fw::Vec2 point = toGame(event.button.x, event.button.y);
            GameNatives::touchEnded(0, point.x, point.y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode code = event.key.keysym.sym;
            const bool back = code == SDLK_ESCAPE || code == SDLK_BACKSPACE || code == SDLK_AC_BACK;
            if (back && event.key.repeat == 0) GameNatives::key(kBackKey, event.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
        }
        return true;
    }

    // A window pixel as a game point (origin bottom left).
    [[nodiscard]] fw::Vec2 toGame(int x, int y) const {
        const fw::Vec2 pixels = m_screen.toGamePixels(x, y);
        return fw::Vec2(pixels.x, static_cast<float>(m_height) - pixels.y);
    }

    SdlScreen& m_screen;
    WindowAds& m_ads;
    int m_height;
    bool m_touching = false;
    bool m_minimized = false;
};

// Holds the loop to 60 frames a second.
class FramePace {
public:
    FramePace()
        : m_ticksPerSecond(SDL_GetPerformanceFrequency()), m_frameTicks(m_ticksPerSecond / 60),
          m_nextFrame(SDL_GetPerformanceCounter()) {}

    // Waits for the next frame's time.
    void wait() {
        m_nextFrame += m_frameTicks;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < m_nextFrame) {
            SDL_Delay(static_cast<Uint32>((m_nextFrame - now) * 1000 / m_ticksPerSecond));
        } else if (now - m_nextFrame > m_ticksPerSecond / 4) {
            // Far behind (a stall, a debugger): start the pace afresh rather than rushing frames.
            m_nextFrame = now;
        }
    }

private:
    Uint64 m_ticksPerSecond;
    Uint64 m_frameTicks;
    Uint64 m_nextFrame;
};

// GL draws the frame at the game's size: into the window's own surface, or, scaled down to fit the
// screen, into a framebuffer of the game's size that the window shows smaller. Software when GL is not
// asked for or cannot start (`gl` then says so); null, logged, when no window opens.
std::unique_ptr<SdlScreen> openScreen(int width, int height, double scale, bool& gl) {
    std::unique_ptr<SdlScreen> screen;
    std::string problem;
    if (gl) {
        screen = SdlScreen::openGl(width, height, scale, problem);
        if (!screen) {
            fw::log("host", "GL ES cannot start in the window (%s); drawing in software", problem.c_str());
            gl = false;
        }
    }
    if (!screen) screen = SdlScreen::openSoftware(width, height, scale, problem);
    if (!screen) fw::log("host", "%s", problem.c_str());
    return screen;
}

// A window larger than the screen is shown scaled down; the renderer keeps the game's points.
double fitScale(int width, int height) {
    double scale = 1.0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale =
            std::min({1.0, usable.w / static_cast<double>(width), usable.h / static_cast<double>(height)});
    if (scale < 1.0) fw::log("host", "the window is scaled to %.0f %% to fit the screen", scale * 100.0);
    return scale;
}

} // namespace

void WindowHost::installAudio() {
    std::unique_ptr<fw::AudioBackend> player = SdlAudioBackend::open();
    if (!m_options.outDirectory.empty()) {
        auto logged = std::make_unique<AudioLogBackend>(m_clock, std::move(player));
        logged->openLog(m_options.outDirectory + "/audio.jsonl");
        player = std::move(logged);
    }
    if (player) fw::AudioEngine::getInstance().setBackend(std::move(player));
}

int WindowHost::run() {
    std::optional<WindowControl> control;
    if (!m_options.controlFile.empty()) {
        std::string error;
        if (!control.emplace().open(m_options.controlFile, m_options.outDirectory + "/control.txt", error)) {
            std::cerr << "glimmerova: " << error << std::endl;
            return 1;
        }
    }
    SdlVideo video;
    if (!video.isReady()) {
        fw::log("host", "no window: %s", SDL_GetError());
        return 1;
    }
    const fw::Size size = m_options.getSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    const double scale = fitScale(width, height);
    bool gl = m_options.renderer == HostRenderer::Gl;
    std::unique_ptr<SdlScreen> screen = openScreen(width, height, scale, gl);
    if (!screen) return 1;
    installAudio();

    const auto bannerAnswer = m_options.answers.find("getBannerHeight");
    const int bannerHeight =
        bannerAnswer != m_options.answers.end() ? std::max(0, std::atoi(bannerAnswer->second.c_str())) : 50;
    WindowAds ads(m_clock, size, bannerHeight);
    const AdsConnection connection(m_bridge, ads, m_options);
    {
        const GameShutdown gameEnd;
        if (!GameNatives::init(size, m_options.getSafeArea(), m_options.dataDirectory,
                               m_options.contentDirectory, GameRendering::On)) {
            fw::log("host", "the game did not launch");
            return 1;
        }
        // As a phone host does: the surface exists and its context is current on this, the main-loop
        // thread. surfaceCreated logs why when GL cannot draw there; the window then shows the software
        // frames.
        if (gl && !GameNatives::surfaceCreated(width, height)) {
            // The GL window goes first, so that SDL's renderer starts without its library and attributes.
            screen.reset();
            std::string problem;
            screen = SdlScreen::openSoftware(width, height, scale, problem);
            if (!screen) {
                fw::log("host", "%s", problem.c_str());
                return 1;
            }
        }
        play(*screen, ads, control ? &*control : nullptr);
    }
    if (m_options.shotAfter && m_clock.getFrame() < static_cast<uint64_t>(*m_options.shotAfter))
        std::cerr << "glimmerova: no " << m_options.outDirectory
                  << "/window.png: the window closed after frame " << m_clock.getFrame()
                  << ", before --shot-after " << *m_options.shotAfter << std::endl;
    return 0;
}

void WindowHost::play(SdlScreen& screen, WindowAds& ads, WindowControl* control) {
    WindowInput input(screen, ads, static_cast<int>(m_options.getSize().height));
    FramePace pace;
    std::string title = "glimmerova";
    bool running = true;
    while (running) {
        running = input.pollEvents();
        ads.update();
        screen.prepare();
        GameNatives::step(HostClock::kFrame);
        m_clock.advance();
        if (ads.isExitRequested() || getStopSignal() != 0) running = false;

        screen.compose(ads);
        if (m_options.shotAfter && static_cast<uint64_t>(*m_options.shotAfter) == m_clock.getFrame()) {
            const std::string path = m_options.outDirectory + "/window.png";
            if (!saveWindow(screen, path)) fw::log("host", "cannot write %s", path.c_str());
        }
        if (control) {
            const ControlTarget target{
                m_clock, m_options.outDirectory,
                [&screen](const fw::Vec2& point) { return screen.toWindow(point); },
                [&screen](const std::string& path) { return saveWindow(screen, path); },
                ads.getOverlayLabel()};
            control->serve(target);
        }
        screen.present();

        const std::string status = ads.getOverlayLabel();
        const std::string wanted = status.empty() ? "glimmerova" : "glimmerova - " + status;
        if (wanted != title) {
            title = wanted;
            SDL_SetWindowTitle(screen.getWindow(), title.c_str());
        }
        if (m_options.frames && m_clock.getFrame() >= static_cast<uint64_t>(*m_options.frames))
            running = false;
        pace.wait();
    }
}
