// The globals that the query front end shares with the document viewer and the hit list.
//
// They are plain character arrays and integers so that the hand-written viewer can read and
// rewrite them in place (it completes doc_path, trims overlay_name and cur_application).
// A CHAR(n) global has the run-time's layout: n + 1 bytes, n characters blank-padded and a
// NUL, NULL the empty text; a SMALLINT or INTEGER holds NULL as its smallest value. One
// instance of each struct; tests reset them with QzResetGlobals().
#pragma once

#include <cstdint>

// One query field's heading as the query screen and the hit list show it: two lines of a
// CHAR(20) each and the hit-list column at which both stand (0: the build shows no column).
struct FieldHeading {
    char line1[21];
    char line2[21];
    int16_t heading_col;
};
constexpr int qz_max_field_heads = 15;

// The signed-on user and the application, set once at start.
struct QzAppGlobals {
    char cur_application[13];
    int16_t cur_app_seq;
    char prog_arg3[41], prog_arg4[41], prog_arg5[41], prog_arg6[41], prog_arg7[41], prog_arg8[41],
        prog_arg9[41];
    int16_t audit_level;
    int32_t cur_user_seq;
    char user_attribs[16];
    char overlay_name[13];
    int16_t overlay_row_offset;
    int16_t overlay_col_offset;
    char pages_compressed[2];
    char app_description[51];
    int16_t graphic_app;
    int16_t hitlist_open;
};

// The current document, set from the hit record before every view, batch step and text
// search, because the viewer rewrites doc_path in place.
struct QzDocGlobals {
    char doc_label[12];
    char doc_path[65];
    int16_t doc_offset;
    int16_t doc_pages;
    char jukebox_drive[2];  // "0": not in a jukebox
    int16_t jflag;
    char view_audit_text[26];
};

// What passes between the hit list and the viewer's batch run and text search.
struct QzExchangeGlobals {
    int16_t batch_choice;
    int16_t search_result;
    char search_text[75];
};

// The query module's state that the hit list and the scrolling list share.
struct QzQueryGlobals {
    FieldHeading field_heads[qz_max_field_heads];
    int16_t field_head_count;
    char where_clause[201];
    int32_t hit_count;
    int16_t page_size;  // rows of the hit list on screen
    int16_t rows_shown;
    int16_t cursor_row;
    int32_t cur_hit;
    char hit_rows[16][79];  // slots 1-15 on screen (index 0-14), slot 16 the spare
    int16_t list_mode;      // 1 the query hit list, 2 the text-search list
    int16_t batch_ok;
};

extern QzAppGlobals qz_app;
extern QzDocGlobals qz_doc;
extern QzExchangeGlobals qz_exchange;
extern QzQueryGlobals qz_query;

// Everything back to its state at program start (all zero, page_size 15).
void QzResetGlobals();
