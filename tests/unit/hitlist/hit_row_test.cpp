// The hit list's row texts: the QZI01QBE layout with its mark columns, what a fetch outside
// the list leaves, and the row that outgrows its 78 characters.
#include <cstring>

#include "fgl/fgl_date.h"
#include "front/scroll.h"
#include "hit_list_fixture.h"

namespace {

// One index runs across the record's arrays: the number sits at 0, the two texts at 1 and 2, the
// date at 3. The amount is carried as text, and everything not set here stays zero.
HitRecord Record(int64_t number, bool number_null, const char* name, const char* amount,
                 int32_t due, int16_t pages) {
    HitRecord h{};
    h.number[0].units = number;
    h.number[0].is_null = number_null;
    fgl_char_assign(h.text[1], 50, name);
    fgl_char_assign(h.text[2], 15, amount);
    h.date[3] = due;
    h.od_page_count = pages;
    return h;
}

TEST(HitRowLayout, ColumnsOfTheQzi01Row) {
    date_set_format(*date_parse_dbdate("MDY2/"));
    const int32_t feb15_1992 = 33648;
    struct Case {
        const char* what;
        HitRecord h;
        const char* mark;
        const char* row;
    } cases[] = {
        {"a marked hit", Record(1001, false, "ACME SUPPLY CORP", "1250.00", feb15_1992, 3), "B ",
         "B            1001 ACME SUPPLY CORP               1250.00         02/15/92    3"},
        {"long texts are cut to their columns",
         Record(123456789012345, false, "A NAME OF FORTY CHARACTERS, TOO LONG FOR",
                "123456789012345", feb15_1992, 9999),
         "  ", "  123456789012345 A NAME OF FORTY CHARACTERS, TO 123456789012345 02/15/92 9999"},
        {"NULL values show as blanks", Record(0, true, "", "", INT32_MIN, 0), "  ",
         "                                                                             0"},
        {"a page count wider than its picture", Record(1, false, "X", "1", feb15_1992, 12345), "  ",
         "                1 X                              1               02/15/92 ****"},
    };
    for (const Case& c : cases) {
        std::string row = HitRowText(qz_params, c.h, c.mark);
        // The text before it goes into its 78-character slot.
        std::string want = c.row;
        want.resize(78, ' ');
        EXPECT_EQ(row, want) << c.what;
    }
}

class HitRowFetchTest : public HitListTest {};

// Hits and slots both count from 1, so slot 2 is hit_rows[1]. The mark appears only once batch_ok
// is set and the store holds a flag for that hit number.
TEST_F(HitRowFetchTest, MarkColumnsFollowTheListAndTheStore) {
    Search("(qzi01.field01 = 1001)");
    qz_query.list_mode = 1;
    // Without the store every row begins with two blanks.
    ASSERT_EQ(fgl_call<int32_t>(FetchHitRow, 2, int16_t(2)), 0);
    EXPECT_EQ(std::string(qz_query.hit_rows[1], 2), "  ");
    EXPECT_EQ(std::strlen(qz_query.hit_rows[1]), 78u);

    ASSERT_TRUE(BatchFlagsCreate(2));
    qz_query.batch_ok = 1;
    BatchFlagSet('B', 2);
    ASSERT_EQ(fgl_call<int32_t>(FetchHitRow, 2, int16_t(2)), 0);
    EXPECT_EQ(std::string(qz_query.hit_rows[1], 2), "B ");
    // Hit 1 has no flag, which shows that the mark belongs to the hit and not to the whole list.
    ASSERT_EQ(fgl_call<int32_t>(FetchHitRow, 1, int16_t(1)), 0);
    EXPECT_EQ(std::string(qz_query.hit_rows[0], 2), "  ");

    // The text-search list shows no marks, whatever the store holds.
    ASSERT_EQ(sql_declare_cursor("tcurs", " select * from hittable order by field01", true), 0);
    ASSERT_EQ(sql_open_cursor("tcurs"), 0);
    // The flag for hit 2 is still set here, so the blanks can only come from the list mode. The
    // mode's cursor has to be open before the fetch.
    qz_query.list_mode = 2;
    ASSERT_EQ(fgl_call<int32_t>(FetchHitRow, 2, int16_t(2)), 0);
    EXPECT_EQ(std::string(qz_query.hit_rows[1], 2), "  ");
    sql_close_cursor("tcurs");
}

// The search finds two hits, so 0 and 3 lie just outside either end. Both give status 100, and the
// slot's old text must survive.
TEST_F(HitRowFetchTest, AHitOutsideTheListLeavesTheSpareSlot) {
    Search("(qzi01.field01 = 1001)");
    qz_query.list_mode = 1;
    fgl_char_assign(qz_query.hit_rows[15], 78, "spare slot as it was");
    for (int32_t hit : {0, 3}) {
        EXPECT_EQ(fgl_call<int32_t>(FetchHitRow, hit, int16_t(16)), 100) << hit;
        EXPECT_EQ(std::string(fgl_clipped(qz_query.hit_rows[15])), "spare slot as it was") << hit;
    }
}

TEST_F(HitRowFetchTest, ASlotOutsideTheRowsStopsOnlyTheLet) {
    Search("(qzi01.field01 = 1001)");
    qz_query.list_mode = 1;
    // No hit, no LET: the fetch's status comes back whatever the slot.
    EXPECT_EQ(fgl_call<int32_t>(FetchHitRow, 3, int16_t(17)), 100);
    ExpectFatal(
        "a row stored in slot 0", [] { fgl_call_void(FetchHitRow, 1, int16_t(0)); }, "-1326");
    // Slots 1 to 16 exist; a slot on either side of them is outside the array to every callback.
    for (int16_t slot : {int16_t(0), int16_t(17)}) {
        for (fgl_function show : {ShowHitRow, ShowHitRowReverse})
            ExpectFatal(
                "slot " + std::to_string(slot) + " shown", [&] { fgl_call_void(show, slot); },
                "-1326");
    }
}

TEST_F(HitRowFetchTest, FourDigitYearsOutgrowTheRow) {
    Search("(qzi01.field01 = 1001)");
    qz_query.list_mode = 1;
    // Four-digit years without a separator take 8 characters, as two-digit ones: the row fits.
    date_set_format(*date_parse_dbdate("MDY40"));
    EXPECT_EQ(fgl_call<int32_t>(FetchHitRow, 1, int16_t(1)), 0);
    // With a separator they take 10; the report names the setting and its cure. (The
    // fatal-error exit closes the database, so nothing else follows in this test.)
    date_set_format(*date_parse_dbdate("MDY4/"));
    ExpectFatal(
        "an 80-character row", [] { fgl_call_void(FetchHitRow, 1, int16_t(1)); },
        "Run-time error number -4401.\n"
        "The result of a concatenation is too long for the variable it is assigned to.\n"
        "The hit-list rows need two-digit years: set DBDATE to a form such as MDY2/.\n");
    date_set_format(*date_parse_dbdate("MDY2/"));
}

TEST_F(HitRowFetchTest, CallbacksTakeExactlyTheirArguments) {
    // The fatal-error exit closes the database, so nothing else follows in this test.
    struct Case {
        const char* what;
        fgl_function fn;
        int nargs;
    } bad[] = {
        {"FetchHitRow", FetchHitRow, 1},
        {"FetchHitRow", FetchHitRow, 3},
        {"ShowHitRow", ShowHitRow, 0},
        {"ShowHitRow", ShowHitRow, 2},
        {"ShowHitRowReverse", ShowHitRowReverse, 0},
        {"ShowHitRowReverse", ShowHitRowReverse, 2},
        {"ScrollHitsBack", ScrollHitsBack, 0},
        {"ScrollHitsBack", ScrollHitsBack, 2},
        {"ScrollHitsForward", ScrollHitsForward, 0},
        {"ScrollHitsForward", ScrollHitsForward, 2},
    };
    for (const Case& c : bad) ExpectArgCountError(c.what, c.fn, c.nargs);
}

}  // namespace
