// What the query hit list and the text-search hit list share below their rows: the counter
// row ("Record [n] of [m]" and the direction arrow), the cursor marker, and the keys that
// move through the list.
#pragma once

#include <cstdint>

struct ListKeysState {
    int16_t direction = 0;  // dir_down or dir_up: the way the last move went
    char arrow = 25;        // character 25 (down) or 24 (up)
    int16_t counter_row = 16;
};

// A list's first page is shown: the list starts going down, with its counter row below the
// page, and the counter, the arrow and the cursor marker are written.
void StartListKeys(ListKeysState& s);
// "Record " and "[", cur_hit, "] of [", hit_count, "]" on the counter row.
void ShowListCounter(const ListKeysState& s);
// The arrow at column 1 of the counter row and the reverse blank of the cursor row.
void ShowListArrowAndMarker(const ListKeysState& s);
// Up, Down, PgUp, PgDn, Home and End (with its wait message): moves the list and notes the
// direction. False for any other key, which it leaves alone.
bool MoveInList(int16_t key, ListKeysState& s);
// After every key: the arrow turns at the ends of the list, then the counter's hit number,
// the arrow and the cursor marker are written again.
void CloseListKey(ListKeysState& s);
