// Parameter set of QZC99QBE: application C99, letters by subject, reference and letter date,
// newest first. Its search takes the rows of every sequence number of the table.
#include "program/query_params.h"

const QueryModuleParams qz_params = {
    "QZC99QBE",
    "QZC99",
    "qzc99",
    "\\QZ\\FRM\\QZC99QBE",
    "qzc99qbe",
    3,
    {{"field01", QzColType::char_, 45, 0},
     {"field02", QzColType::char_, 15, 0},
     {"field03", QzColType::date, 0, 0}},
    {3, 46, 64},
    "field03 desc , field01",
    4,
    {{1, 0, 40, nullptr}, {2, 3, 15, nullptr}, {3, 3, 0, nullptr}, {0, 2, 0, "###&"}},
    true,
    false,
    false,
};
