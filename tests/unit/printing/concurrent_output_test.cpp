// What several programs share when they print: a printer that is a host file, and the spool
// folders of the graphic tools. Each program is a process of its own, started at once with
// the others, or killed while it writes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "print_fixture.h"
#include "program/qzglobal.h"
#include "unit/child_processes.h"
#include "viewer/output_naming.h"
#include "viewer/overlay_merge.h"
#include "viewer/page_output.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;

class SharedOutput : public PrintTest {
protected:
    // A document of so many pages under a form of 60 lines of 100 characters, so that one
    // job is larger than any stream buffer.
    void OpenLongDocument(int pages) {
        std::string doc;
        for (int p = 1; p <= pages; ++p)
            doc += "P" + std::to_string(p) + " TITLE\n  NAME SECRET\n\f\n";
        PageBuffer& o = viewer_doc.overlay_lines;
        for (int i = 0; i < 60; ++i) {
            std::string line = "|" + std::string(98, char('a' + i % 26)) + "|\n";
            std::strcpy(o.line[i], line.c_str());
        }
        o.line_count = 60;
        OpenDocument(doc, pages);
    }
    std::vector<std::string> SpoolFolder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root + "/c/QZ/GRAPH/INV"))
            names.push_back(e.path().filename());
        return names;
    }
};

TEST_F(SharedOutput, JobsOfProgramsPrintingAtOnceToOnePrinterFileFollowEachOther) {
    OpenLongDocument(200);
    viewer_print.print_to_file = 0;
    PrintPages(kPrintToDevice);  // one job alone, to compare with
    const std::string job = Get("lpt1.out");
    ASSERT_GT(job.size(), 1000000u);
    fs::remove(root + "/lpt1.out");

    constexpr int kPrograms = 8;
    std::vector<int> programs;
    for (int p = 0; p < kPrograms; ++p) programs.push_back(p);
    RunInProcesses(programs, [](int) {
        PrintPages(kPrintToDevice);
        return 0;
    });
    const std::string all = Get("lpt1.out");
    ASSERT_EQ(all.size(), job.size() * kPrograms);
    for (int p = 0; p < kPrograms; ++p)
        EXPECT_TRUE(all.compare(job.size() * p, job.size(), job) == 0)
            << "job " << p << " is not whole";
}

TEST_F(SharedOutput, SpoolKilledAtAnyMomentLeavesNoPartOfItself) {
    qz_app.graphic_app = 1;
    setenv("USERID", "ABCDE", 1);
    OpenLongDocument(1700);
    PrintPages(kPrintToSpool);  // one whole spool, to compare with
    ASSERT_EQ(output_naming.spool_path, "\\qz\\graph\\INV\\ABCD0001.TXT");
    const std::string whole = Get("c/QZ/GRAPH/INV/ABCD0001.TXT");
    ASSERT_GT(whole.size(), 10000u);

    std::mt19937 random(20270102);
    int finished = 0;
    for (int kill_round = 0; kill_round < 40; ++kill_round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int k = 0; k < 3; ++k) PrintPages(kPrintToSpool);
            _exit(0);
        }
        usleep(useconds_t(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) ++finished;
    }
    // Every file in the folder is a whole spool under a spool name; nothing else is there.
    size_t files = 0;
    for (const std::string& name : SpoolFolder()) {
        SCOPED_TRACE(name);
        ++files;
        EXPECT_EQ(name.size(), 12u);
        EXPECT_EQ(name.substr(0, 4), "ABCD");
        EXPECT_EQ(Get("c/QZ/GRAPH/INV/" + name) == whole, true);
    }
    EXPECT_GE(files, size_t(1 + 3 * finished));
}

TEST_F(SharedOutput, SpoolStoppedByEscIsGivenUpAndNoToolRuns) {
    qz_app.graphic_app = 1;
    viewer_print.overlay_mode = 2;
    setenv("USERID", "ABCDE", 1);
    OpenLongDocument(20);
    display.keys_wait = true;
    display.keys = {kKeyEsc};
    EXPECT_EQ(PrintGraphic(), 0);
    EXPECT_EQ(output_naming.spool_path, "");
    EXPECT_TRUE(SpoolFolder().empty());
    EXPECT_TRUE(display.keys.empty());
}

}  // namespace
