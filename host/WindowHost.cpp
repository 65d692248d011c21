/*
 * Plays the game in a desktop window at up to about 60 frames a second. run() opens the window,
 * falling back to software when GL cannot start, then the sound and the ad views that listen to
 * the bridge, and launches the game after them. Each pass of its loop turns SDL events into
 * touches, keys, pauses and resumes, steps the game and the clock, composes the picture with the
 * ads, serves shots and control requests, presents and waits. At the end the game shuts down
 * before the sound backend and the listener are taken away.
 */
#include "WindowHost.h"

#include "AudioLogBackend.h"
#include "HostBridge.h"
#include "SdlAudioBackend.h"
#include "SdlScreen.h"
#include "StopSignal.h"
#include "WindowAds.h"
#include "WindowControl.h"
#include "bridge/GameNatives.h"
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

// Returns the first line a shell command prints, at most 4095 characters, without its line ending.
// The text is empty when popen fails or the command prints nothing.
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
    // A failed init skips the PNG, and the release below runs either way.
    const bool saved = image->initWithRawData(rgba.data(), width, height) && image->saveToPNG(path);
    image->release();
    return saved;
}

} // namespace

WindowHost::WindowHost(const HostOptions& options, HostClock& clock, HostBridge& bridge)
    : m_options(options), m_clock(clock), m_bridge(bridge) {}

// Builds a file name from the local time and a counter, in the user's picture folder. With HOME at
// /home/me, an answer of /home/me or none gives /home/me/Pictures; with neither HOME nor an answer
// it is ./Pictures.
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
    // Two pictures within one second share a stamp; the count, kept for the life of the process,
    // tells their names apart.
    static int s_count = 0;
    return folder + "/glimmerova-" + stamp + "-" + std::to_string(++s_count) + ".png";
}

int WindowHost::run() {
    // Stays empty without a control file, and the loop then skips it. It is opened before SDL
    // starts, so a failure here ends the run before a window shows.
    std::optional<WindowControl> control;
    if (!m_options.controlFile.empty()) {
        std::string error;
        if (!control.emplace().open(m_options.controlFile, m_options.outDirectory + "/control.txt", error)) {
            std::cerr << "glimmerova: " << error << std::endl;
            return 1;
        }
    }
    // Declared before the screen, so destroyed after it: SDL_Quit comes only once the screen is
    // gone.
    SdlVideo video;
    if (!video.isReady()) {
        fw::log("host", "no window: %s", SDL_GetError());
        return 1;
    }
    const fw::Size size = m_options.getSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);

    // A window larger than the screen is shown scaled down; the renderer keeps the game's points.
    double scale = 1.0;
    SDL_Rect usable;
    // The tighter side decides, and 1.0 keeps a small game from being enlarged: 720x1280 on a
    // usable 1920x1040 gives min(1, 2.67, 0.81), about 81 %. When the bounds cannot be read the
    // scale stays 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale =
            std::min({1.0, usable.w / static_cast<double>(width), usable.h / static_cast<double>(height)});
    // GL draws the frame at the game's size: into the window's own surface, or, scaled down to fit the
    // screen, into a framebuffer of the game's size that the window shows smaller.
    std::unique_ptr<SdlScreen> screen;
    bool gl = m_options.renderer == HostRenderer::Gl;
    if (scale < 1.0) fw::log("host", "the window is scaled to %.0f %% to fit the screen", scale * 100.0);
    std::string problem;
    if (gl) {
        screen = SdlScreen::openGl(width, height, scale, problem);
        if (!screen) {
            fw::log("host", "GL ES cannot start in the window (%s); drawing in software", problem.c_str());
            gl = false;
        }
    }
    if (!screen) screen = SdlScreen::openSoftware(width, height, scale, problem);
    if (!screen) {
        fw::log("host", "%s", problem.c_str());
        return 1;
    }

    // May be null. With an output directory the log wraps it even then, so that calls are still
    // recorded; without one the engine is given no backend here.
    std::unique_ptr<fw::AudioBackend> player = SdlAudioBackend::open();
    if (!m_options.outDirectory.empty()) {
        auto logged = std::make_unique<AudioLogBackend>(m_clock, std::move(player));
        logged->openLog(m_options.outDirectory + "/audio.jsonl");
        player = std::move(logged);
    }
    if (player) fw::AudioEngine::getInstance().setBackend(std::move(player));

    // The ad views need a banner height too: 50 when no answer is set, the same default as in
    // HostBridge's constructor. Text that is no number, or a negative one, becomes 0.
    const auto bannerAnswer = m_options.answers.find("getBannerHeight");
    const int bannerHeight =
        bannerAnswer != m_options.answers.end() ? std::max(0, std::atoi(bannerAnswer->second.c_str())) : 50;
    WindowAds ads(m_clock, size, bannerHeight);
    // Set before the launch, so that host calls the game makes while starting reach the ads too.
    m_bridge.setListener(&ads);
    if (m_options.answers.count("getSDPictures"))
        ads.setLastPicturePath(m_options.answers.at("getSDPictures"));
    m_bridge.setPicturePathSource([&ads] {
        std::string path = makePicturePath();
        ads.setLastPicturePath(path);
        return path;
    });

    if (!GameNatives::init(size, m_options.getSafeArea(), m_options.dataDirectory, m_options.contentDirectory,
                           GameRendering::On)) {
        fw::log("host", "the game did not launch");
        // Undoes the setup by hand. The listener must be cleared because ads ends with this
        // function, while the bridge belongs to the caller.
        GameNatives::shutdown();
        fw::AudioEngine::getInstance().setBackend(nullptr);
        m_bridge.setListener(nullptr);
        return 1;
    }
    // As a phone host does: the surface exists and its context is current on this, the main-loop thread.
    // surfaceCreated logs why when GL cannot draw there; the window then shows the software frames.
    if (gl && !GameNatives::surfaceCreated(width, height)) {
        // The GL window goes first, so that SDL's renderer starts without its library and attributes.
        screen.reset();
        screen = SdlScreen::openSoftware(width, height, scale, problem);
        if (!screen) {
            fw::log("host", "%s", problem.c_str());
            GameNatives::shutdown();
            fw::AudioEngine::getInstance().setBackend(nullptr);
            m_bridge.setListener(nullptr);
            return 1;
        }
    }

    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = ticksPerSecond / 60;
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    bool running = true;
    // True from a press passed to the game until its release; moves and releases outside such a
    // press are dropped.
    bool touching = false;
    bool minimized = false;
    std::string title = "glimmerova";
    // Turns a window position into game coordinates, whose y grows upwards: with a height of 960,
    // a point 100 pixels below the top becomes y 860.
    auto toGame = [height, &screen](int x, int y) {
        const fw::Vec2 pixels = screen->toGamePixels(x, y);
        return fw::Vec2(pixels.x, static_cast<float>(height) - pixels.y);
    };
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                // The flag pairs the calls: a second minimize with no restore in between does not
                // pause again.
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized) {
                    minimized = true;
                    GameNatives::pause();
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && minimized) {
                    minimized = false;
                    GameNatives::resume();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT || touching) break;
                // The ads are asked first, with y still counted from the top. A click they take
                // leaves touching false, so its moves and release do not reach the game either.
                if (ads.click(static_cast<int>(screen->toGamePixels(event.button.x, event.button.y).x),
                              static_cast<int>(screen->toGamePixels(event.button.x, event.button.y).y)))
                    break;
                touching = true;
                GameNatives::touchBegan(0, toGame(event.button.x, event.button.y).x,
                                        toGame(event.button.x, event.button.y).y);
                break;
            case SDL_MOUSEMOTION:
                if (touching)
                    GameNatives::touchMoved(0, toGame(event.motion.x, event.motion.y).x,
                                            toGame(event.motion.x, event.motion.y).y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT || !touching) break;
                touching = false;
                GameNatives::touchEnded(0, toGame(event.button.x, event.button.y).x,
                                        toGame(event.button.x, event.button.y).y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode code = event.key.keysym.sym;
                const bool back = code == SDLK_ESCAPE || code == SDLK_BACKSPACE || code == SDLK_AC_BACK;
                // Auto-repeat is dropped, so holding the key gives the game one down and one up.
                if (back && event.key.repeat == 0) GameNatives::key(kBackKey, event.type == SDL_KEYDOWN);
                break;
            }
            default:
                break;
            }
        }
        ads.update();
        screen->prepare();
        GameNatives::step(HostClock::kFrame);
        m_clock.advance();
        // The frame in hand is still composed and presented; the loop ends when its condition is
        // next tested.
        if (ads.isExitRequested() || getStopSignal() != 0) running = false;

        screen->compose(ads);
        // The clock has already advanced, so the number compared includes the frame just stepped.
        // Coming after compose, the picture has the ads in it.
        if (m_options.shotAfter && static_cast<uint64_t>(*m_options.shotAfter) == m_clock.getFrame()) {
            const std::string path = m_options.outDirectory + "/window.png";
            if (!saveWindow(*screen, path)) fw::log("host", "cannot write %s", path.c_str());
        }
        if (control) {
            // Built anew each frame, since it carries the ad label of this moment. Serving before
            // present lets a requested picture show the frame just composed.
            const ControlTarget target{
                m_clock, m_options.outDirectory,
                [&screen](const fw::Vec2& point) { return screen->toWindow(point); },
                [&screen](const std::string& path) { return saveWindow(*screen, path); },
                ads.getOverlayLabel()};
            control->serve(target);
        }
        screen->present();

        const std::string status = ads.getOverlayLabel();
        const std::string wanted = status.empty() ? "glimmerova" : "glimmerova - " + status;
        if (wanted != title) {
            title = wanted;
            SDL_SetWindowTitle(screen->getWindow(), title.c_str());
        }
        if (m_options.frames && m_clock.getFrame() >= static_cast<uint64_t>(*m_options.frames))
            running = false;

        // The deadline moves on from the last deadline, not from now, so that small timing errors
        // do not add up.
        nextFrame += frameTicks;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < nextFrame) {
            // Rounds down to whole milliseconds: 16,666,666 ticks at 1,000,000,000 a second become
            // 16 ms. A frame up to a quarter second late gets no delay, so the next ones run back
            // to back until the pace is caught up.
            SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / ticksPerSecond));
        } else if (now - nextFrame > ticksPerSecond / 4) {
            // Far behind (a stall, a debugger): start the pace afresh rather than rushing frames.
            nextFrame = now;
        }
    }
    // The game's GL objects go while their context is still current.
    GameNatives::shutdown();
    // Still ahead of SDL_Quit, which runs when video is destroyed on return.
    fw::AudioEngine::getInstance().setBackend(nullptr);
    m_bridge.setListener(nullptr);
    // Reports a shot that never came, as when the window closes after frame 120 and 300 was asked
    // for. The run still returns 0.
    if (m_options.shotAfter && m_clock.getFrame() < static_cast<uint64_t>(*m_options.shotAfter))
        std::cerr << "glimmerova: no " << m_options.outDirectory
                  << "/window.png: the window closed after frame " << m_clock.getFrame()
                  << ", before --shot-after " << *m_options.shotAfter << std::endl;
    return 0;
}
