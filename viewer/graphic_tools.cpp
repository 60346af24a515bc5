/*
 * Builds a graphic tool's command line from shared viewer state: the overlay name, the last spool
 * path and the printer port. The values are checked in that order before they are joined, and the
 * first to fail ends the build with a message box and false. The joined line is then measured, so
 * a caller may run it only after true.
 */
#include "viewer/graphic_tools.h"

#include <cstdlib>
#include <cstring>

#include "program/qzglobal.h"
#include "screen/message_box.h"
#include "viewer/output_naming.h"
#include "viewer/viewer_state.h"

namespace {

bool IsNameCharacter(char c, const char* extra) {
    // strchr also finds the NUL that ends extra, so a zero byte is ruled out first.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || (c != '\0' && std::strchr(extra, c));
}

bool IsPlainText(const std::string& text, const char* extra) {
    // The loop below would let an empty text through, and ".." too, since a single "." is an
    // allowed character.
    if (text.empty() || text.find("..") != std::string::npos) return false;
    for (char c : text)
        if (!IsNameCharacter(c, extra)) return false;
    return true;
}

void Refuse(const char* what, const std::string& value) {
    SetMsgLine1("%s \"%s\" cannot be given to the graphic tool.", what, value.c_str());
    MessageBox(service_state.msg_line1, contact_admin_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
}

}  // namespace

std::string OverlayBaseName() {
    std::string name = qz_app.overlay_name;
    size_t dot = name.find('.');
    // Blanks go after the cut, so "FORM1  .FOV" gives "FORM1"; ".FOV" gives an empty name, which
    // GraphicToolCommand refuses.
    if (dot != std::string::npos) name.resize(dot);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

bool IsPlainName(const std::string& text) { return IsPlainText(text, ""); }

bool GraphicToolCommand(const char* tool, std::string& command) {
    const std::string overlay = OverlayBaseName();
    const std::string& spool = output_naming.spool_path;
    size_t cut = spool.rfind('\\');
    const std::string spool_name = cut == std::string::npos ? spool : spool.substr(cut + 1);
    const std::string port = viewer_print.printer_port;
    if (!IsPlainName(overlay)) {
        Refuse("The overlay name", overlay);
        return false;
    }
    if (!IsPlainName(spool_name)) {
        Refuse("The spool file name", spool_name);
        return false;
    }
    // A port may name a device ("LPT1:") or a file in a folder.
    if (!IsPlainText(port, ":\\")) {
        Refuse("The printer port", port);
        return false;
    }
    const char* comspec = std::getenv("COMSPEC");
    command = std::string(comspec ? comspec : "") + " /c graph\\" + tool + " " + overlay + " " +
              spool_name + " " + port;
    // The count covers the whole line, interpreter path included: 127 passes, 128 is refused. By
    // then command is already overwritten.
    if (command.size() > kMaxCommandTail) {
        SetMsgLine1("The graphic tool's command line has %zu characters, more than %zu.",
                    command.size(), kMaxCommandTail);
        MessageBox(service_state.msg_line1, contact_admin_text, viewer_screen.attr_alert_frame,
                   viewer_screen.attr_alert_text);
        return false;
    }
    return true;
}
