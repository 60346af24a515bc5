// curfix: the cursor tool.
#include "term/term.h"
#include "tools/curfix.h"

int main(int, char** argv) {
    // The shape it sets is what the tool is for: it stays when the tool has ended.
    term_open(argv[0], term_keep_cursor_shape);
    return CurfixMain();
}
