// The local cache of a multi-user installation: first and second views, the cache entry's
// file and disk, the free-space test, the copy that fails part-way and long cache folders.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "dos/dos.h"
#include "program/qzglobal.h"
#include "screen/copy_file.h"
#include "screen/service_state.h"
#include "sql/sql.h"
#include "unit/child_processes.h"
#include "viewer/container_reader.h"
#include "viewer/disk_location.h"
#include "viewer/local_cache.h"
#include "viewer/viewer_state.h"
#include "viewer_fixture.h"

namespace fs = std::filesystem;

namespace {

// Counted by both replacement copy functions, which are plain functions and cannot reach the
// fixture; SetUp sets it back to 0.
int copies = 0;
// Row 12 as it stood when the copy began, to show that the mount message is up while copying.
std::string row_during_copy;

// The real copy still runs, so the tests can compare CACHE.FIL with its source.
int16_t CountingCopy(const char* source, const char* destination) {
    ++copies;
    row_during_copy = RowText(12);
    return CopyFile(source, destination);
}

// Copies half of the file, then fails as a read error would.
int16_t HalfCopy(const char* source, const char* destination) {
    ++copies;
    std::string host_src = dos_host_path(source), host_dst = dos_host_path(destination);
    std::error_code ec;
    auto size = fs::file_size(host_src, ec);
    fs::copy_file(host_src, host_dst, fs::copy_options::overwrite_existing, ec);
    fs::resize_file(host_dst, size / 2, ec);
    // This code comes back in brackets in the message checked below, "failed during copy (5)".
    return 5;
}

class LocalCacheTest : public ViewerTest {
protected:
    static void SetUpTestSuite() { BuildArchive("qz_cache_", 1); }
    static void TearDownTestSuite() { RemoveSuiteFolder(); }
    void SetUp() override {
        ViewerTest::SetUp();
        for (const char* f : {"CACHE.FIL", "CACHE.DIR", "CACHE.NEW", "CACHE.DNW"})
            fs::remove(Path(std::string("c/QZ/") + f));
        setenv("QZ_CACHE", "C:\\QZ", 1);
        copies = 0;
        row_during_copy.clear();
        local_cache.copy_file = CountingCopy;
    }
    // Finds the disk and opens the document; true when it opened.
    bool View(const char* label, const char* path, const char* jukebox = "0") {
        SetDocument(label, path, 1, 1, jukebox);
        service_state.abort_flag = 0;
        display.keys.push_back(Ascii(' '));  // for a message box, if one comes
        CheckOpticalDisk();
        OpenODFile();
        bool opened = viewer_doc.doc_fp != nullptr;
        CloseDocFile();
        return opened && service_state.abort_flag == 0;
    }
    // The archive's drive table with one line changed.
    void ChangeDrive(const std::string& line, const std::string& replacement) {
        std::string table = ReadFile("qz-drives.conf");
        table.replace(table.find(line), line.size(), replacement);
        UseDriveTable(table, "changed-drives.conf", false);
    }
    std::string CacheDir() { return ReadFile("c/QZ/CACHE.DIR"); }
    std::string CacheFil() { return ReadFile("c/QZ/CACHE.FIL"); }
};

TEST_F(LocalCacheTest, FirstViewCopiesAndTheSecondUsesTheCopy) {
    ASSERT_TRUE(View("ARCH0003VOL", "\\REPORT\\JUL92.ODT", "J"));
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(row_during_copy.substr(11, 55),
              "Please wait, mounting disk <ARCH0003VOL> in jukebox <J>");
    EXPECT_STREQ(qz_doc.doc_path, "C:\\QZ\\CACHE.FIL");
    EXPECT_EQ(CacheDir(), "J:\\ARCH0003.VOL\\REPORT\\JUL92.ODT\r\nARCH0003VOL\r\n");
    EXPECT_EQ(CacheFil(), ReadFile("j/ARCH0003.VOL/REPORT/JUL92.ODT"));

    // The second view opens the copy: nothing is copied and no mount message shows.
    ASSERT_TRUE(View("ARCH0003VOL", "\\REPORT\\JUL92.ODT", "J"));
    EXPECT_EQ(copies, 1);
    EXPECT_STREQ(qz_doc.doc_path, "C:\\QZ\\CACHE.FIL");

    // Another document takes the entry's place.
    ASSERT_TRUE(View("ARCH0001VOL", "\\REPORT\\JAN92.ODT"));
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(CacheDir(), "D:\\REPORT\\JAN92.ODT\r\nARCH0001VOL\r\n");
    EXPECT_EQ(CacheFil(), ReadFile("d/REPORT/JAN92.ODT"));
    EXPECT_TRUE(display.screens.empty());
    EXPECT_FALSE(fs::exists(Path("c/QZ/CACHE.NEW")));
}

TEST_F(LocalCacheTest, EntriesThatDoNotHoldTheDocumentAreCopiedAgain) {
    const struct {
        const char* what;
        std::string dir;
        bool keep_fil;
    } cases[] = {
        {"an empty CACHE.DIR", "", true},
        {"the path of another document", "D:\\REPORT\\FEB92.ODT\r\nARCH0001VOL\r\n", true},
        {"an entry written without its disk", "D:\\REPORT\\JAN92.ODT\r\n", true},
        {"the same path from another disk", "D:\\REPORT\\JAN92.ODT\r\nARCH0002VOL\r\n", true},
        {"an entry whose CACHE.FIL has gone", "D:\\REPORT\\JAN92.ODT\r\nARCH0001VOL\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("c/QZ/CACHE.DIR", c.dir);
        if (c.keep_fil)
            WriteFile("c/QZ/CACHE.FIL", "stale");
        else
            fs::remove(Path("c/QZ/CACHE.FIL"));
        copies = 0;
        ASSERT_TRUE(View("ARCH0001VOL", "\\REPORT\\JAN92.ODT"));
        EXPECT_EQ(copies, 1);
        EXPECT_EQ(CacheFil(), ReadFile("d/REPORT/JAN92.ODT"));
        EXPECT_EQ(CacheDir(), "D:\\REPORT\\JAN92.ODT\r\nARCH0001VOL\r\n");
    }
}

TEST_F(LocalCacheTest, AnotherDiskInTheSameDriveIsCopiedAgain) {
    ASSERT_TRUE(View("ARCH2", "\\REPORT\\MAY92.ODT"));
    // The disk in E: is changed for one with the same folders but other documents.
    WriteFile("e5/REPORT/MAY92.ODT", "other disk\f\n");
    // Path and drive letter stay the same; the label alone tells the two documents apart.
    ChangeDrive("E: e label=ARCH2", "E: e5 label=ARCH5");
    ASSERT_TRUE(View("ARCH5", "\\REPORT\\MAY92.ODT"));
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(CacheFil(), "other disk\f\n");
    EXPECT_EQ(CacheDir(), "E:\\REPORT\\MAY92.ODT\r\nARCH5\r\n");
}

TEST_F(LocalCacheTest, FreeSpaceOfTheCacheDrive) {
    const auto size = fs::file_size(Path("d/REPORT/JAN92.ODT"));
    const std::string too_large =
        "D:\\REPORT\\JAN92.ODT: File too large to copy --> Func(OpenODFile)";
    const struct {
        const char* what;
        std::string free;
        const char* cache;
        bool copied;
    } cases[] = {
        {"exactly the file's size", std::to_string(size), "C:\\QZ", true},
        {"one byte less", std::to_string(size - 1), "C:\\QZ", false},
        {"a folder without drive: the current drive's space", std::to_string(size - 1), "\\QZ",
         false},
        {"a folder without drive on a roomy drive", "100000000", "\\QZ", true},
        {"a lower-case drive letter", "100000000", "c:\\qz", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeDrive("C: c\n", "C: c free=" + c.free + "\n");
        setenv("QZ_CACHE", c.cache, 1);
        fs::remove(Path("c/QZ/CACHE.DIR"));
        size_t shots = display.screens.size();
        EXPECT_EQ(View("ARCH0001VOL", "\\REPORT\\JAN92.ODT"), c.copied);
        if (!c.copied) {
            EXPECT_EQ(std::string(service_state.msg_line1), too_large);
            EXPECT_NE(ScreenText(shots).find("Contact the System Administrator."),
                      std::string::npos);
        }
    }
}

TEST_F(LocalCacheTest, CopyThatFailsPartWayLeavesTheOldEntry) {
    ASSERT_TRUE(View("ARCH0001VOL", "\\REPORT\\JAN92.ODT"));
    const std::string old_dir = CacheDir(), old_fil = CacheFil();
    local_cache.copy_file = HalfCopy;
    EXPECT_FALSE(View("ARCH0001VOL", "\\REPORT\\FEB92.ODT"));
    EXPECT_STREQ(service_state.msg_line1,
                 "QZ_CACHE file C:\\QZ\\CACHE.FIL failed during copy (5) --> Func(OpenODFile)");
    EXPECT_EQ(CacheDir(), old_dir);
    EXPECT_EQ(CacheFil(), old_fil);
    EXPECT_FALSE(fs::exists(Path("c/QZ/CACHE.NEW")));
    // The next view of that document copies it; nothing half-copied is ever opened.
    local_cache.copy_file = CountingCopy;
    copies = 0;
    ASSERT_TRUE(View("ARCH0001VOL", "\\REPORT\\FEB92.ODT"));
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(CacheFil(), ReadFile("d/REPORT/FEB92.ODT"));
}

TEST_F(LocalCacheTest, WhatAProgramEndedDuringItsCopyLeavesIsNeverTakenForADocument) {
    // The states a program leaves when it ends at each step after its copy of FEB92 while
    // CACHE.FIL held JAN92: the old entry moved aside, the new entry written aside, the copy
    // in CACHE.FIL's place. None has a CACHE.DIR; the next view of either document copies.
    const std::string jan = ReadFile("d/REPORT/JAN92.ODT"), feb = ReadFile("d/REPORT/FEB92.ODT");
    const std::string jan_entry = "D:\\REPORT\\JAN92.ODT\r\nARCH0001VOL\r\n";
    const std::string feb_entry = "D:\\REPORT\\FEB92.ODT\r\nARCH0001VOL\r\n";
    const struct {
        const char* what;
        std::string aside;
        bool copy_left;
        std::string fil;
    } states[] = {
        {"the old entry moved aside", jan_entry, true, jan},
        {"the new entry written aside", feb_entry, true, jan},
        {"the copy in CACHE.FIL's place", feb_entry, false, feb},
    };
    for (const auto& st : states) {
        for (const char* path : {"\\REPORT\\JAN92.ODT", "\\REPORT\\FEB92.ODT"}) {
            SCOPED_TRACE(std::string(st.what) + ", then a view of " + path);
            fs::remove(Path("c/QZ/CACHE.DIR"));
            WriteFile("c/QZ/CACHE.DNW", st.aside);
            WriteFile("c/QZ/CACHE.FIL", st.fil);
            if (st.copy_left) WriteFile("c/QZ/CACHE000.NEW", feb);
            copies = 0;
            ASSERT_TRUE(View("ARCH0001VOL", path));
            EXPECT_EQ(copies, 1);
            const bool is_jan = std::strstr(path, "JAN") != nullptr;
            EXPECT_TRUE(CacheFil() == (is_jan ? jan : feb));
            EXPECT_EQ(CacheDir(), is_jan ? jan_entry : feb_entry);
            EXPECT_FALSE(fs::exists(Path("c/QZ/CACHE000.NEW")));
        }
    }
}

TEST_F(LocalCacheTest, FailuresOfTheCopy) {
    const struct {
        const char* what;
        const char* cache;
        const char* path;
        std::string message;
    } cases[] = {
        {"a container that is not on the disk", "C:\\QZ", "\\REPORT\\NONE.ODT",
         "D:\\REPORT\\NONE.ODT: File NOT found --> Func(OpenODFile)"},
        {"a cache folder that does not exist", "C:\\NOCACHE", "\\REPORT\\JAN92.ODT",
         "QZ_CACHE file C:\\NOCACHE\\CACHE.FIL failed during copy (2) --> Func(OpenODFile)"},
        {"a cache drive that the drive table lacks", "Z:\\NOPE", "\\REPORT\\JAN92.ODT",
         "QZ_CACHE drive Z: is missing or not ready --> Func(OpenODFile)"},
        {"a cache drive that is not ready", "Y:\\QZ", "\\REPORT\\JAN92.ODT",
         "QZ_CACHE drive Y: is missing or not ready --> Func(OpenODFile)"},
    };
    UseDriveTable("Y: y-without-its-disk\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("QZ_CACHE", c.cache, 1);
        EXPECT_FALSE(View("ARCH0001VOL", c.path));
        EXPECT_EQ(std::string(service_state.msg_line1), c.message);
        EXPECT_EQ(viewer_doc.doc_fp, nullptr);
        EXPECT_EQ(service_state.drive_error, 0);
    }
}

TEST_F(LocalCacheTest, CacheFoldersOfUpTo55CharactersWork) {
    // 55 characters: the stream opens the whole CACHE.FIL path; doc_path keeps what fits.
    const std::string folder = "C:\\" + std::string(52, 'Q');
    fs::create_directories(Path("c/" + std::string(52, 'Q')));
    setenv("QZ_CACHE", folder.c_str(), 1);
    ASSERT_TRUE(View("ARCH0001VOL", "\\REPORT\\JAN92.ODT"));
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(std::string(qz_doc.doc_path), (folder + "\\CACHE.FIL").substr(0, 64));
    EXPECT_EQ(ReadFile("c/" + std::string(52, 'Q') + "/CACHE.FIL"), ReadFile("d/REPORT/JAN92.ODT"));
    ASSERT_TRUE(View("ARCH0001VOL", "\\REPORT\\JAN92.ODT"));
    EXPECT_EQ(copies, 1);

    // A longer one is refused; one that makes a message of more than 100 characters is cut.
    for (size_t n : {56u, 95u}) {
        SCOPED_TRACE(n);
        std::string longer = "C:\\" + std::string(n - 3, 'Q');
        setenv("QZ_CACHE", longer.c_str(), 1);
        size_t shots = display.screens.size();
        EXPECT_FALSE(View("ARCH0001VOL", "\\REPORT\\JAN92.ODT"));
        std::string expected = longer + "\\CACHE.FIL: Path too long --> Func(OpenODFile)";
        EXPECT_EQ(std::string(service_state.msg_line1), expected.substr(0, 100));
        EXPECT_EQ(display.screens.size(), shots + 1);
        EXPECT_EQ(copies, 1);
    }
}

// Two programs view two large documents through the one cache at the same moment, round
// after round, with the real copy: each copy is made under a name of its own while the other
// program waits at the cache folder's lock, so each program reads its own document, whole,
// and never gets an error.
TEST_F(LocalCacheTest, TwoProgramsAtOnceEachReadTheirOwnDocument) {
    local_cache.copy_file = nullptr;
    const size_t kBytes = 6 << 20;
    for (char which : {'A', 'B'}) {
        std::string bytes;
        bytes.reserve(kBytes + 100);
        bytes += std::string("FIRST LINE OF ") + which + "\r\n";
        while (bytes.size() < kBytes) bytes += std::string(77, which) + "\r\n";
        bytes += std::string("LAST LINE OF ") + which + "\r\n";
        WriteFile(std::string("d/BIG/") + which + ".ODT", bytes);
    }
    sql_close_database();
    auto program = [&](int id) {
        if (sql_execute_text(" database tarvello") != 0) return 10;
        const char which = id == 1 ? 'A' : 'B';
        const std::string path = std::string("\\BIG\\") + which + ".ODT";
        const std::string want = ReadFile(std::string("d/BIG/") + which + ".ODT");
        for (int round = 0; round < 12; ++round) {
            SetDocument("ARCH0001VOL", path.c_str(), 1, 1);
            service_state.abort_flag = 0;
            display.keys.push_back(Ascii(' '));
            CheckOpticalDisk();
            OpenODFile();
            if (!viewer_doc.doc_fp || service_state.abort_flag) return 20 + round;
            std::string got(want.size() + 1, '\0');
            got.resize(std::fread(got.data(), 1, got.size(), viewer_doc.doc_fp));
            CloseDocFile();
            if (got != want) return 50 + round;
        }
        return 0;
    };
    RunInProcesses({1, 2}, program);
    ASSERT_EQ(sql_execute_text(" database tarvello"), 0);
    // Whatever came last, the entry names the file the cache holds, and no copy is left.
    const std::string dir = CacheDir();
    ASSERT_FALSE(dir.empty());
    const char which = dir.find("\\BIG\\A.ODT") != std::string::npos ? 'A' : 'B';
    EXPECT_EQ(CacheFil(), ReadFile(std::string("d/BIG/") + which + ".ODT"));
    for (const auto& e : fs::directory_iterator(Path("c/QZ")))
        EXPECT_NE(e.path().extension(), ".NEW") << e.path();
}

}  // namespace
