// DOS names on host folders: drive letters, both slashes, case, 8.3 blanks, the current
// drive and directory, and the refusal of names that would leave a drive.
#include "dos_test_support.h"

#include "dos/dos.h"

#include <unistd.h>
#include <cerrno>
#include "unit/test_temp_dir.h"

namespace {

// Checks how DOS names become host paths and how file calls behave when given such names. The
// fixture writes files in mixed case on two drives, C: and D:, and loads a table for them. Most
// tests compare dos_host_path or the result of a file call with the host tree, reading errno and
// dos_last_error on failure. Current drive and directories are state kept between calls, so the
// order of steps matters in the tests that change them.
class DosPath : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        Put("c/QZ/FRM/PRN_CODE.SET", "LASER\n");
        Put("c/QZ/FRM/Mixed.Txt", "m");
        Put("c/QZ/graph/viewnow.bat", "");
        Put("d/REPORT/JAN92.ODT", "x");
        Put("d/ABC/X.TXT", "y");
        ASSERT_EQ(Init("C: c\nD: d label=ARCH0001VOL\n"), 0) << dos_last_error();
    }
};

TEST_F(DosPath, ResolvesComponentByComponentWithoutRegardToCase) {
    // An existing entry keeps its host spelling, so MIXED.TXT gives Mixed.Txt. Only a last part
    // that does not exist yet is built from the DOS name.
    struct Case {
        const char* dos;
        const char* host;
    } cases[] = {
        {"C:\\QZ\\FRM\\PRN_CODE.SET", "c/QZ/FRM/PRN_CODE.SET"},
        {"\\qz\\frm\\prn_code.set", "c/QZ/FRM/PRN_CODE.SET"},
        {"c:/QZ/FRM/prn_code.SET", "c/QZ/FRM/PRN_CODE.SET"},
        {"C:\\QZ\\FRM\\MIXED.TXT", "c/QZ/FRM/Mixed.Txt"},
        {"\\QZ\\GRAPH\\VIEWNOW.BAT", "c/QZ/graph/viewnow.bat"},
        {"D:\\REPORT\\JAN92.ODT", "d/REPORT/JAN92.ODT"},
        {"d:report\\jan92.odt", "d/REPORT/JAN92.ODT"},
        {"D:\\ABC     .   \\X.TXT", "d/ABC/X.TXT"},  // 8.3 blanks dropped
        {"D:\\REPORT\\..\\ABC\\.\\X.TXT", "d/ABC/X.TXT"},
        {"C:\\QZ\\FRM\\NEWFILE.Txt", "c/QZ/FRM/NEWFILE.TXT"},  // a new name is made upper case
        {"C:\\", "c"},
    };
    for (const Case& c : cases) EXPECT_EQ(dos_host_path(c.dos), root + "/" + c.host) << c.dos;
}

TEST_F(DosPath, RefusesNamesThatLeaveTheDriveOrAreNoDosNames) {
    // Climbing is judged step by step. In D:\REPORT\..\..\x the first ".." reaches the root of D:
    // and is fine; the second would leave the drive and is refused.
    struct Case {
        const char* dos;
        int err;
    } cases[] = {
        {"C:\\..\\d\\REPORT\\JAN92.ODT", EACCES},
        {"..\\..\\etc", EACCES},
        {"D:\\REPORT\\..\\..\\x", EACCES},
        {"C:\\QZ\\MISSING\\X.TXT", ENOENT},  // a folder on the way must exist
        {"C:\\QZ\\FRM\\PRN_CODE.SET\\X", ENOTDIR},
        {"Q:\\X.TXT", ENODEV},  // a drive the table does not know
        {"C:\\QZ\\A|B.TXT", EINVAL},
        {"C:\\QZ\\*.TXT", ENOENT},
        {"", ENOENT},
    };
    for (const Case& c : cases) {
        // Cleared first, so that a value left by an earlier case cannot pass for this one.
        errno = 0;
        EXPECT_EQ(dos_host_path(c.dos), "") << c.dos;
        EXPECT_EQ(errno, c.err) << c.dos;
        EXPECT_STRNE(dos_last_error(), "") << c.dos;
    }
}

TEST_F(DosPath, HostAbsolutePathIsRefusedWithAClearMessage) {
    // Forward slashes are valid separators in DOS names, so a host path could be read as one from
    // the root of C:. The message has to say what is really wrong.
    std::string host = root + "/d/REPORT/JAN92.ODT";
    EXPECT_EQ(dos_fopen(host.c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_NE(std::string(dos_last_error()).find("host path"), std::string::npos)
        << dos_last_error();
}

TEST_F(DosPath, CurrentDriveAndPerDriveDirectory) {
    // Drives count from 0 here, so C: is 2. dos_getcwd counts from 1, with 0 for the current
    // drive, so D: is 4 there.
    EXPECT_EQ(dos_getdrive(), 2);
    ASSERT_EQ(dos_chdir("qz\\frm"), 0) << dos_last_error();
    // Changes the directory of D: only. The current drive stays C:, as the next dos_getcwd(0)
    // shows.
    ASSERT_EQ(dos_chdir("D:\\report"), 0) << dos_last_error();
    std::string dir;
    ASSERT_EQ(dos_getcwd(0, dir), 0);
    EXPECT_EQ(dir, "QZ\\FRM");
    ASSERT_EQ(dos_getcwd(4, dir), 0);
    EXPECT_EQ(dir, "REPORT");
    // A relative name uses the drive's own current directory.
    EXPECT_EQ(dos_host_path("D:JAN92.ODT"), root + "/d/REPORT/JAN92.ODT");
    EXPECT_EQ(dos_host_path("PRN_CODE.SET"), root + "/c/QZ/FRM/PRN_CODE.SET");

    // Returns the number of drives in the table, not the old or new drive.
    EXPECT_EQ(dos_setdrive(3), 2);  // two drives known
    EXPECT_EQ(dos_getdrive(), 3);
    EXPECT_EQ(dos_host_path("JAN92.ODT"), root + "/d/REPORT/JAN92.ODT");
    dos_setdrive(20);  // unknown: stays on D:
    EXPECT_EQ(dos_getdrive(), 3);

    // Without a letter this acts on the current drive, by now D:, so the REPORT set above is gone.
    EXPECT_EQ(dos_chdir("\\"), 0);
    ASSERT_EQ(dos_getcwd(4, dir), 0);
    EXPECT_EQ(dir, "");
    EXPECT_EQ(dos_chdir("D:\\REPORT\\JAN92.ODT"), -1);
    EXPECT_EQ(dos_chdir("D:\\NOWHERE"), -1);
    // Failure comes back as the error code itself, unlike dos_chdir, which returns -1.
    EXPECT_EQ(dos_getcwd(9, dir), ENODEV);
}

TEST_F(DosPath, FileOperationsByDosName) {
    EXPECT_TRUE(dos_exists("C:\\QZ\\FRM\\prn_code.set"));
    EXPECT_FALSE(dos_exists("C:\\QZ\\FRM\\NONE.SET"));
    ASSERT_EQ(dos_mkdir("C:\\QZ\\Cache"), 0);
    EXPECT_TRUE(HostExists("c/QZ/CACHE"));      // made as DOS makes names
    EXPECT_EQ(dos_mkdir("C:\\QZ\\CACHE"), -1);  // already there, whatever the case

    FILE* f = dos_fopen("C:\\QZ\\CACHE\\tmp.fil", "wb");
    ASSERT_NE(f, nullptr);
    fputs("new", f);
    fclose(f);
    EXPECT_TRUE(HostExists("c/QZ/CACHE/TMP.FIL"));
    Put("c/QZ/CACHE/CACHE.FIL", "old");
    // The target already exists and is replaced: "old" gives way to "new".
    ASSERT_EQ(dos_rename("C:\\QZ\\CACHE\\TMP.FIL", "C:\\QZ\\CACHE\\CACHE.FIL"), 0)
        << dos_last_error();
    EXPECT_EQ(Get("c/QZ/CACHE/CACHE.FIL"), "new");
    EXPECT_FALSE(HostExists("c/QZ/CACHE/TMP.FIL"));
    EXPECT_EQ(dos_remove("C:\\QZ\\CACHE\\cache.fil"), 0);
    EXPECT_FALSE(HostExists("c/QZ/CACHE/CACHE.FIL"));
    EXPECT_EQ(dos_remove("C:\\QZ\\CACHE\\CACHE.FIL"), -1);
    EXPECT_EQ(errno, ENOENT);
}

// A record lock keeps a second holder out until the first one's handle is closed; a waiting
// lock gets it then.
TEST_F(DosPath, RecordLocksAndCommit) {
    int a = dos_open("C:\\QZ\\L.LCK", dos_o_rdwr | dos_o_creat | dos_o_binary);
    // The same file by another spelling, and in the same process. The lock must therefore hold
    // between handles; classic POSIX record locks belong to the process and would not conflict
    // here.
    int b = dos_open("c:\\qz\\l.lck", dos_o_rdwr | dos_o_binary);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(dos_lock(a, 0, 1, true), 0);
    // With false as the last argument the call does not wait but fails at once.
    EXPECT_EQ(dos_lock(b, 0, 1, false), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(dos_lock(b, 1, 1, false), 0);  // other bytes are free
    EXPECT_EQ(dos_unlock(b, 1, 1), 0);
    EXPECT_EQ(dos_commit(a), 0);
    // Closing drops the lock on byte 0. It must come before the waiting lock below, which would
    // otherwise never return.
    EXPECT_EQ(dos_close(a), 0);
    EXPECT_EQ(dos_lock(b, 0, 1, true), 0);
    EXPECT_EQ(dos_close(b), 0);
    EXPECT_EQ(dos_commit(-1), -1);
}

TEST_F(DosPath, HandlesReadAndWriteRawBytes) {
    int h = dos_open("C:\\QZ\\H.BIN", dos_o_wronly | dos_o_creat | dos_o_trunc | dos_o_binary);
    ASSERT_GE(h, 0) << dos_last_error();
    EXPECT_EQ(dos_write(h, "a\nb", 3), 3);
    EXPECT_EQ(dos_close(h), 0);
    EXPECT_EQ(Get("c/QZ/H.BIN"), "a\nb");
    h = dos_open("c:\\qz\\h.bin", dos_o_rdonly);
    ASSERT_GE(h, 0);
    char buf[8];
    EXPECT_EQ(dos_lseek(h, 2, SEEK_SET), 2);
    // Offset 2 of the three bytes leaves only "b", so a request for 8 bytes returns 1.
    EXPECT_EQ(dos_read(h, buf, sizeof buf), 1);
    EXPECT_EQ(buf[0], 'b');
    dos_close(h);
    EXPECT_EQ(dos_open("C:\\QZ\\H.BIN", dos_o_wronly | dos_o_creat | dos_o_excl), -1);
    EXPECT_EQ(errno, EEXIST);
}

TEST_F(DosPath, TempNamesAreUniqueValidDosNames) {
    // Takes one name that fits the template, which dos_mktemp must then not hand out.
    Put("c/QZ/QZAAAAAA", "");
    char a[] = "\\QZ\\QZXXXXXX";
    char b[] = "\\QZ\\QZXXXXXX";
    ASSERT_NE(dos_mktemp(a), nullptr);
    // dos_mktemp only chooses a name. The exclusive open proves that it was free, and the file it
    // leaves behind forces the second call to choose another.
    FILE* f = dos_fopen(a, "wb+x");
    ASSERT_NE(f, nullptr);
    fclose(f);
    ASSERT_NE(dos_mktemp(b), nullptr);
    EXPECT_STRNE(a, b);
    EXPECT_EQ(std::string(a).substr(0, 6), "\\QZ\\QZ");
    // Skips the four characters of "\QZ\" to test the bare file name.
    EXPECT_TRUE(dos_wild_match("QZ??????", a + 4)) << a;

    // Two X at the end instead of six: no valid template.
    char bad[] = "\\QZ\\QZXX";
    EXPECT_EQ(dos_mktemp(bad), nullptr);
    char nodir[] = "\\NODIR\\QZXXXXXX";
    EXPECT_EQ(dos_mktemp(nodir), nullptr);
}

TEST_F(DosPath, StartsInTheDosDirectoryOfTheHostWorkingDirectory) {
    MakeDir("c/QZ/long folder name");
    char old[4096];
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end.
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    struct Case {
        const char* host_cwd;
        const char* dos_cwd;
    } cases[] = {
        {"c/QZ/FRM", "QZ\\FRM"},
        {"c", ""},
        {"c/QZ/long folder name", ""},  // no DOS name for it: the root
        {"d", ""},                      // outside the current drive
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chdir((root + "/" + c.host_cwd).c_str()), 0);
        // dos_init looks at the working directory, so it has to run after the chdir. The full path
        // finds the table from wherever the case has moved to.
        ASSERT_EQ(dos_init((root + "/qz-drives.conf").c_str()), 0);
        std::string dir;
        ASSERT_EQ(dos_getcwd(0, dir), 0);
        EXPECT_EQ(dir, c.dos_cwd) << c.host_cwd;
    }
    ASSERT_EQ(chdir(old), 0);
}

TEST_F(DosPath, DirectoriesAreNoFiles) {
    // A link that leads nowhere is a name in its folder, but no folder to go through.
    ASSERT_EQ(symlink("nowhere", (root + "/c/QZ/GONE").c_str()), 0);
    // The dangling link gives two errors: ENOTDIR when a path goes through it, ENOENT when it is
    // opened itself.
    struct Case {
        const char* dos;
        int err;
    } cases[] = {
        {"C:\\QZ\\FRM", EACCES}, {"c:\\qz\\Frm", EACCES},  // found by its name in another case
        {"C:\\", EACCES},        {"C:\\QZ\\GONE\\X.TXT", ENOTDIR}, {"C:\\QZ\\GONE", ENOENT},
    };
    for (const Case& c : cases) {
        errno = 0;
        EXPECT_EQ(dos_fopen(c.dos, "r"), nullptr) << c.dos;
        EXPECT_EQ(errno, c.err) << c.dos;
    }
    EXPECT_EQ(dos_fopen("C:\\QZ\\FRM", "w"), nullptr);
    EXPECT_EQ(errno, EACCES);
    // Opening by handle refuses a folder too, even just for reading.
    EXPECT_EQ(dos_open("C:\\QZ", dos_o_rdonly), -1);
    EXPECT_EQ(errno, EACCES);
}

TEST(DosDefaultTable, WithoutATableDriveCIsTheCurrentHostDirectory) {
    const std::string tmpl = MakeTestTempDir("qz_dos_cwd_");
    ASSERT_FALSE(tmpl.empty());
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(tmpl.c_str()), 0);
    // A table named in the environment would be loaded in place of the default drive.
    unsetenv("QZ_DRIVES");
    EXPECT_EQ(dos_init(), 0) << dos_last_error();
    EXPECT_EQ(dos_getdrive(), 2);
    // The file does not exist, so its name is made upper case; asking for the path creates
    // nothing.
    EXPECT_EQ(dos_host_path("qz_size.dat"), tmpl + "/QZ_SIZE.DAT");
    // Leaves the temporary folder before removing it; rmdir works only because the folder is still
    // empty.
    ASSERT_EQ(chdir(old), 0);
    rmdir(tmpl.c_str());
}

}  // namespace
