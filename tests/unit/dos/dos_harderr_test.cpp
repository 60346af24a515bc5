// The critical error: a drive without its disk (marked notready, or its folder missing)
// calls the installed handler once for each DOS call that touches it, and the call fails.
#include "dos_test_support.h"

#include "dos/dos.h"

#include <sys/stat.h>
#include <cerrno>
#include <functional>
#include <vector>

namespace {

// Checks that touching a drive without its disk reaches the installed critical error handler, and
// what the failed call then returns. The handler stores each raise in a shared list and replies
// with a shared answer, so a test sets the answer, makes a DOS call and counts the entries. Both
// are file-wide and outlive a test, which is why the fixture resets them before installing the
// handler again.
struct raised {
    unsigned device, code;
};
std::vector<raised> calls;
int answer = dos_hard_ignore;

// The return value tells the DOS layer what to do next: ignore fails the call, retry makes it look
// at the drive again.
int record(unsigned device_error, unsigned error_code, void*) {
    calls.push_back({device_error, error_code});
    return answer;
}

class DosHardErr : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        Put("c/QZ/X.TXT", "x");
        Put("e/DIR/A.ODT", "a");
        // E: has a real folder with a file in it, so only the notready mark can make it fail. F:
        // has no mark, but its folder was never made.
        ASSERT_EQ(Init("C: c\nE: e label=ARCH0001VOL notready\nF: f label=ARCH0002VOL\n"), 0);
        calls.clear();
        answer = dos_hard_ignore;
        dos_harderr(record);
    }
};

TEST_F(DosHardErr, OneRaisePerFailingCall) {
    struct Case {
        const char* what;
        // Counted from 0 as the handler receives it, so E: is 4, while dos_getdfree below counts
        // from 1 and takes 5 for the same drive.
        int drive;
        std::function<bool()> call;
    } cases[] = {
        {"label search", 4,
         [] {
             dos_ffblk f;
             return dos_findfirst("E:*.*", &f, dos_a_label) == 0;
         }},
        {"file search", 4,
         [] {
             dos_ffblk f;
             return dos_findfirst("E:\\DIR\\*.*", &f, 0) == 0;
         }},
        {"open", 4, [] { return dos_fopen("E:\\DIR\\A.ODT", "rb") != nullptr; }},
        {"free space", 4,
         [] {
             dos_dfree d;
             return dos_getdfree(5, &d) == 0;
         }},
        {"exists", 4, [] { return dos_exists("E:\\DIR\\A.ODT"); }},
        {"rename on the drive", 4,
         [] { return dos_rename("E:\\DIR\\A.ODT", "E:\\DIR\\B.ODT") == 0; }},
        {"chdir", 4, [] { return dos_chdir("E:\\DIR") == 0; }},
        {"missing folder", 5,
         [] {
             dos_ffblk f;
             return dos_findfirst("F:*.*", &f, dos_a_label) == 0;
         }},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one belongs to this call alone.
        calls.clear();
        EXPECT_FALSE(c.call()) << c.what;
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].code & 0xFF, 2u) << c.what;  // drive not ready
        EXPECT_EQ(calls[0].device & 0xFF, unsigned(c.drive)) << c.what;
        EXPECT_EQ(calls[0].device & 0x8000, 0u) << c.what;  // a disk, not a character device
    }
    EXPECT_EQ(dos_fopen("E:\\DIR\\A.ODT", "rb"), nullptr);
    EXPECT_EQ(errno, EIO);
    EXPECT_NE(std::string(dos_last_error()).find("E: not ready"), std::string::npos)
        << dos_last_error();
}

TEST_F(DosHardErr, ReadyDrivesAndUnknownDrivesRaiseNothing) {
    dos_ffblk f;
    EXPECT_EQ(dos_findfirst("C:\\QZ\\*.*", &f, 0), 0);
    EXPECT_EQ(dos_findfirst("Q:*.*", &f, dos_a_label), 3);  // invalid drive: no critical error
    EXPECT_TRUE(calls.empty());
}

TEST_F(DosHardErr, InsertingTheDiskMakesTheDriveReady) {
    dos_ffblk f;
    EXPECT_EQ(dos_findfirst("F:*.*", &f, dos_a_label), 21);
    MakeDir("f");  // the disk goes into the drive
    ASSERT_EQ(dos_findfirst("F:*.*", &f, dos_a_label), 0);
    EXPECT_STREQ(f.name, "ARCH0002.VOL");
    // Only the first search raised. The second found the new folder without the table being loaded
    // again.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DosHardErr, RetryLooksAgainButNeverForEver) {
    answer = dos_hard_retry;
    dos_ffblk f;
    EXPECT_EQ(dos_findfirst("E:*.*", &f, dos_a_label), 21);
    // More than one raise proves that the retry was tried; the upper bound proves that a handler
    // which keeps answering retry cannot hang the program.
    EXPECT_GT(calls.size(), 1u);
    EXPECT_LE(calls.size(), 8u);
}

TEST_F(DosHardErr, WithoutAHandlerTheCallJustFails) {
    dos_harderr(nullptr);
    EXPECT_EQ(dos_fopen("E:\\DIR\\A.ODT", "rb"), nullptr);
    // The same error as with a handler that answers ignore.
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
