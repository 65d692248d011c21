// The settings store's writes when the disk is full or another process holds the lock, and from several
// threads: the store's own writer thread, batches of one thread and sets of others.

#include "framework/test_settings_support.h"
#include "fw/testing/FaultyDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace fw;
using namespace fw::settings_test;
using fw::testing::FaultyDisk;
namespace fs = std::filesystem;

namespace {

// Long enough for any write here, short enough for a test that fails to end soon.
constexpr std::chrono::milliseconds kWait{5000};

std::vector<std::string> storedValue(const fs::path& file, const std::string& key) {
    const std::string sql = "SELECT value FROM settings WHERE key = '" + key + "'";
    return queryColumn(file, sql.c_str());
}

} // namespace

// A batch is one thread's: a set from another thread while it is open is not folded into it (where it would
// be reported saved before it is, and lost with the batch), but saved on its own once the batch has ended.
TEST_F(SettingsStoreTest, ASetFromAnotherThreadIsSavedOnItsOwnNotInAnOpenBatch) {
    ASSERT_TRUE(store().open(m_dir.path().string()));
    std::atomic<bool> reported{false};
    std::vector<std::string> onDiskWhenReported;
    std::thread other;
    {
        SettingsStore::Batch batch(store());
        ASSERT_TRUE(store().setIntegerForKey("coin", 1));
        other = std::thread([&] {
            reported = store().setIntegerForKey("trophy", 2);
            if (reported) onDiskWhenReported = storedValue(storeFile(), "trophy");
        });
        // Long enough for the other set to have joined the batch, had it been able to.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(storedValue(storeFile(), "trophy").empty())
            << "the other thread's set is not in the batch";
    }
    other.join();
    ASSERT_TRUE(reported);
    EXPECT_EQ(onDiskWhenReported, std::vector<std::string>{"2"}) << "reported saved before it was on disk";
    EXPECT_EQ(storedValue(storeFile(), "coin"), std::vector<std::string>{"1"});
}

// A full or failing disk does not hide the store: it is read, and written once it can be.
TEST_F(SettingsStoreTest, AStoreOnAFullDiskIsReadAndWrittenOnceSpaceReturns) {
    for (FaultyDisk::Fault fault : {FaultyDisk::Fault::Full, FaultyDisk::Fault::IoError}) {
        SCOPED_TRACE(fault == FaultyDisk::Fault::Full ? "full" : "I/O error");
        fs::remove_all(m_dir.path());
        ASSERT_TRUE(store().open(m_dir.path().string()));
        ASSERT_TRUE(store().setIntegerForKey("trophy", 3));
        ASSERT_TRUE(store().setBoolForKey("yinsi_agree", true));
        store().close();

        FaultyDisk disk;
        disk.setFault(fault);
        LogCapture log;
        ASSERT_TRUE(store().open(m_dir.path().string())) << log.all();
        EXPECT_GT(disk.getRefusedCount(), 0) << "the fault was not met";
        EXPECT_TRUE(store().isReadOnly());
        EXPECT_EQ(store().getIntegerForKey("trophy", 0), 3);
        EXPECT_TRUE(store().getBoolForKey("yinsi_agree", false));
        EXPECT_TRUE(corruptFiles().empty());
        EXPECT_TRUE(log.contains("writes are tried again later")) << log.all();

        store().post(SettingsStore::Changes().setInteger("trophy", 4));
        EXPECT_EQ(store().getIntegerForKey("trophy", 0), 4) << "a posted value reads back at once";
        EXPECT_FALSE(store().flush(kWait));
        EXPECT_EQ(store().getPendingCount(), 1u);
        disk.setFault(FaultyDisk::Fault::None);
        EXPECT_TRUE(store().flush(kWait)) << log.all();
        EXPECT_FALSE(store().isReadOnly());
        EXPECT_EQ(storedValue(storeFile(), "trophy"), std::vector<std::string>{"4"});
        reopen();
        EXPECT_EQ(store().getIntegerForKey("trophy", 0), 4);
        EXPECT_TRUE(store().getBoolForKey("yinsi_agree", false));
        store().close();
    }
}

// A write that meets a full or failing disk in the middle of play is kept, and written at the next change or
// at the next flush (the app's pause) once the disk takes it.
TEST_F(SettingsStoreTest, AFailedWriteIsKeptAndWrittenAgain) {
    enum class Retry { NextChange, Flush };
    for (Retry retry : {Retry::NextChange, Retry::Flush}) {
        for (FaultyDisk::Fault fault : {FaultyDisk::Fault::Full, FaultyDisk::Fault::IoError}) {
            SCOPED_TRACE(std::string(retry == Retry::NextChange ? "next change, " : "flush, ") +
                         (fault == FaultyDisk::Fault::Full ? "full" : "I/O error"));
            fs::remove_all(m_dir.path());
            FaultyDisk disk;
            ASSERT_TRUE(store().open(m_dir.path().string()));
            ASSERT_TRUE(store().setIntegerForKey("coin", 1));

            disk.setFault(fault);
            LogCapture log;
            store().post(SettingsStore::Changes().setInteger("coin", 2).setInteger("trophy", 1));
            EXPECT_FALSE(store().flush(kWait));
            EXPECT_GT(disk.getRefusedCount(), 0);
            EXPECT_EQ(store().getPendingCount(), 2u);
            EXPECT_EQ(store().getIntegerForKey("coin", 0), 2);
            EXPECT_TRUE(log.contains("cannot save 2 settings (first: coin)")) << log.all();
            EXPECT_TRUE(log.contains("kept and written again")) << log.all();
            EXPECT_EQ(storedValue(storeFile(), "coin"), std::vector<std::string>{"1"});

            disk.setFault(FaultyDisk::Fault::None);
            if (retry == Retry::NextChange) {
                store().post(SettingsStore::Changes().setInteger("trophy", 2));
                const auto deadline = std::chrono::steady_clock::now() + kWait;
                while (store().getPendingCount() > 0 && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                EXPECT_EQ(store().getPendingCount(), 0u);
            } else {
                EXPECT_TRUE(store().flush(kWait));
            }
            EXPECT_TRUE(log.contains("saved now")) << log.all();
            EXPECT_EQ(storedValue(storeFile(), "coin"), std::vector<std::string>{"2"});
            reopen();
            EXPECT_EQ(store().getIntegerForKey("coin", 0), 2);
            EXPECT_EQ(store().getIntegerForKey("trophy", 0), retry == Retry::NextChange ? 2 : 1);
            store().close();
        }
    }
}

// Another connection holding the write lock neither holds up a post nor makes it lost; a set made after a
// post is not overwritten by it.
TEST_F(SettingsStoreTest, APostDoesNotWaitForAnotherHolderOfTheLock) {
    ASSERT_TRUE(store().open(m_dir.path().string()));
    SqliteDatabase other;
    ASSERT_EQ(other.open(storeFile().string()), SQLITE_OK);
    ASSERT_EQ(other.execute("BEGIN IMMEDIATE"), SQLITE_OK);

    SettingsStore::Changes state;
    for (int n = 1; n <= 25; ++n)
        state.setInteger("key" + std::to_string(n), n);
    const auto start = std::chrono::steady_clock::now();
    store().post(std::move(state));
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(SettingsStore::kBusyTimeoutMilliseconds / 4));
    EXPECT_EQ(store().getIntegerForKey("key25", 0), 25) << "a read does not wait for the writer either";
    EXPECT_FALSE(store().flush(std::chrono::milliseconds(100)));

    ASSERT_EQ(other.execute("ROLLBACK"), SQLITE_OK);
    other.close();
    EXPECT_TRUE(store().flush(kWait));
    EXPECT_EQ(storedValue(storeFile(), "key1"), std::vector<std::string>{"1"});
    EXPECT_EQ(storedValue(storeFile(), "key25"), std::vector<std::string>{"25"});

    store().post(SettingsStore::Changes().setInteger("key1", 100));
    ASSERT_TRUE(store().setIntegerForKey("key1", 200));
    EXPECT_TRUE(store().flush(kWait));
    reopen();
    EXPECT_EQ(store().getIntegerForKey("key1", 0), 200);
}
