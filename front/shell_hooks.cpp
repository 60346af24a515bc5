#include "front/shell_hooks.h"

#include <cstdlib>
#include <string>

#include "dos/dos.h"

void RunExiterNow() {
    if (std::getenv("IMNOTWUZ") == nullptr) return;
    int drive = dos_getdrive();
    std::string dir;
    bool have_dir = dos_getcwd(drive + 1, dir) == 0;
    swap_system(".", "EXITER.BAT");
    // A batch file that changed drive or directory leaves no trace in the program.
    dos_setdrive(drive);
    if (have_dir) {
        std::string path = std::string(1, char('A' + drive)) + ":\\" + dir;
        dos_chdir(path.c_str());
    }
}

int RunExiter(int /*nargs*/) {
    RunExiterNow();
    return 0;
}
