#pragma once

// What the settings store's test files share: a fresh data directory per test and plain file and SQL helpers
// that work outside the store.

#include "fw/storage/SettingsStore.h"
#include "fw/storage/SqliteDatabase.h"
#include "fw/storage/SqliteStatement.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fw::settings_test {

namespace fs = std::filesystem;
using fw::testing::LogCapture;

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on its own connection to the file, outside the store.
inline void runSql(const fs::path& file, const char* sql) {
    SqliteDatabase database;
    ASSERT_EQ(database.open(file.string()), SQLITE_OK) << database.getLastErrorMessage();
    ASSERT_EQ(database.execute(sql), SQLITE_OK) << database.getLastErrorMessage() << " in " << sql;
}

// The first column of every row of `sql`, as text, read on its own connection.
inline std::vector<std::string> queryColumn(const fs::path& file, const char* sql) {
    SqliteDatabase database;
    std::vector<std::string> rows;
    EXPECT_EQ(database.open(file.string()), SQLITE_OK) << database.getLastErrorMessage();
    SqliteStatement statement;
    EXPECT_EQ(statement.prepare(database, sql), SQLITE_OK) << database.getLastErrorMessage();
    while (statement.step() == SQLITE_ROW)
        rows.push_back(statement.getColumnText(0));
    return rows;
}

// A fresh data directory per test; the store singleton is closed before and after.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::getInstance().close();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { SettingsStore::getInstance().close(); }
    [[nodiscard]] fs::path storeFile() const { return m_dir.path() / SettingsStore::kFileName; }
    void reopen() {
        store().close();
        ASSERT_TRUE(store().open(m_dir.path().string()));
    }
    // The files moved aside by the store, as names.
    [[nodiscard]] std::vector<std::string> corruptFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path())) {
            std::string name = entry.path().filename().string();
            if (name.rfind("settings.sqlite.corrupt-", 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static SettingsStore& store() { return SettingsStore::getInstance(); }

    fw::testing::TemporaryDirectory m_dir{"fw-settings"};
};

} // namespace fw::settings_test
