// The drive table: its settings, relative folders, and clear errors for bad lines.
#include "dos_test_support.h"

#include "dos/dos.h"

#include <cstdlib>

namespace {

using DosDriveTable = DosTest;

TEST_F(DosDriveTable, MalformedLinesNameTheFileAndLine) {
    struct Case {
        const char* table;
        int line;
        const char* says;
    } cases[] = {
        {"C: c\nCC: x\n", 2, "CC:"},
        {"C: c\nC: d\n", 2, "already defined"},
        {"C:\n", 1, "host directory"},
        {"# archive\nC: c colour=red\n", 2, "colour=red"},
        {"C: c label=TWELVECHARSX\n", 1, "label"},
        {"C: c label=A*B\n", 1, "label"},
        {"C: c label=\n", 1, "label"},
        {"C: c free=12k\n", 1, "free="},
        {"C: c free=\n", 1, "free="},
        {"C: c notready=yes\n", 1, "notready=yes"},
        {"C: \"c\n", 1, "quote"},
        {"LPT1\n", 1, "LPT1"},
        {"LPT1 a b\n", 1, "LPT1"},
        {"LPT1 |\n", 1, "command"},
        {"LPT1 a\nlpt1 b\n", 2, "already mapped"},
        {"LPT9 x\n", 1, "LPT9"},
        {"current=CD\n", 1, "current="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Init(c.table), -1) << c.table;
        std::string msg = dos_last_error();
        EXPECT_NE(msg.find("qz-drives.conf line " + std::to_string(c.line)), std::string::npos)
            << msg;
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
    EXPECT_EQ(Init("C: c\ncurrent=E\n"), -1);
    EXPECT_NE(std::string(dos_last_error()).find("E:"), std::string::npos);
    EXPECT_EQ(dos_init((root + "/none.conf").c_str()), -1);
    EXPECT_NE(std::string(dos_last_error()).find("none.conf"), std::string::npos);
    // A folder named as the table is no empty table.
    MakeDir("tables");
    EXPECT_EQ(dos_init((root + "/tables").c_str()), -1);
    EXPECT_NE(std::string(dos_last_error()).find("tables: Is a directory"), std::string::npos)
        << dos_last_error();
}

TEST_F(DosDriveTable, RelativeFoldersAreTakenFromTheTablesFolder) {
    Put("archive/qz-drives.conf",
        "# the demo archive\n"
        "  C:  system   # comment after a drive\n"
        "D: \"disk one\" label=\"ARCH 1\" free=2048\n"
        "E: " +
            root +
            "/abs notready\n"
            "current=d:\n");
    Put("archive/system/QZ/VERS.DAT", "v");
    Put("archive/disk one/X.TXT", "x");
    MakeDir("abs");
    // Read from another working directory: the table's folder decides.
    ASSERT_EQ(dos_init((root + "/archive/qz-drives.conf").c_str()), 0) << dos_last_error();
    EXPECT_EQ(dos_getdrive(), 3);
    EXPECT_EQ(dos_host_path("X.TXT"), root + "/archive/disk one/X.TXT");
    EXPECT_EQ(dos_host_path("C:\\QZ\\VERS.DAT"), root + "/archive/system/QZ/VERS.DAT");
    dos_ffblk f;
    ASSERT_EQ(dos_findfirst("D:*.*", &f, dos_a_label), 0);
    EXPECT_STREQ(f.name, "ARCH 1");
}

TEST_F(DosDriveTable, QzDrivesNamesTheTable) {
    Put("t/other.conf", "K: k\n");
    MakeDir("t/k");
    setenv("QZ_DRIVES", (root + "/t/other.conf").c_str(), 1);
    EXPECT_EQ(dos_init(), 0) << dos_last_error();
    unsetenv("QZ_DRIVES");
    EXPECT_EQ(dos_getdrive(), 10);  // no C: in the table: the first drive it has
    EXPECT_EQ(dos_host_path("K:\\A"), root + "/t/k/A");
}

TEST_F(DosDriveTable, FreeSpaceFromTheTableOrTheHost) {
    MakeDir("c");
    MakeDir("d");
    ASSERT_EQ(
        Init("C: c\nD: d free=1000\nE: d free=2048000\nF: d free=999999999999\nG: d free=0\n"), 0);
    struct Case {
        int drive;
        uint64_t bytes;
    } cases[] = {
        {4, 1000},  // exactly what the table says, even when it is no cluster multiple
        {5, 2048000},
        {6, 0xFFFFF000ull},  // more than 32 bits can carry: the most that fits
        {7, 0},
    };
    for (const Case& c : cases) {
        dos_dfree df{};
        ASSERT_EQ(dos_getdfree(c.drive, &df), 0) << c.drive;
        uint32_t product = df.avail_clusters * df.sectors_per_cluster * df.bytes_per_sector;
        EXPECT_EQ(product, c.bytes) << c.drive;
        EXPECT_GE(df.total_clusters, df.avail_clusters);
    }
    dos_dfree df{};
    ASSERT_EQ(dos_getdfree(0, &df), 0);  // the current drive, from the host
    EXPECT_GT(uint64_t(df.total_clusters) * df.sectors_per_cluster * df.bytes_per_sector, 0u);
    EXPECT_EQ(dos_getdfree(9, &df), -1);  // I: is not in the table
}

}  // namespace
