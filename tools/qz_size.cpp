#include "tools/qz_size.h"

#include "dos/dos.h"
#include "pc/crt.h"
#include "tools/value_convert.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

QzSizeTemplate TEMPLATE;

namespace {

const char* const FNAME = "qz_size.dat";

void WriteAt(int col, int row, const std::string& text) {
    crt_goto(col, row);
    crt_write(text);
}

void FigureAt(int row, const char* label, double value, int decimals) {
    WriteAt(5, row, label);
    crt_goto(ANSWER_COL, row);
    crt_write(FigureText(value, decimals));
}

// The operator's answer, kept to the cells left of column 80 so that its echo (and the
// cursor after it) stays on the question's line.
std::string ReadAnswer() { return crt_read_line(ANSWER_ROOM - 1); }

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Reads one line of the data file without its line end; false at the end of the file.
bool ReadLine(FILE* f, std::string* line) {
    line->clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        *line += char(c);
    }
    // A file written with CR LF but read without translation still gives clean lines.
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return any;
}

[[noreturn]] void IoError(int error) {
    // The run-time's report of a failed file operation, at the cursor.
    char msg[160];
    std::snprintf(msg, sizeof msg, "Runtime error 2: cannot open %s: %s\n", FNAME,
                  error ? std::strerror(error) : "file not found");
    crt_write(msg);
    std::exit(2);
}

}  // namespace

std::string FigureText(double value, int decimals) {
    std::string text = crt_format_real(value, 6, decimals);
    if (int(text.size()) < ANSWER_ROOM) return text;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6.*E", decimals, value);
    return buf;
}

bool TemplateLineSize(const std::string& line, double* size, int* code, std::string* text) {
    size_t blank = line.size() > 2 ? line.find(' ', 2) : std::string::npos;
    if (blank == std::string::npos) return false;
    std::string rest = line.substr(blank + 1);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    *text = rest;
    *size = ValReal(rest, code);
    return true;
}

bool GET_TEMPLATE() {
    bool FOUND = false;
    while (!FOUND) {
        WriteAt(5, 3, "Enter Application Template ID or \"X\" to Exit: ");
        crt_goto(ANSWER_COL, 3);
        crt_clear_eol();
        std::string TEMPID = Upper(ReadAnswer());
        if (TEMPID == "X") {
            crt_goto(1, 25);
            std::exit(0);
        }
        // An empty answer would match an empty line: it is asked again.
        if (TEMPID.empty()) continue;
        errno = 0;
        FILE* FS = dos_fopen(FNAME, "r");
        if (!FS) IoError(errno);
        std::string SZ_LINE;
        while (ReadLine(FS, &SZ_LINE)) {
            std::string TESTID = Upper(SZ_LINE.substr(0, 3));
            if (TEMPID != TESTID) continue;
            double size = 0;
            int code = 0;
            std::string TMPSIZE;
            if (!TemplateLineSize(SZ_LINE, &size, &code, &TMPSIZE)) {
                code = 1;
                TMPSIZE.clear();
            }
            if (code != 0) {
                std::fclose(FS);
                crt_write("Error converting to numeric.  Code = " + std::to_string(code) +
                          " on string [" + TMPSIZE + "]\n");
                std::exit(3);
            }
            TEMPLATE.ID = SZ_LINE.substr(0, 3);
            TEMPLATE.SIZE = size;
            FOUND = true;
            break;
        }
        std::fclose(FS);
        if (!FOUND) {
            WriteAt(21, 24, "***** Template ID not found. *****");
            std::exit(0);
        }
    }
    return false;
}

double GET_VAL(const std::string& PROMPT, int YLOC, const std::function<bool(double)>& USABLE) {
    WriteAt(5, YLOC, PROMPT);
    for (;;) {
        crt_goto(ANSWER_COL, YLOC);
        crt_clear_eol();
        std::string SVALUE = ReadAnswer();
        int CODE = 0;
        double TMPVAL = ValReal(SVALUE, &CODE);
        if (CODE == 0 && (!USABLE || USABLE(TMPVAL))) return TMPVAL;
    }
}

namespace {

// The figures that follow from the answers so far. Each answer is taken only when every
// figure it completes is a finite number: one that would make a figure infinite (or not a
// number at all) is asked again like any other unusable answer.
struct SizeFigures {
    double MONTHS_ONLINE = 0, BYTES_PER_PAGE = 0, PAGES_PER_DOWNLOAD = 0, AVG_PAGES_PER_DOC = 0,
           NUMBER_OF_DOWNLOADS_PER_MONTH = 0;
    double DOWNLOAD_FILE_SIZE = 0, INCR_DB_SIZE = 0, TEMP_INDEX_SIZE = 0, TOTAL_TEMP_SIZE = 0,
           TOTAL_DB_SIZE = 0;

    // The three download figures. The index figure scales the megabytes rather than the
    // bytes, so that a record size near the top of the real range still has answers.
    bool SetPagesPerDownload(double pages) {
        PAGES_PER_DOWNLOAD = pages;
        DOWNLOAD_FILE_SIZE = pages * BYTES_PER_PAGE / MEGABYTE;
        TEMP_INDEX_SIZE = 1.25 * (TEMPLATE.SIZE / MEGABYTE) * pages;
        TOTAL_TEMP_SIZE = DOWNLOAD_FILE_SIZE + TEMP_INDEX_SIZE;
        return std::isfinite(DOWNLOAD_FILE_SIZE) && std::isfinite(TEMP_INDEX_SIZE) &&
               std::isfinite(TOTAL_TEMP_SIZE);
    }
    // An average of 0 pages per document has no meaning (and would divide by zero).
    bool SetAveragePages(double avg) {
        AVG_PAGES_PER_DOC = avg;
        INCR_DB_SIZE = PAGES_PER_DOWNLOAD / avg * TEMPLATE.SIZE / MEGABYTE;
        return avg != 0 && std::isfinite(INCR_DB_SIZE);
    }
    bool SetDownloadsPerMonth(double n) {
        NUMBER_OF_DOWNLOADS_PER_MONTH = n;
        TOTAL_DB_SIZE = n * INCR_DB_SIZE * MONTHS_ONLINE;
        return std::isfinite(TOTAL_DB_SIZE);
    }
};

}  // namespace

void GET_INFO() {
    SizeFigures F;
    FigureAt(13, "Bytes per Record:", TEMPLATE.SIZE, 0);
    F.MONTHS_ONLINE = GET_VAL("How many months on-line access?", 5);
    double PAGE_SIZE;
    do {
        PAGE_SIZE = GET_VAL("Page Size (8 = 8.5\"x11\", 11 = 11\"x17\")?", 6);
    } while (PAGE_SIZE != 8 && PAGE_SIZE != 11);
    F.BYTES_PER_PAGE = PAGE_SIZE == 8 ? 1250 : 4250;
    FigureAt(19, "Estimated Bytes per Page:", F.BYTES_PER_PAGE, 0);
    GET_VAL("How many pages per download?", 7, [&](double v) { return F.SetPagesPerDownload(v); });
    FigureAt(20, "Download File Size (in MB):", F.DOWNLOAD_FILE_SIZE, 3);
    GET_VAL("Average number of pages per document?", 8,
            [&](double v) { return F.SetAveragePages(v); });
    FigureAt(14, "Increase in database per download (in MB):", F.INCR_DB_SIZE, 3);
    FigureAt(21, "Temporary Index File Size (in MB):", F.TEMP_INDEX_SIZE, 3);
    FigureAt(22, "*** Total Temporary Storage per Download (in MB):", F.TOTAL_TEMP_SIZE, 3);
    GET_VAL("Number of downloads per month?", 9,
            [&](double v) { return F.SetDownloadsPerMonth(v); });
    FigureAt(15, "*** Total Online Database Size (in MB):", F.TOTAL_DB_SIZE, 3);
}

int QzSizeMain() {
    bool DONE = false;
    crt_clear_screen();
    while (!DONE) {
        WriteAt(1, 1, "QZ_SIZE: Database Sizing Tool.");
        WriteAt(5, 11, "---------- Permanent Magnetic Storage Requirement Analysis ----------");
        WriteAt(5, 17, "------------ Temporary Magnetic Free Space Requirement ------------");
        DONE = GET_TEMPLATE();
        GET_INFO();
    }
    return 0;
}
