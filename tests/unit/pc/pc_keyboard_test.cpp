/*
 * Exercises the BIOS keyboard calls, the bell and the finish call of the emulated PC against a
 * fake display. The fixture resets the PC before attaching its display and detaches it in
 * TearDown, because the PC works through the pointer it was given and the display dies with the
 * fixture.
 */
#include "pc/pc.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "unit/fake_display.h"

namespace {

struct PcKeyboard : ::testing::Test {
    FakeDisplay display;
    void SetUp() override {
        pc_reset();
        pc_set_display(&display);
    }
    void TearDown() override { pc_set_display(nullptr); }
};

TEST_F(PcKeyboard, QueueComesFirstThenTheDisplay) {
    pc_key_push(0x1E61);
    display.keys = {0x3B00};
    pc_regs r;
    r.ax = 0x0100;
    // INT 16h function 1 peeks and clears ZF when a key is there; function 0 takes the key. So
    // 1E61h is read twice here.
    pc_int16(r);
    EXPECT_FALSE(r.zf);
    EXPECT_EQ(r.ax, 0x1E61);
    r.ax = 0x0000;
    pc_int16(r);
    EXPECT_EQ(r.ax, 0x1E61);
    EXPECT_EQ(display.screens.size(), 0u);
    r.ax = 0x0100;
    pc_int16(r);
    EXPECT_FALSE(r.zf);
    EXPECT_EQ(r.ax, 0x3B00);
    EXPECT_EQ(pc_key_wait(), 0x3B00);  // the peek did not consume it
    EXPECT_EQ(display.screens.size(), 1u);
    r.ax = 0x0100;
    pc_int16(r);
    EXPECT_TRUE(r.zf);
    EXPECT_FALSE(pc_key_waiting());
}

TEST_F(PcKeyboard, FinishReachesTheDisplayOnce) {
    pc_finish();
    pc_finish();
    EXPECT_EQ(display.finishes, 1);
}

// The bell character of the BIOS teletype reaches the display, wherever it is written,
// and leaves the picture and the cursor as they were.
TEST_F(PcKeyboard, TeletypeBellSoundsOnTheDisplay) {
    pc_int10_call(0x0200, 0, 0, 0x0305);
    pc_int10_call(0x0E41);  // "A"
    const pc_screen_view before = pc_view();
    // The view points into live video memory, so without this copy the later comparison would set
    // the memory against itself.
    std::vector<uint8_t> cells(before.cells, before.cells + 80 * 25 * 2);
    pc_int10_call(0x0E07);
    pc_int10_call(0x0E07);
    EXPECT_EQ(display.bells, 2);
    const pc_screen_view after = pc_view();
    EXPECT_EQ(std::vector<uint8_t>(after.cells, after.cells + 80 * 25 * 2), cells);
    EXPECT_EQ(after.cursor_col, before.cursor_col);
    EXPECT_EQ(after.cursor_row, before.cursor_row);
}

// A plain TEST, because the fixture would attach a display.
TEST(PcKeyboardNoDisplay, EmptyQueueWithoutDisplayEndsTheProgram) {
    pc_set_display(nullptr);
    pc_reset();
    EXPECT_EXIT(pc_key_wait(), ::testing::ExitedWithCode(3), "empty queue");
}

}  // namespace
