#pragma once

#include "fw/storage/SqliteDatabase.h"
#include "fw/storage/SqliteStatement.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace fw {

// Typed values under string keys, kept in one SQLite file ("settings.sqlite") in the data directory that the
// host gives at start-up. Outside a Batch every set is its own transaction and is on disk (WAL journal,
// synchronous FULL) when it returns. Keys and string values are arbitrary bytes, always bound as parameters.
//
// Reading a key stored under another type converts only without loss of meaning:
//   stored bool   -> read as int: 0 or 1;        as float: 0 or 1;   as string: the default
//   stored int    -> read as bool: value != 0;   as float: the value; as string: the default
//   stored float  -> read as bool or int: the default;                as string: the default
//   stored string -> read as anything but string: the default
// Each read that falls back to the default for a type mismatch logs one line. A missing key gives the default
// silently.
//
// A file that cannot be opened, read and written soundly as the store (not a database, damaged, indexes that
// do not match the table, header fields that forbid writing, another schema, a directory in the way) is
// renamed to "settings.sqlite.corrupt-<unix time>" (with its -wal and -shm companions), logged, and an empty
// store starts. Open checks this with a full integrity check, the exact schema and a rolled-back trial write.
// While the store is not open, reads return the default (logged once) and sets log and do nothing. A failed
// write logs SQLite's message and the key; the previous value stays.
//
// A store that the process cannot write (the file or its directory is read-only) is opened read-only: reads
// work, every set and remove logs and fails, and nothing is moved aside or created beside it.
//
// Several sets can share one transaction, and so one sync, through a Batch.
//
// The connection must not cross fork(): close the store before forking and open it again in the child.
class SettingsStore {
public:
    // While a Batch lives, the store's sets join one transaction that is committed when the last Batch ends;
    // each set then returns true once its value is written into that transaction, and another connection sees
    // all of them or none. A commit that fails is logged and rolls the batch back. Batches nest.
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& m_store;
        // The store's connection this batch began on; a batch outlived by its connection ends with it.
        uint64_t m_connection = 0;
    };

    static constexpr const char* kFileName = "settings.sqlite";
    // How long a statement waits for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMilliseconds = 1000;

    static SettingsStore& getInstance();

    // Opens (or creates) the store in `dataDirectory`, creating the directory when missing; an open store is
    // closed first. False when no store could be opened (logged), also for a path holding a NUL byte; the
    // store then stays closed.
    bool open(const std::string& dataDirectory);
    void close();
    [[nodiscard]] bool isOpen() const;
    // Open, but nothing set will be saved: the file or its directory cannot be written.
    [[nodiscard]] bool isReadOnly() const;
    // The path of the open store's file; "" while closed.
    [[nodiscard]] std::string getFilePath() const;

    [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    [[nodiscard]] float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string getStringForKey(const std::string& key,
                                              const std::string& defaultValue = {}) const;
    // Whether a value of any type is stored under `key`.
    [[nodiscard]] bool hasKey(const std::string& key) const;

    // Each returns true once the value is on disk (also when it was already stored unchanged, which writes
    // nothing), false when it could not be saved.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    // NaN cannot be stored and is refused.
    bool setFloatForKey(const std::string& key, float value);
    bool setStringForKey(const std::string& key, const std::string& value);
    // True when the key is absent afterwards.
    bool removeKey(const std::string& key);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    enum class ValueType { Bool, Integer, Float, String };
    struct StoredValue {
        ValueType type = ValueType::Bool;
        int64_t integer = 0;
        double real = 0.0;
        std::string text;
    };
    enum class OpenOutcome { Opened, NotAStore, Failed };
    struct OpenAttempt {
        OpenOutcome outcome = OpenOutcome::Failed;
        std::string reason;
        int code = 0;
    };

    SettingsStore() = default;

    OpenAttempt tryOpen(const std::string& path);
    // A write rolled back at once: a file that reads well but refuses writes is found at open.
    OpenAttempt tryWrite(const std::string& path);
    static OpenAttempt failure(int code, const SqliteDatabase& database);
    bool openReadOnly(const std::string& dataDirectory, const std::string& path);
    OpenAttempt tryOpenReadOnly(const std::string& path, SqliteDatabase::Access access);
    static OpenAttempt checkContents(SqliteDatabase& database);
    bool moveAside(const std::string& path, const std::string& reason);
    void closeLocked();

    // False when the store is closed (logged once) or the key is missing or unreadable.
    bool readValue(const std::string& key, const char* readAs, StoredValue& out) const;
    bool writeValue(const std::string& key, const StoredValue& value);
    void logMismatch(const std::string& key, ValueType stored, const char* readAs) const;

    void beginBatch(uint64_t& connection);
    void endBatch(uint64_t connection);

    mutable std::mutex m_mutex;
    SqliteDatabase m_database;
    // Declared after the database so that they are finalized before it closes.
    mutable SqliteStatement m_selectStatement;
    SqliteStatement m_upsertStatement;
    SqliteStatement m_deleteStatement;
    std::string m_filePath;
    mutable bool m_loggedClosedRead = false;
    bool m_readOnly = false;
    // Counts the connections opened, so that a batch can tell its own from a later one.
    uint64_t m_connection = 0;
    int m_batchDepth = 0;
    bool m_batchBegun = false;
};

} // namespace fw
