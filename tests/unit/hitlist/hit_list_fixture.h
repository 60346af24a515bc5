// A fixture archive for the hit-list tests: the database open as the program has it after
// sign-on of JOHN SMITH to QZI01 sequence 1, and the DOS drives of the archive.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dos/dos.h"
#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"
#include "fgl/value_stack.h"
#include "fgl/win_window.h"
#include "front/batch_flags.h"
#include "front/query_module.h"
#include "pc/pc.h"
#include "program/qzglobal.h"
#include "sql/sql.h"
#include "unit/front_archive_test.h"

inline constexpr char kHitListArchive[] = "qz_hitlist_test_";

class HitListTest : public FrontArchiveTest<kHitListArchive> {
protected:
    static void TearDownTestSuite() {
        FrontArchiveTest::TearDownTestSuite();
        dos_init(nullptr);
    }
    void SetUp() override {
        FrontArchiveTest::SetUp();
        BatchFlagsFree();
        batch_flags.block_limit = kBatchBlockLimit;
        ASSERT_EQ(dos_init((*dir_ + "/qz-drives.conf").c_str()), 0) << dos_last_error();
        setenv("QZ_D", "C", 1);
        unsetenv("QZ_CACHE");
        qz_query.page_size = 15;
    }
    void TearDown() override {
        BatchFlagsFree();
        sql_close_cursor("dcurs");
        FrontArchiveTest::TearDown();
        setenv("DBDATE", "MDY2/", 1);
    }
    // The hit table and the open list cursor of a search, as HitList has them.
    void Search(const char* where) {
        fgl_char_assign(qz_query.where_clause, 200, where);
        ASSERT_EQ(fgl_call<int32_t>(SelectHits), 1) << where;
        ASSERT_EQ(sql_open_cursor("dcurs"), 0);
    }
    // Runs `run` and expects it to stop the program with exit status 1 and the run-time error
    // `code` on the error stream. The fatal-error exit closes the database, so callers do
    // this last.
    template <class Run>
    static void ExpectFatal(const std::string& what, Run run, const char* code) {
        int saved = vs_depth();
        testing::internal::CaptureStderr();
        try {
            run();
            ADD_FAILURE() << what << ": the program went on";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.status, 1) << what;
        }
        EXPECT_NE(testing::internal::GetCapturedStderr().find(code), std::string::npos)
            << what << ": no error " << code;
        vs_set_depth(saved);
        rt_reset();
        rt_set_exit_hook(ThrowExit);
    }
    // fn called with `nargs` arguments: the fatal argument-count error.
    static void ExpectArgCountError(const char* what, fgl_function fn, int nargs) {
        ExpectFatal(
            std::string(what) + " with " + std::to_string(nargs) + " arguments",
            [&] {
                for (int i = 0; i < nargs; ++i) vs_push_c_short(1);
                fn(nargs);
            },
            "-4501");
    }
};
