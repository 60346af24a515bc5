// Page output compared byte for byte: print file and printer port, set-up line and form
// feeds, pages with and without the overlay, the marked block, Esc, a refused page, the spool
// file, and the failures that must be reported.
#include <cstdlib>
#include <cstring>
#include <string>

#include "print_fixture.h"
#include "program/qzglobal.h"
#include "screen/service_state.h"
#include "viewer/marked_block.h"
#include "viewer/output_naming.h"
#include "viewer/page_output.h"
#include "viewer/viewer_state.h"

namespace {

// Page p as the merged lines of the four-line form, as a text stream writes them.
std::string Overlayed(int p) {
    // The page text lies over the form: a form character shows where the page has a blank or has
    // ended. For page 1, "P1 TITLE" covers the first eight positions, hiding the form's left bar,
    // and the bar at position 14 stays. The form-feed line leaves the third form line as it is.
    return "P" + std::to_string(p) +
           " TITLE     |\r\n| NAME SECRET|\r\n|            |\r\n+------------+\r\n";
}
// What follows a page on the printer: a form feed and a carriage return without a line feed, so
// the next page's bytes come straight after.
const std::string kFF = "\f\r";
// The literal is split because a hex escape takes in each hex digit after it: "\x1bE" would be one
// escape. UsePrinter is given Esc E alone; printing adds the carriage return.
const std::string kLaserSetup =
    "\x1b"
    "E\r";

using PageOutput = PrintTest;

// A print file gets neither set-up codes nor form feeds. On the printer a form feed follows each
// page, except that "/NF" in the printer's name drops the one after the last page, and a page
// length of 4, equal to the form's four lines, drops them all for a range but not for a single
// page.
TEST_F(PageOutput, DestinationsSetUpLineAndPageEnds) {
    struct Case {
        const char* what;
        const char* printer;
        // UsePrinter makes the port the output path as well, so the print file rows give their
        // file name here.
        const char* port;
        int16_t to_file;
        int lines;
        int32_t from, to;
        const char* file;
        std::string bytes;
    } cases[] = {
        {"a page into a print file", "LASER", "OUT.TXT", 1, 66, 1, 1, "c/OUT.TXT", Overlayed(1)},
        {"a range into a print file", "LASER", "OUT.TXT", 1, 66, 2, 3, "c/OUT.TXT",
         Overlayed(2) + Overlayed(3)},
        {"a range to the printer", "LASER", "LPT1", 0, 66, 1, 3, "lpt1.out",
         kLaserSetup + Overlayed(1) + kFF + Overlayed(2) + kFF + Overlayed(3) + kFF},
        {"the page on screen to the printer", "LASER", "LPT1", 0, 66, 1, 1, "lpt1.out",
         kLaserSetup + Overlayed(1) + kFF},
        {"no form feed after the last page", "DRAFT /NF", "LPT2", 0, 60, 1, 3, "lpt2.out",
         kLaserSetup + Overlayed(1) + kFF + Overlayed(2) + kFF + Overlayed(3)},
        {"none after the page on screen", "DRAFT /NF", "LPT2", 0, 60, 1, 1, "lpt2.out",
         kLaserSetup + Overlayed(1)},
        {"pages as long as the printer's", "LASER", "LPT1", 0, 4, 1, 3, "lpt1.out",
         kLaserSetup + Overlayed(1) + Overlayed(2) + Overlayed(3)},
        {"the page on screen still ends with one", "LASER", "LPT1", 0, 4, 1, 1, "lpt1.out",
         kLaserSetup + Overlayed(1) + kFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        OpenDocument(ThreePages());
        UsePrinter(c.printer, c.port,
                   "\x1b"
                   "E",
                   c.lines);
        viewer_print.print_to_file = c.to_file;
        // OpenDocument sets the range to the whole document, so a case's own range has to be set
        // after it.
        viewer_print.page_from = c.from;
        viewer_print.page_to = c.to;
        PrintPages(kPrintToDevice);
        EXPECT_EQ(Get(c.file), c.bytes);
        // The page on screen is page 1 again, merged.
        EXPECT_STREQ(viewer_doc.view_lines.line[0], "P1 TITLE     |\n");
        EXPECT_EQ(service_state.abort_flag, 0);
    }
}

// The masked field covers offsets 7 to 11 and SECRET lies at 7 to 12, so its last letter T is
// still printed. Each line's own break becomes a blank before the real line end; the form-feed
// line therefore comes out as two blanks.
TEST_F(PageOutput, PlainPagesAreMaskedWithLineBreaksAsBlanks) {
    OpenDocument(ThreePages());
    viewer_display.masking = 1;
    viewer_print.overlay_mode = 0;
    viewer_print.print_to_file = 1;
    viewer_print.output_path = "OUT.TXT";
    viewer_print.page_from = viewer_print.page_to = 1;
    PrintPages(kPrintToDevice);
    EXPECT_EQ(Get("c/OUT.TXT"), "P1 TITLE \r\n  NAME      T \r\n  \r\n\r\n");
    EXPECT_EQ(viewer_print.overlay_mode, 0);
}

TEST_F(PageOutput, MarkedBlockIsPrintedOnEveryPageOfTheRange) {
    OpenDocument(ThreePages());
    // Second corner above and left of the first: columns 1-4 of merged lines 1-2.
    SetBlock(viewer_display.marked_block, 2, 4, 1, 1);
    viewer_print.print_to_file = 1;
    viewer_print.append_output = 0;
    viewer_print.output_path = "OUT.TXT";
    Put("c/OUT.TXT", "OLD\r\n");
    PrintPages(kPrintToDevice);
    EXPECT_EQ(Get("c/OUT.TXT"), "P1 T\r\n| NA\r\nP2 T\r\n| NA\r\nP3 T\r\n| NA\r\n");
    // Later outputs of the run add to the file.
    EXPECT_EQ(viewer_print.append_output, 1);

    // Neither the block nor the range of three pages is set again, yet the block goes out once,
    // from the page on screen. The flag holds for one output and is cleared by it.
    viewer_print.print_line_only = 1;
    viewer_print.print_to_file = 0;
    viewer_print.output_path = "LPT1";
    PrintPages(kPrintToDevice);
    EXPECT_EQ(Get("lpt1.out"), kLaserSetup + "P1 T\r\n| NA\r\n" + kFF);
    EXPECT_EQ(viewer_print.print_line_only, 0);
}

TEST_F(PageOutput, EscEndsTheRangeAfterTheLineBeingWritten) {
    OpenDocument(ThreePages());
    // Without this the display hides the key from a peek, and the output would not see Esc while
    // it runs. With it, Esc is found after the first line; the page begun still gets its form
    // feed, and page 1 is the current page afterwards.
    display.keys_wait = true;
    display.keys.push_back(kKeyEsc);
    PrintPages(kPrintToDevice);
    EXPECT_EQ(Get("lpt1.out"), kLaserSetup + "P1 TITLE     |\r\n" + kFF);
    EXPECT_TRUE(display.keys.empty());
    EXPECT_STREQ(viewer_doc.page_lines.line[0], "P1 TITLE\n");
}

TEST_F(PageOutput, RefusedPageEndsTheOutputWithWhatWasWritten) {
    std::string big;
    for (int i = 0; i < 100; ++i) big += "LINE\n";
    // With a count of 2, OpenDocument reads page 1 alone to build the index. The page of 100 lines
    // is thus first read, and refused, by the printing itself, after page 1 has gone out whole.
    OpenDocument("P1 TITLE\n  NAME SECRET\n\f\n" + big + "\f\n", 2);
    display.keys.push_back(Ascii(' '));  // the page reader's message
    PrintPages(kPrintToDevice);
    EXPECT_EQ(Get("lpt1.out"), kLaserSetup + Overlayed(1) + kFF);
    EXPECT_EQ(service_state.abort_flag, 1);
    EXPECT_EQ(viewer_doc.doc_fp, nullptr);
}

// A spool file holding only part of the range is no input for the graphic tools: it goes,
// and the graphic print starts no tool on it.
TEST_F(PageOutput, RefusedPageLeavesNoSpoolFile) {
    std::string big;
    for (int i = 0; i < 100; ++i) big += "LINE\n";
    OpenDocument("P1 TITLE\n  NAME SECRET\n\f\n" + big + "\f\n", 2);
    setenv("USERID", "ABCDE", 1);
    qz_app.graphic_app = 1;
    viewer_print.overlay_mode = 2;
    display.keys.push_back(Ascii(' '));  // the page reader's message
    EXPECT_EQ(PrintGraphic(), 0);
    EXPECT_EQ(service_state.abort_flag, 1);
    // ABCD0001.TXT is the name a first spool file for this USERID takes, so an empty path together
    // with no such file shows that the part written was removed.
    EXPECT_EQ(output_naming.spool_path, "");
    EXPECT_FALSE(Exists("c/QZ/GRAPH/INV/ABCD0001.TXT"));
    EXPECT_EQ(viewer_print.overlay_mode, 2);
}

// The first line comes from doc_first_line, which OpenDocument fills, and not from the container.
// In overlay mode 2 the pages follow without the form, their line breaks turned to blanks, and the
// mode is the same afterwards. Nothing reaches the printer.
TEST_F(PageOutput, SpoolFileStartsWithTheDocumentsFirstLine) {
    OpenDocument(ThreePages());
    setenv("USERID", "ABCDE", 1);
    qz_app.graphic_app = 1;
    viewer_print.overlay_mode = 2;
    viewer_print.page_from = viewer_print.page_to = 1;
    PrintPages(kPrintToSpool);
    EXPECT_EQ(output_naming.spool_path, "\\qz\\graph\\INV\\ABCD0001.TXT");
    EXPECT_EQ(Get("c/QZ/GRAPH/INV/ABCD0001.TXT"),
              "FIRST|LINE \r\nP1 TITLE \r\n  NAME SECRET \r\n  \r\n\r\n");
    EXPECT_EQ(viewer_print.overlay_mode, 2);
    EXPECT_FALSE(Exists("lpt1.out"));

    PrintPages(kPrintToSpool);
    EXPECT_EQ(output_naming.spool_path, "\\qz\\graph\\INV\\ABCD0002.TXT");

    // Only graphic applications spool; the others print.
    qz_app.graphic_app = 0;
    viewer_print.overlay_mode = 1;
    PrintPages(kPrintToSpool);
    EXPECT_EQ(Get("lpt1.out"), kLaserSetup + Overlayed(1) + kFF);
    EXPECT_FALSE(Exists("c/QZ/GRAPH/INV/ABCD0003.TXT"));
}

// Each row fails at another step: no printer selected, a port that the drive table lacks, a port
// whose command ends in failure, a spool folder that does not exist, and an overlay name with a
// backslash in it, refused with error 22 before any number is added to the path.
TEST_F(PageOutput, RefusalsAndFailuresAreReported) {
    struct Case {
        const char* what;
        int16_t mode;
        const char* output_path;
        const char* overlay;
        int16_t ready, overlay_mode;
        const char* message;
    } cases[] = {
        {"no printer ready", kPrintToDevice, "LPT1", "INV", 0, 0,
         "A printer needs to be selected first."},
        {"a port not mapped", kPrintToDevice, "LPT3", "INV", 1, 1,
         "Error opening List device LPT3, contact the System Administrator."},
        {"a printer command that fails", kPrintToDevice, "COM1", "INV", 1, 1,
         "Error writing List device COM1, contact the System Administrator."},
        {"no spool folder", kPrintToSpool, "LPT1", "NOFORM", 1, 1,
         "Error opening file \\qz\\graph\\NOFORM\\ABCD0001.TXT: (2) No such file or directory"},
        {"an overlay name that is a path", kPrintToSpool, "LPT1", "INV\\X", 1, 1,
         "Error opening file \\qz\\graph\\INV\\X: (22) Invalid argument"},
    };
    setenv("USERID", "ABCDE", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        setenv("USERID", "ABCDE", 1);
        OpenDocument(ThreePages());
        qz_app.graphic_app = 1;
        std::strcpy(qz_app.overlay_name, c.overlay);
        viewer_print.output_path = c.output_path;
        viewer_print.printer_ready = c.ready;
        viewer_print.overlay_mode = c.overlay_mode;
        // Set beforehand so that the check below proves a failed output clears it too.
        viewer_print.print_line_only = 1;
        display.keys.push_back(Ascii(' '));
        PrintPages(c.mode);
        // The box shows what fits of a long message.
        EXPECT_TRUE(Shown(std::string(c.message).substr(0, 60)));
        EXPECT_TRUE(display.keys.empty());
        EXPECT_EQ(viewer_print.print_line_only, 0);
        EXPECT_EQ(viewer_print.overlay_mode, c.overlay_mode);
        // After a failed spool the path must be empty, or a caller could take it for a file that
        // was made.
        if (c.mode == kPrintToSpool) {
            EXPECT_EQ(output_naming.spool_path, "");
        }
    }
    EXPECT_FALSE(Exists("lpt1.out"));
}

TEST_F(PageOutput, PrintFileIsWrittenAnewUnlessAppendingOrInABatch) {
    OpenDocument(ThreePages());
    viewer_print.print_to_file = 1;
    viewer_print.output_path = "OUT.TXT";
    viewer_print.page_from = viewer_print.page_to = 1;
    struct Case {
        int16_t append, batch;
        std::string before, after;
    } cases[] = {
        {0, 0, "OLD\r\n", Overlayed(1)},
        {1, 0, "OLD\r\n", "OLD\r\n" + Overlayed(1)},
        {0, 54, "OLD\r\n", "OLD\r\n" + Overlayed(1)},
    };
    for (const Case& c : cases) {
        Put("c/OUT.TXT", c.before);
        // Printing to a file leaves append_output at 1, so each case has to set it again. The
        // third case appends with the flag at 0, on the batch choice alone.
        viewer_print.append_output = c.append;
        qz_exchange.batch_choice = c.batch;
        PrintPages(kPrintToDevice);
        EXPECT_EQ(Get("c/OUT.TXT"), c.after) << c.append << "/" << c.batch;
    }
}

// The length is given because a plain C string would end after Esc. The codes must be sent by
// printer_setup_len: three bytes, the zero among them, then the carriage return.
TEST_F(PageOutput, SetUpCodesGoOutWholeWithAByteZero) {
    OpenDocument(ThreePages());
    UsePrinter("LASER", "LPT1", std::string("\x1b\0X", 3), 66);
    viewer_print.page_from = viewer_print.page_to = 1;
    PrintPages(kPrintToDevice);
    EXPECT_EQ(Get("lpt1.out"), std::string("\x1b\0X\r", 4) + Overlayed(1) + kFF);
}

// The text is changed in place, one blank for each character, so its length stays the same; a tab
// is not a line break and is kept.
TEST(BlankLineBreaks, LineEndsAndFormFeedsBecomeBlanks) {
    char text[] = "A\rB\nC\fD\tE";
    EXPECT_STREQ(BlankLineBreaks(text), "A B C D\tE");
}

}  // namespace
