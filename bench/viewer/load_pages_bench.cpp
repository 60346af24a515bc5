// Builds the page index of a 1700-page document (LoadPages) in both page forms, many times
// over, and reads the same container file once from start to end with large reads as the
// bare work to compare with. Prints pages per second and LoadPages' time as a multiple of
// that read (the goal: within 2x), and as a multiple of reading the file's lines through
// the C library. The three are timed in turn, round after round, so that a busy machine
// slows them alike; each figure is the median of the rounds.
//
// The fixture archive is made in a temporary folder, with one more disk holding the two
// containers: 1700 report pages of 30 lines of up to 80 characters.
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
#include "dos/dos.h"
#include "fgl/fgl_char.h"
#include "program/qzglobal.h"
#include "odt_writer.h"
#include "pc/pc.h"
#include "screen/service_state.h"
#include "sql/sql.h"
#include "viewer/container_reader.h"
#include "viewer/open_sequence.h"
#include "viewer/viewer_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPages = 1700;

double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::vector<std::string> PageLines(int p) {
    std::vector<std::string> lines;
    char buf[128];
    std::snprintf(buf, sizeof buf, "  LEDGER REPORT                                             PAGE %6d OF %6d", p, kPages);
    lines.push_back(buf);
    for (int i = 1; i < 30; ++i) {
        std::snprintf(buf, sizeof buf, "  %06d  ACCOUNT %04d    BALANCE      %10d.%02d      STATUS  OPEN        ", p * 30 + i,
                      (p + i) % 9973, p * 37 + i, i);
        lines.push_back(buf);
    }
    return lines;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void OpenDocument(const char* file, const char* compressed) {
    fgl_char_assign(qz_doc.doc_label, 11, "LONG0001VOL");
    fgl_char_assign(qz_doc.doc_path, 64, std::string("\\REPORT\\") + file);  // ".ODT" is added
    qz_doc.doc_offset = 1;
    qz_doc.doc_pages = 2000;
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
    std::ofstream(dir / "l" / "REPORT" / "LONG.ODT", std::ios::binary) << fx_encode_odt({doc}, false, true);
    std::ofstream(dir / "l" / "REPORT" / "LONGC.ODT", std::ios::binary) << fx_encode_odt({doc}, true, true);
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
    if (sql_execute_text(" database tarvello") != 0) return 1;
    viewer_print.setup_read = 1;  // no default printer messages: nobody would answer them

    std::printf("LoadPages over %d pages, median of %d rounds\n", kPages, repeats);
    std::fflush(stdout);
    for (auto [file, compressed, form] : {std::tuple{"LONG", "N", "plain"}, std::tuple{"LONGC", "Y", "compressed"}}) {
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
        std::printf("  %-10s %6.0f KiB  LoadPages %7.3f ms %9.0f pages/s | sequential read %6.3f ms, ratio %5.2f"
                    " | line-by-line read %6.3f ms, ratio %5.2f\n",
                    form, fs::file_size(host) / 1024.0, load * 1e3, kPages / load, read * 1e3, load / read,
                    lines * 1e3, load / lines);
    }
    sql_close_database();
    fs::remove_all(dir);
    return 0;
}
