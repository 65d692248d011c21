#pragma once

#include <string>

struct sqlite3;

namespace fw {

// Owns one SQLite connection; closing happens on destruction. Move-only.
class SqliteDatabase {
public:
    // ReadWrite creates a missing file; ReadOnly never changes the file or its journal. Immutable reads a
    // file that nothing may change while it is open, without locks or journal files: the one way to read a
    // WAL database in a directory that cannot be written (its -shm file cannot be made).
    enum class Access { ReadOnly, ReadWrite, Immutable };

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens the database file at `path`, closing any previous connection first. Returns the SQLite result
    // code; on failure the object is left closed and getLastErrorMessage() says why.
    int open(const std::string& path, Access access = Access::ReadWrite);
    void close();
    [[nodiscard]] bool isOpen() const { return m_handle != nullptr; }
    [[nodiscard]] sqlite3* getHandle() const { return m_handle; }

    // Runs SQL text that yields no rows needed by the caller (pragmas, schema changes).
    int execute(const char* sql);
    // False while a transaction is open on the connection.
    [[nodiscard]] bool isAutocommit() const;
    // How long a statement waits for a lock held by another connection before failing with SQLITE_BUSY.
    void setBusyTimeout(int milliseconds);

    // The message and extended code of the last failure: of this connection, or of the failed open.
    [[nodiscard]] std::string getLastErrorMessage() const;
    [[nodiscard]] int getLastErrorCode() const;

private:
    sqlite3* m_handle = nullptr;
    std::string m_openError;
    int m_openErrorCode = 0;
};

} // namespace fw
