/*
 * Wraps one compiled SQLite statement that is prepared, bound, stepped, read by column and then
 * reset for another run. While no statement is held, binding and stepping return SQLITE_MISUSE and
 * column reads give NULL, zero or empty text.
 */
#include "fw/storage/SqliteStatement.h"

#include "fw/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace fw {

SqliteStatement::~SqliteStatement() {
    finalize();
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        finalize();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

int SqliteStatement::prepare(SqliteDatabase& database, const char* sql, Lifetime lifetime) {
    finalize();
    if (!database.isOpen()) return SQLITE_MISUSE;
    unsigned flags = lifetime == Lifetime::Cached ? SQLITE_PREPARE_PERSISTENT : 0;
    // The null tail pointer means that text after the first statement is ignored. SQL holding only
    // blanks or comments returns SQLITE_OK yet leaves the handle null, so isPrepared() tells more
    // than the code does.
    return sqlite3_prepare_v3(database.getHandle(), sql, -1, flags, &m_handle, nullptr);
}

void SqliteStatement::finalize() {
    if (!m_handle) return;
    sqlite3_finalize(m_handle);
    m_handle = nullptr;
}

int SqliteStatement::bindText(int index, const std::string& value) {
    if (!m_handle) return SQLITE_MISUSE;
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so `value` may go away before step().
    return sqlite3_bind_text64(m_handle, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::bindInt64(int index, int64_t value) {
    if (!m_handle) return SQLITE_MISUSE;
    return sqlite3_bind_int64(m_handle, index, value);
}

int SqliteStatement::bindDouble(int index, double value) {
    if (!m_handle) return SQLITE_MISUSE;
    return sqlite3_bind_double(m_handle, index, value);
}

int SqliteStatement::step() {
    if (!m_handle) return SQLITE_MISUSE;
    return sqlite3_step(m_handle);
}

void SqliteStatement::reset() {
    if (!m_handle) return;
    sqlite3_reset(m_handle);
    // sqlite3_reset keeps the bindings, hence this second call; a parameter not bound again then
    // reads as NULL.
    sqlite3_clear_bindings(m_handle);
}

int SqliteStatement::getColumnType(int column) const {
    return m_handle ? sqlite3_column_type(m_handle, column) : SQLITE_NULL;
}

int64_t SqliteStatement::getColumnInt64(int column) const {
    return m_handle ? sqlite3_column_int64(m_handle, column) : 0;
}

double SqliteStatement::getColumnDouble(int column) const {
    return m_handle ? sqlite3_column_double(m_handle, column) : 0.0;
}

std::string SqliteStatement::getColumnText(int column) const {
    if (!m_handle) return {};
    const unsigned char* text = sqlite3_column_text(m_handle, column);
    // Asked after the text, because fetching the text may convert the value to UTF-8 and change
    // its length.
    int size = sqlite3_column_bytes(m_handle, column);
    if (!text || size <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

} // namespace fw
