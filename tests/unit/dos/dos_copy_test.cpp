// Copying between handles inside the host, and replacing a file whose storage is released
// after the call.
#include "dos_test_support.h"

#include "dos/dos.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <thread>

namespace {

class DosCopy : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        MakeDir("c/QZ");
        ASSERT_EQ(Init("C: c\n"), 0) << dos_last_error();
    }
};

// Bytes that differ from place to place, so a piece copied twice or left out shows.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + i / 4093) & 0xFF);
    return s;
}

TEST_F(DosCopy, CopiesTheRestOfAFileFromWhereItsHandleStands) {
    // Sizes around the pieces of the copy (4 MiB), an empty file, and a start inside the file.
    struct Case {
        size_t size;
        long from;
    } cases[] = {
        {0, 0},        {1, 0},          {150000, 0}, {(4u << 20) - 1, 0}, {(4u << 20) + 1, 0},
        {9u << 20, 0}, {150000, 60000},
    };
    for (const Case& c : cases) {
        const std::string data = Pattern(c.size);
        Put("c/QZ/SRC.BIN", data);
        int in = dos_open("C:\\QZ\\SRC.BIN", dos_o_rdonly | dos_o_binary);
        int out =
            dos_open("C:\\QZ\\DST.BIN", dos_o_wronly | dos_o_creat | dos_o_trunc | dos_o_binary);
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        ASSERT_EQ(dos_lseek(in, c.from, SEEK_SET), c.from);
        EXPECT_EQ(dos_copy_data(in, out), long(c.size) - c.from) << c.size;
        EXPECT_EQ(dos_commit(out), 0);
        dos_close(in);
        dos_close(out);
        EXPECT_TRUE(Get("c/QZ/DST.BIN") == data.substr(size_t(c.from))) << c.size;
    }
}

TEST_F(DosCopy, CopiesThroughABufferWhereTheHostCannotCopyItself) {
    // A pipe is no file the host copies into another by itself: the copy takes another way.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string data = Pattern(200000);
    std::thread writer([&] {
        for (size_t at = 0; at < data.size();) {
            ssize_t w = write(fds[1], data.data() + at, data.size() - at);
            if (w <= 0) break;
            at += size_t(w);
        }
        close(fds[1]);
    });
    int out = dos_open("C:\\QZ\\DST.BIN", dos_o_wronly | dos_o_creat | dos_o_trunc | dos_o_binary);
    ASSERT_GE(out, 0);
    EXPECT_EQ(dos_copy_data(fds[0], out), long(data.size()));
    writer.join();
    close(fds[0]);
    dos_close(out);
    EXPECT_TRUE(Get("c/QZ/DST.BIN") == data);
}

TEST_F(DosCopy, AFailedCopyIsReported) {
    Put("c/QZ/SRC.BIN", "data");
    int in = dos_open("C:\\QZ\\SRC.BIN", dos_o_rdonly | dos_o_binary);
    int out =
        dos_open("C:\\QZ\\DST.BIN", dos_o_rdonly | dos_o_creat | dos_o_binary);  // not for writing
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    errno = 0;
    EXPECT_EQ(dos_copy_data(in, out), -1);
    EXPECT_NE(errno, 0);
    dos_close(in);
    dos_close(out);
}

TEST_F(DosCopy, AReplacedFileStaysWholeForAHandleOnItAndTheNewOneTakesItsName) {
    const std::string old_data = Pattern(300000), new_data = "new";
    Put("c/QZ/CACHE.FIL", old_data);
    Put("c/QZ/CACHE000.NEW", new_data);
    int reader = dos_open("C:\\QZ\\CACHE.FIL", dos_o_rdonly | dos_o_binary);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(dos_replace("C:\\QZ\\CACHE000.NEW", "c:\\qz\\cache.fil"), 0) << dos_last_error();
    EXPECT_EQ(Get("c/QZ/CACHE.FIL"), new_data);
    EXPECT_FALSE(HostExists("c/QZ/CACHE000.NEW"));
    std::string seen(old_data.size() + 1, '\0');
    EXPECT_EQ(dos_read(reader, seen.data(), seen.size()), long(old_data.size()));
    seen.resize(old_data.size());
    EXPECT_TRUE(seen == old_data);
    dos_close(reader);
    // A name that is not there yet is made; a missing source fails and changes nothing.
    Put("c/QZ/A.NEW", "a");
    EXPECT_EQ(dos_replace("C:\\QZ\\A.NEW", "C:\\QZ\\B.FIL"), 0);
    EXPECT_EQ(Get("c/QZ/B.FIL"), "a");
    EXPECT_EQ(dos_replace("C:\\QZ\\NONE.NEW", "C:\\QZ\\CACHE.FIL"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(Get("c/QZ/CACHE.FIL"), new_data);
}

}  // namespace
