// The built content pack: every content name the game's sources write resolves through the game's search
// paths, every file in the pack loads with the framework without a complaint, the layouts carry the nodes
// the game looks up, the content tools give the same bytes on every run, and the manifest lists the pack.
#include "fw/image/Image.h"
#include "fw/io/FileUtils.h"
#include "fw/io/PackManifest.h"
#include "fw/layout/LayoutReader.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Node.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kPack = GLIMMEROVA_CONTENT_DIR;
const std::string kSource = GLIMMEROVA_SOURCE_DIR;

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pack-relative names of the files in the pack with `extension`, sorted.
std::vector<std::string> packFiles(const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kPack)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            names.push_back(fs::relative(entry.path(), kPack).generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Content names written whole as string literals in the game's sources. A literal that is only a suffix or
// a pattern (".png", "%d.png") belongs to a name built at run time and is checked next to that code.
std::map<std::string, std::string> contentNamesInSources() {
    static const std::regex literal(R"re("([^"\\\n]*\.(png|csb|plist|mp3))")re");
    std::map<std::string, std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kSource + "/src")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const std::vector<uint8_t> bytes = readBytes(entry.path());
        const std::string text(bytes.begin(), bytes.end());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            const std::string base = fs::path(name).filename().string();
            if (base.empty() || base.front() == '.' || name.find('%') != std::string::npos) continue;
            names.emplace(name, fs::relative(entry.path(), kSource).generic_string());
        }
    }
    return names;
}

// The game's look-up: the content root with "common", "sound" and "particle", then the root itself.
class ContentTest : public ::testing::Test {
protected:
    std::string takeLog() {
        std::string text = m_log.all();
        m_log.clear();
        return text;
    }

    fw::testing::Harness m_harness{fw::Size(768, 1024)};
    fw::testing::LogCapture m_log;
    fw::testing::ContentRootScope m_content{kPack, {"common", "sound", "particle"}};
};

TEST_F(ContentTest, EveryContentNameInTheSourcesResolvesInThePack) {
    const std::map<std::string, std::string> names = contentNamesInSources();
    ASSERT_FALSE(names.empty()) << "no content name found under " << kSource << "/src";
    std::string missing;
    for (const auto& [name, file] : names) {
        if (fw::FileUtils::getInstance().fullPathForFilename(name).empty())
            missing += name + " (" + file + ")\n";
    }
    EXPECT_EQ(missing, "") << "content named in the sources but not in the pack";
}

TEST_F(ContentTest, TheSearchPathsFindThePlainNamesTheGameUses) {
    // The game writes these without a folder; each must be found through one search path, not by accident.
    const std::map<std::string, std::string> expected = {
        {"hei.png", "common/hei.png"},
        {"common/hui.png", "common/hui.png"},
        {"click_btn.mp3", "sound/click_btn.mp3"},
        {"sound/bg.mp3", "sound/bg.mp3"},
        {"xiaoxing.plist", "particle/xiaoxing.plist"},
        {"kaichang.csb", "kaichang.csb"},
        {"yinsizhengce_res/tanjinkuang.mp3", "yinsizhengce_res/tanjinkuang.mp3"},
    };
    for (const auto& [name, place] : expected) {
        EXPECT_EQ(fs::path(fw::FileUtils::getInstance().fullPathForFilename(name)).lexically_normal(),
                  fs::path(kPack + "/" + place).lexically_normal())
            << name;
    }
}

TEST_F(ContentTest, EveryPictureDecodes) {
    const std::vector<std::string> pictures = packFiles(".png");
    ASSERT_GT(pictures.size(), 40u);
    // Transparent on purpose: the bare paint layers the painting engine starts from, and the carried
    // stand-in that the tweezers' pictures sit on.
    const std::set<std::string> transparent = {"common/1/2/lian0.png", "common/2/2/tu.png",
                                               "common/touming.png"};
    for (const std::string& name : pictures) {
        fw::RefPtr<fw::Image> image(fw::Image::create());
        ASSERT_TRUE(image->initWithImageFile(name)) << name;
        EXPECT_GT(image->getWidth(), 0) << name;
        EXPECT_GT(image->getHeight(), 0) << name;
        const uint8_t* data = image->getData();
        bool anyVisible = false;
        for (std::size_t i = 3; i < image->getDataLen() && !anyVisible; i += 4)
            anyVisible = data[i] > 0;
        EXPECT_EQ(anyVisible, transparent.count(name) == 0)
            << name << (anyVisible ? " shows something" : " is fully transparent");
    }
    EXPECT_EQ(takeLog(), "");
}

TEST_F(ContentTest, BackdropsHaveTheirStatedPixels) {
    fw::RefPtr<fw::Image> black(fw::Image::create());
    ASSERT_TRUE(black->initWithImageFile("hei.png"));
    ASSERT_EQ(black->getWidth(), 10);
    ASSERT_EQ(black->getHeight(), 10);
    for (std::size_t i = 0; i < black->getDataLen(); i += 4) {
        const uint8_t* pixel = black->getData() + i;
        ASSERT_EQ(pixel[0] | pixel[1] | pixel[2], 0) << "pixel " << i / 4;
        ASSERT_EQ(pixel[3], 255) << "pixel " << i / 4;
    }
    fw::RefPtr<fw::Image> grey(fw::Image::create());
    ASSERT_TRUE(grey->initWithImageFile("common/hui.png"));
    for (std::size_t i = 0; i < grey->getDataLen(); i += 4) {
        const uint8_t alpha = grey->getData()[i + 3];
        ASSERT_GT(alpha, 0);
        ASSERT_LT(alpha, 255);
    }
}

TEST_F(ContentTest, EveryLayoutAndParticleFileLoadsWithoutALogLine) {
    const std::vector<std::string> layouts = packFiles(".csb");
    const std::vector<std::string> particles = packFiles(".plist");
    ASSERT_FALSE(layouts.empty());
    ASSERT_FALSE(particles.empty());
    for (const std::string& name : layouts) {
        fw::Node* root = fw::LayoutReader::load(name);
        ASSERT_NE(root, nullptr) << name << "\n" << takeLog();
        // Sprites whose picture is missing are logged by the texture cache.
        EXPECT_EQ(takeLog(), "") << name;
        const std::string text = fw::FileUtils::getInstance().getStringFromFile(name);
        if (text.find("\"timeline\"") != std::string::npos) {
            EXPECT_NE(fw::LayoutReader::loadTimeline(name), nullptr) << name;
            EXPECT_EQ(takeLog(), "") << name;
        }
    }
    for (const std::string& path : particles) {
        // Found the way the game names them: through the "particle" search path.
        const std::string name = fs::relative(path, "particle").generic_string();
        fw::ParticleSystem* system = fw::ParticleSystem::create(name);
        ASSERT_NE(system, nullptr) << name << "\n" << takeLog();
        EXPECT_NE(system->getTexture(), nullptr) << name;
        EXPECT_EQ(takeLog(), "") << name;
    }
}

// The nodes the game looks up, and the design canvas each layout root is sized to.
struct LayoutExpectation {
    std::string file;
    fw::Size canvas;
    std::vector<std::string> paths;
};

fw::Node* childPath(fw::Node* root, const std::string& path) {
    fw::Node* node = root;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        node = node->getChildByName(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

TEST_F(ContentTest, LayoutsCarryTheNodesTheGameLooksUp) {
    const std::vector<LayoutExpectation> expectations = {
        {"kaichang_bj.csb", {768, 1024}, {}},
        {"kaichang.csb",
         {768, 1024},
         {"girl", "girl/yanjing", "girl/yanpi", "man", "man/yanjing", "man/yanpi", "title", "start",
          "common"}},
        {"yinsizhengce_res/yinsi_view_shu.csb",
         {680, 1024},
         {"di", "di/agree", "di/disagree", "di/yinsi_lianjie"}},
        {"yinsizhengce/yinsizhengce_shuping.csb", {680, 1024}, {"yinsizhengce"}},
    };
    for (const LayoutExpectation& expectation : expectations) {
        fw::Node* root = fw::LayoutReader::load(expectation.file);
        ASSERT_NE(root, nullptr) << expectation.file;
        EXPECT_EQ(root->getContentSize(), expectation.canvas) << expectation.file;
        EXPECT_EQ(root->getAnchorPoint(), fw::Vec2(0, 0)) << expectation.file;
        for (const std::string& path : expectation.paths) {
            EXPECT_NE(childPath(root, path), nullptr) << expectation.file << ": " << path;
        }
    }
    // The dialog and its buttons are pictures, so that they can be hit.
    fw::Node* consent = fw::LayoutReader::load("yinsizhengce_res/yinsi_view_shu.csb");
    ASSERT_NE(consent, nullptr);
    for (const char* path : {"di", "di/agree", "di/disagree", "di/yinsi_lianjie"}) {
        auto* sprite = dynamic_cast<fw::Sprite*>(childPath(consent, path));
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_NE(sprite->getTexture(), nullptr) << path;
    }
    // Exactly one policy button is tagged 2 and it shows a picture.
    fw::Node* policy =
        childPath(fw::LayoutReader::load("yinsizhengce/yinsizhengce_shuping.csb"), "yinsizhengce");
    ASSERT_NE(policy, nullptr);
    ASSERT_GE(policy->getChildren().size(), 2u);
    int tagged2 = 0;
    for (fw::Node* child : policy->getChildren()) {
        if (child->getTag() != 2) continue;
        ++tagged2;
        auto* sprite = dynamic_cast<fw::Sprite*>(child);
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite->getTexture(), nullptr);
    }
    EXPECT_EQ(tagged2, 1);
}

TEST_F(ContentTest, CharacterLayersAreAligned) {
    fw::Node* home = fw::LayoutReader::load("kaichang.csb");
    ASSERT_NE(home, nullptr);
    for (const char* character : {"girl", "man"}) {
        fw::Node* node = home->getChildByName(character);
        ASSERT_NE(node, nullptr) << character;
        ASSERT_GE(node->getChildren().size(), 5u) << character;
        const fw::Node* first = node->getChildren().front();
        for (const fw::Node* layer : node->getChildren()) {
            EXPECT_EQ(layer->getPosition(), first->getPosition()) << character << "/" << layer->getName();
            EXPECT_EQ(layer->getContentSize(), first->getContentSize())
                << character << "/" << layer->getName();
            EXPECT_EQ(layer->getContentSize(), node->getContentSize())
                << character << "/" << layer->getName();
        }
    }
}

// Walks the MPEG audio frames of an MP3 file; the number of frames, or -1 when the bytes are not a clean
// chain of MPEG-1 Layer III frames at 44.1 kHz from the first byte to the last.
int countMp3Frames(const std::vector<uint8_t>& bytes) {
    static const int kBitRates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    std::size_t offset = 0;
    int frames = 0;
    while (offset + 4 <= bytes.size()) {
        const uint8_t* header = bytes.data() + offset;
        const bool sync = header[0] == 0xff && (header[1] & 0xfe) == 0xfa; // MPEG-1, Layer III
        const int bitRate = kBitRates[header[2] >> 4];
        const int sampleRateIndex = (header[2] >> 2) & 3;
        if (!sync || bitRate == 0 || sampleRateIndex != 0) return -1;
        const int padding = (header[2] >> 1) & 1;
        offset += static_cast<std::size_t>(144 * bitRate * 1000 / 44100 + padding);
        ++frames;
    }
    return offset == bytes.size() ? frames : -1;
}

TEST_F(ContentTest, EverySoundIsAnMp3OfFrames) {
    const std::vector<std::string> sounds = packFiles(".mp3");
    ASSERT_FALSE(sounds.empty());
    for (const std::string& name : sounds) {
        EXPECT_GT(countMp3Frames(readBytes(kPack + "/" + name)), 4) << name;
    }
    // The music is a loop of a few seconds: 1152 samples a frame.
    const double musicSeconds = countMp3Frames(readBytes(kPack + "/sound/bg.mp3")) * 1152.0 / 44100.0;
    EXPECT_GT(musicSeconds, 3.0);
    EXPECT_LT(musicSeconds, 10.0);
}

// Runs a content tool into `out`; its exit status.
int runTool(const std::string& command, const fs::path& out) {
    const std::string line = command + " --out '" + out.string() + "' > '" + out.string() + ".log' 2>&1";
    return std::system(line.c_str());
}

// What the last runTool into `out` wrote to its log.
std::string toolLog(const fs::path& out) {
    const std::vector<uint8_t> bytes = readBytes(out.string() + ".log");
    return std::string(bytes.begin(), bytes.end());
}

std::map<std::string, std::vector<uint8_t>> filesUnder(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = readBytes(entry);
    }
    return files;
}

TEST(ContentTools, GiveTheSameBytesOnEveryRunAndMatchThePack) {
#if defined(GLIMMEROVA_CONTENT_PICTURES_TOOL) && defined(GLIMMEROVA_CONTENT_SOUNDS_TOOL)
    const fw::testing::TemporaryDirectory base("glimmerova-content");
    ASSERT_TRUE(base.isValid());
    const std::string pictures = std::string("'") + GLIMMEROVA_CONTENT_PICTURES_TOOL + "' --font '" +
                                 GLIMMEROVA_CONTENT_FONT_REGULAR + "' --bold-font '" +
                                 GLIMMEROVA_CONTENT_FONT_BOLD + "'";
    const std::string sounds = std::string("'") + GLIMMEROVA_CONTENT_SOUNDS_TOOL + "'";
    std::map<std::string, std::vector<uint8_t>> runs[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path out = base.path() / std::to_string(run);
        fs::create_directories(out);
        ASSERT_EQ(runTool(pictures, out), 0) << toolLog(out);
        ASSERT_EQ(runTool(sounds, out), 0) << toolLog(out);
        runs[run] = filesUnder(out);
    }
    ASSERT_GT(runs[0].size(), 40u);
    EXPECT_TRUE(runs[0] == runs[1]) << "two runs of the tools wrote different files";
    for (const auto& [name, bytes] : runs[0]) {
        EXPECT_TRUE(readBytes(kPack + "/" + name) == bytes)
            << name << " in the pack is not what the tool draws";
    }
#else
    FAIL() << "the content build did not tell this test where its tools are";
#endif
}

TEST(ContentTools, TheManifestIsTheSameOnEveryRunAndMatchesThePack) {
#if defined(GLIMMEROVA_CONTENT_MANIFEST_TOOL)
    const fw::testing::TemporaryDirectory base("glimmerova-manifest");
    ASSERT_TRUE(base.isValid());
    std::vector<uint8_t> runs[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path out = base.path() / ("manifest-" + std::to_string(run) + ".json");
        const std::string line = std::string("'") + GLIMMEROVA_CONTENT_MANIFEST_TOOL + "' --pack '" + kPack +
                                 "' --out '" + out.string() + "' > '" + out.string() + ".log' 2>&1";
        ASSERT_EQ(std::system(line.c_str()), 0) << toolLog(out);
        runs[run] = readBytes(out.string());
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_TRUE(runs[0] == runs[1]) << "two runs of the manifest tool wrote different files";
    EXPECT_TRUE(readBytes(kPack + "/" + fw::PackManifest::kFileName) == runs[0])
        << "the pack's manifest is not the one of its files";
    const fw::PackCheck check = fw::PackManifest::check(kPack);
    EXPECT_TRUE(check.isIntact());
    EXPECT_EQ(check.fileCount, filesUnder(kPack).size() - 1) << "every file but the manifest is listed";
#else
    FAIL() << "the content build did not tell this test where its manifest tool is";
#endif
}

} // namespace
