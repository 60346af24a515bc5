// Parameter set of QZI16QBE: application I16, policies by number, holder and their start,
// end and renewal dates.
#include "program/query_params.h"

const QueryModuleParams qz_params = {
    "QZI16QBE",
    "QZI16",
    "qzi16",
    "\\QZ\\FRM\\QZI16QBE",
    "qzi16qbe",
    5,
    {{"field01", QzColType::decimal, 15, 0},
     {"field02", QzColType::char_, 30, 0},
     {"field03", QzColType::date, 0, 0},
     {"field04", QzColType::date, 0, 0},
     {"field05", QzColType::date, 0, 0}},
    {3, 19, 45, 54, 63},
    "field01",
    6,
    {{1, 0, 0, "###############"},
     {2, 1, 25, nullptr},
     {3, 1, 0, nullptr},
     {4, 1, 0, nullptr},
     {5, 1, 0, nullptr},
     {0, 1, 0, "###&"}},
    false,
    false,
    true,
};
