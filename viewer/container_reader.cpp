#include "viewer/container_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "program/qzglobal.h"
#include "screen/message_box.h"
#include "viewer/viewer_state.h"

namespace {

// The cause of a read that failed (not the end of the file) during the last ReadPage, or 0.
int read_error = 0;

void NoteReadError(FILE* fp) {
    if (std::ferror(fp) && read_error == 0) read_error = errno != 0 ? errno : EIO;
}

// The bytes the stream has read ahead of its position, used a line at a time without a
// call for each: the bytes used go back to the stream (its position moves on) before it is
// read again and when the page is done, so ftell and feof see what a byte-by-byte read
// would have left.
struct HeldBytes {
    FILE* fp;
    const char* bytes = nullptr;
    size_t held = 0, used = 0;
    // The first form feed among the held bytes from where it was last looked for on, or
    // nullptr when they have none: a page has one, so it is looked for once a page (or a
    // read of the file), not once a line.
    const char* form_feed = nullptr;
    bool form_feed_known = false;

    // The bytes not used yet, read from the file when none are left; 0 at the end of the
    // file or on a read error.
    size_t Ahead(const char** at) {
        if (used == held) {
            Done();
            held = dos_fpeek(fp, &bytes);
        }
        *at = bytes + used;
        return held - used;
    }
    void Use(size_t n) { used += n; }
    void Done() {
        dos_ftake(fp, used);
        held = used = 0;
        form_feed_known = false;
    }
    // The first form feed among the held bytes from at on, or nullptr.
    const char* NextFormFeed(const char* at) {
        if (!form_feed_known || (form_feed && form_feed < at)) {
            form_feed = static_cast<const char*>(std::memchr(at, '\f', size_t(bytes + held - at)));
            form_feed_known = true;
        }
        return form_feed;
    }
};

// Plain form: up to and including the next line feed, at most 160 bytes (the bytes fgets
// would take), copied whole. The stored line is the text up to the first byte 0, so a NUL
// inside a line drops the rest of it. True when that text holds a form feed; the bytes are
// looked at where they were read, before the copy.
bool ReadPlainLine(HeldBytes& in, char* out) {
    size_t len = 0;
    bool form_feed = false;
    for (;;) {
        const char* bytes;
        const size_t ahead = in.Ahead(&bytes);
        if (ahead == 0) {
            // The end of the file ends the line with what it has; a read error leaves it
            // empty (and is reported by ReadPage).
            if (std::ferror(in.fp)) {
                len = 0;
                form_feed = false;
            }
            out[len] = '\0';
            viewer_doc.end_of_doc = 1;
            NoteReadError(in.fp);
            return form_feed;
        }
        size_t n = std::min(ahead, size_t(kLineChars) - len);
        const void* lf = std::memchr(bytes, '\n', n);
        if (lf) n = size_t(static_cast<const char*>(lf) - bytes) + 1;
        if (!form_feed) {
            // A form feed after a NUL is no part of the stored line.
            const char* ff = in.NextFormFeed(bytes);
            form_feed = ff && ff < bytes + n && !std::memchr(out, 0, len) &&
                        !std::memchr(bytes, 0, size_t(ff - bytes));
        }
        std::memcpy(out + len, bytes, n);
        in.Use(n);
        len += n;
        if (lf || len == size_t(kLineChars)) {
            out[len] = '\0';
            return form_feed;
        }
    }
}

// Compressed form: byte 0 and a count stand for a run of blanks, cut at column 160. The
// bytes between blank runs are copied whole. True when the line holds a form feed (only
// those bytes can: a count is never one, and a line has no NUL).
bool ReadCompressedLine(HeldBytes& in, char* out) {
    size_t len = 0;
    bool form_feed = false;
    const char* bytes;
    while (len < size_t(kLineChars)) {
        const size_t ahead = in.Ahead(&bytes);
        if (ahead == 0) {
            viewer_doc.end_of_doc = 1;
            NoteReadError(in.fp);
            break;
        }
        // Ordinary bytes up to a line feed (which ends the line after being kept), a byte 0,
        // the line's room or the end of what is read ahead.
        size_t n = std::min(ahead, size_t(kLineChars) - len);
        const void* lf = std::memchr(bytes, '\n', n);
        if (lf) n = size_t(static_cast<const char*>(lf) - bytes) + 1;
        const void* zero = std::memchr(bytes, 0, n);
        if (!zero) {
            form_feed = form_feed || std::memchr(bytes, '\f', n);
            std::memcpy(out + len, bytes, n);
            in.Use(n);
            len += n;
            if (lf) break;
            continue;
        }
        n = size_t(static_cast<const char*>(zero) - bytes);
        form_feed = form_feed || std::memchr(bytes, '\f', n);
        std::memcpy(out + len, bytes, n);
        len += n;
        in.Use(n + 1);
        // The count byte, which may come with the next read of the file.
        if (in.Ahead(&bytes) == 0) {
            viewer_doc.end_of_doc = 1;
            NoteReadError(in.fp);
            break;
        }
        size_t run = static_cast<unsigned char>(bytes[0]);
        in.Use(1);
        if (run == 0)
            run = 26;
        else if (run == 255)
            run = 32;
        if (run > size_t(kLineChars) - len) run = size_t(kLineChars) - len;
        std::memset(out + len, ' ', run);
        len += run;
    }
    out[len] = '\0';
    return form_feed;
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

bool CompressedPages() {
    char c = qz_app.pages_compressed[0];
    return c == 'Y' || c == 'y';
}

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
    HeldBytes in{fp};
    while (!d.end_of_doc && !form_feed && i < kPageBufferLines) {
        char* line = page.line[i];
        form_feed = compressed ? ReadCompressedLine(in, line) : ReadPlainLine(in, line);
        ++i;
    }
    in.Done();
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
