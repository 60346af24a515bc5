// The image viewer's entry point: the site's program XVQZVIEW run on the current document's
// image file, named by its full DOS path with the extension ".000".
#include <string>

#include "program/audit_trail.h"
#include "program/qzglobal.h"
#include "screen/message_box.h"
#include "screen/service_state.h"
#include "viewer/disk_location.h"
#include "viewer/external_program.h"
#include "viewer/graphic_tools.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace {

constexpr size_t kDocPathChars = sizeof qz_doc.doc_path - 1;

void Refuse(const char* reason, const std::string& path) {
    SetMsgLine1("Image file %s %s --> Func( ViewImageDocument )", path.c_str(), reason);
    MessageBox(service_state.msg_line1, contact_admin_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
}

// The path reaches the viewer as one argument: a drive, then names of letters, digits,
// "_", "-" and "." only, so that no stored name can add a word or a command character.
bool OneArgument(const std::string& path) {
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
    const char d = path[0];
    if (!((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z'))) return false;
    size_t from = 3;
    for (;;) {
        const size_t cut = path.find('\\', from);
        if (!IsPlainName(
                path.substr(from, cut == std::string::npos ? std::string::npos : cut - from)))
            return false;
        if (cut == std::string::npos) return true;
        from = cut + 1;
    }
}

}  // namespace

int ViewImageDocument(int) {
    TrimBlanks(qz_doc.doc_path);
    PrepareDiskAccess();
    if (service_state.abort_flag) return 0;
    const std::string path = PathOnDisk(qz_doc.doc_path);
    if (path.size() > kDocPathChars) {
        Refuse("has a path too long for the image viewer.", path);
        return 0;
    }
    if (!OneArgument(path)) {
        Refuse("has a name that cannot be given to the image viewer.", path);
        return 0;
    }
    path.copy(qz_doc.doc_path, kDocPathChars);
    qz_doc.doc_path[path.size()] = '\0';
    const std::string command = "XVQZVIEW " + path + ".000";
    RunExternalProgram("XVQZVIEW", command, "ViewImageDocument");
    return 0;
}
