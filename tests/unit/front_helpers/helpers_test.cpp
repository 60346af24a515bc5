// GetKey, CursorOn/CursorOff, RunExiter and ReadVersion through the 4GL calling convention.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/dos.h"
#include "fgl/value_stack.h"
#include "front/cursor_hooks.h"
#include "front/keys_getkey.h"
#include "front/shell_hooks.h"
#include "front/version_read.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "unit/screen/screen_fixture.h"

namespace fs = std::filesystem;

namespace {

using FrontKeys = ScreenTest;

TEST_F(FrontKeys, GetKeyGivesAsciiOrScanCodePlus255) {
    struct {
        uint16_t bios;
        int16_t code;
    } cases[] = {{Ext(pc_scan_f1), 314},  {Ext(pc_scan_f10), 323}, {Ext(pc_scan_up), 327},
                 {Ext(pc_scan_del), 338}, {kKeyEnter, 13},         {Ascii('\x04', 0x20), 4},
                 {kKeyEsc, 27},           {Ascii('b', 0x30), 98}};
    for (const auto& c : cases) {
        display.keys.push_back(c.bios);
        vs_reset();
        ASSERT_EQ(GetKey(0), 1);
        ASSERT_EQ(vs_depth(), 1);
        EXPECT_EQ(vs_pop_short(), c.code) << std::hex << c.bios;
    }
}

// Both calls return no values, so the stack must still be empty at the end.
TEST_F(FrontKeys, CursorOffAndOnDriveHardwareAfterStartUp) {
    vs_reset();
    EXPECT_EQ(CursorOff(0), 0);
    EXPECT_TRUE(pc_view().cursor_hidden);
    EXPECT_EQ(CursorOn(0), 0);
    EXPECT_FALSE(pc_view().cursor_hidden);
    EXPECT_EQ(pc_view().cursor_start, 6);
    EXPECT_EQ(vs_depth(), 0);
}

TEST_F(FrontKeys, CursorOffBeforeStartUpOnlyRecords) {
    ResetScreenState();
    CursorOff(0);
    EXPECT_FALSE(pc_view().cursor_hidden);
    EXPECT_EQ(window_table[0].cursor_start, 16);
}

// A drive table of two drives in a temporary folder, the program on C:\QZ\WORK (and D:\ELSE),
// and a batch file there that leaves a mark that it ran.
class Exiter : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("qz_exiter_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "c" / "QZ" / "WORK");
        fs::create_directories(root / "d" / "ELSE");
        std::ofstream(root / "drives.conf") << "C: " << (root / "c").string() << "\n"
                                            << "D: " << (root / "d").string() << "\n";
        std::ofstream(root / "c" / "QZ" / "WORK" / "EXITER.BAT")
            << "echo ran > \"" << (root / "ran.txt").string() << "\"\n";
        ASSERT_EQ(dos_init((root / "drives.conf").c_str()), 0) << dos_last_error();
        ASSERT_EQ(dos_chdir("C:\\QZ\\WORK"), 0);
        ASSERT_EQ(dos_chdir("D:\\ELSE"), 0);
        unsetenv("IMNOTWUZ");
    }
    void TearDown() override {
        unsetenv("IMNOTWUZ");
        dos_init(nullptr);
        fs::remove_all(root);
    }
    static std::string Cwd(int drive) {
        std::string dir;
        dos_getcwd(drive, dir);
        return dir;
    }
};

TEST_F(Exiter, RunsNothingWithoutImnotwuz) {
    vs_reset();
    EXPECT_EQ(RunExiter(0), 0);
    EXPECT_FALSE(fs::exists(root / "ran.txt"));
    // This call counts drives from 0, so 2 is C:, the same drive that Cwd knows as 3.
    EXPECT_EQ(dos_getdrive(), 2);
    EXPECT_EQ(Cwd(3), "QZ\\WORK");
}

// The batch file lies only in C:\QZ\WORK, the current directory. After the run the current drive
// and the directories of both drives must be as before.
TEST_F(Exiter, RunsBatchFileAndRestoresDriveAndDirectory) {
    setenv("IMNOTWUZ", "", 1);  // any value counts, the empty one too
    RunExiterNow();
    EXPECT_TRUE(fs::exists(root / "ran.txt"));
    EXPECT_EQ(dos_getdrive(), 2);
    EXPECT_EQ(Cwd(3), "QZ\\WORK");
    EXPECT_EQ(Cwd(4), "ELSE");
}

TEST_F(Exiter, ReadVersionGivesFirstLineOrError) {
    // VERS.DAT does not exist yet, and a missing file gives the text ERROR instead of a failure.
    EXPECT_EQ(ReadVersionLine(), "ERROR");
    std::ofstream(root / "c" / "QZ" / "VERS.DAT") << "Version 2.1\r\nsecond\r\n";
    // The carriage return is dropped but the newline stays part of the text.
    EXPECT_EQ(ReadVersionLine(), "Version 2.1\n");
    std::ofstream(root / "c" / "QZ" / "VERS.DAT", std::ios::trunc) << std::string(60, 'v') << "\n";
    // At most 53 characters are taken, so a line of 60 is cut before its newline is reached.
    EXPECT_EQ(ReadVersionLine(), std::string(53, 'v'));
    vs_reset();
    ASSERT_EQ(ReadVersion(0), 1);
    char text[60];
    // The size of 54 is the 53 characters and the terminator.
    vs_pop_char(text, 54);
    EXPECT_EQ(std::string(text), std::string(53, 'v'));
    // An empty file has no first line and is treated like a missing one.
    std::ofstream(root / "c" / "QZ" / "VERS.DAT", std::ios::trunc) << "";
    EXPECT_EQ(ReadVersionLine(), "ERROR");
}

}  // namespace
