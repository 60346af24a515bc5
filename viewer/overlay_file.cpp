#include "viewer/overlay_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "program/qzglobal.h"
#include "screen/message_box.h"
#include "viewer/container_reader.h"
#include "viewer/name_checks.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int kOverlayReadChars = 253;

void Report() {
    MessageBox(service_state.msg_line1, contact_admin_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
}

void CloseOverlayFile() {
    if (viewer_doc.overlay_fp) std::fclose(viewer_doc.overlay_fp);
    viewer_doc.overlay_fp = nullptr;
}

// Every failure of the overlay ends the open: both files closed, the action given up.
void FailOverlay() {
    Report();
    CloseOverlayFile();
    CloseDocFile();
    SetAbortFlag(1);
}

}  // namespace

void OpenFrmFile() {
    const char* path = viewer_doc.overlay_path.c_str();
    // The overlay's name comes from the application's definition: it must name a file in
    // the form folder, nothing else.
    if (IsSingleName(qz_app.overlay_name)) viewer_doc.overlay_fp = dos_fopen(path, "r");
    if (viewer_doc.overlay_fp) return;
    SetMsgLine1("Form Overlay file %s could not be opened --> %s", path, "Func( OpenFrmFile )");
    FailOverlay();
}

void ReadForm() {
    ViewerDocument& d = viewer_doc;
    FILE* fp = d.overlay_fp;
    const char* path = d.overlay_path.c_str();
    int reads = 0;
    char line[kOverlayReadChars + 1];
    while (!std::feof(fp)) {
        // A read that meets the end of the file before any character stores nothing, but
        // counts like every read; so does a last line without its line feed.
        if (std::fgets(line, sizeof line, fp)) {
            if (std::strlen(line) > size_t(kLineChars)) {
                SetMsgLine1("%s: Form file Error: File > %d wide --> Proc%s", path, kLineChars,
                            "( ReadForm )");
                FailOverlay();
                return;
            }
            if (reads < kPageBufferLines)
                std::memcpy(d.overlay_lines.line[reads], line, std::strlen(line) + 1);
        } else if (std::ferror(fp)) {
            SetMsgLine1("Form Overlay file %s could not be opened --> %s", path,
                        "Proc( ReadForm )");
            FailOverlay();
            return;
        }
        ++reads;
    }
    int count = reads - 1 < 0 ? 0 : reads - 1;
    d.overlay_lines.line_count = int16_t(count > INT16_MAX ? INT16_MAX : count);
    if (count > kPageBufferLines) {
        SetMsgLine1("%s: Form file > %d lines. %s", path, kPageBufferLines,
                    ". --> Proc( ReadForm )");
        FailOverlay();
        return;
    }
    CloseOverlayFile();
}
