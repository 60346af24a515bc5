// Parameter set of QZC04QBE: application C04, claims by number, claimant and claim date. The
// same build serves the image applications (QZIMG, QZG...), which lose the batch, text-search
// and form-view keys.
#include "program/query_params.h"

const QueryModuleParams qz_params = {
    "QZC04QBE",
    "QZC04",
    "qzc04",
    "\\QZ\\FRM\\QZC04QBE",
    "c:\\bldapps\\QZC04QBE",
    3,
    {{"field01", QzColType::char_, 35, 0},
     {"field02", QzColType::char_, 20, 0},
     {"field03", QzColType::date, 0, 0}},
    {3, 41, 64},
    "field01",
    4,
    {{1, 0, 35, nullptr}, {2, 3, 20, nullptr}, {3, 3, 0, nullptr}, {0, 2, 0, "###&"}},
    true,
    true,
    true,
};
