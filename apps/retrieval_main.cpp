// Start-up code of a retrieval program: the DOS personality, the date form, the display,
// then the front end's Main, which ends the program itself.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/dos.h"
#include "fgl/fgl_date.h"
#include "front/qzmain.h"
#include "term/term.h"

namespace {

// The value as the message shows it: a control character (or a byte beyond ASCII) as
// \xNN, so that it can be seen and cannot act on the terminal.
std::string Shown(const char* value) {
    std::string out;
    for (const char* p = value; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 32 && c < 127) {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Configuration errors are found before the display opens: a message written while the
    // terminal shows the program's screen would vanish with that screen.
    if (dos_init() != 0) {
        std::fprintf(stderr, "%s: %s\n", QZ_PROGRAM_NAME, dos_last_error());
        return 2;
    }
    // A DBDATE that is no date form would silently give way to the default one, and the
    // program would stop later at its first date with an error that does not name DBDATE.
    if (const char* dbdate = std::getenv("DBDATE");
        dbdate && *dbdate && !date_parse_dbdate(dbdate)) {
        std::fprintf(
            stderr,
            "%s: DBDATE \"%s\" is not a date form such as MDY2/ (order of M, D and Y2 or Y4, "
            "then the separator /, -, . or 0 for none)\n",
            QZ_PROGRAM_NAME, Shown(dbdate).c_str());
        return 2;
    }
    term_open(QZ_PROGRAM_NAME);
    Main(argc, argv);
}
