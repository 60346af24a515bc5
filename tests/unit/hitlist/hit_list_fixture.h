// A fixture archive for the hit-list tests: the database open as the program has it after
// sign-on of JOHN SMITH to QZI01 sequence 1, and the DOS drives of the archive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "archive_builder.h"
#include "dos/dos.h"
#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"
#include "fgl/value_stack.h"
#include "fgl/win_window.h"
#include "front/batch_flags.h"
#include "front/query_module.h"
#include "front/qzglobal.h"
#include "pc/pc.h"
#include "sql/sql.h"

struct ProgramExit {
    int status;
};
inline void ThrowExit(int status) { throw ProgramExit{status}; }

class HitListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        dir_ = new std::string(fs::temp_directory_path() /
                               ("qz_hitlist_test_" + std::to_string(getpid())));
        fs::remove_all(*dir_);
        fx_options opt;
        opt.dir = *dir_;
        opt.install_dir = QZ_INSTALL_DIR;
        std::string err;
        ASSERT_EQ(fx_build_archive(opt, err), 0) << err;
    }
    static void TearDownTestSuite() {
        sql_close_database();
        dos_init(nullptr);
        std::filesystem::remove_all(*dir_);
        delete dir_;
    }
    void SetUp() override {
        pc_reset();
        scr_reset();
        rt_reset();
        vs_reset();
        rt_set_exit_hook(ThrowExit);
        QzResetGlobals();
        BatchFlagsFree();
        batch_flags.block_limit = kBatchBlockLimit;
        ASSERT_EQ(dos_init((*dir_ + "/qz-drives.conf").c_str()), 0) << dos_last_error();
        setenv("DBPATH", dir_->c_str(), 1);
        setenv("DBDATE", "MDY2/", 1);
        setenv("QZ_D", "C", 1);
        unsetenv("QZ_CACHE");
        ASSERT_EQ(sql_execute_text(" database tarvello"), 0) << sql_comm_area.message;
        fgl_char_assign(qz_app.cur_application, 12, "QZI01");
        qz_app.cur_app_seq = 1;
        qz_query.page_size = 15;
    }
    void TearDown() override {
        BatchFlagsFree();
        sql_close_cursor("dcurs");
        sql_execute_text(" drop table hittable");
        sql_close_database();
        rt_reset();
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
    static std::string* dir_;
};
inline std::string* HitListTest::dir_ = nullptr;
