/*
 * Keeps typed key/value settings in one SQLite table and saves posted changes on a writer thread.
 * Opening checks the file's contents and schema, moves a damaged one aside after copying out its
 * readable rows, and falls back to a read-only connection when writing is not possible. Reads look
 * first at posted values that wait in m_pending, then at the table; direct sets write at once,
 * while post() only queues. m_mutex guards the connection, its statements and the batch state,
 * m_queueMutex guards the pending values and the writer's flags, and where both are held m_mutex
 * is taken first. Closing stops the writer, tries one last write and then drops what is left.
 */
#include "fw/storage/SettingsStore.h"

#include "fw/base/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <tuple>

namespace fw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "settings";

// The column list is shared so that the statement which creates the table and the text
// checkContents compares with it cannot drift apart. Any change here, even in spacing, makes
// existing stores fail that comparison and be moved aside. The value column has no declared type,
// so SQLite keeps the storage class that was bound, which readRow and isStored rely on.
#define FW_SETTINGS_TABLE "settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS " FW_SETTINGS_TABLE;
// As sqlite_master keeps the statement: without "IF NOT EXISTS".
constexpr const char* kTableSql = "CREATE TABLE " FW_SETTINGS_TABLE;
#undef FW_SETTINGS_TABLE
// Column 0 is the type name and column 1 the value; readValue and isStored address them by these
// numbers.
constexpr const char* kSelect = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kUpsert = "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";

// The index is a ValueType cast to int, so the order of the names must follow that enumeration.
// The names are also what the type column holds: renaming one makes readRow reject the rows
// already stored under the old name.
const char* typeName(int typeIndex) {
    static const char* const names[] = {"bool", "int", "float", "string"};
    return names[typeIndex];
}

// SQLite gives this name to the index it makes by itself for the table's text primary key, so
// checkContents expects it next to the table and does not take it for a foreign object.
constexpr const char* kKeyIndexName = "sqlite_autoindex_settings_1";
// Written in the trial write at open, which is rolled back: it never reaches the file.
constexpr const char* kTrialKey = "\x01trial-write";
// The files SQLite keeps beside the store: they belong to it and go where it goes.
constexpr const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
// How many "<name>.<n>" variants are tried for a file moved aside before giving up.
constexpr int kMaxMoveAsideNames = 1000;
// The writer meets another connection's lock this many times, a pause apart, before it waits for the next
// post: about as long as a set waits.
constexpr int kLockTries = 10;
// One tenth of the time a set waits for a lock. Ten tries have nine pauses between them, so the
// writer gives up after about nine tenths of that time plus the tries themselves.
constexpr auto kLockPause = std::chrono::milliseconds(SettingsStore::kBusyTimeoutMilliseconds / kLockTries);
// NOT INDEXED makes SQLite scan the table itself. The columns are key 0, type 1 and value 2, one
// further along than in the select by key, which is why readRow takes column numbers.
constexpr const char* kSalvage = "SELECT key, type, value FROM settings NOT INDEXED";

// Whether a failure on a store that this process may write comes from the file itself. Locks, memory, the
// disk and misuse are not the file's fault: moving it aside would lose it for nothing.
bool isDamage(int resultCode) {
    // Extended SQLite codes carry the primary code in their low byte: SQLITE_IOERR_READ is 266,
    // and 266 & 0xff is 10, SQLITE_IOERR. Codes that are not listed count as damage, among them
    // SQLITE_CORRUPT, SQLITE_NOTADB and also SQLITE_READONLY, which tryOpen therefore tests for
    // separately on its probe.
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
    default:
        return true;
    }
}

bool pathExists(const std::string& path) {
    // The link itself is examined, not its target, so a dangling symbolic link counts as existing
    // and its name as taken. A path that cannot be examined counts as absent.
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Whether a store could be written here: SQLite also needs to make (or write) the files beside it.
bool isWritable(const std::string& directory, const std::string& path) {
    // The directory must be writable because SQLite creates files in it. Companions and the store
    // count only when they exist: a missing one can be created, so a directory without a store
    // passes.
    if (::access(directory.c_str(), W_OK) != 0) return false;
    std::error_code error;
    for (const char* suffix : kCompanionSuffixes) {
        const std::string companion = path + suffix;
        if (fs::is_regular_file(fs::symlink_status(companion, error)) &&
            ::access(companion.c_str(), W_OK) != 0)
            return false;
    }
    return !pathExists(path) || ::access(path.c_str(), W_OK) == 0;
}

// The digits of `text` from `at` as a number; false when there are none or too many.
bool parseNumber(const std::string& text, std::size_t& at, long long& out) {
    // Moves `at` past the digits it reads. Eighteen digits fit in a long long, so the sum cannot
    // overflow; a nineteenth digit is left unread and makes the result false. For "12.3" from 0 it
    // gives 12, leaves `at` on the dot and returns true.
    const std::size_t start = at;
    out = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 18)
        out = out * 10 + (text[at++] - '0');
    return at > start && (at == text.size() || text[at] < '0' || text[at] > '9');
}

// One line for a log message from SQLite's multi-line integrity report.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

} // namespace

SettingsStore& SettingsStore::getInstance() {
    // Built on the first call and destroyed at program exit, where the destructor makes the last
    // attempt to write what is still posted.
    static SettingsStore instance;
    return instance;
}

SettingsStore::~SettingsStore() {
    stopAndClose();
}

// True means that settings can be read, not that they can be written: a read-only store also
// counts as open. A store that was open is closed first, and that happens before m_mutex is taken
// because stopAndClose locks it and joins a writer that needs it.
bool SettingsStore::open(const std::string& dataDirectory) {
    stopAndClose();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reads on a closed store log once per closed period, so each open attempt starts a new one.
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
    if (error || !fs::is_directory(dataDirectory, error)) {
        log(kTag, "cannot create the data directory %s: %s", dataDirectory.c_str(),
            error ? error.message().c_str() : "a file is in the way");
        return false;
    }
    std::string path = (fs::path(dataDirectory) / kFileName).string();
    // With no write access there is no trial, no salvage and no moving aside, since all of these
    // change the directory or serve a fresh file. Posts are accepted all the same: they wait in
    // m_pending, and each attempt to write them checks whether the store has become writable.
    if (!isWritable(dataDirectory, path)) {
        if (!openReadOnly(dataDirectory, path)) return false;
        std::lock_guard<std::mutex> queue(m_queueMutex);
        m_accepting = true;
        return true;
    }

    // SQLite takes an empty file for a new database: a store that lost everything would pass unseen.
    if (fs::is_regular_file(fs::symlink_status(path, error)) && fs::file_size(path, error) == 0 && !error &&
        (!pathExists(path + "-wal") || fs::file_size(path + "-wal", error) == 0)) {
        log(kTag, "%s is empty (0 bytes): it holds no settings, a fresh store starts", path.c_str());
    }
    // Must come before tryOpen, which reports a companion that is not a regular file as NotAStore:
    // a good store would then be moved aside because of, say, a directory named like its -wal
    // file.
    removeOddCompanions(path);
    // The outcome picks the way on. NotAStore closes the connection, copies the readable rows,
    // moves the file and opens a fresh one at the same path. Salvage has to run before the move,
    // because it opens the store under its old name with its journal still beside it. Failed
    // leaves the file where it is.
    OpenAttempt attempt = tryOpen(path);
    std::vector<std::pair<std::string, StoredValue>> salvaged;
    if (attempt.outcome == OpenOutcome::NotAStore) {
        closeLocked();
        salvaged = salvage(path);
        if (!moveAside(path, attempt.reason, salvaged.size())) return false;
        attempt = tryOpen(path);
    }
    // Also reached when the fresh file after a move cannot be opened. The reason is copied because
    // the log should give why writing failed, not why a later read-only attempt did. Success here
    // leaves m_readOnly set, so the next write goes through reopenForWritingLocked.
    if (attempt.outcome == OpenOutcome::Failed) {
        // Not the file's fault (a full disk, an I/O error, a lock): what it holds is still the progress.
        const std::string reason = attempt.reason;
        closeLocked();
        std::string unreadable;
        if (openUnwritable(path, unreadable)) {
            log(kTag,
                "cannot open %s for writing (%s): the settings are read from it, writes are tried again "
                "later",
                path.c_str(), reason.c_str());
            attempt = {OpenOutcome::Opened, {}};
        }
    }
    if (attempt.outcome != OpenOutcome::Opened) {
        closeLocked();
        log(kTag, "cannot open the settings store %s: %s", path.c_str(), attempt.reason.c_str());
        return false;
    }
    m_filePath = path;
    {
        // The inner scope gives m_queueMutex back before keepSalvaged, which locks it again; the
        // mutex is not recursive, so holding it there would hang.
        std::lock_guard<std::mutex> queue(m_queueMutex);
        m_accepting = true;
    }
    if (!salvaged.empty()) keepSalvaged(std::move(salvaged));
    return true;
}

// Leaves m_database open whatever the outcome, so the caller must call closeLocked before it moves
// the file or tries another access mode. It sets neither m_filePath nor m_readOnly; those belong
// to the callers. m_mutex must be held.
SettingsStore::OpenAttempt SettingsStore::tryOpen(const std::string& path) {
    std::error_code error;
    bool checked = false;
    if (pathExists(path)) {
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
        // Spares a second integrity check on the read-write connection. It stays false for a file
        // that does not exist yet and for one the read-only probe could not judge, and then the
        // check runs after the table has been created.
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
    // In WAL mode this level syncs the log at each commit, so a set that returned true outlasts a
    // power cut. The price is one sync per commit, which is why batches and the writer put many
    // values in one transaction.
    int code = m_database.execute("PRAGMA synchronous=FULL");
    if (code != SQLITE_OK) return failure(code, m_database);
    code = m_database.execute(kCreateTable);
    if (code != SQLITE_OK) return failure(code, m_database);
    if (!checked) {
        OpenAttempt contents = checkContents(m_database);
        if (contents.outcome != OpenOutcome::Opened) return contents;
    }
    // Preparing needs the table to exist, so this follows kCreateTable. The three statements live
    // as long as the connection, and closeLocked finalizes them before it closes the database.
    for (auto [statement, sql] :
         {std::pair{&m_selectStatement, kSelect}, std::pair{&m_upsertStatement, kUpsert},
          std::pair{&m_deleteStatement, kDelete}}) {
        code = statement->prepare(m_database, sql, SqliteStatement::Lifetime::Cached);
        if (code != SQLITE_OK) return failure(code, m_database);
    }
    return tryWrite(path);
}

SettingsStore::OpenAttempt SettingsStore::tryWrite(const std::string& path) {
    // The write lock is taken at once, so a lock held by another connection shows here and not at
    // the upsert. The upsert then goes through both the table and its key index, and so can meet
    // trouble that reading did not show.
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
    // The result is not looked at: after a failed BEGIN there is no transaction, and SQLite merely
    // answers with an error.
    m_database.execute("ROLLBACK");
    if (code == SQLITE_OK) return {OpenOutcome::Opened, {}};
    if (attempt.outcome == OpenOutcome::NotAStore)
        return {OpenOutcome::NotAStore, "cannot be written: " + attempt.reason};
    // Locks and a full disk pass; the sets that meet them fail and log one by one.
    log(kTag, "%s: a trial write failed (%s); the store is open, sets may fail", path.c_str(),
        attempt.reason.c_str());
    return {OpenOutcome::Opened, {}};
}

// Takes the message from the connection, so it must be called before another statement on that
// connection replaces it. The raw code travels along for callers that need more than the outcome,
// as tryOpen does for SQLITE_READONLY.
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
    std::string reason;
    if (!openUnwritable(path, reason)) {
        log(kTag,
            "cannot read the settings store %s (%s); it cannot be written, so it stays as it is and "
            "progress will not be saved",
            path.c_str(), reason.c_str());
        return false;
    }
    log(kTag, "%s cannot be written: the settings are read from it, progress will not be saved",
        path.c_str());
    return true;
}

// Used both for a directory without write access and for a store whose writing failed. Path and
// flag are set only after success, because closeLocked between the attempts clears them. On
// failure the connection is closed and `reason` holds the message of the second attempt.
bool SettingsStore::openUnwritable(const std::string& path, std::string& reason) {
    OpenAttempt attempt = tryOpenReadOnly(path, SqliteDatabase::Access::ReadOnly);
    if (attempt.outcome != OpenOutcome::Opened) {
        // A WAL file cannot be read without its -shm file, which a read-only directory (or a full disk)
        // cannot hold.
        closeLocked();
        attempt = tryOpenReadOnly(path, SqliteDatabase::Access::Immutable);
    }
    if (attempt.outcome != OpenOutcome::Opened) {
        closeLocked();
        reason = attempt.reason;
        return false;
    }
    m_filePath = path;
    m_readOnly = true;
    return true;
}

SettingsStore::OpenAttempt SettingsStore::tryOpenReadOnly(const std::string& path,
                                                          SqliteDatabase::Access access) {
    int result = m_database.open(path, access);
    if (result != SQLITE_OK) return failure(result, m_database);
    m_database.setBusyTimeout(kBusyTimeoutMilliseconds);
    OpenAttempt checked = checkContents(m_database);
    if (checked.outcome != OpenOutcome::Opened) return checked;
    // Only the select is prepared, so each write must get past reopenForWritingLocked before it
    // touches the upsert or delete statement. If the table is missing the select stays unprepared
    // as well; readValue, hasKey and isStored test for that and report nothing stored.
    int code = m_selectStatement.prepare(m_database, kSelect, SqliteStatement::Lifetime::Cached);
    // The schema passed the check, so the table is only missing: an empty store, as a failed first write
    // leaves it.
    if (code != SQLITE_OK && code != SQLITE_ERROR) return failure(code, m_database);
    return {OpenOutcome::Opened, {}};
}

SettingsStore::OpenAttempt SettingsStore::checkContents(SqliteDatabase& database) {
    {
        // The whole check, indexes against the table included: the store holds a few dozen rows.
        SqliteStatement check;
        // The number limits how many problems SQLite lists. Only the first row is read: it is "ok"
        // for a sound file and otherwise describes a problem, which goes into the reason.
        int code = check.prepare(database, "PRAGMA integrity_check(5)");
        if (code == SQLITE_OK) code = check.step();
        if (code != SQLITE_ROW) return failure(code, database);
        std::string verdict = check.getColumnText(0);
        if (verdict != "ok") return {OpenOutcome::NotAStore, "damaged: " + oneLine(verdict)};
    }

    // Exactly the table this store creates and its key index, or nothing yet.
    SqliteStatement schema;
    // Each object in the file is looked at, and one unknown table, index, view or trigger is
    // enough to refuse it. A root page above zero shows that the entry has pages of its own; views
    // and virtual tables have none.
    int code = schema.prepare(database, "SELECT type, name, tbl_name, sql, rootpage FROM sqlite_master");
    if (code != SQLITE_OK) return failure(code, database);
    bool hasTable = false;
    bool hasKeyIndex = false;
    while ((code = schema.step()) == SQLITE_ROW) {
        const std::string type = schema.getColumnText(0);
        const std::string name = schema.getColumnText(1);
        const bool onTable = schema.getColumnText(2) == "settings" && schema.getColumnInt64(4) > 0;
        if (type == "table" && name == "settings" && onTable) {
            // Compared as text, not by meaning: the same columns written with other spacing are
            // refused too.
            if (schema.getColumnText(3) != kTableSql)
                return {OpenOutcome::NotAStore, "the settings table is declared otherwise"};
            hasTable = true;
        } else if (type == "index" && name == kKeyIndexName && onTable &&
                   schema.getColumnType(3) == SQLITE_NULL) {
            hasKeyIndex = true;
        } else {
            return {OpenOutcome::NotAStore, "foreign schema object " + type + " " + name};
        }
    }
    // The loop also ends on an error. Without this test a schema that broke off after zero rows
    // would pass for a new, empty database.
    if (code != SQLITE_DONE) return failure(code, database);
    // Both flags false is an empty database and passes; both true is the store's own table. One
    // without the other is refused.
    if (hasTable != hasKeyIndex) return {OpenOutcome::NotAStore, "the settings table has no key index"};
    return {OpenOutcome::Opened, {}};
}

std::vector<std::pair<std::string, SettingsStore::StoredValue>>
SettingsStore::salvage(const std::string& path) {
    // Salvage is a best effort: a file that cannot be opened or queried gives an empty list, and a
    // scan that fails part way keeps the rows read up to then. Single rows with a bad key or value
    // are skipped, so one broken setting does not cost the others.
    std::vector<std::pair<std::string, StoredValue>> rows;
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(path, error))) return rows;
    SqliteDatabase database;
    if (database.open(path, SqliteDatabase::Access::ReadOnly) != SQLITE_OK) return rows;
    database.setBusyTimeout(kBusyTimeoutMilliseconds);
    // The table itself, not its key index, which may be what is damaged.
    SqliteStatement statement;
    if (statement.prepare(database, kSalvage) != SQLITE_OK) return rows;
    // Maps each key to its place in `rows`. With a damaged index a key can occur twice, and the
    // row scanned later then wins: a=1, b=2, a=3 becomes a=3, b=2, with the first position kept.
    std::map<std::string, std::size_t> positions;
    while (statement.step() == SQLITE_ROW) {
        if (statement.getColumnType(0) != SQLITE_TEXT) continue;
        std::string key = statement.getColumnText(0);
        StoredValue value;
        if (key == kTrialKey || !readRow(statement, 1, 2, value)) continue;
        auto [position, added] = positions.emplace(key, rows.size());
        // The map took a copy of the key, so moving the key into `rows` afterwards leaves the map
        // intact.
        if (added) {
            rows.emplace_back(std::move(key), std::move(value));
        } else {
            rows[position->second].second = std::move(value);
        }
    }
    return rows;
}

// Runs with m_mutex held and m_queueMutex free. On failure no attempt is requested here, so the
// rows stay in memory until the next post, flush or close. Setting m_writesFailing keeps the next
// failure from being logged again and lets the later success be reported.
void SettingsStore::keepSalvaged(std::vector<std::pair<std::string, StoredValue>> rows) {
    std::string message;
    if (writeTogether(rows, message) == SQLITE_OK) return;
    // Kept as posted values: read from now on and written at the next chance.
    log(kTag, "cannot save the %zu salvaged settings yet (%s); they are kept and written again later",
        rows.size(), message.c_str());
    std::lock_guard<std::mutex> queue(m_queueMutex);
    for (auto& [key, value] : rows)
        m_pending[key] = Pending{std::move(value), ++m_generation};
    m_writesFailing = true;
}

void SettingsStore::removeOddCompanions(const std::string& path) {
    std::error_code error;
    for (const char* suffix : kCompanionSuffixes) {
        const std::string companion = path + suffix;
        // Missing and regular companions are left alone. If an odd one cannot be removed, opening
        // goes on, and tryOpen then refuses an existing store because of it.
        const fs::file_status status = fs::symlink_status(companion, error);
        if (!fs::exists(status) || fs::is_regular_file(status)) continue;
        // SQLite cannot use it, and it holds nothing of the store: the store beside it stays.
        fs::remove_all(companion, error);
        if (error) {
            log(kTag, "%s is not a file and cannot be removed: %s", companion.c_str(),
                error.message().c_str());
        } else {
            log(kTag, "%s is not a file; removed, the store beside it is kept", companion.c_str());
        }
    }
}

bool SettingsStore::moveAside(const std::string& path, const std::string& reason, std::size_t salvaged) {
    std::error_code error;
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    // The first name has no number, so counting starts at 2: base, base.2, base.3 and so on up to
    // base.1000. That makes kMaxMoveAsideNames names in all, and the message counts those after
    // the first.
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

    // The store goes first: if this rename fails nothing has changed yet, and open gives up with
    // the file in its place.
    fs::rename(path, target, error);
    if (error) {
        log(kTag, "%s cannot be read as the settings store (%s) and cannot be moved aside: %s", path.c_str(),
            reason.c_str(), error.message().c_str());
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::string from = path + suffix;
        if (!pathExists(from)) continue;
        // The -shm index is rebuilt from the journal by whoever opens the moved file.
        if (std::string(suffix) != "-shm") {
            // The companion gets the new name plus its old suffix, because SQLite finds a journal
            // by the database's name. A rename that fails falls through to removal, and if that
            // fails too the move is reported as failed, so no fresh store is created beside the
            // leftover.
            fs::rename(from, target + suffix, error);
            if (!error) continue;
        }
        // A journal left beside the fresh file would be replayed into it.
        fs::remove_all(from, error);
        if (error) {
            log(kTag, "cannot move aside or remove %s: %s", from.c_str(), error.message().c_str());
            return false;
        }
    }
    if (salvaged > 0) {
        log(kTag,
            "%s cannot be read as the settings store (%s); moved aside to %s, %zu settings salvaged into "
            "a fresh store",
            path.c_str(), reason.c_str(), target.c_str(), salvaged);
    } else {
        log(kTag, "%s cannot be read as the settings store (%s); moved aside to %s, starting empty",
            path.c_str(), reason.c_str(), target.c_str());
    }
    pruneMovedAside(path);
    return true;
}

// Deletes the oldest moved-aside stores beyond kMovedAsideKept. Only names that parse to the end
// count: "100" and "100.2" after the prefix do, while "100-wal" does not, so companions are not
// counted as stores and go together with the store they belong to.
void SettingsStore::pruneMovedAside(const std::string& path) {
    const fs::path directory = fs::path(path).parent_path();
    const std::string prefix = fs::path(path).filename().string() + ".corrupt-";
    // "<prefix><time>[.<n>]", newest last.
    std::vector<std::tuple<long long, long long, std::string>> moved;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::size_t at = prefix.size();
        long long stamp = 0;
        long long number = 1;
        if (!parseNumber(name, at, stamp)) continue;
        if (at < name.size() && name[at] == '.' && !parseNumber(name, ++at, number)) continue;
        if (at != name.size()) continue;
        moved.emplace_back(stamp, number, name);
    }
    if (static_cast<int>(moved.size()) <= kMovedAsideKept) return;
    // Sorted by number, not by text, so 100.2 comes before 100.10; a name without a number counts
    // as 1 and comes before both. After the resize the list holds the ones to delete: with five
    // found and three to keep, the two oldest.
    std::sort(moved.begin(), moved.end());
    moved.resize(moved.size() - kMovedAsideKept);
    for (const auto& entry : moved) {
        const fs::path old = directory / std::get<2>(entry);
        fs::remove_all(old, error);
        for (const char* suffix : kCompanionSuffixes)
            fs::remove_all(old.string() + suffix, error);
    }
}

void SettingsStore::close() {
    stopAndClose();
}

void SettingsStore::stopAndClose() {
    // The thread object is moved out under the lock and joined after it is released, since the
    // writer needs m_queueMutex and perhaps m_mutex to finish. It also leaves m_writer empty, so a
    // post after the next open starts a new thread.
    std::thread writer;
    {
        std::lock_guard<std::mutex> queue(m_queueMutex);
        m_accepting = false;
        m_stopping = true;
        writer = std::move(m_writer);
    }
    m_queueChanged.notify_all();
    {
        // Wakes a writer that waits for a batch to end.
        std::lock_guard<std::mutex> lock(m_mutex);
    }
    // Taking m_mutex for a moment before this call closes a gap: a writer that had just found
    // m_stopping false still held the mutex, and is now either waiting, and hears this, or will
    // see the flag.
    m_batchEnded.notify_all();
    // m_stopping stays true through the last write that follows, so that write does not wait for
    // another thread's batch. If a batch is open it returns without writing, and the values are
    // counted as lost in the message below.
    if (writer.joinable()) writer.join();
    // The last chance for what is posted, on this thread.
    writePending(LockWait::AsASet);

    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
    std::lock_guard<std::mutex> queue(m_queueMutex);
    if (!m_pending.empty()) {
        log(kTag, "%zu posted settings could not be saved before the store closed (first: %s)",
            m_pending.size(), m_pending.begin()->first.c_str());
    }
    // Emptied so that values meant for this store cannot end up in one opened later at another
    // path. The flags go back to their starting state for the same reason.
    m_pending.clear();
    m_attemptRequested = false;
    m_stopping = false;
    m_writesFailing = false;
}

// The caller holds m_mutex. The new connection number tells endBatch that Batch objects made
// before this point no longer own a transaction. SQLite will not fully close a connection with
// live statements, so they are finalized first.
void SettingsStore::closeLocked() {
    // Closing with a batch open rolls its transaction back: nothing of it was promised to be on disk.
    ++m_connection;
    if (m_batchDepth > 0) m_batchEnded.notify_all();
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

// Needs both the type name and the storage class to fit, so a row of type "int" that holds text is
// refused. `out` is filled even then; callers must ignore it when the result is false.
bool SettingsStore::readRow(const SqliteStatement& statement, int typeColumn, int valueColumn,
                            StoredValue& out) {
    const std::string type = statement.getColumnText(typeColumn);
    // Asked before the value is read, because fetching a column in another form can convert it,
    // and SQLite's answer about its type means nothing after that.
    const int storage = statement.getColumnType(valueColumn);
    if (type == "bool" || type == "int") {
        out.type = type == "bool" ? ValueType::Bool : ValueType::Integer;
        out.integer = statement.getColumnInt64(valueColumn);
        return storage == SQLITE_INTEGER;
    }
    if (type == "float") {
        out.type = ValueType::Float;
        out.real = statement.getColumnDouble(valueColumn);
        // A whole number is accepted for a float too: a stored integer 3 reads as 3.0.
        return storage == SQLITE_FLOAT || storage == SQLITE_INTEGER;
    }
    if (type == "string") {
        out.type = ValueType::String;
        out.text = statement.getColumnText(valueColumn);
        return storage == SQLITE_TEXT;
    }
    return false;
}

bool SettingsStore::findPending(const std::string& key, StoredValue& out) const {
    std::lock_guard<std::mutex> queue(m_queueMutex);
    auto found = m_pending.find(key);
    if (found == m_pending.end()) return false;
    out = found->second.value;
    return true;
}

void SettingsStore::dropPending(const std::string& key) {
    std::lock_guard<std::mutex> queue(m_queueMutex);
    m_pending.erase(key);
}

// False covers a missing key, a closed store and an unusable value; `readAs` serves only the log.
// Looking under two locks in turn does not lose a value: a writer takes it out of m_pending only
// after it is in the table, so a reader that misses it in the first place finds it in the second.
bool SettingsStore::readValue(const std::string& key, const char* readAs, StoredValue& out) const {
    // A posted value is the newest: it needs neither the connection nor the writer's lock.
    if (findPending(key, out)) return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_database.isOpen()) {
        if (!m_loggedClosedRead) {
            log(kTag, "the settings store is not open; reads return their defaults (first: %s)", key.c_str());
            m_loggedClosedRead = true;
        }
        return false;
    }
    // A store read before its table was made holds nothing.
    if (!m_selectStatement.isPrepared()) return false;
    SqliteStatement::ResetGuard guard(m_selectStatement);
    m_selectStatement.bindText(1, key);
    int code = m_selectStatement.step();
    if (code == SQLITE_DONE) return false;
    if (code != SQLITE_ROW) {
        log(kTag, "cannot read %s: %s", key.c_str(), m_database.getLastErrorMessage().c_str());
        return false;
    }
    const bool valid = readRow(m_selectStatement, 0, 1, out);
    if (!valid) {
        log(kTag, "%s has an unreadable stored value (type \"%s\"); %s read returns the default", key.c_str(),
            m_selectStatement.getColumnText(0).c_str(), readAs);
    }
    return valid;
}

void SettingsStore::logMismatch(const std::string& key, ValueType stored, const char* readAs) const {
    log(kTag, "%s is stored as %s, read as %s; returning the default", key.c_str(),
        typeName(static_cast<int>(stored)), readAs);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    StoredValue value;
    if (!readValue(key, "bool", value)) return defaultValue;
    // Integers convert, and anything but 0 is true. Floats and strings do not convert and give the
    // default, with a log line.
    if (value.type == ValueType::Bool || value.type == ValueType::Integer) return value.integer != 0;
    logMismatch(key, value.type, "bool");
    return defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    StoredValue value;
    if (!readValue(key, "int", value)) return defaultValue;
    if (value.type == ValueType::Bool) return value.integer != 0 ? 1 : 0;
    if (value.type == ValueType::Integer) {
        // The table holds 64-bit integers. A stored 3000000000 lies above the largest 32-bit int,
        // 2147483647, and gives the default instead of a wrapped negative number.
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
    StoredValue value;
    if (!readValue(key, "float", value)) return defaultValue;
    if (value.type == ValueType::Bool) return value.integer != 0 ? 1.0f : 0.0f;
    // Integers above 2^24 may be rounded, as a float has 24 significant bits: 16777217 comes back
    // as 16777216.
    if (value.type == ValueType::Integer) return static_cast<float>(value.integer);
    if (value.type == ValueType::Float) return static_cast<float>(value.real);
    logMismatch(key, value.type, "float");
    return defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    StoredValue value;
    if (!readValue(key, "string", value)) return defaultValue;
    if (value.type == ValueType::String) return value.text;
    logMismatch(key, value.type, "string");
    return defaultValue;
}

// Asks only whether a row or a pending value exists. A key whose stored value cannot be read still
// counts, although its getters return the default.
bool SettingsStore::hasKey(const std::string& key) const {
    StoredValue pending;
    if (findPending(key, pending)) return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_database.isOpen() || !m_selectStatement.isPrepared()) return false;
    SqliteStatement::ResetGuard guard(m_selectStatement);
    m_selectStatement.bindText(1, key);
    return m_selectStatement.step() == SQLITE_ROW;
}

// The type must match as well as the value: a stored int 1 is not the same as the bool true, and
// setting the bool writes the row again. The caller holds m_mutex. Without a prepared select the
// answer is false, which leads to a write.
bool SettingsStore::isStored(const std::string& key, const StoredValue& value) const {
    if (!m_selectStatement.isPrepared()) return false;
    SqliteStatement::ResetGuard guard(m_selectStatement);
    m_selectStatement.bindText(1, key);
    if (m_selectStatement.step() != SQLITE_ROW ||
        m_selectStatement.getColumnText(0) != typeName(static_cast<int>(value.type)))
        return false;
    const int storage = m_selectStatement.getColumnType(1);
    switch (value.type) {
    case ValueType::Bool:
    case ValueType::Integer:
        return storage == SQLITE_INTEGER && m_selectStatement.getColumnInt64(1) == value.integer;
    case ValueType::Float:
        return storage == SQLITE_FLOAT && m_selectStatement.getColumnDouble(1) == value.real;
    case ValueType::String:
        return storage == SQLITE_TEXT && m_selectStatement.getColumnText(1) == value.text;
    }
    return false;
}

// Keeps sets of other threads out of an open batch, whose transaction would otherwise take them in
// and could roll them back. The batch's own thread passes at once. m_mutex is released while
// waiting, and m_stopping also ends the wait, so callers must test afterwards whether the store is
// open.
void SettingsStore::waitForOtherBatches(std::unique_lock<std::mutex>& lock) const {
    const std::thread::id self = std::this_thread::get_id();
    m_batchEnded.wait(lock,
                      [this, self] { return m_batchDepth == 0 || m_batchThread == self || m_stopping; });
}

bool SettingsStore::reopenForWritingLocked() {
    // A copy, because closeLocked clears m_filePath while the path is still needed for both
    // attempts. Unlike open, this does not salvage or move a file that fails the check; it goes
    // back to reading it, and if that fails too the store is closed.
    const std::string path = m_filePath;
    if (!isWritable(fs::path(path).parent_path().string(), path)) return false;
    closeLocked();
    const OpenAttempt attempt = tryOpen(path);
    if (attempt.outcome == OpenOutcome::Opened) {
        m_filePath = path;
        log(kTag, "%s can be written again", path.c_str());
        return true;
    }
    closeLocked();
    std::string reason;
    if (!openUnwritable(path, reason)) {
        log(kTag, "%s cannot be read any more (%s); the settings store is closed", path.c_str(),
            reason.c_str());
    }
    return false;
}

bool SettingsStore::writeValue(const std::string& key, const StoredValue& value) {
    const char* type = typeName(static_cast<int>(value.type));
    std::unique_lock<std::mutex> lock(m_mutex);
    waitForOtherBatches(lock);
    if (!m_database.isOpen()) {
        log(kTag, "the settings store is not open; %s (%s) is not saved", key.c_str(), type);
        return false;
    }
    // Unchanged values are not written again: each write costs a sync to disk. A value posted earlier is
    // replaced by this one either way.
    if (isStored(key, value)) {
        dropPending(key);
        return true;
    }
    if (m_readOnly && !reopenForWritingLocked()) {
        log(kTag, "the settings store is read-only; %s (%s) is not saved", key.c_str(), type);
        return false;
    }
    if (upsert(key, value) != SQLITE_DONE) {
        log(kTag, "cannot save %s (%s): %s", key.c_str(), type, m_database.getLastErrorMessage().c_str());
        return false;
    }
    dropPending(key);
    return true;
}

// Returns SQLITE_DONE on success, not SQLITE_OK, and callers must compare with that. It opens no
// transaction: inside one it joins it, otherwise SQLite commits the row by itself.
int SettingsStore::upsert(const std::string& key, const StoredValue& value) {
    SqliteStatement::ResetGuard guard(m_upsertStatement);
    m_upsertStatement.bindText(1, key);
    m_upsertStatement.bindText(2, typeName(static_cast<int>(value.type)));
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
    return m_upsertStatement.step();
}

SettingsStore::StoredValue SettingsStore::boolValue(bool value) {
    StoredValue stored;
    stored.type = ValueType::Bool;
    stored.integer = value ? 1 : 0;
    return stored;
}

SettingsStore::StoredValue SettingsStore::integerValue(int value) {
    StoredValue stored;
    stored.type = ValueType::Integer;
    stored.integer = value;
    return stored;
}

SettingsStore::StoredValue SettingsStore::floatValue(float value) {
    StoredValue stored;
    stored.type = ValueType::Float;
    // A float widens to double without loss, so the stored number narrows back to the same float,
    // and isStored can compare with == to recognise an unchanged value.
    stored.real = value;
    return stored;
}

SettingsStore::StoredValue SettingsStore::stringValue(const std::string& value) {
    StoredValue stored;
    stored.type = ValueType::String;
    stored.text = value;
    return stored;
}

bool SettingsStore::setBoolForKey(const std::string& key, bool value) {
    return writeValue(key, boolValue(value));
}

bool SettingsStore::setIntegerForKey(const std::string& key, int value) {
    return writeValue(key, integerValue(value));
}

bool SettingsStore::setFloatForKey(const std::string& key, float value) {
    // SQLite stores NaN as NULL, which readRow would later refuse as unreadable, so the set fails
    // here and the old value stays.
    if (std::isnan(value)) {
        log(kTag, "cannot save %s (float): NaN is not a storable value", key.c_str());
        return false;
    }
    return writeValue(key, floatValue(value));
}

bool SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    return writeValue(key, stringValue(value));
}

bool SettingsStore::removeKey(const std::string& key) {
    std::unique_lock<std::mutex> lock(m_mutex);
    waitForOtherBatches(lock);
    if (!m_database.isOpen()) {
        log(kTag, "the settings store is not open; %s is not removed", key.c_str());
        return false;
    }
    if (m_readOnly && !reopenForWritingLocked()) {
        log(kTag, "the settings store is read-only; %s is not removed", key.c_str());
        return false;
    }
    SqliteStatement::ResetGuard guard(m_deleteStatement);
    m_deleteStatement.bindText(1, key);
    // Deleting a key that has no row also ends with SQLITE_DONE, so removing an unknown key
    // returns true.
    if (m_deleteStatement.step() != SQLITE_DONE) {
        log(kTag, "cannot remove %s: %s", key.c_str(), m_database.getLastErrorMessage().c_str());
        return false;
    }
    // The pending value has to go too, or the writer would bring the key back. m_mutex is still
    // held and the writer writes only under it, so it cannot slip in between the delete and this
    // line.
    dropPending(key);
    return true;
}

// Changes are kept in call order and duplicates stay in the list. post() puts them into a map one
// after another, so with two values for one key the later wins.
SettingsStore::Changes& SettingsStore::Changes::setBool(const std::string& key, bool value) {
    m_values.emplace_back(key, boolValue(value));
    return *this;
}

SettingsStore::Changes& SettingsStore::Changes::setInteger(const std::string& key, int value) {
    m_values.emplace_back(key, integerValue(value));
    return *this;
}

SettingsStore::Changes& SettingsStore::Changes::setFloat(const std::string& key, float value) {
    // Only this value is left out; the others in the same set of changes are still posted.
    if (std::isnan(value)) {
        log(kTag, "cannot save %s (float): NaN is not a storable value", key.c_str());
        return *this;
    }
    m_values.emplace_back(key, floatValue(value));
    return *this;
}

SettingsStore::Changes& SettingsStore::Changes::setString(const std::string& key, const std::string& value) {
    m_values.emplace_back(key, stringValue(value));
    return *this;
}

void SettingsStore::post(Changes changes) {
    if (changes.isEmpty()) return;
    // All values go in under one lock, so the copy made by writePending holds either the whole
    // post or none of it. The database is not touched here, and the caller does not wait for the
    // disk. Each value gets a new generation, by which a finished write tells whether it was
    // replaced meanwhile.
    std::lock_guard<std::mutex> queue(m_queueMutex);
    if (!m_accepting) {
        log(kTag, "the settings store is not open; %zu posted settings are not saved (first: %s)",
            changes.m_values.size(), changes.m_values.front().first.c_str());
        return;
    }
    for (auto& [key, value] : changes.m_values)
        m_pending[key] = Pending{std::move(value), ++m_generation};
    m_attemptRequested = true;
    startWriterLocked();
    m_queueChanged.notify_all();
}

// Waits for one complete attempt, not for success: false can mean the time ran out, the write
// failed, or newer values arrived. With 4 attempts finished it waits for the 5th when the writer
// is idle and for the 6th when one is running.
bool SettingsStore::flush(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> queue(m_queueMutex);
    if (m_pending.empty()) return true;
    if (!m_accepting) return false;
    // An attempt under way may have read the values before the latest post: the one after it is waited for.
    const uint64_t target = m_attemptsFinished + (m_attemptRunning ? 2 : 1);
    m_attemptRequested = true;
    startWriterLocked();
    m_queueChanged.notify_all();
    m_queueChanged.wait_for(queue, timeout,
                            [&] { return m_pending.empty() || m_attemptsFinished >= target || m_stopping; });
    return m_pending.empty();
}

std::size_t SettingsStore::getPendingCount() const {
    std::lock_guard<std::mutex> queue(m_queueMutex);
    return m_pending.size();
}

void SettingsStore::startWriterLocked() {
    // The caller holds m_queueMutex, so two posts cannot both find no thread and start one each.
    if (!m_writer.joinable()) m_writer = std::thread([this] { runWriter(); });
}

void SettingsStore::runWriter() {
    std::unique_lock<std::mutex> queue(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(queue, [this] { return m_stopping || m_attemptRequested; });
        if (m_stopping) return;
        // Cleared before the attempt, not after, so a post that arrives while values are being
        // written sets it again and gets another round.
        m_attemptRequested = false;
        m_attemptRunning = true;
        // Released because writePending takes m_mutex and then this one; keeping it would reverse
        // the lock order and also block posts for as long as the disk takes. The result is not
        // used: after a failure the values wait for the next request and the thread does not retry
        // by itself.
        queue.unlock();
        writePending(LockWait::OutsideTheStore);
        queue.lock();
        m_attemptRunning = false;
        ++m_attemptsFinished;
        m_queueChanged.notify_all();
    }
}

int SettingsStore::writeTogether(const std::vector<std::pair<std::string, StoredValue>>& values,
                                 std::string& message) {
    // All values share one transaction, so they are saved together or not at all, and cost one
    // commit. The caller holds m_mutex and has made sure no batch is open, since SQLite does not
    // nest BEGIN.
    int code = m_database.execute("BEGIN IMMEDIATE");
    for (std::size_t i = 0; code == SQLITE_OK && i < values.size(); ++i) {
        code = upsert(values[i].first, values[i].second);
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    if (code == SQLITE_OK) code = m_database.execute("COMMIT");
    if (code == SQLITE_OK) return code;
    // Read before the rollback replaces the connection's message.
    message = m_database.getLastErrorMessage();
    // After some errors, such as a full disk, SQLite may already have rolled back by itself.
    // Autocommit is on again in that case and there is nothing left to undo.
    if (!m_database.isAutocommit()) m_database.execute("ROLLBACK");
    return code;
}

// True only when nothing is left pending. Each round takes a fresh copy of the values, so one
// posted during a pause goes along with the next try.
bool SettingsStore::writePending(LockWait wait) {
    for (int tries = 1;; ++tries) {
        std::unique_lock<std::mutex> lock(m_mutex);
        waitForOtherBatches(lock);
        // An open batch of this thread, or one cut short by close, has the connection's transaction.
        if (!m_database.isOpen() || m_batchDepth > 0) return false;
        // Copied together with their generations, so m_queueMutex is free during the disk work and
        // other threads can go on posting.
        std::vector<std::pair<std::string, StoredValue>> values;
        std::vector<uint64_t> generations;
        {
            std::lock_guard<std::mutex> queue(m_queueMutex);
            for (const auto& [key, pending] : m_pending) {
                values.emplace_back(key, pending.value);
                generations.push_back(pending.generation);
            }
        }
        if (values.empty()) return true;

        // Values already stored are done without taking the write lock.
        std::vector<bool> unchanged(values.size());
        std::vector<std::pair<std::string, StoredValue>> changed;
        for (std::size_t i = 0; i < values.size(); ++i) {
            unchanged[i] = isStored(values[i].first, values[i].second);
            if (!unchanged[i]) changed.push_back(values[i]);
        }
        int code = SQLITE_OK;
        std::string message;
        if (!changed.empty()) {
            // Reached only when something differs from the table, so a read-only store with
            // nothing new is not reopened. The code set on failure is not SQLITE_BUSY, so it leads
            // to the failure log and not to another try.
            if (m_readOnly && !reopenForWritingLocked()) {
                code = SQLITE_READONLY;
                message = "the store cannot be written";
            } else {
                // The writer thread waits for another connection's lock itself, without holding the store.
                if (wait == LockWait::OutsideTheStore) m_database.setBusyTimeout(0);
                code = writeTogether(changed, message);
                // Put back before m_mutex is released, because direct sets share this connection
                // and count on the normal wait.
                m_database.setBusyTimeout(kBusyTimeoutMilliseconds);
            }
        }
        if ((code & 0xff) == SQLITE_BUSY && wait == LockWait::OutsideTheStore && tries < kLockTries) {
            // The store is released during the pause so that reads and sets can go on. Posts also
            // signal m_queueChanged, but the condition looks only at m_stopping, so they do not
            // cut the pause short. On a stop this returns and leaves the last try to stopAndClose.
            lock.unlock();
            std::unique_lock<std::mutex> queue(m_queueMutex);
            if (m_queueChanged.wait_for(queue, kLockPause, [this] { return m_stopping.load(); }))
                return false;
            continue;
        }

        const bool written = code == SQLITE_OK;
        bool allStored = false;
        {
            std::lock_guard<std::mutex> queue(m_queueMutex);
            for (std::size_t i = 0; i < values.size(); ++i) {
                // After a failed write only the values that were already in the table are done;
                // the rest stay pending. After a successful one, a key copied with generation 7
                // and posted again as 9 also stays, so the newer value gets its own write.
                if (!written && !unchanged[i]) continue;
                // Unless posted again meanwhile.
                auto found = m_pending.find(values[i].first);
                if (found != m_pending.end() && found->second.generation == generations[i])
                    m_pending.erase(found);
            }
            allStored = m_pending.empty();
        }
        // One message when writing starts to fail and one when it works again, however many
        // attempts lie between. A failed write implies at least one changed value, so the first
        // key named below exists.
        if (written && m_writesFailing) {
            m_writesFailing = false;
            log(kTag, "the settings kept after a failed write are saved now");
        } else if (!written && !m_writesFailing) {
            m_writesFailing = true;
            log(kTag,
                "cannot save %zu settings (first: %s): %s; they are kept and written again at the next "
                "change",
                changed.size(), changed.front().first.c_str(), message.c_str());
        }
        return written && allStored;
    }
}

SettingsStore::Batch::Batch(SettingsStore& store) : m_store(store) {
    // The batch keeps the number of the connection it began on. If the store is closed or reopened
    // before the batch ends, the numbers differ and the destructor does nothing to the new
    // connection.
    m_store.beginBatch(m_connection);
}

SettingsStore::Batch::~Batch() {
    m_store.endBatch(m_connection);
}

void SettingsStore::beginBatch(uint64_t& connection) {
    std::unique_lock<std::mutex> lock(m_mutex);
    waitForOtherBatches(lock);
    connection = m_connection;
    // Only the outermost batch opens a transaction; batches within it on the same thread just
    // raise the depth and share it.
    if (m_batchDepth++ > 0) return;
    m_batchThread = std::this_thread::get_id();
    // The batch still counts on a closed or read-only store, so begin and end stay paired, but
    // m_batchBegun remains false and endBatch has nothing to commit.
    if (!m_database.isOpen() || m_readOnly) return;
    if (m_database.execute("BEGIN IMMEDIATE") == SQLITE_OK) {
        m_batchBegun = true;
    } else {
        log(kTag, "cannot begin a batch of settings (%s); each set is saved on its own",
            m_database.getLastErrorMessage().c_str());
    }
}

void SettingsStore::endBatch(uint64_t connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The order matters: a batch from an older connection returns before the depth is lowered, so
    // it cannot end a newer one. With two nested batches the inner end lowers 2 to 1 and returns;
    // the outer one reaches 0 and commits.
    if (connection != m_connection || m_batchDepth == 0 || --m_batchDepth > 0) return;
    m_batchThread = std::thread::id();
    // Signalled before the commit, but waiting threads need m_mutex to go on, which is held until
    // this method returns, so they run only after the transaction is over.
    m_batchEnded.notify_all();
    if (!m_batchBegun) return;
    m_batchBegun = false;
    if (m_database.execute("COMMIT") == SQLITE_OK) return;
    log(kTag, "the batch of settings could not be saved (%s); it is rolled back",
        m_database.getLastErrorMessage().c_str());
    // Ends the transaction that a failed COMMIT can leave open; otherwise the next BEGIN on this
    // connection would fail. Sets made in the batch have already returned true, so the log line is
    // the only sign that they were undone.
    m_database.execute("ROLLBACK");
}

} // namespace fw
