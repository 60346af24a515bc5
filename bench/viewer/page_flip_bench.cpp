// Page flips of the text viewer: the key loop pages down through a document whose pages
// differ everywhere, under a 66-line form overlay, and the benchmark prints
//   - the CPU time per flip (PgDn: page read, merge and paint) at 80 x 25 and 132 x 43, and
//     its ratio to reading the same pages alone, measured in the same run (goal: < 1 ms);
//   - the same flip as a user has it, through the real terminal display on a
//     pseudo-terminal: the CPU time of a program that flips, less that of the same program
//     flipping nothing, per flip (goal: under 0.05 ms), and its ratio to the flip alone;
//   - the bytes the terminal display writes per flip, against the cells that changed and
//     against the first picture, a full repaint of the screen (goal: no more output than
//     the changed cells need).
// The figures are medians of rounds taken in turn. Run by hand: bench_page_flip [flips]
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_document.h"
#include "bench_pty.h"
#include "dos/dos.h"
#include "pc/pc.h"
#include "program/qzglobal.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "term/term.h"
#include "viewer/container_reader.h"
#include "viewer/key_loop.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_display.h"
#include "viewer/page_seek.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace {

constexpr uint16_t kPgDn = 0x5100, kEsc = 0x011B;
constexpr int kOverlayLines = 66, kPageLines = 60;

struct Geometry {
    int rows, cols;
};

double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// A report whose every line changes from one page to the next.
std::string Container(int pages, int width) {
    std::string s;
    for (int p = 1; p <= pages; ++p) {
        for (int i = 0; i < kPageLines; ++i) {
            char line[256];
            std::snprintf(line, sizeof line,
                          "  %06d ITEM %05d QTY %5d PRICE %9.2f  PAGE %4d LINE %2d", p * 100 + i,
                          (p * 37 + i * 11) % 100000, (p * 13 + i) % 10000,
                          (p * 7919 + i * 104729) % 1000000 / 100.0, p, i);
            std::string l(line);
            while (int(l.size()) < width - 4)
                l += std::string(" ") + char('A' + (p + i + int(l.size())) % 26) + "#";
            s += l.substr(0, size_t(width - 4)) + "\n";
        }
        s += "\f\n";
    }
    return s;
}

void SetOverlay(int width) {
    PageBuffer& o = viewer_doc.overlay_lines;
    o = PageBuffer{};
    for (int i = 0; i < kOverlayLines; ++i) {
        std::string l = i == 0 || i == kOverlayLines - 1
                            ? std::string(size_t(width), '=')
                            : "|" + std::string(size_t(width - 2), ' ') + "|";
        l += "\n";
        std::memcpy(o.line[i], l.c_str(), l.size() + 1);
    }
    o.line_count = kOverlayLines;
}

// The viewer's screen for the geometry (the site's wide mode through QZ_VGA) and a document
// of `pages` pages, indexed, with page 1 on screen.
void OpenDocument(const std::string& path, Geometry g, int pages) {
    setenv("QZ_VGA", "54,43,132", 1);
    ResetScreenState();
    ResetServiceState();
    ResetViewerState();
    QzResetGlobals();
    SetUpScreen();
    if (g.cols != 80) SwitchColumns();
    SetOverlay(g.cols + 20);
    ViewerDocument& d = viewer_doc;
    d.doc_fp = std::fopen(path.c_str(), "rb");
    if (!d.doc_fp) {
        std::perror(path.c_str());
        std::exit(1);
    }
    bench_index_document(pages);
    ShowPage(viewer_display.view_col, viewer_display.view_row);
}

// A display that only keeps the screen at each key wait: the cells each flip changed.
class CountingDisplay : public pc_display {
public:
    std::vector<std::vector<uint8_t>> screens;
    std::vector<uint16_t> keys;
    size_t next = 0;
    uint16_t wait_key() override {
        pc_screen_view v = pc_view();
        screens.emplace_back(v.cells, v.cells + size_t(v.rows) * v.cols * 2);
        return next < keys.size() ? keys[next++] : kEsc;
    }
    bool peek_key(uint16_t*) override { return false; }
    void sleep_ms(int) override {}
};

struct CpuFigures {
    double flip_ms, read_ms;
};

CpuFigures MeasureCpu(const std::string& path, Geometry g, int flips) {
    pc_set_display(nullptr);
    pc_reset(pc_config{});
    OpenDocument(path, g, flips + 1);
    for (int i = 0; i < flips; ++i) pc_key_push(kPgDn);
    pc_key_push(kEsc);
    double t0 = CpuSeconds();
    ViewerKeyLoop();
    double flip = (CpuSeconds() - t0) / flips;

    t0 = CpuSeconds();
    for (int i = 0; i < flips; ++i) {
        SeekPage(2 + i % flips);
        ReadPage();
    }
    double read = (CpuSeconds() - t0) / flips;
    CloseDocFile();
    return {flip * 1e3, read * 1e3};
}

double ChangedCellsPerFlip(const std::string& path, Geometry g, int flips) {
    CountingDisplay display;
    pc_set_display(&display);
    pc_reset(pc_config{});
    OpenDocument(path, g, flips + 1);
    display.keys.assign(size_t(flips), kPgDn);
    ViewerKeyLoop();
    pc_set_display(nullptr);
    CloseDocFile();
    long changed = 0;
    for (size_t i = 1; i < display.screens.size() && i <= size_t(flips); ++i)
        for (size_t c = 0; c < display.screens[i].size(); c += 2)
            if (display.screens[i][c] != display.screens[i - 1][c] ||
                display.screens[i][c + 1] != display.screens[i - 1][c + 1])
                ++changed;
    return double(changed) / flips;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The viewer of a document of flips + 1 pages on the terminal display of a pseudo-terminal
// of the geometry's size: it runs its key loop until Esc.
void ViewerOnTerminal(const std::string& path, Geometry g, int flips) {
    setenv("QZ_VGA", "54,43,132", 1);
    dos_init(nullptr);
    term_open("bench_page_flip");
    OpenDocument(path, g, flips + 1);
    ViewerKeyLoop();
    CloseDocFile();
}

void CheckEnded(bench_pty& pty) {
    const int status = pty.wait();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the viewer on the pseudo-terminal failed (status %d)\n", status);
        std::exit(1);
    }
}

// CPU time of the viewer paging down `typed` times (all keys typed at once, as a held
// key gives them), for a document of flips + 1 pages.
double TerminalCpu(const std::string& path, Geometry g, int flips, int typed) {
    bench_pty pty(g.rows, g.cols, [&] { ViewerOnTerminal(path, g, flips); });
    std::string keys;
    for (int i = 0; i < typed; ++i) keys += "\x1b[6~";
    pty.type(keys);
    pty.drain_until("\x1b[", 5000);
    // A lone Esc is told from the start of a key sequence by the pause after it.
    pty.drain(100);
    pty.type("\x1b");
    CheckEnded(pty);
    return pty.child_cpu_seconds();
}

struct TermFigures {
    double flip_bytes;
    size_t first_picture;
};

// Bytes of each flip, one key at a time, each flip's output drained before the next key.
TermFigures TerminalBytes(const std::string& path, Geometry g, int flips) {
    bench_pty pty(g.rows, g.cols, [&] { ViewerOnTerminal(path, g, flips); });
    TermFigures f{};
    f.first_picture = pty.drain(500);
    size_t total = 0;
    for (int i = 0; i < flips; ++i) {
        pty.type("\x1b[6~");
        total += pty.drain(150);
    }
    pty.type("\x1b");
    CheckEnded(pty);
    f.flip_bytes = double(total) / flips;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const int flips = argc > 1 ? std::atoi(argv[1]) : 200;
    if (flips < 1 || flips >= kPageIndexEntries) {
        std::fprintf(stderr, "usage: bench_page_flip [flips, 1 to 1698]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("qz_page_flip_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);

    const Geometry geometries[] = {{25, 80}, {43, 132}};
    for (const Geometry& g : geometries) {
        const std::string path = (dir / ("pages" + std::to_string(g.cols) + ".odt")).string();
        {
            FILE* f = std::fopen(path.c_str(), "wb");
            const std::string bytes = Container(flips + 1, g.cols + 20);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        const int rounds = 5;
        std::vector<double> flip_ms, read_ms, term_ms;
        for (int r = 0; r < rounds; ++r) {
            const CpuFigures cpu = MeasureCpu(path, g, flips);
            flip_ms.push_back(cpu.flip_ms);
            read_ms.push_back(cpu.read_ms);
            const double none = TerminalCpu(path, g, flips, 0);
            const double all = TerminalCpu(path, g, flips, flips);
            term_ms.push_back((all - none) / flips * 1e3);
        }
        const double flip = Median(flip_ms), read = Median(read_ms), term = Median(term_ms);
        std::printf(
            "%dx%d: %.4f ms CPU per page flip (goal < 1 ms); %.1f times the page read alone (%.4f "
            "ms)\n",
            g.cols, g.rows, flip, flip / read, read);
        std::printf(
            "%dx%d: on the terminal display %.4f ms CPU per page flip (goal < 0.05 ms); %.1f times "
            "the "
            "flip alone\n",
            g.cols, g.rows, term, term / flip);
        const int term_flips = flips < 20 ? flips : 20;
        const double changed = ChangedCellsPerFlip(path, g, term_flips);
        TermFigures t = TerminalBytes(path, g, term_flips);
        std::printf(
            "%dx%d: %.0f bytes to the terminal per flip for %.0f changed cells (%.2f bytes a "
            "cell); "
            "first picture %zu bytes, a flip %.2f of it\n",
            g.cols, g.rows, t.flip_bytes, changed, changed > 0 ? t.flip_bytes / changed : 0.0,
            t.first_picture, t.first_picture ? t.flip_bytes / double(t.first_picture) : 0.0);
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    return 0;
}
