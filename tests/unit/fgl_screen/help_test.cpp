// The help file format and SHOWHELP: the message in a window over the screen, paged,
// the screen back afterwards, and missing files or messages reported.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "dos/dos.h"
#include "screen_test_fixture.h"

namespace fs = std::filesystem;

TEST_F(FglScreenTest, HelpFilesParseIntoNumberedMessages) {
    help_file h;
    std::string error;
    // Carriage returns are removed and the comment line is skipped. A blank line inside a message
    // and leading blanks are kept, but the blank line before the next number is dropped, so
    // message 100 has three lines.
    ASSERT_EQ(
        help_parse("# comment\r\n.100\r\nline one\r\n\r\n  two\r\n\r\n.7\r\nseven\r\n", h, error),
        0);
    ASSERT_EQ(h.messages.size(), 2u);
    EXPECT_EQ(h.messages[100], (std::vector<std::string>{"line one", "", "  two"}));
    EXPECT_EQ(h.messages[7], (std::vector<std::string>{"seven"}));
    EXPECT_EQ(help_parse(".1\nx\n.1\ny\n", h, error), scr_err_help_file);
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_EQ(help_parse(".abc\n", h, error), scr_err_help_file);
}

TEST_F(FglScreenTest, ShowHelpShowsTheInstalledHitListHelpAndRestoresTheScreen) {
    fs::path table =
        fs::temp_directory_path() / ("fglscreen_help_" + std::to_string(::getpid()) + ".conf");
    std::ofstream(table) << "C: " << (fs::path(QZ_SOURCE_DIR) / "install").string() << "\n";
    ASSERT_EQ(dos_init(table.c_str()), 0) << dos_last_error();
    // The table can go at once because dos_init has already read it; the help files below are
    // opened without it.
    fs::remove(table);
    opt_help_file("\\QZ\\FRM\\QZ_XXX.HLP");
    win_open("frame", 2, 2, 23, 78, {.border = true, .colour = scr_yellow});
    scr_display_at(1, 1, "QUERY BY EXAMPLE HIT LIST", scr_cyan);
    // Help waits for a key, so the key is queued before the call.
    Press({0x3920});
    ASSERT_EQ(builtin_showhelp(100), 0) << scr_last_error();
    // RowAtWait gives a row as it stood when the program waited for a key, while Row gives the
    // screen as it is now, with the help window gone.
    EXPECT_NE(RowAtWait(0, 2).find("HIT LIST HELP"), std::string::npos);
    EXPECT_NE(RowAtWait(0, 23).find("Press any key to continue."), std::string::npos);
    // The 25 characters of the title and 53 blanks fill the 78 columns between the borders.
    EXPECT_EQ(Row(2), "\xB3QUERY BY EXAMPLE HIT LIST" + std::string(53, ' ') + "\xB3");
    EXPECT_EQ(win_current_record()->name, "frame");

    Press({0x3920});
    // A missing message is reported on the screen as well as by the code, and that report also
    // waits for a key. It is the second wait, hence index 1 below.
    EXPECT_EQ(builtin_showhelp(555), scr_err_help_message);
    EXPECT_NE(RowAtWait(1, 2).find("Help message 555 is not in the help file"), std::string::npos);
    opt_help_file("\\QZ\\FRM\\NOSUCH.HLP");
    Press({0x3920});
    EXPECT_EQ(builtin_showhelp(100), scr_err_help_file);
    EXPECT_EQ(screen_status, scr_err_help_file);
}

TEST_F(FglScreenTest, LongHelpIsShownPageByPage) {
    fs::path dir = fs::temp_directory_path() / ("fglscreen_pages_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream out(dir / "H.HLP");
    out << ".1\n";
    for (int i = 1; i <= 45; ++i) out << "line " << i << "\n";
    out.close();
    std::ofstream(dir / "d.conf") << "C: " << dir.string() << "\n";
    ASSERT_EQ(dos_init((dir / "d.conf").c_str()), 0);
    opt_help_file("\\H.HLP");
    Press({0x3920, 0x3920, 0x3920});
    EXPECT_EQ(builtin_showhelp(1), 0);
    // The rows were recorded while the help was shown, so the files are no longer needed for the
    // checks.
    fs::remove_all(dir);
    EXPECT_EQ(RowAtWait(0, 2).substr(0, 8), "\xB3 line 1");
    EXPECT_NE(RowAtWait(0, 23).find("Press any key for more, Esc to end."), std::string::npos);
    EXPECT_EQ(RowAtWait(1, 2).substr(0, 9), "\xB3 line 21");
    EXPECT_EQ(RowAtWait(2, 2).substr(0, 9), "\xB3 line 41");
    EXPECT_NE(RowAtWait(2, 23).find("Press any key to continue."), std::string::npos);
    // An unused key would mean that fewer than three pages had waited.
    EXPECT_EQ(display.keys.size(), 0u);
}

// The hit list's help names every key the hit list acts on, and no other: each line of
// message 100 that starts at column 3 gives its keys before the gap to the explanation.
TEST_F(FglScreenTest, HitListHelpNamesExactlyTheHitListKeys) {
    std::ifstream in(fs::path(QZ_SOURCE_DIR) / "install" / "QZ" / "FRM" / "QZ_XXX.HLP",
                     std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    help_file h;
    std::string error;
    ASSERT_EQ(help_parse(text, h, error), 0) << error;
    // Checked before the lookup below, since operator[] on a map would quietly add an empty
    // message.
    ASSERT_TRUE(h.messages.count(100));
    std::set<std::string> named;
    for (const std::string& line : h.messages[100]) {
        // Takes only lines indented by exactly two blanks; explanations that continue further in
        // are skipped. The size test comes first so that the three characters exist.
        if (line.size() < 3 || line[0] != ' ' || line[1] != ' ' || line[2] == ' ') continue;
        // The search starts after the indent, and three blanks end the keys. A line beginning "
        // PgUp / PgDn   " has its gap at 13, so the 11 characters "PgUp / PgDn" are split into
        // words.
        size_t gap = line.find("   ", 2);
        if (gap == std::string::npos) continue;  // a sentence, not a key line
        std::istringstream keys(line.substr(2, gap - 2));
        for (std::string k; keys >> k;)
            if (k != "/" && k != "or") named.insert(k);
    }
    const std::set<std::string> hit_list_keys = {"Up",  "Down", "PgUp",   "PgDn", "Home",  "End",
                                                 "F10", "F9",   "B",      "b",    "Space", "F5",
                                                 "F4",  "F6",   "Ctrl-D", "F1",   "Esc",   "F3"};
    // Comparing whole sets catches both a key the help leaves out and one it names without need.
    EXPECT_EQ(named, hit_list_keys);
    EXPECT_LE(h.messages[100].size(), 20u);  // one page of the help window
}
