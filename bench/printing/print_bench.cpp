// Prints a document of 1,700 pages (by default) into a print file, as "8. Print Document"
// does with file output chosen, and prints the time three ways, round after round in turn:
//   - headless: the viewer's output on a display without a terminal;
//   - on the terminal: the same inside a child on a pseudo-terminal, through the real
//     terminal display (its progress window, its key check after every line);
//   - bare: the bytes that print file holds, written to a new file with the C library; and,
//     as a second yardstick, the print file copied to a new one the way cp copies it (read
//     and written in 128 KiB pieces), since the print also reads as much as it writes.
// The figures are medians of the rounds, given as ratios to the bare write and the copy.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_document.h"
#include "bench_pty.h"
#include "dos/dos.h"
#include "pc/pc.h"
#include "program/qzglobal.h"
#include "screen/screen_state.h"
#include "term/term.h"
#include "viewer/container_reader.h"
#include "viewer/output_naming.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_output.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;

double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// No terminal and no keys: the program's screen stays in video memory.
class QuietDisplay : public pc_display {
public:
    uint16_t wait_key() override { return 0x011B; }
    bool peek_key(uint16_t*) override { return false; }
    void sleep_ms(int) override {}
};

// The archive folder: drive C: with a container of `pages` pages of 60 lines.
void MakeArchive(const std::string& dir, int pages) {
    fs::create_directories(dir + "/c");
    std::ofstream(dir + "/qz-drives.conf") << "C: c\n";
    std::ofstream doc(dir + "/c/DOC.ODT", std::ios::binary);
    for (int p = 1; p <= pages; ++p) {
        for (int l = 1; l <= 60; ++l) {
            char line[128];
            std::snprintf(line, sizeof line, "  %06d %03d  INVOICE LINE %-40s %10.2f\r\n", p, l,
                          "WIDGETS AND SPARE PARTS", p * 1.5 + l);
            doc << line;
        }
        doc << "\f";
    }
}

// The viewer with the document open as the document open leaves it, file output chosen,
// then the print of every page. Returns the seconds of PrintPages.
double PrintRun(const std::string& dir, int pages) {
    if (dos_init((dir + "/qz-drives.conf").c_str()) != 0) {
        std::fprintf(stderr, "%s\n", dos_last_error());
        std::exit(1);
    }
    ResetViewerState();
    ResetOutputNaming();
    QzResetGlobals();
    std::strcpy(qz_app.pages_compressed, "N");
    std::strcpy(qz_app.overlay_name, "INV");
    SetUpScreen();
    // A form of 66 lines with a frame down both sides.
    PageBuffer& o = viewer_doc.overlay_lines;
    for (int i = 0; i < 66; ++i) {
        std::string line = "|" + std::string(78, ' ') + "|\n";
        std::strcpy(o.line[i], line.c_str());
    }
    o.line_count = 66;
    ViewerDocument& d = viewer_doc;
    d.doc_fp = dos_fopen("C:\\DOC.ODT", "rb");
    if (!d.doc_fp) std::exit(1);
    // The stream buffer the viewer gives a container it opens.
    static std::vector<char> stream_buffer(64 * 1024);
    std::setvbuf(d.doc_fp, stream_buffer.data(), _IOFBF, stream_buffer.size());
    bench_index_document(pages);
    ViewerPrint& v = viewer_print;
    std::strcpy(v.printer_name, "LASER");
    v.printer_ready = 1;
    v.print_lines = 66;
    v.overlay_mode = 1;
    v.print_to_file = 1;
    v.append_output = 0;
    v.output_path = "OUTFILE";
    v.page_from = 1;
    v.page_to = pages;
    double start = Now();
    PrintPages(kPrintToDevice);
    double seconds = Now() - start;
    std::fclose(d.doc_fp);
    return seconds;
}

// One print in a child process; its seconds come back through a pipe.
double InChild(const std::string& dir, int pages, bool terminal, size_t* terminal_bytes) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    auto child = [&] {
        close(fds[0]);
        static QuietDisplay quiet;
        if (terminal) {
            term_open("bench_print");
        } else {
            pc_reset();
            pc_set_display(&quiet);
        }
        double s = PrintRun(dir, pages);
        if (write(fds[1], &s, sizeof s) != ssize_t(sizeof s)) std::exit(1);
        close(fds[1]);
    };
    double seconds = -1;
    if (terminal) {
        bench_pty pty(25, 80, child);
        close(fds[1]);
        pty.wait();
        if (terminal_bytes) *terminal_bytes = pty.bytes();
    } else {
        pid_t pid = fork();
        if (pid == 0) {
            child();
            std::exit(0);
        }
        close(fds[1]);
        waitpid(pid, nullptr, 0);
    }
    if (read(fds[0], &seconds, sizeof seconds) != ssize_t(sizeof seconds)) seconds = -1;
    close(fds[0]);
    return seconds;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bare work: the same bytes into a new file through the C library.
double BareWrite(const std::string& path, const std::string& bytes) {
    double start = Now();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::exit(1);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return Now() - start;
}

// The print file copied as cp copies it.
double CopyFile(const std::string& from, const std::string& to) {
    static char buf[128 * 1024];
    double start = Now();
    int in = open(from.c_str(), O_RDONLY),
        out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) std::exit(1);
    ssize_t n;
    while ((n = read(in, buf, sizeof buf)) > 0)
        if (write(out, buf, size_t(n)) != n) std::exit(1);
    close(in);
    close(out);
    return Now() - start;
}

}  // namespace

int main(int argc, char** argv) {
    int pages = argc > 1 ? std::atoi(argv[1]) : 1700;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    const bool with_terminal = !(argc > 3 && std::strcmp(argv[3], "headless") == 0);
    if (pages < 1 || pages > 1700 || rounds < 1) {
        std::fprintf(stderr, "usage: bench_print [pages 1..1700] [rounds] [headless]\n");
        return 2;
    }
    const std::string dir =
        (fs::temp_directory_path() / ("qz_bench_print_" + std::to_string(getpid()))).string();
    MakeArchive(dir, pages);
    const std::string out = dir + "/c/OUTFILE";
    std::vector<double> headless, terminal, bare, copy;
    size_t terminal_bytes = 0, out_bytes = 0;
    for (int r = 0; r < rounds; ++r) {
        headless.push_back(InChild(dir, pages, false, nullptr));
        std::string bytes = Slurp(out);
        out_bytes = bytes.size();
        copy.push_back(CopyFile(out, dir + "/copy.out"));
        fs::remove(dir + "/copy.out");
        fs::remove(out);
        if (with_terminal) {
            terminal.push_back(InChild(dir, pages, true, &terminal_bytes));
            if (Slurp(out) != bytes) {
                std::fprintf(stderr,
                             "the terminal run printed other bytes than the headless run\n");
                return 1;
            }
            fs::remove(out);
        }
        bare.push_back(BareWrite(dir + "/bare.out", bytes));
        fs::remove(dir + "/bare.out");
    }
    const double h = Median(headless), t = Median(terminal), b = Median(bare), c = Median(copy);
    std::printf("print %d pages into a print file (%zu bytes), medians of %d rounds\n", pages,
                out_bytes, rounds);
    std::printf("  headless                 %8.2f ms   ratio to bare %.2f   to the copy %.2f\n",
                h * 1e3, h / b, h / c);
    if (with_terminal)
        std::printf(
            "  on the terminal (pty)    %8.2f ms   ratio to bare %.2f   to the copy %.2f   (%zu "
            "bytes to the terminal)\n",
            t * 1e3, t / b, t / c, terminal_bytes);
    std::printf("  bare write of the bytes  %8.2f ms\n", b * 1e3);
    std::printf("  copy of the print file   %8.2f ms\n", c * 1e3);
    fs::remove_all(dir);
    return 0;
}
