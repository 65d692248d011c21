/*
 * Checks how names are resolved to full paths and how files are read, by running the FileUtils
 * singleton over real files. The fixture makes a temporary directory the content root, so a test
 * writes files below it, sets search paths by relative name and compares answers with paths built
 * from the same root. The singleton keeps search paths and a look-up cache between calls, so the
 * order of writes, look-ups and purges within a test is part of what is checked. Two tests also
 * change the process's current directory and put it back before their assertions run.
 */
#include "fw/base/Log.h"
#include "fw/io/FileUtils.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace fw;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the caller's next look-up. Binary mode and the string's own length keep zero bytes and
// line ends as given.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A content root in a fresh temporary directory; the file look-up singleton is restored afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    [[nodiscard]] std::string under(const std::string& relative) const { return m_root.file(relative); }

    // Declared before m_content, which is initialised from its path. Members are destroyed in
    // reverse, so the content root is put back while the directory object still exists.
    fw::testing::TemporaryDirectory m_root{"fw-files"};
    fw::testing::ContentRootScope m_content{m_root.path().string()};
};

using fw::testing::LogCapture;

} // namespace

TEST_F(FileUtilsTest, LookUpOrderSearchPathsThenRoot) {
    writeFile(m_root.path() / "first/both.txt", "1");
    writeFile(m_root.path() / "second/both.txt", "2");
    writeFile(m_root.path() / "second/second_only.txt", "2");
    writeFile(m_root.path() / "both.txt", "root");
    writeFile(m_root.path() / "root_only.txt", "root");
    writeFile(m_root.path() / "first/sub/nested.txt", "n");
    // A directory of that name in an earlier search path must not hide the file in a later one.
    fs::create_directories(m_root.path() / "first/shadowed.png");
    writeFile(m_root.path() / "second/shadowed.png", "file");
    fs::create_directories(m_root.path() / "first/only_a_directory");
    FileUtils& files = FileUtils::getInstance();
    files.addSearchPath("first");
    // The trailing slash must not be doubled in the results: the table expects
    // "second/second_only.txt".
    files.addSearchPath("second/");

    struct Case {
        const char* name;
        const char* expected; // relative to the root; "" when not found
    };
    const Case cases[] = {
        {"both.txt", "first/both.txt"},
        {"second_only.txt", "second/second_only.txt"},
        {"root_only.txt", "root_only.txt"},
        {"sub/nested.txt", "first/sub/nested.txt"},
        {"shadowed.png", "second/shadowed.png"},
        {"only_a_directory", ""},
        {"missing.txt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An expected miss stays an empty string and is not passed through under(), so one table
        // serves for hits and misses alike.
        std::string expected = *c.expected ? under(c.expected) : "";
        EXPECT_EQ(files.fullPathForFilename(c.name), expected);
        EXPECT_EQ(files.isFileExist(c.name), !expected.empty());
        // The second look-up comes from the cache and must agree.
        EXPECT_EQ(files.fullPathForFilename(c.name), expected);
    }
}

TEST_F(FileUtilsTest, AbsoluteNamesAreTakenAsTheyAre) {
    writeFile(m_root.path() / "elsewhere/abs.txt", "a");
    FileUtils& files = FileUtils::getInstance();
    files.addSearchPath("first");
    EXPECT_EQ(files.fullPathForFilename(under("elsewhere/abs.txt")), under("elsewhere/abs.txt"));
    EXPECT_EQ(files.fullPathForFilename(under("elsewhere/none.txt")), "");
    // A directory is not a file, so its absolute name counts as missing too.
    EXPECT_EQ(files.fullPathForFilename(under("elsewhere")), "");
}

TEST_F(FileUtilsTest, AbsoluteSearchPath) {
    fs::path other = m_root.path() / "outside";
    writeFile(other / "x.txt", "x");
    FileUtils& files = FileUtils::getInstance();
    // The "content" directory is not created here, so x.txt can be found through the absolute
    // search path alone.
    files.setContentRoot(under("content"));
    files.addSearchPath(other.string());
    EXPECT_EQ(files.fullPathForFilename("x.txt"), (other / "x.txt").string());
}

TEST_F(FileUtilsTest, EmptyRootMeansCurrentDirectory) {
    writeFile(m_root.path() / "first/here.txt", "h");
    fs::path previous = fs::current_path();
    fs::current_path(m_root.path());
    FileUtils& files = FileUtils::getInstance();
    files.setContentRoot("");
    files.addSearchPath("first");
    // With an empty root the answers are relative to the current directory, so both calls must run
    // before the process goes back to the previous one.
    std::string found = files.fullPathForFilename("here.txt");
    std::string text = files.getStringFromFile("here.txt");
    fs::current_path(previous);
    EXPECT_EQ(found, "first/here.txt");
    EXPECT_EQ(text, "h");
}

TEST_F(FileUtilsTest, RelativeRootIsTakenFromTheCurrentDirectory) {
    writeFile(m_root.path() / "pack/first/here.txt", "h");
    const fs::path previous = fs::current_path();
    fs::current_path(m_root.path());
    FileUtils& files = FileUtils::getInstance();
    files.setContentRoot("pack");
    files.addSearchPath("first");
    // Leaving the directory before the look-up shows that "pack" was made absolute when it was
    // set. If it were resolved at look-up time, the file would be sought under the previous
    // directory.
    fs::current_path(previous);
    const std::string found = files.fullPathForFilename("here.txt");
    EXPECT_EQ(found, under("pack/first/here.txt"));
    // A full path handed back as a name (as the texture cache does) is the same file.
    EXPECT_EQ(files.fullPathForFilename(found), found);
    EXPECT_EQ(files.getStringFromFile(found), "h");
}

TEST_F(FileUtilsTest, CachedLookUpsAndPurge) {
    FileUtils& files = FileUtils::getInstance();
    files.setSearchPaths({"first", "second"});
    writeFile(m_root.path() / "second/late.txt", "2");
    EXPECT_EQ(files.fullPathForFilename("late.txt"), under("second/late.txt"));

    // A file appearing earlier in the order is only seen once the cache is purged.
    writeFile(m_root.path() / "first/late.txt", "1");
    EXPECT_EQ(files.fullPathForFilename("late.txt"), under("second/late.txt"));
    files.purgeCachedEntries();
    EXPECT_EQ(files.fullPathForFilename("late.txt"), under("first/late.txt"));

    // A miss is not remembered: a file written later is found without a purge.
    EXPECT_EQ(files.fullPathForFilename("new.txt"), "");
    writeFile(m_root.path() / "new.txt", "n");
    EXPECT_EQ(files.fullPathForFilename("new.txt"), under("new.txt"));

    // Changing the search paths drops what was cached under the old ones.
    files.setSearchPaths({"second"});
    EXPECT_EQ(files.fullPathForFilename("late.txt"), under("second/late.txt"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBytesAndText) {
    std::string binary;
    // 7919 is 239 modulo 256, an odd step, so the values run through all 256 byte values before
    // repeating, starting with 0. The largest product, 199999 * 7919, still fits a 32-bit int.
    for (int i = 0; i < 200000; ++i)
        binary.push_back(char((i * 7919) & 0xFF)); // zero bytes included
    writeFile(m_root.path() / "first/blob.bin", binary);
    writeFile(m_root.path() / "text.txt", "line one\nline two\n");
    writeFile(m_root.path() / "empty.txt", "");
    FileUtils& files = FileUtils::getInstance();
    files.addSearchPath("first");

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files.getContents("blob.bin", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);
    std::string text;
    ASSERT_TRUE(files.getContents("text.txt", text));
    EXPECT_EQ(text, "line one\nline two\n");
    EXPECT_EQ(files.getStringFromFile("text.txt"), "line one\nline two\n");

    // Old contents in the output show that reading an empty file both succeeds and clears what was
    // there.
    bytes = {1, 2, 3};
    ASSERT_TRUE(files.getContents("empty.txt", bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(FileUtilsTest, MissingFileLogsAndLeavesOutputAlone) {
    FileUtils& files = FileUtils::getInstance();
    LogCapture capture;
    std::vector<uint8_t> bytes = {9};
    EXPECT_FALSE(files.getContents("nope.bin", bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});
    std::string text = "kept";
    EXPECT_FALSE(files.getContents("nope.txt", text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(files.getStringFromFile("nope.txt"), "");
    // One line for each of the three failed reads, getStringFromFile included. It is an ASSERT
    // because the next line indexes the first entry.
    ASSERT_EQ(capture.count(), 3u);
    EXPECT_NE(capture.lines()[0].find("nope.bin"), std::string::npos);
}

TEST_F(FileUtilsTest, ConcurrentLookUps) {
    FileUtils& files = FileUtils::getInstance();
    files.setSearchPaths({"a", "b"});
    // Odd numbers go to "a" and even ones to "b", for example a/f1 and b/f2, so threads look
    // through both search paths.
    for (int i = 0; i < 40; ++i)
        writeFile(m_root.path() / (i % 2 ? "a" : "b") / ("f" + std::to_string(i)), "x");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it. The rest is captured
        // by reference, which holds because the threads are joined before these locals go away.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                for (int i = 0; i < 40; ++i) {
                    std::string expected = under(std::string(i % 2 ? "a" : "b") + "/f" + std::to_string(i));
                    // Mismatches among the 4 * 50 * 40 = 8000 look-ups are counted in an atomic
                    // and asserted once after the join.
                    if (files.fullPathForFilename("f" + std::to_string(i)) != expected) ++wrong;
                }
                // One thread empties the cache in rounds 0, 10, 20, 30 and 40 while the others
                // read it. A purge may cost a new search but must not change an answer.
                if (t == 0 && round % 10 == 0) files.purgeCachedEntries();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
