// The receipts build's hit row: the amount column (columns 59 to 73) shows a credit with its
// minus sign against the figure, and every other amount as a plain picture of twelve digit
// places and two decimals would show it.
#include <gtest/gtest.h>

#include <string>

#include "fgl/fgl_char.h"
#include "fgl/fgl_date.h"
#include "front/query_module.h"
#include "program/query_params.h"

namespace {

TEST(ReceiptsHitRow, AmountColumnKeepsTheSignAgainstItsFigure) {
    date_set_format(*date_parse_dbdate("MDY2/"));
    struct Case {
        int64_t cents;
        bool is_null;
        const char* amount;  // columns 59 to 73
    } cases[] = {
        {-50, false, "           -.50"},
        {50, false, "            .50"},
        {-5, false, "           -.05"},
        {0, false, "            .00"},
        {-12540, false, "        -125.40"},
        {123450, false, "        1234.50"},
        {-123450, false, "       -1234.50"},
        {99999999999999, false, "999999999999.99"},
        {-9999999999999, false, "-99999999999.99"},
        {-99999999999999, false, "***************"},
        {0, true, "               "},
    };
    for (const Case& c : cases) {
        HitRecord h{};
        fgl_char_assign(h.text[0], 15, "RC-0001");
        h.date[1] = 33648;
        fgl_char_assign(h.text[2], 30, "PAYER");
        h.number[3] = sql_decimal{c.cents, 2, c.is_null};
        h.od_page_count = 1;
        const std::string row = HitRowText(qz_params, h, "  ");
        ASSERT_EQ(row.size(), 78u);
        EXPECT_EQ(row.substr(58, 15), c.amount) << c.cents;
        EXPECT_EQ(row.substr(73, 5), "    1") << c.cents;
    }
}

}  // namespace
