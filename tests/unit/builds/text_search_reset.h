// The end of a text search over the hits, as each build runs it: every row of the hit table
// marked "HIT" as found, the list of the found hits left with Esc, and what the rows' marks
// are set back to.
#pragma once

#include <string>
#include <vector>

#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "fgl/win_window.h"
#include "front/query_module.h"
#include "front/text_search.h"
#include "pc/pc.h"
#include "sql/sql.h"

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
    while (sql_fetch_next("codes", {sql_char(code, 12)}) == 0) codes.push_back(std::string(fgl_clipped(code)));
    sql_close_cursor("codes");
    return codes;
}
