// The default printer from PRN_CODE.SET and print_def: padded and unpadded names, a missing
// file, an unknown printer, a failing read, and the once-per-run rule.
#include <cstring>
#include <filesystem>
#include <string>

#include "screen/service_state.h"
#include "sql/sql.h"
#include "viewer/printer_config.h"
#include "viewer/viewer_state.h"
#include "viewer_fixture.h"

namespace fs = std::filesystem;

namespace {

const char* const kPrnCodeSet = "c/QZ/FRM/PRN_CODE.SET";

class PrinterConfigTest : public ViewerTest {
protected:
    static void SetUpTestSuite() { BuildArchive("qz_printer_", 0); }
    static void TearDownTestSuite() { RemoveSuiteFolder(); }
    std::string installed_;
    void SetUp() override {
        ViewerTest::SetUp();
        installed_ = ReadFile(kPrnCodeSet);
        viewer_print.printer_ready = 1;  // as each document open sets it
    }
    void TearDown() override {
        WriteFile(kPrnCodeSet, installed_);
        ViewerTest::TearDown();
    }
    // The messages of one set-up, each answered with a key.
    std::vector<std::string> SetUpPrinter() {
        for (int i = 0; i < 3; ++i) display.keys.push_back(Ascii(' '));
        size_t first = display.screens.size();
        ReadPrinterSetupOnce();
        std::vector<std::string> shown;
        for (size_t i = first; i < display.screens.size(); ++i) shown.push_back(ScreenText(i));
        display.keys.clear();
        return shown;
    }
};

TEST_F(PrinterConfigTest, DefaultPrinterPaddedOrNot) {
    for (const char* line : {"", "LASER\r\n", "LASER"}) {
        SCOPED_TRACE(line);
        if (*line) WriteFile(kPrnCodeSet, line);  // "": the installed file, padded to 20
        viewer_print = ViewerPrint{};
        viewer_print.printer_ready = 1;
        EXPECT_TRUE(SetUpPrinter().empty());
        const ViewerPrint& p = viewer_print;
        EXPECT_EQ(std::string(p.printer_name).substr(0, 5), "LASER");
        EXPECT_EQ(std::strchr(p.printer_name, '\n'), nullptr);
        EXPECT_STREQ(p.printer_port, "LPT1");
        EXPECT_EQ(p.output_path, "LPT1");
        EXPECT_EQ(p.printer_setup_len, 2);
        EXPECT_EQ(std::string(p.printer_setup, 2),
                  "\x1b"
                  "E");
        EXPECT_EQ(p.print_lines, 66);
        EXPECT_EQ(p.printer_ready, 1);
        EXPECT_EQ(p.setup_read, 1);
    }
    // A port with leading blanks is used without them.
    std::strcpy(viewer_print.printer_name, "LISTING FILE");
    ReadPrinterDef();
    EXPECT_STREQ(viewer_print.printer_port, "LISTING.TXT");
    EXPECT_EQ(viewer_print.output_path, "LISTING.TXT");
}

TEST_F(PrinterConfigTest, MissingFileIsReportedOncePerRun) {
    fs::remove(Path(kPrnCodeSet));
    std::vector<std::string> shown = SetUpPrinter();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("You should select a default printer in the System Set Up Utility."),
              std::string::npos);
    EXPECT_NE(shown[0].find("Press space bar to continue . . . "), std::string::npos);
    EXPECT_NE(shown[1].find(" could not be found --> Func( ReadPrnSet )"), std::string::npos);
    EXPECT_EQ(viewer_print.printer_ready, 0);
    EXPECT_EQ(viewer_print.setup_read, 1);
    // The next open of the run does not try again.
    viewer_print.printer_ready = 1;
    EXPECT_TRUE(SetUpPrinter().empty());
    EXPECT_EQ(viewer_print.printer_ready, 1);
}

TEST_F(PrinterConfigTest, UnknownPrinterAndFailingRead) {
    WriteFile(kPrnCodeSet, "NOSUCH\r\n");
    std::vector<std::string> shown = SetUpPrinter();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_STREQ(service_state.msg_line1, "NOSUCH could not be found --> Func( ReadPrnSet )");
    EXPECT_EQ(viewer_print.printer_ready, 0);
    EXPECT_STREQ(viewer_print.printer_port, "");

    // A read that fails is no printer either, and the earlier definition stays.
    std::strcpy(viewer_print.printer_name, "LASER");
    ReadPrinterDef();
    ASSERT_STREQ(viewer_print.printer_port, "LPT1");
    viewer_print.printer_ready = 1;
    std::strcpy(viewer_print.printer_name, "DRAFT /NF");
    sql_close_database();
    display.keys.push_back(Ascii(' '));
    ReadPrinterDef();
    EXPECT_EQ(viewer_print.printer_ready, 0);
    EXPECT_STREQ(viewer_print.printer_port, "LPT1");
    EXPECT_EQ(viewer_print.print_lines, 66);
    EXPECT_NE(std::string(service_state.msg_line1).find("DRAFT /NF could not be read"),
              std::string::npos);
}

}  // namespace
