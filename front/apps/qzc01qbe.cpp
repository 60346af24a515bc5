// Parameter set of QZC01QBE: application C01, orders by number, customer, branch, order date
// and salesman.
#include "program/query_params.h"

const QueryModuleParams qz_params = {
    "QZC01QBE",
    "QZC01",
    "qzc01",
    "\\QZ\\FRM\\QZC01QBE",
    "qzc01qbe",
    5,
    {{"field01", QzColType::char_, 10, 0},
     {"field02", QzColType::char_, 30, 0},
     {"field03", QzColType::char_, 10, 0},
     {"field04", QzColType::date, 0, 0},
     {"field05", QzColType::char_, 20, 0}},
    {3, 14, 35, 46, 55},
    "field01",
    6,
    {{1, 0, 10, nullptr},
     {2, 1, 20, nullptr},
     {3, 1, 10, nullptr},
     {4, 1, 0, nullptr},
     {5, 1, 15, nullptr},
     {0, 1, 0, "###&"}},
    false,
    false,
    true,
};
