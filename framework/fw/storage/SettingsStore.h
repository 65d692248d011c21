#pragma once

#include "fw/storage/SqliteDatabase.h"
#include "fw/storage/SqliteStatement.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
// do not match the table, header fields that forbid writing, another schema, a directory in its place) is
// salvaged: the rows of its settings table that can still be read go into a fresh store, and the file is
// renamed to "settings.sqlite.corrupt-<unix time>" (with its journal), logged; the newest few renamed files
// are kept. A -wal, -shm or -journal companion that is not a file is removed instead. Open checks all this
// with a full integrity check, the exact schema and a rolled-back trial write. While the store is not open,
// reads return the default (logged once) and sets log and do nothing. A failed set logs SQLite's message and
// the key; the previous value stays.
//
// A store that cannot be written is opened read-only: when the file or its directory cannot be written, and
// when opening it for writing fails for a reason that is not damage (a full disk, an I/O error, a lock).
// Reads work, nothing is moved aside or created beside it, and every write first tries to open it for writing
// again.
//
// The game's writes go through post(): values are handed to the store's one writer thread and the call
// returns at once, so that no frame waits on the disk or on another process's lock. Posted values are read
// back at once, are written together in one transaction, and what fails to be written is kept and written
// again at the next post and at flush(), until it is stored.
//
// Several sets of one thread can share one transaction, and so one sync, through a Batch.
//
class SettingsStore {
    enum class ValueType { Bool, Integer, Float, String };
    struct StoredValue {
        ValueType type = ValueType::Bool;
        int64_t integer = 0;
        double real = 0.0;
        std::string text;
    };

public:
    // While a Batch lives, the sets of the thread that made it join one transaction that is committed when
    // its last Batch ends; each of them then returns true once its value is written into that transaction,
    // and another connection sees all of them or none. A commit that fails is logged and rolls the batch
    // back. Batches nest. Sets, posted writes and batches of other threads wait until the batch has ended.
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

    // Values to be written together, for post(); later values of a key replace earlier ones.
    class Changes {
    public:
        Changes& setBool(const std::string& key, bool value);
        Changes& setInteger(const std::string& key, int value);
        // NaN cannot be stored: it is logged and left out.
        Changes& setFloat(const std::string& key, float value);
        Changes& setString(const std::string& key, const std::string& value);
        [[nodiscard]] bool isEmpty() const { return m_values.empty(); }

    private:
        friend class SettingsStore;
        std::vector<std::pair<std::string, StoredValue>> m_values;
    };

    static constexpr const char* kFileName = "settings.sqlite";
    // How long a statement waits for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMilliseconds = 1000;

    // How many stores moved aside are kept beside the store; older ones are deleted.
    static constexpr int kMovedAsideKept = 3;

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

    // Hands the values to the writer thread and returns at once; reads see them from now on. Ignored while
    // the store is closed (logged).
    void post(Changes changes);
    // Has the writer write what is waiting now, and waits up to `timeout` for it: true when nothing posted is
    // left unstored. For the app's pause. Must not be called while this thread has a Batch open.
    bool flush(std::chrono::milliseconds timeout);
    // How many posted values are not stored yet.
    [[nodiscard]] std::size_t getPendingCount() const;

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    enum class OpenOutcome { Opened, NotAStore, Failed };
    struct OpenAttempt {
        OpenOutcome outcome = OpenOutcome::Failed;
        std::string reason;
        int code = 0;
    };

    // A value posted and not yet stored; `generation` tells it from a later post of the same key.
    struct Pending {
        StoredValue value;
        uint64_t generation = 0;
    };
    // How the writer meets another connection's lock: the writer thread waits for it without holding the
    // store; a last write at close waits as a set does.
    enum class LockWait { OutsideTheStore, AsASet };

    SettingsStore() = default;

    // Stops the writer thread after a last write of what is posted, then closes.
    void stopAndClose();
    void startWriterLocked();
    void runWriter();
    // One attempt at writing everything posted; true when nothing is left unstored.
    bool writePending(LockWait wait);
    // Writes `values` in one transaction on the open connection; SQLite's result code.
    int writeTogether(const std::vector<std::pair<std::string, StoredValue>>& values, std::string& message);
    static StoredValue boolValue(bool value);
    static StoredValue integerValue(int value);
    static StoredValue floatValue(float value);
    static StoredValue stringValue(const std::string& value);
    // Binds and runs the upsert statement; SQLite's result code.
    int upsert(const std::string& key, const StoredValue& value);
    // Whether the stored row already holds `value`.
    bool isStored(const std::string& key, const StoredValue& value) const;
    // A posted value of `key`, if one is waiting.
    bool findPending(const std::string& key, StoredValue& out) const;
    void dropPending(const std::string& key);
    // Waits, with `lock` held on m_mutex, until no other thread has a batch open.
    void waitForOtherBatches(std::unique_lock<std::mutex>& lock) const;
    // On a store opened read-only, tries once to open it for writing; true when it is writable now.
    bool reopenForWritingLocked();

    OpenAttempt tryOpen(const std::string& path);
    // A write rolled back at once: a file that reads well but refuses writes is found at open.
    OpenAttempt tryWrite(const std::string& path);
    static OpenAttempt failure(int code, const SqliteDatabase& database);
    bool openReadOnly(const std::string& dataDirectory, const std::string& path);
    // Reads a store that could not be opened for writing though it may be written; false when it cannot.
    bool openUnwritable(const std::string& path, std::string& reason);
    OpenAttempt tryOpenReadOnly(const std::string& path, SqliteDatabase::Access access);
    static OpenAttempt checkContents(SqliteDatabase& database);
    // The rows of the settings table that can still be read, in table order.
    static std::vector<std::pair<std::string, StoredValue>> salvage(const std::string& path);
    // Stores the salvaged rows in the fresh store; what cannot be written now is posted.
    void keepSalvaged(std::vector<std::pair<std::string, StoredValue>> rows);
    bool moveAside(const std::string& path, const std::string& reason, std::size_t salvaged);
    static void removeOddCompanions(const std::string& path);
    static void pruneMovedAside(const std::string& path);
    static bool readRow(const SqliteStatement& statement, int typeColumn, int valueColumn, StoredValue& out);
    void closeLocked();

    // False when the store is closed (logged once) or the key is missing or unreadable.
    bool readValue(const std::string& key, const char* readAs, StoredValue& out) const;
    bool writeValue(const std::string& key, const StoredValue& value);
    void logMismatch(const std::string& key, ValueType stored, const char* readAs) const;

    void beginBatch(uint64_t& connection);
    void endBatch(uint64_t connection);

    // Guards the connection and everything below up to the writer's part.
    mutable std::mutex m_mutex;
    // Signalled when a batch ends.
    mutable std::condition_variable m_batchEnded;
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
    std::thread::id m_batchThread;
    // The last write of posted values failed; logged once until one succeeds.
    bool m_writesFailing = false;

    // The writer's part. Taken after m_mutex when both are needed, never before it.
    mutable std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::map<std::string, Pending> m_pending;
    uint64_t m_generation = 0;
    // Posts are taken while the store is open.
    bool m_accepting = false;
    bool m_attemptRequested = false;
    bool m_attemptRunning = false;
    uint64_t m_attemptsFinished = 0;
    // Read under either mutex.
    std::atomic<bool> m_stopping{false};
    std::thread m_writer;
};

} // namespace fw
