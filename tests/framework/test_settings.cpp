/*
 * Runs a SettingsStore on real SQLite files and checks both what it returns and what it leaves on
 * disk, through a second connection or by comparing raw bytes. Damage tests share one path: a
 * Progress is saved, the closed store's bytes are changed, and expectSoundOpen writes them back,
 * opens the store and checks the values, the files moved aside and later writes. Durability tests
 * kill a forked child and reopen its store in the parent. The store is one shared instance, so it
 * must be closed before its files are replaced or a child is forked. Log lines are checked as part
 * of the behaviour.
 */
#include "framework/test_settings_support.h"
#include "fw/base/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace fw;
using namespace fw::settings_test;
namespace fs = std::filesystem;

TEST_F(SettingsStoreTest, ValuesOfEveryTypeSurviveCloseAndReopen) {
    // None of these directories exists yet, so open has to make the whole chain.
    fs::path nested = m_dir.path() / "not" / "yet" / "there";
    ASSERT_TRUE(store().open(nested.string()));
    EXPECT_TRUE(store().isOpen());
    EXPECT_EQ(store().getFilePath(), (nested / "settings.sqlite").string());

    // The length is given because the literal would otherwise end at its NUL. The store must keep
    // all 3 bytes.
    const std::string withNul("a\0b", 3);
    // Longer than SQLite's largest page of 65536 bytes, so the value has to spill over several
    // pages.
    const std::string longText(100000, 'x');
    ASSERT_TRUE(store().setBoolForKey("yes", true));
    ASSERT_TRUE(store().setBoolForKey("no", false));
    ASSERT_TRUE(store().setIntegerForKey("zero", 0));
    ASSERT_TRUE(store().setIntegerForKey("max", std::numeric_limits<int>::max()));
    ASSERT_TRUE(store().setIntegerForKey("min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(store().setFloatForKey("tenth", 0.1f));
    // SQLite keeps reals as doubles, which hold each float exactly, down to the smallest denormal
    // and out to infinity. That is why the values read back are compared without a tolerance.
    ASSERT_TRUE(store().setFloatForKey("tiny", std::numeric_limits<float>::denorm_min()));
    ASSERT_TRUE(store().setFloatForKey("huge", -std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(store().setStringForKey("empty", ""));
    ASSERT_TRUE(store().setStringForKey("nul", withNul));
    ASSERT_TRUE(store().setStringForKey("long", longText));
    ASSERT_TRUE(store().setStringForKey("unicode", "h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C"));
    ASSERT_TRUE(store().setIntegerForKey("changed", 1));
    // The second set must replace the row of the first; the read after the reopen expects 2.
    ASSERT_TRUE(store().setIntegerForKey("changed", 2));

    // Closing and opening again makes the reads below come from the file and not from anything the
    // open store remembers.
    store().close();
    EXPECT_FALSE(store().isOpen());
    ASSERT_TRUE(store().open(nested.string()));

    // Each default differs from the value stored, so a key that was lost or stored under the wrong
    // type cannot pass by luck.
    EXPECT_TRUE(store().getBoolForKey("yes", false));
    EXPECT_FALSE(store().getBoolForKey("no", true));
    EXPECT_EQ(store().getIntegerForKey("zero", 9), 0);
    EXPECT_EQ(store().getIntegerForKey("max", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(store().getIntegerForKey("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(store().getFloatForKey("tenth", 0.0f), 0.1f);
    EXPECT_EQ(store().getFloatForKey("tiny", 0.0f), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store().getFloatForKey("huge", 0.0f), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store().getStringForKey("empty", "default"), "");
    EXPECT_TRUE(store().hasKey("empty"));
    EXPECT_EQ(store().getStringForKey("nul", ""), withNul);
    EXPECT_EQ(store().getStringForKey("long", ""), longText);
    EXPECT_EQ(store().getStringForKey("unicode", ""), "h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C");
    EXPECT_EQ(store().getIntegerForKey("changed", 0), 2);

    // A removal has to last through a reopen just as a set does, and must leave the other rows
    // alone.
    ASSERT_TRUE(store().removeKey("zero"));
    store().close();
    ASSERT_TRUE(store().open(nested.string()));
    EXPECT_FALSE(store().hasKey("zero"));
    EXPECT_EQ(store().getIntegerForKey("zero", 9), 9);
    EXPECT_TRUE(store().hasKey("max"));
}

TEST_F(SettingsStoreTest, FileHasTheDocumentedTableAndJournal) {
    ASSERT_TRUE(store().open(m_dir.path().string()));
    ASSERT_TRUE(store().setBoolForKey("flag", true));
    ASSERT_TRUE(store().setBoolForKey("off", false));
    ASSERT_TRUE(store().setIntegerForKey("count", 3));
    ASSERT_TRUE(store().setFloatForKey("ratio", 0.5f));
    ASSERT_TRUE(store().setStringForKey("name", "anna"));

    // SQLite keeps the text of the CREATE statement, so this comparison also pins its spacing and
    // column order. A changed statement fails here even when the table works the same.
    EXPECT_EQ(queryColumn(storeFile(), "SELECT sql FROM sqlite_master WHERE type = 'table'"),
              std::vector<std::string>{
                  "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"});
    // WAL mode is recorded in the file itself, which is why a separate connection reports it.
    EXPECT_EQ(queryColumn(storeFile(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // The value column has no declared type, so SQLite converts nothing and typeof shows what was
    // bound. Bools go in as the integers 1 and 0 and are told from ints only by the type column.
    EXPECT_EQ(queryColumn(storeFile(),
                          "SELECT key || ' ' || type || ' ' || typeof(value) || ' ' || value FROM settings "
                          "ORDER BY key"),
              (std::vector<std::string>{"count int integer 3", "flag bool integer 1", "name string text anna",
                                        "off bool integer 0", "ratio float real 0.5"}));
}

TEST_F(SettingsStoreTest, UnchangedSetWritesNothing) {
    ASSERT_TRUE(store().open(m_dir.path().string()));
    ASSERT_TRUE(store().setIntegerForKey("coin", 5));
    // A commit in WAL mode appends frames to this file, so its size shows whether a set wrote
    // anything. An unchanged size means that the set was answered without a write.
    fs::path wal = m_dir.path() / "settings.sqlite-wal";
    auto walSize = fs::file_size(wal);
    EXPECT_TRUE(store().setIntegerForKey("coin", 5));
    EXPECT_EQ(fs::file_size(wal), walSize);
    EXPECT_TRUE(store().setIntegerForKey("coin", 6));
    EXPECT_GT(fs::file_size(wal), walSize);
    // The same number under another type is a change.
    walSize = fs::file_size(wal);
    EXPECT_TRUE(store().setFloatForKey("coin", 6.0f));
    EXPECT_GT(fs::file_size(wal), walSize);
}

// A batch's sets reach another connection together when the outermost batch ends; a batch whose connection
// closes first keeps nothing, and leaves the next connection's sets saved one by one.
TEST_F(SettingsStoreTest, BatchSavesItsSetsTogether) {
    ASSERT_TRUE(store().open(m_dir.path().string()));
    const char* const kStored = "SELECT key FROM settings ORDER BY key";
    {
        SettingsStore::Batch outer(store());
        EXPECT_TRUE(store().setIntegerForKey("coin", 3));
        {
            // The end of the inner batch must not save anything: the query below runs after it and
            // still finds no rows. Only the end of the outer one commits.
            SettingsStore::Batch inner(store());
            EXPECT_TRUE(store().setStringForKey("name", "rose"));
        }
        EXPECT_TRUE(store().setBoolForKey("done", true));
        EXPECT_EQ(store().getStringForKey("name"), "rose") << "the batch reads its own sets";
        // The query uses its own connection, which sees committed rows only. In WAL mode it can
        // read while the batch holds its transaction open.
        EXPECT_TRUE(queryColumn(storeFile(), kStored).empty()) << "nothing shows before the batch ends";
    }
    EXPECT_EQ(queryColumn(storeFile(), kStored), (std::vector<std::string>{"coin", "done", "name"}));

    {
        SettingsStore::Batch cut(store());
        EXPECT_TRUE(store().setIntegerForKey("lost", 1));
        // Closes the connection while the batch object is still alive. Its set is dropped with the
        // connection, and its end later in this scope falls on a connection it did not start,
        // where it must not disturb the value already saved.
        reopen();
        EXPECT_FALSE(store().hasKey("lost"));
        EXPECT_TRUE(store().setIntegerForKey("kept", 2));
        EXPECT_EQ(queryColumn(storeFile(), "SELECT value FROM settings WHERE key = 'kept'"),
                  (std::vector<std::string>{"2"}))
            << "after the close, sets are saved at once";
    }
    // Opened once more after the batch has ended, to show that its end neither brought back the
    // lost key nor undid the kept one.
    reopen();
    EXPECT_FALSE(store().hasKey("lost"));
    EXPECT_EQ(store().getIntegerForKey("kept"), 2);
    EXPECT_EQ(store().getIntegerForKey("coin"), 3);
}

// A child process opens the store, sets values and dies right after the last set returned; the parent must
// find everything.
TEST_F(SettingsStoreTest, SetIsDurableWhenTheProcessDiesRightAfter) {
    // With 0 the child leaves through _exit, with SIGKILL it is stopped by the kernel. Neither way
    // runs destructors or closes the store, so only what each set had already committed can be
    // found.
    for (int signal : {0, SIGKILL}) {
        SCOPED_TRACE(signal == 0 ? "_exit(0)" : "SIGKILL");
        // A SQLite connection must not be carried across a fork, so the parent closes its own
        // first.
        store().close();
        // The key carries the signal number, so the second round cannot pass on values that the
        // first round left in the same store.
        std::string key = "coin-" + std::to_string(signal);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore& childStore = SettingsStore::getInstance();
            // The child reports by exit code and not by test assertions, which would only be
            // recorded in its own copy of the test: 3 for the open, 4 for a number, 5 for the
            // text.
            if (!childStore.open(m_dir.path().string())) _exit(3);
            for (int value = 1; value <= 20; ++value) {
                if (!childStore.setIntegerForKey(key, value)) _exit(4);
            }
            if (!childStore.setStringForKey(key + "-name", "last")) _exit(5);
            if (signal != 0) raise(signal);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (signal == 0) {
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status));
            ASSERT_EQ(WTERMSIG(status), signal);
        }
        // The journal that a dead process leaves is ordinary recovery for SQLite, so the open must
        // neither log anything nor move a file aside.
        LogCapture log;
        ASSERT_TRUE(store().open(m_dir.path().string()));
        EXPECT_EQ(store().getIntegerForKey(key, 0), 20);
        EXPECT_EQ(store().getStringForKey(key + "-name", ""), "last");
        EXPECT_TRUE(corruptFiles().empty());
        EXPECT_TRUE(log.lines().empty()) << log.all();
    }
}

TEST_F(SettingsStoreTest, UnreadableFilesAreMovedAsideAndAFreshStoreStarts) {
    // A real store with enough rows to span several pages, for the truncated cases.
    ASSERT_TRUE(store().open(m_dir.path().string()));
    for (int i = 0; i < 200; ++i) {
        // The letter follows from the row number, so key27 holds 100 times 'b'. A salvage that
        // mixed up neighbouring rows would show in the value.
        ASSERT_TRUE(store().setStringForKey("key" + std::to_string(i), std::string(100, 'a' + i % 26)));
    }
    // Closing the last connection brings the journal into the main file, so the bytes read next
    // are a complete store by themselves.
    store().close();
    const std::string validStore = readBytes(storeFile());
    ASSERT_GT(validStore.size(), 8192u);

    // A fixed seed gives the same garbage on each run.
    std::mt19937 random(7);
    std::string garbage(4096, '\0');
    for (char& byte : garbage)
        byte = static_cast<char>(random());
    // Keeps the 16 bytes by which SQLite knows its files and nothing else, so the damage is found
    // only by reading further.
    std::string badHeader = validStore.substr(0, 16) + garbage;

    // Bytes writes raw content with a false journal beside it. The next three make databases that
    // SQLite itself accepts but that do not have the store's schema, and Directory puts something
    // in the way that is no file.
    enum class Setup { Bytes, ForeignSchema, OtherColumns, ExtraTable, Directory };
    struct Case {
        const char* name;
        Setup setup;
        std::string bytes;
        // What "coin" reads afterwards: salvaged from the old store, or the default 7.
        int coin = 7;
    };
    const Case cases[] = {
        {"garbage", Setup::Bytes, garbage},
        {"text file", Setup::Bytes, "coin=5\ntrophy=3\n"},
        {"magic then garbage", Setup::Bytes, badHeader},
        {"truncated to half", Setup::Bytes, validStore.substr(0, validStore.size() / 2)},
        {"truncated to one page", Setup::Bytes, validStore.substr(0, 4096)},
        {"truncated inside the header", Setup::Bytes, validStore.substr(0, 60)},
        {"foreign schema", Setup::ForeignSchema, {}},
        {"settings table with other columns", Setup::OtherColumns, {}},
        {"settings table and another table", Setup::ExtraTable, {}, 5},
        {"directory in the way", Setup::Directory, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir.path());
        fs::create_directories(m_dir.path());
        switch (c.setup) {
        case Setup::Bytes:
            writeBytes(storeFile(), c.bytes);
            // A junk journal lies beside the junk store. It has to move along with the store,
            // since left behind it would lie next to the fresh one.
            writeBytes(m_dir.path() / "settings.sqlite-wal", "not a journal");
            break;
        case Setup::ForeignSchema:
            runSql(storeFile(), "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"
                                "INSERT INTO users(name) VALUES('anna')");
            break;
        case Setup::OtherColumns:
            // This table has no type column, so the row cannot be taken over and coin reads its
            // default of 7.
            runSql(storeFile(), "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT);"
                                "INSERT INTO settings VALUES('coin', '5')");
            break;
        case Setup::ExtraTable:
            // The settings table is right but has company. The file is still moved aside, yet its
            // rows can be read, so coin keeps its 5.
            runSql(storeFile(),
                   "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                   "INSERT INTO settings VALUES('coin', 'int', 5); CREATE TABLE other(x)");
            break;
        case Setup::Directory:
            // A directory with something in it cannot be removed by a plain rmdir, and the entry
            // inside shows later that it was moved whole.
            fs::create_directories(storeFile() / "inside");
            break;
        }
        // Read before the open, so that the moved file can be compared byte for byte. A directory
        // has no bytes to compare.
        const std::string before = c.setup == Setup::Directory ? std::string() : readBytes(storeFile());

        // The times before and after the open bracket the seconds in the moved file's name, so no
        // exact clock value is needed.
        const auto startTime = std::time(nullptr);
        LogCapture log;
        ASSERT_TRUE(store().open(m_dir.path().string()));
        const auto endTime = std::time(nullptr);
        EXPECT_TRUE(store().isOpen());
        EXPECT_EQ(store().getIntegerForKey("coin", 7), c.coin);
        // Rows salvaged from a truncated store read as they were written.
        for (int i = 0; i < 200; ++i) {
            const std::string key = "key" + std::to_string(i);
            // Text that could not be salvaged reads "none" and is allowed to be missing. Text that
            // did come through has to be right.
            const std::string value = store().getStringForKey(key, "none");
            if (value != "none") {
                EXPECT_EQ(value, std::string(100, 'a' + i % 26)) << key;
            }
        }
        EXPECT_TRUE(log.contains("moved aside")) << (log.lines().empty() ? "no log" : log.all());

        std::vector<std::string> moved = corruptFiles();
        ASSERT_FALSE(moved.empty());
        const std::string& main = moved.front();
        // The number after the prefix is parsed up to the first character that is no digit, so a
        // suffix behind the seconds does no harm.
        long long stamp = std::stoll(main.substr(std::string("settings.sqlite.corrupt-").size()));
        EXPECT_GE(stamp, static_cast<long long>(startTime));
        EXPECT_LE(stamp, static_cast<long long>(endTime));
        if (c.setup == Setup::Directory) {
            EXPECT_TRUE(fs::is_directory(m_dir.path() / main / "inside"));
        } else {
            EXPECT_EQ(readBytes(m_dir.path() / main), before);
        }
        if (c.setup == Setup::Bytes) {
            EXPECT_EQ(readBytes(m_dir.path() / (main + "-wal")), "not a journal");
        }

        // The fresh store works and is not moved aside again.
        ASSERT_TRUE(store().setIntegerForKey("coin", 11));
        reopen();
        EXPECT_EQ(store().getIntegerForKey("coin", 7), 11);
        // An unchanged list after the reopen shows that the fresh store was accepted and not moved
        // aside in its turn.
        EXPECT_EQ(corruptFiles(), moved);
    }
}

// SQLite's files beside the store that are not files (a directory, a link to one) are removed; the store
// itself is intact and stays where it is.
TEST_F(SettingsStoreTest, ACompanionThatIsNoFileIsRemovedAndTheStoreKept) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        SCOPED_TRACE(suffix);
        fs::remove_all(m_dir.path());
        fs::create_directories(m_dir.path());
        ASSERT_TRUE(store().open(m_dir.path().string()));
        ASSERT_TRUE(store().setIntegerForKey("trophy", 4));
        // A clean close removes SQLite's companion files, which frees the name for the directory
        // made below.
        store().close();
        const fs::path companion = storeFile().string() + suffix;
        // The entry inside makes the directory one that removal has to clear out recursively.
        fs::create_directories(companion / "inside");

        LogCapture log;
        ASSERT_TRUE(store().open(m_dir.path().string()));
        EXPECT_FALSE(store().isReadOnly());
        EXPECT_EQ(store().getIntegerForKey("trophy", 0), 4) << log.all();
        EXPECT_TRUE(corruptFiles().empty()) << log.all();
        EXPECT_FALSE(fs::is_directory(companion));
        EXPECT_TRUE(log.contains(std::string("settings.sqlite") + suffix + " is not a file; removed"))
            << log.all();
        // Reading the old value is not enough: the name must be free again for SQLite's own use,
        // so a set has to work and last.
        ASSERT_TRUE(store().setIntegerForKey("trophy", 5));
        reopen();
        EXPECT_EQ(store().getIntegerForKey("trophy", 0), 5);
    }
}

// A file of 0 bytes holds no store: it starts fresh, but says so, as a first start does not.
TEST_F(SettingsStoreTest, AnEmptyFileIsLoggedAndAFreshStoreStarts) {
    writeBytes(storeFile(), "");
    LogCapture log;
    ASSERT_TRUE(store().open(m_dir.path().string()));
    EXPECT_TRUE(log.contains("settings.sqlite is empty (0 bytes)")) << log.all();
    EXPECT_FALSE(store().hasKey("yinsi_agree"));
    ASSERT_TRUE(store().setBoolForKey("yinsi_agree", true));
    // From here on the file holds a real store. The reopen must be silent, which ties the message
    // to the 0 bytes and not to the path.
    log.clear();
    reopen();
    EXPECT_TRUE(store().getBoolForKey("yinsi_agree", false));
    EXPECT_TRUE(log.lines().empty()) << log.all();

    // A first start, with no file at all, logs nothing.
    fs::remove_all(m_dir.path());
    log.clear();
    ASSERT_TRUE(store().open(m_dir.path().string()));
    EXPECT_TRUE(log.lines().empty()) << log.all();
}

// Stores moved aside do not pile up: the newest few stay (newest by their time, then their number), with the
// journal that belongs to each; older ones go with all of their files, and other files are left alone.
TEST_F(SettingsStoreTest, OnlyTheNewestStoresMovedAsideAreKept) {
    const std::string base = storeFile().string() + ".corrupt-";
    // The last three share a second and differ by number. By number 10 is newer than 2, while
    // plain text order would put 1002.10 before 1002.2, so this set tells the two orders apart.
    for (const char* name : {"1000", "1001", "1002", "1002.2", "1002.10"}) {
        for (const char* suffix : {"", "-wal", "-shm"})
            writeBytes(base + name + suffix, "old");
    }
    // Shares the store's name but not the prefix of the ones moved aside, so the tidying must
    // leave it.
    writeBytes(storeFile().string() + ".backup", "mine");
    writeBytes(storeFile(), "coin=5\n");
    writeBytes(storeFile().string() + "-wal", "not a journal");
    writeBytes(storeFile().string() + "-shm", "not an index");

    LogCapture log;
    ASSERT_TRUE(store().open(m_dir.path().string()));
    ASSERT_TRUE(log.contains("moved aside")) << log.all();
    std::vector<std::string> moved = corruptFiles();
    ASSERT_FALSE(moved.empty());
    // The prefix is 24 characters long, so the search starts behind it and the first dash found
    // begins a companion's suffix. Without one, find gives npos and the whole name is taken. The
    // last name listed counts as the newest.
    const std::string newest = moved.back().substr(0, moved.back().find('-', 24));
    // Three stores remain: 1002.10, 1002.2 and the one just moved. The new one comes with its -wal
    // but without a -shm, an index that SQLite can rebuild from the journal. 1000, 1001 and plain
    // 1002 are gone with their companions.
    const std::vector<std::string> expected = {"settings.sqlite.corrupt-1002.10",
                                               "settings.sqlite.corrupt-1002.10-shm",
                                               "settings.sqlite.corrupt-1002.10-wal",
                                               "settings.sqlite.corrupt-1002.2",
                                               "settings.sqlite.corrupt-1002.2-shm",
                                               "settings.sqlite.corrupt-1002.2-wal",
                                               newest,
                                               newest + "-wal"};
    std::sort(moved.begin(), moved.end());
    std::vector<std::string> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(moved, sortedExpected) << log.all();
    EXPECT_EQ(readBytes(m_dir.path() / (newest + "-wal")), "not a journal");
    EXPECT_EQ(readBytes(storeFile().string() + ".backup"), "mine");
}

TEST_F(SettingsStoreTest, KeysAreStoredAsPlainKeys) {
    // Keys that would break out of a quoted SQL string, act as a format, or be folded together.
    // The empty key counts as a key, and the last two differ only in case and must stay apart.
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "a;b;c",
        "'); DROP TABLE settings; --",
        "\" OR 1=1 --",
        "key' OR '1'='1",
        "%s%n%d",
        "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", // Cyrillic
        "\xE9\x8D\xB5\xF0\x9F\x94\x91",     // CJK and an emoji
        "",
        "trailing space ",
        "TRAILING SPACE ",
    };
    ASSERT_TRUE(store().open(m_dir.path().string()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Each key gets its own number, so two keys that fell into one row would show as a wrong
        // value as well as a wrong count.
        ASSERT_TRUE(store().setIntegerForKey(keys[i], static_cast<int>(i) + 100)) << keys[i];
    }
    reopen();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store().getIntegerForKey(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
    }
    EXPECT_EQ(queryColumn(storeFile(), "SELECT count(*) FROM settings"),
              std::vector<std::string>{std::to_string(keys.size())});

    ASSERT_TRUE(store().removeKey("'); DROP TABLE settings; --"));
    EXPECT_FALSE(store().hasKey("'); DROP TABLE settings; --"));
    EXPECT_EQ(store().getIntegerForKey("it's", -1), 100);
    // The hostile-looking key took away one row, its own. The table still exists and holds the
    // other 11.
    EXPECT_EQ(queryColumn(storeFile(), "SELECT count(*) FROM settings"),
              std::vector<std::string>{std::to_string(keys.size() - 1)});
}

TEST_F(SettingsStoreTest, TypedReadsOfAnotherStoredType) {
    ASSERT_TRUE(store().open(m_dir.path().string()));
    ASSERT_TRUE(store().setBoolForKey("bool", true));
    ASSERT_TRUE(store().setIntegerForKey("int", -5));
    ASSERT_TRUE(store().setIntegerForKey("int0", 0));
    ASSERT_TRUE(store().setFloatForKey("float", 2.5f));
    ASSERT_TRUE(store().setStringForKey("string", "12"));

    // Each read is made with two defaults, so that a returned default shows; "D" marks the default.
    struct Row {
        const char* key;
        const char* asBool;
        const char* asInt;
        const char* asFloat;
        const char* asString;
    };
    // Bools and ints read as each other and as floats: -5 is true as a bool, and a stored true is
    // 1 as a number. A float reads only as a float, and a string only as a string, even the text
    // 12.
    const Row rows[] = {
        {"bool", "1", "1", "1", "D"},    {"int", "1", "-5", "-5", "D"},   {"int0", "0", "0", "0", "D"},
        {"float", "D", "D", "2.5", "D"}, {"string", "D", "D", "D", "12"},
    };
    // Makes short text for the comparison by cutting trailing zeros and then a bare point:
    // 2.500000 becomes 2.5 and 1.000000 becomes 1. The zeros end at the point, so 0.000000 comes
    // out as 0 and not as empty text.
    auto number = [](double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Reads once with each default. Where "D" is expected, both defaults must come back with
        // one log line per read; where a value is expected, both reads must give it without a log
        // line, so a permitted conversion is silent.
        auto expectRead = [&](const char* expected, auto read, const std::string& first,
                              const std::string& second, const char* getter) {
            LogCapture log;
            std::string withFirst = read(0);
            std::string withSecond = read(1);
            if (std::string(expected) == "D") {
                EXPECT_EQ(withFirst, first) << getter;
                EXPECT_EQ(withSecond, second) << getter;
                EXPECT_EQ(log.count(), 2u) << getter;
                EXPECT_TRUE(log.contains(std::string(row.key) + " is stored as")) << getter;
            } else {
                EXPECT_EQ(withFirst, expected) << getter;
                EXPECT_EQ(withSecond, expected) << getter;
                EXPECT_TRUE(log.lines().empty()) << getter;
            }
        };
        expectRead(
            row.asBool,
            [&](int which) { return std::string(store().getBoolForKey(row.key, which == 1) ? "1" : "0"); },
            "0", "1", "bool");
        expectRead(
            row.asInt,
            [&](int which) { return std::to_string(store().getIntegerForKey(row.key, which ? 77 : 88)); },
            "88", "77", "int");
        expectRead(
            row.asFloat,
            [&](int which) { return number(store().getFloatForKey(row.key, which ? 7.25f : 8.75f)); }, "8.75",
            "7.25", "float");
        expectRead(
            row.asString, [&](int which) { return store().getStringForKey(row.key, which ? "d2" : "d1"); },
            "d1", "d2", "string");
    }

    // A set under another type replaces the type.
    ASSERT_TRUE(store().setStringForKey("int", "now text"));
    EXPECT_EQ(store().getStringForKey("int", ""), "now text");
    LogCapture log;
    EXPECT_EQ(store().getIntegerForKey("int", 3), 3);
    EXPECT_TRUE(log.contains("int is stored as string, read as int"));
}

TEST_F(SettingsStoreTest, RowsWrittenByOthersAreReadSafely) {
    ASSERT_TRUE(store().open(m_dir.path().string()));
    // Closed while another connection writes rows that the store's own setters would not make.
    store().close();
    runSql(storeFile(), "INSERT INTO settings VALUES('big', 'int', 1099511627776);"
                        "INSERT INTO settings VALUES('wrongClass', 'int', 'abc');"
                        "INSERT INTO settings VALUES('nullValue', 'string', NULL);"
                        "INSERT INTO settings VALUES('unknownType', 'date', '2024-01-01');"
                        "INSERT INTO settings VALUES('three', 'bool', 3)");
    ASSERT_TRUE(store().open(m_dir.path().string()));

    LogCapture log;
    // 1099511627776 is 2 to the 40th and does not fit an int, so the default comes back and the
    // value is logged. The same row still reads as true, and exactly as a float because it is a
    // power of two.
    EXPECT_EQ(store().getIntegerForKey("big", 4), 4);
    EXPECT_TRUE(log.contains("big holds 1099511627776"));
    EXPECT_TRUE(store().getBoolForKey("big", false));
    EXPECT_EQ(store().getFloatForKey("big", 0.0f), 1099511627776.0f);
    // The type column says int but the value is text. The claim alone is not believed, so the
    // default is returned.
    EXPECT_EQ(store().getIntegerForKey("wrongClass", 4), 4);
    EXPECT_EQ(store().getStringForKey("nullValue", "d"), "d");
    EXPECT_EQ(store().getStringForKey("unknownType", "d"), "d");
    EXPECT_TRUE(log.contains("unknownType has an unreadable stored value"));
    EXPECT_TRUE(store().getBoolForKey("three", false));
    // A bool reads as 1 for any number that is not 0, so the stored 3 does not come through as 3.
    EXPECT_EQ(store().getIntegerForKey("three", 0), 1);
    // hasKey answers for the row being there, not for its value being readable.
    EXPECT_TRUE(store().hasKey("unknownType"));
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheirDefaultsSilently) {
    ASSERT_TRUE(store().open(m_dir.path().string()));
    LogCapture log;
    EXPECT_TRUE(store().getBoolForKey("yinsi_agree", true));
    EXPECT_FALSE(store().getBoolForKey("yinsi_agree", false));
    EXPECT_EQ(store().getIntegerForKey("coin", -3), -3);
    EXPECT_EQ(store().getFloatForKey("volume", 0.75f), 0.75f);
    EXPECT_EQ(store().getStringForKey("name", "nobody"), "nobody");
    EXPECT_FALSE(store().hasKey("coin"));
    // Removing a key that is not there counts as success, since the wanted state already holds.
    EXPECT_TRUE(store().removeKey("coin"));
    EXPECT_TRUE(log.lines().empty()) << log.all();
}

TEST_F(SettingsStoreTest, ClosedStoreReadsDefaultsAndIgnoresSets) {
    LogCapture log;
    EXPECT_FALSE(store().isOpen());
    EXPECT_EQ(store().getIntegerForKey("coin", 4), 4);
    EXPECT_TRUE(store().getBoolForKey("collection1", true));
    EXPECT_EQ(store().getStringForKey("name", "x"), "x");
    EXPECT_FALSE(store().hasKey("coin"));
    // Four calls went before: three typed reads and a hasKey. They share one line, so a game that
    // reads each frame would not flood the log.
    EXPECT_EQ(log.count(), 1u) << "reads on a closed store log once";

    EXPECT_FALSE(store().setIntegerForKey("coin", 9));
    EXPECT_FALSE(store().setStringForKey("name", "y"));
    EXPECT_FALSE(store().removeKey("name"));
    // One line for the reads above plus one for each of the two sets and the removal, because each
    // of these loses something the caller wanted kept.
    EXPECT_EQ(log.count(), 4u);
    EXPECT_TRUE(log.contains("coin (int) is not saved"));

    ASSERT_TRUE(store().open(m_dir.path().string()));
    EXPECT_FALSE(store().hasKey("coin"));

    // A data directory that cannot be made leaves the store closed; it does not throw or crash.
    writeBytes(m_dir.path() / "plain-file", "x");
    log.clear();
    // The parent of the wanted directory is a plain file, so creating it must fail. The open
    // reports that by its result and its log.
    EXPECT_FALSE(store().open(m_dir.file("plain-file/data")));
    EXPECT_FALSE(store().isOpen());
    EXPECT_TRUE(log.contains("cannot create the data directory"));
    EXPECT_FALSE(store().open(""));
    EXPECT_EQ(store().getIntegerForKey("coin", 4), 4);
}

TEST_F(SettingsStoreTest, FailedWriteLogsTheKeyAndKeepsThePreviousValue) {
    ASSERT_TRUE(store().open(m_dir.path().string()));
    ASSERT_TRUE(store().setIntegerForKey("trophy", 2));

    SqliteDatabase other;
    ASSERT_EQ(other.open(storeFile().string()), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. In WAL mode readers carry on beside it, which is why
    // the set fails while the old value can still be read.
    ASSERT_EQ(other.execute("BEGIN IMMEDIATE"), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(store().setIntegerForKey("trophy", 3));
        // A single line, so one failed set is reported once and under its own key.
        ASSERT_EQ(log.count(), 1u);
        EXPECT_TRUE(log.contains("cannot save trophy (int): database is locked")) << log.all();
        EXPECT_EQ(store().getIntegerForKey("trophy", 0), 2);
    }
    {
        // A lock is not damage: the store opens, and its trial write tells that sets may fail.
        store().close();
        LogCapture log;
        ASSERT_TRUE(store().open(m_dir.path().string()));
        EXPECT_TRUE(log.contains("a trial write failed (database is locked)")) << log.all();
        EXPECT_EQ(store().getIntegerForKey("trophy", 0), 2);
        EXPECT_TRUE(corruptFiles().empty());
    }
    // The lock has to go before the set below, which then succeeds on the connection opened while
    // the lock was held.
    ASSERT_EQ(other.execute("ROLLBACK"), SQLITE_OK);
    other.close();

    EXPECT_TRUE(store().setIntegerForKey("trophy", 3));
    reopen();
    EXPECT_EQ(store().getIntegerForKey("trophy", 0), 3);
}

TEST_F(SettingsStoreTest, NaNIsRefused) {
    ASSERT_TRUE(store().open(m_dir.path().string()));
    ASSERT_TRUE(store().setFloatForKey("ratio", 0.25f));
    LogCapture log;
    // SQLite stores a NaN as NULL, which could not be read back as a number. The set is refused
    // and the earlier value stays.
    EXPECT_FALSE(store().setFloatForKey("ratio", std::nanf("")));
    EXPECT_TRUE(log.contains("NaN"));
    EXPECT_EQ(store().getFloatForKey("ratio", 0.0f), 0.25f);
}

namespace {

// Runs `body` in a child process that cannot write `dir`: the directory and its files are made read-only, and
// a root process, which file modes do not stop, first takes the rights of "nobody". The child's exit code is
// returned; 77 when no such child could be made here.
int runWithoutWriteAccess(const fs::path& dir, const std::function<int()>& body) {
    for (const auto& entry : fs::directory_iterator(dir))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Reading and searching stay open to others as well, because the child may run as another user
    // and still has to list the directory and open its files.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // Groups go first and the user last: once the user is changed, the process has no right to
        // change its groups any more.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(77);
        // Asks the system whether the directory is really closed to writing, instead of trusting
        // the modes set above.
        if (::access(dir.c_str(), W_OK) == 0) _exit(77);
        // The body's result becomes the exit code, so it must lie between 0 and 255 and must not
        // be 77. _exit skips the destructors and exit handlers the child inherited from the test
        // process.
        _exit(body());
    }
    int status = 0;
    // A failed fork gives -1, which waitpid would take to mean any child, so the sign is tested
    // first. The modes are put back whatever happened, since the caller has to clear this
    // directory afterwards.
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    fs::permissions(dir, fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(dir))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
    // -1 cannot be an exit code, so a child that was killed or never started is told apart from a
    // failed check.
    if (!waited || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::vector<std::string> listNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorted lists can be compared before and after.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(SettingsStoreTest, StoreThatCannotBeWrittenIsReadAndKeptAsItIs) {
    enum class Setup { Store, Damaged, Missing };
    const struct {
        const char* name;
        Setup setup;
    } cases[] = {
        {"a store", Setup::Store}, {"a damaged store", Setup::Damaged}, {"no store", Setup::Missing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir.path());
        fs::create_directories(m_dir.path());
        if (c.setup == Setup::Store) {
            ASSERT_TRUE(store().open(m_dir.path().string()));
            ASSERT_TRUE(store().setIntegerForKey("coin", 5));
            ASSERT_TRUE(store().setStringForKey("name", "anna"));
            store().close();
        } else if (c.setup == Setup::Damaged) {
            writeBytes(storeFile(), "coin=5\n");
        }
        // Names and bytes are taken before the child runs, to show afterwards that opening left no
        // journal, no moved file and no changed byte.
        const std::vector<std::string> namesBefore = listNames(m_dir.path());
        const std::string bytesBefore = c.setup == Setup::Missing ? std::string() : readBytes(storeFile());

        // This body runs in the child, where a failed assertion would go unseen by the parent.
        // Each check returns its own number instead: 10 to 12 where no store can be read, 20 to 27
        // for the readable one.
        const int result = runWithoutWriteAccess(m_dir.path(), [&] {
            LogCapture log;
            const bool opened = store().open(m_dir.path().string());
            if (c.setup != Setup::Store) {
                // Without a readable store there is nothing to serve read-only, and a new one
                // cannot be made, so the open fails and the store stays closed.
                if (opened || store().isOpen()) return 10;
                if (!log.contains("progress will not be saved")) return 11;
                if (c.setup == Setup::Damaged && !log.contains("stays as it is")) return 12;
                return 0;
            }
            if (!opened || !store().isReadOnly()) return 20;
            if (!log.contains("progress will not be saved")) return 21;
            if (store().getIntegerForKey("coin", 0) != 5 || store().getStringForKey("name") != "anna")
                return 22;
            if (!store().hasKey("coin")) return 23;
            log.clear();
            // Both the set and the removal must report failure, each with a log line, and the
            // values are read again below to show that they stand.
            if (store().setIntegerForKey("coin", 6) || store().removeKey("name")) return 24;
            if (!log.contains("read-only; coin (int) is not saved") || !log.contains("name is not removed"))
                return 25;
            // A set that changes nothing needs no write.
            if (!store().setIntegerForKey("coin", 5)) return 26;
            if (store().getIntegerForKey("coin", 0) != 5) return 27;
            store().close();
            return 0;
        });
        if (result == 77) GTEST_SKIP() << "no process here is stopped by a read-only directory";
        EXPECT_EQ(result, 0) << "see the numbered checks in the child";
        // The unwritable store must not have been moved or given companions, even when it is
        // damaged.
        EXPECT_EQ(listNames(m_dir.path()), namesBefore);
        if (c.setup != Setup::Missing) {
            EXPECT_EQ(readBytes(storeFile()), bytesBefore);
        }
    }
}

namespace {

// A player's progress as the game keeps it.
struct Progress {
    std::vector<std::pair<std::string, int>> integers;
    std::vector<std::pair<std::string, bool>> flags;
    std::vector<std::pair<std::string, std::string>> texts;

    // Returns a copy, leaving the base progress for the other cases. It serves the journal cases,
    // where the journal holds a newer coin value than the main file. Without a coin entry the copy
    // is unchanged.
    [[nodiscard]] Progress withCoins(int coins) const {
        Progress copy = *this;
        for (auto& [key, value] : copy.integers) {
            if (key == "coin") value = coins;
        }
        return copy;
    }
    // Names only, for the cases in which the values may have changed but a key must still be
    // there.
    [[nodiscard]] std::vector<std::string> keys() const {
        std::vector<std::string> all;
        for (const auto& entry : integers)
            all.push_back(entry.first);
        for (const auto& entry : flags)
            all.push_back(entry.first);
        for (const auto& entry : texts)
            all.push_back(entry.first);
        return all;
    }
};

// 27 keys of all three kinds but float, few enough for the table and its index to fit one page
// each, which the damage cases depend on. Flags for cards 3, 6, 9 and 12 are false, so both values
// of a bool occur.
Progress playerProgress() {
    Progress progress;
    progress.integers = {{"coin", 1234}, {"rewardVideoStepNum", 2}, {"trophy", 3}};
    for (int trophy = 1; trophy <= 5; ++trophy) {
        progress.integers.emplace_back("trophy" + std::to_string(trophy) + "x", 100 + trophy);
        progress.integers.emplace_back("trophy" + std::to_string(trophy) + "y", 200 + trophy);
    }
    for (int card = 1; card <= 12; ++card)
        progress.flags.emplace_back("collection" + std::to_string(card), card % 3 != 0);
    progress.flags.emplace_back("yinsi_agree", true);
    progress.texts = {{"name", "anna"}};
    return progress;
}

// A failed assertion returns from this function only, and needs it to return void. The caller goes
// on.
void saveProgress(const Progress& progress) {
    SettingsStore& store = SettingsStore::getInstance();
    for (const auto& [key, value] : progress.integers)
        ASSERT_TRUE(store.setIntegerForKey(key, value)) << key;
    for (const auto& [key, value] : progress.flags)
        ASSERT_TRUE(store.setBoolForKey(key, value)) << key;
    for (const auto& [key, value] : progress.texts)
        ASSERT_TRUE(store.setStringForKey(key, value)) << key;
}

// The keys that do not read back as `progress` holds them, one per line; "" when all do.
std::string progressMismatches(const Progress& progress) {
    SettingsStore& store = SettingsStore::getInstance();
    std::string mismatches;
    for (const auto& [key, value] : progress.integers) {
        // No progress holds -999, so a missing key shows up as a mismatch.
        const int read = store.getIntegerForKey(key, -999);
        if (read != value) mismatches += key + " reads " + std::to_string(read) + "\n";
    }
    for (const auto& [key, value] : progress.flags) {
        // The default is the opposite of the expected flag, so a lost key cannot pass for a stored
        // one.
        if (store.getBoolForKey(key, !value) != value || !store.hasKey(key)) mismatches += key + "\n";
    }
    for (const auto& [key, value] : progress.texts) {
        const std::string read = store.getStringForKey(key, "?");
        if (read != value) mismatches += key + " reads " + read + "\n";
    }
    return mismatches;
}

// Overwrites in place without changing the length, so the offsets of everything behind the patch
// still hold.
void patchBytes(std::string& bytes, std::size_t offset, const std::string& patch) {
    ASSERT_LE(offset + patch.size(), bytes.size());
    bytes.replace(offset, patch.size(), patch);
}

std::size_t pageSizeOf(const std::string& file) {
    // The page size is two bytes, high byte first, at offset 16: 0x10 0x00 gives 4096. 65536 does
    // not fit and is written as 1. The unsigned casts keep a byte above 0x7f from turning
    // negative.
    const auto high = static_cast<unsigned char>(file.at(16));
    const auto low = static_cast<unsigned char>(file.at(17));
    const std::size_t size = (std::size_t{high} << 8) | low;
    return size == 1 ? 65536 : size;
}

// Where the b-tree page header of page `page` (from 1) starts in the file.
std::size_t pageHeaderOffset(const std::string& file, int page) {
    // Page 1 begins with the 100-byte file header, so its own header comes after that. With
    // 4096-byte pages, page 1 gives 100 and page 2 gives 4096.
    return static_cast<std::size_t>(page - 1) * pageSizeOf(file) + (page == 1 ? 100 : 0);
}

// Makes b-tree page `page` an empty leaf of the same kind.
void emptyPage(std::string& file, int page) {
    // The type byte is left alone and the 7 bytes after it are rewritten: no free block, no cells,
    // content starting at the page's end, no fragments. For 4096-byte pages the start is stored as
    // 0x10 0x00, while 65536 is stored as 0, hence the remainder. The old cells stay in the page,
    // merely unlisted.
    const std::size_t header = pageHeaderOffset(file, page);
    const std::size_t contentStart = pageSizeOf(file) % 65536;
    std::string fields(7, '\0');
    fields[4] = static_cast<char>(contentStart >> 8);
    fields[5] = static_cast<char>(contentStart & 0xff);
    patchBytes(file, header + 1, fields);
}

// Gives 0 when the name is not found exactly once. Callers demand more than 1, as page 1 belongs
// to the schema table.
int rootPageOf(const fs::path& file, const std::string& name) {
    const std::string sql = "SELECT rootpage FROM sqlite_master WHERE name = '" + name + "'";
    const std::vector<std::string> rows = queryColumn(file, sql.c_str());
    return rows.size() == 1 ? std::stoi(rows.front()) : 0;
}

// MovedAside: moved aside, and what is salvaged reads right; Salvaged: moved aside with every value salvaged;
// Kept: read in place; Either: kept or moved aside, values may have changed unseen.
enum class Expect { MovedAside, Salvaged, Kept, Either };

// The files of one damaged store, by the suffix after "settings.sqlite" ("" for the store itself).
struct DamagedStore {
    std::string name;
    Expect expect = Expect::MovedAside;
    // A suffix that ends in a slash asks for a directory in that place.
    std::vector<std::pair<std::string, std::string>> files;
    // What a kept store must read.
    Progress progress;
};

// Opens the damaged store: either it reads `progress` soundly (Kept), or it is moved aside once with a log
// line and an empty store starts (MovedAside). Either way writes then work and survive a reopen without a
// second move.
void expectSoundOpen(const fs::path& dir, const DamagedStore& damaged) {
    SCOPED_TRACE(damaged.name);
    SettingsStore& store = SettingsStore::getInstance();
    // The store must let go of its old files before the directory is emptied and filled with the
    // damaged ones.
    store.close();
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [suffix, bytes] : damaged.files) {
        if (suffix.back() == '/') {
            fs::create_directories(dir / (std::string(SettingsStore::kFileName) + suffix));
        } else {
            writeBytes(dir / (std::string(SettingsStore::kFileName) + suffix), bytes);
        }
    }
    auto movedAside = [&dir] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // A match at position 0 means that the name starts with the prefix.
            if (name.rfind("settings.sqlite.corrupt-", 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };

    LogCapture log;
    ASSERT_TRUE(store.open(dir.string())) << log.all();
    ASSERT_FALSE(store.isReadOnly());
    const std::vector<std::string> moved = movedAside();
    // Counts stores and not files: a store moved with its journal is one move, so names ending in
    // -wal or -shm are left out.
    std::size_t movedStores = 0;
    for (const std::string& name : moved) {
        const bool companion = name.size() > 4 && (name.compare(name.size() - 4, 4, "-wal") == 0 ||
                                                   name.compare(name.size() - 4, 4, "-shm") == 0);
        if (!companion) ++movedStores;
    }
    if (movedStores > 0) {
        EXPECT_NE(damaged.expect, Expect::Kept) << log.all();
        EXPECT_EQ(movedStores, 1u);
        EXPECT_TRUE(log.contains("moved aside")) << log.all();
        if (damaged.expect == Expect::Salvaged) {
            EXPECT_EQ(progressMismatches(damaged.progress), "") << log.all();
        } else if (damaged.expect == Expect::MovedAside) {
            // What was salvaged into the fresh store reads as it was stored.
            Progress salvaged;
            // This kind of damage may cost rows, so only the keys that came through are compared.
            // A missing key is accepted, a wrong value is not.
            for (const auto& entry : damaged.progress.integers) {
                if (store.hasKey(entry.first)) salvaged.integers.push_back(entry);
            }
            for (const auto& entry : damaged.progress.flags) {
                if (store.hasKey(entry.first)) salvaged.flags.push_back(entry);
            }
            for (const auto& entry : damaged.progress.texts) {
                if (store.hasKey(entry.first)) salvaged.texts.push_back(entry);
            }
            EXPECT_EQ(progressMismatches(salvaged), "") << log.all();
        }
    } else {
        EXPECT_NE(damaged.expect, Expect::MovedAside) << log.all();
        EXPECT_NE(damaged.expect, Expect::Salvaged) << log.all();
        if (damaged.expect == Expect::Kept) {
            EXPECT_EQ(progressMismatches(damaged.progress), "") << log.all();
        } else {
            // Bytes of a value may change unseen; but no key is lost, and none reads its default silently.
            for (const std::string& key : damaged.progress.keys()) {
                EXPECT_TRUE(store.hasKey(key)) << key;
                log.clear();
                const bool isText = key == "name";
                // A stored bool also reads as an int, so one integer read covers numbers and flags
                // alike. Reading the default is allowed only when the log names the key.
                const bool gaveDefault = isText ? store.getStringForKey(key, "?") == "?"
                                                : store.getIntegerForKey(key, -999) == -999;
                EXPECT_TRUE(!gaveDefault || log.contains(key)) << key << " read as the default silently";
            }
        }
    }

    // 777 appears in none of the damaged files, so the read after the reopen can only come from
    // this set.
    ASSERT_TRUE(store.setIntegerForKey("coin", 777));
    ASSERT_TRUE(store.setBoolForKey("yinsi_agree", true));
    ASSERT_TRUE(store.setStringForKey("written after the damage", "yes"));
    store.close();
    log.clear();
    ASSERT_TRUE(store.open(dir.string()));
    // The same list as after the first open: whichever store is now in place, kept or fresh, opens
    // without being moved.
    EXPECT_EQ(movedAside(), moved) << log.all();
    EXPECT_EQ(store.getIntegerForKey("coin", 0), 777);
    EXPECT_TRUE(store.getBoolForKey("yinsi_agree", false));
    EXPECT_EQ(store.getStringForKey("written after the damage", "no"), "yes");
    store.close();
    const fs::path file = dir / SettingsStore::kFileName;
    // Checked on the closed file through another connection. A store kept in place must be whole
    // to SQLite as well, not merely readable for the keys tried.
    EXPECT_EQ(queryColumn(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // A damaged key index could let a second row in under an existing key. The two counts differ
    // by 0 only if no key is doubled.
    EXPECT_EQ(queryColumn(file, "SELECT count(*) - count(DISTINCT key) FROM settings"),
              std::vector<std::string>{"0"});
}

} // namespace

TEST_F(SettingsStoreTest, DamagedStoresAreReadSoundlyOrMovedAsideOnce) {
    // A real store, made through the store, then damaged byte by byte.
    const Progress progress = playerProgress();
    ASSERT_TRUE(store().open(m_dir.path().string()));
    saveProgress(progress);
    // Extra rows that are deleted again below. The bytes from before the deletion supply a key
    // index that names rows the table no longer has.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(store().setIntegerForKey("gone" + std::to_string(i), i));
    store().close();
    const std::string withGoneKeys = readBytes(storeFile());
    // Deleted behind the store's back, on a closed file, so that both snapshots are complete
    // without a journal.
    runSql(storeFile(), "DELETE FROM settings WHERE key LIKE 'gone%'");
    const std::string base = readBytes(storeFile());
    // SQLite leaves a file's size alone on a delete, so pages lie at the same offsets in both
    // snapshots and one can be pasted into the other.
    ASSERT_EQ(base.size(), withGoneKeys.size());
    const std::size_t pageSize = pageSizeOf(base);
    const int pageCount = static_cast<int>(base.size() / pageSize);
    const int tablePage = rootPageOf(storeFile(), "settings");
    const int indexPage = rootPageOf(storeFile(), "sqlite_autoindex_settings_1");
    ASSERT_GT(tablePage, 1);
    ASSERT_GT(indexPage, 1);
    // The first byte of a page header gives its kind: 0x0a is a leaf of an index, 0x0d a leaf of a
    // table. Were either tree deeper, emptying its root page would not do what the cases below
    // describe.
    ASSERT_EQ(base[pageHeaderOffset(base, indexPage)], '\x0a') << "the key index fits one leaf page";
    ASSERT_EQ(base[pageHeaderOffset(base, tablePage)], '\x0d') << "the table fits one leaf page";

    // A journal as a killed process leaves it: the last set is only in the -wal file.
    ASSERT_TRUE(store().open(m_dir.path().string()));
    ASSERT_TRUE(store().setIntegerForKey("coin", 1235));
    // All three files are read while the store is open, because closing would fold the journal
    // into the main file and remove it.
    const std::string liveMain = readBytes(storeFile());
    const std::string liveWal = readBytes(m_dir.path() / "settings.sqlite-wal");
    const std::string liveShm = readBytes(m_dir.path() / "settings.sqlite-shm");
    store().close();
    // Shows that the main file has not seen the new coin value: 1235 stands in the journal alone,
    // and 1234 in the file.
    ASSERT_EQ(liveMain, base);
    constexpr std::size_t kWalHeader = 32;
    constexpr std::size_t kFrameHeader = 24;
    // A journal is a 32-byte header followed by a 24-byte header and a page for each frame; with
    // 4096-byte pages that makes 4152. The cases below compute positions from this layout.
    ASSERT_EQ(liveWal.size(), kWalHeader + kFrameHeader + pageSize) << "one frame for the one set";

    std::vector<DamagedStore> cases;
    auto addMain = [&](const std::string& name, Expect expect, const std::string& bytes) {
        cases.push_back({name, expect, {{"", bytes}}, progress});
    };
    // Works on a copy of the sound file. Patches with zero bytes are passed as strings of a given
    // length, since a plain literal would stop at the first zero.
    auto patched = [&base](std::size_t offset, const std::string& patch) {
        std::string bytes = base;
        bytes.replace(offset, patch.size(), patch);
        return bytes;
    };
    // This and the patches after it set single fields of SQLite's file header, numbers high byte
    // first. Some of these SQLite would refuse, others it might open, and the store has to notice
    // them all.
    addMain("schema format 5", Expect::MovedAside, patched(44, std::string("\0\0\0\5", 4)));
    addMain("schema format all ones", Expect::MovedAside, patched(44, "\xff\xff\xff\xff"));
    addMain("write version 3", Expect::MovedAside, patched(18, "\x03"));
    addMain("write version 255", Expect::MovedAside, patched(18, "\xff"));
    addMain("read version 3", Expect::MovedAside, patched(19, "\x03"));
    // Version 1 in both bytes is a valid file in rollback journal mode and not damage, so the
    // store must be kept.
    addMain("rollback journal versions", Expect::Kept, patched(18, "\x01\x01"));
    addMain("page size doubled", Expect::MovedAside, patched(16, std::string("\x20\x00", 2)));
    addMain("page size 1024", Expect::MovedAside, patched(16, std::string("\x04\x00", 2)));
    addMain("reserved bytes per page", Expect::MovedAside, patched(20, "\x08"));
    addMain("text encoding UTF-16", Expect::MovedAside, patched(56, std::string("\0\0\0\2", 4)));
    addMain("free list past the end", Expect::MovedAside, patched(32, std::string("\0\0\0\x63", 4)));
    addMain("free page count wrong", Expect::MovedAside, patched(36, std::string("\0\0\0\x07", 4)));
    addMain("largest root page set", Expect::MovedAside, patched(52, std::string("\0\0\0\x01", 4)));
    {
        std::string bytes = base;
        // The rows are still whole in the table page, so all values can be salvaged although
        // lookups through the index find none.
        emptyPage(bytes, indexPage);
        addMain("emptied key index", Expect::Salvaged, bytes);
        bytes = base;
        // Here the rows themselves are gone while the index still lists their keys, so no value
        // can be promised.
        emptyPage(bytes, tablePage);
        addMain("emptied table", Expect::MovedAside, bytes);
        bytes = base;
        const std::size_t indexStart = static_cast<std::size_t>(indexPage - 1) * pageSize;
        bytes.replace(indexStart, pageSize, withGoneKeys, indexStart, pageSize);
        addMain("key index naming rows that are gone", Expect::Salvaged, bytes);
        std::mt19937 random(11);
        bytes = base;
        // The page's 8 header bytes are spared, so it still looks like an index leaf and only its
        // content is nonsense. The table is untouched and every value can be salvaged.
        for (std::size_t i = indexStart + 8; i < indexStart + pageSize; ++i)
            bytes[i] = static_cast<char>(random());
        addMain("garbled key index", Expect::Salvaged, bytes);
        bytes = base;
        for (int i = 0; i < 4; ++i)
            bytes.push_back('\0');
        // The stray bytes lie behind the last whole page and harm no row, so keeping the file and
        // moving it are both accepted.
        addMain("four stray bytes at the end", Expect::Either, bytes);
        addMain("a page and a half", Expect::MovedAside, base.substr(0, pageSize * 3 / 2));
        std::string extra(pageSize, '\0');
        for (char& byte : extra)
            byte = static_cast<char>(random());
        addMain("a garbage page appended", Expect::Either, base + extra);
    }
    // Each page of the file in turn, so the schema, the table and the index are all covered, each
    // losing a page header as well as its content.
    for (int page = 1; page <= pageCount; ++page) {
        std::string bytes = base;
        bytes.replace(static_cast<std::size_t>(page - 1) * pageSize, pageSize, pageSize, '\0');
        addMain("page " + std::to_string(page) + " zeroed", Expect::MovedAside, bytes);
    }

    // What a store must read when the journal is honoured; the cases that lose the journal expect
    // the older value of 1234.
    const Progress walProgress = progress.withCoins(1235);
    cases.push_back({"journal left by a killed process",
                     Expect::Kept,
                     {{"", liveMain}, {"-wal", liveWal}, {"-shm", liveShm}},
                     walProgress});
    std::string badFrame = liveWal;
    // The change falls in the middle of the frame's page, where the exclusive or with a value
    // other than 0 is sure to alter the byte. The checksum then fails and SQLite ignores the
    // frame, leaving the main file's 1234.
    badFrame[kWalHeader + kFrameHeader + pageSize / 2] ^= 0x5a;
    cases.push_back({"journal frame with a bad checksum",
                     Expect::Kept,
                     {{"", liveMain}, {"-wal", badFrame}, {"-shm", liveShm}},
                     progress});
    cases.push_back({"journal with a bad header",
                     Expect::Kept,
                     {{"", liveMain}, {"-wal", "\xde\xad" + liveWal.substr(2)}, {"-shm", liveShm}},
                     progress});
    // With its one frame incomplete, the journal holds nothing that counts. No index file is
    // supplied here, so SQLite has to make one.
    cases.push_back({"journal cut inside its frame",
                     Expect::Kept,
                     {{"", liveMain}, {"-wal", liveWal.substr(0, liveWal.size() - 100)}},
                     progress});
    // The index only helps to find frames and can be rebuilt from the journal. The journal itself
    // is sound, so its 1235 must be read.
    cases.push_back({"journal index of garbage",
                     Expect::Kept,
                     {{"", liveMain}, {"-wal", liveWal}, {"-shm", std::string(liveShm.size(), '\x77')}},
                     walProgress});
    cases.push_back(
        {"a directory in place of the journal", Expect::Kept, {{"", base}, {"-wal/", {}}}, progress});
    cases.push_back(
        {"a directory in place of the journal index", Expect::Kept, {{"", base}, {"-shm/", {}}}, progress});
    {
        // The rollback journal of a writer killed mid-transaction, as a store still being made has it.
        const fs::path scratch = m_dir.path() / "hot";
        fs::create_directories(scratch);
        const fs::path file = scratch / SettingsStore::kFileName;
        writeBytes(file, base);
        SqliteDatabase writer;
        ASSERT_EQ(writer.open(file.string()), SQLITE_OK);
        // The update is begun and left uncommitted, so the journal on disk holds what is needed to
        // undo it. Recovery must give 1234, not 1236.
        ASSERT_EQ(writer.execute("PRAGMA journal_mode=DELETE; BEGIN; "
                                 "UPDATE settings SET value = 1236 WHERE key = 'coin'"),
                  SQLITE_OK);
        // Both files are read before the writer closes, since closing rolls the change back and
        // deletes the journal. The bytes are kept in memory, so the scratch directory may be wiped
        // with the rest.
        const std::string main = readBytes(file);
        const std::string journal = readBytes(file.string() + "-journal");
        writer.close();
        ASSERT_FALSE(journal.empty());
        cases.push_back({"rollback journal left by a killed writer",
                         Expect::Kept,
                         {{"", main}, {"-journal", journal}},
                         progress});
        cases.push_back({"garbage rollback journal",
                         Expect::Kept,
                         {{"", main}, {"-journal", std::string(journal.size(), '\x33')}},
                         progress});
    }

    // Random bytes changed anywhere in the file.
    std::mt19937 random(2024);
    // One to three bytes a variant, from a fixed seed. The offsets go into the case's name, so a
    // failure tells which bytes to change to see it again. A byte inside a value can change
    // unseen, hence Either.
    for (int variant = 0; variant < 150; ++variant) {
        std::string bytes = base;
        const int changes = 1 + static_cast<int>(random() % 3);
        std::string where;
        for (int i = 0; i < changes; ++i) {
            const std::size_t offset = random() % bytes.size();
            bytes[offset] = static_cast<char>(random());
            where += " " + std::to_string(offset);
        }
        addMain("bytes changed at" + where, Expect::Either, bytes);
    }

    for (const DamagedStore& damaged : cases) {
        expectSoundOpen(m_dir.path(), damaged);
        // An assertion that fails inside the helper ends only the helper, so the loop has to ask
        // for itself.
        if (HasFatalFailure()) return;
    }
}

TEST_F(SettingsStoreTest, PathWithANulIsRefused) {
    // The file system would see "<dir>/data": a directory that exists, where no store is meant to be.
    fs::create_directories(m_dir.path() / "data");
    // The length of 6 keeps the leading NUL in the second piece; as a plain literal it would be
    // empty.
    const std::string withNul = (m_dir.path() / "data").string() + std::string("\0/more", 6);
    LogCapture log;
    EXPECT_FALSE(store().open(withNul));
    EXPECT_FALSE(store().isOpen());
    EXPECT_TRUE(log.contains("contains a NUL byte")) << log.all();
    // The refusal comes before any file is made, so the directory in front of the NUL stays empty.
    EXPECT_TRUE(fs::is_empty(m_dir.path() / "data"));
    EXPECT_FALSE(store().setIntegerForKey("coin", 1));
}

TEST_F(SettingsStoreTest, MovingAsideGivesUpWhenNoNameIsFree) {
    writeBytes(storeFile(), "coin=5\n");
    // Every name the next seconds could use is taken.
    const long long now = static_cast<long long>(std::time(nullptr));
    // Takes 1000 names for each of 4 seconds: the bare time and the numbers 2 to 1000. The spare
    // seconds cover the time that making these files takes before the store is opened.
    for (long long second = now; second <= now + 3; ++second) {
        const std::string base = storeFile().string() + ".corrupt-" + std::to_string(second);
        writeBytes(base, "");
        for (int n = 2; n <= 1000; ++n)
            writeBytes(base + "." + std::to_string(n), "");
    }
    LogCapture log;
    EXPECT_FALSE(store().open(m_dir.path().string()));
    EXPECT_FALSE(store().isOpen());
    EXPECT_TRUE(log.contains("cannot be moved aside")) << log.all();
    // When it cannot be moved, the unreadable file is neither overwritten nor deleted.
    EXPECT_EQ(readBytes(storeFile()), "coin=5\n");
}

// A writer is killed at random moments, while it opens the store or in the middle of a set; every value it
// was told is saved must be there, in a store that opens as it is. The moments count the writer's sets, so
// that a slow machine spreads them as a fast one does.
TEST_F(SettingsStoreTest, NothingReportedSavedIsLostWhenTheWriterIsKilled) {
    const std::vector<std::string> keys = {"coin", "trophy", "collection1"};
    // For each key, the last value that a child reported after its set had returned. It carries
    // over between trials, as the store does.
    std::vector<int> reported(keys.size(), 0);
    std::mt19937 random(99);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        store().close();
        // Every tenth trial starts without a store and is killed before its first set: while the file is
        // made.
        const bool fresh = trial % 10 == 0;
        if (fresh) {
            fs::remove_all(m_dir.path());
            fs::create_directories(m_dir.path());
            // The store was just deleted, so values reported in earlier trials can no longer be
            // asked of it.
            std::fill(reported.begin(), reported.end(), 0);
        }
        // The kill comes after 0 to 29 reported sets plus up to a millisecond, or up to two while
        // a file is being made, so it can fall at any point of a set.
        const unsigned setsBeforeTheKill = fresh ? 0 : random() % 30;
        const auto delay = std::chrono::microseconds(random() % (fresh ? 2000 : 1000));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SettingsStore& childStore = SettingsStore::getInstance();
            if (!childStore.open(m_dir.path().string())) _exit(3);
            for (std::size_t round = 0;; ++round) {
                const std::size_t which = round % keys.size();
                const int32_t message[2] = {static_cast<int32_t>(which),
                                            childStore.getIntegerForKey(keys[which], 0) + 1};
                // The set comes first and the message after it. Sent the other way round, a
                // message could announce a value that was not saved yet.
                if (!childStore.setIntegerForKey(keys[which], message[1])) _exit(4);
                // A message is 8 bytes, below the size up to which pipe writes are atomic, so a
                // killed writer leaves a whole message or none.
                if (write(fds[1], message, sizeof message) != sizeof message) _exit(5);
            }
        }
        // As long as the parent held a writing end open, the draining loop below would wait for
        // ever instead of seeing the end of the data.
        close(fds[1]);
        int32_t message[2];
        auto receive = [&] {
            // A short read means that the writer is gone and the pipe is empty.
            if (read(fds[0], message, sizeof message) != sizeof message) return false;
            if (static_cast<std::size_t>(message[0]) >= keys.size()) return false;
            reported[static_cast<std::size_t>(message[0])] = message[1];
            return true;
        };
        // The count is tested before receive, so no message beyond the wanted number is waited
        // for. A child that ends early also ends the loop.
        for (unsigned set = 0; set < setsBeforeTheKill && receive(); ++set) {
        }
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        // What the child wrote before it died is still in the pipe. These reports count too, so
        // they are read before the store is checked.
        while (receive()) {
        }
        close(fds[0]);

        LogCapture log;
        ASSERT_TRUE(store().open(m_dir.path().string())) << log.all();
        // A writer killed while it made the file may leave it empty, which is said; nothing else is.
        const std::size_t saidEmpty = fresh && log.contains("is empty (0 bytes)") ? 1 : 0;
        EXPECT_EQ(log.count(), saidEmpty) << log.all();
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_GE(store().getIntegerForKey(keys[i], 0), reported[i]) << keys[i];
        EXPECT_TRUE(corruptFiles().empty());
        // Stops at the first bad trial, because later ones would build on the same store.
        if (HasFailure()) return;
    }
}

// The committed corpus (tests/data/damaged-stores, made by its make-corpus.py): "damaged-*" stores are moved
// aside, "sound-*" ones read as they were.
TEST_F(SettingsStoreTest, CommittedDamagedStoresAreReadSoundlyOrMovedAsideOnce) {
    const fs::path corpus = fs::path(FW_TEST_DATA_DIR) / "damaged-stores";
    Progress progress;
    progress.integers = {{"coin", 1234}, {"trophy", 3}};
    progress.flags = {{"yinsi_agree", true}};
    progress.texts = {{"name", "anna"}};
    std::vector<fs::path> stores;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        // A journal beside a store has the extension .sqlite-wal and is not matched; it is picked
        // up with its store below.
        if (entry.path().extension() == ".sqlite") stores.push_back(entry.path());
    }
    std::sort(stores.begin(), stores.end());
    // Without a lower bound, an empty or misplaced corpus would pass with nothing tested.
    ASSERT_GE(stores.size(), 8u);
    for (const fs::path& file : stores) {
        const std::string name = file.filename().string();
        DamagedStore damaged{name,
                             name.rfind("sound-", 0) == 0 ? Expect::Kept : Expect::MovedAside,
                             {{"", readBytes(file)}},
                             progress};
        const fs::path wal = file.string() + "-wal";
        if (fs::exists(wal)) damaged.files.emplace_back("-wal", readBytes(wal));
        expectSoundOpen(m_dir.path(), damaged);
        if (HasFatalFailure()) return;
    }
}
