// Screenshots: the frame opened by the bar's save button, the capture, and the hand-over of the file to the
// host (one path and one write per capture, each request with its own mode, the host told only of a
// complete file).
#include "support/GameHarness.h"

#include "frame/CURRENTSCENE.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "fw/image/Image.h"
#include "fw/render/Surface.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Sprite.h"
#include "fw/ui/MenuItemImage.h"
#include "scenes/PrintScreenView.h"
#include "scenes/ZelkPrintScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The frames of the 0.3 s wait between a request and the host hearing of it.
constexpr uint64_t kWaitFrames = 18;

// Every test starts on the map with an empty host log, so the calls it counts are its own. The
// harness is a member, so each test has a fresh game.
class PrintScreenTest : public ::testing::Test {
protected:
    // The window size is a parameter because the harness needs it when it is built; a derived
    // fixture could not change it later in SetUp().
    explicit PrintScreenTest(const fw::Size& window = {kDesignWidth, kDesignHeight}) : game(window) {}

    void SetUp() override {
        ASSERT_TRUE(game.isBooted());
        game.stepSeconds(2.0);
        ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, true);
        game.stepSeconds(2.0);
        ASSERT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_MAP);
        game.clearHostCalls();
    }

    // Opens the frame without going through the bar, and steps a frame before looking for it.
    void open() {
        ZelkEffectLayer::getInstance()->addPrintScreen();
        game.stepFrames(1);
        ASSERT_NE(view(), nullptr);
    }

    // Looks the view up anew at each call and gives null when it is not there, which is how the
    // tests see that the frame has closed.
    [[nodiscard]] PrintScreenView* view() const {
        return dynamic_cast<PrintScreenView*>(game.findNode(":PrintScreenView"));
    }

    void tapButton(const std::string& name) { ASSERT_TRUE(game.tapNode(":PrintScreenView/" + name)) << name; }

    // Steps frames until `done` holds, for at most ten seconds of the clock: the file is written on a
    // background thread in real time, not in frames.
    bool stepUntil(const std::function<bool()>& done) {
        // Frames are stepped while waiting because the host is told from the game's own loop; the
        // short sleep leaves the writing thread time to run. The number of frames stepped varies
        // from run to run, so exact frame counts cannot be built on this.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            game.stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Counts only lines that begin with the message. The count covers the whole log, so it is
    // useful only as a difference from an earlier value.
    [[nodiscard]] std::size_t failedWrites() const {
        std::size_t count = 0;
        for (const std::string& line : game.getLogLines())
            count += line.find("[rendertexture] could not write") == 0 ? 1 : 0;
        return count;
    }

    // Waits until the write under way has been reported as failed, then a little more.
    void settleFailedWrite(std::size_t before) {
        // `before` has to be read ahead of the request, or a quick failure would already be in it
        // and the wait would run out.
        ASSERT_TRUE(stepUntil([&] { return failedWrites() > before; }));
        // Longer than the 0.3 s wait, so a call wrongly made to the host would have arrived by
        // now.
        game.stepSeconds(0.5);
    }

    [[nodiscard]] std::string picturesFolder() const { return game.getDataDirectory() + "/pictures"; }

    [[nodiscard]] std::vector<std::string> filesIn(const std::string& folder) const {
        // The order of a directory listing is unspecified, so the tests compare the result only
        // with one name or none. A folder that does not exist throws.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    GameHarness game;
};

// An unusual window, so that "the window's size" cannot be mistaken for the design size.
class PrintScreenTallTest : public PrintScreenTest {
protected:
    PrintScreenTallTest() : PrintScreenTest({540, 1000}) {}
};

TEST_F(PrintScreenTallTest, PhotoThenEmailWithinTheWaitWritesOnceAndTellsTheHostOfACompleteFile) {
    const std::string path = picturesFolder() + "/shot.png";
    game.setSDPicturesAnswer(path);
    // At the moment the host is told, the file must be there whole.
    std::vector<std::string> seen;
    // Runs as the call is made, so it sees the file in the state the host would find it in. It
    // holds `seen` and `path` by reference and is removed before the end of the test.
    game.setHostCallObserver([&](const HostCall& call) {
        // The request for a path comes before there is any file, so only the two hand-over calls
        // are looked at.
        if (call.name != "savePrintScreen" && call.name != "sendEmailPrintScreen") return;
        fw::RefPtr<fw::Image> image = fw::Image::create();
        // Decoding the picture shows that it is complete, which mere existence would not. A good
        // one is noted as "savePrintScreen 540x1000".
        const bool whole = image->initWithImageFile(path);
        seen.push_back(call.name + (whole ? " " + std::to_string(image->getWidth()) + "x" +
                                                std::to_string(image->getHeight())
                                          : " unreadable"));
    });

    // Through the bar, as the player does it.
    ZelkButtonLayer* bar = ZelkButtonLayer::getInstance();
    game.tap(game.getWorldCenter(*bar->getSetOnBtn()));
    // Gives the bar time to unfold before its save button is tapped.
    game.stepSeconds(0.4);
    game.tap(game.getWorldCenter(*bar->getSaveBtn()));
    ASSERT_NE(view(), nullptr);
    const std::vector<std::string> effects = game.getPlayedEffects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "xiangji.mp3"), effects.end());

    // The frames the requests are made in, as the host log counts them; the wait includes that frame.
    tapButton("photo");
    const uint64_t photoAt = game.getFrameCount() - 1;
    // Made while the photo request is still waiting, so both requests meet the same unfinished
    // write.
    tapButton("email");
    const uint64_t emailAt = game.getFrameCount() - 1;
    ASSERT_TRUE(stepUntil([&] { return game.hasHostCall("sendEmailPrintScreen"); }));
    // Extra time in which a second write or a repeated call would show up in the counts below.
    game.stepSeconds(0.5);

    // Fixes the order of the calls as well as the size, which is the window's and not the
    // design's.
    EXPECT_EQ(seen, (std::vector<std::string>{"savePrintScreen 540x1000", "sendEmailPrintScreen 540x1000"}));
    // Two requests, but the path is asked for once, because they share one capture.
    EXPECT_EQ(game.countHostCalls("getSDPictures"), 1);
    EXPECT_EQ(game.countHostCalls("savePrintScreen"), 1);
    EXPECT_EQ(game.countHostCalls("sendEmailPrintScreen"), 1);
    const std::vector<HostCall> calls = game.getHostCalls();
    for (const HostCall& call : calls) {
        if (call.name == "savePrintScreen") {
            // With the photo tapped in frame 100 the earliest allowed frame is 117: frames 100 to
            // 117 are the 18 of the wait.
            EXPECT_GE(call.frame, photoAt + kWaitFrames - 1);
        }
        if (call.name == "sendEmailPrintScreen") {
            EXPECT_GE(call.frame, emailAt + kWaitFrames - 1);
        }
    }
    EXPECT_EQ(filesIn(picturesFolder()), std::vector<std::string>{"shot.png"}); // no temporary file left
    EXPECT_TRUE(ZelkPrintScreenManager::getInstance()->getIsSaved());

    // Later requests on the same capture reuse the file: no new path, no new write.
    game.setHostCallObserver(nullptr);
    // With the file deleted, a second write would bring it back, and the last check would find it.
    fs::remove(path);
    game.clearHostCalls();
    tapButton("photo");
    game.stepFrames(static_cast<int>(kWaitFrames));
    EXPECT_EQ(game.getHostCallNames(), std::vector<std::string>{"savePrintScreen"});
    game.stepSeconds(0.5);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(PrintScreenTest, AFailedWriteTellsTheHostNothingAndTheNextRequestAsksAgain) {
    struct Case {
        const char* what;
        std::string path;
    };
    const std::string folder = picturesFolder();
    // The NUL is added through std::string(1, '\0') because a plain literal would end there. If
    // the path were cut at the NUL, "shot.png" would appear in the folder, which the check for an
    // empty folder catches.
    const Case cases[] = {
        {"a folder that does not exist", folder + "/missing/shot.png"},
        {"a path with a NUL", folder + "/shot.png" + std::string(1, '\0') + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened and closed in each round, so the second case works on a capture of its own.
        open();
        game.clearHostCalls();
        game.setSDPicturesAnswer(c.path);
        const std::size_t before = failedWrites();
        tapButton("photo");
        settleFailedWrite(before);
        // The path was asked for and nothing followed: neither the photo call nor a second
        // question.
        EXPECT_EQ(game.getHostCallNames(), std::vector<std::string>{"getSDPictures"});
        EXPECT_FALSE(ZelkPrintScreenManager::getInstance()->getIsSaved());
        EXPECT_TRUE(filesIn(folder).empty());
        // A folder that does not exist must not be created on the way.
        EXPECT_FALSE(fs::exists(folder + "/missing"));

        game.setSDPicturesAnswer(folder + "/good.png");
        tapButton("email");
        ASSERT_TRUE(stepUntil([&] { return game.hasHostCall("sendEmailPrintScreen"); }));
        // One question from the failed photo and one from the email, as a failed write leaves no
        // path to reuse.
        EXPECT_EQ(game.countHostCalls("getSDPictures"), 2);
        // The failed photo request is dropped and is not made up for when the later write
        // succeeds.
        EXPECT_EQ(game.countHostCalls("savePrintScreen"), 0);
        EXPECT_TRUE(fs::exists(folder + "/good.png"));
        // The next case expects an empty folder.
        fs::remove(folder + "/good.png");
        tapButton("close");
    }
}

TEST_F(PrintScreenTest, AnEmptyPathCancelsSilently) {
    open();
    game.clearHostCalls();
    game.setSDPicturesAnswer("");
    tapButton("photo");
    // Well past the 0.3 s wait, so silence here means that the request was dropped and not merely
    // late.
    game.stepSeconds(1.0);
    EXPECT_EQ(game.getHostCallNames(), std::vector<std::string>{"getSDPictures"});
    EXPECT_TRUE(filesIn(picturesFolder()).empty());
    tapButton("email");
    game.stepSeconds(1.0);
    // The empty answer is not remembered: the second request asks again, and is cancelled in the
    // same way.
    EXPECT_EQ(game.countHostCalls("getSDPictures"), 2);
    EXPECT_EQ(game.countHostCalls("sendEmailPrintScreen"), 0);
}

TEST_F(PrintScreenTest, WithoutGetSDPicturesTheHostIsStillToldAfterTheWait) {
    // Without this method there is no path and so no file, yet the request still reaches the host.
    game.setHostMethodMissing("getSDPictures");
    open();
    game.clearHostCalls();
    tapButton("email");
    // Read after the tap, so the tap's own frames are already counted. If it is 100, the host must
    // not have been told by 116, and must have been by 118.
    const uint64_t at = game.getFrameCount();
    game.stepFrames(static_cast<int>(kWaitFrames) - 2);
    EXPECT_FALSE(game.hasHostCall("sendEmailPrintScreen"));
    game.stepFrames(2);
    ASSERT_EQ(game.getHostCallNames(), std::vector<std::string>{"sendEmailPrintScreen"});
    EXPECT_LE(game.getHostCalls().front().frame, at + kWaitFrames);
    EXPECT_TRUE(filesIn(picturesFolder()).empty());
}

TEST_F(PrintScreenTest, ClosingShowsTheBannerAgainOnlyWhenItWasShown) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "banner shown" : "banner hidden");
        // Set before the frame opens, because the view notes the banner's state on opening and
        // then hides it.
        ZelkData::getInstance()->setBannerVisible(shown);
        open();
        EXPECT_EQ(view()->getBannerWasVisible(), shown);
        EXPECT_FALSE(ZelkData::getInstance()->getBannerVisible());
        // Cleared after the opening, so a "showBanner" found later can only come from what
        // follows.
        game.clearHostCalls();
        // Taps beside the frame's buttons are swallowed, also over the bar's settings button.
        ZelkButtonLayer* bar = ZelkButtonLayer::getInstance();
        game.tap(fw::Vec2(5, 5));
        game.tap(game.getWorldCenter(*bar->getSetOnBtn()));
        game.stepSeconds(0.4);
        ASSERT_NE(view(), nullptr);
        // The settings button lies under the frame. Had the tap gone through, the bar would have
        // unfolded and shown its off button.
        EXPECT_FALSE(bar->getSetOffBtn()->isVisible());
        tapButton("close");
        EXPECT_EQ(view(), nullptr);
        EXPECT_EQ(game.hasHostCall("showBanner"), shown);
        EXPECT_EQ(ZelkData::getInstance()->getBannerVisible(), shown);
    }
}

// The premultiplied pixel of a surface at window point (x, y).
uint32_t pixelAt(const fw::Surface& surface, int x, int y) {
    // Rows are stored from the top while window points count from the bottom, so in a surface 1000
    // high y = 0 reads row 999. The offset is added in bytes, as the stride is given in bytes, and
    // only then is the row read as 32-bit pixels.
    const auto* row = reinterpret_cast<const uint8_t*>(surface.getPixels()) +
                      std::size_t(surface.getHeight() - 1 - y) * std::size_t(surface.getStrideBytes());
    return reinterpret_cast<const uint32_t*>(row)[x];
}

bool samePixels(const fw::Surface& a, const fw::Surface& b) {
    // Comparing the sizes first also keeps the loops from reading outside the smaller surface.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (pixelAt(a, x, y) != pixelAt(b, x, y)) return false;
    return true;
}

fw::Surface copyOf(const fw::Surface& source) {
    // Copies row by row, four bytes to a pixel, because the two surfaces may have different
    // strides. The copies let several renderings be compared with each other after the game has
    // drawn again.
    fw::Surface copy(source.getWidth(), source.getHeight());
    for (int y = 0; y < source.getHeight(); ++y)
        std::memcpy(reinterpret_cast<uint8_t*>(copy.getPixels()) + std::size_t(y) * copy.getStrideBytes(),
                    reinterpret_cast<const uint8_t*>(source.getPixels()) +
                        std::size_t(y) * source.getStrideBytes(),
                    std::size_t(source.getWidth()) * 4);
    return copy;
}

TEST_F(PrintScreenTest, TheCaptureHoldsTheStarsButNotTheButtonBar) {
    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    ZelkButtonLayer* bar = ZelkButtonLayer::getInstance();
    // A fixed seed makes the stars the same in each run.
    std::srand(5);
    effects->setIsScreenStar(true);
    game.stepSeconds(0.5);
    // Stops new stars. From here on no frame is stepped, so those on screen stand still and all
    // the pictures below show the same moment.
    effects->setIsScreenStar(false);
    ASSERT_TRUE(bar->isVisible());

    fw::RenderTexture* picture = ZelkPrintScreenManager::getInstance()->printScreen();
    ASSERT_NE(picture, nullptr);
    bar->setVisible(false);
    const fw::Surface withoutBar = copyOf(game.render());
    effects->setVisible(false);
    const fw::Surface withoutStars = copyOf(game.render());
    effects->setVisible(true);
    bar->setVisible(true);
    const fw::Surface withBar = copyOf(game.render());

    // The equality alone could hold for a picture without stars or bar. The two inequalities show
    // that each of them does change pixels when it is drawn.
    EXPECT_TRUE(samePixels(picture->getSurface(), withoutBar));
    EXPECT_FALSE(samePixels(picture->getSurface(), withoutStars));
    EXPECT_FALSE(samePixels(picture->getSurface(), withBar));
}

TEST_F(PrintScreenTest, ASecondCaptureIsNotDrawnOverTheFirst) {
    // Leaves nothing behind the marker, so the pixel read below is either the marker or the
    // cleared surface.
    ZelkBgLayer::getInstance()->removeAllChildren();
    ZelkMainLayer::getInstance()->removeAllChildren();
    fw::RefPtr<fw::Image> red = fw::Image::create();
    ASSERT_TRUE(red->initWithSize(20, 20));
    // Sets the first and fourth byte of each four-byte pixel, red and alpha, which gives an opaque
    // red.
    for (std::size_t i = 0; i < red->getDataLen(); i += 4)
        red->getData()[i] = 255, red->getData()[i + 3] = 255;
    fw::Sprite* marker = fw::Sprite::createWithImage(*red);
    marker->setPosition(100, 100);
    // Placed in the effect layer because the capture includes that layer, as the test above shows.
    ZelkEffectLayer::getInstance()->addChild(marker);

    ZelkPrintScreenManager* manager = ZelkPrintScreenManager::getInstance();
    // 0xFFFF0000 is full alpha and full red. This must hold first, or the second reading would
    // prove nothing.
    ASSERT_EQ(pixelAt(manager->printScreen()->getSurface(), 100, 100), 0xFFFF0000u);
    marker->removeFromParent();
    // Zero is fully transparent. Were the surface not cleared between captures, the red of the
    // first would still be here.
    EXPECT_EQ(pixelAt(manager->printScreen()->getSurface(), 100, 100), 0u);
}

} // namespace
