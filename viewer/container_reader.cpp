#include "viewer/container_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "front/qzglobal.h"
#include "screen/message_box.h"
#include "viewer/viewer_state.h"

namespace {

// The cause of a read that failed (not the end of the file) during the last ReadPage, or 0.
int read_error = 0;

void NoteReadError(FILE* fp) {
    if (std::ferror(fp) && read_error == 0) read_error = errno != 0 ? errno : EIO;
}

// Plain form: up to and including the next line feed, at most 160 bytes. The stored line is
// the text up to the first byte 0, so a NUL inside a line drops the rest of it.
void ReadPlainLine(FILE* fp, char* out) {
    if (!std::fgets(out, kLineChars + 1, fp)) {
        out[0] = '\0';
        viewer_doc.end_of_doc = 1;
        NoteReadError(fp);
        return;
    }
    if (std::feof(fp)) viewer_doc.end_of_doc = 1;
}

// Compressed form: byte 0 and a count stand for a run of blanks, cut at column 160.
void ReadCompressedLine(FILE* fp, char* out) {
    int len = 0;
    while (len < kLineChars) {
        int c = getc_unlocked(fp);
        if (c == EOF) {
            viewer_doc.end_of_doc = 1;
            NoteReadError(fp);
            break;
        }
        if (c != 0) {
            out[len++] = char(c);
            if (c == '\n') break;
            continue;
        }
        int n = getc_unlocked(fp);
        if (n == EOF) {
            viewer_doc.end_of_doc = 1;
            NoteReadError(fp);
            break;
        }
        if (n == 0) n = 26;
        else if (n == 255) n = 32;
        if (n > kLineChars - len) n = kLineChars - len;
        std::memset(out + len, ' ', size_t(n));
        len += n;
    }
    out[len] = '\0';
}

bool CompressedPages() {
    char c = qz_app.pages_compressed[0];
    return c == 'Y' || c == 'y';
}

// One plain read of at most 254 characters into work_line; false when it found nothing
// (work_line then stays as it was).
bool ReadWorkLine(FILE* fp) {
    char line[kWorkLineChars + 1];
    if (!std::fgets(line, sizeof line, fp)) {
        if (std::ferror(fp)) ReportReadError(errno != 0 ? errno : EIO);
        return false;
    }
    std::memcpy(viewer_doc.work_line, line, sizeof line);
    return true;
}

}  // namespace

int16_t ReadPage() {
    ViewerDocument& d = viewer_doc;
    PageBuffer& page = d.page_lines;
    for (auto& l : page.line) l[0] = '\0';
    d.end_of_doc = 0;
    FILE* fp = d.doc_fp;
    const bool compressed = CompressedPages();
    read_error = 0;
    int i = 0;
    bool form_feed = false;
    while (!d.end_of_doc && !form_feed && i < kPageBufferLines) {
        char* line = page.line[i];
        if (compressed) ReadCompressedLine(fp, line);
        else ReadPlainLine(fp, line);
        if (std::strchr(line, '\f')) form_feed = true;
        ++i;
    }
    page.line_count = int16_t(i);
    if (read_error != 0) {
        ReportReadError(read_error);
        return int16_t(i);
    }
    if (i > kMaxPageLines) {
        SetMsgLine1("Total Data Lines Exceeds %d. --> %s", kPageBufferLines, "Proc(ReadPage)");
        MessageBox(service_state.msg_line1, contact_admin_text, viewer_screen.attr_alert_frame,
                   viewer_screen.attr_alert_text);
        CloseDocFile();
        SetAbortFlag(1);
    }
    return int16_t(i);
}

bool IsDocumentHeader(const char* line) {
    int bars = 0;
    for (const char* p = line; *p; ++p) {
        if (*p != '|' || ++bars != 3) continue;
        return p[1] != '\0' && p[2] == '|';
    }
    return false;
}

void SeekDocumentStart() {
    ViewerDocument& d = viewer_doc;
    FILE* fp = d.doc_fp;
    int32_t counter = 1;
    while (int32_t(qz_doc.doc_offset) > counter && !std::feof(fp)) {
        ReadPage();
        if (service_state.abort_flag) return;
        ++counter;
    }
    long start = std::ftell(fp);
    d.doc_first_line[0] = '\0';
    if (!ReadWorkLine(fp)) return;
    if (IsDocumentHeader(d.work_line)) {
        // The header's follower is no part of the pages either; a header longer than the
        // read takes the rest of its own line here.
        ReadWorkLine(fp);
        if (service_state.abort_flag) return;
    } else {
        std::fseek(fp, start, SEEK_SET);
    }
    std::memcpy(d.doc_first_line, d.work_line, sizeof d.doc_first_line);
}

void ReportReadError(int err) {
    SetMsgLine1("File %s could not be read (%d) --> %s", qz_doc.doc_path, err, "Proc(ReadPage)");
    MessageBox(service_state.msg_line1, contact_admin_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
    CloseDocFile();
    SetAbortFlag(1);
}

void CloseDocFile() {
    if (viewer_doc.doc_fp) std::fclose(viewer_doc.doc_fp);
    viewer_doc.doc_fp = nullptr;
}
