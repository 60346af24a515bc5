// Start-up code of a retrieval program: the display, the DOS personality, then the front
// end's Main, which ends the program itself.
#include <cstdio>

#include "dos/dos.h"
#include "front/qzmain.h"
#include "term/term.h"

int main(int argc, char** argv) {
    term_open(QZ_PROGRAM_NAME);
    if (dos_init() != 0) {
        std::fprintf(stderr, "%s: %s\n", QZ_PROGRAM_NAME, dos_last_error());
        return 2;
    }
    Main(argc, argv);
}
