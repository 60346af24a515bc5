// A throw-away database directory for the SQL client's tests: DBPATH points at it and
// tarvello.db is made from the given schema text (the tests build their files with SQLite
// directly; only the client under test reads them through the dialect).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sql/sql.h"
#include "unit/test_temp_dir.h"

inline std::string ReadSchemaFile() {
    std::ifstream in(std::string(QZ_SOURCE_DIR) + "/install/db/schema.sql");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SqlTestDb : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir = MakeTestTempDir("qz_sql_test_");
        ASSERT_FALSE(dir.empty());
        setenv("DBPATH", dir.c_str(), 1);
        sql_set_busy_timeout(5000);
    }
    void TearDown() override {
        sql_close_database();
        std::filesystem::remove_all(dir);
    }

    // Makes tarvello.db from `sql` and opens it through the client.
    void Open(const std::string& sql) {
        MakeDatabase(sql);
        ASSERT_EQ(sql_execute_text(" database tarvello"), 0) << sql_comm_area.message;
    }
    void MakeDatabase(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "tarvello.db").c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }
    void Exec(const std::string& text, const sql_vars& in = {}) {
        ASSERT_EQ(sql_execute_text(text, in), 0) << text << ": " << sql_comm_area.message;
    }
    int32_t Count(const std::string& table) {
        int32_t n = -1;
        EXPECT_EQ(sql_select_into(" select count ( * ) from " + table, {}, {sql_integer(&n)}), 0)
            << sql_comm_area.message;
        return n;
    }
};
