#include "WindowHost.h"

#include "AudioLogBackend.h"
#include "HostBridge.h"
#include "SdlAudioBackend.h"
#include "StopSignal.h"
#include "WindowAds.h"
#include "WindowControl.h"
#include "fw/audio/AudioEngine.h"
#include "fw/base/Log.h"
#include "bridge/GameNatives.h"
#include "fw/director/Director.h"
#include "fw/image/Image.h"
#include "fw/render/Surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <memory>
#include <vector>

namespace {

constexpr int kBackKey = 6;

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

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
bool saveWindow(SDL_Renderer* renderer, const std::string& path) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) != 0) {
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

    // A window larger than the screen is shown scaled down; the renderer keeps the game's points.
    double scale = 1.0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale =
            std::min({1.0, usable.w / static_cast<double>(width), usable.h / static_cast<double>(height)});
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("glimmerova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, static_cast<int>(width * scale)),
                         std::max(1, static_cast<int>(height * scale)), SDL_WINDOW_SHOWN));
    if (!window) {
        fw::log("host", "no window: %s", SDL_GetError());
        return 1;
    }
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateRenderer(window.get(), -1, 0));
    if (!renderer) {
        fw::log("host", "no renderer: %s", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer.get(), width, height);
    // The frame buffer is pixman a8r8g8b8: the same 32-bit words as SDL's ARGB8888.
    std::unique_ptr<SDL_Texture, TextureDeleter> texture(SDL_CreateTexture(
        renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture) {
        fw::log("host", "no texture: %s", SDL_GetError());
        return 1;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);

    std::unique_ptr<fw::AudioBackend> player = SdlAudioBackend::open();
    if (!m_options.outDirectory.empty()) {
        auto logged = std::make_unique<AudioLogBackend>(m_clock, std::move(player));
        logged->openLog(m_options.outDirectory + "/audio.jsonl");
        player = std::move(logged);
    }
    if (player) fw::AudioEngine::getInstance().setBackend(std::move(player));

    const auto bannerAnswer = m_options.answers.find("getBannerHeight");
    const int bannerHeight =
        bannerAnswer != m_options.answers.end() ? std::max(0, std::atoi(bannerAnswer->second.c_str())) : 50;
    WindowAds ads(m_clock, size, bannerHeight);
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
        GameNatives::shutdown();
        fw::AudioEngine::getInstance().setBackend(nullptr);
        m_bridge.setListener(nullptr);
        return 1;
    }

    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = ticksPerSecond / 60;
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    bool running = true;
    bool touching = false;
    bool minimized = false;
    std::string title = "glimmerova";
    auto toGame = [height](int x, int y) {
        return fw::Vec2(static_cast<float>(x), static_cast<float>(height - y));
    };
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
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
                if (ads.click(event.button.x, event.button.y)) break;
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
                if (back && event.key.repeat == 0) GameNatives::key(kBackKey, event.type == SDL_KEYDOWN);
                break;
            }
            default:
                break;
            }
        }
        ads.update();
        GameNatives::step(HostClock::kFrame);
        m_clock.advance();
        if (ads.isExitRequested() || getStopSignal() != 0) running = false;

        if (const fw::Surface* frame = fw::Director::getInstance().getFrameBuffer())
            SDL_UpdateTexture(texture.get(), nullptr, frame->getPixels(), frame->getStrideBytes());
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
        ads.draw(renderer.get());
        if (m_options.shotAfter && static_cast<uint64_t>(*m_options.shotAfter) == m_clock.getFrame()) {
            const std::string path = m_options.outDirectory + "/window.png";
            if (!saveWindow(renderer.get(), path)) fw::log("host", "cannot write %s", path.c_str());
        }
        if (control) {
            const ControlTarget target{
                m_clock, m_options.outDirectory,
                [&renderer, height](const fw::Vec2& point) {
                    int x = 0;
                    int y = 0;
                    SDL_RenderLogicalToWindow(renderer.get(), point.x, static_cast<float>(height) - point.y, &x,
                                              &y);
                    return fw::Vec2(static_cast<float>(x), static_cast<float>(y));
                },
                [&renderer](const std::string& path) { return saveWindow(renderer.get(), path); },
                ads.getOverlayLabel()};
            control->serve(target);
        }
        SDL_RenderPresent(renderer.get());

        const std::string status = ads.getOverlayLabel();
        const std::string wanted = status.empty() ? "glimmerova" : "glimmerova - " + status;
        if (wanted != title) {
            title = wanted;
            SDL_SetWindowTitle(window.get(), title.c_str());
        }
        if (m_options.frames && m_clock.getFrame() >= static_cast<uint64_t>(*m_options.frames))
            running = false;

        nextFrame += frameTicks;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < nextFrame) {
            SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / ticksPerSecond));
        } else if (now - nextFrame > ticksPerSecond / 4) {
            // Far behind (a stall, a debugger): start the pace afresh rather than rushing frames.
            nextFrame = now;
        }
    }
    GameNatives::shutdown();
    fw::AudioEngine::getInstance().setBackend(nullptr);
    m_bridge.setListener(nullptr);
    if (m_options.shotAfter && m_clock.getFrame() < static_cast<uint64_t>(*m_options.shotAfter))
        std::cerr << "glimmerova: no " << m_options.outDirectory
                  << "/window.png: the window closed after frame " << m_clock.getFrame()
                  << ", before --shot-after " << *m_options.shotAfter << std::endl;
    return 0;
}
