/*
 * Checks the traffic between the game and its host in both directions. Calls going out through
 * ZelkSDKManager are read back from the harness's host-call log by name, signature and arguments;
 * callbacks coming in are judged by the flags they leave in ZelkData and by the two banner
 * placeholder nodes in the scene. The GameNatives tests add timing: what another thread reports
 * takes effect in a later frame step, so they look both before and after one. Booting and earlier
 * steps also log calls, so a test clears the log before it counts what one operation sent.
 */
#include "support/GameHarness.h"

#include "bridge/GameNatives.h"
#include "frame/ZelkData.h"
#include "frame/ZelkSoundManager.h"
#include "fw/audio/AudioEngine.h"
#include "fw/director/Director.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerKeyboard.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/Touch.h"
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"
#include "sdk/ZelkSDKManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// Both placeholders must agree, and the strip's state is the answer. The EXPECTs do not stop the
// test, so the null checks are needed; a missing strip counts as not visible.
bool placeholdersVisible(GameHarness& game) {
    fw::Node* strip = game.findNode("banner_bg");
    fw::Node* marker = game.findNode("__ads");
    EXPECT_NE(strip, nullptr);
    EXPECT_NE(marker, nullptr);
    EXPECT_EQ(strip && strip->isVisible(), marker && marker->isVisible());
    return strip && strip->isVisible();
}

} // namespace

// The player's close takes back both the wanted and the loaded flag and sets a close flag. From
// then on showBanner changes nothing and does not reach the host.
TEST(ZelkSDKManager, ShowBannerAfterThePlayerClosedItDoesNothing) {
    GameHarness game;
    ZelkSDKManager::showBanner();
    ASSERT_TRUE(ZelkData::getInstance()->getBannerVisible());
    game.deliverBannerSuccess();
    EXPECT_TRUE(placeholdersVisible(game));

    game.deliverBannerClose();
    ZelkData* data = ZelkData::getInstance();
    EXPECT_FALSE(placeholdersVisible(game));
    EXPECT_FALSE(data->getBannerVisible());
    EXPECT_FALSE(data->getBannerSuccess());
    EXPECT_TRUE(data->getBannerClose());

    // The first showBanner is in the log too, and would make the check below fail.
    game.clearHostCalls();
    ZelkSDKManager::showBanner();
    EXPECT_FALSE(game.hasHostCall("showBanner"));
    EXPECT_FALSE(data->getBannerVisible());
    EXPECT_FALSE(placeholdersVisible(game));
}

// The strip needs two flags, wanted (showBanner) and loaded (the host's success report). Here
// loaded comes first and wanted last; the test above has the opposite order.
TEST(ZelkSDKManager, BannerShowsOnlyWhenWantedAndLoadedWhicheverComesLast) {
    GameHarness game;
    ZelkSDKManager::hideBanner();
    game.deliverBannerSuccess();
    EXPECT_TRUE(ZelkData::getInstance()->getBannerSuccess());
    EXPECT_FALSE(placeholdersVisible(game));

    game.clearHostCalls();
    ZelkSDKManager::showBanner();
    EXPECT_TRUE(placeholdersVisible(game));
    EXPECT_TRUE(ZelkData::getInstance()->getBannerVisible());
    ASSERT_EQ(game.getHostCallNames(), std::vector<std::string>{"showBanner"});
    EXPECT_EQ(game.getHostCalls()[0].signature, "()V");

    // Hiding drops only the wanted flag and leaves loaded standing, unlike a close, which drops
    // both. The count is 1 because the earlier hideBanner went with the cleared log.
    ZelkSDKManager::hideBanner();
    EXPECT_FALSE(placeholdersVisible(game));
    EXPECT_FALSE(ZelkData::getInstance()->getBannerVisible());
    EXPECT_TRUE(ZelkData::getInstance()->getBannerSuccess());
    EXPECT_EQ(game.countHostCalls("hideBanner"), 1);
}

// The wanted flag does not depend on the call getting through: without the host method nothing is
// logged, yet the flag is set.
TEST(ZelkSDKManager, MissingShowBannerMethodKeepsTheFlagSet) {
    GameHarness game;
    ZelkSDKManager::hideBanner();
    game.setHostMethodMissing("showBanner");
    game.clearHostCalls();
    ZelkSDKManager::showBanner();
    EXPECT_TRUE(ZelkData::getInstance()->getBannerVisible());
    EXPECT_TRUE(game.getHostCalls().empty());
}

// No harness here, as booting would create the director. Both singletons are destroyed first so
// that nothing left by an earlier test counts.
TEST(ZelkSDKManager, BannerCallbacksBeforeTheSceneExistsChangeOnlyTheFlags) {
    fw::Director::destroyInstance();
    ZelkData::destroyInstance();
    // Raised by hand so that the close below has a flag to take back.
    ZelkData::getInstance()->setBannerVisible(true);

    ZelkSDKManager::onBannerSuccess();
    EXPECT_TRUE(ZelkData::getInstance()->getBannerSuccess());
    ZelkSDKManager::onBannerClose();
    EXPECT_FALSE(ZelkData::getInstance()->getBannerVisible());
    EXPECT_FALSE(ZelkData::getInstance()->getBannerSuccess());
    EXPECT_TRUE(ZelkData::getInstance()->getBannerClose());
    // No director (and so no scene) was made on the way.
    EXPECT_EQ(fw::Director::getInstanceIfExists(), nullptr);
    // The flags live in a singleton that outlasts the test, so the close flag set here would
    // otherwise still be up afterwards.
    ZelkData::destroyInstance();
}

TEST(ZelkSDKManager, BannerHeightIsTheHostsIntegerPlusFifteenPlusTheTopInset) {
    struct Case {
        const char* answer; // null: the host has no getBannerHeight
        float expected;
    };
    // The expected value is the leading integer of the answer, or 0 without one, plus 15; the
    // inset is 0 as the safe area is the whole window. So "72.9" gives 72 + 15 = 87, "-5" gives
    // 10, and "abc" gives the same 15 as a missing method.
    const Case cases[] = {
        {nullptr, 15.0f}, {"50", 65.0f},   {"0", 15.0f},   {"abc", 15.0f}, {"", 15.0f},
        {"50px", 65.0f},  {"72.9", 87.0f}, {" 20", 35.0f}, {"-5", 10.0f},
    };
    GameHarness game;
    for (const Case& entry : cases) {
        // A method stays missing until it is restored, so the first row would otherwise spoil the
        // rows after it.
        if (entry.answer) {
            game.restoreHostMethod("getBannerHeight");
            game.setBannerHeightAnswer(entry.answer);
        } else {
            game.setHostMethodMissing("getBannerHeight");
        }
        EXPECT_FLOAT_EQ(ZelkSDKManager::getBannerHeight(), entry.expected)
            << "host answer " << (entry.answer ? entry.answer : "(missing)");
    }
}

// The safe area's top is at 30 + 953.25 = 983.25, and 1024 - 983.25 leaves the inset of 40.75. The
// height keeps the fraction, 50 + 15 + 40.75 = 105.75, while the Y goes to the host as text with
// the fraction cut off: "40", not a rounded "41".
TEST(ZelkSDKManager, TheNotchAddsToTheBannerHeightAndIsTheBannerY) {
    // The safe area ends 40.75 points below the top edge.
    GameHarness game(fw::Size(768.0f, 1024.0f), fw::Rect(0.0f, 30.0f, 768.0f, 953.25f));
    EXPECT_FLOAT_EQ(ZelkSDKManager::getBannerHeight(), 50.0f + 15.0f + 40.75f);
    game.setHostMethodMissing("getBannerHeight");
    EXPECT_FLOAT_EQ(ZelkSDKManager::getBannerHeight(), 15.0f + 40.75f);

    // The launch sends a setBannerY of its own, which must not be counted here.
    game.clearHostCalls();
    ZelkSDKManager::setBannerY();
    const std::vector<HostCall> calls = game.getHostCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "setBannerY");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    ASSERT_EQ(calls[0].arguments.size(), 1u);
    EXPECT_EQ(calls[0].arguments[0].getString(), "40");

    // The start-up strip is as tall as the banner height it was built with.
    fw::Node* strip = game.findNode("banner_bg");
    ASSERT_NE(strip, nullptr);
    // Still 105.75 although getBannerHeight is missing by now: the strip was built during the
    // boot, when the host answered "50".
    EXPECT_NEAR(strip->getBoundingBox().size.height, 105.75f, 0.01f);
}

TEST(ZelkSDKManager, PlainHostCallsUseTheirNamesAndSignatures) {
    struct Case {
        void (*operation)();
        const char* name;
        const char* signature;
    };
    // The name is the one the host knows, which need not match the C++ function, as the first row
    // shows.
    const Case cases[] = {
        {&ZelkSDKManager::showInterstial, "showInterstitial", "()V"},
        {&ZelkSDKManager::showSplash, "showSplash", "()V"},
        {&ZelkSDKManager::showRewardVideo, "showRewardVideo", "()V"},
        {&ZelkSDKManager::onExit, "onExit", "()V"},
        {&ZelkSDKManager::onYinSiZhengCe, "onYinSiZhengCe", "()V"},
        {&ZelkSDKManager::onCommon, "onCommon", "()V"},
        {&ZelkSDKManager::onAllInit, "onAllInit", "()V"},
        {&ZelkSDKManager::savePrintScreen, "savePrintScreen", "()V"},
        {&ZelkSDKManager::sharePrintScreen, "sharePrintScreen", "()V"},
        {&ZelkSDKManager::sendEmailPrintScreen, "sendEmailPrintScreen", "()V"},
    };
    GameHarness game;
    for (const Case& entry : cases) {
        game.clearHostCalls();
        entry.operation();
        const std::vector<HostCall> calls = game.getHostCalls();
        // Stops the test unless there is exactly one call, which also keeps calls[0] within
        // bounds.
        ASSERT_EQ(calls.size(), 1u) << entry.name;
        EXPECT_EQ(calls[0].name, entry.name);
        EXPECT_EQ(calls[0].signature, entry.signature);
        EXPECT_TRUE(calls[0].arguments.empty());
    }

    game.clearHostCalls();
    // The non-ASCII UTF-8 bytes at the end must reach the host unchanged, as must the "&" and "=".
    const std::string link = "market://details?id=com.example.salon&ref=\xE5\x85\xAC\xE4\xB8\xBB";
    ZelkSDKManager::onApp(link);
    const std::vector<HostCall> calls = game.getHostCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "onApp");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    ASSERT_EQ(calls[0].arguments.size(), 1u);
    EXPECT_EQ(calls[0].arguments[0].getString(), link);
}

// An empty answer is still an answer and comes back as an empty string; only a missing method
// gives nullopt.
TEST(ZelkSDKManager, ScreenshotPathIsTheHostsAnswerOrNothingWhenMissing) {
    GameHarness game;
    game.setSDPicturesAnswer("/sdcard/Pictures/salon.png");
    EXPECT_EQ(ZelkSDKManager::getSDPictures(), std::optional<std::string>("/sdcard/Pictures/salon.png"));
    game.setSDPicturesAnswer("");
    EXPECT_EQ(ZelkSDKManager::getSDPictures(), std::optional<std::string>(""));
    game.setHostMethodMissing("getSDPictures");
    EXPECT_EQ(ZelkSDKManager::getSDPictures(), std::nullopt);
}

TEST(ZelkSDKManager, RewardVideoIsReadyOnlyUntilItIsShown) {
    GameHarness game;
    EXPECT_FALSE(ZelkSDKManager::isRewardVideoLoader());
    game.deliverRewardVideoSuccess();
    EXPECT_TRUE(ZelkSDKManager::isRewardVideoLoader());
    game.clearHostCalls();
    ZelkSDKManager::showRewardVideo();
    EXPECT_FALSE(ZelkSDKManager::isRewardVideoLoader());
    EXPECT_EQ(game.countHostCalls("showRewardVideo"), 1);
    // A close does not make a new video ready; only the host's next report does.
    game.deliverRewardVideoCloseComplete();
    EXPECT_FALSE(ZelkSDKManager::isRewardVideoLoader());
}

TEST(ZelkSDKManager, EveryRewardVideoCloseSwitchesTheSoundBackOn) {
    GameHarness game;
    for (void (GameHarness::*close)() :
         {&GameHarness::deliverRewardVideoCloseComplete, &GameHarness::deliverRewardVideoClose}) {
        // With the sound off first, getSoundOn can turn true only through the close. The audio log
        // is cleared after this, leaving the resume as the single record.
        ZelkSoundManager::getInstance()->onStopSound();
        ASSERT_FALSE(ZelkSoundManager::getInstance()->getSoundOn());
        game.audio().clear();
        (game.*close)();
        EXPECT_TRUE(ZelkSoundManager::getInstance()->getSoundOn());
        const std::vector<fw::AudioCallRecord>& calls = game.audio().getCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].call, fw::AudioCall::ResumeBackgroundMusic);
    }
}

TEST(GameNatives, CallbacksFromAnotherThreadWaitForTheNextFrame) {
    GameHarness game;
    ZelkSDKManager::showBanner();
    std::thread host([] {
        GameNatives::onRewardVideoSuccess();
        GameNatives::onBannerSuccess();
    });
    // Once joined, both callbacks have returned, so the flags being down below shows that the work
    // is held for a frame, not that the thread was slow.
    host.join();
    EXPECT_FALSE(ZelkData::getInstance()->getRewardVideoSuccess());
    EXPECT_FALSE(ZelkData::getInstance()->getBannerSuccess());
    EXPECT_FALSE(placeholdersVisible(game));

    game.stepFrames(1);
    EXPECT_TRUE(ZelkData::getInstance()->getRewardVideoSuccess());
    EXPECT_TRUE(ZelkData::getInstance()->getBannerSuccess());
    EXPECT_TRUE(placeholdersVisible(game));

    std::thread closer([] { GameNatives::onBannerClose(); });
    closer.join();
    EXPECT_TRUE(placeholdersVisible(game));
    game.stepFrames(1);
    EXPECT_FALSE(placeholdersVisible(game));
    EXPECT_TRUE(ZelkData::getInstance()->getBannerClose());
}

TEST(GameNatives, CallbacksWhileNoGameRunsActAtTheFirstFrameOfTheNextRun) {
    GameHarness game;
    const auto onThisThread = [] { GameNatives::onRewardVideoSuccess(); };
    // The join runs on the main-loop thread, so the callback has to return without waiting for
    // that loop, or this would hang.
    const auto onHostThread = [] { std::thread(GameNatives::onRewardVideoSuccess).join(); };
    struct Case {
        const char* when;
        std::function<void()> afterShutdown;
        std::function<void()> duringLaunch;
    };
    const Case cases[] = {
        {"after shutdown, on the main-loop thread", onThisThread, nullptr},
        {"after shutdown, from a host thread", onHostThread, nullptr},
        {"inside init, from a host thread", nullptr, onHostThread},
    };
    for (const Case& c : cases) {
        GameNatives::shutdown();
        if (c.afterShutdown) c.afterShutdown();
        // The launch itself calls setBannerY, which makes the observer a way to run code in the
        // middle of init.
        game.setHostCallObserver([&c](const HostCall& call) {
            if (call.name == "setBannerY" && c.duringLaunch) c.duringLaunch();
        });
        game.restart();
        // The observer refers to the current case, and the cases are destroyed before the harness,
        // so it must not stay set.
        game.setHostCallObserver(nullptr);
        ASSERT_TRUE(game.isBooted()) << c.when;
        EXPECT_FALSE(ZelkData::getInstance()->getRewardVideoSuccess()) << c.when << ": not before a frame";
        game.stepFrames(1);
        EXPECT_TRUE(ZelkData::getInstance()->getRewardVideoSuccess())
            << c.when << ": kept for the first frame";
        // Showing the video uses up its readiness, so this pass's report cannot pass for the next
        // one's.
        ZelkSDKManager::showRewardVideo();
    }
}

TEST(GameNatives, CallbacksFromAnotherThreadWhilePausedWaitForTheResume) {
    GameHarness game;
    game.background();
    std::thread(GameNatives::onRewardVideoSuccess).join();
    // One frame would be enough for a running game; three while paused show that the report is
    // held until the resume.
    game.stepFrames(3);
    EXPECT_FALSE(ZelkData::getInstance()->getRewardVideoSuccess());
    game.foreground();
    game.stepFrames(1);
    EXPECT_TRUE(ZelkData::getInstance()->getRewardVideoSuccess());
}

TEST(GameNatives, InputMeantForAnEndedRunNeverReachesTheNext) {
    GameHarness game;
    // Queued but never stepped. Ids 0, 1 and 2 stand for input before shutdown, after it, and
    // after it from another thread, so a leaked id tells which way it came.
    game.touchDown(fw::Vec2(10, 10), 0);
    GameNatives::shutdown();
    GameNatives::touchBegan(1, 10, 10);
    GameNatives::key(static_cast<int>(fw::KeyCode::Back), true);
    std::thread([] {
        GameNatives::touchBegan(2, 10, 10);
        GameNatives::key(static_cast<int>(fw::KeyCode::Back), false);
    }).join();
    game.restart();

    std::vector<int> fingers;
    int keys = 0;
    fw::EventDispatcher& dispatcher = fw::Director::getInstance().getEventDispatcher();
    fw::EventListenerTouchOneByOne* touches = fw::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&fingers](fw::Touch* touch, fw::Event*) {
        fingers.push_back(touch->getId());
        return false;
    };
    fw::EventListenerKeyboard* keyboard = fw::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&keys](fw::KeyCode, fw::Event*) { ++keys; };
    keyboard->onKeyReleased = [&keys](fw::KeyCode, fw::Event*) { ++keys; };
    ASSERT_TRUE(dispatcher.addEventListenerWithFixedPriority(touches, -1000));
    ASSERT_TRUE(dispatcher.addEventListenerWithFixedPriority(keyboard, -1000));
    game.stepFrames(1);
    EXPECT_TRUE(fingers.empty());
    EXPECT_EQ(keys, 0);

    // The new run's own input arrives, from any thread.
    std::thread([] { GameNatives::touchBegan(3, 10, 10); }).join();
    // This touch arriving also proves that the listeners work, so the empty result above was not
    // due to deaf ones.
    game.stepFrames(1);
    EXPECT_EQ(fingers, std::vector<int>{3});
    // The callbacks hold references to fingers and keys, which are destroyed before the harness
    // shuts the game down.
    dispatcher.removeEventListener(touches);
    dispatcher.removeEventListener(keyboard);
}

TEST(GameNatives, ReadPixelsIsEmptyUntilAFrameIsDrawn) {
    GameHarness game(fw::Size(120.0f, 200.0f));
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    struct Case {
        const char* when;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"after an init with rendering on",
         [&game] {
             // A failed ASSERT leaves only this lambda, not the test, so the loop would carry on
             // with its checks.
             ASSERT_TRUE(GameNatives::init(game.getWindowSize(), fw::Rect(0, 0, 120, 200),
                                           game.getDataDirectory(), GameHarness::getContentDirectory(),
                                           GameRendering::On));
         }},
        {"after rendering is switched on", [] { GameNatives::setRendering(GameRendering::On); }},
    };
    for (const Case& c : cases) {
        GameNatives::setRendering(GameRendering::Off);
        c.start();
        EXPECT_FALSE(GameNatives::readPixels(rgba, width, height)) << c.when;
        EXPECT_TRUE(rgba.empty()) << c.when;
        game.stepFrames(1);
        ASSERT_TRUE(GameNatives::readPixels(rgba, width, height)) << c.when;
        EXPECT_EQ(width, 120);
        EXPECT_EQ(height, 200);
        EXPECT_EQ(rgba.size(), 120u * 200u * 4u);
        // Drops the 120 * 200 * 4 = 96000 bytes just read, so that the next pass's empty check
        // starts from an empty buffer.
        rgba.clear();
    }
}
