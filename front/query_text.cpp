/*
 * Joins CHAR data into SQL, audit and file texts, clipping trailing blanks where the parts have to
 * meet closely.
 */
#include "front/query_text.h"

#include "fgl/fgl_char.h"
#include "fgl/fgl_let.h"
#include "fgl/fgl_using.h"

std::string HitSelectText(const QueryModuleParams& p, const char* where_clause, int16_t app_seq) {
    std::string s = "select * from ";
    s += p.table;
    s += " where (";
    s += fgl_clipped(where_clause);
    s += ")";
    if (p.app_seq_filter) {
        s += " AND ";
        s += p.table;
        s += ".app_seq = ";
        s += fgl_display(app_seq);  // at its display width of 6, NULL as blanks
    }
    s += " into temp HitTable";
    return s;
}

std::string ViewAuditText(const char* application, int16_t app_seq, const char* number) {
    // USING "&&&" fills with zeros; a value that does not fit shows as asterisks.
    return fgl_display(fgl_substr(application, 5, 1, 5), ".", fgl_using(app_seq, "&&&"), "/",
                       fgl_substr(number, 15, 1, 15));
}

// The name is filled in even when the answer is false. FORM* becomes FORM.FOV with graphic 1; the
// four characters of .FOV leave 8 for the rest.
bool OverlayFileName(const char* overlay_file, std::string* name, int16_t* graphic) {
    std::string base(fgl_clipped(overlay_file));
    *graphic = 0;
    // back() needs a nonempty string, and a blank overlay_file clips to an empty one.
    if (!base.empty() && base.back() == '*') {
        base.pop_back();
        *graphic = 1;
    }
    *name = base + ".FOV";
    return name->size() <= 12;
}

std::string DocumentPath(const char* od_dir, const char* od_file) {
    return fgl_display("\\", fgl_clipped(od_dir), "\\", fgl_clipped(od_file));
}
