// Parameter set of QZI01QBE: application I01, invoices by number, name, reference and due date.
#include "program/query_params.h"

const QueryModuleParams qz_params = {
    "QZI01QBE",
    "QZI01",
    "qzi01",
    "\\QZ\\FRM\\QZI01QBE",
    "qzi01qbe",
    4,
    {{"field01", QzColType::decimal, 15, 0},
     {"field02", QzColType::char_, 50, 0},
     {"field03", QzColType::char_, 15, 0},
     {"field04", QzColType::date, 0, 0}},
    {3, 19, 50, 66},
    "field01 , field04 desc",
    5,
    {{1, 0, 0, "###############"},
     {2, 1, 30, nullptr},
     {3, 1, 15, nullptr},
     {4, 1, 0, nullptr},
     {0, 1, 0, "###&"}},
    true,
    false,
    true,
};
