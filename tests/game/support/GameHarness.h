#pragma once

#include "frame/DesignCanvas.h"
#include "fw/audio/RecordingAudioBackend.h"
#include "fw/events/Event.h"
#include "fw/jni/Value.h"
#include "fw/math/Rect.h"
#include "fw/math/Vec2.h"
#include "fw/scheduler/FrameRate.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fw {
class TableView;
class Node;
class Scene;
class SettingsStore;
class Surface;
} // namespace fw

// One call the game made into the host's bridge class.
struct HostCall {
    std::string name;
    std::string signature;
    std::vector<fw::jni::Value> arguments;
    // The director's frame count when the call was made.
    uint64_t frame = 0;
};

// Whether the privacy consent is already stored when the game boots.
enum class Consent { Agreed, NotYet };

struct GameHarnessOptions {
    fw::Size windowSize{kDesignWidth, kDesignHeight};
    // The whole window when not given.
    std::optional<fw::Rect> safeArea;
    Consent consent = Consent::Agreed;
    // The content pack the game reads; the built pack when empty.
    std::string contentDirectory;
    // Where the game's catalogue requests go: by default a port nothing listens on, so that no test reaches
    // out of the machine.
    std::string catalogueUrl = "http://127.0.0.1:9";
    // Runs on the settings store of the fresh data directory before the first boot.
    std::function<void(fw::SettingsStore&)> beforeBoot;
};

// Boots the whole game in-process, as the host does (GameNatives::init, with the built content pack and a
// fresh temporary data directory), with the host's bridge class played by the in-process JNI registry: every
// outgoing call is logged, getBannerHeight and getSDPictures answer what the test sets, and any method can be
// made missing. Audio goes to a fresh RecordingAudioBackend. Frames are 1/60 s. One harness at a time; its
// destruction shuts the game down and removes the data directory.
class GameHarness {
public:
    static constexpr float kFrame = static_cast<float>(fw::kFrameSeconds);

    // Boots at once.
    explicit GameHarness(const fw::Size& windowSize = {kDesignWidth, kDesignHeight},
                         Consent consent = Consent::Agreed);
    GameHarness(const fw::Size& windowSize, const fw::Rect& safeArea, Consent consent = Consent::Agreed);
    explicit GameHarness(const GameHarnessOptions& options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Shuts the game down and boots it again with the same data directory, as a new process would. The host
    // and audio logs are kept (clear them first to look at the new run alone); the audio backend is new.
    void restart();
    // True when the last boot's launch returned true.
    [[nodiscard]] bool isBooted() const { return m_booted; }

    [[nodiscard]] const fw::Size& getWindowSize() const { return m_options.windowSize; }
    [[nodiscard]] const std::string& getDataDirectory() const { return m_dataDirectory; }
    [[nodiscard]] static std::string getContentDirectory();

    // ---- time
    void stepFrames(int frames);
    // Whole frames of 1/60 s, rounded to the nearest frame.
    void stepSeconds(double seconds);
    [[nodiscard]] uint64_t getFrameCount() const;

    // ---- input, in window coordinates; each queues one event for the next frame and does not step
    void touchDown(const fw::Vec2& location, int id = 0);
    void touchMove(const fw::Vec2& location, int id = 0);
    void touchUp(const fw::Vec2& location, int id = 0);
    void touchCancel(const fw::Vec2& location, int id = 0);
    // Down, one frame, up, one frame.
    void tap(const fw::Vec2& location, int id = 0);
    // Down at `from`, `moves` moves spaced evenly up to `to` with one frame after each, up at `to`, one
    // frame.
    void drag(const fw::Vec2& from, const fw::Vec2& to, int moves = 10, int id = 0);
    // The same at the centre of the node at `path` (see findNode); false, and nothing queued, when there is
    // no such node.
    bool tapNode(const std::string& path, int id = 0);
    bool touchDownNode(const std::string& path, int id = 0);
    bool touchMoveNode(const std::string& path, int id = 0);
    bool touchUpNode(const std::string& path, int id = 0);
    // Press and release, then one frame.
    void key(fw::KeyCode code);
    void back() { key(fw::KeyCode::Back); }
    // The app goes to the background / comes back (no frame is stepped).
    void background();
    void foreground();

    // ---- the host's native callbacks, delivered on this (the main-loop) thread
    void deliverRewardVideoClose();
    void deliverRewardVideoCloseComplete();
    void deliverRewardVideoSuccess();
    void deliverBannerSuccess();
    void deliverBannerClose();

    // ---- the host-call log
    [[nodiscard]] std::vector<HostCall> getHostCalls() const;
    [[nodiscard]] std::vector<std::string> getHostCallNames() const;
    [[nodiscard]] int countHostCalls(const std::string& name) const;
    [[nodiscard]] bool hasHostCall(const std::string& name) const { return countHostCalls(name) > 0; }
    // The position of the first call named `name` at or after `from`, or -1.
    [[nodiscard]] int indexOfHostCall(const std::string& name, int from = 0) const;
    void clearHostCalls();
    // Runs on every logged call as the host receives it, so a test can look at the world at that moment
    // (a file the host is told of, say); an empty function removes it.
    void setHostCallObserver(std::function<void(const HostCall&)> observer);
    // What getBannerHeight answers ("50" at first) and getSDPictures answers (at first a path in the data
    // directory, "<data>/pictures/screenshot.png").
    void setBannerHeightAnswer(const std::string& text);
    void setSDPicturesAnswer(const std::string& path);
    // A missing method cannot be looked up by the game (calls are skipped and not logged); restoring brings
    // it back.
    void setHostMethodMissing(const std::string& name);
    void restoreHostMethod(const std::string& name);

    // ---- the audio log of the current boot
    [[nodiscard]] fw::RecordingAudioBackend& audio() const;
    // The files of the playEffect calls, in order.
    [[nodiscard]] std::vector<std::string> getPlayedEffects() const;

    // ---- log lines written through fw::log, as "[tag] text"
    [[nodiscard]] std::vector<std::string> getLogLines() const;
    [[nodiscard]] bool hasLogLine(const std::string& tag, const std::string& text) const;

    // ---- state
    [[nodiscard]] fw::SettingsStore& settings() const;
    [[nodiscard]] fw::Scene* scene() const;
    // The node at a path (fw::inspect::NodePath) under the running scene by default; null when the path is
    // malformed or matches nothing.
    [[nodiscard]] fw::Node* findNode(const std::string& path) const;
    [[nodiscard]] static fw::Node* findNode(fw::Node* root, const std::string& path);
    // The centre of the node in window coordinates (fw::inspect::getWindowCenter).
    [[nodiscard]] static fw::Vec2 getWorldCenter(const fw::Node& node);
    [[nodiscard]] std::optional<fw::Vec2> getNodeCenter(const std::string& path) const;
    // Scrolls `table` from its first to its last cells, a frame a step, until `cell`'s centre is in view, and
    // returns that centre; with a test failure when it never is.
    fw::Vec2 scrollIntoView(fw::TableView& table, const fw::Node& cell);
    // The picture file a sprite shows; empty for any other node and for a sprite without a picture.
    [[nodiscard]] static std::string getTextureName(const fw::Node* node);
    // The pictures of the node's children, in drawing order.
    [[nodiscard]] static std::vector<std::string> getChildTextures(const fw::Node* node);
    // The scene (or `root`) as JSON, one object per node.
    [[nodiscard]] std::string dumpScene(fw::Node* root = nullptr) const;
    // Turns rendering on and draws the current state.
    const fw::Surface& render();

private:
    void boot();
    void registerHostMethods();
    void record(const std::string& name, const std::string& signature,
                const std::vector<fw::jni::Value>& arguments);

    GameHarnessOptions m_options;
    fw::testing::LogCapture m_log{fw::testing::LogCapture::Echo::ToStderr};
    fw::testing::TemporaryDirectory m_dataFolder{"glimmerova-game"};
    std::string m_dataDirectory;
    bool m_booted = false;
    fw::RecordingAudioBackend* m_audio = nullptr;

    mutable std::mutex m_mutex;
    std::vector<HostCall> m_calls;
    std::function<void(const HostCall&)> m_observer;
    std::string m_bannerHeightAnswer = "50";
    std::string m_sdPicturesAnswer;
    std::set<std::string> m_missing;
};
