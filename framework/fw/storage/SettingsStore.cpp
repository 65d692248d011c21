/*
 * Persists typed settings in a single SQLite table and decides at open whether the file found
 * there can serve. A writable path goes through a read-only probe, the real connection and a trial
 * write, with at most one move aside and retry; an unwritable one goes to a reading route that
 * renames nothing. Getters funnel through readValue and setters through writeValue, which share
 * cached statements, so public calls take m_mutex and the private helpers expect it held. Closing
 * raises a connection count that tells surviving batches their transaction is gone.
 */
#include "fw/storage/SettingsStore.h"

#include "fw/base/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace fw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "settings";

// One macro feeds both strings because checkContents compares the stored declaration with
// kTableSql character by character: even a changed space here would make existing files count as
// foreign and be moved aside. The value column has no declared type, so SQLite keeps each value in
// the storage class it was bound with, which readValue and writeValue test.
#define FW_SETTINGS_TABLE "settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS " FW_SETTINGS_TABLE;
// As sqlite_master keeps the statement: without "IF NOT EXISTS".
constexpr const char* kTableSql = "CREATE TABLE " FW_SETTINGS_TABLE;
#undef FW_SETTINGS_TABLE
constexpr const char* kSelect = "SELECT type, value FROM settings WHERE key = ?1";
// The conflict branch replaces the type together with the value, so a key can change from int to
// string in one statement and never holds a new value under its old type.
constexpr const char* kUpsert = "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";

// The index is a ValueType cast to int, so the names must follow that enum's order; it is not
// range-checked. They are also what the type column holds: renaming one would make rows already
// stored under it unreadable.
const char* typeName(int typeIndex) {
    static const char* const names[] = {"bool", "int", "float", "string"};
    return names[typeIndex];
}

// The name SQLite itself gives the index behind the TEXT primary key. checkContents expects it
// next to the table.
constexpr const char* kKeyIndexName = "sqlite_autoindex_settings_1";
// Written in the trial write at open, which is rolled back: it never reaches the file.
constexpr const char* kTrialKey = "\x01trial-write";
// The files SQLite keeps beside the store: they belong to it and go where it goes.
constexpr const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
// How many "<name>.<n>" variants are tried for a file moved aside before giving up.
constexpr int kMaxMoveAsideNames = 1000;

// Whether a failure on a store that this process may write comes from the file itself. Locks, memory, the
// disk and misuse are not the file's fault: moving it aside would lose it for nothing.
bool isDamage(int resultCode) {
    // Extended result codes keep the primary code in their low byte: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff gives 10, SQLITE_IOERR, so a failed disk read is not taken for damage.
    switch (resultCode & 0xff) {
    case SQLITE_OK:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_INTERRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
    case SQLITE_MISUSE:
        return false;
    // Besides SQLITE_CORRUPT and SQLITE_NOTADB, this takes in SQLITE_READONLY, since write
    // permission was tested before the file was opened for writing, and SQLITE_DONE where a caller
    // needed a row.
    default:
        return true;
    }
}

bool pathExists(const std::string& path) {
    // The link itself is examined, not its target, so a dangling symbolic link still counts as a
    // taken name.
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Whether a store could be written here: SQLite also needs to make (or write) the files beside it.
bool isWritable(const std::string& directory, const std::string& path) {
    if (::access(directory.c_str(), W_OK) != 0) return false;
    std::error_code error;
    // Companions that are not regular files are passed over here; tryOpen finds them and reports
    // NotAStore.
    for (const char* suffix : kCompanionSuffixes) {
        const std::string companion = path + suffix;
        if (fs::is_regular_file(fs::symlink_status(companion, error)) &&
            ::access(companion.c_str(), W_OK) != 0)
            return false;
    }
    return !pathExists(path) || ::access(path.c_str(), W_OK) == 0;
}

// One line for a log message from SQLite's multi-line integrity report.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

} // namespace

// The instance is built on the first call, which the language makes thread-safe, and starts
// closed: open has to be called before anything is read from disk.
SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

// Takes no lock, since no other thread may still be using an object that is being destroyed.
SettingsStore::~SettingsStore() {
    closeLocked();
}

// The previous store is closed before the new path is examined, so a failed call leaves nothing
// open, not the old store. The once-only notice about reads from a closed store is re-armed as
// well.
bool SettingsStore::open(const std::string& dataDirectory) {
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
    m_loggedClosedRead = false;
    if (dataDirectory.empty()) {
        log(kTag, "no data directory given; the settings store stays closed");
        return false;
    }
    // The file system would see only the part before the NUL: another directory than the one meant.
    if (dataDirectory.find('\0') != std::string::npos) {
        log(kTag, "the data directory path \"%s...\" contains a NUL byte; the settings store stays closed",
            dataDirectory.c_str());
        return false;
    }
    std::error_code error;
    fs::create_directories(dataDirectory, error);
    // create_directories reports no error for a directory that already exists; its return value
    // only tells whether something was created, so the outcome is judged by the error and by
    // is_directory.
    if (error || !fs::is_directory(dataDirectory, error)) {
        log(kTag, "cannot create the data directory %s: %s", dataDirectory.c_str(),
            error ? error.message().c_str() : "a file is in the way");
        return false;
    }
    std::string path = (fs::path(dataDirectory) / kFileName).string();
    if (!isWritable(dataDirectory, path)) return openReadOnly(dataDirectory, path);

    OpenAttempt attempt = tryOpen(path);
    // Only NotAStore leads to a rename, and only once: if the second attempt says NotAStore again,
    // it ends in the failure branch below. The connection is closed first because SQLite must not
    // have a database renamed underneath it.
    if (attempt.outcome == OpenOutcome::NotAStore) {
        closeLocked();
        if (!moveAside(path, attempt.reason)) return false;
        attempt = tryOpen(path);
    }
    if (attempt.outcome != OpenOutcome::Opened) {
        closeLocked();
        log(kTag, "cannot open the settings store %s: %s", path.c_str(), attempt.reason.c_str());
        return false;
    }
    // Set last, because closeLocked clears the path; getFilePath therefore returns a path only for
    // a store that did open.
    m_filePath = path;
    return true;
}

// Runs from the least intrusive test to the most: file types, read-only probe, journal mode,
// table, contents, statements, trial write. On any result but Opened, the connection and some
// statements may be left open, so the caller has to run closeLocked before it retries or gives up.
SettingsStore::OpenAttempt SettingsStore::tryOpen(const std::string& path) {
    std::error_code error;
    bool checked = false;
    if (pathExists(path)) {
        // A symbolic link to a regular file is accepted for the store itself, as this test follows
        // links. The companion test below does not follow them, so a linked -wal file makes the
        // store NotAStore.
        if (!fs::is_regular_file(path, error)) return {OpenOutcome::NotAStore, "not a regular file"};
        for (const char* suffix : kCompanionSuffixes) {
            const std::string companion = path + suffix;
            if (pathExists(companion) && !fs::is_regular_file(fs::symlink_status(companion, error)))
                return {OpenOutcome::NotAStore, std::string("its ") + suffix + " file is not a regular file"};
        }
        // Checked on a read-only connection first: a read-write one would rewrite or delete a journal that
        // does not fit, and a damaged file is to be moved aside as it was.
        SqliteDatabase probe;
        int result = probe.open(path, SqliteDatabase::Access::ReadOnly);
        probe.setBusyTimeout(kBusyTimeoutMilliseconds);
        OpenAttempt probed = result == SQLITE_OK ? checkContents(probe) : failure(result, probe);
        // A read-only connection cannot roll back a journal left by a writer that died mid-transaction: the
        // read-write connection does, and checks then.
        if (probed.outcome != OpenOutcome::Opened && (probed.code & 0xff) != SQLITE_READONLY) return probed;
        // Stays false for a new file and for one whose probe ended in SQLITE_READONLY; the
        // contents are then checked on the read-write connection, once the table has been created.
        checked = probed.outcome == OpenOutcome::Opened;
    }

    int result = m_database.open(path);
    if (result != SQLITE_OK) return failure(result, m_database);
    m_database.setBusyTimeout(kBusyTimeoutMilliseconds);
    {
        SqliteStatement journal;
        int code = journal.prepare(m_database, "PRAGMA journal_mode=WAL");
        if (code == SQLITE_OK) code = journal.step();
        if (code != SQLITE_ROW) return failure(code, m_database);
        std::string mode = journal.getColumnText(0);
        if (mode != "wal") log(kTag, "%s: journal mode is %s, not wal", path.c_str(), mode.c_str());
    }
    // Unlike WAL mode, this setting is not kept in the file and must be repeated on each
    // connection. With WAL, FULL syncs the journal at every commit, which is what lets a set
    // promise that its value is on disk.
    int code = m_database.execute("PRAGMA synchronous=FULL");
    if (code != SQLITE_OK) return failure(code, m_database);
    code = m_database.execute(kCreateTable);
    if (code != SQLITE_OK) return failure(code, m_database);
    if (!checked) {
        OpenAttempt contents = checkContents(m_database);
        if (contents.outcome != OpenOutcome::Opened) return contents;
    }
    // Preparing fails when the table is missing, so this comes after its creation. The trial write
    // that follows uses the upsert prepared here.
    for (auto [statement, sql] :
         {std::pair{&m_selectStatement, kSelect}, std::pair{&m_upsertStatement, kUpsert},
          std::pair{&m_deleteStatement, kDelete}}) {
        code = statement->prepare(m_database, sql, SqliteStatement::Lifetime::Cached);
        if (code != SQLITE_OK) return failure(code, m_database);
    }
    return tryWrite(path);
}

SettingsStore::OpenAttempt SettingsStore::tryWrite(const std::string& path) {
    // IMMEDIATE asks for the write lock at once, so another writer shows up here after the busy
    // timeout of 1000 ms, before any row is touched.
    int code = m_database.execute("BEGIN IMMEDIATE");
    if (code == SQLITE_OK) {
        SqliteStatement::ResetGuard guard(m_upsertStatement);
        m_upsertStatement.bindText(1, kTrialKey);
        m_upsertStatement.bindText(2, "int");
        m_upsertStatement.bindInt64(3, 0);
        code = m_upsertStatement.step();
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    // Read before the rollback replaces the connection's message.
    const OpenAttempt attempt = failure(code, m_database);
    // Also runs when BEGIN failed; SQLite then only reports that no transaction is active, and
    // that result is ignored.
    m_database.execute("ROLLBACK");
    if (code == SQLITE_OK) return {OpenOutcome::Opened, {}};
    if (attempt.outcome == OpenOutcome::NotAStore)
        return {OpenOutcome::NotAStore, "cannot be written: " + attempt.reason};
    // Locks and a full disk pass; the sets that meet them fail and log one by one.
    log(kTag, "%s: a trial write failed (%s); the store is open, sets may fail", path.c_str(),
        attempt.reason.c_str());
    return {OpenOutcome::Opened, {}};
}

// Never returns Opened, not even for SQLITE_OK. The message belongs to the connection's latest
// call, so this must run before anything else is executed on it. The full code is kept because
// tryOpen singles out SQLITE_READONLY.
SettingsStore::OpenAttempt SettingsStore::failure(int code, const SqliteDatabase& database) {
    return {isDamage(code) ? OpenOutcome::NotAStore : OpenOutcome::Failed, database.getLastErrorMessage(),
            code};
}

bool SettingsStore::openReadOnly(const std::string& dataDirectory, const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        log(kTag, "%s cannot be written and holds no settings store; progress will not be saved",
            dataDirectory.c_str());
        return false;
    }
    // NotAStore and Failed are treated alike on this route: either one leads to the second attempt
    // and then to a log line, never to moveAside. The reason logged in the end is that of the
    // second attempt.
    OpenAttempt attempt = tryOpenReadOnly(path, SqliteDatabase::Access::ReadOnly);
    if (attempt.outcome != OpenOutcome::Opened) {
        // A WAL file cannot be read without its -shm file, which a read-only directory cannot hold.
        closeLocked();
        attempt = tryOpenReadOnly(path, SqliteDatabase::Access::Immutable);
    }
    if (attempt.outcome != OpenOutcome::Opened) {
        closeLocked();
        log(kTag,
            "cannot read the settings store %s (%s); it cannot be written, so it stays as it is and "
            "progress will not be saved",
            path.c_str(), attempt.reason.c_str());
        return false;
    }
    // Both members are set after the last possible closeLocked, which would reset them.
    m_filePath = path;
    m_readOnly = true;
    log(kTag, "%s cannot be written: the settings are read from it, progress will not be saved",
        path.c_str());
    return true;
}

SettingsStore::OpenAttempt SettingsStore::tryOpenReadOnly(const std::string& path,
                                                          SqliteDatabase::Access access) {
    int result = m_database.open(path, access);
    if (result != SQLITE_OK) return failure(result, m_database);
    m_database.setBusyTimeout(kBusyTimeoutMilliseconds);
    OpenAttempt checked = checkContents(m_database);
    if (checked.outcome != OpenOutcome::Opened) return checked;
    // An empty database passes checkContents but has no settings table, so preparing fails here
    // and the store does not open.
    int code = m_selectStatement.prepare(m_database, kSelect, SqliteStatement::Lifetime::Cached);
    if (code != SQLITE_OK) return failure(code, m_database);
    return {OpenOutcome::Opened, {}};
}

SettingsStore::OpenAttempt SettingsStore::checkContents(SqliteDatabase& database) {
    {
        // The whole check, indexes against the table included: the store holds a few dozen rows.
        SqliteStatement check;
        // The argument limits the report to five problems. A sound file yields the single row
        // "ok", so reading the first row is enough to decide.
        int code = check.prepare(database, "PRAGMA integrity_check(5)");
        if (code == SQLITE_OK) code = check.step();
        if (code != SQLITE_ROW) return failure(code, database);
        std::string verdict = check.getColumnText(0);
        if (verdict != "ok") return {OpenOutcome::NotAStore, "damaged: " + oneLine(verdict)};
    }

    // Exactly the table this store creates and its key index, or nothing yet.
    SqliteStatement schema;
    int code = schema.prepare(database, "SELECT type, name, tbl_name, sql, rootpage FROM sqlite_master");
    if (code != SQLITE_OK) return failure(code, database);
    bool hasTable = false;
    bool hasKeyIndex = false;
    while ((code = schema.step()) == SQLITE_ROW) {
        const std::string type = schema.getColumnText(0);
        const std::string name = schema.getColumnText(1);
        // Views, triggers and virtual tables have root page 0, so a virtual table named settings
        // does not pass for the real one.
        const bool onTable = schema.getColumnText(2) == "settings" && schema.getColumnInt64(4) > 0;
        if (type == "table" && name == "settings" && onTable) {
            if (schema.getColumnText(3) != kTableSql)
                return {OpenOutcome::NotAStore, "the settings table is declared otherwise"};
            hasTable = true;
        } else if (type == "index" && name == kKeyIndexName && onTable &&
                   schema.getColumnType(3) == SQLITE_NULL) {
            // SQLite records no SQL text for an index it makes itself; one made by CREATE INDEX
            // would have it and fall through to the foreign branch.
            hasKeyIndex = true;
        } else {
            // Strict on purpose of an exact match: even the sqlite_stat1 table that ANALYZE adds
            // would make the file NotAStore.
            return {OpenOutcome::NotAStore, "foreign schema object " + type + " " + name};
        }
    }
    if (code != SQLITE_DONE) return failure(code, database);
    // Neither flag set is accepted: that is a database with an empty schema, and tryOpen creates
    // the table in it.
    if (hasTable != hasKeyIndex) return {OpenOutcome::NotAStore, "the settings table has no key index"};
    return {OpenOutcome::Opened, {}};
}

// The caller must have closed the connection. The main file is renamed first and its companions
// after it, each as the new name plus its suffix, so that SQLite would still find them together.
bool SettingsStore::moveAside(const std::string& path, const std::string& reason) {
    std::error_code error;
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    // A rename on POSIX replaces an existing file, so a free name is sought first. The plain name
    // is tried, then ".2" to ".1000": 1 + 999 = 1000 names, which is why the message below
    // subtracts one. At n = 1001 the search gives up.
    for (int n = 2; pathExists(target); ++n) {
        if (n > kMaxMoveAsideNames) {
            log(kTag,
                "%s cannot be read as the settings store (%s) and cannot be moved aside: %s and %d more "
                "names beside it are taken",
                path.c_str(), reason.c_str(), base.c_str(), kMaxMoveAsideNames - 1);
            return false;
        }
        target = base + "." + std::to_string(n);
    }

    fs::rename(path, target, error);
    if (error) {
        log(kTag, "%s cannot be read as the settings store (%s) and cannot be moved aside: %s", path.c_str(),
            reason.c_str(), error.message().c_str());
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        std::string from = path + suffix;
        if (!pathExists(from)) continue;
        fs::rename(from, target + suffix, error);
        // A journal left beside the fresh file would be replayed into it.
        if (error && !fs::remove_all(from, error)) {
            log(kTag, "cannot move aside or remove %s: %s", from.c_str(), error.message().c_str());
            return false;
        }
    }
    log(kTag, "%s cannot be read as the settings store (%s); moved aside to %s, starting empty", path.c_str(),
        reason.c_str(), target.c_str());
    return true;
}

void SettingsStore::close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
}

// Expects m_mutex held, except in the destructor, and may run when nothing is open. The count
// rises on each close: a batch begun at 1 no longer matches after close() makes it 2, so its end
// cannot touch a batch begun later. Statements are finalized first because SQLite does not fully
// close a connection that still has some.
void SettingsStore::closeLocked() {
    // Closing with a batch open rolls its transaction back: nothing of it was promised to be on disk.
    ++m_connection;
    m_batchDepth = 0;
    m_batchBegun = false;
    m_selectStatement.finalize();
    m_upsertStatement.finalize();
    m_deleteStatement.finalize();
    m_database.close();
    m_filePath.clear();
    m_readOnly = false;
}

bool SettingsStore::isOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_database.isOpen();
}

bool SettingsStore::isReadOnly() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readOnly;
}

std::string SettingsStore::getFilePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_filePath;
}

// On false, `out` may already be partly filled and must be ignored. A missing key returns
// silently, while a failed step or an unreadable row is logged.
bool SettingsStore::readValue(const std::string& key, const char* readAs, StoredValue& out) const {
    if (!m_database.isOpen()) {
        if (!m_loggedClosedRead) {
            log(kTag, "the settings store is not open; reads return their defaults (first: %s)", key.c_str());
            m_loggedClosedRead = true;
        }
        return false;
    }
    SqliteStatement::ResetGuard guard(m_selectStatement);
    m_selectStatement.bindText(1, key);
    int code = m_selectStatement.step();
    if (code == SQLITE_DONE) return false;
    if (code != SQLITE_ROW) {
        log(kTag, "cannot read %s: %s", key.c_str(), m_database.getLastErrorMessage().c_str());
        return false;
    }
    std::string type = m_selectStatement.getColumnText(0);
    // Read before the value is fetched, because SQLite leaves a column's type undefined once a
    // fetch has converted it.
    int storage = m_selectStatement.getColumnType(1);
    bool valid = false;
    if (type == "bool" || type == "int") {
        out.type = type == "bool" ? ValueType::Bool : ValueType::Integer;
        out.integer = m_selectStatement.getColumnInt64(1);
        // SQLite would convert the text "5" to 5 without complaint; testing the storage class
        // refuses such a row. The float branch also takes an integer, so a stored 3 reads as 3.0.
        valid = storage == SQLITE_INTEGER;
    } else if (type == "float") {
        out.type = ValueType::Float;
        out.real = m_selectStatement.getColumnDouble(1);
        valid = storage == SQLITE_FLOAT || storage == SQLITE_INTEGER;
    } else if (type == "string") {
        out.type = ValueType::String;
        out.text = m_selectStatement.getColumnText(1);
        valid = storage == SQLITE_TEXT;
    }
    // A type name that matches no branch ends here as well, as `valid` was never set.
    if (!valid) {
        log(kTag, "%s has an unreadable stored value (type \"%s\"); %s read returns the default", key.c_str(),
            type.c_str(), readAs);
    }
    return valid;
}

void SettingsStore::logMismatch(const std::string& key, ValueType stored, const char* readAs) const {
    log(kTag, "%s is stored as %s, read as %s; returning the default", key.c_str(),
        typeName(static_cast<int>(stored)), readAs);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    StoredValue value;
    if (!readValue(key, "bool", value)) return defaultValue;
    // Bool and int rows share the integer field, so an int of -5 reads as true.
    if (value.type == ValueType::Bool || value.type == ValueType::Integer) return value.integer != 0;
    logMismatch(key, value.type, "bool");
    return defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    StoredValue value;
    if (!readValue(key, "int", value)) return defaultValue;
    if (value.type == ValueType::Bool) return value.integer != 0 ? 1 : 0;
    if (value.type == ValueType::Integer) {
        // Compared as 64-bit before narrowing: a stored 3000000000 gives the default, where a bare
        // cast would yield an unrelated number.
        if (value.integer >= std::numeric_limits<int>::min() &&
            value.integer <= std::numeric_limits<int>::max()) {
            return static_cast<int>(value.integer);
        }
        log(kTag, "%s holds %lld, out of the int range; returning the default", key.c_str(),
            static_cast<long long>(value.integer));
        return defaultValue;
    }
    logMismatch(key, value.type, "int");
    return defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    StoredValue value;
    if (!readValue(key, "float", value)) return defaultValue;
    if (value.type == ValueType::Bool) return value.integer != 0 ? 1.0f : 0.0f;
    // A float holds whole numbers exactly only up to 2^24, so a stored 16777217 reads as 16777216.
    if (value.type == ValueType::Integer) return static_cast<float>(value.integer);
    if (value.type == ValueType::Float) return static_cast<float>(value.real);
    logMismatch(key, value.type, "float");
    return defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    StoredValue value;
    if (!readValue(key, "string", value)) return defaultValue;
    if (value.type == ValueType::String) return value.text;
    logMismatch(key, value.type, "string");
    return defaultValue;
}

// Looks only for the row, not at its contents: a key with an unreadable value is reported as
// present although the getters return their defaults. A closed store or a failed query gives false
// without a log line.
bool SettingsStore::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_database.isOpen()) return false;
    SqliteStatement::ResetGuard guard(m_selectStatement);
    m_selectStatement.bindText(1, key);
    return m_selectStatement.step() == SQLITE_ROW;
}

bool SettingsStore::writeValue(const std::string& key, const StoredValue& value) {
    const char* type = typeName(static_cast<int>(value.type));
    if (!m_database.isOpen()) {
        log(kTag, "the settings store is not open; %s (%s) is not saved", key.c_str(), type);
        return false;
    }
    {
        // Unchanged values are not written again: each write costs a sync to disk.
        SqliteStatement::ResetGuard guard(m_selectStatement);
        // The enclosing block ends this read before the upsert starts, so the write is not tied to
        // the snapshot the select was reading. If the select fails, the code simply goes on to
        // write.
        m_selectStatement.bindText(1, key);
        // The type must match too: setting int 1 over a stored bool true is a change and is
        // written, although both hold the integer 1.
        if (m_selectStatement.step() == SQLITE_ROW && m_selectStatement.getColumnText(0) == type) {
            int storage = m_selectStatement.getColumnType(1);
            bool same = false;
            switch (value.type) {
            case ValueType::Bool:
            case ValueType::Integer:
                same = storage == SQLITE_INTEGER && m_selectStatement.getColumnInt64(1) == value.integer;
                break;
            case ValueType::Float:
                same = storage == SQLITE_FLOAT && m_selectStatement.getColumnDouble(1) == value.real;
                break;
            case ValueType::String:
                same = storage == SQLITE_TEXT && m_selectStatement.getColumnText(1) == value.text;
                break;
            }
            if (same) return true;
        }
    }
    // Tested after the comparison, so setting a value that is already stored succeeds even on a
    // read-only store.
    if (m_readOnly) {
        log(kTag, "the settings store is read-only; %s (%s) is not saved", key.c_str(), type);
        return false;
    }
    SqliteStatement::ResetGuard guard(m_upsertStatement);
    m_upsertStatement.bindText(1, key);
    m_upsertStatement.bindText(2, type);
    switch (value.type) {
    case ValueType::Bool:
    case ValueType::Integer:
        m_upsertStatement.bindInt64(3, value.integer);
        break;
    case ValueType::Float:
        m_upsertStatement.bindDouble(3, value.real);
        break;
    case ValueType::String:
        m_upsertStatement.bindText(3, value.text);
        break;
    }
    // Outside a batch the commit is part of this step, so a full disk or a lock held too long
    // surfaces here.
    if (m_upsertStatement.step() != SQLITE_DONE) {
        log(kTag, "cannot save %s (%s): %s", key.c_str(), type, m_database.getLastErrorMessage().c_str());
        return false;
    }
    return true;
}

bool SettingsStore::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    StoredValue stored;
    stored.type = ValueType::Bool;
    stored.integer = value ? 1 : 0;
    return writeValue(key, stored);
}

bool SettingsStore::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    StoredValue stored;
    stored.type = ValueType::Integer;
    stored.integer = value;
    return writeValue(key, stored);
}

bool SettingsStore::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // SQLite turns a bound NaN into NULL, which readValue would later reject as unreadable.
    if (std::isnan(value)) {
        log(kTag, "cannot save %s (float): NaN is not a storable value", key.c_str());
        return false;
    }
    StoredValue stored;
    stored.type = ValueType::Float;
    // Widening to double is exact, so setting the same float again compares equal in writeValue
    // and is skipped, and reading it back narrows to the same float.
    stored.real = value;
    return writeValue(key, stored);
}

bool SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    StoredValue stored;
    stored.type = ValueType::String;
    stored.text = value;
    return writeValue(key, stored);
}

bool SettingsStore::removeKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_database.isOpen()) {
        log(kTag, "the settings store is not open; %s is not removed", key.c_str());
        return false;
    }
    if (m_readOnly) {
        log(kTag, "the settings store is read-only; %s is not removed", key.c_str());
        return false;
    }
    SqliteStatement::ResetGuard guard(m_deleteStatement);
    m_deleteStatement.bindText(1, key);
    // Deleting an absent key also ends in SQLITE_DONE, hence true for a key that was never stored.
    if (m_deleteStatement.step() != SQLITE_DONE) {
        log(kTag, "cannot remove %s: %s", key.c_str(), m_database.getLastErrorMessage().c_str());
        return false;
    }
    return true;
}


// beginBatch fills m_connection under the store's lock. The batch keeps a reference, so the store
// must outlive it.
SettingsStore::Batch::Batch(SettingsStore& store) : m_store(store) {
    m_store.beginBatch(m_connection);
}

// Commits on every way out of the scope, including an exception: the sets made before it are kept.
SettingsStore::Batch::~Batch() {
    m_store.endBatch(m_connection);
}

void SettingsStore::beginBatch(uint64_t& connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    connection = m_connection;
    // The depth is raised before the other tests, so that every batch is counted even when no
    // transaction starts. Nested: 0 to 1 begins, 1 to 2 does nothing, 2 to 1 does nothing, 1 to 0
    // commits. The depth belongs to the store, not to a thread, so sets from other threads join
    // the open transaction.
    if (m_batchDepth++ > 0 || !m_database.isOpen() || m_readOnly) return;
    if (m_database.execute("BEGIN IMMEDIATE") == SQLITE_OK) {
        m_batchBegun = true;
    } else {
        log(kTag, "cannot begin a batch of settings (%s); each set is saved on its own",
            m_database.getLastErrorMessage().c_str());
    }
}

void SettingsStore::endBatch(uint64_t connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The connection is compared first, so a batch from an earlier connection leaves the current
    // depth alone. The zero test keeps the decrement from going negative.
    if (connection != m_connection || m_batchDepth == 0 || --m_batchDepth > 0) return;
    if (!m_batchBegun) return;
    m_batchBegun = false;
    if (m_database.execute("COMMIT") == SQLITE_OK) return;
    log(kTag, "the batch of settings could not be saved (%s); it is rolled back",
        m_database.getLastErrorMessage().c_str());
    // A COMMIT that fails, for example with SQLITE_BUSY, can leave the transaction open; later
    // sets would then join it unsaved and the next BEGIN would fail.
    m_database.execute("ROLLBACK");
}

} // namespace fw
