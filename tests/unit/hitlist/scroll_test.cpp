// The scrolling list's message row: which movements clear "No more records in that
// direction" and which leave it, with where each one puts the cursor.
#include <string>

#include "fgl/scr_attr.h"
#include "front/scroll.h"
#include "hit_list_fixture.h"

namespace {

// The list window's row 16, columns 6 to 38 (the message area), as the screen shows it.
std::string MessageArea() {
    pc_screen_view v = pc_view();
    const int row = 7 + 16 - 1 - 1, col = 2 + 6 - 1 - 1;  // screen row 22, column 7, from 0
    std::string s;
    for (int c = col; c < col + 33; ++c) s += char(v.cells[(row * v.cols + c) * 2]);
    return s;
}

class ScrollMessageTest : public HitListTest {};

TEST_F(ScrollMessageTest, RowAndPageMovesClearTheMessageAndTheLastPageKeepsIt) {
    Search("(qzi01.field01 >= 1001)");  // 14 hits: one page, never moved
    ASSERT_EQ(qz_query.hit_count, 14);
    qz_query.list_mode = 1;
    win_attributes a;
    a.colour = scr_yellow;
    ASSERT_EQ(win_open("hitlist_rows", 7, 2, 16, 78, a), 0);
    const std::string message = "No more records in that direction";
    const std::string blanks(33, ' ');
    struct Case {
        const char* what;
        fgl_function move;
        int32_t cur_hit;
        int16_t cursor_row;
        const std::string& area;
    } cases[] = {
        {"Down", NextRow, 6, 6, blanks},
        {"Up", PreviousRow, 4, 4, blanks},
        {"PgDn short of a page", NextPage, 14, 14, blanks},
        {"PgUp short of a page", PreviousPage, 1, 1, blanks},
        {"Home", ShowFirstPage, 1, 1, blanks},
        {"End", ShowLastPage, 14, 14, message},
    };
    for (const Case& c : cases) {
        fgl_call_void(ShowFirstPage);
        for (int i = 0; i < 4; ++i) fgl_call_void(NextRow);  // hit 5 on row 5
        fgl_call_void(ShowNoMoreRecords);
        ASSERT_EQ(MessageArea(), message);
        fgl_call_void(c.move);
        EXPECT_EQ(qz_query.cur_hit, c.cur_hit) << c.what;
        EXPECT_EQ(qz_query.cursor_row, c.cursor_row) << c.what;
        EXPECT_EQ(qz_query.rows_shown, 14) << c.what;
        EXPECT_EQ(MessageArea(), c.area) << c.what;
    }
    win_close("hitlist_rows");
}

}  // namespace
