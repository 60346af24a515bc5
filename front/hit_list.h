// The query hit list over the hit table (two or more hits of a search): the frame with its
// title, key line, headings and rules, the list window with the counter row, and the key
// loop that moves through the hits, marks them for batch processing and views them.
#pragma once

// Lists the hits of the pass until Esc or F3. Opens the frame window "hitlist_frame" on its
// first call of a run and sets hitlist_open to 1 then; later calls only make it current.
int HitList(int nargs);
