// QZ_SIZE: the storage-sizing calculator.
#include "dos/dos.h"
#include "term/term.h"
#include "tools/qz_size.h"

#include <cstdio>

int main(int, char** argv) {
    // Runs before term_open, so that the error text is not lost with the program's screen.
    if (dos_init() != 0) {
        std::fprintf(stderr, "QZ_SIZE: %s\n", dos_last_error());
        return 2;
    }
    term_open(argv[0]);
    return QzSizeMain();
}
