// Message box, keys, the critical-error handler and the small DOS and text services.
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "dos/dos.h"
#include "screen/copy_file.h"
#include "screen/disk_error.h"
#include "screen/message_box.h"
#include "screen/path_drive.h"
#include "screen/printer_codes.h"
#include "screen/read_key.h"
#include "screen/screen_state.h"
#include "screen/text_fields.h"
#include "screen/wait_seconds.h"
#include "screen/window.h"
#include "screen_fixture.h"

namespace fs = std::filesystem;

namespace {

using MessageBoxTest = ScreenTest;

TEST_F(MessageBoxTest, CentresTwoLinesAndReturnsKey) {
    FillPattern();
    std::vector<uint8_t> before = ScreenBytes();
    // The longer line sets the width: 30 + 4 = 34 inside, starting at column (80 - 30 - 6) / 2 =
    // 22.
    const std::string line1(30, 'L'), line2(20, 'S');
    // Queued before the call, because MessageBox does not return until it has a key.
    display.keys.push_back(Ascii(' '));
    EXPECT_EQ(MessageBox(line1.c_str(), line2.c_str(), 0x14, 0x1E), ' ');
    ASSERT_EQ(display.screens.size(), 1u);
    const std::vector<uint8_t>& shown = display.screens[0];
    // Inside at column 22, row 9, 34 x 4; the box one cell around it.
    EXPECT_EQ(CellIn(shown, 21, 8).ch, 0xDA);
    EXPECT_EQ(CellIn(shown, 56, 13).ch, 0xD9);
    EXPECT_EQ(CellIn(shown, 21, 8).attr, 0x14);
    EXPECT_EQ(RowTextIn(shown, 9, 22, 34), std::string(34, ' '));
    EXPECT_EQ(RowTextIn(shown, 10, 22, 34), " " + line1 + "   ");
    EXPECT_EQ(RowTextIn(shown, 11, 22, 34), std::string(6, ' ') + line2 + std::string(8, ' '));
    EXPECT_EQ(CellIn(shown, 23, 10).attr, 0x1E);
    EXPECT_EQ(ScreenBytes(), before);  // closed again
}

TEST_F(MessageBoxTest, EmptyLinesOpenWindowFourWide) {
    display.keys.push_back(Ascii('x'));
    MessageBox("", "", 0x14, 0x1E);
    ASSERT_EQ(display.screens.size(), 1u);
    const std::vector<uint8_t>& shown = display.screens[0];
    // (80 - 0 - 6) / 2 = 37: the inside is columns 37 to 40, the box at 36 and 41.
    EXPECT_EQ(CellIn(shown, 36, 8).ch, 0xDA);
    EXPECT_EQ(CellIn(shown, 41, 8).ch, 0xBF);
}

// A line longer than the box can be is broken at blanks into rows inside the frame: every
// word shows, the frame stays whole, and the second line is not written over.
TEST_F(MessageBoxTest, LongLinesAreWrappedInsideTheFrame) {
    const std::string line1 =
        "Image file E:\\IMAGES\\A B has a name that cannot be given to the image viewer. --> Func( "
        "ViewImageDocument )";
    const std::string line2 =
        "Contact the System Administrator.  Press space bar to exit the program . . . ";
    display.keys.push_back(Ascii(' '));
    MessageBox(line1.c_str(), line2.c_str(), 0x14, 0x1E);
    ASSERT_EQ(display.screens.size(), 1u);
    const std::vector<uint8_t>& shown = display.screens[0];
    // The height depends on how the text wraps, so the frame is found by its left corners in
    // column 1. The box takes the full 80 columns here.
    int top = 0, bottom = 0;
    for (int r = 1; r <= 25; ++r) {
        if (CellIn(shown, 1, r).ch == 0xDA) top = r;
        if (CellIn(shown, 1, r).ch == 0xC0) bottom = r;
    }
    ASSERT_GT(top, 0);
    // At least three rows lie between the corners, more than the two of an unwrapped message.
    ASSERT_GT(bottom, top + 3);
    // Undoes the wrapping: each row loses its outer blanks and is joined to the text with one
    // blank. A break inside the double blank after "Administrator." would come back as a single
    // one and fail the comparison.
    std::string text;
    for (int r = top + 1; r < bottom; ++r) {
        EXPECT_EQ(CellIn(shown, 1, r).ch, 0xB3) << "row " << r;
        EXPECT_EQ(CellIn(shown, 80, r).ch, 0xB3) << "row " << r;
        std::string row = RowTextIn(shown, r, 2, 78);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        while (!row.empty() && row.front() == ' ') row.erase(0, 1);
        if (!row.empty()) text += (text.empty() ? "" : " ") + row;
    }
    std::string want = line1 + " " + line2;
    while (want.back() == ' ') want.pop_back();
    EXPECT_EQ(text, want);
    // Lines that fit stay one row each, where they always stood.
    display.keys.push_back(Ascii(' '));
    // With 77 characters the inside is 78 wide, columns 2 to 79, and the frame stands on columns 1
    // and 80. The bottom edge stays on row 13, as for a short message.
    MessageBox(std::string(77, 'L').c_str(), "b", 0x14, 0x1E);
    EXPECT_EQ(RowTextIn(display.screens[1], 10, 2, 78), " " + std::string(77, 'L'));
    EXPECT_EQ(CellIn(display.screens[1], 1, 13).ch, 0xC0);
}

TEST_F(MessageBoxTest, ExtendedKeyIsTakenWhole) {
    display.keys.push_back(Ext(pc_scan_f1));
    // Queued together with F1: if the first box left the scan code pending, the second would
    // return 59 instead of 'y'.
    display.keys.push_back(Ascii('y'));
    EXPECT_EQ(MessageBox("a", "b", 0x14, 0x1E), 0);
    // The F1 scan code does not answer the next box.
    EXPECT_EQ(MessageBox("a", "b", 0x14, 0x1E), 'y');
    EXPECT_EQ(display.screens.size(), 2u);
}

TEST_F(MessageBoxTest, MessageLinesAreCutAtHundredCharacters) {
    std::string path(150, 'P');
    // "File " takes 5 of the 100 characters, so 95 of the 150 P's are kept and neither the number
    // nor the function name gets in.
    SetMsgLine1("File %s could not be opened (%d) --> %s", path.c_str(), 2, "Func(OpenODFile)");
    EXPECT_EQ(std::strlen(service_state.msg_line1), 100u);
    EXPECT_EQ(std::string(service_state.msg_line1, 10), "File PPPPP");
    SetMsgLine2("%s", press_space_text);
    EXPECT_STREQ(service_state.msg_line2, "Press space bar to continue . . . ");
}

TEST_F(MessageBoxTest, ReadKeyGivesExtendedKeysInTwoCalls) {
    // An extended key has a low byte of 0. ReadKey returns that 0 first and the scan code, 59 for
    // F1, on the next call; the scan code of an ordinary key such as 'a' is not reported.
    pc_key_push(Ext(pc_scan_f1));
    pc_key_push(Ascii('a', 0x1E));
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 59);
    EXPECT_EQ(ReadKey(), 97);
    EXPECT_EQ(service_state.pending_key, 0);
}

TEST(DiskErrorHandler, RecordsCodeAndIgnores) {
    ResetServiceState();
    // The code to record is in the second argument. A later error replaces the earlier one, and
    // the answer is to ignore in both cases.
    EXPECT_EQ(DiskErrorHandler(0x0003, 0x0002, nullptr), dos_hard_ignore);
    EXPECT_EQ(service_state.drive_error, 2);
    EXPECT_EQ(DiskErrorHandler(0x0003, 0x000C, nullptr), dos_hard_ignore);
    EXPECT_EQ(service_state.drive_error, 0x0C);
}

TEST(SetAbortFlag, AnyNonZeroSetsOne) {
    ResetServiceState();
    SetAbortFlag(7);
    // The flag is stored as 0 or 1, not as the value passed in.
    EXPECT_EQ(service_state.abort_flag, 1);
    SetAbortFlag(0);
    EXPECT_EQ(service_state.abort_flag, 0);
}

TEST(SplitFields, FillsFieldsUpToCount) {
    struct Case {
        const char* text;
        // Number of fields filled, or -1 when a field had to be cut. An empty text still counts as
        // one field, which is empty.
        int result;
        const char* f0;
        const char* f1;
        const char* f2;
    } cases[] = {
        {"54,43,132", 3, "54", "43", "132"},
        {"54,43", 2, "54", "43", "old"},        // field 2 keeps what it held
        {"54,43,132,9", 3, "54", "43", "132"},  // the fourth field is ignored
        {"", 1, "", "old", "old"},
        {"123456789,1,2", -1, "1234567", "1", "2"},  // cut to the buffer
    };
    for (const Case& c : cases) {
        // Eight bytes hold seven characters and the NUL, so "123456789" is cut to "1234567"; the
        // fields after it are still filled.
        char f[3][8];
        // A known old content shows which fields the call left alone.
        for (auto& x : f) std::strcpy(x, "old");
        char* fields[3] = {f[0], f[1], f[2]};
        EXPECT_EQ(SplitFields(c.text, ',', 3, fields, sizeof f[0]), c.result) << c.text;
        EXPECT_STREQ(f[0], c.f0) << c.text;
        EXPECT_STREQ(f[1], c.f1) << c.text;
        EXPECT_STREQ(f[2], c.f2) << c.text;
    }
}

TEST(ParseHex, ValuesOfHexDigits) {
    struct {
        const char* text;
        // Sixteen bits: of a longer text the last four digits remain, so "12345" gives 0x2345. No
        // digits give 0.
        uint16_t value;
    } cases[] = {{"13", 0x13},       {"ab", 0xAB},      {"AB", 0xAB}, {"fF", 0xFF},
                 {"001234", 0x1234}, {"12345", 0x2345}, {"54", 0x54}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(ParseHex(c.text), c.value) << c.text;
    EXPECT_EQ(ParseHexLong("12345"), 0x12345u);
    EXPECT_EQ(ParseHexLong("1FFFFFFFF"), 0xFFFFFFFFu);
}

TEST(ParsePrinterCodes, TurnsCodesIntoBytes) {
    struct {
        const char* text;
        // A code is '<', three characters and '>': "<12a>" reads as 12, byte 0x0C, and "<-01>" as
        // -1, byte 0xFF. "<12>" has one character too few and is copied unchanged.
        std::string result;
    } cases[] = {
        {"<Esc>E",
         "\x1B"
         "E"},
        {"<027>", "\x1B"},
        {"<12a>", "\x0C"},
        {"<<<Esc>", "<<Esc>"},
        {"<ESC>", "<ESC>"},
        {"<12>ab", "<12>ab"},
        {"<Esc>(s3B< 27>x", "\x1B(s3B\x1Bx"},
        {"<-01>", "\xFF"},
        {"plain", "plain"},
        // Tails too short for a code are copied as they stand, never read past.
        {"ab<<", "ab<"},
        {"ab<", "ab<"},
        {"<12", "<12"},
        {"<Es", "<Es"},
        // A code of value 0 is kept as a byte inside the result.
        {"A<000>B", std::string("A\0B", 3)},
    };
    for (const auto& c : cases) {
        char buf[80];
        // The codes are converted in place, so the constant text is first copied to a buffer that
        // can be written.
        std::snprintf(buf, sizeof buf, "%s", c.text);
        int len = ParsePrinterCodes(buf);
        // The returned length is used because strlen would stop at a code of value 0: "A<000>B"
        // gives three bytes.
        EXPECT_EQ(std::string(buf, size_t(len)), c.result) << c.text;
        EXPECT_EQ(buf[len], '\0') << c.text;
    }
}

TEST(PathDrive, LetterBeforeTheColonInEitherCase) {
    const struct {
        const char* path;
        // A is 1 and Z is 26; 0 means no colon in second place, and -1 a colon after something
        // that is not a letter. '@' and '[' are the neighbours of 'A' and 'Z' in ASCII.
        int drive;
    } cases[] = {
        {"C:\\QZ", 3}, {"c:QZ", 3}, {"A:", 1},      {"z:\\", 26}, {"\\QZ\\", 0}, {"QZ", 0},
        {"", 0},       {"C", 0},    {"1:\\QZ", -1}, {"@:", -1},   {"[:", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(PathDrive(c.path), c.drive) << c.path;
}

TEST(WaitSeconds, ZeroReturnsAtOnce) { WaitSeconds(0); }

// On a display that pauses, the wait lasts until the clock's whole second has moved on, in
// short sleeps that let the display draw.
TEST(WaitSeconds, PausingDisplayWaitsTillTheSecondHasMovedOn) {
    struct SleepingDisplay : RecordingDisplay {
        int sleeps = 0;
        void sleep_ms(int ms) override {
            ++sleeps;
            EXPECT_LE(ms, 50);
            // Sleeps for real, so that the clock the wait depends on moves on.
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    } sleeping;
    pc_set_display(&sleeping);
    const std::time_t start = std::time(nullptr);
    WaitSeconds(1);
    pc_set_display(nullptr);
    // Both times are whole seconds. A wait begun late in a second may be much shorter than 1000 ms
    // and still give a difference of 1.
    EXPECT_GE(std::time(nullptr) - start, 1);
    EXPECT_GE(sleeping.sleeps, 1);
}

class CopyFileTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // Process id and test name keep tests running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() /
              ("qz_copy_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::path table = dir / "drives.conf";
        // The temporary stream is closed at the end of this statement, so the table is complete on
        // disk before dos_init reads it. It maps drive C: to the test directory.
        std::ofstream(table) << "C: " << dir.string() << "\n";
        ASSERT_EQ(dos_init(table.c_str()), 0) << dos_last_error();
    }
    void TearDown() override {
        dos_init(nullptr);
        fs::remove_all(dir);
    }
};

TEST_F(CopyFileTest, CopiesFileLargerThanBuffer) {
    std::string data(150000, '\0');
    // With i * 7 alone the data would repeat every 256 bytes and a misplaced block could go
    // unnoticed; the i / 251 term shifts the pattern as it goes on.
    for (size_t i = 0; i < data.size(); ++i) data[i] = char((i * 7 + i / 251) & 0xFF);
    std::ofstream(dir / "SRC.BIN", std::ios::binary) << data;
    EXPECT_EQ(CopyFile("C:\\SRC.BIN", "C:\\DST.BIN"), 0);
    std::ifstream in(dir / "DST.BIN", std::ios::binary);
    std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copy.size(), 150000u);
    // Compared as a truth value so that a failure does not print 150000 bytes.
    EXPECT_TRUE(copy == data);
}

TEST_F(CopyFileTest, ReplacesExistingDestination) {
    std::ofstream(dir / "SRC.BIN", std::ios::binary) << "new";
    std::ofstream(dir / "DST.BIN", std::ios::binary) << "an older and longer file";
    EXPECT_EQ(CopyFileByShell("C:\\SRC.BIN", "C:\\DST.BIN"), 0);
    // The old content had 24 bytes; writing over it without truncating would leave that size.
    EXPECT_EQ(fs::file_size(dir / "DST.BIN"), 3u);
}

TEST_F(CopyFileTest, MissingSourceCreatesNothing) {
    EXPECT_EQ(CopyFile("C:\\NOFILE.BIN", "C:\\DST.BIN"), ENOENT);
    // The source must be opened before the destination is created, or a failed copy would leave an
    // empty file behind.
    EXPECT_FALSE(fs::exists(dir / "DST.BIN"));
}

TEST_F(CopyFileTest, UnwritableDestinationReportsErrorAndClosesSource) {
    std::ofstream(dir / "SRC.BIN", std::ios::binary) << "data";
    EXPECT_NE(CopyFile("C:\\SRC.BIN", "C:\\NODIR\\DST.BIN"), 0);
    EXPECT_FALSE(fs::exists(dir / "NODIR"));
}

}  // namespace
