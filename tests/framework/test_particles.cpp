/*
 * Tests particle systems and motion streaks from file to pixels. The fixture points the content
 * root at a temporary directory, so a test writes a small JSON particle file there, creates a
 * system from it by name, adds it to the harness's scene and steps frames. Results are read as
 * parsed settings, captured log lines, particle counts and positions, or pixels of a rendered
 * frame. The expected counts follow from 60 frames per second: a rate of 10 gives one particle
 * every six frames.
 */
#include "fw/base/Log.h"
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/layout/LayoutParticle.h"
#include "fw/layout/LayoutReader.h"
#include "fw/particles/MotionStreak.h"
#include "fw/particles/ParticleConfig.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace fw;
namespace fs = std::filesystem;

namespace {

using fw::testing::LogCapture;

struct Pixel {
    int r, g, b, a;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// The premultiplied pixel under the world point (x, y), y up.
Pixel pixelAt(const Surface& s, int x, int y) {
    // Rows are stored top down while y points up: in a frame 100 high, y = 70 is row 29. Nothing
    // is range-checked, so the point must lie on the surface.
    int row = s.getHeight() - 1 - y;
    // The stride is in bytes, so the row offset is added to a byte pointer before the cast to
    // 32-bit pixels.
    const auto* line = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.getPixels()) +
                                                         row * s.getStrideBytes());
    uint32_t p = line[x];
    // Alpha sits in the top eight bits, followed by red, green and blue.
    return Pixel{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24)};
}

// A copy of the frame's pixels, to compare frames.
std::vector<uint32_t> snapshot(const Surface& s) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < s.getHeight(); ++y) {
        // Copied row by row, because a row may take more bytes than its pixels; padding must not
        // enter the comparison.
        const auto* line = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.getPixels()) +
                                                             y * s.getStrideBytes());
        pixels.insert(pixels.end(), line, line + s.getWidth());
    }
    return pixels;
}

class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The texture shared by the drawing tests and the streaks.
        writePng("white.png", 32, 32);
    }

    void write(const std::string& name, const std::string& contents) const {
        ASSERT_TRUE(m_dir.writeFile(name, contents));
    }

    void writePng(const std::string& name, int width, int height) const {
        // 255 in all four channels is opaque white, so what shows on screen is the colour of the
        // particle or streak itself.
        std::vector<uint8_t> rgba(static_cast<std::size_t>(width * height) * 4, 255);
        RefPtr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), width, height));
        ASSERT_TRUE(image->saveToPNG(m_dir.file(name)));
    }

    // Writes the particle file, makes a system of it and puts it in the running scene at `position`.
    ParticleSystem* addSystem(const std::string& name, const std::string& json,
                              const Vec2& position = Vec2()) {
        // Null means that the file was refused, and then nothing joins the scene. Otherwise the
        // scene keeps the system alive, and the caller's raw pointer is good only while it stays
        // there, unless the caller takes a RefPtr.
        write(name, json);
        ParticleSystem* system = ParticleSystem::create(name);
        if (system) {
            system->setPosition(position);
            harness.scene()->addChild(system);
        }
        return system;
    }

    // The order of these members matters: m_content is built from the path of m_dir and so must
    // come after it, and it is destroyed before the directory object.
    fw::testing::Harness harness{Size(100, 100)};
    fw::testing::TemporaryDirectory m_dir{"fw-particles"};
    fw::testing::ContentRootScope m_content{m_dir.path().string()};
};

// ---- particle files

TEST_F(ParticlesTest, ReadsEveryKeyOfAParticleFile) {
    write("full.plist", R"({
      "version": 1, "texture": "white.png", "emissionRate": 25, "maxParticles": 40, "duration": 2.5,
      "life": 1.5, "lifeVariance": 0.5, "startSize": 12, "startSizeVariance": 2,
      "endSize": 4, "endSizeVariance": 1,
      "startColor": [1, 0.5, 0, 1], "startColorVariance": [0, 0, 0.25, 0],
      "endColor": [0, 0, 1, 0.5], "endColorVariance": [0.1, 0, 0, 0],
      "speed": 80, "speedVariance": 10, "angle": 45, "angleVariance": 15, "gravity": [0, -30],
      "positionVariance": [5, 6], "startSpin": 10, "startSpinVariance": 3,
      "endSpin": 90, "endSpinVariance": 4,
      "positionType": "grouped", "radialAcceleration": -7, "radialAccelerationVariance": 2,
      "tangentialAcceleration": 9, "tangentialAccelerationVariance": 1, "toolData": {"ignored": true}
    })");
    // Starts after the file is written and before the system is made, so it holds what loading
    // logs. It must stay empty: the unknown key "toolData" is passed over in silence.
    LogCapture log;
    RefPtr<ParticleSystem> system = ParticleSystem::create("full.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(log.all(), "");
    const ParticleConfig& c = system->getConfig();
    EXPECT_EQ(c.texture, "white.png");
    EXPECT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getFile(), "full.plist");
    EXPECT_FLOAT_EQ(c.emissionRate, 25.0f);
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_FLOAT_EQ(c.life, 1.5f);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.5f);
    EXPECT_FLOAT_EQ(c.startSize, 12.0f);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 2.0f);
    EXPECT_FLOAT_EQ(c.endSize, 4.0f);
    EXPECT_FLOAT_EQ(c.endSizeVariance, 1.0f);
    EXPECT_EQ(c.startColor, (ParticleColor{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(c.startColorVariance, (ParticleColor{0.0f, 0.0f, 0.25f, 0.0f}));
    EXPECT_EQ(c.endColor, (ParticleColor{0.0f, 0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(c.endColorVariance, (ParticleColor{0.1f, 0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(c.speed, 80.0f);
    EXPECT_FLOAT_EQ(c.speedVariance, 10.0f);
    EXPECT_FLOAT_EQ(c.angle, 45.0f);
    EXPECT_FLOAT_EQ(c.angleVariance, 15.0f);
    EXPECT_EQ(c.gravity, Vec2(0, -30));
    EXPECT_EQ(c.positionVariance, Vec2(5, 6));
    EXPECT_FLOAT_EQ(c.startSpin, 10.0f);
    EXPECT_FLOAT_EQ(c.startSpinVariance, 3.0f);
    // Fatal on purpose, since the next line dereferences the optional.
    ASSERT_TRUE(c.endSpin.has_value());
    EXPECT_FLOAT_EQ(*c.endSpin, 90.0f);
    EXPECT_FLOAT_EQ(c.endSpinVariance, 4.0f);
    // The file says "grouped", which is read as Relative.
    EXPECT_EQ(c.positionType, ParticlePositionType::Relative);
    EXPECT_FLOAT_EQ(c.radialAcceleration, -7.0f);
    EXPECT_FLOAT_EQ(c.radialAccelerationVariance, 2.0f);
    EXPECT_FLOAT_EQ(c.tangentialAcceleration, 9.0f);
    EXPECT_FLOAT_EQ(c.tangentialAccelerationVariance, 1.0f);
}

TEST_F(ParticlesTest, AbsentKeysKeepTheDocumentedDefaults) {
    std::string error = "untouched";
    std::optional<ParticleConfig> c =
        ParticleConfig::parse(R"({"maxParticles": 30, "life": 2})", "d.plist", error);
    // Neither rate nor duration is given. The rate is derived as 30 particles / 2 s = 15 per
    // second, and the missing duration means that the system runs forever.
    ASSERT_TRUE(c.has_value());
    // Without a rate the system emits its maximum once per life.
    EXPECT_FLOAT_EQ(c->emissionRate, 15.0f);
    EXPECT_TRUE(c->isForever());
    // An absent end value has to differ from a real 0, so the size uses a marker constant and the
    // spin an empty optional.
    EXPECT_EQ(c->endSize, ParticleConfig::kSameAsStart);
    EXPECT_FALSE(c->endSpin.has_value());
    EXPECT_EQ(c->positionType, ParticlePositionType::Free);
    EXPECT_EQ(c->startColor, (ParticleColor{1, 1, 1, 1}));
    // The default end colour is white with zero alpha, so a particle fades out unless the file
    // says otherwise.
    EXPECT_EQ(c->endColor, (ParticleColor{1, 1, 1, 0}));
    EXPECT_FLOAT_EQ(c->angle, 90.0f);
    EXPECT_EQ(c->texture, "");
}

TEST_F(ParticlesTest, BrokenFilesAreRefusedWithOneLogLine) {
    struct Case {
        std::string name;
        const char* contents; // null: the file is not written
        const char* reason;
    };
    // The cases cover a file that cannot be found, text that is not JSON, JSON whose top level is
    // not an object, and a version that is unknown or not a number.
    const std::vector<Case> cases = {
        {"absent.plist", nullptr, "not found"},
        {"truncated.plist", R"({"life": 1)", "not valid JSON"},
        {"text.plist", "stars", "not valid JSON"},
        {"array.plist", "[1, 2]", "JSON object"},
        {"number.plist", "3", "JSON object"},
        {"future.plist", R"({"version": 2})", "version"},
        {"badversion.plist", R"({"version": "1"})", "version"},
        {"", nullptr, "no particle file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contents) write(c.name, c.contents);
        // A fresh capture in each round, so the count below belongs to this case alone.
        LogCapture log;
        EXPECT_EQ(ParticleSystem::create(c.name), nullptr);
        // Fatal, because the checks after it index the first line.
        ASSERT_EQ(log.count(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }
}

TEST_F(ParticlesTest, UnusableValuesAreLoggedAndDefaultedOrClamped) {
    struct Case {
        const char* json;
        const char* key;
        std::function<void(const ParticleConfig&)> check;
    };
    // A value of the wrong kind gives way to the default, while a number out of range is moved to
    // the nearest limit. So a life of "long" becomes 1 and a life of -2 becomes 0; maxParticles
    // [5] becomes 100 and 1e12 becomes the upper limit. Either way the system is still created.
    const std::vector<Case> cases = {
        {R"({"life": "long"})", "life", [](const ParticleConfig& c) { EXPECT_FLOAT_EQ(c.life, 1.0f); }},
        {R"({"life": -2})", "life", [](const ParticleConfig& c) { EXPECT_FLOAT_EQ(c.life, 0.0f); }},
        {R"({"lifeVariance": -1})", "lifeVariance",
         [](const ParticleConfig& c) { EXPECT_FLOAT_EQ(c.lifeVariance, 0.0f); }},
        {R"({"maxParticles": 1e12})", "maxParticles",
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, ParticleConfig::kMaxParticlesLimit); }},
        {R"({"maxParticles": -5, "emissionRate": 3})", "maxParticles",
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 0); }},
        {R"({"maxParticles": [5]})", "maxParticles",
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 100); }},
        {R"({"emissionRate": -3})", "emissionRate",
         [](const ParticleConfig& c) { EXPECT_FLOAT_EQ(c.emissionRate, 0.0f); }},
        {R"({"emissionRate": 1e30})", "emissionRate",
         [](const ParticleConfig& c) { EXPECT_FLOAT_EQ(c.emissionRate, ParticleConfig::kMaxEmissionRate); }},
        {R"({"speed": 1e20})", "speed",
         [](const ParticleConfig& c) { EXPECT_FLOAT_EQ(c.speed, ParticleConfig::kMaxMagnitude); }},
        {R"({"endSize": -0.5})", "endSize",
         [](const ParticleConfig& c) { EXPECT_FLOAT_EQ(c.endSize, 0.0f); }},
        {R"({"startColor": [1, 1]})", "startColor",
         [](const ParticleConfig& c) {
             // Two components instead of four discard the whole value; the missing ones are not
             // filled in.
             EXPECT_EQ(c.startColor, (ParticleColor{1, 1, 1, 1}));
         }},
        {R"({"endColor": [255, 0, 0, 255]})", "endColor",
         [](const ParticleConfig& c) {
             // Components run from 0 to 1, so 255 is clamped to 1 one by one: [255, 0, 0, 255]
             // reads as opaque red.
             EXPECT_EQ(c.endColor, (ParticleColor{1, 0, 0, 1}));
         }},
        {R"({"gravity": 5})", "gravity", [](const ParticleConfig& c) { EXPECT_EQ(c.gravity, Vec2()); }},
        {R"({"positionVariance": [1, "2"]})", "positionVariance",
         [](const ParticleConfig& c) { EXPECT_EQ(c.positionVariance, Vec2()); }},
        {R"({"positionType": "sideways"})", "positionType",
         [](const ParticleConfig& c) { EXPECT_EQ(c.positionType, ParticlePositionType::Free); }},
        {R"({"texture": 7})", "texture", [](const ParticleConfig& c) { EXPECT_EQ(c.texture, ""); }},
        {R"({"endSpin": true})", "endSpin",
         [](const ParticleConfig& c) { EXPECT_FALSE(c.endSpin.has_value()); }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A name of its own for each case ties the log line to the file that caused it.
        std::string name = "value" + std::to_string(index++) + ".plist";
        write(name, c.json);
        LogCapture log;
        RefPtr<ParticleSystem> system = ParticleSystem::create(name);
        ASSERT_NE(system, nullptr);
        ASSERT_EQ(log.count(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
        // The quotes are part of the search, so a line about "lifeVariance" does not pass for one
        // about "life".
        EXPECT_NE(log.lines()[0].find(std::string("\"") + c.key + "\""), std::string::npos) << log.lines()[0];
        c.check(system->getConfig());
    }
}

TEST_F(ParticlesTest, AMissingTextureIsLoggedAndDrawsNothing) {
    // The scene before the system joins it, as the picture to come back to.
    std::vector<uint32_t> empty = snapshot(harness.render());
    LogCapture log;
    ParticleSystem* system = addSystem("ghost.plist", R"({"texture": "nowhere.png", "emissionRate": 60,
        "life": 5, "startSize": 30, "positionType": "relative"})",
                                       Vec2(50, 50));
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(log.count(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].find("nowhere.png"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(system->getTexture(), nullptr);
    harness.stepFrames(10);
    // The simulation runs on without a texture. The count must be above zero, or the unchanged
    // picture below would prove nothing.
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_EQ(snapshot(harness.render()), empty);
}

// ---- emission

TEST_F(ParticlesTest, EmitsAtItsRateUpToItsMaximum) {
    ParticleSystem* steady =
        addSystem("steady.plist", R"({"emissionRate": 10, "life": 10, "maxParticles": 100})");
    ParticleSystem* capped =
        addSystem("capped.plist", R"({"emissionRate": 100, "life": 10, "maxParticles": 5})");
    // Both lives are 10 s, longer than the whole test, so no particle dies and the counts show
    // emission alone.
    ASSERT_NE(steady, nullptr);
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(steady->getParticleCount(), 0u);
    // At 10 per second a particle is due every 6 frames: none after five, the first on the sixth.
    harness.stepFrames(5);
    EXPECT_EQ(steady->getParticleCount(), 0u);
    harness.stepFrames(1);
    EXPECT_EQ(steady->getParticleCount(), 1u);
    std::size_t most = 0;
    // Continues from frame 6 to frame 60, a full second. The capped system is looked at after each
    // frame, since a brief overshoot would not show in the final count.
    for (int frame = 6; frame < 60; ++frame) {
        harness.stepFrames(1);
        most = std::max(most, capped->getParticleCount());
    }
    EXPECT_EQ(steady->getParticleCount(), 10u);
    EXPECT_EQ(most, 5u);
    EXPECT_EQ(capped->getParticleCount(), 5u);
    harness.stepSeconds(1.5);
    // 2.5 s at 10 per second.
    EXPECT_EQ(steady->getParticleCount(), 25u);
}

TEST_F(ParticlesTest, AFiniteSystemStopsEmittingAndStaysInTheTree) {
    const char* burst = R"({"emissionRate": 10, "duration": 1, "life": 2, "maxParticles": 100})";
    // Both systems play the same file and differ only in the auto-remove flag. The RefPtr is
    // needed for the one that leaves the scene by itself, as it is still queried afterwards.
    RefPtr<ParticleSystem> stays = addSystem("burst.plist", burst);
    RefPtr<ParticleSystem> leaves = addSystem("burst.plist", burst);
    ASSERT_NE(stays, nullptr);
    ASSERT_NE(leaves, nullptr);
    leaves->setAutoRemoveOnFinish(true);

    harness.stepSeconds(1);
    // Not active means that emission has ended; finished also requires that the last particle is
    // gone.
    EXPECT_FALSE(stays->isActive());
    EXPECT_EQ(stays->getParticleCount(), 10u);
    harness.stepSeconds(1);
    // The particles were emitted between 0.1 and 1.0 s and live for 2 s, so at 2 s the oldest
    // still has 0.1 s left. By 3 s the last one has gone too.
    EXPECT_EQ(stays->getParticleCount(), 10u) << "no emission after the duration";
    EXPECT_FALSE(stays->isFinished());
    harness.stepSeconds(1);
    EXPECT_EQ(stays->getParticleCount(), 0u);
    EXPECT_TRUE(stays->isFinished());
    EXPECT_EQ(stays->getParent(), harness.scene());
    EXPECT_EQ(leaves->getParent(), nullptr);
    EXPECT_TRUE(leaves->isFinished());

    // Restarts the clock of a finished system, which then emits again: 5 particles in half a
    // second.
    stays->resetSystem();
    EXPECT_TRUE(stays->isActive());
    harness.stepSeconds(0.5);
    EXPECT_EQ(stays->getParticleCount(), 5u);
}

TEST_F(ParticlesTest, AForEverSystemKeepsEmittingUntilStopped) {
    // A life of 0.55 s ends between two emissions, which are 0.1 s apart, so the counts below do
    // not hang on rounding at a boundary.
    ParticleSystem* system = addSystem("fountain.plist", R"({"emissionRate": 10, "life": 0.55})");
    ASSERT_NE(system, nullptr);
    harness.stepSeconds(10);
    EXPECT_TRUE(system->isActive());
    // Emitted at 9.5 to 10.0 s: six particles of 0.55 s.
    EXPECT_EQ(system->getParticleCount(), 6u);
    harness.stepSeconds(20);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 6u);

    // Stopping ends the emission but lets living particles play out. The newest has at most 0.55 s
    // to go, which one frame and 0.6 s cover.
    system->stopSystem();
    harness.stepFrames(1);
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    harness.stepSeconds(0.6);
    EXPECT_TRUE(system->isFinished());
    // Without the auto-remove flag a finished system keeps its place in the scene.
    EXPECT_EQ(system->getParent(), harness.scene());
}

TEST_F(ParticlesTest, SeededRunsAreIdentical) {
    write("spray.plist",
          R"({"emissionRate": 30, "life": 3, "lifeVariance": 1, "speed": 40, "speedVariance": 20,
        "angleVariance": 180, "positionVariance": [4, 4], "gravity": [0, -10], "radialAcceleration": 3,
        "radialAccelerationVariance": 2, "tangentialAcceleration": 1, "tangentialAccelerationVariance": 5})");
    auto run = [this](unsigned seed) {
        // The spread of the particles depends on the std::rand sequence, so the seed is set before
        // the system exists and covers everything it draws.
        std::srand(seed);
        ParticleSystem* system = ParticleSystem::create("spray.plist");
        EXPECT_NE(system, nullptr);
        std::vector<Vec2> positions;
        if (!system) return positions;
        system->setPosition(50, 50);
        harness.scene()->addChild(system);
        harness.stepFrames(40);
        // 40 frames at 30 per second give 20 particles. The shortest life is 3 - 1 = 2 s, so none
        // has died by then.
        for (std::size_t i = 0; i < system->getParticleCount(); ++i)
            positions.push_back(system->getParticleWorldPosition(i));
        // A system left in the scene would keep emitting in the next run and take numbers from the
        // same random sequence.
        system->removeFromParent();
        return positions;
    };
    std::vector<Vec2> first = run(42);
    std::vector<Vec2> second = run(42);
    std::vector<Vec2> other = run(7);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // Particles within one run must differ as well, or equal runs would say nothing about the
    // random spread.
    EXPECT_NE(first[0], first[1]);
}

TEST_F(ParticlesTest, MovingTheSystemMovesRelativeParticlesOnly) {
    // A printf pattern: %s takes the position type, so the two files are alike in everything else.
    const char* still =
        R"({"emissionRate": 60, "life": 10, "positionVariance": [3, 3], "positionType": "%s"})";
    auto json = [still](const char* type) {
        char text[256];
        std::snprintf(text, sizeof text, still, type);
        return std::string(text);
    };
    // A scaled, offset parent: both modes must account for the whole transform.
    Node* holder = Node::create();
    holder->setPosition(10, 20);
    holder->setScale(2.0f);
    harness.scene()->addChild(holder);
    write("free.plist", json("free"));
    write("relative.plist", json("relative"));
    ParticleSystem* free = ParticleSystem::create("free.plist");
    ParticleSystem* relative = ParticleSystem::create("relative.plist");
    ASSERT_NE(free, nullptr);
    ASSERT_NE(relative, nullptr);
    for (ParticleSystem* system : {free, relative}) {
        // The parent's scale and offset put this at (10, 20) + 2 * (20, 20) = (50, 60) in the
        // world. The variance of 3 doubles to 6.
        system->setPosition(20, 20);
        holder->addChild(system);
    }
    // 60 per second is one particle per frame, so five now and a sixth after the step that follows
    // the move.
    harness.stepFrames(5);
    ASSERT_EQ(free->getParticleCount(), 5u);
    ASSERT_EQ(relative->getParticleCount(), 5u);
    std::vector<Vec2> freeBefore, relativeBefore;
    for (std::size_t i = 0; i < 5; ++i) {
        freeBefore.push_back(free->getParticleWorldPosition(i));
        relativeBefore.push_back(relative->getParticleWorldPosition(i));
        // Emitted around the system's place in the world, (50, 60), within the scaled variance.
        EXPECT_NEAR(freeBefore[i].x, 50.0f, 6.0f);
        EXPECT_NEAR(freeBefore[i].y, 60.0f, 6.0f);
        EXPECT_NEAR(relativeBefore[i].x, 50.0f, 6.0f);
        EXPECT_NEAR(relativeBefore[i].y, 60.0f, 6.0f);
    }

    // 15 units in the parent are 30 in the world. Relative particles shift by that much, while
    // free ones stay within 0.001 of where they were.
    free->setPosition(35, 20);
    relative->setPosition(35, 20);
    harness.stepFrames(1);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(free->getParticleWorldPosition(i).fuzzyEquals(freeBefore[i], 1e-3f)) << i;
        EXPECT_TRUE(relative->getParticleWorldPosition(i).fuzzyEquals(relativeBefore[i] + Vec2(30, 0), 1e-3f))
            << i;
    }
    // New free particles start at the new place.
    ASSERT_EQ(free->getParticleCount(), 6u);
    EXPECT_NEAR(free->getParticleWorldPosition(5).x, 80.0f, 6.0f);
}

// ---- drawing

TEST_F(ParticlesTest, ARenderedFrameShowsTheParticles) {
    std::vector<uint32_t> empty = snapshot(harness.render());
    // The plain background colour, taken before anything is drawn, for the checks outside the
    // particles.
    Pixel background = pixelAt(harness.render(), 30, 70);
    ParticleSystem* system = addSystem("red.plist", R"({"texture": "white.png", "emissionRate": 60, "life": 5,
        "startSize": 24, "startColor": [1, 0, 0, 1], "endColor": [1, 0, 0, 1], "startSpin": 45})",
                                       Vec2(30, 70));
    ParticleSystem* local =
        addSystem("local.plist", R"({"texture": "white.png", "emissionRate": 60, "life": 5,
        "startSize": 10, "endColor": [1, 1, 1, 1], "positionType": "relative"})",
                  Vec2(70, 30));
    ASSERT_NE(system, nullptr);
    ASSERT_NE(local, nullptr);
    // Three frames put three particles into each system, one on top of the other, as the files
    // give no spread.
    harness.stepFrames(3);
    const Surface& frame = harness.render();
    EXPECT_GT(pixelAt(frame, 70, 30).g, 200);
    // This square is 10 points wide and reaches 5 from its centre, so a point 10 above it is
    // clear.
    EXPECT_EQ(pixelAt(frame, 70, 40), background);
    Pixel centre = pixelAt(frame, 30, 70);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    // The 24-point square turned by 45 degrees reaches 17 points along the axes, but not its unturned
    // corners.
    EXPECT_GT(pixelAt(frame, 45, 70).r, 200);
    // 9 points off in both directions. A square of half-width 12 would cover this; the turned one
    // covers only points whose two distances add up to less than about 17, and 9 + 9 = 18.
    EXPECT_EQ(pixelAt(frame, 39, 79), background);
    EXPECT_EQ(pixelAt(frame, 80, 20), background);
    EXPECT_NE(snapshot(frame), empty);

    // Two ways of hiding, one for each system. No frame is stepped, so the particles still exist
    // and only their drawing is gone.
    system->setOpacity(0);
    local->setVisible(false);
    EXPECT_EQ(snapshot(harness.render()), empty);
}

// ---- layouts

TEST_F(ParticlesTest, LayoutParticleNodesBecomeSystems) {
    // Only this one is written; lost.plist, which the layout also names, does not exist.
    write("stars.plist", R"({"texture": "white.png", "emissionRate": 10, "life": 1})");
    write("panel.csb", R"({"root": {"children": [
        {"type": "Particle", "name": "stars", "particle": "stars.plist", "position": [40, 30]},
        {"type": "Particle", "name": "lost", "particle": "lost.plist"} ]}})");
    LogCapture log;
    Node* root = LayoutReader::load("panel.csb");
    ASSERT_NE(root, nullptr);
    // The cast checks the kind of node: a particle file that loads yields a real ParticleSystem
    // under the name given in the layout.
    auto* stars = dynamic_cast<ParticleSystem*>(root->getChildByName("stars"));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getFile(), "stars.plist");
    EXPECT_EQ(stars->getPosition(), Vec2(40, 30));
    // A particle file that cannot be loaded does not fail the layout. A LayoutParticle stands in
    // its place and keeps the file name, and the single log line names both the layout and the
    // particle file.
    auto* lost = dynamic_cast<LayoutParticle*>(root->getChildByName("lost"));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getParticleFile(), "lost.plist");
    ASSERT_EQ(log.count(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].find("panel.csb"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("lost.plist"), std::string::npos) << log.lines()[0];

    // The root has had no owner but the pool until now, so it must join the scene before a frame
    // is stepped.
    harness.scene()->addChild(root);
    harness.stepSeconds(0.5);
    EXPECT_EQ(stars->getParticleCount(), 5u);
}

// ---- motion streak

class MotionStreakTest : public ParticlesTest {
protected:
    MotionStreak* addStreak(Node* parent, float fadeTime, float minSegment, float width, const Vec2& at) {
        MotionStreak* streak =
            MotionStreak::create(fadeTime, minSegment, width, Color3B::white(), "white.png");
        if (streak) {
            // Set before the streak joins its parent, so that the first recorded point is this one
            // and not the origin.
            streak->setPosition(at);
            parent->addChild(streak);
        }
        return streak;
    }
};

TEST_F(MotionStreakTest, RecordsPointsOnlyBeyondTheMinimumSegment) {
    MotionStreak* streak = addStreak(harness.scene(), 1.0f, 5.0f, 4.0f, Vec2(10, 10));
    ASSERT_NE(streak, nullptr);
    // Being added records nothing; the first point is taken during a frame.
    EXPECT_EQ(streak->getPointCount(), 0u);
    harness.stepFrames(1);
    ASSERT_EQ(streak->getPointCount(), 1u);
    streak->setPosition(13, 10);
    harness.stepFrames(1);
    // Distance is measured from the last recorded point, (10, 10): 4.9 here, too short. From the
    // previous position, (13, 10), it would be about 5.7 and leave a point.
    streak->setPosition(10, 14.9f);
    harness.stepFrames(1);
    EXPECT_EQ(streak->getPointCount(), 1u);
    // Exactly 5 away, the minimum itself, is enough. Points are numbered from the oldest.
    streak->setPosition(15, 10);
    harness.stepFrames(1);
    ASSERT_EQ(streak->getPointCount(), 2u);
    EXPECT_EQ(streak->getPoint(0), Vec2(10, 10));
    EXPECT_EQ(streak->getPoint(1), Vec2(15, 10));

    streak->reset();
    EXPECT_EQ(streak->getPointCount(), 0u);
    // After a reset the next frame starts a new trail where the streak is now, even though it has
    // not moved.
    harness.stepFrames(1);
    ASSERT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(streak->getPoint(0), Vec2(15, 10));
}

TEST_F(MotionStreakTest, PointsVanishAfterTheFadeTime) {
    MotionStreak* streak = addStreak(harness.scene(), 0.5f, 1.0f, 4.0f, Vec2(0, 0));
    ASSERT_NE(streak, nullptr);
    harness.stepFrames(1);
    streak->setPosition(10, 0);
    harness.stepFrames(1);
    ASSERT_EQ(streak->getPointCount(), 2u);
    // The fade time is 30 frames. After 30 frames in all the first point, recorded in frame 1, is
    // 29 frames old and still there; the next frame removes it, while the second point is one
    // frame younger.
    harness.stepFrames(28);
    EXPECT_EQ(streak->getPointCount(), 2u);
    harness.stepFrames(1);
    ASSERT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(streak->getPoint(0), Vec2(10, 0));
}

TEST_F(MotionStreakTest, DrawsAlongThePathInTheParentsSpaceFadingToTheTail) {
    Node* holder = Node::create();
    // With this offset the streak's y of 10 is 50 in the world, the height at which the pixels are
    // read.
    holder->setPosition(0, 40);
    harness.scene()->addChild(holder);
    std::vector<uint32_t> empty = snapshot(harness.render());
    Pixel background = pixelAt(harness.render(), 50, 50);
    MotionStreak* streak = addStreak(holder, 1.0f, 1.0f, 6.0f, Vec2(10, 10));
    ASSERT_NE(streak, nullptr);
    // 17 positions, one per frame, take under 0.3 s of the 1 s fade, so the tail is dimmer than
    // the head but still visible.
    for (int x = 10; x <= 90; x += 5) {
        streak->setPosition(float(x), 10);
        harness.stepFrames(1);
    }
    const Surface& frame = harness.render();
    Pixel head = pixelAt(frame, 85, 50);
    Pixel tail = pixelAt(frame, 15, 50);
    EXPECT_GT(head.r, 200);
    EXPECT_GT(tail.r, background.r);
    EXPECT_GT(head.r, tail.r + 20);
    // The stroke is 6 wide and reaches 3 to each side of y = 50: 52 is inside, 56 outside.
    EXPECT_GT(pixelAt(frame, 50, 52).r, 200);
    // Off the stroke, and where the path would be without its parent's offset.
    EXPECT_EQ(pixelAt(frame, 50, 56), background);
    EXPECT_EQ(pixelAt(frame, 50, 10), background);

    // Clearing the points is enough to draw nothing; the streak itself stays in the tree.
    streak->reset();
    EXPECT_EQ(snapshot(harness.render()), empty);
}

TEST_F(MotionStreakTest, RefusesUnusableSettings) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float fade, minSegment, width;
    };
    // The fade time must be above zero, the other two must not be negative, and values that are
    // not finite are refused. NaN needs care, because it compares false with everything and slips
    // through a plain "fade <= 0".
    for (const Case& c : {Case{0.0f, 1, 1}, Case{-1.0f, 1, 1}, Case{nan, 1, 1}, Case{1, -1.0f, 1},
                          Case{1, 1, -2.0f}, Case{1, 1, std::numeric_limits<float>::infinity()}}) {
        SCOPED_TRACE(std::to_string(c.fade) + " " + std::to_string(c.minSegment) + " " +
                     std::to_string(c.width));
        LogCapture log;
        EXPECT_EQ(MotionStreak::create(c.fade, c.minSegment, c.width, Color3B::white(), "white.png"),
                  nullptr);
        // Each refusal is logged just once, as for particle files.
        EXPECT_EQ(log.count(), 1u) << log.all();
    }
}

} // namespace
