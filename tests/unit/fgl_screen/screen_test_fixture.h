// A fresh PC, run-time screen and options for each test, and helpers that read the
// emulated video memory back as text and attributes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "fgl/fgl_date.h"
#include "fgl/rt_error.h"
#include "fgl/scr_screen.h"
#include "pc/pc.h"
#include "unit/fake_display.h"

// BIOS words of the keys the tests press.
enum : uint16_t {
    k_enter = 0x1C0D,
    k_esc = 0x011B,
    k_tab = 0x0F09,
    k_bs = 0x0E08,
    k_ctrl_c = 0x2E03,
    k_f1 = 0x3B00,
    k_f10 = 0x4400,
    k_up = 0x4800,
    k_down = 0x5000,
    k_left = 0x4B00,
    k_right = 0x4D00,
    k_home = 0x4700,
    k_end = 0x4F00,
    k_ins = 0x5200,
    k_del = 0x5300,
    k_shift_tab = 0x0F00,
};

// Screen row r (from 1) of the emulated video memory, trailing blanks removed.
inline std::string ScreenRow(int r) {
    pc_screen_view v = pc_view();
    std::string s;
    for (int c = 0; c < v.cols; ++c)
        s += char(v.cells[(size_t(r - 1) * size_t(v.cols) + size_t(c)) * 2]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The shared test display, which also keeps the screen's rows as text at each key wait;
// running out of keys ends the statement under test with an exception.
struct CaptureDisplay : FakeDisplay {
    std::vector<std::vector<std::string>> rows_at_wait;  // rows 1..25 at each wait
    uint16_t wait_key() override {
        std::vector<std::string> rows;
        for (int r = 1; r <= pc_view().rows; ++r) rows.push_back(ScreenRow(r));
        rows_at_wait.push_back(rows);
        return FakeDisplay::wait_key();
    }

protected:
    uint16_t NoKeyLeft() override { throw std::runtime_error("the test's keys are used up"); }
};

class FglScreenTest : public ::testing::Test {
protected:
    CaptureDisplay display;

    void SetUp() override {
        pc_reset();
        pc_set_display(&display);
        rt_reset();
        scr_reset();
        int_flag = 0;
        screen_status = 0;
        date_set_format(*date_parse_dbdate("MDY2/"));
    }
    void TearDown() override {
        pc_set_display(nullptr);
        date_reset();
    }
    // Keys for the display: the screen is kept each time one is read.
    void Press(std::initializer_list<uint16_t> keys) {
        for (uint16_t k : keys) display.keys.push_back(k);
    }
    void PressText(const std::string& text) {
        for (char c : text) display.keys.push_back(uint16_t(static_cast<unsigned char>(c)));
    }
    // Row r of the screen as it was when the program waited for its n-th key (from 0).
    std::string RowAtWait(size_t n, int r) const {
        return display.rows_at_wait.at(n).at(size_t(r - 1));
    }

    // Screen row r (from 1), trailing blanks removed.
    static std::string Row(int r) { return ScreenRow(r); }
    static uint8_t Attr(int r, int c) {
        pc_screen_view v = pc_view();
        return v.cells[(size_t(r - 1) * size_t(v.cols) + size_t(c - 1)) * 2 + 1];
    }
    static uint8_t Char(int r, int c) {
        pc_screen_view v = pc_view();
        return v.cells[(size_t(r - 1) * size_t(v.cols) + size_t(c - 1)) * 2];
    }
    static void Keys(std::initializer_list<uint16_t> keys) {
        for (uint16_t k : keys) pc_key_push(k);
    }
    static void Type(const std::string& text) {
        for (char c : text) pc_key_push(uint16_t(static_cast<unsigned char>(c)));
    }
    // Writes straight into video memory, as the viewer does.
    static void Scribble(uint8_t ch) {
        uint8_t* mem = pc_video_ptr(0xB800);
        for (int i = 0; i < 25 * 80; ++i) mem[i * 2] = ch;
        pc_touch();
    }
};
