// Finding the disk on the fixture archive's drives (with a few drives added by the test):
// labels in their 8.3 form and short ones, two drives with one label, drives that are not
// ready, the jukebox, the disk prompt and the jukebox mount message.
#include <cstring>
#include <filesystem>
#include <string>

#include "program/qzglobal.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "screen/window.h"
#include "viewer/container_reader.h"
#include "viewer/disk_location.h"
#include "viewer/viewer_state.h"
#include "viewer_fixture.h"

namespace fs = std::filesystem;

namespace {

// F: holds ARCH0009VOL once its folder exists; H: shows E:'s disk under the same label;
// K: lies after the not-ready G:.
const char* const kExtraDrives = "F: f label=ARCH0009VOL\nH: e label=ARCH2\nK: k label=DISK10\n";

class DiskLocationTest : public ViewerTest {
protected:
    static void SetUpTestSuite() { BuildArchive("qz_disks_", 0); }
    static void TearDownTestSuite() { RemoveSuiteFolder(); }
    void SetUp() override {
        ViewerTest::SetUp();
        fs::remove_all(Path("f"));
        fs::create_directories(Path("k"));
        UseDriveTable(kExtraDrives);
    }
};

TEST_F(DiskLocationTest, FindsTheDrive) {
    const struct {
        const char* label;
        const char* jukebox;
        const char* drive;
    } cases[] = {
        {"ARCH0001VOL", "0", "D:"},  // reported by DOS as ARCH0001.VOL
        {"ARCH2", "0", "E:"},        // a short label; H: has it too, the lower letter wins
        {"DISK10", "0", "K:"},       // past the not-ready G: and the empty F:
        {"ARCH0003VOL", "j", "j:"},  // the jukebox on a lower-case letter
        {"JB4", "J", "J:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetDocument(c.label, "\\X", 1, 1, c.jukebox);
        CheckOpticalDisk();
        EXPECT_STREQ(viewer_doc.doc_drive, c.drive);
        EXPECT_EQ(std::string(viewer_doc.doc_volume).substr(0, std::strlen(c.label)), c.label);
        EXPECT_EQ(service_state.abort_flag, 0);
        EXPECT_EQ(service_state.drive_error, 0);
    }
    EXPECT_TRUE(display.screens.empty());  // no prompt, none of DOS's own either
}

// A critical error that an earlier DOS call left recorded does not pass over the first drive
// of the scan, where the disk is.
TEST_F(DiskLocationTest, AnEarlierCriticalErrorDoesNotHideTheFirstDrive) {
    UseDriveTable("C: c label=CDISK\nD: d label=ARCH0001VOL\n", "own-drives.conf", false);
    SetDocument("CDISK", "\\X", 1, 1, "0");
    service_state.drive_error = 1;
    CheckOpticalDisk();
    EXPECT_STREQ(viewer_doc.doc_drive, "C:");
    EXPECT_EQ(service_state.abort_flag, 0);
    EXPECT_TRUE(display.screens.empty());  // no disk prompt
}

TEST_F(DiskLocationTest, OpensTheContainerOnTheDiskFound) {
    const struct {
        const char* label;
        const char* path;
        const char* jukebox;
        const char* full;
    } cases[] = {
        {"ARCH2", "\\REPORT\\MAY92.ODT", "0", "E:\\REPORT\\MAY92.ODT"},
        {"ARCH0003VOL", "\\REPORT\\JUL92.ODT", "j", "j:\\ARCH0003.VOL\\REPORT\\JUL92.ODT"},
        {"JB4", "\\ORDERS\\C0101.ODT", "J", "J:\\JB4\\ORDERS\\C0101.ODT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full);
        SetDocument(c.label, c.path, 1, 1, c.jukebox);
        CheckOpticalDisk();
        OpenODFile();
        EXPECT_EQ(service_state.abort_flag, 0);
        EXPECT_STREQ(qz_doc.doc_path, c.full);
        EXPECT_NE(viewer_doc.doc_fp, nullptr);
        EXPECT_EQ(screen_state.window_count, 0);  // the mount message is closed again
        CloseDocFile();
    }
}

TEST_F(DiskLocationTest, PromptUntilTheDiskIsInserted) {
    SetDocument("ARCH0009VOL", "\\REPORT\\JUN92.ODT", 1, 1);
    display.keys.push_back(kKeyEnter);
    display.on_wait = [this] { WriteFile("f/REPORT/JUN92.ODT", "page\f\n"); };
    CheckOpticalDisk();
    ASSERT_EQ(display.screens.size(), 1u);
    std::string shown = ScreenText(0);
    EXPECT_NE(shown.find("The optical disk [ARCH0009VOL] is not in a drive."), std::string::npos)
        << shown;
    EXPECT_NE(
        shown.find("Please insert the correct disk and press <Enter> or press <Esc> to Exit."),
        std::string::npos);
    EXPECT_STREQ(viewer_doc.doc_drive, "F:");
    EXPECT_EQ(service_state.abort_flag, 0);
    OpenODFile();
    EXPECT_STREQ(qz_doc.doc_path, "F:\\REPORT\\JUN92.ODT");
    EXPECT_NE(viewer_doc.doc_fp, nullptr);
}

TEST_F(DiskLocationTest, EscAtThePromptGivesUp) {
    std::strcpy(viewer_doc.doc_drive, "Q:");
    SetDocument("ARCH0009VOL", "\\REPORT\\JUN92.ODT", 1, 1);
    display.keys.push_back(Ascii('x'));  // any other key searches again
    display.keys.push_back(kKeyEsc);
    CheckOpticalDisk();
    EXPECT_EQ(display.screens.size(), 2u);
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_STREQ(viewer_doc.doc_drive, "Q:");

    // In a jukebox the drive is set whatever the answer.
    service_state.abort_flag = 0;
    SetDocument("ARCH0099VOL", "\\REPORT\\JUN92.ODT", 1, 1, "J");
    display.keys.push_back(kKeyEsc);
    CheckOpticalDisk();
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_STREQ(viewer_doc.doc_drive, "J:");
    EXPECT_NE(ScreenText(2).find("The optical disk [ARCH0099VOL] is not in a drive."),
              std::string::npos);
}

TEST_F(DiskLocationTest, JukeboxMountMessage) {
    SetDocument("ARCH0003VOL", "\\REPORT\\JUL92.ODT", 1, 1, "J");
    ShowMountMessage();
    EXPECT_EQ(RowText(12, 12, 55), "Please wait, mounting disk <ARCH0003VOL> in jukebox <J>");
    EXPECT_EQ(CellAt(8, 10).ch, 0xDA);  // the box one cell outside column 9, row 11
    EXPECT_EQ(CellAt(70, 14).ch, 0xD9);
    EXPECT_EQ(CellAt(8, 10).attr, 0x0A);
    EXPECT_EQ(CellAt(12, 12).attr, 0x0E);
    EXPECT_EQ(CellAt(40, 12).attr, 0x0F);
    EXPECT_EQ(CellAt(57 + 8, 12).ch, 'J');
    EXPECT_TRUE(pc_view().cursor_hidden);
    CloseWindow();
    // The open shows it while the file is opened and closes it, whether the file opens or not.
    CheckOpticalDisk();
    OpenODFile();
    EXPECT_NE(viewer_doc.doc_fp, nullptr);
    EXPECT_EQ(screen_state.window_count, 0);
    EXPECT_EQ(RowText(12), std::string(80, ' '));
    CloseDocFile();
    SetDocument("ARCH0003VOL", "\\REPORT\\NONE.ODT", 1, 1, "J");
    display.keys.push_back(Ascii(' '));
    OpenODFile();
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_STREQ(
        service_state.msg_line1,
        "File J:\\ARCH0003.VOL\\REPORT\\NONE.ODT could not be opened (2) --> Func(OpenODFile)");
    EXPECT_EQ(screen_state.window_count, 0);
    EXPECT_EQ(RowText(12), std::string(80, ' '));
}

TEST_F(DiskLocationTest, StoredNamesStayOnTheirDisk) {
    // A folder or label from the database that is no single name is never looked for.
    WriteFile("d/X.ODT", "page\f\n");
    for (const char* path : {"\\REPORT\\..\\X.ODT", "\\*.ODT", "REPORT\\JAN92.ODT"}) {
        SCOPED_TRACE(path);
        SetDocument("ARCH0001VOL", path, 1, 1);
        service_state.abort_flag = 0;
        CheckOpticalDisk();
        display.keys.push_back(Ascii(' '));
        OpenODFile();
        EXPECT_EQ(service_state.abort_flag, 1);
        EXPECT_EQ(viewer_doc.doc_fp, nullptr);
    }
}

}  // namespace
