// The hit list until it is built: it returns at once, so that a search with several hits
// ends its pass like one the user left with Esc.
#include "front/hit_list.h"

int HitList(int) { return 0; }
