/*
 * Plays sounds through the audio engine into a WAV file on a clock that the tests set by hand,
 * then decodes that file and measures tone levels, peaks and the first non-zero frame. The fixture
 * writes its source sounds, installs the backend in the shared engine and takes it out again
 * afterwards. A test sets m_now, calls the engine, and sets m_now again; finishAt then closes the
 * file at a given time and returns what was mixed. Tests without the measured file cover the voice
 * pool, the choice of default output and the decoding of MP3 files.
 */
#include "fw/audio/AudioEngine.h"
#include "fw/audio/OpenAlAudioBackend.h"
#include "fw/audio/SoundDecoder.h"
#include "fw/audio/WaveFileAudioBackend.h"
#include "fw/audio/WaveFileWriter.h"
#include "fw/io/FileUtils.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace fw;
using fw::testing::LogCapture;

namespace {

// The source sounds are written at the backend's own rate, so times and frames convert the same
// way for input and output.
constexpr int kRate = WaveFileAudioBackend::kSampleRate;
constexpr double kPi = 3.14159265358979323846;

// One part of a test sound: a cosine of `frequency` Hz for `seconds` (so that its first sample is not 0).
struct Tone {
    double frequency;
    double seconds;
};

// Rounds to the nearest frame. A decimal time such as 0.7 has no exact binary form, so its product
// with the rate can fall just under a whole frame, and truncation would then give one frame too
// few.
std::size_t frameAt(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kRate));
}

// The left (0) or right (1) channel of a stereo sound as floats, or their mean (-1).
std::vector<double> channelOf(const DecodedSound& sound, int channel) {
    // Frame i lies at samples 2i and 2i + 1, so the sound must be stereo; finishAt checks for two
    // channels.
    std::vector<double> out(sound.getFrameCount());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Dividing by 32768 maps 16-bit samples to -1 up to just under 1: -32768 becomes -1 and
        // 16384 becomes 0.5.
        const double left = sound.samples[2 * i] / 32768.0;
        const double right = sound.samples[2 * i + 1] / 32768.0;
        out[i] = channel == 0 ? left : channel == 1 ? right : (left + right) / 2;
    }
    return out;
}

// The amplitude of the `frequency` component of `samples` between two times (Goertzel).
double toneLevel(const std::vector<double>& samples, double frequency, double from, double to) {
    const std::size_t begin = frameAt(from);
    // The window is cut at the end of the sound. One that lies wholly past the end is empty and
    // measures 0, which also keeps the division at the end from a zero length.
    const std::size_t end = std::min(frameAt(to), samples.size());
    if (end <= begin) return 0.0;
    // The phase, in radians, that the wanted tone advances per frame.
    const double w = 2.0 * kPi * frequency / kRate;
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        // A resonator tuned to w: a component at that frequency builds up in s1 and s2 from frame
        // to frame, while others largely cancel out.
        const double s = samples[i] + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The squared magnitude of the component. Rounding can leave a tiny negative value when the
    // tone is absent, so it is raised to 0 before the root.
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    // A cosine of amplitude A over N frames has a magnitude of about A * N / 2. Amplitude 0.5 over
    // 1000 frames gives 250, and 2 * 250 / 1000 is 0.5 again.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(end - begin);
}

// The largest absolute sample in the window, whose end frame is left out; an empty window gives 0.
double peak(const std::vector<double>& samples, double from, double to) {
    double most = 0.0;
    for (std::size_t i = frameAt(from); i < std::min(frameAt(to), samples.size()); ++i)
        most = std::max(most, std::abs(samples[i]));
    return most;
}

// The first frame from `from` on whose sample is not 0; the size when there is none.
std::size_t firstSounding(const std::vector<double>& samples, double from) {
    // The exact comparison works because a 16-bit 0 becomes exactly 0.0. In a mean of both
    // channels, opposite samples that cancel count as silence too.
    for (std::size_t i = frameAt(from); i < samples.size(); ++i)
        if (samples[i] != 0.0) return i;
    return samples.size();
}

// A content root of mono WAV sounds, and the engine playing into a WAV file on a clock the test moves.
class AudioOutputTest : public ::testing::Test {
protected:
    // A failed ASSERT here or in writeSound is a fatal failure, after which GoogleTest skips the
    // test body but still runs TearDown.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        writeSound("beep.wav", {{1000, 0.2}});
        writeSound("low.wav", {{440, 0.4}});
        writeSound("high.wav", {{1500, 0.4}});
        writeSound("tune.wav", {{660, 0.3}});
        writeSound("two.wav", {{440, 0.5}, {880, 0.5}});
        m_output = m_root.file("out.wav");
        // The lambda reads m_now whenever the backend asks for the time, so a plain assignment
        // moves the clock. It holds a pointer to the fixture and must not be called after the
        // fixture is gone.
        auto backend = WaveFileAudioBackend::open(m_output, [this] { return m_now; });
        ASSERT_TRUE(backend);
        // Taken before the move, which hands the backend to the engine. The pointer is good only
        // until another setBackend call replaces it.
        m_backend = backend.get();
        engine().setBackend(std::move(backend));
    }
    // The engine outlives the fixture, so a backend left installed would keep a clock that reads a
    // destroyed object.
    void TearDown() override { engine().setBackend(nullptr); }
    static AudioEngine& engine() { return AudioEngine::getInstance(); }

    // The phase starts at 0 for each tone, so each one begins at its crest: at amplitude 0.5 the
    // first sample is 0.5 * 32767 = 16383.5, rounded to 16384. A test can therefore find the exact
    // frame where a sound begins.
    void writeSound(const std::string& name, const std::vector<Tone>& tones, double amplitude = 0.5) {
        std::vector<int16_t> samples;
        for (const Tone& tone : tones)
            for (std::size_t i = 0; i < frameAt(tone.seconds); ++i)
                samples.push_back(static_cast<int16_t>(
                    std::lround(amplitude * 32767.0 * std::cos(2.0 * kPi * tone.frequency * i / kRate))));
        WaveFileWriter writer;
        ASSERT_TRUE(writer.open(m_root.file(name), kRate, 1));
        ASSERT_TRUE(writer.write(samples.data(), samples.size()));
        ASSERT_TRUE(writer.close());
    }

    // Ends the file at `seconds` and reads it back.
    DecodedSound finishAt(double seconds) {
        // The clock has to be moved before finish, since the file's length follows the clock.
        m_now = seconds;
        EXPECT_TRUE(m_backend->finish());
        std::string problem;
        std::optional<DecodedSound> sound = decodeSoundFile(m_output, problem);
        EXPECT_TRUE(sound) << problem;
        // EXPECT_TRUE does not leave the function, so this keeps the empty optional from being
        // read.
        if (!sound) return {};
        EXPECT_EQ(sound->sampleRate, kRate);
        EXPECT_EQ(sound->channels, 2);
        // The backend was opened with the clock at 0, which makes the end time equal to the file's
        // length.
        EXPECT_EQ(sound->getFrameCount(), frameAt(seconds));
        return *sound;
    }

    // Declared before m_content, which is built from its path; destruction runs in reverse, so the
    // content root is given up before the directory object.
    fw::testing::TemporaryDirectory m_root{"fw-audio-out"};
    fw::testing::ContentRootScope m_content{m_root.path().string()};
    std::string m_output;
    WaveFileAudioBackend* m_backend = nullptr;
    double m_now = 0.0;
};

} // namespace

TEST_F(AudioOutputTest, EffectSoundsFromItsCallForItsLengthAndIsReportedEnded) {
    m_now = 0.25;
    const unsigned id = engine().playEffect("beep.wav");
    ASSERT_NE(id, 0u);
    m_now = 0.4;
    // Assigning m_now tells the backend nothing by itself. This call mixes up to 0.4, which is
    // 0.15 s into the 0.2 s beep.
    m_backend->renderToNow();
    EXPECT_TRUE(engine().isEffectPlaying(id));
    m_now = 0.5;
    m_backend->renderToNow();
    EXPECT_FALSE(engine().isEffectPlaying(id)) << "a one-shot effect is reported ended after its 0.2 s";

    const std::vector<double> mixed = channelOf(finishAt(0.75), -1);
    // The mixer starts a sound on the very frame of its call, and adds nothing of its own.
    EXPECT_EQ(firstSounding(mixed, 0.0), frameAt(0.25));
    EXPECT_EQ(firstSounding(mixed, 0.45 + 0.001), mixed.size()) << "silent after its end";
    // The beep was written at 0.5. A centre gain of 0.71, for instance, would give 0.355 and pass;
    // a lost or amplified sound would not. The window stays 10 ms inside the beep, which runs from
    // 0.25 to 0.45.
    EXPECT_GT(toneLevel(mixed, 1000, 0.26, 0.44), 0.2);
    EXPECT_LT(toneLevel(mixed, 1000, 0.26, 0.44), 0.55);
}

TEST_F(AudioOutputTest, EffectsOverlapAndTheSameFileCanSoundTwice) {
    m_now = 0.1;
    ASSERT_NE(engine().playEffect("low.wav"), 0u);
    m_now = 0.3;
    ASSERT_NE(engine().playEffect("high.wav"), 0u);
    m_now = 0.9;
    const unsigned first = engine().playEffect("beep.wav");
    m_now = 1.0;
    const unsigned second = engine().playEffect("beep.wav");
    // At 1.0 the low tone (0.1 to 0.5) and the high one (0.3 to 0.7) are over, and the first beep
    // has 0.1 s left. The ids are expected in the order they were started.
    EXPECT_EQ(m_backend->getMixer().getSoundingEffects(), (std::vector<unsigned>{first, second}));
    const std::vector<double> mixed = channelOf(finishAt(1.3), -1);

    struct Window {
        double from, to;
        bool low, high;
    };
    // The windows keep 20 ms away from the starts and ends at 0.1, 0.3, 0.5 and 0.7, so each sees
    // one steady mixture.
    const Window windows[] = {{0.12, 0.28, true, false},
                              {0.32, 0.48, true, true},
                              {0.52, 0.68, false, true},
                              {0.72, 0.88, false, false}};
    for (const Window& window : windows) {
        SCOPED_TRACE(::testing::Message() << window.from << " to " << window.to << " s");
        EXPECT_EQ(toneLevel(mixed, 440, window.from, window.to) > 0.1, window.low);
        EXPECT_EQ(toneLevel(mixed, 1500, window.from, window.to) > 0.1, window.high);
    }
    // 0.9 to 1.1 and 1.0 to 1.2: one beep, then two in step 0.1 s apart, then one.
    const double one = toneLevel(mixed, 1000, 0.92, 0.98);
    EXPECT_GT(one, 0.1);
    // The beeps start 0.1 s apart, which is 100 whole periods of 1000 Hz, so their crests meet and
    // the sum nears twice one beep. The factor 1.2 asks for clearly more than one.
    EXPECT_GT(peak(mixed, 1.0, 1.1), 1.2 * peak(mixed, 0.9, 1.0)) << "the two beeps add up";
    EXPECT_NEAR(toneLevel(mixed, 1000, 1.12, 1.18), one, 0.01);
}

TEST_F(AudioOutputTest, MusicLoopsWithoutAGapOrPlaysOnce) {
    // Loops by default. The 0.3 s file holds 198 whole periods of 660 Hz, so the wave itself joins
    // smoothly at the loop point and a dip there could only come from the playing.
    ASSERT_TRUE(engine().playBackgroundMusic("tune.wav"));
    m_now = 1.0;
    engine().stopBackgroundMusic();
    // Starts at 1.0 and plays a single pass, so it must be over at 1.3.
    ASSERT_TRUE(engine().playBackgroundMusic("tune.wav", AudioLoop::Once));
    const std::vector<double> mixed = channelOf(finishAt(1.6), -1);

    // Three and a third passes of 0.3 s, each 10 ms of them sounding, also across the loop points.
    for (double at = 0.0; at < 0.99; at += 0.01) {
        SCOPED_TRACE(::testing::Message() << at << " s");
        // Ten milliseconds hold 6.6 periods of 660 Hz, so a window with sound in it reaches the
        // crest, and one below 0.2 is silent almost throughout.
        EXPECT_GT(peak(mixed, at, at + 0.01), 0.2);
    }
    EXPECT_GT(toneLevel(mixed, 660, 0.65, 0.85), 0.2) << "the third pass";
    EXPECT_GT(toneLevel(mixed, 660, 1.05, 1.25), 0.2);
    EXPECT_EQ(firstSounding(mixed, 1.3 + 0.001), mixed.size()) << "music played once ends";
}

TEST_F(AudioOutputTest, PausedMusicIsSilentAndGoesOnWhereItWasPaused) {
    ASSERT_TRUE(engine().playBackgroundMusic("two.wav"));
    // The file changes from 440 to 880 Hz at 0.5 s, so the pause falls 0.1 s into its second half
    // and the pitch after resuming tells where the music went on.
    m_now = 0.6;
    engine().pauseBackgroundMusic();
    m_now = 0.7;
    // Effects still sound while the music is paused.
    ASSERT_NE(engine().playEffect("beep.wav"), 0u);
    m_now = 0.9;
    engine().resumeBackgroundMusic();
    m_now = 1.0;
    engine().stopBackgroundMusic();
    // A resume after a stop, which must not bring the music back.
    m_now = 1.1;
    engine().resumeBackgroundMusic();
    const std::vector<double> mixed = channelOf(finishAt(1.4), -1);

    EXPECT_GT(toneLevel(mixed, 440, 0.1, 0.45), 0.2);
    EXPECT_GT(toneLevel(mixed, 880, 0.52, 0.58), 0.2);
    EXPECT_EQ(firstSounding(mixed, 0.6), frameAt(0.7)) << "not a sample of music while paused";
    // Over exactly 0.2 s the beep makes 200 whole periods and 880 Hz makes 176, so the beep adds
    // practically nothing to this measurement and the limit can be close to 0.
    EXPECT_LT(toneLevel(mixed, 880, 0.7, 0.9), 1e-6);
    // Resumed at 0.6 s into the music: the second half's 880 Hz, where a restart would play 440 Hz.
    EXPECT_GT(toneLevel(mixed, 880, 0.91, 0.99), 0.2);
    // This window of 0.08 s does not hold whole periods of either tone (35.2 and 70.4), so a
    // little of the 880 Hz leaks in; hence 0.02 and not a limit near 0.
    EXPECT_LT(toneLevel(mixed, 440, 0.91, 0.99), 0.02);
    EXPECT_EQ(firstSounding(mixed, 1.0), mixed.size()) << "stopped music stays stopped on a resume";
}

TEST_F(AudioOutputTest, PanPitchAndGainShapeAnEffect) {
    struct Case {
        float pitch, pan, gain;
        double frequency, seconds;
        // The least and most level of the left and of the right channel, against the centred effect at full
        // gain: a hard pan leaves the other side silent and the near side louder than the centre.
        double leftLeast, leftMost, rightLeast, rightMost;
    };
    // A gain of 2 is expected to sound like a gain of 1, so gains are capped at 1. A pitch of 2
    // turns 1000 Hz into 2000 and 0.2 s into 0.1 s.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 1000, 0.2, 1.0, 1.0, 1.0, 1.0},
        {1.0f, -1.0f, 1.0f, 1000, 0.2, 1.2, 2.0, 0.0, 0.01},
        {1.0f, 1.0f, 1.0f, 1000, 0.2, 0.0, 0.01, 1.2, 2.0},
        {1.0f, -0.5f, 1.0f, 1000, 0.2, 1.05, 2.0, 0.05, 0.95},
        {1.0f, 0.0f, 0.5f, 1000, 0.2, 0.49, 0.51, 0.49, 0.51},
        {1.0f, 0.0f, 2.0f, 1000, 0.2, 0.99, 1.01, 0.99, 1.01},
        {2.0f, 0.0f, 1.0f, 2000, 0.1, 0.95, 1.05, 0.95, 1.05},
    };
    // The seven cases start 0.5 s apart, which leaves at least 0.3 s of silence after each beep to
    // check its length.
    double at = 0.0;
    for (const Case& c : cases) {
        m_now = at;
        ASSERT_NE(engine().playEffect("beep.wav", AudioLoop::Once, c.pitch, c.pan, c.gain), 0u);
        at += 0.5;
    }
    const DecodedSound sound = finishAt(at);
    const std::vector<double> left = channelOf(sound, 0);
    const std::vector<double> right = channelOf(sound, 1);
    const std::vector<double> mixed = channelOf(sound, -1);
    const double centred = toneLevel(left, 1000, 0.02, 0.18);
    // The levels below are divided by this one, so a silent reference has to end the test here.
    ASSERT_GT(centred, 0.1);
    at = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " pan " << c.pan << " gain " << c.gain);
        const double from = at + 0.02;
        const double to = at + c.seconds - 0.02;
        const double leftLevel = toneLevel(left, c.frequency, from, to) / centred;
        const double rightLevel = toneLevel(right, c.frequency, from, to) / centred;
        // The slack of 1e-6 is for bounds such as 1.0 to 1.0, which rounding alone could miss.
        EXPECT_GE(leftLevel, c.leftLeast - 1e-6);
        EXPECT_LE(leftLevel, c.leftMost + 1e-6);
        EXPECT_GE(rightLevel, c.rightLeast - 1e-6);
        EXPECT_LE(rightLevel, c.rightMost + 1e-6);
        EXPECT_GE(firstSounding(mixed, at + c.seconds + 0.001), frameAt(at + 0.5)) << "its length";
        at += 0.5;
    }
}

TEST_F(AudioOutputTest, AFullVoicePoolTakesTheOldestOneShotEffect) {
    std::vector<unsigned> ids;
    // The clock stands still here, so the order of the calls alone makes the first effect the
    // oldest.
    for (std::size_t i = 0; i < OpenAlAudioBackend::kVoices; ++i)
        ids.push_back(engine().playEffect("low.wav"));
    const unsigned extra = engine().playEffect("beep.wav");
    ASSERT_NE(extra, 0u);
    EXPECT_FALSE(engine().isEffectPlaying(ids.front())) << "its voice went to the newest";
    EXPECT_TRUE(engine().isEffectPlaying(ids.back()));
    EXPECT_TRUE(engine().isEffectPlaying(extra));
    engine().stopAllEffects();

    // Looping effects are never cut: with every voice looping, a play is refused with one line.
    for (std::size_t i = 0; i < OpenAlAudioBackend::kVoices; ++i)
        ASSERT_NE(engine().playEffect("low.wav", AudioLoop::Forever), 0u);
    LogCapture log;
    EXPECT_EQ(engine().playEffect("beep.wav"), 0u);
    EXPECT_EQ(log.count(), 1u) << log.all();
    // The refused play neither took a voice nor left an entry behind.
    EXPECT_EQ(engine().getPlayingEffects().size(), OpenAlAudioBackend::kVoices);
}

TEST_F(AudioOutputTest, AnUndecodableFileIsLoggedOnceAndTheGameSoundsOn) {
    // The fixed seed gives the same noise on each run, so the decoder's verdict cannot change from
    // run to run.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(4096);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> eightBit = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                     'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                     0x44, 0xAC, 0,   0,   0x44, 0xAC, 0, 0, 1,   0,   8,   0,
                                     'd',  'a',  't', 'a', 4,    0,    0, 0, 1,   2,   3,   4};
    std::ifstream beep(m_root.file("beep.wav"), std::ios::binary);
    // The first 24 bytes of a valid file, standing for one that breaks off early.
    std::vector<uint8_t> header(24);
    beep.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    // `make` puts the file in place, and `problem` is a word that the log line must contain beside
    // the file's name.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* problem;
    };
    const Case cases[] = {
        {"empty.mp3", [&](const std::string& name) { m_root.writeFile(name, ""); }, "empty"},
        {"text.mp3", [&](const std::string& name) { m_root.writeFile(name, "not a sound at all"); }, "MP3"},
        {"noise.mp3", [&](const std::string& name) { m_root.writeFile(name, noise); }, "MP3"},
        {"eight.wav", [&](const std::string& name) { m_root.writeFile(name, eightBit); }, "16-bit"},
        {"cut.wav", [&](const std::string& name) { m_root.writeFile(name, header); }, "format"},
        // Found when the game asked, gone when it was to be read.
        {"gone.wav",
         [&](const std::string& name) {
             m_root.writeFile(name, "x");
             ASSERT_FALSE(FileUtils::getInstance().fullPathForFilename(name).empty());
             std::filesystem::remove(m_root.file(name));
         },
         "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before the capture is created, so lines logged while the file is made are not
        // counted.
        c.make(c.name);
        LogCapture log;
        EXPECT_EQ(engine().playEffect(c.name), 0u);
        ASSERT_EQ(log.count(), 1u) << log.all();
        EXPECT_TRUE(log.contains(c.name)) << log.all();
        EXPECT_TRUE(log.contains(c.problem)) << log.all();
        // From here on only repeats are counted. One goes through the music, so a failure first
        // met as an effect must not be logged again there.
        log.clear();
        EXPECT_EQ(engine().playEffect(c.name), 0u);
        EXPECT_FALSE(engine().playBackgroundMusic(c.name));
        EXPECT_EQ(engine().getBackgroundMusicState(), AudioEngine::MusicState::Stopped);
        EXPECT_EQ(log.count(), 0u) << "said once is enough: " << log.all();
    }
    m_now = 0.5;
    EXPECT_NE(engine().playEffect("beep.wav"), 0u);
    const std::vector<double> mixed = channelOf(finishAt(0.8), -1);
    // A first sound at 0.5 also shows that the refused plays mixed nothing into the file.
    EXPECT_EQ(firstSounding(mixed, 0.0), frameAt(0.5));
}

TEST_F(AudioOutputTest, TheFileStartsAtTheClocksTimeAndCannotBeWrittenIsRefused) {
    m_now = 2.0;
    const std::string later = m_root.file("later.wav");
    // Opened with the clock at 2.0, which becomes frame 0 of this file, so the clock at 2.5 stands
    // for 0.5 s of sound. It is not installed in the engine, which keeps the fixture's backend.
    auto backend = WaveFileAudioBackend::open(later, [this] { return m_now; });
    ASSERT_TRUE(backend);
    m_now = 2.5;
    backend->renderToNow();
    m_now = 2.25;
    backend->renderToNow();
    EXPECT_EQ(backend->getFramesWritten(), frameAt(0.5)) << "a clock that goes back adds nothing";
    ASSERT_TRUE(backend->finish());
    std::string problem;
    EXPECT_EQ(decodeSoundFile(later, problem)->getFrameCount(), frameAt(0.5));

    LogCapture log;
    EXPECT_FALSE(WaveFileAudioBackend::open(m_root.file("no/such/folder/x.wav")));
    EXPECT_EQ(log.count(), 1u) << log.all();
}

// Does not use the fixture, which would install a backend of its own before the test began.
TEST(AudioDefaultOutput, OpensOnlyWhenNoHostBackendIsInstalled) {
    AudioEngine& engine = AudioEngine::getInstance();
    auto mine = WaveFileAudioBackend::open("/dev/null", [] { return 0.0; });
    ASSERT_TRUE(mine);
    // Kept to compare identities after the move has emptied `mine`.
    AudioBackend* installed = mine.get();
    engine.setBackend(std::move(mine));
    EXPECT_FALSE(engine.useDefaultOutput());
    EXPECT_EQ(&engine.getBackend(), installed) << "a host's backend stays";

    engine.setBackend(nullptr);
    EXPECT_FALSE(engine.hasInstalledBackend());
    LogCapture log;
    const bool opened = engine.useDefaultOutput();
    // Machines with a sound card open it; those without keep recording and say so once.
    EXPECT_EQ(opened, dynamic_cast<OpenAlAudioBackend*>(&engine.getBackend()) != nullptr);
    EXPECT_EQ(opened, engine.hasInstalledBackend());
    EXPECT_EQ(log.count(), opened ? 0u : 1u) << log.all();
    EXPECT_EQ(engine.useDefaultOutput(), opened);
    EXPECT_EQ(log.count(), opened ? 0u : 1u) << "no second line: " << log.all();
    // The engine is shared by the whole process, so it is left without a backend for the tests
    // that follow.
    engine.setBackend(nullptr);
}

#ifdef GLIMMEROVA_CONTENT_DIR
TEST(SoundDecoder, DecodesThePacksMp3sAndWhatArrivedOfACutOne) {
    struct Case {
        const char* file;
        double seconds;
    };
    // The tool writes them at 44.1 kHz, mono; MP3 adds up to about 50 ms of encoder delay and padding.
    const Case cases[] = {{"sound/click_btn.mp3", 0.15}, {"sound/bg.mp3", 4.8}, {"sound/hecai.mp3", 1.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string problem;
        const std::string path = std::string(GLIMMEROVA_CONTENT_DIR) + "/" + c.file;
        const std::optional<DecodedSound> sound = decodeSoundFile(path, problem);
        ASSERT_TRUE(sound) << problem;
        EXPECT_EQ(sound->sampleRate, 44100);
        EXPECT_EQ(sound->channels, 1);
        EXPECT_GE(sound->getSeconds(), c.seconds);
        EXPECT_LE(sound->getSeconds(), c.seconds + 0.08);
        int loudest = 0;
        for (int16_t sample : sound->samples)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        // About a tenth of full scale, enough to tell decoded sound from a file of the right
        // length that holds silence.
        EXPECT_GT(loudest, 3000);

        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.resize(bytes.size() / 2);
        const std::optional<DecodedSound> half = decodeSound(bytes, problem);
        ASSERT_TRUE(half) << problem;
        // Relies on the bytes being spread evenly over the time, so that half of them carry half
        // the sound; 0.06 s allows for a frame cut in two and the encoder's padding.
        EXPECT_NEAR(half->getSeconds(), sound->getSeconds() / 2, 0.06);
    }
}
#endif
