// The query module and the main-module services on the fixture archive: the hit table of a
// search, the current document, the jukebox look-up and the audit trail's 4GL entry.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"
#include "fgl/scr_attr.h"
#include "fgl/scr_statements.h"
#include "fgl/value_stack.h"
#include "fgl/win_window.h"
#include "front/query_module.h"
#include "front/qzmain.h"
#include "pc/pc.h"
#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "sql/sql.h"
#include "unit/fake_display.h"
#include "unit/front_archive_test.h"

namespace fs = std::filesystem;

namespace {

// A string literal cannot be a template argument, so the fixture's text has to be a named array
// with static storage.
constexpr char kFrontArchive[] = "qz_front_test_";

class FrontQueryTest : public FrontArchiveTest<kFrontArchive> {
protected:
    // The base set-up runs first, so these two values stand over whatever it leaves in qz_app. The
    // tests pass the same level 2 and user 7 to the audit calls.
    void SetUp() override {
        FrontArchiveTest::SetUp();
        qz_app.audit_level = 2;
        qz_app.cur_user_seq = 7;
    }
    // Runs a one-number select. n starts at -1, so a statement that stores nothing cannot pass for
    // a count of 0.
    static int32_t Count(const std::string& sql) {
        int32_t n = -1;
        EXPECT_EQ(sql_select_into(sql, {}, {sql_integer(&n)}), 0) << sql;
        return n;
    }
};

// Runs the four searches twice over. SelectHits leaves its rows in hittable, so the second pass
// shows that neither the table nor hit_count carries anything over from the first.
TEST_F(FrontQueryTest, HitTableHoldsOnlyTheSequenceAndEachPassStartsClean) {
    struct Case {
        const char* where;
        int16_t seq;
        // The third case must give the same 2 hits as the first: the 2001 alternative adds nothing
        // to sequence 1. If the condition were joined to the sequence test without brackets, AND
        // would bind before OR and one alternative would escape that test.
        int32_t hits;
    } cases[] = {
        {"(qzi01.field01 = 1001)", 1, 2},
        {"(qzi01.field01 >= 1001)", 2, 2},
        // An alternative at the top of the condition must not let the other sequence in.
        {"qzi01.field01 = 2001 or qzi01.field01 = 1001", 1, 2},
        {"(qzi01.field01 >= 1001)", 1, 14},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            qz_app.cur_app_seq = c.seq;
            fgl_char_assign(qz_query.where_clause, 200, c.where);
            EXPECT_EQ(fgl_call<int32_t>(SelectHits), 1) << c.where;
            EXPECT_EQ(qz_query.hit_count, c.hits) << c.where;
            EXPECT_EQ(qz_query.list_mode, 1);
            // Looks at the rows themselves, since a right hit_count would not show that a row of
            // another sequence had slipped in.
            EXPECT_EQ(Count(" select count ( * ) from hittable where app_seq <> " +
                            std::to_string(c.seq)),
                      0)
                << c.where;
            // The table outlives the call, so it is dropped here and the next search can build its
            // own under the same name.
            ASSERT_EQ(sql_execute_text(" drop table hittable"), 0);
        }
    }
}

TEST_F(FrontQueryTest, FieldHeadingsAreTheFirstFifteenInFieldOrder) {
    // An application of 17 headings, stored out of order: the screens have room for 15.
    fgl_char_assign(qz_app.cur_application, 12, "QZHEADS");
    qz_app.cur_app_seq = 9;
    // The order is chosen so that sorting must come before the cut at 15: the first fifteen rows
    // as stored include 17 and 16 and lack 8 and 9.
    for (int f : {17, 3, 16, 1, 15, 2, 14, 4, 13, 5, 12, 6, 11, 7, 10, 8, 9}) {
        // The bar parts the two lines of a heading: "Upper 3|H3" is expected back as line1 "Upper
        // 3" and line2 "H3".
        const std::string heading = "Upper " + std::to_string(f) + "|H" + std::to_string(f);
        ASSERT_EQ(sql_execute_text(" insert into field_def values ( \"QZHEADS\" , 9 , ? , ? )",
                                   {sql_in_char(heading.c_str()), sql_in_smallint(int16_t(f))}),
                  0);
    }
    fgl_call_void(LoadFieldHeadings);
    ASSERT_EQ(qz_query.field_head_count, 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(std::string(fgl_clipped(qz_query.field_heads[i].line1)),
                  "Upper " + std::to_string(i + 1));
        EXPECT_EQ(std::string(fgl_clipped(qz_query.field_heads[i].line2)),
                  "H" + std::to_string(i + 1));
    }
    // Takes the seventeen rows of the invented application out of field_def again.
    ASSERT_EQ(sql_execute_text(" delete from field_def where application = \"QZHEADS\""), 0);
}

// Both hits have the number 1001, so the due date alone decides their order. SelectHits has to run
// first: it leaves the cursor dcurs ready to be opened.
TEST_F(FrontQueryTest, HitCursorSortsByNumberThenNewestDueDate) {
    fgl_char_assign(qz_query.where_clause, 200, "(qzi01.field01 = 1001)");
    ASSERT_EQ(fgl_call<int32_t>(SelectHits), 1);
    ASSERT_EQ(sql_open_cursor("dcurs"), 0);
    sql_vars targets = HitRecordTargets(qz_params, qm.hit);
    // Targets are filled by position and the cursor's rows begin with the rowid, so its target
    // goes in front of those for the record. Without it each column would land one place off.
    targets.insert(targets.begin(), sql_integer(&qm.hit_rowid));
    ASSERT_EQ(NoteHitFetch(sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE, 1, targets), {}), 0);
    EXPECT_EQ(std::string(fgl_clipped(qm.hit.text[2])), "310.75");
    // Kept aside because the next fetch writes over qm.hit. Dates are compared as numbers, a
    // smaller one being earlier.
    int32_t first_due = qm.hit.date[3];
    ASSERT_EQ(NoteHitFetch(sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE, 2, targets), {}), 0);
    EXPECT_LT(qm.hit.date[3], first_due);
    EXPECT_EQ(sql_close_cursor("dcurs"), 0);
}

// Covers both outcomes of a reread: a hit that was fetched fills qz_doc, and a fetch without a row
// returns 0 and keeps the earlier path.
TEST_F(FrontQueryTest, RereadHitSetsTheCurrentDocumentOrReportsAMissingRow) {
    fgl_char_assign(qz_query.where_clause, 200, "(qzi01.field01 = 1005)");
    // Builds the hit table by hand with the single row for 1005, without going through SelectHits.
    ASSERT_EQ(sql_execute_text("select * from qzi01 where qzi01.field01 = 1005 into temp HitTable"),
              0);
    // This select has no rowid column, so the targets are used as they come, without the extra one
    // that dcurs needs.
    NoteHitFetch(
        sql_select_into(" select * from hittable", {}, HitRecordTargets(qz_params, qm.hit)), {});
    ASSERT_EQ(fgl_call<int32_t>(RereadHit), 1);
    // The label has exactly 11 characters, the width of its field, so it can be compared without
    // clipping; the path below cannot.
    EXPECT_STREQ(qz_doc.doc_label, "ARCH0001VOL");
    EXPECT_EQ(std::string(fgl_clipped(qz_doc.doc_path)), "\\LEDGER01\\MAR92");
    EXPECT_EQ(std::strlen(qz_doc.doc_path), 64u);  // a CHAR(64), blank-filled
    EXPECT_EQ(qz_doc.doc_pages, qm.hit.od_page_count);

    // A fetch that found nothing leaves the document as it was, after a key.
    NoteHitFetch(sql_select_into(" select * from hittable where field01 = 1", {},
                                 HitRecordTargets(qz_params, qm.hit)),
                 {});
    // Waits in the queue for the stop that RereadHit makes on a missing row. The queue must be
    // empty afterwards, which proves that the key was asked for.
    pc_key_push(0x3920);
    EXPECT_EQ(fgl_call<int32_t>(RereadHit), 0);
    EXPECT_EQ(std::string(fgl_clipped(qz_doc.doc_path)), "\\LEDGER01\\MAR92");
    EXPECT_FALSE(pc_key_waiting());
}

TEST_F(FrontQueryTest, JukeboxLookUp) {
    // These rows build the odd cases: a jukebox whose drive is "0", and a volume whose catalogue
    // row names a jukebox that does not exist.
    ASSERT_EQ(sql_execute_text(" insert into jukebox values ( \"JBZERO\" , \"0\" )"), 0);
    ASSERT_EQ(sql_execute_text(" insert into od_catalog values ( \"ZEROVOL\" , \"JBZERO\" )"), 0);
    ASSERT_EQ(sql_execute_text(" insert into od_catalog values ( \"LOSTVOL\" , \"NOSUCHBOX\" )"),
              0);
    struct Case {
        const char* label;
        const char* drive;
        int16_t jflag;
    } cases[] = {
        {"ARCH0001VOL", "0", 0},                         // "N/A"
        {"ARCH0003VOL", "J", 1}, {"NOSUCHVOL", "0", 0},  // no catalogue row
        {"LOSTVOL", "0", 0},                             // a jukebox that has no row
        {"ZEROVOL", "0", 0},                             // a jukebox whose drive is "0"
    };
    for (const Case& c : cases) {
        fgl_char_assign(qz_doc.doc_label, 11, c.label);
        // Neither expected flag is -1, so a look-up that returned without setting jflag would be
        // caught, and so would a 1 left by the case before.
        qz_doc.jflag = -1;
        fgl_call_void(LookUpJukebox);
        EXPECT_STREQ(qz_doc.jukebox_drive, c.drive) << c.label;
        EXPECT_EQ(qz_doc.jflag, c.jflag) << c.label;
    }
}

// The event name is trimmed and put in upper case before it is looked up: "  view " is stored as
// VIEW. The application is cut to 11 characters, and the text to 20: the 10 of "QZI01.001/" and
// the first 10 of the 15 digits.
TEST_F(FrontQueryTest, AuditTrailFindsTheEventAndCutsItsValues) {
    ASSERT_EQ(sql_execute_text(" delete from audit_trail"), 0);
    fgl_call_void(AuditTrail, int16_t(2), "  view ", 7, "QZI01ABCDEFGH",
                  "QZI01.001/123456789012345");
    char event[13] = "", app[13] = "", text[21] = "";
    ASSERT_EQ(
        sql_select_into(" select event_name , audit_application , audit_text from audit_trail", {},
                        {sql_char(event, 12), sql_char(app, 12), sql_char(text, 20)}),
        0);
    EXPECT_EQ(std::string(fgl_clipped(event)), "VIEW");
    EXPECT_EQ(std::string(fgl_clipped(app)), "QZI01ABCDEF");
    EXPECT_EQ(std::string(text), "QZI01.001/1234567890");

    // A wrong argument count and an unknown event write nothing; each waits for one key.
    pc_key_push(0x3920);
    // Four arguments instead of five: the text is left out.
    fgl_call_void(AuditTrail, int16_t(2), "VIEW", 7, "QZI01");
    EXPECT_FALSE(pc_key_waiting());
    // The low byte of 0x3B00 is zero, so the console hands the key over as a zero and then the
    // scan code. Reading just one of them would leave the other waiting.
    pc_key_push(0x3B00);  // F1: both halves of an extended key are taken
    fgl_call_void(AuditTrail, int16_t(2), "LOOKED", 7, "QZI01", "x");
    EXPECT_FALSE(pc_key_waiting());
    // The one record is that of the valid call at the top.
    EXPECT_EQ(Count(" select count ( * ) from audit_trail"), 1);
    // Arguments travel on the value stack, so the refused calls must clear theirs too; leftovers
    // would be taken for the arguments or results of a later call.
    EXPECT_EQ(vs_depth(), 0);
}

// The overlay name field holds 12 characters and ".FOV" takes 4 of them, which leaves 8 for the
// name. "ABCDEFGHI" has 9 and ends the program, which reaches the test as a ProgramExit exception.
TEST_F(FrontQueryTest, OverlongOverlayNameStopsTheProgram) {
    ASSERT_EQ(sql_execute_text(
                  " update app_def set overlay_file = \"ABCDEFGHI\" where application = \"QZI01\""
                  " and seq_number = 2"),
              0);
    qz_app.cur_app_seq = 2;
    try {
        fgl_call_void(ApplicationDef);
        // Reached if ApplicationDef returns normally; without this line the test would pass though
        // nothing was thrown.
        ADD_FAILURE() << "no fatal error";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
    }
    // The fatal error closed the database on its way out.
    ASSERT_EQ(sql_execute_text(" database tarvello"), 0);
    sql_execute_text(
        " update app_def set overlay_file = \"INV*\" where application = \"QZI01\""
        " and seq_number = 2");
    fgl_call_void(ApplicationDef);
    // The star of "INV*" is not part of the file name: "INV" and ".FOV" make 7 characters, and 5
    // blanks fill the field to 12.
    EXPECT_STREQ(qz_app.overlay_name, "INV.FOV     ");
    EXPECT_EQ(qz_app.graphic_app, 1);
}

// Screen row r (from 1) as the video memory holds it, trailing blanks removed.
std::string Row(int r) {
    // Each cell is two bytes, the character and then its attribute. On an 80-column screen row 2
    // therefore starts at byte (1 * 80 + 0) * 2 = 160.
    pc_screen_view v = pc_view();
    std::string s;
    for (int c = 0; c < v.cols; ++c)
        s += char(v.cells[(size_t(r - 1) * size_t(v.cols) + size_t(c)) * 2]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// ENTER is a known name that stands for id 16, yet the entry refuses it with its own wording,
// "audit ID", and waits. WriteAudit makes a check of its own on the number, prints "auditID" and
// returns at once.
TEST_F(FrontQueryTest, AuditProblemsAreReportedOverTheScreen) {
    // Each problem writes its text at the console cursor; the 4GL entry's problems then
    // wait for a key, an unknown id given to WriteAudit does not. No record is written.
    ASSERT_EQ(sql_execute_text(" delete from audit_trail"), 0);
    struct Case {
        std::function<void()> call;
        // The screen row on which the text is expected; the argument error starts one row lower
        // than the others.
        int row;
        const char* text;
        bool waits;
    } cases[] = {
        {[] { fgl_call_void(AuditTrail, int16_t(2), "VIEW", 7, "QZI01"); }, 2,
         "<Audit trail ERROR, not enough arguments: 4> Press space bar to continue.", true},
        {[] { fgl_call_void(AuditTrail, int16_t(2), "ENTER", 7, "QZI01", "x"); }, 1,
         "Invalid audit ID: 16", true},
        {[] { WriteAudit(2, 16, 7, "QZI01", "x"); }, 1, "Invalid auditID: 16", false},
        {[] { WriteAudit(2, -1, 7, "QZI01", "x"); }, 1, "Invalid auditID: -1", false},
    };
    for (const Case& c : cases) {
        // Clears the screen and puts the cursor back at the top, because the expected rows depend
        // on where the console cursor stands.
        pc_reset();
        scr_reset();
        // A key is queued even for the cases that must not wait: finding it still there afterwards
        // is the proof that they did not. The loop at the end of the case then removes it.
        pc_key_push(0x3920);
        c.call();
        EXPECT_EQ(Row(c.row), c.text);
        EXPECT_EQ(pc_key_waiting(), !c.waits) << c.text;
        while (pc_key_waiting()) dos_con_getch();
    }
    EXPECT_EQ(Count(" select count ( * ) from audit_trail"), 0);
}

// Another program's write lock, held from a second connection: the display frees it the
// first time the program lets it draw while it waits, and keeps the rows it was shown.
struct LockHolderDisplay : FakeDisplay {
    // The connection that holds the lock. It is closed and set to null on the first sleep, so
    // later sleeps just record the row.
    sqlite3* other = nullptr;
    std::vector<std::string> shown;  // screen row 1 at each drawing
    // Notes the failure but still hands back a key, so that a program that waits by mistake goes
    // on and the test can end.
    uint16_t NoKeyLeft() override {
        ADD_FAILURE() << "the program waited for a key";
        return 0x3920;
    }
    // The row is recorded before the lock is released, so the first entry shows the notice that
    // stood during the wait. COMMIT then lets the program's next attempt succeed.
    void sleep_ms(int) override {
        shown.push_back(Row(1));
        if (!other) return;
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    }
};

// Program and lock holder share one thread, so the lock can end only if WriteAudit gives up an
// attempt and calls the display's sleep_ms. The test then checks the notice, the restored screen
// and cursor, and that exactly one record was written.
TEST_F(FrontQueryTest, AuditRecordWaitsOutALockAndLeavesTheScreenAsItWas) {
    ASSERT_EQ(sql_execute_text(" delete from audit_trail"), 0);
    scr_display_at(1, 1, "QUERY BY EXAMPLE HIT LIST");
    pc_int10_call(0x0200, 0, 0, 0x0000);  // the console writes at the cursor: row 1
    pc_screen_view v = pc_view();
    // A copy is needed, because v.cells points at the video memory that the notice will overwrite.
    std::vector<uint8_t> before(v.cells, v.cells + size_t(v.rows * v.cols * 2));

    LockHolderDisplay display;
    ASSERT_EQ(sqlite3_open_v2((std::string(*dir_) + "/tarvello.db").c_str(), &display.other,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would take none until the
    // first write.
    ASSERT_EQ(sqlite3_exec(display.other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    pc_set_display(&display);
    // With a short timeout the blocked insert comes back after about 100 ms, and the program gets
    // to its own waiting. The longer value is put back right after the call.
    sql_set_busy_timeout(100);
    WriteAudit(2, 4, 7, "QZI01", "QZI01.001/1001");
    sql_set_busy_timeout(5000);
    pc_set_display(nullptr);

    EXPECT_EQ(display.other, nullptr) << "the lock was never waited for";
    // Two drawings are expected: one with the notice up, and one after the old row 1 has been put
    // back.
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[0],
              "<audit trail: the database is locked by another program, waiting . . .>");
    EXPECT_EQ(display.shown[1], "QUERY BY EXAMPLE HIT LIST");
    // Reads the view again, because the cursor position in v dates from before the call.
    v = pc_view();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), v.cells))
        << "the screen was not given back";
    EXPECT_EQ(v.cursor_row, 0);
    EXPECT_EQ(v.cursor_col, 0);
    EXPECT_EQ(Count(" select count ( * ) from audit_trail where event_name = \"VIEW\""
                    " and audit_text = \"QZI01.001/1001\""),
              1);
}

// The audit text is made of the application, the sequence in three digits, a slash and the key
// passed in: "42" gives "QZI01.001/42". One record for each of the three modes makes 3, even where
// the viewer was given up with Esc.
TEST_F(FrontQueryTest, ViewDocumentWritesItsRecordWhateverTheMode) {
    ASSERT_EQ(sql_execute_text(" delete from audit_trail"), 0);
    for (int16_t mode : {int16_t(0), int16_t(2), int16_t(7)}) {
        // No document is set: the text and the image viewer ask for its disk, Esc gives up.
        if (mode != 7) pc_key_push(0x011B);
        fgl_call_void(ViewDocument, mode, "42");
        EXPECT_FALSE(pc_key_waiting()) << mode;
    }
    EXPECT_EQ(Count(" select count ( * ) from audit_trail where event_name = \"VIEW\""
                    " and audit_text = \"QZI01.001/42\""),
              3);
    EXPECT_EQ(win_find("view_window"), nullptr);  // the frame is closed again
}

// QZ and G4 documents are viewed and leave one VIEW record each; an unknown or blank type leaves
// none. The record's key is the hit's number, cut with its prefix to 20 characters, so
// 123456789012345 ends at 1234567890.
TEST_F(FrontQueryTest, CurrentHitIsViewedByItsDocumentType) {
    struct Case {
        const char* type;
        int views;
    } cases[] = {{"QZ", 1}, {"G4", 1}, {"XX", 0}, {"", 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(sql_execute_text(" delete from audit_trail"), 0);
        // Starts from an empty record so that no field of the previous case remains.
        qm.hit = HitRecord{};
        qm.hit.number[0] = sql_decimal{123456789012345, 0, false};
        fgl_char_assign(qm.hit.od_label, 11, "ARCH0001VOL");
        fgl_char_assign(qm.hit.od_dir, 8, "REPORT");
        fgl_char_assign(qm.hit.od_file, 8, "JAN92");
        fgl_char_assign(qm.hit.od_doc_type, 2, c.type);
        // The record is filled by hand here, so the status of a successful fetch has to be set by
        // hand as well.
        qm.last_fetch = 0;
        // Esc leaves the text viewer; the image viewer's program is not there, and the
        // message that says so waits for a key.
        if (c.views && std::string(c.type) == "QZ") pc_key_push(0x011B);
        // Types that are not viewed get no key, so a stray wait cannot be hidden by one that was
        // queued.
        if (c.views && std::string(c.type) == "G4") pc_key_push(0x3920);
        fgl_call_void(ViewCurrentHit);
        EXPECT_FALSE(pc_key_waiting()) << c.type;
        EXPECT_EQ(Count(" select count ( * ) from audit_trail where event_name = \"VIEW\""
                        " and audit_text = \"QZI01.001/1234567890\""),
                  c.views)
            << c.type;
        EXPECT_EQ(vs_depth(), 0);
    }
}

// The kind is decisive first: "T" gives the text search line even with graphic_app at 1. For "H" a
// graphic application gets the full line whatever its name, as QZGRAPH shows; without graphics,
// QZIMG and QZGRAPH get the image line and QZI01 the text line.
TEST_F(FrontQueryTest, HitListKeyLineFollowsTheApplication) {
    struct Case {
        const char* app;
        int16_t graphic;
        const char* kind;
        const char* title;
        const char* keys;
    } cases[] = {
        {"QZI01", 1, "H", "QUERY BY EXAMPLE HIT LIST",
         " <F1>HELP <F4>Batch <F5>Mark All <F6>Search <F9>Form View <F10>View <Esc>Exit"},
        {"QZI01", 0, "H", "QUERY BY EXAMPLE HIT LIST",
         "<F1>HELP  <F4>Batch  <F5>Mark All  <F6>Text Search  <F10>Text View  <Esc>Exit"},
        {"QZIMG", 0, "H", "QUERY BY EXAMPLE HIT LIST",
         "                  <F1>HELP     <F10>Image View     <Esc>Exit"},
        {"QZGRAPH", 0, "H", "QUERY BY EXAMPLE HIT LIST",
         "                  <F1>HELP     <F10>Image View     <Esc>Exit"},
        {"QZGRAPH", 1, "H", "QUERY BY EXAMPLE HIT LIST",
         " <F1>HELP <F4>Batch <F5>Mark All <F6>Search <F9>Form View <F10>View <Esc>Exit"},
        {"QZI01", 1, "T", "TEXT SEARCH HIT LIST",
         "         <F1> HELP           <F10> Text View            <Esc> Exit"},
    };
    for (const Case& c : cases) {
        scr_reset();
        fgl_char_assign(qz_app.cur_application, 12, c.app);
        qz_app.graphic_app = c.graphic;
        // The header is drawn into the current window, so the frame must be open. It starts on
        // screen row 2 and has 23 rows, which puts its last row on 2 + 23 - 1 = 24, where the key
        // line is read.
        ASSERT_EQ(win_open("hitlist_frame", 2, 2, 23, 78, {.border = true, .colour = scr_yellow}),
                  0);
        fgl_call_void(ShowHitListHeader, c.kind);
        EXPECT_EQ(Row(2), std::string("\xb3") + c.title +
                              std::string(78 - std::strlen(c.title), ' ') + "\xb3")
            << c.app;
        // Drops the left border, then the right border and the blanks before it. Leading blanks
        // stay, since they are part of the expected layout.
        std::string keys = Row(24).substr(1);
        keys = keys.substr(0, keys.find_last_not_of(" \xb3") + 1);
        EXPECT_EQ(keys, c.keys) << c.app << " " << c.graphic << " " << c.kind;
        win_close("hitlist_frame");
    }
}

// Each key list holds exactly what its path reads, so an empty queue at the end shows that no wait
// was skipped. The two refused answers need one key more, for the notice.
TEST_F(FrontQueryTest, SearchTextPromptAnswers) {
    struct Case {
        std::vector<uint16_t> keys;
        int16_t result;
        // Null where the prompt returns 0; the search text is then not checked.
        const char* text;
    } cases[] = {
        {{0x1E61, 0x3062, 0x1C0D}, 1, "ab"},
        {{0x1E61, 0x011B, 0x3920}, 0, nullptr},          // Esc, then a key after the notice
        {{0x3920, 0x3920, 0x1C0D, 0x3920}, 0, nullptr},  // blanks only count as nothing
    };
    for (const Case& c : cases) {
        scr_reset();
        // Wiped each time, so that "ab" can come only from the keys of this case.
        std::memset(qz_exchange.search_text, 0, sizeof qz_exchange.search_text);
        for (uint16_t k : c.keys) pc_key_push(k);
        EXPECT_EQ(fgl_call<int16_t>(PromptSearchText), c.result);
        if (c.text) {
            EXPECT_EQ(std::string(fgl_clipped(qz_exchange.search_text)), c.text);
        }
        EXPECT_FALSE(pc_key_waiting());
        // The prompt's window must be closed on the refused paths as well as after a good answer.
        EXPECT_EQ(win_find("search_prompt"), nullptr);
    }
}

}  // namespace
