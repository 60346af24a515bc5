// Batch marks of the query hit list. A mark is held in two places that are always written
// together: the batch-flag store (one flag per hit number, which the list rows show) and the
// hit's `application` column in hittable ("BATCH" while marked, the application code
// otherwise), by which the batch run selects its documents.
//
// Called through the 4GL calling convention.
#pragma once

// (flag CHAR(1), hit INTEGER): "B" marks hit number `hit` of the list, a blank clears it.
// Leaves "dcurs" and the hit record on that hit.
int SetBatchMark(int nargs);
// (flag CHAR(1)): the same for every hit of the list.
int MarkAllBatch(int nargs);
// The batch run over the marked hits (F4).
int RunBatch(int nargs);
