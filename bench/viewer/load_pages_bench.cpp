// Builds the page index of a 1700-page document (LoadPages) in both page forms, many times
// over, and reads the same container file once from start to end with large reads as the
// bare work to compare with. Prints pages per second and LoadPages' time as a multiple of
// that read (the goal: within 2x), and as a multiple of reading the file's lines through
// the C library. The three are timed in turn, round after round, so that a busy machine
// slows them alike; each figure is the median of the rounds.
//
// Then the same opening as a user has it, on the real terminal display of a pseudo-terminal
// of 80 x 25 (the "Please wait" counter of a long document runs there): a program opens a
// document, loads its pages, shows the first one and lets the terminal draw it, many times
// over. Its CPU time per opening, less that of the same program opening nothing, is taken
// for the 1700-page document and for one of 3 pages, in turn, round after round; the
// figure is their ratio (the goal: at most 3), with the terminal bytes of one opening.
//
// The fixture archive is made in a temporary folder, with one more disk holding the
// containers: 1700 report pages of 30 lines of up to 80 characters, and 3 such pages.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_builder.h"
#include "bench_pty.h"
#include "dos/dos.h"
#include "fgl/fgl_char.h"
#include "odt_writer.h"
#include "pc/pc.h"
#include "program/qzglobal.h"
#include "screen/service_state.h"
#include "sql/sql.h"
#include "term/term.h"
#include "viewer/container_reader.h"
#include "viewer/open_sequence.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_display.h"
#include "viewer/viewer_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPages = 1700, kShortPages = 3;
// Openings per program on the pseudo-terminal, and its rounds.
constexpr int kOpenings = 40, kTerminalRounds = 7;

double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::vector<std::string> PageLines(int p) {
    std::vector<std::string> lines;
    char buf[128];
    std::snprintf(buf, sizeof buf,
                  "  LEDGER REPORT                                             PAGE %6d OF %6d", p,
                  kPages);
    lines.push_back(buf);
    for (int i = 1; i < 30; ++i) {
        std::snprintf(buf, sizeof buf,
                      "  %06d  ACCOUNT %04d    BALANCE      %10d.%02d      STATUS  OPEN        ",
                      p * 30 + i, (p + i) % 9973, p * 37 + i, i);
        lines.push_back(buf);
    }
    return lines;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void OpenDocument(const char* file, const char* compressed, int pages = 2000) {
    fgl_char_assign(qz_doc.doc_label, 11, "LONG0001VOL");
    fgl_char_assign(qz_doc.doc_path, 64, std::string("\\REPORT\\") + file);  // ".ODT" is added
    qz_doc.doc_offset = 1;
    qz_doc.doc_pages = int16_t(pages);
    fgl_char_assign(qz_doc.jukebox_drive, 1, "0");
    qz_doc.jflag = 0;
    fgl_char_assign(qz_app.overlay_name, 12, "INV.FOV");
    fgl_char_assign(qz_app.pages_compressed, 1, compressed);
    OpenForView();
    if (service_state.abort_flag) {
        std::fprintf(stderr, "the document did not open: %s\n", service_state.msg_line1);
        std::exit(1);
    }
}

// One LoadPages of the open document.
double TimeLoadPages() {
    std::fseek(viewer_doc.doc_fp, 0, SEEK_SET);
    viewer_doc.total_pages = 2000;
    auto t0 = std::chrono::steady_clock::now();
    LoadPages();
    double t = Since(t0);
    if (viewer_doc.total_pages != kPages || service_state.abort_flag) {
        std::fprintf(stderr, "LoadPages indexed %ld pages\n", long(viewer_doc.total_pages));
        std::exit(1);
    }
    return t;
}

// One sequential read of the whole file in 64 KiB pieces.
double TimeSequentialRead(const std::string& host_path) {
    static std::vector<char> buf(64 * 1024);
    auto t0 = std::chrono::steady_clock::now();
    FILE* fp = std::fopen(host_path.c_str(), "rb");
    size_t total = 0, got;
    while ((got = std::fread(buf.data(), 1, buf.size(), fp)) > 0) total += got;
    std::fclose(fp);
    double t = Since(t0);
    if (total == 0) std::exit(1);
    return t;
}

// One reading of the whole file line by line through the C library (the way the lines of a
// page are read), for comparison.
double TimeLineRead(const std::string& host_path) {
    char line[kLineChars + 1];
    auto t0 = std::chrono::steady_clock::now();
    FILE* fp = std::fopen(host_path.c_str(), "rb");
    size_t lines = 0;
    while (std::fgets(line, sizeof line, fp)) ++lines;
    std::fclose(fp);
    double t = Since(t0);
    if (lines == 0) std::exit(1);
    return t;
}

// A program on the pseudo-terminal that opens `file` of `pages` pages `openings` times as
// the viewer does (open sequence, page index with its counter, merge, first page shown and
// drawn); the parent measures its CPU time and the bytes the terminal got.
struct Opening {
    double cpu_s;
    size_t bytes;
};

Opening RunOpenings(const char* file, int pages, int openings) {
    bench_pty pty(25, 80, [&] {
        if (sql_execute_text(" database tarvello") != 0) std::exit(1);
        term_open("bench_load_pages");
        for (int i = 0; i < openings; ++i) {
            OpenDocument(file, "N", pages);
            LoadPages();
            if (viewer_doc.total_pages != pages || service_state.abort_flag) std::exit(1);
            MergeOverlay();
            ShowPage(viewer_display.view_col, viewer_display.view_row);
            pc_sleep_ms(0);  // the terminal shows the page, as when the viewer waits for a key
            CloseDocFile();
        }
    });
    const int status = pty.wait();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the program on the pseudo-terminal failed (status %d)\n", status);
        std::exit(1);
    }
    return {pty.child_cpu_seconds(), pty.bytes()};
}

void MeasureTerminalOpenings() {
    std::vector<double> long_ms, short_ms, ratios, long_bytes, short_bytes;
    for (int r = 0; r < kTerminalRounds; ++r) {
        const Opening none = RunOpenings("SHORT", kShortPages, 0);
        const Opening shorts = RunOpenings("SHORT", kShortPages, kOpenings);
        const Opening longs = RunOpenings("LONG", kPages, kOpenings);
        const double l = (longs.cpu_s - none.cpu_s) / kOpenings,
                     s = (shorts.cpu_s - none.cpu_s) / kOpenings;
        long_ms.push_back(l * 1e3);
        short_ms.push_back(s * 1e3);
        ratios.push_back(s > 0 ? l / s : 0);
        long_bytes.push_back(double(longs.bytes - none.bytes) / kOpenings);
        short_bytes.push_back(double(shorts.bytes - none.bytes) / kOpenings);
    }
    std::printf(
        "Opening on the terminal display (pseudo-terminal 80 x 25), CPU per opening, median of %d "
        "rounds"
        " of %d openings:\n",
        kTerminalRounds, kOpenings);
    std::printf(
        "  %d pages %7.3f ms, %6.0f bytes to the terminal | %d pages %7.3f ms, %6.0f bytes"
        " | ratio %5.2f (goal at most 3)\n",
        kPages, Median(long_ms), Median(long_bytes), kShortPages, Median(short_ms),
        Median(short_bytes), Median(ratios));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    fs::path dir = fs::temp_directory_path() / ("qz_bench_load_pages_" + std::to_string(getpid()));
    fx_options opt;
    opt.dir = dir.string();
    opt.install_dir = QZ_INSTALL_DIR;
    std::string err;
    if (fx_build_archive(opt, err) != 0) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    fx_odt_document doc;
    for (int p = 1; p <= kPages; ++p) doc.pages.push_back(PageLines(p));
    fs::create_directories(dir / "l" / "REPORT");
    std::ofstream(dir / "l" / "REPORT" / "LONG.ODT", std::ios::binary)
        << fx_encode_odt({doc}, false, true);
    std::ofstream(dir / "l" / "REPORT" / "LONGC.ODT", std::ios::binary)
        << fx_encode_odt({doc}, true, true);
    fx_odt_document short_doc;
    for (int p = 1; p <= kShortPages; ++p) short_doc.pages.push_back(PageLines(p));
    std::ofstream(dir / "l" / "REPORT" / "SHORT.ODT", std::ios::binary)
        << fx_encode_odt({short_doc}, false, true);
    {
        std::ofstream table(dir / "qz-drives.conf", std::ios::app);
        table << "L: l label=LONG0001VOL\n";
    }
    if (dos_init((dir / "qz-drives.conf").c_str()) != 0) {
        std::fprintf(stderr, "%s\n", dos_last_error());
        return 1;
    }
    setenv("DBPATH", dir.c_str(), 1);
    setenv("QZ_D", "C", 1);
    pc_reset();
    viewer_print.setup_read = 1;  // no default printer messages: nobody would answer them
    // The programs on the pseudo-terminal open the database themselves: a connection is
    // not carried across a fork.
    MeasureTerminalOpenings();
    if (sql_execute_text(" database tarvello") != 0) return 1;

    std::printf("LoadPages over %d pages, median of %d rounds\n", kPages, repeats);
    std::fflush(stdout);
    for (auto [file, compressed, form] :
         {std::tuple{"LONG", "N", "plain"}, std::tuple{"LONGC", "Y", "compressed"}}) {
        std::string host = (dir / "l" / "REPORT" / (std::string(file) + ".ODT")).string();
        OpenDocument(file, compressed);
        std::vector<double> loads, reads, line_reads;
        for (int r = 0; r < repeats; ++r) {
            loads.push_back(TimeLoadPages());
            reads.push_back(TimeSequentialRead(host));
            line_reads.push_back(TimeLineRead(host));
        }
        CloseDocFile();
        const double load = Median(loads), read = Median(reads), lines = Median(line_reads);
        std::printf(
            "  %-10s %6.0f KiB  LoadPages %7.3f ms %9.0f pages/s | sequential read %6.3f ms, ratio "
            "%5.2f"
            " | line-by-line read %6.3f ms, ratio %5.2f\n",
            form, fs::file_size(host) / 1024.0, load * 1e3, kPages / load, read * 1e3, load / read,
            lines * 1e3, load / lines);
    }
    sql_close_database();
    fs::remove_all(dir);
    return 0;
}
