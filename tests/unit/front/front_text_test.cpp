// The texts the front end builds without a database: trimming, audit date and time, field
// headings, the search statement, the VIEW audit text and the overlay name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fgl/fgl_char.h"
#include "front/field_headings.h"
#include "front/query_text.h"
#include "program/audit_trail.h"
#include "program/query_params.h"

namespace {

TEST(TrimBlanks, RemovesOnlyLeadingAndTrailingBlanks) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  view  ", "view"}, {"VIEW", "VIEW"},     {"     ", ""},   {"", ""},
        {" a b ", "a b"},     {"\tx \t", "\tx \t"}, {" \tx", "\tx"},
    };
    for (const Case& c : cases) {
        char buf[32];
        std::strcpy(buf, c.in);
        TrimBlanks(buf);
        EXPECT_STREQ(buf, c.out) << "input [" << c.in << "]";
    }
}

TEST(AuditText, TwelveHourClockAndTwoDigitYear) {
    struct Case {
        int hour, min;
        const char* time;
    } cases[] = {
        {0, 5, "12:05am"},  {1, 0, "01:00am"},  {11, 59, "11:59am"},
        {12, 0, "12:00pm"}, {13, 7, "01:07pm"}, {23, 59, "11:59pm"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        t.tm_hour = c.hour;
        t.tm_min = c.min;
        EXPECT_EQ(AuditTimeText(t), c.time) << c.hour << ":" << c.min;
    }
    std::tm d{};
    d.tm_year = 2003 - 1900;
    d.tm_mon = 0;
    d.tm_mday = 9;
    EXPECT_EQ(AuditDateText(d), "01/09/03");
    d.tm_year = 1999 - 1900;
    d.tm_mon = 11;
    d.tm_mday = 31;
    EXPECT_EQ(AuditDateText(d), "12/31/99");
}

// Code indexes the table with the event constants, so an entry's position must equal its id. An
// entry put in or moved without its constant would give other events the wrong name and level.
TEST(AuditEvents, TableHasSixteenEntriesInIdOrder) {
    for (int i = 0; i < qz_audit_event_count; ++i) EXPECT_EQ(audit_events[i].id, i);
    EXPECT_STREQ(audit_events[audit_view].name, "VIEW");
    EXPECT_EQ(audit_events[audit_enterapp].min_level, 1);
    EXPECT_EQ(audit_events[audit_exitapp].min_level, 1);
    EXPECT_EQ(audit_events[audit_print].min_level, 2);
    EXPECT_STREQ(audit_events[15].name, "EXTRACT");
}

TEST(FieldHeadings, SplitsAtTheLastBarAndHidesColons) {
    struct Case {
        const char* heading;
        const char* line1;
        const char* line2;
        const char* screen;
    } cases[] = {
        {"Date", "", "Date", "Date:"},
        {"Amount:", "", "Amount", "Amount:"},
        {"Due:Date", "", "Due Date", "Due Date:"},
        {"Invoice|Number", "Invoice", "Number", "Invoice Number:"},
        {"A|B|C", "B", "C", "B C:"},
        {"Upper|", "Upper", "", "Upper :"},
        {"", "", "", ":"},
        {"12345678901234567890", "", "12345678901234567890", "12345678901234567890:"},
    };
    for (const Case& c : cases) {
        FieldHeading fh{};
        fh.heading_col = 19;
        SplitFieldHeading(c.heading, 20, &fh);
        EXPECT_EQ(fgl_clipped(fh.line1), c.line1) << c.heading;
        EXPECT_EQ(fgl_clipped(fh.line2), c.line2) << c.heading;
        EXPECT_EQ(std::strlen(fh.line1), 20u);
        EXPECT_EQ(std::strlen(fh.line2), 20u);
        EXPECT_EQ(QueryScreenHeading(fh), c.screen) << c.heading;
        EXPECT_EQ(fh.heading_col, 19);
    }
}

// A width of 0 is raised to 1, which leaves only the N of Number, and 500 is lowered to 20. The
// second call reuses the same heading, so it must overwrite all that the first one left.
TEST(FieldHeadings, WidthIsKeptWithinTheLines) {
    FieldHeading fh{};
    SplitFieldHeading("Invoice|Number", 0, &fh);
    EXPECT_STREQ(fh.line2, "N");
    SplitFieldHeading("Invoice|Number", 500, &fh);
    EXPECT_EQ(std::strlen(fh.line2), 20u);
    EXPECT_EQ(fgl_clipped(fh.line1), "Invoice");
}

// The condition keeps its leading blank and loses its trailing ones. The sequence number is
// right-aligned, so 1 and 12 both end seven columns after the equals sign.
TEST(HitSelect, StatementKeepsTheConditionWholeAndFiltersTheSequence) {
    EXPECT_EQ(HitSelectText(qz_params, " qzi01.field01 = 5  ", 1),
              "select * from qzi01 where ( qzi01.field01 = 5) AND qzi01.app_seq =      1"
              " into temp HitTable");
    // An alternative in the condition must not escape the sequence filter.
    EXPECT_EQ(HitSelectText(qz_params, "a = 1 or b = 2", 12),
              "select * from qzi01 where (a = 1 or b = 2) AND qzi01.app_seq =     12"
              " into temp HitTable");
    // The change is made on a copy because qz_params is shared with the other tests. Without the
    // filter the sequence 3 appears nowhere in the statement.
    QueryModuleParams no_filter = qz_params;
    no_filter.table = "qzc99";
    no_filter.app_seq_filter = false;
    EXPECT_EQ(HitSelectText(no_filter, " 1=1", 3),
              "select * from qzc99 where ( 1=1) into temp HitTable");
}

// The condition has the full 200 characters of the where clause and the sequence number fills its
// six columns. The statement then comes to 274 characters, within the limit of 300.
TEST(HitSelect, LongestConditionFitsTheStatement) {
    std::string where(200, 'x');
    EXPECT_LE(HitSelectText(qz_params, where.c_str(), -32767).size(), 300u);
}

// The parts are 5 for the code, a point, 3 for the sequence, a slash and 15 for the number, 25 in
// all. Short codes and numbers are padded with blanks, and long ones are cut.
TEST(ViewAudit, CodeSequenceAndNumberMakeTwentyFiveCharacters) {
    EXPECT_EQ(ViewAuditText("QZI01", 7, "123456789012345"), "QZI01.007/123456789012345");
    EXPECT_EQ(ViewAuditText("QZI1", 1, "42"), "QZI1 .001/42             ");
    EXPECT_EQ(ViewAuditText("QZI01LONGCODE", 999, "1234567890123456789"),
              "QZI01.999/123456789012345");
    EXPECT_EQ(ViewAuditText("QZI01", 7, "123456789012345").substr(0, 20), "QZI01.007/1234567890");
}

TEST(OverlayName, StarOffersGraphicOverlaysAndLengthIsChecked) {
    struct Case {
        const char* file;
        const char* name;
        int graphic;
        bool ok;
    } cases[] = {
        {"INVOICE", "INVOICE.FOV", 0, true},      {"FORM1*", "FORM1.FOV", 1, true},
        {"ABCDEFGH*", "ABCDEFGH.FOV", 1, true},   {"ABCDEFGH", "ABCDEFGH.FOV", 0, true},
        {"ABCDEFGHI", "ABCDEFGHI.FOV", 0, false}, {"ABCDEFGHI*", "ABCDEFGHI.FOV", 1, false},
        {"FORM1   ", "FORM1.FOV", 0, true},
    };
    for (const Case& c : cases) {
        std::string name;
        int16_t graphic = -1;
        EXPECT_EQ(OverlayFileName(c.file, &name, &graphic), c.ok) << c.file;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(graphic, c.graphic) << c.file;
    }
}

// Two full names of eight characters with their two backslashes make 18, the longest path that
// eight-character names can give.
TEST(DocumentPath, DirectoryAndFileWithoutTrailingBlanks) {
    EXPECT_EQ(DocumentPath("REPORTS ", "JAN92   "), "\\REPORTS\\JAN92");
    EXPECT_EQ(DocumentPath("ABCDEFGH", "IJKLMNOP"), "\\ABCDEFGH\\IJKLMNOP");
    EXPECT_EQ(DocumentPath("ABCDEFGH", "IJKLMNOP").size(), 18u);
}

}  // namespace
