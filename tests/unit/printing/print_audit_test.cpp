// The PRINT and FAX records of "8. Print Document" on the fixture archive.
#include <cstring>
#include <string>

#include "fgl/fgl_char.h"
#include "program/qzglobal.h"
#include "sql/sql.h"
#include "unit/front_archive_test.h"
#include "viewer/page_output.h"
#include "viewer/viewer_state.h"

namespace {

// A named array, because a string literal cannot be a template argument.
constexpr char kAuditArchive[] = "qz_print_audit_";

using PrintAudit = FrontArchiveTest<kAuditArchive>;

// A printer name with "fax" anywhere in it, in capitals or not, makes the record a FAX. The
// application text is the code followed by the sequence number, filled with zeros to three digits:
// QZI01 and 2 give QZI01002. At eleven characters it is cut, so a code of twelve letters loses its
// last letter and the whole number, while QZC04 with 12345 takes ten and fits.
TEST_F(PrintAudit, EventByPrinterNameAndApplicationTextOfElevenCharacters) {
    struct Case {
        const char* printer;
        const char* application;
        int16_t seq;
        const char* event;
        const char* app_text;
        const char* text;
    } cases[] = {
        {"LASER", "QZI01", 1, "PRINT", "QZI01001", "PRINTED"},
        {"OFFICE FAX", "QZI01", 2, "FAX", "QZI01002", "FAXED"},
        {"telefax room", "QZI01", 1, "FAX", "QZI01001", "FAXED"},
        // A long code or sequence number is cut where the audit trail keeps it.
        {"LASER", "ABCDEFGHIJKL", 1234, "PRINT", "ABCDEFGHIJK", "PRINTED"},
        {"LASER", "QZC04", 12345, "PRINT", "QZC0412345", "PRINTED"},
    };
    qz_app.audit_level = 2;
    qz_app.cur_user_seq = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        // The select below has no condition, so the table must hold this case's record alone.
        ASSERT_EQ(sql_execute_text(" delete from audit_trail"), 0);
        ResetViewerState();
        std::snprintf(viewer_print.printer_name, sizeof viewer_print.printer_name, "%s", c.printer);
        fgl_char_assign(qz_app.cur_application, 12, c.application);
        qz_app.cur_app_seq = c.seq;
        AuditPrint();
        // Each buffer has one byte more than the width given to sql_char, for the terminator.
        char event[13] = "", app[13] = "", text[21] = "";
        int32_t user = 0;
        ASSERT_EQ(sql_select_into(" select user_seq , event_name , audit_application , audit_text"
                                  " from audit_trail",
                                  {},
                                  {sql_integer(&user), sql_char(event, 12), sql_char(app, 12),
                                   sql_char(text, 20)}),
                  0);
        EXPECT_EQ(user, 7);
        EXPECT_EQ(std::string(fgl_clipped(event)), c.event);
        EXPECT_EQ(std::string(fgl_clipped(app)), c.app_text);
        EXPECT_EQ(std::string(fgl_clipped(text)), c.text);
        // The application code loses its trailing blanks in place.
        EXPECT_EQ(std::string(qz_app.cur_application), c.application);
    }

    // Below the events' level nothing is written.
    ASSERT_EQ(sql_execute_text(" delete from audit_trail"), 0);
    // Level 2 wrote the records above; level 1 must write none.
    qz_app.audit_level = 1;
    AuditPrint();
    // Starts at -1 so that a 0 can come from the query alone.
    int16_t count = -1;
    ASSERT_EQ(sql_select_into(" select count ( * ) from audit_trail", {}, {sql_smallint(&count)}),
              0);
    EXPECT_EQ(count, 0);
}

}  // namespace
