/*
 * Opens, uses and closes one SQLite connection behind a raw handle that is null whenever the
 * object is closed. open() drops any earlier connection, turns the access mode into SQLite flags
 * and stores the handle only on success. A failed open leaves its message and code in two fields,
 * which the error getters fall back on while there is no handle. The other calls check the handle
 * first, so they can be made on a closed object.
 */
#include "fw/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

namespace fw {

namespace {

// A "file:" URI for `path`, every byte but the unreserved ones and '/' percent-encoded.
std::string immutableUri(const std::string& path) {
    // Escaping keeps a '?', '#' or '%' in the path from being read as URI syntax: "/a b?" becomes
    // "file:/a%20b%3F?immutable=1".
    std::string uri = "file:";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            // Four bytes hold '%', two hex digits and the terminating NUL.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

} // namespace

SqliteDatabase::~SqliteDatabase() {
    close();
}

// The source ends up closed, so its destructor does not close the connection taken over here.
SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_openError(std::move(other.m_openError)),
      m_openErrorCode(other.m_openErrorCode) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_openError = std::move(other.m_openError);
        m_openErrorCode = other.m_openErrorCode;
    }
    return *this;
}

int SqliteDatabase::open(const std::string& path, Access access) {
    close();
    m_openError.clear();
    m_openErrorCode = SQLITE_OK;
    sqlite3* handle = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = path;
    if (access == Access::ReadOnly) flags = SQLITE_OPEN_READONLY;
    if (access == Access::Immutable) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = immutableUri(path);
    }
    int result = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
    if (result != SQLITE_OK) {
        // The handle exists even on failure (unless memory ran out) and carries the message.
        m_openError = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        // Both details must be read before the close below, which frees the handle they come from.
        m_openErrorCode = handle ? sqlite3_extended_errcode(handle) : result;
        sqlite3_close_v2(handle);
        return result;
    }
    sqlite3_extended_result_codes(handle, 1);
    m_handle = handle;
    return SQLITE_OK;
}

void SqliteDatabase::close() {
    if (!m_handle) return;
    // v2 defers the close until statements still alive elsewhere are finalized, instead of failing.
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

int SqliteDatabase::execute(const char* sql) {
    // This misuse code is only returned: getLastErrorCode() still reports the stored result of
    // open().
    if (!m_handle) return SQLITE_MISUSE;
    return sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr);
}

bool SqliteDatabase::isAutocommit() const {
    return !m_handle || sqlite3_get_autocommit(m_handle) != 0;
}

void SqliteDatabase::setBusyTimeout(int milliseconds) {
    if (m_handle) sqlite3_busy_timeout(m_handle, milliseconds);
}

std::string SqliteDatabase::getLastErrorMessage() const {
    if (!m_handle) return m_openError;
    return sqlite3_errmsg(m_handle);
}

int SqliteDatabase::getLastErrorCode() const {
    if (!m_handle) return m_openErrorCode;
    return sqlite3_extended_errcode(m_handle);
}

} // namespace fw
