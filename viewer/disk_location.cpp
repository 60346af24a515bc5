/*
 * Turns the label of the current document into a drive, and a drive and label into a full path.
 * CheckOpticalDisk either tests for a folder on the jukebox letter or scans the drive letters,
 * with a prompt between tries. The result stays in viewer_doc.doc_drive and doc_volume, which
 * PathOnDisk reads, so the check has to come before a path is built.
 */
#include "viewer/disk_location.h"

#include <cctype>
#include <cstring>
#include <string>

#include "dos/dos.h"
#include "program/qzglobal.h"
#include "screen/disk_error.h"
#include "screen/message_box.h"
#include "screen/screen_state.h"
#include "screen/video_bios.h"
#include "screen/window.h"
#include "viewer/name_checks.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace {

std::string TrimTrailing(std::string s) {
    // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A volume label as DOS reports it ("ARCH0001.VOL") in its stored form ("ARCH0001VOL").
std::string LabelFromDos(const char* name) {
    std::string s = name;
    if (s.size() > 8 && s[8] == '.') s.erase(8, 1);
    return s;
}

void SetLabelCopy(char* dst, size_t size, const std::string& src) {
    std::strncpy(dst, src.c_str(), size - 1);
    dst[size - 1] = '\0';
}

// The disk prompt; true when the user asked to search again.
bool AskForDisk() {
    SetMsgLine1("The optical disk [%s] is not in a drive.", qz_doc.doc_label);
    SetMsgLine2("Please insert the correct disk and press%s", " <Enter> or press <Esc> to Exit.");
    int16_t key = MessageBox(service_state.msg_line1, service_state.msg_line2,
                             viewer_screen.attr_alert_frame, viewer_screen.attr_alert_text);
    if (key == 27) {
        SetAbortFlag(1);
        return false;
    }
    return true;
}

bool FindJukeboxFolder(const std::string& folder) {
    dos_ffblk f;
    if (dos_findfirst(folder.c_str(), &f, dos_a_subdir) != 0) return false;
    dos_findclose(&f);
    return true;
}

// Scans C: to Z: for the label; a drive that raises a critical error is passed over.
bool ScanDrives(const std::string& wanted) {
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        char pattern[] = "C:*.*";
        pattern[0] = letter;
        dos_ffblk f;
        // Only a critical error of this search passes the drive over, not one an earlier
        // DOS call left recorded.
        service_state.drive_error = 0;
        int rc = dos_findfirst(pattern, &f, dos_a_label);
        if (service_state.drive_error != 0) {
            service_state.drive_error = 0;
            continue;
        }
        if (rc != 0) continue;
        dos_findclose(&f);
        std::string label = LabelFromDos(f.name);
        if (!SameLabel(label, wanted)) continue;
        viewer_doc.doc_drive[0] = letter;
        viewer_doc.doc_drive[1] = ':';
        viewer_doc.doc_drive[2] = '\0';
        // Keeps the label as the drive reported it, which may differ from the wanted one in
        // trailing blanks.
        SetLabelCopy(viewer_doc.doc_volume, sizeof viewer_doc.doc_volume, label);
        return true;
    }
    return false;
}

}  // namespace

bool SameLabel(const std::string& a, const std::string& b) {
    return TrimTrailing(a) == TrimTrailing(b);
}

bool IsJukeboxDisk() {
    return std::isalpha(static_cast<unsigned char>(qz_doc.jukebox_drive[0])) != 0;
}

std::string JukeboxFolder(const char* label) {
    std::string l = label;
    std::string name = TrimTrailing(l.substr(0, 8));
    // "ARCH    VOL" becomes "ARCH.VOL". The size test also keeps substr from throwing on a label
    // shorter than 8 characters.
    std::string ext = l.size() > 8 ? TrimTrailing(l.substr(8, 3)) : "";
    return ext.empty() ? name : name + "." + ext;
}

std::string PathOnDisk(const char* path) {
    std::string full = viewer_doc.doc_drive;
    if (IsJukeboxDisk()) full += "\\" + JukeboxFolder(viewer_doc.doc_volume);
    return full + path;
}

void CheckOpticalDisk() {
    const std::string wanted = qz_doc.doc_label;
    if (IsJukeboxDisk()) {
        const char letter = qz_doc.jukebox_drive[0];
        const std::string name = JukeboxFolder(qz_doc.doc_label);
        const std::string folder = std::string(1, letter) + ":\\" + name;
        // A name that IsSingleName refuses is not looked up at all and leads to the prompt, just
        // like an absent folder.
        while (!(IsSingleName(name) && FindJukeboxFolder(folder)) && AskForDisk()) {}
        // Reached after Esc too, so a filled doc_drive does not prove that the disk was found; the
        // abort flag tells.
        viewer_doc.doc_drive[0] = letter;
        viewer_doc.doc_drive[1] = ':';
        viewer_doc.doc_drive[2] = '\0';
        SetLabelCopy(viewer_doc.doc_volume, sizeof viewer_doc.doc_volume, wanted);
        return;
    }
    while (!ScanDrives(wanted) && AskForDisk()) {}
}

void ShowMountMessage() {
    const ViewerScreen& v = viewer_screen;
    viewer_doc.mount_window =
        OpenWindow(9, 11, 61, 3, kSingleBox, "", v.attr_window_frame, v.attr_window_text);
    PrintAt(4, 2, "Please wait, mounting disk <           > in jukebox < >");
    // Background in the high four bits, bright white text in the low four: bg_colour 1 gives 0x1F.
    screen_state.cur_attr = uint8_t((v.bg_colour << 4) | 15);
    // Columns 32 and 57 are the first cells inside the two "< >" pairs of the text above, which
    // starts at column 4.
    PrintAt(32, 2, qz_doc.doc_label);
    PrintAt(57, 2, qz_doc.jukebox_drive);
    SetCursorMode(0);
}

void PrepareDiskAccess() {
    // Cleared before the disk check, which sets it again on Esc; clearing it later would lose that
    // answer.
    SetAbortFlag(0);
    SetAlertColours();
    InstallDiskErrorHandler();
    SetUpScreen();
    CheckOpticalDisk();
}
