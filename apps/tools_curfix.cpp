// curfix: the cursor tool.
#include "term/term.h"
#include "tools/curfix.h"

int main(int, char** argv) {
    term_open(argv[0]);
    return CurfixMain();
}
