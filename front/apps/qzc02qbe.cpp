// Parameter set of QZC02QBE: application C02, shipments by number, consignee, carrier and
// ship date.
#include "program/query_params.h"

const QueryModuleParams qz_params = {
    "QZC02QBE",
    "QZC02",
    "qzc02",
    "\\QZ\\FRM\\QZC02QBE",
    "qzc02qbe",
    4,
    {{"field01", QzColType::char_, 15, 0},
     {"field02", QzColType::char_, 30, 0},
     {"field03", QzColType::char_, 15, 0},
     {"field04", QzColType::date, 0, 0}},
    {3, 19, 50, 66},
    "field01",
    5,
    {{1, 0, 15, nullptr},
     {2, 1, 30, nullptr},
     {3, 1, 15, nullptr},
     {4, 1, 0, nullptr},
     {0, 1, 0, "###&"}},
    false,
    false,
    true,
};
