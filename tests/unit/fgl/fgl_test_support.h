// A fixture that puts the run-time back in its start state and turns its exit into an
// exception, so a fatal error can be checked in an ordinary test.
#pragma once

#include <gtest/gtest.h>

#include "fgl/fgl_lang.h"

struct fgl_exit {
    int exit_status;
};

struct fgl_fatal_log {
    int closes = 0;
    int leaves = 0;
};
extern fgl_fatal_log fatal_log;

class FglTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The error number of the fatal error that fn raises; 0 when it raises none.
    template <class F>
    int FatalCode(F fn) {
        ::testing::internal::CaptureStderr();
        int code = 0;
        try {
            fn();
        } catch (const fgl_exit&) {
            std::string err = ::testing::internal::GetCapturedStderr();
            auto p = err.find("error number ");
            code = p == std::string::npos ? -1 : std::atoi(err.c_str() + p + 13);
            return code;
        }
        ::testing::internal::GetCapturedStderr();
        return 0;
    }
};

fgl_decimal Dec(const char* text, int precision = 32, int scale = -1);
