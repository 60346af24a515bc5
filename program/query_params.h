// The parameter set of the per-application query module. Every retrieval program is the same
// query module over one of these sets: the application's document table, its query form,
// its field columns, the hit list's heading columns, layout and sort order, and three
// options. Each program links exactly one set (front/apps/<build>.cpp) as qz_params.
#pragma once

#include <cstdint>

enum class QzColType : uint8_t { char_, decimal, date };

// One field column of the document table (field01 onward).
struct QzFieldColumn {
    const char* name;  // "field01"
    QzColType type;
    int16_t length;  // CHAR length, or DECIMAL precision
    int16_t scale;   // DECIMAL scale
};

// One item of the hit list's row text, after the two mark characters.
struct QzRowItem {
    int16_t field;          // 1.. the field column; 0 the page count
    int16_t blanks_before;  // separator blanks in front of the item
    int16_t take;           // CHAR: the first `take` characters; 0 the whole value
    const char* picture;    // USING picture for numbers, nullptr otherwise
};

constexpr int qz_max_field_columns = 5;
constexpr int qz_max_row_items = qz_max_field_columns + 1;

struct QueryModuleParams {
    const char* build;             // program name, "QZI01QBE"
    const char* application_code;  // "QZI01": written back into hittable after a text search
    const char* table;             // document table, "qzi01"
    const char* form;              // compiled query form, "\\QZ\\FRM\\QZI01QBE"
    const char* module_name;       // module named in fatal-error reports
    int16_t field_count;           // 3 to 5
    QzFieldColumn fields[qz_max_field_columns];
    int16_t heading_cols[qz_max_field_columns];  // hit-list column of each field's heading
    const char* order_by;                        // ORDER BY of the query hit list's cursor
    int16_t row_item_count;
    QzRowItem row_items[qz_max_row_items];
    bool view_by_doc_type;  // F10 and single hits choose the viewer by document type
    bool image_app_keys;    // image applications lose F4, F5, F6 and F9 in the hit list
    bool app_seq_filter;    // the search keeps to the application's sequence number
};

extern const QueryModuleParams qz_params;
