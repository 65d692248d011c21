// Game state, its persistence and the sound gate: a first start on a fresh store, the ZelkData accessors,
// ZelkLocalManager across a restart of the store, and the ZelkSoundManager switch and loop-list rules on the
// recording audio backend.

#include "support/GameHarness.h"

#include "frame/ZelkData.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkSoundManager.h"
#include "rewards/TrophyManager.h"
#include "scenes/HomeView.h"
#include "sdk/ZelkSDKManager.h"
#include "services/YinSiView.h"
#include "state/CollectionState.h"
#include "state/TrophyState.h"

#include "fw/audio/AudioEngine.h"
#include "fw/audio/RecordingAudioBackend.h"
#include "fw/scene/Node.h"
#include "fw/scene/RenderTexture.h"
#include "fw/storage/SettingsStore.h"
#include "fw/storage/SqliteDatabase.h"
#include "fw/storage/SqliteStatement.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/FaultyDisk.h"
#include "fw/testing/Harness.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using IntGetter = int (ZelkData::*)() const;
using IntSetter = void (ZelkData::*)(int);
using BoolGetter = bool (ZelkData::*)() const;
using BoolSetter = void (ZelkData::*)(bool);

// A ZelkData field as data: its name for failure messages and pointers to its accessors, called as
// (data->*field.get)(). The tests loop over a table of these instead of naming the fields.
struct IntField {
    const char* name;
    IntGetter get;
    IntSetter set;
    // The value expected at a first start. FirstStart compares against it, while the setter test
    // ignores it.
    int firstStart;
};

// Has no start value, since FirstStart expects false from all of these.
struct BoolField {
    const char* name;
    BoolGetter get;
    BoolSetter set;
};

// The field name is written once: #field makes the text and ## builds the accessor names.
// INT_FIELD(CoinNum, 0) becomes { "CoinNum", &ZelkData::getCoinNum, &ZelkData::setCoinNum, 0 }, so
// a misspelt field does not compile.
#define INT_FIELD(field, value)                                                                              \
    { #field, &ZelkData::get##field, &ZelkData::set##field, value }
#define BOOL_FIELD(field)                                                                                    \
    { #field, &ZelkData::get##field, &ZelkData::set##field }

// Kept by hand: a new int field is covered once it has an entry here, and a changed start value
// has to be changed here too, or FirstStart fails.
const IntField kIntFields[] = {
    INT_FIELD(MeiMao1, 2),     INT_FIELD(MeiMao2, 1),       INT_FIELD(MeiMao3, 1),
    INT_FIELD(MeiMao4, 1),     INT_FIELD(YanJing, 12),      INT_FIELD(YanYing, 1),
    INT_FIELD(YanXian, 1),     INT_FIELD(JieMao1, 1),       INT_FIELD(JieMao2, 1),
    INT_FIELD(JieMao3, 1),     INT_FIELD(JieMao4, 1),       INT_FIELD(SaiHong, 1),
    INT_FIELD(KouHong, 1),     INT_FIELD(XieZi, 1),         INT_FIELD(TouShi, 0),
    INT_FIELD(ErHuan, 0),      INT_FIELD(XiangLian, 0),     INT_FIELD(LianYiQun, 1),
    INT_FIELD(TouFa, 1),       INT_FIELD(ShouChi, 0),       INT_FIELD(WaZi, 0),
    INT_FIELD(ManShangYi, 1),  INT_FIELD(ManXiaYi, 1),      INT_FIELD(ManXieZi, 1),
    INT_FIELD(ManJinXiaYi, 0), INT_FIELD(ManChangXieZi, 0), INT_FIELD(ManTouFa, 1),
    INT_FIELD(ManShouChi, 0),  INT_FIELD(ManTouShi, 0),     INT_FIELD(GirlNum, 1),
    INT_FIELD(ManNum, 1),      INT_FIELD(CoinNum, 0),       INT_FIELD(RewardVideoStepNum, 0),
};

const BoolField kBoolFields[] = {
    BOOL_FIELD(ISAPPQUEST),      BOOL_FIELD(FirstHome),       BOOL_FIELD(BannerVisible),
    BOOL_FIELD(BannerSuccess),   BOOL_FIELD(BannerClose),     BOOL_FIELD(IsDressUpAdShown),
    BOOL_FIELD(IsMakeUpAdShown), BOOL_FIELD(IsPrinceAdShown), BOOL_FIELD(RewardVideoSuccess),
};

#undef INT_FIELD
#undef BOOL_FIELD

// The state singletons outlive a test, so they are dropped both before and after it: before, in
// case an earlier test left some, and after, so that nothing set here reaches a later one. The
// next getInstance() then builds fresh state.
class GameState : public ::testing::Test {
protected:
    static void destroyState() {
        ZelkData::destroyInstance();
        TrophyState::destroyInstance();
        CollectionState::destroyInstance();
    }

    void SetUp() override { destroyState(); }
    void TearDown() override {
        destroyState();
        // The store is shared in the same way. Tests open it on a temporary directory of their
        // own, and left open it would carry over into the next test.
        fw::SettingsStore::getInstance().close();
    }
};

} // namespace

TEST(FirstStart, AFreshStorePlaysAsAFirstStart) {
    // The consent is not given, so the game waits at the question, and the checks of ZelkData run
    // before any scene has been played.
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    ZelkData* data = ZelkData::getInstance();
    // The starter look that the scenes dress the girl and the prince in until the player chooses, nothing
    // earned, no ad shown, no banner, no video ready, the home scene not visited yet.
    for (const IntField& field : kIntFields)
        EXPECT_EQ((data->*field.get)(), field.firstStart) << field.name;
    for (const BoolField& field : kBoolFields)
        EXPECT_FALSE((data->*field.get)()) << field.name;
    EXPECT_EQ(data->getSaveFace(), nullptr) << "no made-up face yet";
    EXPECT_EQ(data->getOpenLock(), nullptr);

    // Agreeing leads through the logo to the home scene; its first visit starts the music and asks for the
    // banner, which shows only once the host has one.
    game.stepSeconds(0.6);
    ASSERT_TRUE(game.tapNode("di/agree"));
    game.stepSeconds(3.2);
    // dynamic_cast gives null for another scene's node, so this settles which scene is up before
    // its music and banner are checked.
    ASSERT_NE(dynamic_cast<HomeView*>(ZelkMainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_EQ(fw::AudioEngine::getInstance().getBackgroundMusicState(), fw::AudioEngine::MusicState::Playing);
    EXPECT_EQ(game.countHostCalls("showBanner"), 1);
    fw::Node* strip = game.findNode("banner_bg");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isVisible());
    game.deliverBannerSuccess();
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FALSE(ZelkSDKManager::isRewardVideoLoader()) << "a lock tap waits for the host's first video";
}

TEST_F(GameState, EachSetterWritesOnlyItsOwnField) {
    ZelkData* data = ZelkData::getInstance();
    // Every int field gets a number of its own: 100 for MeiMao1, 101 for MeiMao2, up to 132 for
    // RewardVideoStepNum. All are written before the first is read, so two accessors sharing a
    // member would show the later number in the earlier field.
    int value = 100;
    for (const IntField& field : kIntFields)
        (data->*field.set)(value++);
    value = 100;
    for (const IntField& field : kIntFields)
        EXPECT_EQ((data->*field.get)(), value++) << field.name;

    // A bool has too few values for that, so one field at a time is true while the whole table is
    // read. Comparing addresses, &other == &field, expects true for that entry alone, and it is
    // reset before the next turn.
    for (const BoolField& field : kBoolFields) {
        (data->*field.set)(true);
        for (const BoolField& other : kBoolFields)
            EXPECT_EQ((data->*other.get)(), &other == &field) << field.name << " then " << other.name;
        (data->*field.set)(false);
    }
}

TEST_F(GameState, SaveFaceHoldsOneReferenceAndOpenLockNone) {
    // Declared first so that it is destroyed last, after the textures and the node held by the
    // RefPtrs below.
    fw::testing::Harness harness(fw::Size(64, 64));
    ZelkData* data = ZelkData::getInstance();
    fw::RefPtr<fw::RenderTexture> first(fw::RenderTexture::create(8, 8));
    fw::RefPtr<fw::RenderTexture> second(fw::RenderTexture::create(8, 8));
    ASSERT_TRUE(first && second);
    // The RefPtr already holds the texture, so the counts are compared with this base and not with
    // fixed numbers.
    const unsigned base = first->getReferenceCount();

    data->setSaveFace(first.get());
    EXPECT_EQ(data->getSaveFace(), first.get());
    EXPECT_EQ(first->getReferenceCount(), base + 1);
    // The count must end at base + 1: base + 2 would leak a reference, and base would leave
    // ZelkData with a picture it does not hold.
    data->setSaveFace(first.get());
    EXPECT_EQ(first->getReferenceCount(), base + 1) << "setting the same picture again keeps one reference";
    data->setSaveFace(second.get());
    EXPECT_EQ(first->getReferenceCount(), base) << "the previous picture is released";
    EXPECT_EQ(second->getReferenceCount(), base + 1);
    // Null lets the picture go, which also leaves ZelkData without a texture when the harness is
    // destroyed.
    data->setSaveFace(nullptr);
    EXPECT_EQ(second->getReferenceCount(), base);

    fw::RefPtr<fw::Node> lock(fw::Node::create());
    const unsigned lockBase = lock->getReferenceCount();
    // The count stays as it was, so ZelkData just borrows the node: whoever sets it has to keep it
    // alive for as long as it may be read.
    data->setOpenLock(lock.get());
    EXPECT_EQ(data->getOpenLock(), lock.get());
    EXPECT_EQ(lock->getReferenceCount(), lockBase);
}

TEST_F(GameState, CoinsAndRewardStepsSurviveARestartOtherFieldsDoNot) {
    fw::testing::TemporaryDirectory dir("game-state");
    ASSERT_TRUE(dir.isValid());
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    ASSERT_TRUE(store.open(dir.path().string()));

    // Reading an empty store has to leave 0 in both fields, the values of a first start.
    ZelkLocalManager::getInstance()->onReadLocal();
    EXPECT_EQ(ZelkData::getInstance()->getCoinNum(), 0) << "nothing stored yet";
    EXPECT_EQ(ZelkData::getInstance()->getRewardVideoStepNum(), 0);

    ZelkData::getInstance()->setCoinNum(37);
    ZelkData::getInstance()->setRewardVideoStepNum(4);
    ZelkData::getInstance()->setGirlNum(3);
    // Replaces 37 before anything is written, so the single write afterwards has to store the
    // latest value, 38.
    ZelkData::getInstance()->setCoinNum(38);
    EXPECT_FALSE(store.hasKey("coin")) << "setters persist nothing";
    ZelkLocalManager::getInstance()->onWriteLocal();

    store.close();
    // Without this the values would still be in memory and reading them back would prove nothing.
    // Closing, dropping the instance and opening the same directory again together play a restart.
    ZelkData::destroyInstance();
    ASSERT_TRUE(store.open(dir.path().string()));
    ZelkLocalManager::getInstance()->onReadLocal();
    EXPECT_EQ(ZelkData::getInstance()->getCoinNum(), 38);
    EXPECT_EQ(ZelkData::getInstance()->getRewardVideoStepNum(), 4);
    EXPECT_EQ(ZelkData::getInstance()->getGirlNum(), 1) << "the girl choice is not persisted";
    // Asking the store directly pins the key names, since renaming one would lose the progress
    // saved under it. The fallback -1 differs from both values, so a missing key fails.
    EXPECT_EQ(store.getIntegerForKey("coin", -1), 38);
    EXPECT_EQ(store.getIntegerForKey("rewardVideoStepNum", -1), 4);
}

TEST_F(GameState, StoredValuesAreTakenWithoutRangeChecks) {
    fw::testing::TemporaryDirectory dir("game-state");
    ASSERT_TRUE(dir.isValid());
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    ASSERT_TRUE(store.open(dir.path().string()));
    // Written past ZelkData, straight into the store. Code that uses these fields can therefore
    // meet a negative or a very large number after a read.
    ASSERT_TRUE(store.setIntegerForKey("coin", -12));
    ASSERT_TRUE(store.setIntegerForKey("rewardVideoStepNum", 1000000));
    ZelkLocalManager::getInstance()->onReadLocal();
    EXPECT_EQ(ZelkData::getInstance()->getCoinNum(), -12);
    EXPECT_EQ(ZelkData::getInstance()->getRewardVideoStepNum(), 1000000);
}

// Only the values that differ from what was read or last written go to the store; a value changed back is
// written too.
TEST_F(GameState, EveryWriteStoresTheWholeSet) {
    fw::testing::TemporaryDirectory dir("game-state");
    ASSERT_TRUE(dir.isValid());
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    ASSERT_TRUE(store.open(dir.path().string()));
    // Stored before the read, so that the state starts from a value that is not a default and the
    // later writes have something to preserve.
    ASSERT_TRUE(store.setIntegerForKey("trophy1x", 40));
    ZelkLocalManager* local = ZelkLocalManager::getInstance();
    local->onReadLocal();
    ASSERT_EQ(TrophyState::getInstance()->getTrophyX(1), 40);

    ZelkData::getInstance()->setCoinNum(5);
    // x stays at the stored 40 and y alone becomes 7. Trophy numbers start at 1, as in the key
    // trophy1y, but the collect list is indexed from 0: at(2) is stored as collection3.
    TrophyState::getInstance()->setTrophyPosition(1, 40, 7);
    CollectionState::getInstance()->getCollectList().at(2).found = true;
    local->onWriteLocal();
    EXPECT_EQ(store.getIntegerForKey("coin", -1), 5);
    EXPECT_EQ(store.getIntegerForKey("trophy1y", -1), 7);
    EXPECT_TRUE(store.getBoolForKey("collection3", false));
    EXPECT_EQ(store.getIntegerForKey("trophy1x", -1), 40);
    // The values that did not change are written too, at their defaults.
    for (const char* unchanged :
         {"rewardVideoStepNum", "trophy", "trophy2x", "trophy5y", "collection1", "collection12"})
        EXPECT_TRUE(store.hasKey(unchanged)) << unchanged;

    // Back to the start values. A write that left out defaults would keep the old 5 and true in
    // the store.
    ZelkData::getInstance()->setCoinNum(0);
    CollectionState::getInstance()->getCollectList().at(2).found = false;
    local->onWriteLocal();
    // The fallbacks, -1 here and true below, differ from the expected values, so a key that was
    // removed instead of rewritten would fail.
    EXPECT_EQ(store.getIntegerForKey("coin", -1), 0);
    EXPECT_FALSE(store.getBoolForKey("collection3", true));
}

namespace {

// What the store file holds under `key`, read on a connection of its own.
std::string storedOnDisk(const std::string& dataDirectory, const char* key) {
    // A separate connection sees what is committed to the file, not what the game still holds in
    // memory. Read-only access means that an absent file is reported and not created. The three
    // failure texts differ, so a failed comparison shows how far the read got.
    fw::SqliteDatabase database;
    if (database.open(dataDirectory + "/settings.sqlite", fw::SqliteDatabase::Access::ReadOnly) != SQLITE_OK)
        return "no store";
    fw::SqliteStatement statement;
    if (statement.prepare(database, "SELECT value FROM settings WHERE key = ?1") != SQLITE_OK)
        return "no table";
    statement.bindText(1, key);
    return statement.step() == SQLITE_ROW ? statement.getColumnText(0) : "missing";
}

} // namespace

// Another process holding the store's write lock neither freezes the game while it saves its state nor makes
// it lose that state: the state is written once the lock is free, at the latest when the app is paused.
TEST(GameProgress, SavingWhileAnotherProcessHoldsTheLockDoesNotWaitAndIsStoredAtPause) {
    GameHarness game;
    game.stepFrames(2);
    fw::SqliteDatabase other;
    ASSERT_EQ(other.open(game.getDataDirectory() + "/settings.sqlite"), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, while a plain BEGIN would put that off until
    // the first write. Reading stays possible, which the storedOnDisk call made under the lock
    // depends on.
    ASSERT_EQ(other.execute("BEGIN IMMEDIATE"), SQLITE_OK);

    ZelkData::getInstance()->setCoinNum(38);
    TrophyManager::getInstance()->setOpenTrophy(2);
    // steady_clock does not jump when the system time is set. The limit is a quarter of the busy
    // timeout: with a timeout of 1000 ms that is 250 ms, so waiting out the lock for a single key
    // already fails.
    const auto start = std::chrono::steady_clock::now();
    ZelkLocalManager::getInstance()->onWriteLocal();
    const auto waited = std::chrono::steady_clock::now() - start;
    // A frame is 16 ms; the lock's own timeout is a second for each key.
    EXPECT_LT(waited, std::chrono::milliseconds(fw::SettingsStore::kBusyTimeoutMilliseconds / 4))
        << "the main thread waited for the lock";
    // Lets the game run on under the lock; the coin must still be absent from the file, which
    // shows that the lock really held the write back.
    game.stepFrames(2);
    EXPECT_EQ(storedOnDisk(game.getDataDirectory(), "coin"), "missing");

    // Gives up the lock and changes nothing, so whatever the file holds afterwards came from the
    // game.
    ASSERT_EQ(other.execute("ROLLBACK"), SQLITE_OK);
    other.close();
    // No second onWriteLocal is called: going to the background has to write the state that was
    // held back.
    game.background();
    EXPECT_EQ(storedOnDisk(game.getDataDirectory(), "coin"), "38");
    EXPECT_EQ(storedOnDisk(game.getDataDirectory(), "trophy"), "2");
}

// A full disk at start-up does not hide the progress: the consent is remembered, the trophies are there, and
// the state reaches the file once space returns.
TEST(GameProgress, AFullDiskAtStartUpShowsTheStoredProgress) {
    // Declared before the harness, so it outlives the game and the reference captured by the
    // lambda stays valid.
    fw::testing::FaultyDisk disk;
    GameHarnessOptions options;
    // The order inside matters: the progress is written and the store closed while the disk still
    // works, and then the fault is set, so the boot finds stored data on a full disk.
    options.beforeBoot = [&disk](fw::SettingsStore& store) {
        store.setIntegerForKey("trophy", 3);
        store.setIntegerForKey("coin", 12);
        store.close();
        disk.setFault(fw::testing::FaultyDisk::Fault::Full);
    };
    GameHarness game(options);
    game.stepFrames(2);
    // Guards the test itself: had no write been refused, the boot would not have met the full disk
    // and the checks below would prove nothing.
    EXPECT_GT(disk.getRefusedCount(), 0) << "the fault was not met";
    EXPECT_TRUE(game.settings().isOpen());
    ZelkMainLayer* main = ZelkMainLayer::getInstance();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(dynamic_cast<YinSiView*>(main->getUINode()), nullptr) << "the consent is asked again";
    EXPECT_EQ(TrophyManager::getInstance()->getOpenTrophy(), 3);
    EXPECT_EQ(ZelkData::getInstance()->getCoinNum(), 12);

    // 4 replaces the stored 3 while the disk is still full, so the first background() cannot save
    // it. Once the fault is lifted, the game must still have the value after foreground() and
    // store it by the next pause.
    TrophyManager::getInstance()->setOpenTrophy(4);
    ZelkLocalManager::getInstance()->onWriteLocal();
    game.background();
    disk.setFault(fw::testing::FaultyDisk::Fault::None);
    game.foreground();
    game.stepFrames(2);
    game.background();
    EXPECT_EQ(storedOnDisk(game.getDataDirectory(), "trophy"), "4");
    EXPECT_EQ(storedOnDisk(game.getDataDirectory(), "coin"), "12");
}

namespace {

// The sound manager on a fresh recording backend, with the effect files it names present in a content root.
class SoundGate : public ::testing::Test {
protected:
    void SetUp() override {
        // When an ASSERT fails in SetUp, gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(m_content.isValid());
        for (const char* name :
             {"loop_a.mp3", "loop_b.mp3", "shot.mp3", "click_btn.mp3", "doudou.mp3", "sound/bg.mp3"})
            ASSERT_TRUE(m_content.writeFile(name, "ID3"));

        // The engine takes ownership of the backend, so the raw pointer is read before the move.
        // It is good until TearDown sets the backend to null.
        auto backend = std::make_unique<fw::RecordingAudioBackend>();
        m_backend = backend.get();
        fw::AudioEngine::getInstance().setBackend(std::move(backend));
        // Any earlier manager is dropped, so the one that the test's first sound() creates begins
        // with the sound on and no loops listed.
        ZelkSoundManager::destroyInstance();
    }
    void TearDown() override {
        // The manager goes before the backend, so it does not outlive the backend its loops were
        // played on.
        ZelkSoundManager::destroyInstance();
        fw::AudioEngine::getInstance().setBackend(nullptr);
    }

    // Copies the records of one kind in call order, so a result kept by a test does not change
    // when later calls are recorded.
    [[nodiscard]] std::vector<fw::AudioCallRecord> callsOf(fw::AudioCall call) const {
        std::vector<fw::AudioCallRecord> out;
        for (const fw::AudioCallRecord& record : m_backend->getCalls())
            if (record.call == call) out.push_back(record);
        return out;
    }
    [[nodiscard]] static bool isPlaying(unsigned id) {
        return fw::AudioEngine::getInstance().isEffectPlaying(id);
    }

    ZelkSoundManager* sound() const { return ZelkSoundManager::getInstance(); }

    // Members are built in declaration order: the content root takes its path from m_content, so
    // m_content has to come first. It is also destroyed after the content root.
    fw::testing::TemporaryDirectory m_content{"game-state"};
    fw::testing::ContentRootScope m_contentRoot{m_content.path().string()};
    fw::RecordingAudioBackend* m_backend = nullptr;
};

} // namespace

TEST_F(SoundGate, EffectsPlayOnceWithNeutralParametersLoopsForever) {
    EXPECT_TRUE(sound()->getSoundOn());
    sound()->onPlayEffect("shot.mp3");
    sound()->playClickTool();
    sound()->playClickToolDouDou();
    sound()->onPlayLoopEffect("loop_a.mp3");

    // Files and records are compared by index, so the order of the calls above matters: the loop
    // is the fourth play, which is why i == 3 expects Forever.
    const std::vector<fw::AudioCallRecord> plays = callsOf(fw::AudioCall::PlayEffect);
    ASSERT_EQ(plays.size(), 4u);
    const char* files[] = {"shot.mp3", "click_btn.mp3", "doudou.mp3", "loop_a.mp3"};
    for (std::size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(plays[i].file, files[i]);
        EXPECT_EQ(plays[i].loop, i == 3 ? fw::AudioLoop::Forever : fw::AudioLoop::Once);
        EXPECT_FLOAT_EQ(plays[i].pitch, 1.0f);
        EXPECT_FLOAT_EQ(plays[i].pan, 0.0f);
        EXPECT_FLOAT_EQ(plays[i].gain, 1.0f);
    }
    // The three sounds played once are not listed. The loop's entry holds the id recorded by the
    // backend, which a later stop needs.
    ASSERT_EQ(sound()->getLoopEffects().size(), 1u);
    EXPECT_EQ(sound()->getLoopEffects()[0].name, "loop_a.mp3");
    EXPECT_EQ(sound()->getLoopEffects()[0].soundId, plays[3].id);
}

TEST_F(SoundGate, SwitchedOffNothingStartsAndNoLoopIsListed) {
    sound()->onPlayLoopEffect("loop_a.mp3");
    sound()->onStopSound();
    EXPECT_FALSE(sound()->getSoundOn());
    EXPECT_TRUE(sound()->getLoopEffects().empty()) << "switching off forgets the loops";
    EXPECT_TRUE(fw::AudioEngine::getInstance().getPlayingEffects().empty());
    // Forgets the calls that switching off caused, so the empty call list below means that the
    // four plays and the stop made while off did nothing.
    m_backend->clear();

    sound()->onPlayEffect("shot.mp3");
    sound()->playClickTool();
    sound()->playClickToolDouDou();
    sound()->onPlayLoopEffect("loop_b.mp3");
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    sound()->onStopLoopEffect("loop_b.mp3");
    EXPECT_TRUE(m_backend->getCalls().empty()) << "no play and no stop while off";

    sound()->onPlaySound();
    EXPECT_TRUE(sound()->getSoundOn());
    EXPECT_TRUE(callsOf(fw::AudioCall::PlayEffect).empty()) << "stopped loops are not restarted";
    // Shows that the switch is open again: the count of 1 is this shot alone.
    sound()->onPlayEffect("shot.mp3");
    EXPECT_EQ(callsOf(fw::AudioCall::PlayEffect).size(), 1u);
}

TEST_F(SoundGate, LoopsOfOneNameStopOnePerCallOldestFirst) {
    sound()->onPlayLoopEffect("loop_a.mp3");
    sound()->onPlayLoopEffect("loop_b.mp3");
    sound()->onPlayLoopEffect("loop_a.mp3");
    ASSERT_EQ(sound()->getLoopEffects().size(), 3u);
    // Ids tell the two loops of one name apart. The list goes from A, B, A to B, A after the first
    // stop and to B alone after the second.
    const unsigned firstA = sound()->getLoopEffects()[0].soundId;
    const unsigned b = sound()->getLoopEffects()[1].soundId;
    const unsigned secondA = sound()->getLoopEffects()[2].soundId;

    // A name built at run time: entries match by content, not by pointer.
    const std::string name = std::string("loop_") + "a.mp3";
    sound()->onStopLoopEffect(name);
    EXPECT_FALSE(isPlaying(firstA));
    EXPECT_TRUE(isPlaying(secondA));
    ASSERT_EQ(sound()->getLoopEffects().size(), 2u);
    EXPECT_EQ(sound()->getLoopEffects()[0].soundId, b);

    sound()->onStopLoopEffect(name);
    EXPECT_FALSE(isPlaying(secondA));
    EXPECT_TRUE(isPlaying(b));
    // Taken after both stops, so that the third call can be shown to add none.
    const std::size_t stops = callsOf(fw::AudioCall::StopEffect).size();
    sound()->onStopLoopEffect(name);
    EXPECT_EQ(callsOf(fw::AudioCall::StopEffect).size(), stops) << "no entry left: nothing stopped";
    ASSERT_EQ(sound()->getLoopEffects().size(), 1u);
}

TEST_F(SoundGate, StopAllEffectsKeepsTheLoopList) {
    sound()->onPlayLoopEffect("loop_a.mp3");
    sound()->onPlayEffect("shot.mp3");
    // Copied now because the entry is gone by the time the id is compared.
    const unsigned loopId = sound()->getLoopEffects().at(0).soundId;
    // Silences the engine but leaves the list alone, so an entry can name a loop that no longer
    // plays.
    sound()->onStopAllEffect();
    EXPECT_TRUE(fw::AudioEngine::getInstance().getPlayingEffects().empty());
    ASSERT_EQ(sound()->getLoopEffects().size(), 1u);
    EXPECT_TRUE(sound()->getSoundOn());

    // The entry still has to be cleared by name. The single StopEffect recorded in this test comes
    // from here, so stopping all effects is not recorded as stops of single ones.
    sound()->onStopLoopEffect("loop_a.mp3");
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    const std::vector<fw::AudioCallRecord> stops = callsOf(fw::AudioCall::StopEffect);
    ASSERT_EQ(stops.size(), 1u) << "the id that no longer plays is still stopped";
    EXPECT_EQ(stops[0].id, loopId);
}

TEST_F(SoundGate, MusicPausesWithTheSwitchAndResumes) {
    fw::AudioEngine& engine = fw::AudioEngine::getInstance();
    sound()->onPlayBgSound("sound/bg.mp3");
    EXPECT_EQ(engine.getBackgroundMusicState(), fw::AudioEngine::MusicState::Playing);
    EXPECT_EQ(engine.getBackgroundMusicFile(), "sound/bg.mp3");
    // Unlike the loops, which are forgotten, music is paused, so switching on can continue it
    // without being given the file again.
    sound()->onStopSound();
    EXPECT_EQ(engine.getBackgroundMusicState(), fw::AudioEngine::MusicState::Paused);
    sound()->onPlaySound();
    EXPECT_EQ(engine.getBackgroundMusicState(), fw::AudioEngine::MusicState::Playing);
    EXPECT_EQ(callsOf(fw::AudioCall::PlayBackgroundMusic).size(), 1u) << "resumed, not restarted";
    EXPECT_EQ(callsOf(fw::AudioCall::ResumeBackgroundMusic).size(), 1u);
}

TEST_F(SoundGate, MusicStartedWhileOffIsHeldUntilTheSoundComesOn) {
    fw::AudioEngine& engine = fw::AudioEngine::getInstance();
    sound()->onStopSound();
    sound()->onPlayBgSound("sound/bg.mp3");
    EXPECT_NE(engine.getBackgroundMusicState(), fw::AudioEngine::MusicState::Playing);
    const std::vector<fw::AudioCallRecord>& calls = m_backend->getCalls();
    // size() - 2 is unsigned and would wrap round on a shorter list.
    ASSERT_GE(calls.size(), 2u);
    // The music is started and paused at once instead of being refused, so onPlaySound has
    // something to resume.
    EXPECT_EQ(calls[calls.size() - 2].call, fw::AudioCall::PlayBackgroundMusic);
    EXPECT_EQ(calls.back().call, fw::AudioCall::PauseBackgroundMusic);
    EXPECT_FALSE(calls[calls.size() - 2].loop == fw::AudioLoop::Once) << "music loops";

    sound()->onPlaySound();
    EXPECT_EQ(engine.getBackgroundMusicState(), fw::AudioEngine::MusicState::Playing);
}
