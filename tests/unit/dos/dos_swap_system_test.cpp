// swap_system: the command interpreter finds programs by DOS rules and hands them their
// words as an argument vector, so nothing in an argument is ever read by a shell.
#include "dos_test_support.h"

#include "dos/dos.h"
#include "pc/pc.h"

#include <sys/stat.h>
#include <cstdlib>
#include "unit/fake_display.h"

namespace {

// Writes each argument on a line of its own, then the working directory.
const char* const recorder =
    ": > \"$QZ_TEST_OUT\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$QZ_TEST_OUT\"; done\n"
    "pwd >> \"$QZ_TEST_OUT\"\n";

// Drive C is the scratch folder's c directory, while host lies beside it and outside the drive.
// The recorder scripts write to args.txt, whose path they take from QZ_TEST_OUT, so a test can
// compare the exact words that arrived and the directory the program ran in.
class DosSwap : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        Put("c/QZ/EXITER.BAT", recorder);
        Put("c/QZ/FAIL.BAT", "exit 7\n");
        Put("c/QZ/graph/viewnow.exe", std::string("#!/bin/sh\n") + recorder);
        ::chmod((root + "/c/QZ/graph/viewnow.exe").c_str(), 0755);
        // Put gives the file no execute permission, unlike the two scripts set to 0755, so it can
        // be found but not started.
        Put("c/QZ/NOTEXEC.EXE", "MZ");
        Put("host/comspec.sh", std::string("#!/bin/sh\n") + recorder);
        ::chmod((root + "/host/comspec.sh").c_str(), 0755);
        // The drive table must be read before the change to \QZ; the expected root/c/QZ line in
        // the tests below comes from that change.
        ASSERT_EQ(Init("C: c\n"), 0);
        ASSERT_EQ(dos_chdir("\\QZ"), 0);
        out = root + "/args.txt";
        setenv("QZ_TEST_OUT", out.c_str(), 1);
        // A COMSPEC inherited from the environment could name a host program, which would then run
        // in place of the built-in rules.
        unsetenv("COMSPEC");
    }
    void TearDown() override {
        unsetenv("COMSPEC");
        unsetenv("QZ_TEST_OUT");
        DosTest::TearDown();
    }
    std::string out;
};

TEST_F(DosSwap, RunsABatchFileWithItsArguments) {
    EXPECT_EQ(swap_system(".", "EXITER.BAT first second"), 0) << dos_last_error();
    EXPECT_EQ(Get("args.txt"), "first\nsecond\n" + root + "/c/QZ\n");
    EXPECT_EQ(swap_system(".", "exiter"), 0);  // .BAT found without its extension
    // The recorder empties the file before writing, so nothing of the first call remains: no
    // arguments, only the directory.
    EXPECT_EQ(Get("args.txt"), root + "/c/QZ\n");
    EXPECT_EQ(swap_system(".", "fail.bat"), 7);  // the exit status comes back
}

TEST_F(DosSwap, ArgumentsArriveUnchanged) {
    // A shell would split this text, expand it or run it. The two touch commands would leave their
    // files in the working directory, which is why c/QZ is searched for them afterwards.
    const std::string nasty = "a b; $(touch PWNED) `touch PWNED2` & | > < * 'q' %PATH%";
    std::string line = "graph\\viewnow \"" + nasty + "\" FORM1 ABCD0001.TXT LPT1";
    EXPECT_EQ(swap_system(".", line.c_str()), 0) << dos_last_error();
    EXPECT_EQ(Get("args.txt"), nasty + "\nFORM1\nABCD0001.TXT\nLPT1\n" + root + "/c/QZ\n");
    EXPECT_FALSE(HostExists("c/QZ/PWNED"));
    EXPECT_FALSE(HostExists("c/QZ/PWNED2"));
}

TEST_F(DosSwap, InterpreterLevelsInFrontAreOurOwn) {
    struct Case {
        const char* comspec;
        const char* line;
    } cases[] = {
        {nullptr, "/c graph\\viewnow FORM1 A.TXT LPT1"},
        {"C:\\COMMAND.COM", "C:\\COMMAND.COM /c graph\\viewnow FORM1 A.TXT LPT1"},
        {"", " /c graph\\viewnow FORM1 A.TXT LPT1"},  // COMSPEC unset: "%s" empty
        {nullptr, "COMMAND /C /c graph\\viewnow FORM1 A.TXT LPT1"},
    };
    for (const Case& c : cases) {
        if (c.comspec)
            setenv("COMSPEC", c.comspec, 1);
        else
            unsetenv("COMSPEC");
        ::remove(out.c_str());
        // The old args.txt is gone by now, so a call that runs nothing cannot pass on the previous
        // case's output.
        EXPECT_EQ(swap_system(".", c.line), 0) << c.line << ": " << dos_last_error();
        EXPECT_EQ(Get("args.txt"), "FORM1\nA.TXT\nLPT1\n" + root + "/c/QZ\n") << c.line;
    }
}

TEST_F(DosSwap, ComspecNamingAHostProgramIsTheInterpreter) {
    setenv("COMSPEC", (root + "/host/comspec.sh").c_str(), 1);
    // The interpreter gets two arguments, /c and the whole command line with its quotes kept;
    // splitting the line is left to it.
    EXPECT_EQ(swap_system(".", "EXITER.BAT \"x y\""), 0);
    EXPECT_EQ(Get("args.txt"), "/c\nEXITER.BAT \"x y\"\n" + root + "/c/QZ\n");
}

TEST_F(DosSwap, NothingToRunGivesMinusOne) {
    struct Case {
        const char* swap_dir;
        const char* line;
        const char* says;
    } cases[] = {
        {".", "XVQZVIEW J:\\ARCH0001.VOL\\DIR\\FILE.000", "XVQZVIEW"},
        {".", "", "empty"},
        {".", "/c", "empty"},
        {".", "NOTEXEC.EXE", "NOTEXEC"},
        {".", "..\\..\\host\\comspec.sh", "refused"},
        {"\\NOSWAP", "EXITER.BAT", "swap directory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(swap_system(c.swap_dir, c.line), -1) << c.line;
        // Looking for a fragment of the message tells the causes apart, since -1 alone would also
        // accept a failure for another reason.
        EXPECT_NE(std::string(dos_last_error()).find(c.says), std::string::npos)
            << dos_last_error();
    }
    // Setup does not create args.txt, so its absence shows that neither EXITER.BAT nor the refused
    // comspec.sh ran.
    EXPECT_FALSE(HostExists("args.txt"));
}

TEST_F(DosSwap, TheTerminalIsHandedOverAndTakenBack) {
    FakeDisplay d;
    pc_set_display(&d);
    EXPECT_EQ(swap_system(".", "EXITER.BAT"), 0);
    // The display is a local object, so it is detached before it goes out of scope.
    pc_set_display(nullptr);
    EXPECT_EQ(d.suspended, 1);
    EXPECT_EQ(d.resumed, 1);
}

}  // namespace
