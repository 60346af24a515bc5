// The form overlay: line and width limits, the count of a last line without line feed, the
// messages, and the path from QZ_D.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "program/qzglobal.h"
#include "screen/service_state.h"
#include "viewer/open_sequence.h"
#include "viewer/overlay_file.h"
#include "viewer/viewer_state.h"
#include "viewer_fixture.h"

namespace {

// Runs the overlay steps on small files written into a suite folder and checks what they leave in
// the shared viewer and service state. Read does the work for the limit tests: it writes the
// bytes, makes sure a container is open, then calls OpenFrmFile and, if that did not abort,
// ReadForm. The path tests call MakeFileNames and OpenFrmFile directly. MakeFileNames has to run
// after each change of the overlay name or QZ_D, since the path is built from both.
class OverlayTest : public ViewerTest {
protected:
    static void SetUpTestSuite() { MakeSuiteFolder("qz_overlay_"); }
    static void TearDownTestSuite() { RemoveSuiteFolder(); }
    void SetUp() override {
        ViewerTest::SetUp();
        UseDriveTable("C: c\n", "test-drives.conf", false);
        std::strcpy(qz_app.overlay_name, "T.FOV");
        // The environment outlives a test, and one test below changes and unsets QZ_D, so it is
        // set again before each.
        setenv("QZ_D", "C", 1);
        MakeFileNames();
    }
    // Writes the overlay and reads it; true when it was accepted.
    bool Read(const std::string& bytes) {
        WriteFile("c/QZ/FRM/T.FOV", bytes);
        // A refused case leaves the flag set, which would make the check below skip ReadForm for
        // the next one.
        service_state.abort_flag = 0;
        // The container opened before the overlay; every overlay failure closes it.
        if (!viewer_doc.doc_fp)
            viewer_doc.doc_fp = std::fopen(Path("test-drives.conf").c_str(), "rb");
        // Answers the message of a refusal; an accepted overlay shows none and leaves the key
        // queued.
        display.keys.push_back(Ascii(' '));
        OpenFrmFile();
        if (!service_state.abort_flag) ReadForm();
        return service_state.abort_flag == 0;
    }
};

// With the default width only the number of lines can break a limit: Lines(101) is 101 lines of 10
// characters plus CR LF.
std::string Lines(int n, size_t width = 10) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(width, 'o') + "\r\n";
    return s;
}

TEST_F(OverlayTest, AcceptedOverlaysAndTheirLineCount) {
    const struct {
        const char* what;
        std::string bytes;
        int count;
    } cases[] = {
        {"empty file", "", 0},
        {"two lines with final line feed", "ab\r\ncd\r\n", 2},
        {"the same without it: the last line is not counted", "ab\r\ncd", 1},
        {"159 characters and a line feed", std::string(159, 'w') + "\n", 1},
        {"a last line of 160 without line feed", "a\n" + std::string(160, 'w'), 1},
        {"100 lines", Lines(100), 100},
        {"byte 26 ends the text file",
         "ab\r\n\x1a"
         "cd\r\n",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Read(c.bytes));
        EXPECT_EQ(viewer_doc.overlay_lines.line_count, c.count);
        EXPECT_EQ(viewer_doc.overlay_fp, nullptr);
        EXPECT_NE(viewer_doc.doc_fp, nullptr);
        // An accepted overlay leaves the container open. Without the null, the next Read would
        // take the closed handle for an open one.
        std::fclose(viewer_doc.doc_fp);
        viewer_doc.doc_fp = nullptr;
    }
    EXPECT_TRUE(display.screens.empty());
    Read("ab\r\ncd\r\n");
    // The CR is dropped and the line feed stays in the stored line.
    EXPECT_STREQ(viewer_doc.overlay_lines.line[0], "ab\n");
    EXPECT_STREQ(viewer_doc.overlay_lines.line[1], "cd\n");
}

TEST_F(OverlayTest, RefusedOverlaysAndTheirMessages) {
    const std::string path = "C:\\QZ\\FRM\\T.FOV";
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
        int count_after;
    } cases[] = {
        {"160 characters and a line feed", "a\n" + std::string(160, 'w') + "\n",
         path + ": Form file Error: File > 160 wide --> Proc( ReadForm )", 7},
        {"101 lines, the lines message with its two periods", Lines(101),
         path + ": Form file > 100 lines. . --> Proc( ReadForm )", 101},
        {"a wide line after line 100 is reported first", Lines(105) + std::string(200, 'w') + "\n",
         path + ": Form file Error: File > 160 wide --> Proc( ReadForm )", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker value: a width refusal leaves the 7 in place, while 101 lines are counted into
        // line_count before they are refused.
        viewer_doc.overlay_lines.line_count = 7;
        // Screens pile up over the cases, so the old size is also the index of this case's
        // message.
        size_t shots = display.screens.size();
        EXPECT_FALSE(Read(c.bytes));
        EXPECT_EQ(std::string(service_state.msg_line1), c.message);
        ASSERT_EQ(display.screens.size(), shots + 1);
        EXPECT_NE(ScreenText(shots).find("Contact the System Administrator."), std::string::npos);
        EXPECT_EQ(viewer_doc.overlay_lines.line_count, c.count_after);
        EXPECT_EQ(viewer_doc.overlay_fp, nullptr);
        EXPECT_EQ(viewer_doc.doc_fp, nullptr);
    }
}

TEST_F(OverlayTest, MissingOverlayAndItsPath) {
    // The blanks around the name are trimmed in qz_app itself, and the lower-case drive letter
    // comes out as a capital.
    std::strcpy(qz_app.overlay_name, " NONE.FOV  ");
    setenv("QZ_D", "c", 1);
    MakeFileNames();
    EXPECT_EQ(viewer_doc.overlay_path, "C:\\QZ\\FRM\\NONE.FOV");
    EXPECT_STREQ(qz_app.overlay_name, "NONE.FOV");
    display.keys.push_back(Ascii(' '));
    OpenFrmFile();
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_STREQ(
        service_state.msg_line1,
        "Form Overlay file C:\\QZ\\FRM\\NONE.FOV could not be opened --> Func( OpenFrmFile )");
    EXPECT_EQ(viewer_doc.doc_fp, nullptr);

    // Without QZ_D the form folder is on the current drive; a longer value gives its letter.
    unsetenv("QZ_D");
    MakeFileNames();
    EXPECT_EQ(viewer_doc.overlay_path, "\\QZ\\FRM\\NONE.FOV");
    setenv("QZ_D", "d:\\X", 1);
    MakeFileNames();
    EXPECT_EQ(viewer_doc.overlay_path, "D:\\QZ\\FRM\\NONE.FOV");
}

TEST_F(OverlayTest, OverlayNameMustBeOneFileName) {
    // This file lies where C:\QZ\FRM\..\T.FOV leads, so the open fails because of the name and not
    // because nothing is there.
    WriteFile("c/QZ/T.FOV", "ab\r\n");
    std::strcpy(qz_app.overlay_name, "..\\T.FOV");
    MakeFileNames();
    display.keys.push_back(Ascii(' '));
    OpenFrmFile();
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_EQ(viewer_doc.overlay_fp, nullptr);
}

}  // namespace
