#include "fw/audio/AudioEngine.h"
#include "fw/audio/RecordingAudioBackend.h"
#include "fw/base/Log.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace fw;
namespace fs = std::filesystem;

namespace {

using fw::testing::LogCapture;

// A backend that refuses every play with a line saying why, as one that cannot decode a file does.
class RefusingBackend : public AudioBackend {
public:
    // Returning false is how a backend refuses; the engine then answers 0 to its caller. The line
    // logged here lets a test see that the engine adds none of its own.
    bool playEffect(const EffectRequest& request) override {
        log("test", "cannot decode %s", request.file.c_str());
        return false;
    }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    bool playBackgroundMusic(const MusicRequest& request) override {
        log("test", "cannot decode %s", request.file.c_str());
        return false;
    }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void stopBackgroundMusic() override {}
};

// A backend whose effects end at once, reported from inside the play call, as a very short sound would.
class InstantBackend : public RefusingBackend {
public:
    // The finish is reported while the engine is still waiting for this call to return, so the
    // engine has to know the id before it calls the backend. Music is still refused, through the
    // base class.
    bool playEffect(const EffectRequest& request) override {
        AudioEngine::getInstance().markEffectFinished(request.id);
        return true;
    }
};

// A content root with a few sound files, a recording backend on a clock the test sets.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        // The content is only a few bytes because nothing here decodes it; the engine just has to
        // find the files.
        for (const char* name : {"click_btn.mp3", "sound/bg.mp3", "sound/loop.mp3", "sound/other.mp3"})
            ASSERT_TRUE(m_root.writeFile(name, "ID3"));

        // The engine takes ownership of the backend, so the plain pointer is taken before the
        // move. It is valid only while this backend stays installed.
        auto backend = std::make_unique<RecordingAudioBackend>();
        m_recorder = backend.get();
        // The clock reads m_now at each call, so a test moves time on by assigning to it.
        m_recorder->setClock([this] { return m_now; });
        engine().setBackend(std::move(backend));
    }
    // The engine outlives the fixture, and the recorder's clock refers to the fixture, so the
    // backend has to go before the fixture's members do.
    void TearDown() override { engine().setBackend(nullptr); }
    static AudioEngine& engine() { return AudioEngine::getInstance(); }
    [[nodiscard]] std::string path(const std::string& relative) const { return m_root.file(relative); }

    // One record as a line: time, call, file, path relative to the root, id, loop, pitch, pan, gain.
    [[nodiscard]] std::vector<std::string> describeCalls() const {
        std::vector<std::string> lines;
        for (const AudioCallRecord& call : m_recorder->getCalls()) {
            std::ostringstream line;
            // The temporary directory's name changes from run to run, so paths are compared
            // relative to it. Calls without a path show "-".
            std::string relative = call.fullPath.empty()
                                       ? "-"
                                       : fs::path(call.fullPath).lexically_relative(m_root.path()).string();
            line << call.time << ' ' << getAudioCallName(call.call) << ' '
                 << (call.file.empty() ? "-" : call.file) << ' ' << relative << ' ' << call.id << ' '
                 << (call.loop == AudioLoop::Forever ? "loop" : "once") << ' ' << call.pitch << ' '
                 << call.pan << ' ' << call.gain;
            lines.push_back(line.str());
        }
        return lines;
    }

    // Has to be declared before m_content, whose initializer reads the root's path; members are
    // built in the order of declaration.
    fw::testing::TemporaryDirectory m_root{"fw-audio"};
    // "sound" is a search directory: "loop.mp3" is found as sound/loop.mp3, while "sound/bg.mp3"
    // is found from the root itself.
    fw::testing::ContentRootScope m_content{m_root.path().string(), {"sound"}};
    RecordingAudioBackend* m_recorder = nullptr;
    double m_now = 0.0;
};

} // namespace

TEST_F(AudioEngineTest, RecordsEveryCallInOrder) {
    // The times used here are exact in binary, so they print as short text such as "0.5" and
    // "1.25".
    m_now = 0.5;
    unsigned click = engine().playEffect("click_btn.mp3");
    m_now = 1.25;
    unsigned loop = engine().playEffect("loop.mp3", AudioLoop::Forever, 1.5f, -0.5f, 0.25f);
    // An absolute path is played as it is, without a search, and the record keeps it as the file
    // name too.
    unsigned direct = engine().playEffect(path("sound/other.mp3"));
    m_now = 2;
    EXPECT_TRUE(engine().playBackgroundMusic("sound/bg.mp3"));
    engine().pauseBackgroundMusic();
    m_now = 3;
    engine().resumeBackgroundMusic();
    engine().stopEffect(loop);
    engine().stopAllEffects();
    engine().stopBackgroundMusic();
    EXPECT_TRUE(engine().playBackgroundMusic("bg.mp3", AudioLoop::Once));

    ASSERT_NE(click, 0u);
    // Each accepted play takes the next id, so three plays in a row give consecutive ids.
    EXPECT_EQ(loop, click + 1);
    EXPECT_EQ(direct, click + 2);
    const std::string c = std::to_string(click);
    const std::string l = std::to_string(loop);
    const std::string d = std::to_string(direct);
    // Music loops unless told otherwise and has id 0, while effects play once by default. The
    // stopEffect line names the file that the id was playing, but its loop, pitch, pan and gain
    // are the record's defaults: the looping effect at pitch 1.5 shows "once 1 0 1".
    const std::vector<std::string> expected = {
        "0.5 playEffect click_btn.mp3 click_btn.mp3 " + c + " once 1 0 1",
        "1.25 playEffect loop.mp3 sound/loop.mp3 " + l + " loop 1.5 -0.5 0.25",
        "1.25 playEffect " + path("sound/other.mp3") + " sound/other.mp3 " + d + " once 1 0 1",
        "2 playBackgroundMusic sound/bg.mp3 sound/bg.mp3 0 loop 1 0 1",
        "2 pauseBackgroundMusic - - 0 once 1 0 1",
        "3 resumeBackgroundMusic - - 0 once 1 0 1",
        "3 stopEffect loop.mp3 sound/loop.mp3 " + l + " once 1 0 1",
        "3 stopAllEffects - - 0 once 1 0 1",
        "3 stopBackgroundMusic - - 0 once 1 0 1",
        "3 playBackgroundMusic bg.mp3 sound/bg.mp3 0 once 1 0 1",
    };
    EXPECT_EQ(describeCalls(), expected);

    m_recorder->clear();
    EXPECT_TRUE(m_recorder->getCalls().empty());
}

TEST_F(AudioEngineTest, IdsIncreaseAndAreNeverReused) {
    std::vector<unsigned> ids;
    // Comparing with the last id alone is enough: if each id is above the one before it, the whole
    // sequence rises and none repeats.
    auto play = [&] {
        unsigned id = engine().playEffect("click_btn.mp3");
        EXPECT_NE(id, 0u);
        if (!ids.empty()) {
            EXPECT_GT(id, ids.back());
        }
        ids.push_back(id);
        return id;
    };
    unsigned first = play();
    unsigned second = play();
    engine().stopEffect(first);
    play();
    engine().stopAllEffects();
    play();

    // A refused play answers 0 and the next id still comes after every earlier one. The backend's line is
    // the only one: the engine adds none.
    engine().setBackend(std::make_unique<RefusingBackend>());
    {
        // The capture starts after the backend is changed and ends before the next change, so only
        // lines from the two refused plays are counted.
        LogCapture log;
        EXPECT_EQ(engine().playEffect("click_btn.mp3"), 0u);
        EXPECT_FALSE(engine().playBackgroundMusic("bg.mp3"));
        EXPECT_EQ(log.texts("test"),
                  (std::vector<std::string>{"cannot decode click_btn.mp3", "cannot decode bg.mp3"}));
        EXPECT_EQ(log.count(), 2u) << log.all();
    }
    // A refused play leaves nothing behind: no effect in the list and no music state.
    EXPECT_TRUE(engine().getPlayingEffects().empty());
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());

    // Without a backend the engine still hands out ids, since play() would fail on a 0. They must
    // also come after those given before the refusal.
    engine().setBackend(nullptr);
    play();
    play();
    EXPECT_EQ(std::set<unsigned>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_FALSE(engine().isEffectPlaying(second)) << "a new backend ends the old one's effects";
}

TEST_F(AudioEngineTest, PlayingEffectsUntilStoppedOrReportedFinished) {
    unsigned once = engine().playEffect("click_btn.mp3");
    unsigned looping = engine().playEffect("loop.mp3", AudioLoop::Forever);
    unsigned third = engine().playEffect("other.mp3");
    // The ids are listed in the order the effects were started, and removing one keeps the order
    // of the rest.
    EXPECT_EQ(engine().getPlayingEffects(), (std::vector<unsigned>{once, looping, third}));
    // Nothing tells the recording backend that a one-shot effect ended.
    m_now = 1000;
    // The engine does not work out an end from the clock. An effect leaves the list when it is
    // stopped, when all are stopped or when the backend reports it finished.
    EXPECT_TRUE(engine().isEffectPlaying(once));

    engine().stopEffect(looping);
    EXPECT_EQ(engine().getPlayingEffects(), (std::vector<unsigned>{once, third}));
    engine().markEffectFinished(once);
    EXPECT_EQ(engine().getPlayingEffects(), (std::vector<unsigned>{third}));
    engine().stopAllEffects();
    EXPECT_TRUE(engine().getPlayingEffects().empty());
    EXPECT_FALSE(engine().isEffectPlaying(third));
}

TEST_F(AudioEngineTest, FinishReportedDuringThePlayCallIsKept) {
    engine().setBackend(std::make_unique<InstantBackend>());
    unsigned id = engine().playEffect("click_btn.mp3");
    // The play succeeded, so it still gets an id, although the sound is already over. If the
    // engine listed the effect only after the backend returned, it would stay listed for good, as
    // no second report comes.
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(engine().isEffectPlaying(id));
    EXPECT_TRUE(engine().getPlayingEffects().empty());
}

TEST_F(AudioEngineTest, StoppingAnIdThatDoesNotPlayIsHarmless) {
    unsigned kept = engine().playEffect("loop.mp3", AudioLoop::Forever);
    unsigned stopped = engine().playEffect("click_btn.mp3");
    engine().stopEffect(stopped);
    // Drops the plays and the first stop, so the records below come only from the stops that have
    // nothing to stop.
    m_recorder->clear();

    LogCapture log;
    engine().stopEffect(stopped);
    // An id far above the latest one, so it has not been given to any effect.
    engine().stopEffect(kept + 1000);
    engine().stopEffect(0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(engine().getPlayingEffects(), std::vector<unsigned>{kept});
    // These stops still reach the backend. The id that once played is recorded with its file even
    // after it was stopped, while an id that never played and 0 have no file.
    const std::vector<std::string> expected = {
        "0 stopEffect click_btn.mp3 click_btn.mp3 " + std::to_string(stopped) + " once 1 0 1",
        "0 stopEffect - - " + std::to_string(kept + 1000) + " once 1 0 1",
        "0 stopEffect - - 0 once 1 0 1",
    };
    EXPECT_EQ(describeCalls(), expected);
}

TEST_F(AudioEngineTest, MusicPauseResumeAndStop) {
    using State = AudioEngine::MusicState;
    struct Step {
        const char* action;
        State after;
        const char* file;
    };
    // The steps run in order on one engine, each starting from the state the last one left. Pause
    // and resume without music change nothing, and repeating either is harmless. Stopping clears
    // the file name, so a later resume does not bring the music back.
    const Step steps[] = {
        {"pause", State::Stopped, ""},         {"resume", State::Stopped, ""},
        {"play bg", State::Playing, "bg.mp3"}, {"pause", State::Paused, "bg.mp3"},
        {"pause", State::Paused, "bg.mp3"},    {"resume", State::Playing, "bg.mp3"},
        {"resume", State::Playing, "bg.mp3"},  {"play other", State::Playing, "other.mp3"},
        {"pause", State::Paused, "other.mp3"}, {"stop", State::Stopped, ""},
        {"resume", State::Stopped, ""},        {"play bg", State::Playing, "bg.mp3"},
        {"stop", State::Stopped, ""},          {"stop", State::Stopped, ""},
    };
    EXPECT_EQ(engine().getBackgroundMusicState(), State::Stopped);
    for (const Step& step : steps) {
        std::string action = step.action;
        SCOPED_TRACE(action);
        // Taken before the action so that exactly one new record can be required. That also holds
        // for "play other" over playing music: the replaced track gets no stop call of its own.
        std::size_t callsBefore = m_recorder->getCalls().size();
        if (action == "pause") engine().pauseBackgroundMusic();
        if (action == "resume") engine().resumeBackgroundMusic();
        if (action == "stop") engine().stopBackgroundMusic();
        if (action == "play bg") {
            EXPECT_TRUE(engine().playBackgroundMusic("bg.mp3"));
        }
        if (action == "play other") {
            EXPECT_TRUE(engine().playBackgroundMusic("other.mp3"));
        }
        EXPECT_EQ(engine().getBackgroundMusicState(), step.after);
        EXPECT_EQ(engine().isBackgroundMusicPlaying(), step.after == State::Playing);
        EXPECT_EQ(engine().getBackgroundMusicFile(), step.file);
        EXPECT_EQ(m_recorder->getCalls().size(), callsBefore + 1) << "every call reaches the backend";
    }
}

TEST_F(AudioEngineTest, MissingFilesAreLoggedAndNothingPlays) {
    LogCapture log;
    EXPECT_EQ(engine().playEffect("missing.mp3"), 0u);
    EXPECT_EQ(engine().playEffect(""), 0u);
    EXPECT_EQ(engine().playEffect("sound"), 0u) << "a directory is not a sound";
    // One line for each failed play, in the order of the calls; the lookups below index into it.
    ASSERT_EQ(log.count(), 3u);
    EXPECT_NE(log.lines()[0].find("missing.mp3"), std::string::npos);
    // A file that cannot be found is turned away by the engine, so the backend hears nothing of
    // it.
    EXPECT_TRUE(m_recorder->getCalls().empty());
    EXPECT_TRUE(engine().getPlayingEffects().empty());

    // Music that is missing leaves no music playing, also when other music played before.
    log.clear();
    EXPECT_FALSE(engine().playBackgroundMusic("gone.mp3"));
    EXPECT_TRUE(m_recorder->getCalls().empty()) << "nothing played, so nothing to stop";
    ASSERT_TRUE(engine().playBackgroundMusic("bg.mp3"));
    // The failed play still ends the music that was on, so the backend gets two calls: the play of
    // bg.mp3 and then a stop.
    EXPECT_FALSE(engine().playBackgroundMusic("gone.mp3"));
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    EXPECT_EQ(engine().getBackgroundMusicFile(), "");
    // Both failed plays of gone.mp3 since the log was cleared; the successful play between them
    // logs nothing.
    ASSERT_EQ(log.count(), 2u);
    EXPECT_NE(log.lines()[1].find("gone.mp3"), std::string::npos);
    ASSERT_EQ(m_recorder->getCalls().size(), 2u);
    EXPECT_EQ(m_recorder->getCalls()[1].call, AudioCall::StopBackgroundMusic);
}

TEST_F(AudioEngineTest, OutOfRangeParametersAreBroughtIntoRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float pitch, pan, gain;
        float wantPitch, wantPan, wantGain;
        std::size_t logLines;
    };
    // A pitch that is not positive and finite becomes 1. Pan is clamped to -1..1, and NaN becomes
    // 0. A negative gain becomes 0, one that is not finite becomes 1, and a gain above 1 is kept.
    // Each parameter changed costs one log line: {1, -7, inf} gives pan -1 and gain 1, so two
    // lines.
    const Case cases[] = {
        {0.5f, 1.0f, 2.0f, 0.5f, 1.0f, 2.0f, 0},  {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1},
        {-2.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1}, {nan, nan, nan, 1.0f, 0.0f, 1.0f, 3},
        {1.0f, 3.0f, -1.0f, 1.0f, 1.0f, 0.0f, 2}, {1.0f, -7.0f, inf, 1.0f, -1.0f, 1.0f, 2},
        {inf, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pitch << " " << c.pan << " " << c.gain);
        m_recorder->clear();
        LogCapture log;
        // A bad parameter is corrected and does not refuse the play, so the id is never 0 here.
        EXPECT_NE(engine().playEffect("click_btn.mp3", AudioLoop::Once, c.pitch, c.pan, c.gain), 0u);
        ASSERT_EQ(m_recorder->getCalls().size(), 1u);
        const AudioCallRecord& call = m_recorder->getCalls()[0];
        EXPECT_EQ(call.pitch, c.wantPitch);
        EXPECT_EQ(call.pan, c.wantPan);
        EXPECT_EQ(call.gain, c.wantGain);
        EXPECT_EQ(log.count(), c.logLines);
    }
}

TEST_F(AudioEngineTest, JsonLinesParseWithTheDocumentedKeys) {
    // The name holds quotes, a backslash and a two-byte UTF-8 letter, so it survives only if the
    // writer escapes the first two and passes the letter through.
    fs::path odd = m_root.path() / "say \"hi\" \xC3\xA9\\.mp3";
    std::ofstream(odd, std::ios::binary) << "ID3";
    // The byte FF cannot occur in valid UTF-8, and JSON text has to be valid, so the writer must
    // replace it.
    fs::path invalid = m_root.path() / "bad\xFF.mp3";
    std::ofstream(invalid, std::ios::binary) << "ID3";

    m_now = 0.25;
    unsigned first = engine().playEffect(odd.filename().string(), AudioLoop::Forever, 2.0f, 0.5f, 0.75f);
    engine().playEffect(invalid.filename().string());
    engine().playBackgroundMusic("bg.mp3");
    engine().pauseBackgroundMusic();
    engine().resumeBackgroundMusic();
    engine().stopEffect(first);
    // An id that plays nothing, to get a stopEffect line without file and path.
    engine().stopEffect(99999);
    engine().stopAllEffects();
    engine().stopBackgroundMusic();

    const std::string text = m_recorder->toJsonLines();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), m_recorder->getCalls().size());
    // The last line ends in a line feed too, so files can be joined; getline does not turn it into
    // an extra empty line.
    ASSERT_EQ(text.back(), '\n');

    // One row per call, in the order made above. Each kind of call writes just the keys that apply
    // to it, and the comparison covers their order as well, since the parsed members keep the
    // order of the text.
    const std::vector<std::vector<std::string>> keys = {
        {"time", "call", "file", "path", "id", "loop", "pitch", "pan", "gain"},
        {"time", "call", "file", "path", "id", "loop", "pitch", "pan", "gain"},
        {"time", "call", "file", "path", "loop"},
        {"time", "call"},
        {"time", "call"},
        {"time", "call", "id", "file", "path"},
        {"time", "call", "id"},
        {"time", "call"},
        {"time", "call"},
    };
    ASSERT_EQ(lines.size(), keys.size());
    // The parsed lines are kept past the loop because the values are checked afterwards by index.
    std::vector<rapidjson::Document> documents(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        rapidjson::Document& document = documents[i];
        document.Parse(lines[i].c_str());
        ASSERT_FALSE(document.HasParseError());
        ASSERT_TRUE(document.IsObject());
        std::vector<std::string> names;
        for (const auto& member : document.GetObject())
            names.emplace_back(member.name.GetString());
        EXPECT_EQ(names, keys[i]);
        EXPECT_STREQ(document["call"].GetString(), getAudioCallName(m_recorder->getCalls()[i].call));
        EXPECT_DOUBLE_EQ(document["time"].GetDouble(), 0.25);
    }
    const rapidjson::Document& play = documents[0];
    EXPECT_EQ(std::string(play["file"].GetString()), odd.filename().string());
    EXPECT_EQ(std::string(play["path"].GetString()), odd.string());
    EXPECT_EQ(play["id"].GetUint(), first);
    EXPECT_TRUE(play["loop"].GetBool());
    EXPECT_DOUBLE_EQ(play["pitch"].GetDouble(), 2.0);
    EXPECT_DOUBLE_EQ(play["pan"].GetDouble(), 0.5);
    EXPECT_DOUBLE_EQ(play["gain"].GetDouble(), 0.75);
    // EF BF BD is U+FFFD in UTF-8, the replacement character, put in place of the single bad byte.
    EXPECT_EQ(std::string(documents[1]["file"].GetString()), "bad\xEF\xBF\xBD.mp3");
    EXPECT_FALSE(documents[1]["loop"].GetBool());
    EXPECT_TRUE(documents[2]["loop"].GetBool());
    EXPECT_EQ(documents[5]["id"].GetUint(), first);
    EXPECT_EQ(documents[6]["id"].GetUint(), 99999u);

    fs::path file = m_root.path() / "audio.jsonl";
    ASSERT_TRUE(m_recorder->writeJsonLinesToFile(file.string()));
    std::ifstream written(file, std::ios::binary);
    // Read in binary and compared byte for byte, so the file has to hold exactly the text that
    // toJsonLines returned.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()), text);

    LogCapture log;
    // A directory cannot be opened for writing, which has to give false and one log line.
    EXPECT_FALSE(m_recorder->writeJsonLinesToFile(m_root.path().string()));
    EXPECT_EQ(log.count(), 1u);
}

TEST_F(AudioEngineTest, DefaultClockIsGameTime) {
    // An empty clock function puts the recorder back on game time, which reads 0 while no director
    // exists.
    m_recorder->setClock({});
    EXPECT_EQ(RecordingAudioBackend::getGameTime(), 0.0) << "no director yet";
    {
        fw::testing::Harness harness({320, 480});
        harness.stepFrames(90);
        engine().playEffect("click_btn.mp3");
        harness.stepFrames(1);
        engine().stopAllEffects();
    }
    // The recorder belongs to the engine and not to the harness, so its records are still there
    // after the harness is gone. 90 frames give 1.5 seconds.
    ASSERT_EQ(m_recorder->getCalls().size(), 2u);
    // The harness's frame interval is a float 1/60.
    EXPECT_NEAR(m_recorder->getCalls()[0].time, 1.5, 1e-6);
    // As a float, 1/60 is off by less than 1e-9, so 91 frames drift by under 1e-7, well within the
    // tolerance.
    EXPECT_NEAR(m_recorder->getCalls()[1].time, 91.0 / 60.0, 1e-6);
}

TEST_F(AudioEngineTest, TheCallLogIsBoundedAndSaysWhatItDropped) {
    m_recorder->setCapacity(8);
    LogCapture log;
    std::vector<unsigned> ids;
    for (int i = 0; i < 20; ++i) {
        // Play number i is recorded at time i, so a record's time also tells its place in the
        // sequence.
        m_now = i;
        ids.push_back(engine().playEffect("click_btn.mp3"));
    }
    m_now = 20;
    engine().stopEffect(ids.back());
    const std::vector<AudioCallRecord>& calls = m_recorder->getCalls();
    ASSERT_FALSE(calls.empty());
    // At most 8, not exactly 8, which leaves the recorder free to drop several old records at
    // once.
    EXPECT_LE(calls.size(), 8u);
    EXPECT_EQ(calls.size() + m_recorder->getDroppedCalls(), 21u) << "every call is either kept or counted";
    EXPECT_EQ(calls.back().call, AudioCall::StopEffect);
    EXPECT_EQ(calls.back().file, "click_btn.mp3");
    // Of 21 calls made at times 0 to 20, the first one kept has a time equal to the number
    // dropped. With 8 kept, 13 are gone and the oldest left is from time 13.
    EXPECT_EQ(calls.front().time, static_cast<double>(21 - calls.size())) << "the oldest go, in order";
    EXPECT_EQ(log.count(), 1u) << "noted once: " << log.all();

    // The JSON lines open with what was dropped.
    std::istringstream lines(m_recorder->toJsonLines());
    std::string first;
    std::getline(lines, first);
    rapidjson::Document note;
    note.Parse(first.c_str());
    ASSERT_TRUE(note.IsObject()) << first;
    EXPECT_STREQ(note["call"].GetString(), "dropped");
    EXPECT_EQ(note["count"].GetUint64(), m_recorder->getDroppedCalls());
    // The note carries the time of the oldest record kept, so the lines stay in order of time.
    EXPECT_DOUBLE_EQ(note["time"].GetDouble(), calls.front().time);

    // Clearing also forgets the count of dropped calls, so no note is written and the text is
    // empty.
    m_recorder->clear();
    EXPECT_EQ(m_recorder->getDroppedCalls(), 0u);
    EXPECT_EQ(m_recorder->toJsonLines(), "");
}
