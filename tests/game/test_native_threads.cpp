// The natives from host threads while the main-loop thread starts the game again and again: callbacks and
// input may arrive before, inside and between inits and must never touch what init tears down. Run it under
// ThreadSanitizer (build/tsan) to see the races themselves; elsewhere a race shows as a crash at best.
#include "support/GameHarness.h"

#include "bridge/GameNatives.h"
#include "bridge/HostInbox.h"
#include "frame/ZelkData.h"
#include "fw/io/PackManifest.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kReinits = 200;

// The files a start with the consent given reads up to its first frames (layers, button bar, banner
// placeholders, logo scene), with a manifest of their own, and a small picture for the full-window logo:
// the whole pack's check and decoding the logo would make 200 inits take minutes under ThreadSanitizer. A
// file the game stops reading only costs the copy.
class StartupPack {
public:
    StartupPack() {
        static const char* const kFiles[] = {
            "common/ads.png",
            "common/hei.png",
            "common/mainbtn_collect.png",
            "common/mainbtn_common.png",
            "common/mainbtn_home.png",
            "common/mainbtn_map.png",
            "common/mainbtn_music_off.png",
            "common/mainbtn_music_on.png",
            "common/mainbtn_next.png",
            "common/mainbtn_save.png",
            "common/mainbtn_set_off.png",
            "common/mainbtn_set_on.png",
            "moregames/1.png",
            "moregames/mainbtn_more_zh.png",
            "moregames/moregames_btn.csb",
            "particle/lizi_xing.png",
            "particle/moregames/anniu_gen.plist",
        };
        namespace fs = std::filesystem;
        const fs::path from = GameHarness::getContentDirectory();
        std::error_code error;
        for (const char* name : kFiles) {
            fs::create_directories((m_folder.path() / name).parent_path(), error);
            if (!fs::copy_file(from / name, m_folder.path() / name, error)) return;
        }
        if (!fs::copy_file(from / "common/hei.png", m_folder.path() / "common/logo.png", error)) return;
        std::string reason;
        const std::optional<fw::PackManifest> manifest = fw::PackManifest::scan(getPath(), reason);
        m_valid = manifest && m_folder.writeFile(fw::PackManifest::kFileName, manifest->toJson());
    }
    [[nodiscard]] bool isValid() const { return m_valid; }
    [[nodiscard]] std::string getPath() const { return m_folder.path().string(); }

private:
    fw::testing::TemporaryDirectory m_folder{"glimmerova-startup"};
    bool m_valid = false;
};

// The main-loop thread bumps the phase before each re-init and each frame; a host thread then posts one
// round after a delay that changes from phase to phase, so that over the runs its posts land all through
// init's teardown and rebuild and between frames, without flooding the frames.
class HostThread {
public:
    HostThread(const std::atomic<int>& phase, void (*round)())
        : m_thread([this, &phase, round] { run(phase, round); }) {}
    ~HostThread() {
        m_stop = true;
        m_thread.join();
    }
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

private:
    void run(const std::atomic<int>& phase, void (*round)()) {
        int seen = phase.load();
        for (int delay = 0; !m_stop.load(); delay = (delay + 137) % 2000) {
            if (phase.load() == seen) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                continue;
            }
            seen = phase.load();
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            round();
        }
    }

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void callbackRound() {
    GameNatives::onRewardVideoSuccess();
    GameNatives::onBannerSuccess();
    GameNatives::onBannerClose();
    GameNatives::onRewardVideoClose();
    GameNatives::onRewardVideoCloseComplete();
}

void inputRound() {
    GameNatives::touchBegan(0, 2.0f, 2.0f);
    GameNatives::touchMoved(0, 3.0f, 3.0f);
    GameNatives::touchEnded(0, 3.0f, 3.0f);
    GameNatives::touchCancelled(1, 4.0f, 4.0f);
    GameNatives::key(6, true);
    GameNatives::key(6, false);
}

} // namespace

TEST(NativeThreads, CallbacksAndTouchesFromHostThreadsDuringReinitsAreSafeAndDelivered) {
    const StartupPack pack;
    ASSERT_TRUE(pack.isValid());
    GameHarnessOptions options;
    options.windowSize = fw::Size(540, 960);
    options.contentDirectory = pack.getPath();
    GameHarness game(options);
    ASSERT_TRUE(game.isBooted());
    ASSERT_TRUE(game.hasLogLine("content", "all 18 files match the manifest"));
    std::atomic<int> phase{0};
    std::optional<HostThread> callbacks(std::in_place, phase, callbackRound);
    std::optional<HostThread> touches(std::in_place, phase, inputRound);

    int failedBoots = 0;
    for (int run = 0; run < kReinits; ++run) {
        ++phase;
        game.restart();
        failedBoots += game.isBooted() ? 0 : 1;
        for (int frame = 0; frame < 2; ++frame) {
            ++phase;
            game.stepFrames(1);
        }
    }
    callbacks.reset();
    touches.reset();
    EXPECT_EQ(failedBoots, 0);

    // What the threads sent last is delivered by the next frame; a ready video from a host thread still
    // reaches the game.
    game.stepFrames(1);
    EXPECT_TRUE(HostInbox::getInstance().takeCallbacks().empty());
    std::thread([] { GameNatives::onRewardVideoSuccess(); }).join();
    game.stepFrames(1);
    EXPECT_TRUE(ZelkData::getInstance()->getRewardVideoSuccess());
}
