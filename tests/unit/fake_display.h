// The display of the unit tests. It hands out the test's keys (a wait for a key the test did
// not give fails the test instead of hanging it), keeps the visible screen of every key wait,
// returns from pauses at once and counts the hand-overs of the terminal. Tests that watch
// more derive from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "pc/pc.h"

class FakeDisplay : public pc_display {
public:
    std::deque<uint16_t> keys;
    std::vector<std::vector<uint8_t>> screens;  // the visible screen at each key wait
    int suspended = 0, resumed = 0, finishes = 0, bells = 0;

    uint16_t wait_key() override {
        screens.push_back(VisibleScreen());
        if (keys.empty()) return NoKeyLeft();
        const uint16_t k = keys.front();
        keys.pop_front();
        return k;
    }
    bool peek_key(uint16_t* key) override {
        if (keys.empty()) return false;
        *key = keys.front();
        return true;
    }
    void sleep_ms(int) override {}
    void suspend() override { ++suspended; }
    void resume() override { ++resumed; }
    void finish() override { ++finishes; }
    void bell() override { ++bells; }
    // The characters of text as typed keys.
    void Type(const std::string& text) {
        for (char c : text) keys.push_back(uint8_t(c));
    }

    // Character and attribute bytes of the visible screen, row-major.
    static std::vector<uint8_t> VisibleScreen() {
        pc_screen_view v = pc_view();
        return std::vector<uint8_t>(v.cells, v.cells + size_t(v.rows) * size_t(v.cols) * 2);
    }

protected:
    // The answer to a wait for a key the test did not give: a failure, and Esc so that the
    // program unwinds.
    virtual uint16_t NoKeyLeft() {
        ADD_FAILURE() << "the program waited for a key the test did not give";
        return 0x011B;
    }
};
