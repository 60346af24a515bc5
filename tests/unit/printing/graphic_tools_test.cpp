// The graphic tools' command lines: the words as the tools expect them, and every value that
// would change the command, or a line too long for the interpreter, refused with a message.
// A tool that cannot be started is named on the screen.
#include <cstdlib>
#include <cstring>
#include <string>

#include "print_fixture.h"
#include "program/qzglobal.h"
#include "screen/service_state.h"
#include "viewer/graphic_tools.h"
#include "viewer/output_naming.h"
#include "viewer/page_output.h"
#include "viewer/viewer_state.h"

namespace {

using GraphicTools = PrintTest;

TEST_F(GraphicTools, CommandLineOrRefusal) {
    // With these, the words after the interpreter take 40 characters.
    const std::string fits = "C:\\" + std::string(80, 'X') + ".COM";      // 127 in all
    const std::string too_long = "C:\\" + std::string(81, 'X') + ".COM";  // 128
    const std::string fits_command = fits + " /c graph\\printnow C02 00000001.TXT LPT1";
    struct Case {
        const char* what;
        const char* comspec;  // nullptr: unset
        const char* overlay;
        const char* spool;
        const char* port;
        const char* command;  // nullptr: refused
        const char* message;
    } cases[] = {
        {"the tool's words", "C:\\COMMAND.COM", "FORM1.FOV", "\\qz\\graph\\FORM1\\ABCD0001.TXT",
         "LPT1", "C:\\COMMAND.COM /c graph\\printnow FORM1 ABCD0001.TXT LPT1", nullptr},
        {"no COMSPEC", nullptr, "C02", "\\qz\\graph\\C02\\00000001.TXT", "C:\\OUT\\FAX.OUT",
         " /c graph\\printnow C02 00000001.TXT C:\\OUT\\FAX.OUT", nullptr},
        {"a port with a blank", nullptr, "C02", "\\qz\\graph\\C02\\00000001.TXT", "LPT1 X", nullptr,
         "The printer port \"LPT1 X\" cannot be given to the graphic tool."},
        {"a port with shell characters", nullptr, "C02", "\\qz\\graph\\C02\\00000001.TXT",
         "LPT1;rm", nullptr, "The printer port \"LPT1;rm\" cannot be given to the graphic tool."},
        {"an overlay that is a path", nullptr, "..\\X", "\\qz\\graph\\X\\00000001.TXT", "LPT1",
         nullptr, "The overlay name \"\" cannot be given to the graphic tool."},
        {"an empty port", nullptr, "C02", "\\qz\\graph\\C02\\00000001.TXT", "", nullptr,
         "The printer port \"\" cannot be given to the graphic tool."},
        {"as long as the command tail", fits.c_str(), "C02", "\\qz\\graph\\C02\\00000001.TXT",
         "LPT1", fits_command.c_str(), nullptr},
        {"longer than the command tail", too_long.c_str(), "C02", "\\qz\\graph\\C02\\00000001.TXT",
         "LPT1", nullptr, "The graphic tool's command line has 128 characters, more than 127."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.comspec)
            setenv("COMSPEC", c.comspec, 1);
        else
            unsetenv("COMSPEC");
        std::snprintf(qz_app.overlay_name, sizeof qz_app.overlay_name, "%s", c.overlay);
        output_naming.spool_path = c.spool;
        std::snprintf(viewer_print.printer_port, sizeof viewer_print.printer_port, "%s", c.port);
        display.screens.clear();
        if (!c.command) display.keys.push_back(Ascii(' '));
        std::string command;
        EXPECT_EQ(GraphicToolCommand("printnow", command), c.command != nullptr);
        if (c.command) {
            EXPECT_EQ(command, c.command);
            EXPECT_TRUE(display.screens.empty());
        } else {
            EXPECT_STREQ(service_state.msg_line1, c.message);
            EXPECT_TRUE(display.keys.empty());
        }
    }
    unsetenv("COMSPEC");
}

// The graphic print runs its tool from the current DOS directory; without it a message
// says which program could not be started and waits for a key, and with it none is shown.
TEST_F(GraphicTools, AToolThatCannotBeStartedIsNamed) {
    unsetenv("COMSPEC");
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "tool there" : "no tool");
        NextCase();
        if (installed) Put("c/GRAPH/PRINTNOW.BAT", "echo \"$@\" > tool.args\n");
        OpenDocument(ThreePages());
        qz_app.graphic_app = 1;
        viewer_print.overlay_mode = 2;
        viewer_print.page_from = viewer_print.page_to = 1;
        display.screens.clear();
        if (!installed) display.keys.push_back(Ascii(' '));
        EXPECT_EQ(PrintGraphic(), installed ? 1 : 0);
        EXPECT_TRUE(display.keys.empty());
        const char* message =
            "The program graph\\printnow could not be started --> Func( PrintGraphic )";
        if (installed) {
            EXPECT_EQ(Get("c/tool.args"), "INV 00000001.TXT LPT1\n");
            EXPECT_FALSE(Shown("could not be started"));
        } else {
            EXPECT_STREQ(service_state.msg_line1, message);
            EXPECT_TRUE(Shown(message));
        }
    }
}

}  // namespace
