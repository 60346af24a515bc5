// The site's exit batch file, run from the hit list on Ctrl-D when IMNOTWUZ is set.
#pragma once

// Runs "EXITER.BAT" through the command interpreter and comes back to the drive and
// directory the program had; nothing when IMNOTWUZ is unset. Failures go unnoticed.
void RunExiterNow();
// 4GL: RunExiter().
int RunExiter(int nargs);
