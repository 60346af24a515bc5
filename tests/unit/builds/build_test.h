// The base of the tests of single builds: the fixture archive with the program signed on as
// the archive administrator to the build's application, the views it writes to the audit
// trail, and the end of a text search over the hits as the build runs it.
#pragma once

#include <string>
#include <vector>

#include "unit/front_archive_test.h"

#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/win_window.h"
#include "front/query_module.h"
#include "front/text_search.h"
#include "pc/pc.h"
#include "program/qzglobal.h"
#include "sql/sql.h"

template <const char* Name>
class BuildTest : public FrontArchiveTest<Name> {
protected:
    // Signed on as user 1 to `application` sequence 1 at audit level 2, the trail empty.
    void SignOn(const char* application) {
        fgl_char_assign(qz_app.cur_application, 12, application);
        qz_app.audit_level = 2;
        qz_app.cur_user_seq = 1;
        ASSERT_EQ(sql_execute_text(" delete from audit_trail"), 0);
    }
    // VIEW records written, all of them or those of one audit text.
    static int32_t Views(const char* text = nullptr) {
        std::string sql = " select count ( * ) from audit_trail where event_name = \"VIEW\"";
        sql_vars in;
        if (text) {
            sql += " and audit_text = ?";
            in.push_back(sql_in_char(text));
        }
        int32_t n = -1;
        EXPECT_EQ(sql_select_into(sql, in, {sql_integer(&n)}), 0);
        return n;
    }
};

// The application column of every row of the hit table after the result phase of a search
// that found them all.
inline std::vector<std::string> CodesAfterTextSearch() {
    std::vector<std::string> codes;
    if (sql_execute_text(" update hittable set application = \"HIT\"") != 0) return codes;
    int32_t found = 0;
    sql_select_into(" select count ( * ) from hittable", {}, {sql_integer(&found)});
    // The list's key codes, and its frame: the one of the query hit list.
    fgl_call_void(LoadFieldHeadings);
    win_open("hitlist_frame", 2, 2, 23, 78, {.border = true});
    text_search.found_count = found;
    pc_key_push(0x011B);  // Esc leaves the found list
    ShowSearchResult();
    win_close("hitlist_frame");
    sql_declare_cursor("codes", " select application from hittable order by rowid", false);
    sql_open_cursor("codes");
    char code[13] = "";
    while (sql_fetch_next("codes", {sql_char(code, 12)}) == 0)
        codes.push_back(std::string(fgl_clipped(code)));
    sql_close_cursor("codes");
    return codes;
}
