/*
 * Checks three scoped test helpers by building them in inner blocks and then looking at what
 * remains once a block ends: the log sink, the folder on disk, or the content root with its search
 * paths. The state involved is shared by the whole process, so a test first records what it found
 * and compares or restores it at the end. The temporary directory also serves the other tests, as
 * a place for files or for a path known not to exist.
 */
#include "fw/base/Log.h"
#include "fw/io/FileUtils.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using fw::testing::ContentRootScope;
using fw::testing::LogCapture;
using fw::testing::TemporaryDirectory;

namespace {

// Reads in binary so that bytes compare exactly; a file that cannot be opened gives an empty
// string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LogCapture, CollectsLinesFromEveryThreadAndRestoresThePreviousSink) {
    std::vector<std::string> outer;
    // The lambda holds `outer` by reference, so the previous sink has to be put back before this
    // test returns.
    fw::LogSink previous = fw::setLogSink(
        [&](const std::string& tag, const std::string& text) { outer.push_back(tag + "|" + text); });
    {
        LogCapture log;
        fw::log("first", "one %d", 1);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 100; ++i)
                    fw::log("worker", "%d.%d", t, i);
            });
        // Joining first makes the count final, and a failed ASSERT would otherwise return with
        // joinable threads, which ends the process.
        for (std::thread& thread : threads)
            thread.join();
        // 1 line from this thread plus 4 * 100 from the workers; fatal, because the next checks
        // index the first entry.
        ASSERT_EQ(log.count(), 401u);
        EXPECT_EQ(log.lines()[0], "[first] one 1");
        EXPECT_EQ(log.entries()[0].tag, "first");
        EXPECT_EQ(log.entries()[0].text, "one 1");
        EXPECT_EQ(log.texts("first"), std::vector<std::string>{"one 1"});
        EXPECT_EQ(log.texts("worker").size(), 400u);
        EXPECT_TRUE(log.contains("[worker] 3.99"));
        EXPECT_FALSE(log.contains("[first] 3.99"));

        // Taking the lines also empties the capture, so index 0 below is the "second" line.
        std::vector<std::string> taken = log.take();
        EXPECT_EQ(taken.size(), 401u);
        EXPECT_EQ(log.count(), 0u);
        fw::log("second", "two");
        fw::log(fw::LogLevel::Debug, "third", "%s", "");
        EXPECT_EQ(log.all(), "[second] two\n[third] \n");
        EXPECT_EQ(log.entries()[0].level, fw::LogLevel::Info);
        EXPECT_EQ(log.entries()[1].level, fw::LogLevel::Debug);
        log.clear();
        EXPECT_EQ(log.all(), "");
    }
    // Only this line may reach `outer`: that shows both that the capture kept its lines to itself
    // and that its end restored the sink.
    fw::log("after", "back");
    fw::setLogSink(previous);
    EXPECT_EQ(outer, std::vector<std::string>{"after|back"});
}

TEST(TemporaryDirectory, WritesIntoSubfoldersAndRemovesItself) {
    fs::path kept;
    {
        TemporaryDirectory dir("fw-helpers");
        ASSERT_TRUE(dir.isValid());
        kept = dir.path();
        EXPECT_TRUE(fs::is_directory(kept));
        EXPECT_EQ(kept.parent_path(), fs::temp_directory_path());
        // `rfind` from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(kept.filename().string().rfind("fw-helpers-", 0), 0u) << kept;
        EXPECT_EQ(dir.file("a/b.txt"), (kept / "a/b.txt").string());

        ASSERT_TRUE(dir.writeFile("a/b.txt", "first"));
        // Shorter than "first" on purpose: writing over it without truncating would leave "2ndst".
        ASSERT_TRUE(dir.writeFile("a/b.txt", "2nd"));
        EXPECT_EQ(readText(dir.file("a/b.txt")), "2nd") << "a second write replaces the file";
        const std::vector<uint8_t> bytes = {0, 0xFF, '\n', 7};
        ASSERT_TRUE(dir.writeFile("deep/er/bytes.bin", bytes));
        // The explicit length is needed because the literal begins with a NUL, which would
        // otherwise end the string at once.
        EXPECT_EQ(readText(dir.file("deep/er/bytes.bin")), std::string("\0\xFF\n\x07", 4));

        TemporaryDirectory other("fw-helpers");
        ASSERT_TRUE(other.isValid());
        EXPECT_NE(other.path(), kept);

        LogCapture log;
        EXPECT_FALSE(dir.writeFile("a/b.txt/inside", "x")) << "a file stands where a folder is needed";
        EXPECT_EQ(log.count(), 1u);
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TemporaryDirectory, AMissingSystemTemporaryDirectoryGivesAnInvalidOneThatWritesNothing) {
    const char* saved = std::getenv("TMPDIR");
    // Copied because `setenv` may invalidate the pointer from `getenv`; `saved` is afterwards used
    // only to tell unset from empty.
    const std::string savedValue = saved ? saved : "";
    TemporaryDirectory holder("fw-helpers");
    ASSERT_TRUE(holder.isValid());
    // A path inside a fresh directory that nothing creates; `holder` must be built before TMPDIR
    // points there.
    const std::string missing = holder.file("not-there");
    ASSERT_EQ(setenv("TMPDIR", missing.c_str(), 1), 0);
    {
        LogCapture log;
        TemporaryDirectory dir("fw-helpers");
        EXPECT_FALSE(dir.isValid());
        EXPECT_TRUE(dir.path().empty());
        EXPECT_EQ(dir.file("x.txt"), "");
        EXPECT_FALSE(dir.writeFile("x.txt", "x"));
        EXPECT_EQ(log.count(), 2u) << log.all();
    }
    if (saved)
        setenv("TMPDIR", savedValue.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_FALSE(fs::exists(missing));
}

TEST(ContentRootScope, NestedScopesPutBackTheRootAndSearchPathsTheyFound) {
    fw::FileUtils& files = fw::FileUtils::getInstance();
    const std::string startRoot = files.getContentRoot();
    const std::vector<std::string> startPaths = files.getSearchPaths();
    TemporaryDirectory dir("fw-helpers");
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(dir.writeFile("a/f.txt", "a"));
    {
        ContentRootScope outer(dir.path().string(), {"a", "b"});
        EXPECT_EQ(files.getContentRoot(), dir.path().string());
        EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(files.fullPathForFilename("f.txt"), dir.file("a/f.txt"));
        {
            // Without a list of search paths the scope starts with none, rather than inheriting
            // "a" and "b".
            ContentRootScope inner(dir.file("a"));
            EXPECT_EQ(files.getContentRoot(), dir.file("a"));
            EXPECT_TRUE(files.getSearchPaths().empty());
            // A change made inside the scope must vanish with it too.
            files.addSearchPath("added");
        }
        EXPECT_EQ(files.getContentRoot(), dir.path().string());
        EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"a", "b"}));

        // Same root and paths, but the file went: a look-up cached before the scope must not survive it.
        ASSERT_EQ(files.fullPathForFilename("f.txt"), dir.file("a/f.txt"));
        std::filesystem::remove(dir.file("a/f.txt"));
        // Destroyed before `outer`, so the two restore in reverse order and the starting state
        // comes back last.
        ContentRootScope same(dir.path().string(), {"a", "b"});
        EXPECT_EQ(files.fullPathForFilename("f.txt"), "");
    }
    EXPECT_EQ(files.getContentRoot(), startRoot);
    EXPECT_EQ(files.getSearchPaths(), startPaths);
}

} // namespace
