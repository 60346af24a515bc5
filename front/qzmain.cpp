/*
 * Runs a retrieval program from start to exit. Main clears the shared records, opens the database
 * and sets the screen options, then StartProgram signs the user on and loads the application's
 * definition. The loop that follows takes criteria, searches, shows the list if one is needed and
 * drops the hit table before the next pass. The functions exchange most of their data through
 * qz_app, qz_doc and qz_exchange, and use the value stack for arguments and results. Normal
 * endings go through EndProgram.
 */
#include "front/qzmain.h"

#include <cstdlib>
#include <string>

#include "fgl/fgl_builtin.h"
#include "fgl/fgl_call.h"
#include "fgl/options.h"
#include "fgl/rt_error.h"
#include "fgl/scr_statements.h"
#include "fgl/value_stack.h"
#include "fgl/win_window.h"
#include "front/hit_list.h"
#include "front/query_module.h"
#include "front/query_text.h"
#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "sql/sql.h"
#include "viewer/viewer.h"

// A macro, so that __LINE__ gives the line of the statement being checked.
#define QZ_AT (rt_where{"qzmain", __LINE__})

namespace {

// The exit of every way the program ends normally: screen mode left with the cursor on
// the bottom line, then the database closed with the exit.
[[noreturn]] void EndProgram() {
    scr_leave_screen_mode();
    sql_close_database();
    std::exit(0);
}

// The level, user and application are taken from qz_app at the moment of the call, so they must be
// in place before an event is recorded.
void Audit(const char* event, const char* text) {
    fgl_call_void(AuditTrail, qz_app.audit_level, event, qz_app.cur_user_seq,
                  qz_app.cur_application, text);
}

// The sign-on query takes the application with MATCHES; the program argument is matched
// literally, so its pattern characters are escaped.
std::string LiteralPattern(std::string_view text) {
    // For example AB* becomes AB\*, which matches only a real asterisk. The backslash is escaped
    // too, or it would change the meaning of the character after it.
    std::string out;
    for (char c : text) {
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// One message serves both causes, because the sign-on query joins name, status and application and
// cannot tell which of them failed. It does not return, so StartProgram goes on only with a user
// who was found.
[[noreturn]] void UserNotAuthorised() {
    win_attributes a;
    a.border = true;
    a.colour = scr_red;
    a.message_line = scr_last(1);
    a.prompt_line = scr_last();
    rt_check(win_open("user_window", 10, 10, 7, 62, a), QZ_AT);
    rt_check(scr_display_at(2, 17, "The user name was not found.", scr_yellow), QZ_AT);
    rt_check(
        scr_display_at(4, 6, "Or, the user is not authorized for this application.", scr_yellow),
        QZ_AT);
    rt_check(scr_display_at(6, 19, "Press any key to continue.", scr_yellow), QZ_AT);
    rt_check(scr_prompt_char(" ", reply_char, 1).status, QZ_AT);
    rt_check(win_close("user_window"), QZ_AT);
    Audit("ENTERAPP", "Invalid User");
    EndProgram();
}

}  // namespace

// Looks up the application by the code and sequence number that StartProgram has already put into
// qz_app, and stores its overlay settings and description there.
int ApplicationDef(int) {
    char overlay_file[13] = "";
    int32_t rc = sql_select_into(
        " select app_def . overlay_file , app_def . row_offset , app_def . col_offset"
        " , app_def . compress , app_def . description from app_def where application"
        " = ? and seq_number = ?",
        {sql_in_char(qz_app.cur_application), sql_in_smallint(qz_app.cur_app_seq)},
        {sql_char(overlay_file, 12), sql_smallint(&qz_app.overlay_row_offset),
         sql_smallint(&qz_app.overlay_col_offset), sql_char(qz_app.pages_compressed, 1),
         sql_char(qz_app.app_description, 50)});
    // rt_check stops the program on a negative code but hands "not found" back, so a missing
    // definition is dealt with here.
    if (rt_check(rc, QZ_AT) == SQL_NOTFOUND) {
        rt_check(
            scr_prompt_char("Application has not been defined, press space bar to exit program.",
                            reply_char, 1)
                .status,
            QZ_AT);
        Audit("ENTERAPP", "Invalid Application");
        EndProgram();
    }
    // The added ".FOV" takes four of the twelve characters, so a base name of eight still fits and
    // one of nine does not. A definition of FORM1* yields FORM1.FOV with graphic overlays offered.
    std::string name;
    int16_t graphic = 0;
    bool fits = OverlayFileName(overlay_file, &name, &graphic);
    // The name goes into a CHAR(12); a longer one is the run-time's overflow of that LET.
    if (!fits) rt_fatal_error(QZ_AT, RT_ERR_LET_TOO_LONG);
    fgl_char_assign(qz_app.overlay_name, 12, name);
    qz_app.graphic_app = graphic;
    return 0;
}

// Takes the program arguments, signs the user on and prepares the application and its form. The
// order matters: the audit level and application code are needed for the record of a refused
// sign-on, and ApplicationDef needs the code and sequence number.
int StartProgram(int) {
    char first_name[16], last_name[26];
    fgl_char_assign(qz_app.cur_application, 12, builtin_arg_val(1).s);
    int error = 0;
    // An argument that does not convert to a SMALLINT ends the program with the conversion's own
    // error code.
    qz_app.cur_app_seq = fgl_text_to_smallint(builtin_arg_val(2).s, &error);
    if (error) rt_fatal_error(QZ_AT, error);
    fgl_char_assign(first_name, 15, builtin_arg_val(3).s);
    fgl_char_assign(last_name, 25, builtin_arg_val(4).s);
    char* args[] = {qz_app.prog_arg3, qz_app.prog_arg4, qz_app.prog_arg5, qz_app.prog_arg6,
                    qz_app.prog_arg7, qz_app.prog_arg8, qz_app.prog_arg9};
    // Arguments 3 to 9 are kept at 40 characters, so 3 and 4 are held twice: here, and above as
    // the names at the widths the sign-on query uses. Main later reads argument 5 from here.
    for (int i = 0; i < 7; ++i) fgl_char_assign(args[i], 40, builtin_arg_val(3 + i).s);

    // Read before the sign-on, because a refused user is audited as well.
    qz_app.audit_level = 0;
    rt_check(sql_select_into(" select sys_def . audit_trail from sys_def", {},
                             {sql_smallint(&qz_app.audit_level)}),
             QZ_AT);
    // A NULL level writes nothing, as a level of 0.
    if (fgl_is_null(qz_app.audit_level)) qz_app.audit_level = 0;

    // Trailing blanks are clipped first, so that the padding does not become part of the pattern.
    std::string pattern = LiteralPattern(fgl_clipped(qz_app.cur_application));
    int32_t rc = sql_select_into(
        std::string(" select users_def . user_seq , user_app . attribs from users_def , user_app") +
            " where users_def . user_fname = ? and users_def . user_lname = ? and" +
            " users_def . status = \"A\" and user_app . user_seq = users_def . user_seq" +
            " and user_app . application matches ? and user_app . app_seq = ?",
        {sql_in_char(first_name), sql_in_char(last_name), sql_in_char(pattern.c_str()),
         sql_in_smallint(qz_app.cur_app_seq)},
        {sql_integer(&qz_app.cur_user_seq), sql_char(qz_app.user_attribs, 15)});
    if (rt_check(rc, QZ_AT) == SQL_NOTFOUND) UserNotAuthorised();

    fgl_call_void(ApplicationDef);
    Audit("ENTERAPP", "Start Program");
    // Main closes "hitlist_frame" at the end only if this flag has become 1 in the meantime.
    qz_app.hitlist_open = 0;
    fgl_call_void(LoadFieldHeadings);
    fgl_call_void(OpenQueryForm);
    return 0;
}

void Main(int argc, char** argv) {
    // This must come first, as it would wipe out anything already stored in the shared records. It
    // also sets the page size the lists rely on.
    QzResetGlobals();
    InstallViewerServices();
    rt_start(argc, argv);
    rt_check(sql_execute_text(" database tarvello"), QZ_AT);
    opt_help_file("\\QZ\\FRM\\QZ_XXX.HLP");
    opt_help_key(scr_key_f(1));
    opt_insert_key(scr_key_f(2));
    opt_accept_key(scr_key_f(10));
    opt_message_line(scr_last());
    opt_prompt_line(scr_last(1));
    // With interrupts deferred, Ctrl-C sets int_flag instead of ending the program; ConstructQuery
    // depends on this to see a cancelled query.
    opt_defer_interrupt();

    fgl_call_void(StartProgram);

    // "NOQBE" as argument 5 gives a single pass: the question is skipped and the else branch below
    // ends the loop.
    fgl_char<1> ask_again = fgl_text(qz_app.prog_arg5) == fgl_text("NOQBE") ? "N" : "Y";
    fgl_char<1> reply = "Y";
    while (builtin_upshift(reply.text) != fgl_text("N")) {
        // An interrupted query has created no hit table, so the drop belongs inside this branch.
        // After a search the drop is required, because the next search creates a table of the same
        // name.
        if (fgl_call<int32_t>(ConstructQuery)) {
            rt_check(scr_message("Please wait while database is being searched . . .  "), QZ_AT);
            // FALSE covers both no hits and a single hit that SelectHits has already shown, so the
            // list is needed only for two or more.
            if (fgl_call<int32_t>(SelectHits)) fgl_call_void(HitList);
            rt_check(sql_execute_text(" drop table hittable"), QZ_AT);
            rt_check(scr_message(""), QZ_AT);
        }
        if (ask_again == fgl_text("Y")) {
            win_attributes a;
            a.border = true;
            a.colour = scr_yellow;
            a.prompt_line = scr_last();
            rt_check(win_open("again_window", 12, 16, 3, 50, a), QZ_AT);
            reply = " ";
            rt_check(scr_display_at(2, 3, "Would you like to query another time (Y/N)? "), QZ_AT);
            scr_prompt_result r = scr_prompt_char("", reply, {scr_key_esc});
            rt_check(r.status, QZ_AT);
            // Esc counts as no. Other replies are not checked for "Y": anything except N or n,
            // even a blank, starts another pass.
            if (r.key == scr_key_esc) reply = "N";
            rt_check(win_close("again_window"), QZ_AT);
        } else {
            reply = "N";
        }
    }

    rt_check(win_close("query_window"), QZ_AT);
    if (qz_app.hitlist_open == 1) rt_check(win_close("hitlist_frame"), QZ_AT);
    Audit("EXITAPP", "Exit Application");
    EndProgram();
}

// Works from doc_label, which must be set beforehand. Drive "0" results from three cases: a label
// not in the catalogue, an id of "N/A", and an id with no jukebox row.
int LookUpJukebox(int) {
    char jukebox_id[12] = "";
    int32_t rc =
        sql_select_into(" select jukebox_id from od_catalog where od_catalog . od_label = ?",
                        {sql_in_char(qz_doc.doc_label)}, {sql_char(jukebox_id, 11)});
    if (rt_check(rc, QZ_AT) == SQL_NOTFOUND || fgl_text(jukebox_id) == fgl_text("N/A")) {
        fgl_char_assign(qz_doc.jukebox_drive, 1, "0");
    } else {
        rc = sql_select_into(" select drive from jukebox where id = ?", {sql_in_char(jukebox_id)},
                             {sql_char(qz_doc.jukebox_drive, 1)});
        if (rt_check(rc, QZ_AT) == SQL_NOTFOUND) fgl_char_assign(qz_doc.jukebox_drive, 1, "0");
    }
    // The flag is derived from the drive, so the two agree: drive "0" gives 0, drive "2" gives 1.
    qz_doc.jflag = fgl_text(qz_doc.jukebox_drive) == fgl_text("0") ? 0 : 1;
    return 0;
}

int ViewDocument(int nargs) {
    vs_check_arg_count(nargs, 2);
    char number[16];
    // Arguments come off the stack in reverse, so the number is popped before the mode. It was
    // pushed at field01's own type and is taken as text here, 15 characters and the terminator.
    vs_pop_char(number, sizeof number);
    int16_t mode = vs_pop_short();

    win_attributes a;
    a.border = true;
    a.colour = scr_blue;
    rt_check(win_open("view_window", 2, 2, 23, 78, a), QZ_AT);
    // Application QZIMG with sequence 3 gives "QZIMG.003/" followed by 15 characters of the
    // number, which fills the 25 exactly. The record is made before the viewer is called, not
    // after it returns.
    fgl_char_assign(qz_doc.view_audit_text, 25,
                    ViewAuditText(qz_app.cur_application, qz_app.cur_app_seq, number));
    Audit("VIEW", qz_doc.view_audit_text);
    switch (mode) {
    case 0: fgl_call_void(ViewTextDocument); break;
    case 1: fgl_call_void(ViewGraphicDocument); break;
    case 2: fgl_call_void(ViewImageDocument); break;
    // An unknown mode is still audited, but the window opens and closes with nothing shown in it.
    default: break;
    }
    rt_check(win_close("view_window"), QZ_AT);
    return 0;
}

int PromptSearchText(int) {
    win_attributes a;
    a.border = true;
    a.colour = scr_cyan;
    a.prompt_line = 3;
    rt_check(win_open("search_prompt", 10, 4, 4, 75, a), QZ_AT);
    rt_check(scr_display_at(2, 22, "Enter Text String to search for:", scr_yellow), QZ_AT);
    rt_check(scr_display_at(4, 27, "Press <Esc> to Cancel", scr_yellow), QZ_AT);
    int16_t result = 1;
    scr_prompt_result r = scr_prompt_line(">", qz_exchange.search_text, 74, {scr_key_esc});
    rt_check(r.status, QZ_AT);
    if (r.key == scr_key_esc) result = 0;
    rt_check(win_close("search_prompt"), QZ_AT);
    // An empty line counts as a cancel, so TRUE promises the caller a text to search for. Both
    // ways of cancelling then share the message below, shown once the prompt window is gone.
    if (result == 1 && builtin_length(qz_exchange.search_text) == 0) result = 0;
    if (result == 0)
        rt_check(
            scr_prompt_char("Text search canceled.  Press space bar to continue.", reply_char, 1)
                .status,
            QZ_AT);
    vs_push_c_short(result);
    return 1;
}

// Makes the frame window current and leaves it so; a caller that goes on to draw list rows must
// select the list window again. A kind other than "H" gets the text-search title and keys.
int ShowHitListHeader(int nargs) {
    vs_check_arg_count(nargs, 1);
    char kind[2];
    vs_pop_char(kind, sizeof kind);
    rt_check(win_current("hitlist_frame"), QZ_AT);
    // The two titles differ in length: the row is cleared, so that no end of the longer
    // one stands after the shorter.
    rt_check(scr_display_at(1, 1, ""), QZ_AT);
    if (fgl_text(kind) == fgl_text("H")) {
        rt_check(scr_display_at(1, 1, "QUERY BY EXAMPLE HIT LIST", scr_cyan), QZ_AT);
        // The graphic setting is tested first, so it decides the key line even when the
        // application code is that of an image application.
        if (qz_app.graphic_app != 0) {
            rt_check(scr_display_at(23, 1,
                                    {" <F1>HELP <F4>Batch <F5>Mark All <F6>Search <F9>Form View ",
                                     "<F10>View <Esc>Exit "}),
                     QZ_AT);
        } else if (NotImageApplication()) {
            rt_check(scr_display_at(23, 1,
                                    {"<F1>HELP  <F4>Batch  <F5>Mark All  <F6>Text Search  ",
                                     "<F10>Text View  <Esc>Exit "}),
                     QZ_AT);
        } else {
            rt_check(scr_display_at(23, 19, "<F1>HELP     <F10>Image View     <Esc>Exit"), QZ_AT);
        }
    } else {
        rt_check(scr_display_at(1, 1, "TEXT SEARCH HIT LIST", scr_cyan), QZ_AT);
        rt_check(scr_display_at(23, 1,
                                {"         <F1> HELP           <F10> Text View            ",
                                 "<Esc> Exit            "}),
                 QZ_AT);
    }
    return 0;
}

bool NotImageApplication() {
    fgl_char<12> app = qz_app.cur_application;
    // Both comparisons must hold: QZGAB fails the second because its first three characters are
    // QZG, while QZABC passes both.
    return app != fgl_text("QZIMG") && app.sub(1, 3) != fgl_text("QZG");
}
