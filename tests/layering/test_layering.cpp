/*
 * Runs layering::check() on a small source tree written to the temporary folder and compares the
 * reported lines. SetUp() writes a tree that keeps every rule, and the tests then change it
 * through write() and call check() again. Because the starting tree gives no problems, whatever is
 * reported comes from the change. The tests that expect exactly one problem depend on that, so an
 * edit to the starting tree must keep it sound.
 */
#include "LayeringCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// A miniature source tree: three framework modules, a game of two folders and a host.
class LayeringTree : public ::testing::Test {
protected:
    void SetUp() override {
        // A random suffix keeps test processes that run at the same time out of each other's
        // folders.
        std::random_device seed;
        m_root = fs::temp_directory_path() / ("layering-" + std::to_string(seed()));
        fs::create_directories(m_root);
        // The modules form a chain in which director may use scene and base, scene may use base,
        // and base nothing. An include against that direction is a break.
        write("modules.txt", "module base:\nmodule scene: base\nmodule director: base scene\n");
        // The system header checks that an angled name found in none of the trees is ignored.
        write("framework/fw/base/Log.h", "#pragma once\n#include <cstdio>\n");
        write("framework/fw/scene/Node.h", "#pragma once\n#include \"fw/base/Log.h\"\n");
        write("framework/fw/director/Director.h", "#pragma once\n#include \"fw/scene/Node.h\"\n");
        write("framework/fw/director/Director.cpp", "#include \"fw/director/Director.h\"\n");
        write("game_modules.txt", "module frame:\nmodule scenes: frame\n");
        write("src/frame/ZelkData.h", "#pragma once\n#include \"fw/director/Director.h\"\n");
        write("src/scenes/HomeView.h", "#pragma once\n#include \"frame/ZelkData.h\"\n");
        // Names the same header in two ways: once found beside the file, once from the game's
        // root. Both have to resolve to the folder scenes.
        write("src/scenes/HomeView.cpp", "#include \"HomeView.h\"\n#include <scenes/HomeView.h>\n");
        // Lies in the host's top, which belongs to no room and so is not held to the room table.
        write("host/HostBridge.h", "#pragma once\n#include \"frame/ZelkData.h\"\n");
        write("host_rooms.txt", "module common:\nmodule window: common\n");
        write("host/common/HostClock.h", "#pragma once\n");
        write("host/window/WindowAds.h", "#pragma once\n#include \"common/HostClock.h\"\n");
        write("host/window/WindowHost.cpp", "#include \"WindowAds.h\"\n#include <common/HostClock.h>\n");
        write("host/main.cpp", "#include \"HostBridge.h\"\n#include \"window/WindowAds.h\"\n");
    }
    // The case loop below also calls this directly, so it must leave things ready for another
    // SetUp().
    void TearDown() override { fs::remove_all(m_root); }

    // Creates the folders on the way, so writing one file is enough to add a new module or room.
    // An existing file is replaced, and the temporary stream closes at the end of its statement,
    // so the text is on disk before check() reads it.
    void write(const std::string& relative, const std::string& text) {
        const fs::path path = m_root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::vector<std::string> check() const {
        // The paths are matched to the fields of Tree by position, so a change in the order of
        // those fields has to be made here too.
        return layering::check({m_root / "framework", m_root / "src", m_root / "host", m_root / "modules.txt",
                                m_root / "game_modules.txt", m_root / "host_rooms.txt"});
    }

    fs::path m_root;
};

TEST_F(LayeringTree, ASoundTreeHasNoProblems) {
    // Comparing with an empty vector, rather than asking whether it is empty, prints the
    // unexpected problems when the test fails.
    EXPECT_EQ(check(), std::vector<std::string>{});
}

TEST_F(LayeringTree, EachBreakIsReportedWithWhereItIs) {
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        // A part of the message rather than all of it, because the full line starts with the
        // random temporary path.
        const char* expected;
    };
    // Each case adds one file holding exactly one break. Where an allowed include comes first, the
    // expected ":2:" also proves that the line is counted correctly and that the first include
    // passes.
    const Case cases[] = {
        {"a framework file including a game header", "framework/fw/scene/Sprite.cpp",
         "#include \"frame/ZelkData.h\"\n",
         "Sprite.cpp:1: \"frame/ZelkData.h\": a framework file includes only"},
        {"a framework file including a host header", "framework/fw/base/Ref.cpp",
         "#include \"HostBridge.h\"\n", "Ref.cpp:1: \"HostBridge.h\""},
        {"an upward include", "framework/fw/scene/Sprite.cpp",
         "#include \"fw/base/Log.h\"\n#include \"fw/director/Director.h\"\n",
         "Sprite.cpp:2: \"fw/director/Director.h\": module \"scene\" does not declare \"director\""},
        {"a header that does not exist", "framework/fw/scene/Sprite.cpp", "#include \"fw/scene/Gone.h\"\n",
         "\"fw/scene/Gone.h\": a framework file includes only"},
        {"a module folder the table does not know", "framework/fw/audio/Audio.h", "#pragma once\n",
         "framework module \"audio\" is missing from the module table"},
        {"the game including host code", "src/frame/ZelkMain.cpp", "#include \"HostBridge.h\"\n",
         "ZelkMain.cpp:1: \"HostBridge.h\": the game does not include host headers"},
        {"the game including test code", "src/frame/ZelkMain.cpp", "#include \"fw/testing/Harness.h\"\n",
         "the game does not include test code"},
        {"the host including test code", "host/LayoutPreview.cpp", "#include \"fw/testing/Harness.h\"\n",
         "LayoutPreview.cpp:1: \"fw/testing/Harness.h\": the host does not include test code"},
        {"an upward include in angle brackets", "framework/fw/scene/Sprite.cpp",
         "#include <vector>\n#include <fw/director/Director.h>\n",
         "Sprite.cpp:2: <fw/director/Director.h>: module \"scene\" does not declare \"director\""},
        {"a framework file including a game header in angle brackets", "framework/fw/base/Ref.cpp",
         "#include <frame/ZelkData.h>\n", "Ref.cpp:1: <frame/ZelkData.h>: a framework file includes only"},
        {"the game including host code in angle brackets", "src/frame/ZelkMain.cpp",
         "#include <HostBridge.h>\n",
         "ZelkMain.cpp:1: <HostBridge.h>: the game does not include host headers"},
        {"an upward include in the game", "src/frame/ZelkScreenManager.cpp",
         "#include \"frame/ZelkData.h\"\n#include \"scenes/HomeView.h\"\n",
         "ZelkScreenManager.cpp:2: \"scenes/HomeView.h\": game folder \"frame\" does not declare \"scenes\""},
        {"an upward include in the game in angle brackets", "src/frame/ZelkScreenManager.cpp",
         "#include <scenes/HomeView.h>\n",
         "ZelkScreenManager.cpp:1: <scenes/HomeView.h>: game folder \"frame\" does not declare \"scenes\""},
        {"a game folder the table does not know", "src/services/AppManager.h", "#pragma once\n",
         "game folder \"services\" is missing from the game's module table"},
        {"a host room including a room it does not declare", "host/common/HostLog.cpp",
         "#include \"HostClock.h\"\n#include \"window/WindowAds.h\"\n",
         "HostLog.cpp:2: \"window/WindowAds.h\": host room \"common\" does not declare \"window\""},
        {"the same in angle brackets", "host/common/HostLog.cpp", "#include <window/WindowAds.h>\n",
         "HostLog.cpp:1: <window/WindowAds.h>: host room \"common\" does not declare \"window\""},
        {"a host room including the host's top", "host/window/WindowControl.cpp",
         "#include \"HostBridge.h\"\n",
         "WindowControl.cpp:1: \"HostBridge.h\": host room \"window\" includes the host's top"},
        {"a host room the table does not know", "host/monkey/MonkeyPlayer.h", "#pragma once\n",
         "host room \"monkey\" is missing from the host's room table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from a fresh tree. Otherwise a file from an earlier case, such as
        // Ref.cpp, would stay behind and add its own problem to the count.
        TearDown();
        SetUp();
        write(c.file, c.text);
        const std::vector<std::string> problems = check();
        // An ASSERT, because front() below needs an element; a failure here ends the whole test,
        // with the remaining cases not run.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems.front());
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << problems.front();
    }
}

TEST_F(LayeringTree, ACycleInTheTableFailsButAGroupMayIncludeItsMembers) {
    // Only the table changes, and the sources still fit it, so the cycle is the sole problem. It
    // starts at base because the modules are visited in alphabetical order.
    write("modules.txt", "module base: scene\nmodule scene: base\nmodule director: base scene\n");
    std::vector<std::string> problems = check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("module cycle: base -> scene -> base"), std::string::npos)
        << problems.front();

    // The same two dependencies as before, now inside one group: their edges are dropped, and no
    // cycle is left.
    write("modules.txt",
          "module base: scene\nmodule scene: base\nmodule director: base scene\ngroup: base scene\n");
    write("framework/fw/base/Ref.cpp", "#include \"fw/scene/Node.h\"\n");
    EXPECT_EQ(check(), std::vector<std::string>{});
}

TEST_F(LayeringTree, ACycleOfGameFoldersFailsButAGroupMayIncludeItsMembers) {
    write("game_modules.txt", "module frame: scenes\nmodule scenes: frame\n");
    std::vector<std::string> problems = check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("game folder cycle: frame -> scenes -> frame"), std::string::npos)
        << problems.front();

    // Here frame declares nothing, so only the group line can permit its include of
    // scenes/HomeView.h.
    write("game_modules.txt", "module frame:\nmodule scenes: frame\ngroup: frame scenes\n");
    write("src/frame/ZelkMainLayer.cpp", "#include \"scenes/HomeView.h\"\n");
    EXPECT_EQ(check(), std::vector<std::string>{});
}

TEST_F(LayeringTree, ACycleOfHostRoomsFails) {
    // Each room declares the other, so the includes are allowed and just the cycle is reported,
    // beginning with common, the first by name.
    write("host_rooms.txt", "module common: window\nmodule window: common\n");
    const std::vector<std::string> problems = check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("host room cycle: common -> window -> common"), std::string::npos)
        << problems.front();
}

TEST_F(LayeringTree, AMissingOrMalformedTableIsAProblem) {
    fs::remove(m_root / "modules.txt");
    // No exact count here: without the table, the includes between modules are reported as
    // undeclared as well.
    EXPECT_FALSE(check().empty());
    // The second line has no colon. Its message comes first because the table is read before the
    // folders are checked; scene and director, now undeclared, add further problems after it.
    write("modules.txt", "module base:\nscene depends on base\n");
    std::vector<std::string> problems = check();
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("not a module line"), std::string::npos);

    // Restores the framework's table, so that the missing game table is the only thing wrong.
    write("modules.txt", "module base:\nmodule scene: base\nmodule director: base scene\n");
    fs::remove(m_root / "game_modules.txt");
    problems = check();
    // Just one problem, since checkGame() skips the folder rules when its table was not read.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("cannot read the module table"), std::string::npos) << problems.front();
}

} // namespace
