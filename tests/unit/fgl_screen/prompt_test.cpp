// PROMPT FOR CHAR and PROMPT FOR with ON KEY, Enter, Ctrl-C and the prompt line.
#include "screen_test_fixture.h"

TEST_F(FglScreenTest, PromptForCharAnswers) {
    opt_defer_interrupt();
    constexpr uint16_t k_alt_x = 0x2D00, k_shift_f1 = 0x5400;  // keys the run-time has no code for
    struct Case {
        uint16_t key;
        const char* reply;  // what the variable holds afterwards
        int on_key;
        bool interrupted;
    } cases[] = {
        {0x316E, "n", 0, false},           // a letter is the answer
        {0x3920, " ", 0, false},           // so is the space bar
        {k_enter, "", 0, false},           // Enter answers with nothing: NULL
        {k_esc, "?", scr_key_esc, false},  // the ON KEY leaves the variable as it was
        {k_ctrl_c, "", 0, true},           // interrupt
        // every other key ends the prompt too, without a character: the variable stays
        {k_f1, "?", 0, false},
        {k_f10, "?", 0, false},
        {k_up, "?", 0, false},
        {k_down, "?", 0, false},
        {k_alt_x, "?", 0, false},
        {k_shift_f1, "?", 0, false},
    };
    for (const Case& c : cases) {
        scr_reset();
        opt_defer_interrupt();
        int_flag = 0;
        fgl_char<1> reply = "?";
        win_open("ask", 12, 16, 3, 50,
                 {.border = true, .colour = scr_yellow, .prompt_line = scr_last()});
        Keys({c.key, 0x1579 /* y */});
        scr_prompt_result r = scr_prompt_char("", reply, {scr_key_esc});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.key, c.on_key) << c.key;
        EXPECT_EQ(r.interrupted, c.interrupted) << c.key;
        EXPECT_EQ(int_flag, c.interrupted ? 1 : 0) << c.key;
        EXPECT_STREQ(reply.c_str(), c.reply) << c.key;
        // the key was taken whole: the next prompt gets the next key
        fgl_char<1> next;
        scr_prompt_char("", next);
        EXPECT_STREQ(next.c_str(), "y") << c.key;
    }
}

TEST_F(FglScreenTest, PromptTextStandsOnThePromptLineUntilAnswered) {
    opt_prompt_line(scr_last(1));
    Press({0x3920, 0x3920});
    scr_prompt_char("Application has not been defined, press space bar to exit program.",
                    static_cast<char*>(nullptr), 0);
    EXPECT_EQ(RowAtWait(0, 24),
              "Application has not been defined, press space bar to exit program.");
    EXPECT_EQ(Row(24), "");  // cleared once answered
    win_open("fail", 10, 10, 7, 62,
             {.border = true,
              .colour = scr_red,
              .message_line = scr_last(1),
              .prompt_line = scr_last()});
    scr_display_at(6, 19, "Press any key to continue.", scr_yellow);
    scr_prompt_char(" ", static_cast<char*>(nullptr), 0);
    EXPECT_EQ(RowAtWait(1, 15).substr(27),
              "Press any key to continue." + std::string(18, ' ') + "\xB3");
    EXPECT_EQ(RowAtWait(1, 16).substr(9), std::string(62, ' ') + "\xB3");
    EXPECT_EQ(pc_view().cursor_row, 15);  // row 7 of the window, after the prompt's blank
    EXPECT_EQ(pc_view().cursor_col, 10);
}

TEST_F(FglScreenTest, PromptForLineEditsAndEndsOnEnterOrOnKey) {
    opt_defer_interrupt();
    win_open("search", 10, 4, 4, 75, {.border = true, .colour = scr_cyan, .prompt_line = 3});
    fgl_char<74> text;
    Type("invoce");
    Keys({k_left, k_left, 0x1769 /* i */, k_ins, 'x', k_bs, k_end, k_bs, 'e', k_home, k_del, 'I',
          k_enter});
    scr_prompt_result r = scr_prompt_line(">", text, {scr_key_esc});
    EXPECT_EQ(r.key, 0);
    // typeover: "invoce" -> Left Left, "i" over 'c' -> "invoie"; Ins, x, BS -> same;
    // End, BS -> "invoi", "e" -> "invoie"; Home, Del -> "nvoie", "I" inserted (Ins is on)
    EXPECT_EQ(std::string(text.clipped().s), "Invoie");

    fgl_char<74> kept = "old";
    Type("abc");
    Keys({k_esc});
    r = scr_prompt_line(">", kept, {scr_key_esc});
    EXPECT_EQ(r.key, scr_key_esc);
    EXPECT_EQ(std::string(kept.clipped().s), "old");

    // Ctrl-C answers nothing: the text of an earlier answer is not taken for a new one
    fgl_char<74> earlier = "invoice";
    Type("abc");
    Keys({k_ctrl_c});
    r = scr_prompt_line(">", earlier, {scr_key_esc});
    EXPECT_TRUE(r.interrupted);
    EXPECT_EQ(r.key, 0);
    EXPECT_EQ(int_flag, 1);
    EXPECT_STREQ(earlier.c_str(), "");
}
