// The scrolling hit list over the hit table (two or more hits of a search).
#pragma once

// Lists the hits of the pass; opens the hit list's frame window on its first call of a run
// and sets hitlist_open to 1 then.
int HitList(int nargs);
