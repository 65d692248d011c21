/*
 * Checks the manifest that lists a pack's files with their sizes and CRC-32 checksums.
 * PackManifest::scan builds it from a directory, toJson and parse turn it into text and back, and
 * check compares the manifest stored in the pack with the files on disk. The fixture fills a
 * temporary pack with four files; a test then usually stores a manifest first, changes the pack
 * and looks at the problems that check reports.
 */
#include "fw/io/PackManifest.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace fw;
namespace fs = std::filesystem;

namespace {

class PackManifestTest : public ::testing::Test {
protected:
    // The files are written out of name order, so a sorted listing cannot come about by accident.
    // A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(m_pack.isValid());
        ASSERT_TRUE(m_pack.writeFile("common/b.png", std::string("hello")));
        ASSERT_TRUE(m_pack.writeFile("a.csb", std::string(100000, 'x')));
        // The explicit length is needed: the data starts with a zero byte, at which a plain C
        // string would end.
        ASSERT_TRUE(m_pack.writeFile("sound/click.mp3", std::string("\0\1\2", 3)));
        ASSERT_TRUE(m_pack.writeFile("common/empty.png", std::string()));
    }

    // Writes the manifest of the pack as it is now.
    void writeManifest() {
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        std::string error;
        const std::optional<PackManifest> manifest = PackManifest::scan(root(), error);
        ASSERT_TRUE(manifest) << error;
        ASSERT_TRUE(m_pack.writeFile(PackManifest::kFileName, manifest->toJson()));
    }

    [[nodiscard]] std::string root() const { return m_pack.path().string(); }

    fw::testing::TemporaryDirectory m_pack{"fw-pack"};
};

std::vector<std::string> describe(const std::vector<PackProblem>& problems) {
    std::vector<std::string> lines;
    for (const PackProblem& problem : problems)
        lines.push_back(problem.describe());
    return lines;
}

} // namespace

TEST_F(PackManifestTest, ScanListsEveryFileButTheManifestSortedWithSizeAndCrc32) {
    // Stored before the scan below, so that the manifest file is itself in the directory; a count
    // of 4 rather than 5 shows that it is left out.
    writeManifest();
    std::string error;
    const std::optional<PackManifest> manifest = PackManifest::scan(root(), error);
    ASSERT_TRUE(manifest) << error;
    const std::vector<PackFile>& files = manifest->getFiles();
    ASSERT_EQ(files.size(), 4u);
    // The order is that of the whole relative path, with forward slashes, not folder by folder.
    EXPECT_EQ(files[0].name, "a.csb");
    EXPECT_EQ(files[1].name, "common/b.png");
    EXPECT_EQ(files[2].name, "common/empty.png");
    EXPECT_EQ(files[3].name, "sound/click.mp3");
    EXPECT_EQ(files[0].size, 100000u);
    EXPECT_EQ(files[1].size, 5u);
    // The CRC-32 of "hello" and of nothing, as every zlib computes them.
    EXPECT_EQ(files[1].crc32, 0x3610a686u);
    EXPECT_EQ(files[2].crc32, 0u);

    const std::string json = manifest->toJson();
    EXPECT_NE(json.find("{\"name\": \"common/b.png\", \"size\": 5, \"crc32\": \"3610a686\"}"),
              std::string::npos)
        << json;
    const std::optional<PackManifest> again = PackManifest::parse(json, error);
    ASSERT_TRUE(again) << error;
    // Comparing the text covers names, sizes, checksums and order in one go.
    EXPECT_EQ(again->toJson(), json);

    const PackCheck check = PackManifest::check(root());
    EXPECT_TRUE(check.hasManifest);
    EXPECT_EQ(check.fileCount, 4u);
    // The message is evaluated only on failure, so front() is not called on the empty list of an
    // intact pack.
    EXPECT_TRUE(check.isIntact()) << describe(check.problems).front();
}

TEST_F(PackManifestTest, CheckNamesEveryMissingAndDamagedFileInManifestOrder) {
    writeManifest();
    fs::remove(m_pack.path() / "common/b.png");
    // Truncated, and garbled at the same size (only the checksum can tell).
    ASSERT_TRUE(m_pack.writeFile("a.csb", std::string(99999, 'x')));
    // Only the last byte changes, from 2 to 3, and the length stays 3.
    ASSERT_TRUE(m_pack.writeFile("sound/click.mp3", std::string("\0\1\3", 3)));
    // A file the manifest does not list is not a problem.
    ASSERT_TRUE(m_pack.writeFile("extra.png", std::string("new")));
    // A directory where a file should be is missing that file.
    fs::remove(m_pack.path() / "common/empty.png");
    // The name still exists on disk, so a test for mere existence would let this pass.
    fs::create_directories(m_pack.path() / "common/empty.png");

    const PackCheck check = PackManifest::check(root());
    EXPECT_TRUE(check.hasManifest);
    // Counts the entries of the manifest, whatever their state: the missing files are included and
    // extra.png is not.
    EXPECT_EQ(check.fileCount, 4u);
    const std::vector<std::string> lines = describe(check.problems);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "damaged: a.csb (99999 bytes, the manifest says 100000)");
    EXPECT_EQ(lines[1], "missing: common/b.png");
    EXPECT_EQ(lines[2], "missing: common/empty.png");
    // A match at position 0 means that the line starts with this text. The checksums themselves
    // are not spelled out here.
    EXPECT_EQ(lines[3].rfind("damaged: sound/click.mp3 (checksum ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(", the manifest says "), std::string::npos) << lines[3];
    EXPECT_EQ(check.problems[1].kind, PackProblemKind::Missing);
    EXPECT_EQ(check.problems[3].kind, PackProblemKind::Damaged);
}

TEST_F(PackManifestTest, APackWithoutManifestIsNotChecked) {
    const PackCheck check = PackManifest::check(root());
    EXPECT_FALSE(check.hasManifest);
    // An unchecked pack has no problems and so counts as intact; only hasManifest tells it from
    // one that passed.
    EXPECT_TRUE(check.isIntact());
    EXPECT_EQ(check.fileCount, 0u);
}

TEST_F(PackManifestTest, AManifestThatCannotBeReadIsOneDamagedFile) {
    struct Case {
        const char* label;
        std::string text;
        // A piece of the expected detail text, enough to tell which rule refused the manifest.
        const char* reason;
    };
    // The cases go from text that does not parse, through a wrong header and bad entries, to names
    // that would leave the pack or have an empty segment. Entries are counted from 0 in the
    // messages.
    const std::vector<Case> cases = {
        {"garbage", std::string("\x89\xff\x01garbage", 10), "not JSON"},
        {"truncated", "{\"version\": 1, \"files\": [{\"name\": \"a.csb\", \"si", "not JSON"},
        {"other version", "{\"version\": 2, \"files\": []}", "not a manifest of version 1"},
        {"no files", "{\"version\": 1}", "no \"files\" array"},
        {"no size", "{\"version\": 1, \"files\": [{\"name\": \"a.csb\", \"crc32\": \"00000000\"}]}",
         "file 0: needs"},
        {"negative size",
         "{\"version\": 1, \"files\": [{\"name\": \"a.csb\", \"size\": -1, \"crc32\": \"00000000\"}]}",
         "file 0: needs"},
        {"bad checksum",
         "{\"version\": 1, \"files\": [{\"name\": \"a.csb\", \"size\": 1, \"crc32\": \"XYZ\"}]}",
         "\"crc32\" is not"},
        {"parent folder",
         "{\"version\": 1, \"files\": [{\"name\": \"../secret\", \"size\": 1, \"crc32\": \"00000000\"}]}",
         "is not a path inside the pack"},
        {"absolute",
         "{\"version\": 1, \"files\": [{\"name\": \"/etc/passwd\", \"size\": 1, \"crc32\": \"00000000\"}]}",
         "is not a path inside the pack"},
        {"empty segment",
         "{\"version\": 1, \"files\": [{\"name\": \"common//b.png\", \"size\": 1, \"crc32\": \"00000000\"}]}",
         "is not a path inside the pack"},
    };
    for (const Case& c : cases) {
        // Replaces the manifest of the previous case; the pack's own files stay as SetUp wrote
        // them.
        ASSERT_TRUE(m_pack.writeFile(PackManifest::kFileName, c.text));
        const PackCheck check = PackManifest::check(root());
        EXPECT_TRUE(check.hasManifest) << c.label;
        // Exactly one problem also means that no entry of a refused manifest is compared: a.csb
        // has 100000 bytes on disk, not the 1 that some cases claim.
        ASSERT_EQ(check.problems.size(), 1u) << c.label;
        EXPECT_EQ(check.problems[0].kind, PackProblemKind::Damaged) << c.label;
        EXPECT_EQ(check.problems[0].name, PackManifest::kFileName) << c.label;
        EXPECT_NE(check.problems[0].detail.find(c.reason), std::string::npos)
            << c.label << ": " << check.problems[0].detail;
    }
}

TEST(PackManifest, ScanOfAMissingDirectoryFails) {
    std::string error;
    // There is no manifest at all here, not an empty one, and the error names the directory.
    EXPECT_FALSE(PackManifest::scan("/nonexistent/glimmerova-pack", error));
    EXPECT_NE(error.find("/nonexistent/glimmerova-pack"), std::string::npos) << error;
}
