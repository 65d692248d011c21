#pragma once

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace fw {

class SqliteDatabase;

// Owns one prepared statement; finalized on destruction. Move-only. Parameters are bound by index from 1,
// so that values never become part of the SQL text.
class SqliteStatement {
public:
    // Cached statements are prepared as long-lived; one-off ones are not.
    enum class Lifetime { OneOff, Cached };

    // Resets the statement when the scope ends, so that a cached SELECT never holds a read transaction open.
    class ResetGuard {
    public:
        explicit ResetGuard(SqliteStatement& statement) : m_statement(statement) {}
        ~ResetGuard() { m_statement.reset(); }
        ResetGuard(const ResetGuard&) = delete;
        ResetGuard& operator=(const ResetGuard&) = delete;

    private:
        SqliteStatement& m_statement;
    };

    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Compiles one statement of `sql` on `database`; returns the SQLite result code.
    int prepare(SqliteDatabase& database, const char* sql, Lifetime lifetime = Lifetime::OneOff);
    void finalize();
    [[nodiscard]] bool isPrepared() const { return m_handle != nullptr; }

    int bindText(int index, const std::string& value);
    int bindInt64(int index, int64_t value);
    int bindDouble(int index, double value);

    // SQLITE_ROW while rows come, SQLITE_DONE at the end, an error code otherwise.
    int step();
    // Makes the statement ready to run again and clears its bindings.
    void reset();

    // Column accessors for the current row; columns are numbered from 0.
    [[nodiscard]] int getColumnType(int column) const;
    [[nodiscard]] int64_t getColumnInt64(int column) const;
    [[nodiscard]] double getColumnDouble(int column) const;
    // The column as text (bytes kept exactly, embedded NULs included); "" for NULL.
    [[nodiscard]] std::string getColumnText(int column) const;

private:
    sqlite3_stmt* m_handle = nullptr;
};

} // namespace fw
