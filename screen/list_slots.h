// The rows of a list shown a page at a time sit in slots 1 to last, with a spare slot that
// the row beyond the page is read into. Scrolling by one row moves the slots' texts along:
// on, every slot takes the text of the slot after it (the last slot the spare's, read into
// slot last + 1); back, every slot the text of the slot before it and slot 1 the spare's.
// slot(i) gives the text of slot i, size bytes.
#pragma once

#include <cstddef>
#include <cstring>

template <class SlotAt>
void MoveSlotsOn(SlotAt slot, int last, size_t size) {
    for (int s = 1; s <= last; ++s) std::memcpy(slot(s), slot(s + 1), size);
}

template <class SlotAt>
void MoveSlotsBack(SlotAt slot, int last, int spare, size_t size) {
    for (int s = last; s >= 2; --s) std::memcpy(slot(s), slot(s - 1), size);
    std::memcpy(slot(1), slot(spare), size);
}
