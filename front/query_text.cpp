#include "front/query_text.h"

#include <cstdio>
#include <cstring>

#include "front/qzglobal.h"

namespace {

std::string Clipped(const char* s) {
    std::string t(s ? s : "");
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// CHAR subscript [1,n]: the first n characters, blank-filled when the value is shorter.
std::string Head(const char* s, size_t n) {
    std::string t(s ? s : "");
    t.resize(n, ' ');
    return t;
}

}  // namespace

std::string SmallintText(int16_t v) {
    if (v == qz_null_smallint) return std::string(6, ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%6d", int(v));
    return buf;
}

std::string HitSelectText(const QueryModuleParams& p, const char* where_clause, int16_t app_seq) {
    std::string s = "select * from ";
    s += p.table;
    s += " where (";
    s += Clipped(where_clause);
    s += ")";
    if (p.app_seq_filter) {
        s += " AND ";
        s += p.table;
        s += ".app_seq = ";
        s += SmallintText(app_seq);
    }
    s += " into temp HitTable";
    return s;
}

std::string ViewAuditText(const char* application, int16_t app_seq, const char* number) {
    char seq[16];
    // USING "&&&" fills with zeros; a value that does not fit shows as asterisks.
    if (app_seq == qz_null_smallint)
        std::snprintf(seq, sizeof seq, "   ");
    else if (app_seq < -999 || app_seq > 999)
        std::snprintf(seq, sizeof seq, "***");
    else
        std::snprintf(seq, sizeof seq, "%03d", app_seq < 0 ? -int(app_seq) : int(app_seq));
    return Head(application, 5) + "." + seq + "/" + Head(number, 15);
}

bool OverlayFileName(const char* overlay_file, std::string* name, int16_t* graphic) {
    std::string base = Clipped(overlay_file);
    *graphic = 0;
    if (!base.empty() && base.back() == '*') {
        base.pop_back();
        *graphic = 1;
    }
    *name = base + ".FOV";
    return name->size() <= 12;
}

std::string DocumentPath(const char* od_dir, const char* od_file) {
    return "\\" + Clipped(od_dir) + "\\" + Clipped(od_file);
}
