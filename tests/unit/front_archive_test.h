// The base of the front end's tests on a fixture archive: the archive is built once per test
// suite in a folder of its own; each test starts on a fresh PC, run-time and globals with the
// database open, as the program has them after the sign-on of JOHN SMITH to QZI01 sequence 1.
// A fatal run-time error throws ProgramExit instead of ending the test program.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive_builder.h"
#include "dos/dos.h"
#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"
#include "fgl/value_stack.h"
#include "fgl/win_window.h"
#include "pc/pc.h"
#include "program/qzglobal.h"
#include "sql/sql.h"

struct ProgramExit {
    int status;
};
inline void ThrowExit(int status) { throw ProgramExit{status}; }

// Name is the stem of the suite's archive folder under the system's temporary folder.
template <const char* Name>
class FrontArchiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        dir_ = new std::string(fs::temp_directory_path() /
                               (std::string(Name) + std::to_string(getpid())));
        fs::remove_all(*dir_);
        fx_options opt;
        opt.dir = *dir_;
        opt.install_dir = QZ_INSTALL_DIR;
        std::string err;
        ASSERT_EQ(fx_build_archive(opt, err), 0) << err;
    }
    static void TearDownTestSuite() {
        sql_close_database();
        std::filesystem::remove_all(*dir_);
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        pc_reset();
        scr_reset();
        rt_reset();
        vs_reset();
        rt_set_exit_hook(ThrowExit);
        QzResetGlobals();
        // The archive's drives, so that a view finds its disk, overlay and printer set-up.
        ASSERT_EQ(dos_init((*dir_ + "/qz-drives.conf").c_str()), 0) << dos_last_error();
        setenv("DBPATH", dir_->c_str(), 1);
        setenv("DBDATE", "MDY2/", 1);
        ASSERT_EQ(sql_execute_text(" database tarvello"), 0) << sql_comm_area.message;
        fgl_char_assign(qz_app.cur_application, 12, "QZI01");
        qz_app.cur_app_seq = 1;
    }
    void TearDown() override {
        sql_execute_text(" drop table hittable");
        sql_close_database();
        rt_reset();
    }
    static inline std::string* dir_ = nullptr;
};
