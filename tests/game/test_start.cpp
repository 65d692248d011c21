// What the game checks when it starts: its content pack against the pack's manifest, and the directories
// init is given.
#include "support/GameHarness.h"
#include "support/PackCopy.h"

#include "bridge/GameNatives.h"
#include "frame/ZelkScreenManager.h"
#include "fw/io/PackManifest.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The game reads the pack from this path, so the tests declare the PackCopy before the
// GameHarness, which makes it outlive the game.
GameHarnessOptions bootOn(const PackCopy& pack) {
    GameHarnessOptions options;
    options.contentDirectory = pack.getPath();
    return options;
}

std::vector<std::string> contentLines(const GameHarness& game) {
    std::vector<std::string> lines;
    // rfind with position 0 is a starts-with test, and substr(10) cuts off the ten characters of
    // "[content] ", so the lines compare directly with what checkContent returns.
    for (const std::string& line : game.getLogLines())
        if (line.rfind("[content] ", 0) == 0) lines.push_back(line.substr(10));
    return lines;
}

} // namespace

TEST(ContentCheck, TheBuiltPackMatchesItsManifest) {
    EXPECT_TRUE(GameNatives::checkContent(GameHarness::getContentDirectory()).empty());
    GameHarness game;
    ASSERT_TRUE(game.isBooted());
    const std::vector<std::string> lines = contentLines(game);
    ASSERT_EQ(lines.size(), 1u);
    // The number of files after "all " is left open, so adding files to the pack does not break
    // this test.
    EXPECT_EQ(lines[0].rfind("all ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" files match the manifest"), std::string::npos) << lines[0];
}

TEST(ContentCheck, EveryMissingOrDamagedFileIsNamedAndTheGameStillStarts) {
    struct Case {
        const char* label;
        // Makes the damage and returns false if it could not, so a case cannot pass on a pack that
        // was left whole.
        std::function<bool(PackCopy&)> change;
        // The expected problems in the order they are reported. Text from a "%" on is not
        // compared, which leaves out details such as the size in the manifest.
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {"missing home layout",
         [](PackCopy& pack) { return pack.remove("kaichang.csb"); },
         {"missing: kaichang.csb"}},
        {"truncated picture and garbled sound",
         [](PackCopy& pack) {
             // The picture is cut to 10 bytes and "not a sound" is 11 characters long; these are
             // the sizes the expected lines name. With && the case fails if either edit does.
             return pack.truncate("common/logo.png", 10) &&
                    pack.replace("sound/click_btn.mp3", "not a sound");
         },
         {"damaged: common/logo.png (10 bytes, the manifest says %)",
          "damaged: sound/click_btn.mp3 (11 bytes, %"}},
        {"garbage manifest",
         [](PackCopy& pack) { return pack.replace(fw::PackManifest::kFileName, "\x01{["); },
         {"damaged: manifest.json (not JSON: %"}},
    };
    for (const Case& c : cases) {
        PackCopy pack;
        ASSERT_TRUE(pack.isValid());
        ASSERT_TRUE(c.change(pack)) << c.label;
        // Checked once directly and again by the boot below, whose log has to repeat this list
        // line by line.
        const std::vector<std::string> problems = GameNatives::checkContent(pack.getPath());

        GameHarness game(bootOn(pack));
        EXPECT_TRUE(game.isBooted()) << c.label << ": the game goes on and skips what it cannot load";
        game.stepSeconds(0.5);
        const std::vector<std::string> lines = contentLines(game);
        // Both sizes are asserted before the loop indexes the lists. With two damaged files the
        // log has two lines plus the summary, three in all.
        ASSERT_EQ(problems.size(), c.problems.size()) << c.label;
        ASSERT_EQ(lines.size(), c.problems.size() + 1) << c.label << ": one line a file and a summary";
        for (std::size_t i = 0; i < problems.size(); ++i) {
            // "%" ends the part of the line that is fixed.
            const std::string fixed = c.problems[i].substr(0, c.problems[i].find('%'));
            // Without a "%" find gives npos and substr keeps the whole text, so "missing:
            // kaichang.csb" is compared in full.
            EXPECT_EQ(problems[i].substr(0, fixed.size()), fixed) << c.label << ": " << problems[i];
            EXPECT_EQ(lines[i], problems[i]) << c.label;
        }
        EXPECT_NE(lines.back().find("\"" + pack.getPath() + "\""), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find("what cannot be loaded is skipped"), std::string::npos) << lines.back();
    }
}

TEST(ContentCheck, APackWithoutManifestIsOneLogLineAndNoProblem) {
    PackCopy pack;
    ASSERT_TRUE(pack.isValid());
    // An absent manifest differs from a garbled one, which the cases above count as a problem:
    // here the list stays empty and the log alone mentions it.
    ASSERT_TRUE(pack.remove(fw::PackManifest::kFileName));
    EXPECT_TRUE(GameNatives::checkContent(pack.getPath()).empty());
    GameHarness game(bootOn(pack));
    EXPECT_TRUE(game.isBooted());
    const std::vector<std::string> lines = contentLines(game);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "no manifest.json in \"" + pack.getPath() + "\": the pack is not checked");
}

TEST(GameInit, RefusesToStartWithoutItsDirectories) {
    const fw::testing::TemporaryDirectory data("glimmerova-init");
    ASSERT_TRUE(data.isValid());
    const std::string dataPath = data.path().string();
    const std::string content = GameHarness::getContentDirectory();
    struct Case {
        std::string data;
        std::string content;
        std::string line;
    };
    // An empty string means a directory that was not given, and with both empty a single line
    // names both. The last path needs the explicit length 11, one NUL and the ten characters of
    // "/elsewhere", because a std::string built from the literal alone would stop at the NUL and
    // be empty.
    const std::vector<Case> cases = {
        {"", "", "[main] init: no data directory and no content directory given; the game cannot start"},
        {"", content, "[main] init: no data directory given; the game cannot start"},
        {dataPath, "", "[main] init: no content directory given; the game cannot start"},
        {dataPath, dataPath + "/no-such-pack",
         "[main] init: the content directory \"" + dataPath +
             "/no-such-pack\" does not exist; the game cannot start"},
        // The file system would see the pack itself, the part before the NUL.
        {dataPath, content + std::string("\0/elsewhere", 11),
         "[main] init: the content directory path \"" + content +
             "...\" contains a NUL byte; the game cannot start"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier refusal cannot satisfy this
        // one.
        fw::testing::LogCapture log;
        EXPECT_FALSE(GameNatives::init(fw::Size(768, 1024), fw::Rect(0, 0, 768, 1024), c.data, c.content,
                                       GameRendering::Off))
            << c.line;
        EXPECT_FALSE(GameNatives::isRunning()) << c.line;
        EXPECT_TRUE(log.contains(c.line)) << log.all();
        // Nothing runs: a frame does nothing, no scene is built.
        GameNatives::step(1.0f / 60.0f);
        EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), 0);
    }
    // A good start afterwards is not hindered.
    EXPECT_TRUE(GameNatives::init(fw::Size(768, 1024), fw::Rect(0, 0, 768, 1024), dataPath, content,
                                  GameRendering::Off));
    // GameNatives keeps its state outside this test, so the running game is ended here, before the
    // temporary data directory goes out of scope.
    GameNatives::shutdown();
}
