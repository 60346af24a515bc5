// The batch-flag store in memory and in its temporary file.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/dos.h"
#include "fgl/value_stack.h"
#include "front/batch_flags.h"
#include "unit/screen/screen_fixture.h"

namespace fs = std::filesystem;

namespace {

// C: is a temporary folder with \QZ and \CACHE; free= sets what the drive reports.
class BatchFlags : public ScreenTest {
protected:
    fs::path root;
    void SetUp() override {
        ScreenTest::SetUp();
        root = fs::temp_directory_path() /
               ("qz_batch_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "QZ");
        fs::create_directories(root / "CACHE");
        UseDrive("");
        unsetenv("QZ_CACHE");
        unsetenv("QZ_D");
        batch_flags = BatchFlagStore{};
    }
    void TearDown() override {
        BatchFlagsFree();
        batch_flags = BatchFlagStore{};
        unsetenv("QZ_CACHE");
        unsetenv("QZ_D");
        dos_init(nullptr);
        fs::remove_all(root);
        ScreenTest::TearDown();
    }
    void UseDrive(const std::string& options) {
        std::ofstream(root / "drives.conf", std::ios::trunc)
            << "C: " << root.string() << " " << options << "\n";
        ASSERT_EQ(dos_init((root / "drives.conf").c_str()), 0) << dos_last_error();
    }
    void ForceFile() { batch_flags.block_limit = 0; }
    static std::vector<fs::path> FilesIn(const fs::path& dir) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
        return files;
    }
    // The 4GL calls.
    static int16_t Create(int32_t n) {
        vs_reset();
        vs_push_c_long(n);
        EXPECT_EQ(CreateBatchFlags(1), 1);
        return vs_pop_short();
    }
    static std::string Get(int32_t hit) {
        vs_reset();
        vs_push_c_long(hit);
        EXPECT_EQ(GetBatchFlag(1), 1);
        char mark[3];
        vs_pop_char(mark, sizeof mark);
        return mark;
    }
    static void Set(const char* flag, int32_t hit) {
        vs_reset();
        vs_push_c_string(flag);
        vs_push_c_long(hit);
        EXPECT_EQ(SetBatchFlag(2), 0);
        EXPECT_EQ(vs_depth(), 0);
    }
};

TEST_F(BatchFlags, FileHoldsWholeBlocksOfBlanks) {
    struct {
        int32_t hits;
        uintmax_t bytes;
    } cases[] = {{999, 1000}, {1000, 2000}, {1, 1000}};
    ForceFile();
    for (const auto& c : cases) {
        ASSERT_EQ(Create(c.hits), 1) << c.hits;
        ASSERT_EQ(batch_flags.kind, BatchStoreKind::file);
        std::vector<fs::path> files = FilesIn(root / "QZ");
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].filename().string().substr(0, 2), "QZ");
        EXPECT_EQ(files[0].filename().string().size(), 8u);
        EXPECT_EQ(fs::file_size(files[0]), c.bytes) << c.hits;
        std::ifstream in(files[0], std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content.find_first_not_of(' '), std::string::npos);
        FreeBatchFlags(0);
        EXPECT_TRUE(FilesIn(root / "QZ").empty()) << "the file is removed when the list ends";
    }
}

TEST_F(BatchFlags, MarksReadBackFromEitherStore) {
    for (bool file : {false, true}) {
        SCOPED_TRACE(file ? "file" : "memory");
        batch_flags.block_limit = file ? 0 : kBatchBlockLimit;
        const int32_t n = 1500;
        ASSERT_EQ(Create(n), 1);
        EXPECT_EQ(batch_flags.kind, file ? BatchStoreKind::file : BatchStoreKind::memory);
        // Hits count from 1, so 1 and 1500 are the two ends of the list. Hit 700 is marked and
        // cleared again, and hit 2 shows that a mark does not spill onto its neighbour.
        Set("B", 1);
        Set("B", n);
        Set("B", 700);
        Set(" ", 700);
        EXPECT_EQ(Get(1), "B ");
        EXPECT_EQ(Get(n), "B ");
        EXPECT_EQ(Get(2), "  ");
        EXPECT_EQ(Get(700), "  ");
        FreeBatchFlags(0);
    }
}

// The file is read a part at a time: a mark set after its part was read, marks on both
// sides of a part's end, and a new list's blank file all read back as they are.
TEST_F(BatchFlags, FileMarksReadBackAsSetAcrossItsParts) {
    ForceFile();
    const int32_t n = 3 * int32_t(kBatchFilePart);
    ASSERT_EQ(Create(n), 1);
    struct Step {
        const char* set;
        int32_t hit;
        const char* get;
    } steps[] = {
        {nullptr, 1, "  "},   {"B", 2, nullptr},      {nullptr, 2, "B "},    {"B", 4096, nullptr},
        {"B", 4097, nullptr}, {nullptr, 4096, "B "},  {nullptr, 4097, "B "}, {nullptr, 2, "B "},
        {" ", 4097, nullptr}, {nullptr, 4097, "  "},  {nullptr, n, "  "},    {"B", n, nullptr},
        {nullptr, n, "B "},   {nullptr, n + 1, "  "},
    };
    for (const Step& st : steps) {
        if (st.set) Set(st.set, st.hit);
        if (st.get) {
            EXPECT_EQ(Get(st.hit), st.get) << "hit " << st.hit;
        }
    }
    FreeBatchFlags(0);
    ASSERT_EQ(Create(n), 1);
    EXPECT_EQ(Get(2), "  ") << "a new list starts blank";
    EXPECT_EQ(Get(4096), "  ");
    FreeBatchFlags(0);
}

TEST_F(BatchFlags, StoreAfterFileStoreUsesMemoryAgain) {
    ForceFile();
    ASSERT_EQ(Create(10), 1);
    Set("B", 3);
    FreeBatchFlags(0);
    // Freeing the list does not restore the limit, so the test must do it before memory can be
    // chosen again.
    batch_flags.block_limit = kBatchBlockLimit;
    ASSERT_EQ(Create(10), 1);
    EXPECT_EQ(batch_flags.kind, BatchStoreKind::memory);
    EXPECT_EQ(Get(3), "  ");
    Set("B", 4);
    // Hit 4 is at index 3, since hits count from 1 and the array from 0.
    EXPECT_EQ(batch_flags.batch_flags_mem[3], 'B');
    EXPECT_TRUE(FilesIn(root / "QZ").empty());
}

// The limit is left at its default here, so the count alone decides: 65511 is the longest list
// kept in memory.
TEST_F(BatchFlags, LargeListsAlwaysUseFile) {
    ASSERT_EQ(Create(65512), 1);
    EXPECT_EQ(batch_flags.kind, BatchStoreKind::file);
    FreeBatchFlags(0);
    ASSERT_EQ(Create(65511), 1);
    EXPECT_EQ(batch_flags.kind, BatchStoreKind::memory);
}

TEST_F(BatchFlags, FreeSpaceLimitIsInclusive) {
    struct {
        const char* free;
        int16_t ok;
    } cases[] = {{"free=2000", 1}, {"free=1999", 0}, {"free=0", 0}};
    for (const auto& c : cases) {
        UseDrive(c.free);
        ForceFile();
        EXPECT_EQ(Create(1000), c.ok) << c.free;
        // A store that failed leaves no file behind.
        if (!c.ok) {
            EXPECT_TRUE(FilesIn(root / "QZ").empty()) << c.free;
        }
        BatchFlagsFree();
    }
}

// QZ_CACHE wins over QZ_D and is used as the whole directory, with a backslash added only if it
// has none at the end. QZ_D merely puts a drive before \QZ\. An empty QZ_CACHE still counts as set
// and gives the root.
TEST_F(BatchFlags, DirectoryFollowsCacheThenDriveVariable) {
    EXPECT_EQ(BatchFlagsDirectory(), "\\QZ\\");
    setenv("QZ_D", "C", 1);
    EXPECT_EQ(BatchFlagsDirectory(), "C:\\QZ\\");
    setenv("QZ_CACHE", "C:\\CACHE", 1);
    EXPECT_EQ(BatchFlagsDirectory(), "C:\\CACHE\\");
    setenv("QZ_CACHE", "c:\\CACHE\\", 1);
    EXPECT_EQ(BatchFlagsDirectory(), "c:\\CACHE\\");
    setenv("QZ_CACHE", "", 1);
    EXPECT_EQ(BatchFlagsDirectory(), "\\");

    // A lower-case drive letter still finds its drive for the free-space test.
    setenv("QZ_CACHE", "c:\\cache", 1);
    // Five hits need one block, so 1000 free bytes are exactly enough, provided that c: is matched
    // to the drive C:.
    UseDrive("free=1000");
    ForceFile();
    ASSERT_EQ(Create(5), 1);
    EXPECT_EQ(FilesIn(root / "CACHE").size(), 1u);
}

// After a failed create the kind must be none, so that later calls do not take a file for granted.
TEST_F(BatchFlags, MissingDirectoryGivesFalse) {
    setenv("QZ_CACHE", "C:\\NOWHERE", 1);
    ForceFile();
    EXPECT_EQ(Create(5), 0);
    EXPECT_EQ(batch_flags.kind, BatchStoreKind::none);
}

TEST_F(BatchFlags, FailedMarkIsReportedAndNotStored) {
    // Hits just outside the list on either side of it, in either store.
    for (bool file : {false, true}) {
        batch_flags.block_limit = file ? 0 : kBatchBlockLimit;
        ASSERT_EQ(Create(5), 1);
        for (int32_t hit : {6, 0}) {
            SCOPED_TRACE(std::string(file ? "file" : "memory") + ", hit " + std::to_string(hit));
            display.screens.clear();
            display.keys.push_back(Ascii(' '));
            Set("B", hit);
            ASSERT_EQ(display.screens.size(), 1u);  // the message waited for its key
            std::string shown;
            for (int row = 1; row <= 25; ++row) shown += RowTextIn(display.screens[0], row);
            EXPECT_NE(shown.find("Batching is not working correctly."), std::string::npos);
            EXPECT_EQ(Get(hit), "  ");
        }
        EXPECT_EQ(Get(1), "  ");
        EXPECT_EQ(Get(5), "  ");
        FreeBatchFlags(0);
    }
}

}  // namespace
