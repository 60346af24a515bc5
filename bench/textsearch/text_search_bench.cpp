// Runs the text search over the hits of QZI01QBE (F6 and the search pass, up to the closing
// message) over 2,500, 10,000 and 40,000 hit documents (or the counts given) held in four
// large containers on one optical disk, with a text that no document holds, so that every
// page of every document is read and compared; once on a single-user installation and once
// on a multi-user one (each container copied into the local cache at its first hit). The
// bare work is grep -ciF over the same page text, decoded into one file.
//
// The search is measured two ways: headless (the program's own work, in this process) and
// on a pseudo-terminal through the real terminal display, as a user waits for it (from the
// Enter that starts the search to the closing message on the terminal). grep, the headless
// search and the terminal search are measured in turn over several rounds and the median of
// each is taken. Printed: the times, the throughput of each in MB/s of page text, and the
// search's throughput as a ratio of grep's (goal: at least 0.5).
//
// The documents of a container are searched one after another; the container stays open and
// each document is found from where the search of the one before left off, so the container
// is read about once.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_builder.h"
#include "bench_pty.h"
#include "dos/dos.h"
#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "front/query_module.h"
#include "front/text_search.h"
#include "odt_writer.h"
#include "pc/pc.h"
#include "program/qzglobal.h"
#include "screen/copy_file.h"
#include "sql/sql.h"
#include "term/term.h"
#include "viewer/container_reader.h"
#include "viewer/hit_text_search.h"
#include "viewer/local_cache.h"
#include "viewer/viewer_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int kContainers = 4;
constexpr int kPagesPerDoc = 3;
constexpr int kLinesPerPage = 40;
const char* const kText = "NO SUCH TEXT IN HERE";
constexpr int kRounds = 5;
const int kDefaultCounts[] = {2500, 10000, 40000};
// --headless leaves out the search on the terminal (for profiling the program's own work).
bool headless_only = false;

// Keys for the prompts only: a look at the keyboard finds none, as with a user who types
// nothing while the search runs.
class PromptKeys : public pc_display {
public:
    explicit PromptKeys(std::vector<uint16_t> keys) : keys_(std::move(keys)) {}
    uint16_t wait_key() override {
        if (next_ == keys_.size()) {
            std::fprintf(stderr, "bench: the program asked for more keys\n");
            std::exit(1);
        }
        return keys_[next_++];
    }
    bool peek_key(uint16_t*) override { return false; }
    void sleep_ms(int) override {}

private:
    std::vector<uint16_t> keys_;
    size_t next_ = 0;
};

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The time the headless search spends copying containers into the local cache.
double copy_seconds = 0;
int16_t TimedCopy(const char* source, const char* destination) {
    auto t0 = std::chrono::steady_clock::now();
    int16_t rc = CopyFile(source, destination);
    copy_seconds += Seconds(t0);
    return rc;
}

// The lines of one page, different from page to page like a report's.
std::vector<std::string> PageLines(int doc, int page) {
    std::vector<std::string> lines;
    char buf[128];
    std::snprintf(buf, sizeof buf, "  INVOICE %-8d %44s PAGE %4d OF %4d", 200000 + doc, "", page,
                  kPagesPerDoc);
    lines.push_back(buf);
    lines.push_back("");
    for (int i = 0; (int)lines.size() < kLinesPerPage; ++i) {
        unsigned k = unsigned(doc * 131 + page * 17 + i * 7);
        std::snprintf(buf, sizeof buf, "  %04d  %-22s %6u %12u.%02u   ACCOUNT %08u", i + 1,
                      i % 3 ? "BEARING 6204" : "CABLE TIE PACK, NYLON", k % 97, k * 37 % 100000,
                      k % 100, k * 2654435761u % 100000000u);
        lines.push_back(buf);
    }
    return lines;
}

// The containers on D: (ARCH0001VOL) and the decoded page text for grep; returns the bytes
// of page text.
long WriteContainers(const fs::path& archive, int docs) {
    fs::create_directories(archive / "d" / "BENCH");
    std::FILE* text = std::fopen((archive / "pages.txt").c_str(), "wb");
    long bytes = 0;
    const int per = (docs + kContainers - 1) / kContainers;
    for (int c = 0; c < kContainers; ++c) {
        std::vector<fx_odt_document> list;
        for (int d = c * per; d < std::min(docs, (c + 1) * per); ++d) {
            fx_odt_document doc;
            if (d % 2) {
                doc.header = "QZI01|1|" + std::to_string(200000 + d) + "|Q|19920101";
                doc.header_follower = "LOADED 1992-01-01";
            }
            for (int p = 1; p <= kPagesPerDoc; ++p) doc.pages.push_back(PageLines(d, p));
            for (const auto& page : doc.pages) {
                for (const std::string& l : page) {
                    std::fprintf(text, "%s\r\n", l.c_str());
                    bytes += long(l.size()) + 2;
                }
                std::fputs("\f\r\n", text);
                bytes += 3;
            }
            list.push_back(std::move(doc));
        }
        std::string odt = fx_encode_odt(list, false, true);
        std::FILE* f = std::fopen(
            (archive / "d" / "BENCH" / ("BIG" + std::to_string(c) + ".ODT")).c_str(), "wb");
        std::fwrite(odt.data(), 1, odt.size(), f);
        std::fclose(f);
    }
    std::fclose(text);
    return bytes;
}

bool InsertHits(int docs) {
    const int per = (docs + kContainers - 1) / kContainers;
    if (sql_execute_text(" begin work") != 0) return false;
    for (int d = 0; d < docs; ++d) {
        int32_t number = 200000 + d;
        int16_t offset = int16_t(1 + (d % per) * kPagesPerDoc);
        std::string file = "BIG" + std::to_string(d / per);
        int32_t day = 33617;
        int16_t pages = kPagesPerDoc, seq = 1;
        if (sql_execute_text(
                " insert into qzi01 values ( \"QZI01\" , ? , ? , \"BENCH CUSTOMER\" ,"
                " \"0.00\" , ? , \"ARCH0001VOL\" , \"BENCH\" , ? , ? , ? , \"QZ\" , ? )",
                {sql_in_smallint(seq), sql_in_integer(number), sql_in_integer(day),
                 sql_in_char(file.c_str()), sql_in_smallint(offset), sql_in_smallint(pages),
                 sql_in_integer(day)}) != 0) {
            std::fprintf(stderr, "bench: insert: %s\n", sql_comm_area.message.c_str());
            return false;
        }
    }
    return sql_execute_text(" commit work") == 0;
}

// The documents of the first container searched one by one, with the remembered page starts
// kept for the pass or forgotten before every document (each document is then found by
// reading the container from its start); the time of each.
double ContainerSeconds(int docs, bool remember) {
    const int per = (docs + kContainers - 1) / kContainers;
    auto t0 = std::chrono::steady_clock::now();
    StartTextSearchPass();
    for (int d = 0; d < per; ++d) {
        if (!remember) StartTextSearchPass();
        fgl_char_assign(qz_doc.doc_label, 11, "ARCH0001VOL");
        fgl_char_assign(qz_doc.doc_path, 64, "\\BENCH\\BIG0");
        qz_doc.doc_offset = int16_t(1 + d * kPagesPerDoc);
        qz_doc.doc_pages = kPagesPerDoc;
        fgl_char_assign(qz_doc.jukebox_drive, 1, "0");
        qz_doc.jflag = 0;
        qz_exchange.search_result = 0;
        fgl_call_void(SearchDocumentText);
    }
    return Seconds(t0);
}

// The page work alone: every page of every container read and compared, each container
// opened once, as the search reads them but without the per-document open sequence.
double PagesAloneSeconds(const fs::path& archive) {
    const std::string pattern = TextSearchPattern(kText);
    long found = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int c = 0; c < kContainers; ++c) {
        viewer_doc.doc_fp = std::fopen(
            (archive / "d" / "BENCH" / ("BIG" + std::to_string(c) + ".ODT")).c_str(), "rb");
        while (viewer_doc.doc_fp && !std::feof(viewer_doc.doc_fp)) {
            int16_t n = ReadPage();
            for (int i = 0; i < n; ++i)
                found += LineHasPattern(viewer_doc.page_lines.line[i], pattern);
            if (viewer_doc.end_of_doc) break;
        }
        CloseDocFile();
    }
    double s = Seconds(t0);
    if (found != 0) std::exit(1);
    return s;
}

// grep -ciF over the page text, once.
double GrepSeconds(const fs::path& text) {
    auto t0 = std::chrono::steady_clock::now();
    std::string cmd = std::string("grep -ciF '") + kText + "' '" + text.string() + "' >/dev/null";
    int rc = std::system(cmd.c_str());
    double s = Seconds(t0);
    // grep -c exits with 1 when it counted no line.
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) > 1) {
        std::fprintf(stderr, "bench: grep failed\n");
        std::exit(1);
    }
    return s;
}

// The search pass of F6 over every hit, once, with the keys of its prompts.
double SearchSeconds() {
    std::vector<uint16_t> keys;
    for (const char* p = kText; *p; ++p) keys.push_back(uint16_t(uint8_t(*p)));
    keys.push_back(0x1C0D);  // Enter
    keys.push_back(0x3920);  // the no-document message
    PromptKeys display(keys);
    pc_set_display(&display);
    local_cache.copy_file = TimedCopy;
    auto t0 = std::chrono::steady_clock::now();
    fgl_call_void(SearchHits);
    double s = Seconds(t0);
    local_cache.copy_file = nullptr;
    pc_set_display(nullptr);
    if (text_search.found_count != 0) {
        std::fprintf(stderr, "bench: %d documents found\n", text_search.found_count);
        std::exit(1);
    }
    return s;
}

// The program as QZI01QBE has it after the sign-on and the query of every bench document:
// database open, field headings loaded, the hit table made. False (reported) on failure.
bool StartProgram(int docs) {
    QzResetGlobals();
    if (sql_execute_text(" database tarvello") != 0) {
        std::fprintf(stderr, "bench: database: %s\n", sql_comm_area.message.c_str());
        return false;
    }
    fgl_char_assign(qz_app.cur_application, 12, "QZI01");
    qz_app.cur_app_seq = 1;
    fgl_char_assign(qz_app.pages_compressed, 1, "N");
    fgl_call_void(LoadFieldHeadings);
    fgl_char_assign(qz_query.where_clause, 200, "(qzi01.field01 >= 200000)");
    if (fgl_call<int32_t>(SelectHits) != 1 || qz_query.hit_count != docs) {
        std::fprintf(stderr, "bench: %d hits, %d wanted\n", qz_query.hit_count, docs);
        return false;
    }
    return true;
}

// The search pass of F6 on a pseudo-terminal with the real terminal display: the time from
// the Enter that starts the search to the closing message on the terminal, and the bytes the
// terminal was sent meanwhile.
double TerminalSearchSeconds(int docs, size_t& bytes) {
    sql_close_database();
    bench_pty pty(25, 80, [docs] {
        if (!StartProgram(docs)) std::exit(1);
        term_open("QZI01QBE");
        fgl_call_void(SearchHits);
        if (text_search.found_count != 0) std::exit(1);
    });
    if (!pty.drain_until("Enter Text String", 120000)) {
        std::fprintf(stderr, "bench: the search prompt did not come\n");
        std::exit(1);
    }
    pty.type(kText);
    pty.drain(100);
    const size_t before = pty.bytes();
    auto t0 = std::chrono::steady_clock::now();
    pty.type("\r");
    if (!pty.drain_until("No document contained", 600000)) {
        std::fprintf(stderr, "bench: the search did not end\n");
        std::exit(1);
    }
    const double s = Seconds(t0);
    bytes = pty.bytes() - before;
    pty.type(" ");
    const int status = pty.wait();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench: the program on the terminal failed (%d)\n", status);
        std::exit(1);
    }
    if (!StartProgram(docs)) std::exit(1);
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One archive of `docs` documents, its search measured on a single-user and a multi-user
// installation.
int RunCount(int docs) {
    if (docs < kContainers) docs = kContainers;
    fs::path archive =
        fs::temp_directory_path() / ("qz_bench_text_search_" + std::to_string(getpid()));
    fs::remove_all(archive);
    fx_options opt;
    opt.dir = archive.string();
    opt.install_dir = QZ_INSTALL_DIR;
    std::string err;
    if (fx_build_archive(opt, err) != 0) {
        std::fprintf(stderr, "bench: fixture: %s\n", err.c_str());
        return 1;
    }
    long bytes = WriteContainers(archive, docs);

    fs::current_path(archive);
    setenv("DBPATH", ".", 1);
    setenv("DBDATE", "MDY2/", 1);
    setenv("QZ_D", "C", 1);
    setenv("QZ_CACHE", "C:\\QZ", 1);
    dos_init("qz-drives.conf");
    QzResetGlobals();
    if (sql_execute_text(" database tarvello") != 0 || !InsertHits(docs)) return 1;
    if (!StartProgram(docs)) return 1;

    const double mb = double(bytes) / 1e6;
    std::printf(
        "text search over %d documents, %d pages each, in %d containers: %.1f MB of page text\n",
        docs, kPagesPerDoc, kContainers, mb);
    std::printf(
        "  medians of %d rounds, each of grep, the headless search and the search on the terminal "
        "in turn\n",
        kRounds);
    for (int multiuser = 0; multiuser <= 1; ++multiuser) {
        const int16_t m = int16_t(multiuser);
        if (sql_execute_text(" update sys_def set multiuser = ?", {sql_in_smallint(m)}) != 0)
            return 1;
        std::vector<double> searches, greps, terminal, copies;
        size_t terminal_bytes = 0;
        for (int round = 0; round < kRounds; ++round) {
            greps.push_back(GrepSeconds(archive / "pages.txt"));
            copy_seconds = 0;
            searches.push_back(SearchSeconds());
            copies.push_back(copy_seconds);
            if (!headless_only) terminal.push_back(TerminalSearchSeconds(docs, terminal_bytes));
        }
        const double search = Median(searches), grep = Median(greps);
        std::printf("  %s installation:\n",
                    multiuser ? "multi-user (through the local cache)" : "single-user");
        std::printf("    grep -ciF         %8.3f s  %8.1f MB/s\n", grep, mb / grep);
        std::printf(
            "    search, headless  %8.3f s  %8.1f MB/s  ratio to grep %.2f (goal: at least 0.50)\n",
            search, mb / search, grep / search);
        if (multiuser) {
            const double copy = Median(copies);
            std::printf(
                "      of which the copies into the cache %.3f s; without them: ratio to grep "
                "%.2f\n",
                copy, grep / (search - copy));
        }
        if (!headless_only) {
            const double term = Median(terminal);
            std::printf(
                "    search, terminal  %8.3f s  %8.1f MB/s  ratio to grep %.2f (goal: at least "
                "0.50), %zu bytes sent\n",
                term, mb / term, grep / term, terminal_bytes);
        }
    }
    if (sql_execute_text(" update sys_def set multiuser = 0") != 0) return 1;

    // The page work alone, and one container's documents with and without the page starts
    // of the pass.
    std::vector<double> pages_alone;
    for (int round = 0; round < kRounds; ++round) pages_alone.push_back(PagesAloneSeconds(archive));
    const double pages = Median(pages_alone);
    std::printf(
        "  the page work alone (pages read and compared line by line, each container opened "
        "once):\n");
    std::printf("                      %8.3f s  %8.1f MB/s\n", pages, mb / pages);
    const int one = std::min(docs, 2000);
    double kept = ContainerSeconds(one, true);
    double forgotten = ContainerSeconds(one, false);
    std::printf("  the first %d documents of one container, searched one by one:\n",
                (one + kContainers - 1) / kContainers);
    std::printf("    page starts kept for the pass     %8.3f s\n", kept);
    std::printf("    read again from the start of each %8.3f s  (%.1f times as long)\n", forgotten,
                forgotten / kept);
    std::fflush(stdout);
    sql_close_database();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(archive);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--headless")
            headless_only = true;
        else
            counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty()) counts.assign(std::begin(kDefaultCounts), std::end(kDefaultCounts));
    for (int docs : counts)
        if (RunCount(docs) != 0) return 1;
    return 0;
}
