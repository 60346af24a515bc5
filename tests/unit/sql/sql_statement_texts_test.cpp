// The system's statements, exactly as its modules send them, on a small database made
// from install/db/schema.sql.
#include <cstring>

#include "unit/sql/sql_test_db.h"

namespace {

// The rows are chosen so that each condition in the tests has something to leave out. ANN has
// status 'I' but otherwise the same rights as JOHN, field_def holds a heading of another
// application, and qzi01 has an ACME row (1004) under app_seq 2. The invoice numbers are stored as
// 1003, 1001, 1002, so an ORDER BY that did nothing would show.
const char* kData =
    "INSERT INTO users_def VALUES (7, 'JOHN', 'SMITH', 'John Smith', 'A'), (8, 'ANN', 'DOE', 'Ann "
    "Doe', 'I');"
    "INSERT INTO user_app VALUES (7, 'QZI01', 1, 'H'), (8, 'QZI01', 1, '');"
    "INSERT INTO sys_def VALUES (2, 0);"
    "INSERT INTO app_def VALUES ('QZI01', 1, 'QZI01*', 2, 0, 'Y', 'Invoices');"
    "INSERT INTO field_def VALUES ('QZI01', 1, 'Invoice|Number', 1), ('QZI01', 1, 'Customer', 2),"
    " ('QZC01', 1, 'Other', 1);"
    "INSERT INTO od_catalog VALUES ('ARCH0001VOL', 'JUKE1'), ('ARCH2', 'N/A');"
    "INSERT INTO jukebox VALUES ('JUKE1', 'J');"
    "INSERT INTO print_def VALUES ('LASER', 'LPT1', '', '<Esc>E', '', 60), ('FAX /NF', 'COM1', '', "
    "'', '', 66);"
    "INSERT INTO qzi01 VALUES"
    " ('QZI01', 1, 1003, 'ACME', 'X1', 33617, 'ARCH0001VOL', 'JAN92', 'F1', 1, 2, 'QZ', 33617),"
    " ('QZI01', 1, 1001, 'BETA', 'X2', 33620, 'ARCH0001VOL', 'JAN92', 'F1', 3, 1, 'QZ', 33620),"
    " ('QZI01', 1, 1002, 'ACME', 'X3', 33619, 'ARCH2', 'FEB92', 'F2', 1, 4, 'G4', 33619),"
    " ('QZI01', 2, 1004, 'ACME', 'X4', 33621, 'ARCH2', 'FEB92', 'F2', 5, 1, 'QZ', 33621);";

// Each test gets a database of its own, filled by SetUp, so the marks, drops and extra rows of one
// test don't reach the next. Within a test the steps do build on each other: later statements use
// row ids, serial numbers and table contents left by earlier ones.
class SqlStatementTexts : public SqlTestDb {
protected:
    void SetUp() override {
        SqlTestDb::SetUp();
        // The schema text has to come first, because the inserts in kData need its tables. Most of
        // those inserts name no columns, so their values follow the column order of the schema.
        Open(ReadSchemaFile() + kData);
    }
    // Makes hittable as the query module does, for the condition given.
    void SelectHits(const std::string& where_clause) {
        // The condition is joined to "AND" with no blank added, and the sequence number is padded
        // on its left. AND binds tighter than OR, so a condition with "or" must bring its own
        // parentheses. Without them, ACME or 1001 would also take row 1004 of sequence 2 and give
        // 4 rows, not 3.
        std::string text = "select * from qzi01 where " + where_clause +
                           "AND qzi01.app_seq = " + "     1" + " into temp HitTable";
        // The name "hits" is prepared again on each call, so a prepared name must accept a new
        // text. A failed ASSERT leaves only this helper, not the test that called it; the failure
        // is still recorded.
        ASSERT_EQ(sql_prepare("hits", text), 0) << sql_comm_area.message;
        ASSERT_EQ(sql_execute_prepared("hits"), 0) << sql_comm_area.message;
    }
};

// Follows a program start: the settings row, the sign-on, the application's definition, the drive
// of an optical disk and an audit entry. The second sys_def row is added last because the first
// select needs the table to have just one.
TEST_F(SqlStatementTexts, ProgramStartAndSignOn) {
    Exec(" database tarvello");
    EXPECT_EQ(sql_execute_text(" drop table hittable"),
              SQL_ERR_NO_TABLE);  // the program ignores it
    int16_t audit_level = 0;
    // The column has the same name as the audit_trail table used further down, so the qualified
    // form must resolve to the column of sys_def.
    ASSERT_EQ(sql_select_into(" select sys_def . audit_trail from sys_def", {},
                              {sql_smallint(&audit_level)}),
              0);
    EXPECT_EQ(audit_level, 2);

    // The bound value is the pattern of MATCHES and the column is the text it is tried on, so a
    // caller may pass "QZI*" as well as a full name. Double quotes enclose a string here, not a
    // column name.
    std::string sign_on =
        std::string(" select users_def . user_seq , user_app . attribs from users_def , user_app") +
        " where users_def . user_fname = ? and users_def . user_lname = ? and" +
        " users_def . status = \"A\" and user_app . user_seq = users_def . user_seq" +
        " and user_app . application matches ? and user_app . app_seq = ?";
    // The first case binds names padded to 15 and 25 characters against values stored without
    // blanks, and must still find JOHN. ANN has a user_app row for the same application and
    // sequence, so her status alone keeps her out. In the last case a comparison with NULL is true
    // for no row, so the result is "not found" and not an error.
    struct {
        const char* first;
        const char* last;
        const char* app;
        int16_t seq;
        int32_t code;
    } cases[] = {
        {"JOHN           ", "SMITH                    ", "QZI01       ", 1, 0},
        {"JOHN", "SMITH", "QZI*", 1, 0},
        {"ANN", "DOE", "QZI01       ", 1, SQL_NOTFOUND},  // not active
        {"JOHN", "SMITH", "QZI01", 2, SQL_NOTFOUND},
        {"JOHN", "SMITH", "QZI01", INT16_MIN, SQL_NOTFOUND},  // missing argument: NULL
    };
    for (const auto& c : cases) {
        int32_t user_seq = 0;
        char attribs[16];
        EXPECT_EQ(sql_select_into(sign_on,
                                  {sql_in_char(c.first), sql_in_char(c.last), sql_in_char(c.app),
                                   sql_in_smallint(c.seq)},
                                  {sql_integer(&user_seq), sql_char(attribs, 15)}),
                  c.code)
            << c.first << " " << c.app << ": " << sql_comm_area.message;
        // The one character stored in attribs comes back filled with blanks to the 15 asked for.
        if (c.code == 0) {
            EXPECT_EQ(user_seq, 7);
            EXPECT_STREQ(attribs, "H              ");
        }
    }

    // Every buffer is one longer than the length given to sql_char, which leaves room for the
    // terminating zero after a value padded to full length.
    char overlay[13], compress[2], description[51];
    int16_t row_offset = 0, col_offset = 0, seq = 1;
    ASSERT_EQ(
        sql_select_into(
            std::string(
                " select app_def . overlay_file , app_def . row_offset , app_def . col_offset") +
                " , app_def . compress , app_def . description from app_def where application" +
                " = ? and seq_number = ?",
            {sql_in_char("QZI01       "), sql_in_smallint(seq)},
            {sql_char(overlay, 12), sql_smallint(&row_offset), sql_smallint(&col_offset),
             sql_char(compress, 1), sql_char(description, 50)}),
        0);
    EXPECT_STREQ(overlay, "QZI01*      ");
    EXPECT_EQ(row_offset, 2);
    EXPECT_STREQ(compress, "Y");
    // "Invoices" has 8 characters; the ninth compared is the first blank of the padding.
    EXPECT_EQ(std::string(description).substr(0, 9), "Invoices ");

    char jukebox_id[12], drive[2];
    ASSERT_EQ(sql_select_into(" select jukebox_id from od_catalog where od_catalog . od_label = ?",
                              {sql_in_char("ARCH0001VOL")}, {sql_char(jukebox_id, 11)}),
              0);
    // The id goes in just as the select before it returned it, padded to 11 characters, and must
    // still equal the stored 'JUKE1'.
    ASSERT_EQ(sql_select_into(" select drive from jukebox where id = ?", {sql_in_char(jukebox_id)},
                              {sql_char(drive, 1)}),
              0);
    EXPECT_STREQ(drive, "J");

    int32_t user = 7;
    Exec(" insert into audit_trail values ( ? , ? , ? , ? , ? , ? )",
         {sql_in_integer(user), sql_in_char("01/15/92"), sql_in_char("09:30am"),
          sql_in_char("ENTERAPP"), sql_in_char("QZI01"), sql_in_char("Start Program")});
    EXPECT_EQ(Count("audit_trail where event_name = 'ENTERAPP'"), 1);

    // Several sys_def rows make the singleton fail (the program stops on it).
    Exec("insert into sys_def values ( 3 , 1 )");
    EXPECT_EQ(sql_select_into(" select sys_def . audit_trail from sys_def", {},
                              {sql_smallint(&audit_level)}),
              SQL_ERR_MANY_ROWS);
    // Of the two rows only the new one has multiuser 1, so this finds a single row. With no output
    // variables the select serves as a test that such a row exists, and leaving the columns unread
    // is no error.
    EXPECT_EQ(sql_select_into(" select * from sys_def where sys_def . multiuser = 1", {}, {}), 0);
}

// Reads the width of a heading from the catalog, then the headings of one application in field
// order.
TEST_F(SqlStatementTexts, QueryScreenHeadings) {
    int16_t width = 0;
    // A singleton select fails when it finds several rows. UNIQUE folds equal lengths into one
    // row, should more than one table have a column of this name.
    ASSERT_EQ(sql_select_into(
                  " select unique collength from syscolumns where colname = \"field_heading\"", {},
                  {sql_smallint(&width)}),
              0)
        << sql_comm_area.message;
    EXPECT_EQ(width, 20);
    int16_t seq = 1;
    ASSERT_EQ(sql_declare_cursor("fhcurs",
                                 " select field_heading , fld_number from field_def where ( "
                                 "field_def . application = ? )"
                                 " and ( field_def . seq_number = ? ) order by fld_number",
                                 false),
              0);
    ASSERT_EQ(sql_open_cursor("fhcurs", {sql_in_char("QZI01       "), sql_in_smallint(seq)}), 0);
    char heading[21];
    int16_t number = 0;
    ASSERT_EQ(sql_fetch_next("fhcurs", {sql_char(heading, 20), sql_smallint(&number)}), 0);
    EXPECT_STREQ(heading, "Invoice|Number      ");
    ASSERT_EQ(sql_fetch_next("fhcurs", {sql_char(heading, 20), sql_smallint(&number)}), 0);
    EXPECT_EQ(number, 2);
    // The third fetch must fail: the remaining field_def row belongs to QZC01 and is kept out by
    // the application condition.
    EXPECT_EQ(sql_fetch_next("fhcurs", {sql_char(heading, 20), sql_smallint(&number)}),
              SQL_NOTFOUND);
    EXPECT_EQ(sql_close_cursor("fhcurs"), 0);
}

// Takes one hit table through the list, the batch marks and the text search. The marks are written
// into the application column itself, so each stage must put the application's name back before
// the next one reads the table.
TEST_F(SqlStatementTexts, HitTableListBatchAndTextSearch) {
    SelectHits("(qzi01.field02 = \"ACME\" or qzi01.field01 = 1001)");
    int32_t hit_count = 0;
    ASSERT_EQ(sql_select_into(" select count ( * ) from hittable", {}, {sql_integer(&hit_count)}),
              0);
    // Rows 1001, 1002 and 1003; the third ACME row, 1004, belongs to sequence 2.
    EXPECT_EQ(hit_count, 3);
    Exec(" drop table hittable");
    // The condition ends in a number glued to "AND".
    SelectHits("qzi01.field01 = 1001");
    ASSERT_EQ(sql_select_into(" select count ( * ) from hittable", {}, {sql_integer(&hit_count)}),
              0);
    // The text sent contains "1001AND", which must be read as the number 1001 followed by the word
    // AND.
    EXPECT_EQ(hit_count, 1);
    Exec(" drop table hittable");
    SelectHits("(qzi01.field02 = \"ACME\") ");
    char app[13], label[12], dir[9], file[9], type[3];
    sql_decimal field01;
    char field02[51], field03[16];
    int32_t field04, od_date, rowid;
    int16_t app_seq, offset, pages;
    // The variables stand in the column order of qzi01, since "select *" delivers by position. A
    // column added or moved in the schema needs the same change here.
    sql_vars hit = {sql_char(app, 12),     sql_smallint(&app_seq), sql_dec(&field01),
                    sql_char(field02, 50), sql_char(field03, 15),  sql_date(&field04),
                    sql_char(label, 11),   sql_char(dir, 8),       sql_char(file, 8),
                    sql_smallint(&offset), sql_smallint(&pages),   sql_char(type, 2),
                    sql_date(&od_date)};
    ASSERT_EQ(sql_select_into(" select count ( * ) from hittable", {}, {sql_integer(&hit_count)}),
              0);
    ASSERT_EQ(hit_count, 2);

    // The copy is bound to the same buffers as hit, so a fetch through either list fills the same
    // variables. Only the extra rowid in front differs, for the cursors that select it.
    sql_vars with_rowid = hit;
    with_rowid.insert(with_rowid.begin(), sql_integer(&rowid));
    ASSERT_EQ(sql_declare_cursor("dcurs",
                                 std::string(" select rowid , * from hittable order by ") +
                                     "field01 , field04 desc",
                                 true),
              0);
    ASSERT_EQ(sql_open_cursor("dcurs"), 0);
    ASSERT_EQ(sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE, 1, with_rowid), 0);
    // With 1002 and 1003 as the hits, position 1 is the lower number although it was stored later.
    EXPECT_EQ(field01.units, 1002);
    EXPECT_STREQ(type, "G4");
    EXPECT_EQ(sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE, 0, with_rowid), SQL_NOTFOUND);
    EXPECT_EQ(sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE, 3, with_rowid), SQL_NOTFOUND);
    // This fetch also leaves the row id of invoice 1003 in rowid, and the batch update below marks
    // that row. Another fetch in between would mark a different one.
    ASSERT_EQ(sql_fetch_scroll("dcurs", SQL_FETCH_ABSOLUTE, 2, with_rowid), 0);
    EXPECT_EQ(field01.units, 1003);
    EXPECT_EQ(field04, 33617);

    // Batch marks.
    Exec(" update hittable set application = ? where hittable . rowid = ?",
         {sql_in_char("BATCH       "), sql_in_integer(rowid)});
    ASSERT_EQ(sql_declare_cursor(
                  "bcurs",
                  " select * from hittable where hittable . application matches \"BATCH\" order by"
                  " od_label , od_dir , od_file , od_doc_offset",
                  false),
              0);
    ASSERT_EQ(sql_open_cursor("bcurs"), 0);
    ASSERT_EQ(sql_fetch_next("bcurs", hit), 0);
    EXPECT_EQ(field01.units, 1003);
    EXPECT_STREQ(app, "BATCH       ");
    EXPECT_EQ(sql_fetch_next("bcurs", hit), SQL_NOTFOUND);
    Exec(" update hittable set application = ?", {sql_in_char("QZI01       ")});
    // errd[2] holds the number of rows the update changed: with no WHERE, both hits, the marked
    // one included.
    EXPECT_EQ(sql_comm_area.errd[2], 2);

    // Text search: "HIT" marks set while gcurs is open, then the hit list over them.
    ASSERT_EQ(
        sql_declare_cursor("gcurs",
                           " select rowid , * from hittable order by od_label , od_dir , od_file ,"
                           " od_doc_offset",
                           false),
        0);
    ASSERT_EQ(sql_open_cursor("gcurs"), 0);
    ASSERT_EQ(sql_fetch_next("gcurs", with_rowid), 0);
    // "ARCH0001VOL" sorts before "ARCH2" because '0' comes before '2', so the first row is invoice
    // 1003, and that is the one marked "HIT" next.
    EXPECT_STREQ(label, "ARCH0001VOL");
    Exec(" update hittable set application = \"HIT\" where hittable . rowid = ?",
         {sql_in_integer(rowid)});
    ASSERT_EQ(sql_fetch_next("gcurs", with_rowid), 0);
    EXPECT_STREQ(label, "ARCH2      ");
    EXPECT_STREQ(app, "QZI01       ");
    EXPECT_EQ(sql_fetch_next("gcurs", with_rowid), SQL_NOTFOUND);
    ASSERT_EQ(sql_close_cursor("gcurs"), 0);

    // Only one row carries the mark, so a singleton select can read it; a second mark would make
    // it fail with too many rows.
    ASSERT_EQ(
        sql_select_into(" select * from hittable where hittable . application = \"HIT\"", {}, hit),
        0);
    EXPECT_EQ(field01.units, 1003);
    ASSERT_EQ(sql_declare_cursor(
                  "tcurs",
                  " select * from hittable where hittable . application = \"HIT\" order by field01",
                  true),
              0);
    ASSERT_EQ(sql_open_cursor("tcurs"), 0);
    ASSERT_EQ(sql_fetch_scroll("tcurs", SQL_FETCH_ABSOLUTE, 1, hit), 0);
    EXPECT_STREQ(app, "HIT         ");
    // The column in SET is qualified by its table, a form SQLite itself doesn't take, so it has to
    // be handled before the text reaches the engine.
    Exec(
        " update hittable set hittable . application = \"QZI01\" where hittable . application = "
        "\"HIT\"");
    EXPECT_EQ(sql_comm_area.errd[2], 1);
    // One row had its name put back with trailing blanks and the other without; both must count as
    // equal to 'QZI01'.
    EXPECT_EQ(Count("hittable where application = 'QZI01'"), 2);
    // dcurs, bcurs and tcurs were not closed, and the drop must succeed all the same.
    Exec(" drop table hittable");
}

// Covers the printer list, then the life of a note: its head, three tails, suppressing, editing,
// printing and deletion.
TEST_F(SqlStatementTexts, PrintersAndNotes) {
    int16_t printers = 0;
    ASSERT_EQ(sql_select_into(" select count ( * ) from print_def", {}, {sql_smallint(&printers)}),
              0);
    EXPECT_EQ(printers, 2);
    ASSERT_EQ(sql_declare_cursor("pcurs", " select print_name from print_def", true), 0);
    ASSERT_EQ(sql_open_cursor("pcurs"), 0);
    char name[21];
    // The select has no ORDER BY, so which printer comes second isn't checked, only that there is
    // a second row.
    ASSERT_EQ(sql_fetch_scroll("pcurs", SQL_FETCH_ABSOLUTE, 2, {sql_char(name, 20)}), 0);
    ASSERT_EQ(sql_close_cursor("pcurs"), 0);

    std::string printer_sql =
        " select port , p_command , set_up_string , driver_name , printlines from print_def where "
        "print_def . print_name = ?";
    char port[21], command[56], setup[71], driver[51];
    int16_t lines = 0;
    sql_vars printer_out = {sql_char(port, 20), sql_char(command, 55), sql_char(setup, 70),
                            sql_char(driver, 50), sql_smallint(&lines)};
    ASSERT_EQ(sql_select_into(printer_sql, {sql_in_char("LASER               ")}, printer_out), 0);
    EXPECT_EQ(lines, 60);
    EXPECT_EQ(std::string(setup).substr(0, 7), "<Esc>E ");
    // Trailing blanks are ignored in a comparison, but a line feed is not a blank, so this name
    // matches no printer.
    EXPECT_EQ(sql_select_into(printer_sql, {sql_in_char("LASER\n")}, printer_out), SQL_NOTFOUND);

    // Notes: head with SERIAL, tails, the two cursors and the changes by rowid.
    const char* label = "ARCH0001VOL";
    const char* file = "F1";
    int16_t offset = 1;
    // Starts at -1 so that the 0 expected below can only have come from the select. A count gives
    // one row even when nothing matches.
    int16_t note_count = -1;
    std::string count_sql =
        " select count ( * ) from note_head where note_head . od_label = ? and note_head . od_file "
        "= ?"
        " and note_head . od_doc_offset = ?";
    ASSERT_EQ(
        sql_select_into(count_sql, {sql_in_char(label), sql_in_char(file), sql_in_smallint(offset)},
                        {sql_smallint(&note_count)}),
        0);
    EXPECT_EQ(note_count, 0);
    // A 0 in the SERIAL column asks for the next number, which is then reported in errd[1]. It is
    // copied at once because later statements report through the same area.
    Exec(" insert into note_head values ( 0 , ? , ? , ? )",
         {sql_in_char(label), sql_in_char(file), sql_in_smallint(offset)});
    int32_t note_seq = sql_comm_area.errd[1];
    EXPECT_EQ(note_seq, 1);
    int32_t head = 0;
    ASSERT_EQ(
        sql_select_into(
            std::string(
                " select note_seq from note_head where note_head . od_label = ? and note_head") +
                " . od_file = ? and note_head . od_doc_offset = ?",
            {sql_in_char(label), sql_in_char("F1         "), sql_in_smallint(offset)},
            {sql_integer(&head)}),
        0);
    EXPECT_EQ(head, note_seq);

    std::string insert_tail =
        std::string(" insert into note_tail ( note_seq , user_id , note_date , note , suppress )") +
        " values ( ? , ? , ? , ? , \" \" )";
    int32_t user = 7;
    for (int32_t day : {33617, 33618, 33619}) {
        std::string text = "note of day " + std::to_string(day);
        // The note is padded to the full 512 characters of the column, and its length is passed
        // along with it.
        text.resize(512, ' ');
        Exec(insert_tail, {sql_in_integer(note_seq), sql_in_integer(user), sql_in_integer(day),
                           sql_in_char(text.c_str(), 512)});
    }

    std::string notecurs =
        std::string(" select rowid , note , note_date , user_id , suppress from note_tail where") +
        " note_tail . note_seq = ? order by note_date";
    ASSERT_EQ(sql_declare_cursor("notecurs", notecurs, true), 0);
    ASSERT_EQ(sql_open_cursor("notecurs", {sql_in_integer(note_seq)}), 0);
    int32_t rowid = 0, date = 0, author = 0;
    static char note[513];
    char suppress[2];
    sql_vars note_out = {sql_integer(&rowid), sql_char(note, 512), sql_date(&date),
                         sql_integer(&author), sql_char(suppress, 1)};
    // The last row by date is day 33619. Its row id stays in rowid for the update that suppresses
    // it.
    ASSERT_EQ(sql_fetch_scroll("notecurs", SQL_FETCH_LAST, 0, note_out), 0);
    EXPECT_EQ(date, 33619);
    EXPECT_STREQ(suppress, " ");
    EXPECT_EQ(std::strlen(note), 512u);
    Exec(" update note_tail set suppress = ? where rowid = ?",
         {sql_in_char("X"), sql_in_integer(rowid)});
    // Moves rowid on to the note of day 33618, so the edit goes to that note and not to the
    // suppressed one.
    ASSERT_EQ(sql_fetch_scroll("notecurs", SQL_FETCH_PREVIOUS, 0, note_out), 0);
    Exec(" update note_tail set note = ? where rowid = ?",
         {sql_in_char("edited"), sql_in_integer(rowid)});
    // The open cursor still shows the notes as they were; opening it again takes a new snapshot
    // that includes the edit.
    ASSERT_EQ(sql_open_cursor("notecurs", {sql_in_integer(note_seq)}), 0);
    ASSERT_EQ(sql_fetch_scroll("notecurs", SQL_FETCH_LAST, 0, note_out), 0);
    ASSERT_EQ(sql_fetch_scroll("notecurs", SQL_FETCH_RELATIVE, -1, note_out), 0);
    EXPECT_EQ(std::string(note, 7), "edited ");
    ASSERT_EQ(sql_fetch_scroll("notecurs", SQL_FETCH_CURRENT, 0, note_out), 0);
    EXPECT_EQ(date, 33618);

    // Printing skips the suppressed note.
    ASSERT_EQ(sql_declare_cursor(
                  "notecurs2",
                  std::string(
                      " select note , note_date , user_id from note_tail where note_seq = ? and") +
                      " suppress <> \"X\" order by note_date",
                  true),
              0);
    ASSERT_EQ(sql_open_cursor("notecurs2", {sql_in_integer(note_seq)}), 0);
    sql_vars print_out = {sql_char(note, 512), sql_date(&date), sql_integer(&author)};
    // Day 33619 carries the "X", so the last note to print is that of day 33618, and two notes
    // remain in all.
    ASSERT_EQ(sql_fetch_scroll("notecurs2", SQL_FETCH_LAST, 0, print_out), 0);
    EXPECT_EQ(date, 33618);
    ASSERT_EQ(sql_fetch_scroll("notecurs2", SQL_FETCH_PREVIOUS, 0, print_out), 0);
    EXPECT_EQ(date, 33617);
    EXPECT_EQ(sql_fetch_scroll("notecurs2", SQL_FETCH_PREVIOUS, 0, print_out), SQL_NOTFOUND);
    char fname[16], fullname[26];
    ASSERT_EQ(sql_select_into(
                  " select user_fname , fullname from users_def where users_def . user_seq = ?",
                  {sql_in_integer(author)}, {sql_char(fname, 15), sql_char(fullname, 25)}),
              0);
    EXPECT_STREQ(fname, "JOHN           ");

    // notecurs2 doesn't select rowid, so the variable still holds the edited note of day 33618
    // from the last fetch of notecurs.
    Exec(" delete from note_tail where rowid = ?", {sql_in_integer(rowid)});
    EXPECT_EQ(sql_comm_area.errd[2], 1);
    Exec(" delete from note_head where note_seq = ?", {sql_in_integer(note_seq)});
    EXPECT_EQ(Count("note_head"), 0);
    // The document's next first note gets a new head number: a deleted one is never given again.
    Exec(" insert into note_head values ( 0 , ? , ? , ? )",
         {sql_in_char(label), sql_in_char(file), sql_in_smallint(offset)});
    // note_head is empty at this point, so a number worked out from the highest row present would
    // be 1 again; the expected one is 2.
    EXPECT_EQ(sql_comm_area.errd[1], note_seq + 1);
}

}  // namespace
