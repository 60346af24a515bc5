#include "viewer/external_program.h"

#include "dos/dos.h"
#include "screen/message_box.h"
#include "viewer/viewer_state.h"

int RunExternalProgram(const char* program, const std::string& command, const char* routine) {
    // The program's own failures (its exit status) are its business; only a program that
    // never ran (not installed, not a program, no process for it) is reported here.
    const int result = swap_system(".", command.c_str());
    if (result == -1) ReportNotStarted(program, routine);
    return result;
}

void ReportNotStarted(const char* program, const char* routine) {
    SetMsgLine1("The program %s could not be started --> Func( %s )", program, routine);
    MessageBox(service_state.msg_line1, press_space_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
}
