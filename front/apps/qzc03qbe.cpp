// Parameter set of QZC03QBE: application C03, receipts by number, date, payer and amount.
#include "program/query_params.h"

const QueryModuleParams qz_params = {
    "QZC03QBE",
    "QZC03",
    "qzc03",
    "\\QZ\\FRM\\QZC03QBE",
    "qzc03qbe",
    4,
    {{"field01", QzColType::char_, 15, 0},
     {"field02", QzColType::date, 0, 0},
     {"field03", QzColType::char_, 30, 0},
     {"field04", QzColType::decimal, 15, 2}},
    {3, 19, 28, 59},
    "field01",
    5,
    {{1, 0, 15, nullptr},
     {2, 1, 0, nullptr},
     {3, 1, 30, nullptr},
     // A credit keeps its minus sign, floating against its figure ("-.50", "-125.40") in the
     // same 15 columns; other amounts show as the plain picture of twelve digit places would
     // show them (".50", "1234.50"). A "#" in the last integer place would leave a blank
     // between the sign and the point of a credit below 1.
     {4, 1, 0, "------------.##"},
     {0, 1, 0, "###&"}},
    false,
    false,
    true,
};
