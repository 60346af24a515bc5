// The per-application query module: the query form, the search into the hit table and the
// hand-over of one hit to the viewer, over the program's parameter set (query_params.h).
// Every entry is called through the 4GL calling convention.
#pragma once

#include <cstdint>
#include <string>

#include "fgl/fgl_date.h"
#include "fgl/fgl_decimal.h"
#include "fgl/rt_error.h"
#include "pc/pc.h"
#include "program/query_params.h"
#include "sql/sql.h"

// Where a statement of the query module stands, for the fatal-error report.
#define QM_AT (rt_where{qz_params.module_name, __LINE__})

int LoadFieldHeadings(int nargs);
int OpenQueryForm(int nargs);
// Pushes one INTEGER: TRUE when criteria were accepted, FALSE when the user interrupted.
int ConstructQuery(int nargs);
// Pushes one INTEGER: TRUE when the hit list is to follow (two or more hits).
int SelectHits(int nargs);
// Pushes one INTEGER: TRUE when the hit just fetched became the current document.
int RereadHit(int nargs);
// (number, of field01's type): views the current hit by its document type.
int ViewHit(int nargs);
// Views the hit just fetched: by its document type in the builds that choose the viewer so,
// with the text viewer whatever the type in the others.
int ViewCurrentHit(int nargs);

// The scrolling list's callbacks (front/scroll.h), over the build's row layout.
// (hit INTEGER, slot SMALLINT) RETURNING INTEGER: fetches hit number `hit` of the current
// list (list_mode 1 "dcurs", 2 "tcurs") and formats it into hit_rows[slot]; 0, or the
// fetch's nonzero status (100 for no such hit) with the slot left as it was.
int FetchHitRow(int nargs);
// (slot SMALLINT): draws hit_rows[slot] at row `slot`, normally or in reverse.
int ShowHitRow(int nargs);
int ShowHitRowReverse(int nargs);
// (n SMALLINT): moves the page up to n hits back or on, the cursor keeping its row.
int ScrollHitsBack(int nargs);
int ScrollHitsForward(int nargs);

// One row of the hit table, laid out like the application's document table. A field
// column's value is held in the member of its type.
struct HitRecord {
    char application[13];
    int16_t app_seq;
    char text[qz_max_field_columns][51];
    sql_decimal number[qz_max_field_columns];
    int32_t date[qz_max_field_columns];
    char od_label[12];
    char od_dir[9];
    char od_file[9];
    int16_t od_doc_offset;
    int16_t od_page_count;
    char od_doc_type[3];
    int32_t od_date;
};

// The query module's own state, one instance.
struct QueryModuleState {
    HitRecord hit;
    int32_t hit_rowid;
    int32_t last_fetch;  // result of the fetch that filled `hit`, judged by RereadHit
};
extern QueryModuleState qm;

// The codes of the keys the hit lists read, as GetKey returns them (an extended key 255
// plus its scan code), and the lists' directions of travel.
struct QueryKeyTable {
    int16_t esc = 27;
    int16_t f1 = 255 + pc_scan_f1, f2 = 255 + pc_scan_f2, f3 = 255 + pc_scan_f3,
            f4 = 255 + pc_scan_f4, f5 = 255 + pc_scan_f5, f6 = 255 + pc_scan_f6,
            f7 = 255 + pc_scan_f7, f8 = 255 + pc_scan_f8, f9 = 255 + pc_scan_f9,
            f10 = 255 + pc_scan_f10;
    int16_t home = 255 + pc_scan_home, up = 255 + pc_scan_up, pgup = 255 + pc_scan_pgup,
            left = 255 + pc_scan_left, right = 255 + pc_scan_right, end = 255 + pc_scan_end,
            down = 255 + pc_scan_down, pgdn = 255 + pc_scan_pgdn, ins = 255 + pc_scan_ins,
            del = 255 + pc_scan_del;
    int16_t space = 32, b_upper = 66, b_lower = 98;
    int16_t dir_up = 1, dir_down = 0;
};
inline constexpr QueryKeyTable query_keys{};

// The output host variables of a "select *" of the hit table, in column order.
sql_vars HitRecordTargets(const QueryModuleParams& p, HitRecord& h);
// field01 of the hit, pushed on the value stack at its own type.
void PushHitField(const QueryModuleParams& p, const HitRecord& h, int field);
// Records the result of the fetch that just filled `hit`, for RereadHit, and checks it like
// every 4GL statement (a negative code stops the program). Returns the code.
int32_t NoteHitFetch(int32_t rc, rt_where at);
// ViewDocument(mode, field01 of the hit record), field01 at its own type.
void ViewHitDocument(int16_t mode);
// FETCH ABSOLUTE hit on "dcurs" into hit_rowid and the hit record, noted and checked as
// above. Returns the code (100: no such hit).
int32_t FetchQueryHit(int32_t hit, rt_where at);
// The row text of the hit record for the list: the 2-character mark, then the build's row
// items, each at its display width (before the LET into the 78-character slot).
std::string HitRowText(const QueryModuleParams& p, const HitRecord& h, const char* mark);
