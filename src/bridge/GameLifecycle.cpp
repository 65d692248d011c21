/*
 * Starts, steps and ends the single game run a process can hold at a time. init clears away the
 * previous run, checks the directories, prepares the shared engine services and then launches the
 * application; each step passes on what the host sent and runs the director's loop. s_running
 * gates stepping and the surface calls, while s_mainThread tells GameInput whether a callback may
 * act at once. The surface calls decide whether the renderer draws with GL or in software.
 */
#include "bridge/GameLifecycle.h"

#include "bridge/GameWiring.h"
#include "bridge/HostInbox.h"
#include "frame/ZelkApplication.h"
#include "frame/ZelkData.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/audio/AudioEngine.h"
#include "fw/base/Log.h"
#include "fw/director/Director.h"
#include "fw/events/Event.h"
#include "fw/io/FileUtils.h"
#include "fw/io/PackManifest.h"
#include "fw/render/GLView.h"
#include "fw/render/GlBackend.h"
#include "fw/render/Renderer.h"
#include "fw/render/Surface.h"
#include "fw/storage/SettingsStore.h"
#include "locks/ZelkLockManager.h"
#include "rewards/CollectionManager.h"
#include "rewards/TrophyManager.h"
#include "scenes/ZelkPrintScreenManager.h"
#include "services/AppManager.h"
#include "services/PingFenManager.h"
#include "state/CollectionState.h"
#include "state/TrophyState.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

// Owned here: created by init, deleted by shutdown. Null means there is nothing to pause or
// resume.
ZelkApplication* s_application = nullptr;
// Atomic because GameInput asks for it from whichever thread the host calls on.
std::atomic<bool> s_running{false};
// A default id equals no running thread's id, so isOnMainLoopThread is false everywhere until the
// first mark.
std::atomic<std::thread::id> s_mainThread{std::thread::id()};

// The latest caller wins. init, step and surfaceCreated all mark, so a host may move its loop to
// another thread between frames.
void markMainThread() {
    s_mainThread.store(std::this_thread::get_id());
}

// Game state that outlives a scene: a new run starts from the defaults, as a new process would.
void resetGameSingletons() {
    // A singleton that holds per-run state has to be listed here, or its values leak into the next
    // run.
    ZelkScreenManager::destroyInstance();
    ZelkSoundManager::destroyInstance();
    ZelkData::destroyInstance();
    ZelkLockManager::destroyInstance();
    CollectionManager::destroyInstance();
    TrophyManager::destroyInstance();
    CollectionState::destroyInstance();
    TrophyState::destroyInstance();
    AppManager::destroyInstance();
    PingFenManager::destroyInstance();
    ZelkPrintScreenManager::destroyInstance();
}

// One line per missing or damaged file and a summary; the game goes on and skips what it cannot load.
void logContentCheck(const std::string& contentDirectory) {
    const fw::PackCheck check = fw::PackManifest::check(contentDirectory);
    if (!check.hasManifest) {
        fw::log("content", "no %s in \"%s\": the pack is not checked", fw::PackManifest::kFileName,
                contentDirectory.c_str());
        return;
    }
    for (const fw::PackProblem& problem : check.problems)
        fw::log("content", "%s", problem.describe().c_str());
    if (check.isIntact()) {
        fw::log("content", "all %zu files match the manifest", check.fileCount);
    } else if (check.fileCount == 0) {
        // Problems without a single listed file point at the manifest itself, not at the game's
        // files.
        fw::log("content", "the manifest of \"%s\" is damaged; what cannot be loaded is skipped",
                contentDirectory.c_str());
    } else {
        fw::log("content", "%zu problem(s) in \"%s\" (%zu files listed); what cannot be loaded is skipped",
                check.problems.size(), contentDirectory.c_str(), check.fileCount);
    }
}

// Hands what the host sent from any thread to the frame about to run: callbacks act now, input goes to the
// director's queue, which the frame dispatches.
void deliverHostInbox(fw::Director& director) {
    HostInbox& inbox = HostInbox::getInstance();
    // Callbacks run before input is queued, so a touch waiting for the same frame meets the state
    // they leave behind.
    for (HostInbox::Callback& callback : inbox.takeCallbacks())
        callback();
    for (const HostInbox::Input& input : inbox.takeInput()) {
        switch (input.kind) {
        case HostInbox::InputKind::TouchBegan:
            director.queueTouchBegan(input.id, input.location);
            break;
        case HostInbox::InputKind::TouchMoved:
            director.queueTouchMoved(input.id, input.location);
            break;
        case HostInbox::InputKind::TouchEnded:
            director.queueTouchEnded(input.id, input.location);
            break;
        case HostInbox::InputKind::TouchCancelled:
            director.queueTouchCancelled(input.id, input.location);
            break;
        case HostInbox::InputKind::Key:
            // For keys, id carries the key code instead of a finger: the back key arrives as id 6,
            // and its location is unused.
            director.queueKey(static_cast<fw::KeyCode>(input.id), input.pressed);
            break;
        }
    }
}

} // namespace

bool GameLifecycle::init(const fw::Size& windowSize, const fw::Rect& safeArea,
                         const std::string& dataDirectory, const std::string& contentDirectory,
                         GameRendering rendering) {
    fw::log("main", "init: window %gx%g, data \"%s\", content \"%s\"", windowSize.width, windowSize.height,
            dataDirectory.c_str(), contentDirectory.c_str());
    // Runs before the arguments are checked, so even a rejected init ends the game that was
    // running.
    shutdown();
    markMainThread();
    if (dataDirectory.empty() || contentDirectory.empty()) {
        // At least one path is empty here. If data is set, only content is missing; if data is
        // empty, the second test separates both missing from data alone.
        const char* missing = !dataDirectory.empty()     ? "content directory"
                              : contentDirectory.empty() ? "data directory and no content directory"
                                                         : "data directory";
        fw::log("main", "init: no %s given; the game cannot start", missing);
        return false;
    }
    // The file system would see only the part before the NUL: another directory than the one meant.
    if (contentDirectory.find('\0') != std::string::npos) {
        // Printing with %s stops at the NUL as well, hence the dots: a path "/a", NUL, "b" is
        // logged as "/a...".
        fw::log("main",
                "init: the content directory path \"%s...\" contains a NUL byte; the game cannot start",
                contentDirectory.c_str());
        return false;
    }
    std::error_code error;
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    if (!std::filesystem::is_directory(contentDirectory, error)) {
        fw::log("main", "init: the content directory \"%s\" does not exist; the game cannot start",
                contentDirectory.c_str());
        return false;
    }

    fw::Director& director = fw::Director::getInstance();
    auto view = std::make_unique<fw::GLView>("glimmerova", windowSize);
    view->setSafeAreaRect(safeArea);
    // Ownership moves to the director and view is empty afterwards, so the safe area has to be set
    // before this.
    director.setOpenGLView(std::move(view));
    director.setRenderingEnabled(rendering == GameRendering::On);

    fw::FileUtils& files = fw::FileUtils::getInstance();
    // shutdown does not reset FileUtils, so the root, search paths and cached lookups of an
    // earlier run are replaced here.
    files.setContentRoot(contentDirectory);
    files.setSearchPaths({});
    files.purgeCachedEntries();
    logContentCheck(contentDirectory);

    fw::SettingsStore::getInstance().open(dataDirectory);
    // A host that installed no sound of its own (a phone's) gets the library's player.
    fw::AudioEngine::getInstance().useDefaultOutput();

    GameWiring::connect();
    s_application = new ZelkApplication();
    s_application->initGLContextAttrs();
    // Set before launching, so that step, setRendering and the surface calls are no longer ignored
    // from here on.
    s_running = true;
    HostInbox::getInstance().openInput();
    // Unlike the earlier failures, a false from here leaves the application and s_running set; the
    // host still ends the run with shutdown or another init.
    return s_application->applicationDidFinishLaunching();
}

// Needs no running game and changes nothing in one. It does not report whether a manifest was
// found at all.
std::vector<std::string> GameLifecycle::checkContent(const std::string& contentDirectory) {
    std::vector<std::string> lines;
    for (const fw::PackProblem& problem : fw::PackManifest::check(contentDirectory).problems)
        lines.push_back(problem.describe());
    return lines;
}

// Harmless when no game runs, which init relies on. The application goes before the director and
// the managers, and the settings store closes last, so it stays open while they are destroyed.
void GameLifecycle::shutdown() {
    HostInbox::getInstance().closeInput();
    delete s_application;
    s_application = nullptr;
    s_running = false;
    fw::Director::destroyInstance();
    resetGameSingletons();
    // The engine is silenced but not destroyed: WindowHost installs its audio backend before init,
    // and init comes through here.
    fw::AudioEngine& audio = fw::AudioEngine::getInstance();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    fw::SettingsStore::getInstance().close();
}

bool GameLifecycle::isRunning() {
    return s_running;
}

void GameLifecycle::step(float dt) {
    if (!s_running) return;
    markMainThread();
    // shutdown destroys this director, so no callback delivered below may end or restart the game
    // before mainLoop returns.
    fw::Director& director = fw::Director::getInstance();
    // A paused game runs no frame: what the host sent waits in the inbox, across a re-init too.
    if (director.isAnimating()) deliverHostInbox(director);
    // Called for a paused game too; only the inbox delivery is skipped.
    director.mainLoop(dt);
}

void GameLifecycle::pause() {
    if (s_application) s_application->applicationDidEnterBackground();
}

void GameLifecycle::resume() {
    if (s_application) s_application->applicationWillEnterForeground();
}

void GameLifecycle::setRendering(GameRendering rendering) {
    // Without a run the request is dropped, not remembered; init takes its own rendering argument.
    if (s_running) fw::Director::getInstance().setRenderingEnabled(rendering == GameRendering::On);
}

// True means GL draws the frames, false that they are drawn in software or no game runs. The
// host's context must be current on the calling thread.
bool GameLifecycle::surfaceCreated(int width, int height) {
    if (!s_running) return false;
    markMainThread();
    fw::Renderer& renderer = fw::Director::getInstance().getRenderer();
    if (fw::RenderBackend* backend = renderer.getBackend()) {
        // A new surface of the context the backend still has: its objects are all there.
        if (backend->isReady()) {
            surfaceChanged(width, height);
            return true;
        }
        // The backend survived a lost context and must rebuild its objects in the new one.
        if (!backend->contextRestored()) {
            fw::log("main", "surfaceCreated: the GL objects cannot be made again; drawing in software");
            // Dropping the backend also lets a later surfaceCreated try again with a newly created
            // one.
            renderer.setBackend(nullptr);
            return false;
        }
    } else {
        renderer.setBackend(fw::GlBackend::create(fw::GlBackend::FrameTarget::Current));
        if (!renderer.getBackend()) {
            fw::log("main", "surfaceCreated: GL cannot draw into the surface; drawing in software");
            return false;
        }
        fw::log("main", "surfaceCreated: drawing with %s", renderer.getBackend()->describe().c_str());
    }
    surfaceChanged(width, height);
    return true;
}

void GameLifecycle::surfaceChanged(int width, int height) {
    if (!s_running) return;
    const fw::Size window = fw::Director::getInstance().getWinSize();
    // Only a notice, nothing is resized: a 1080x1920 surface for a 480x800 window is logged and
    // frames stay 480x800.
    if (float(width) != window.width || float(height) != window.height)
        fw::log("main", "surface %dx%d is not the window's %gx%g; frames keep the window's size", width,
                height, double(window.width), double(window.height));
}

void GameLifecycle::surfaceLost() {
    if (!s_running) return;
    // The backend stays installed, so that the next surfaceCreated can restore it instead of
    // creating another.
    if (fw::RenderBackend* backend = fw::Director::getInstance().getRenderer().getBackend())
        backend->contextLost();
}

bool GameLifecycle::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    // Asking only for an existing director keeps a read without a game from creating one. On false
    // the output arguments are left untouched.
    fw::Director* director = fw::Director::getInstanceIfExists();
    const fw::Surface* frame = director ? director->getFrameBuffer() : nullptr;
    if (!frame || !director->hasDrawnFrame()) return false;
    frame->readRGBA(rgba);
    width = frame->getWidth();
    height = frame->getHeight();
    return true;
}

bool GameLifecycle::isOnMainLoopThread() {
    return s_mainThread.load() == std::this_thread::get_id();
}
