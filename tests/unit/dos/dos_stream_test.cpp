// DOS text and binary streams, and the printer devices of the drive table.
#include "dos_test_support.h"

#include "dos/dos.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

class DosStream : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        MakeDir("c");
        // A printer program that adds what it is fed to the file named by its argument.
        Put("collect", "#!/bin/sh\ncat >> \"$1\"\n");
        chmod((root + "/collect").c_str(), 0755);
        ASSERT_EQ(Init("C: c\n"
                       "LPT1 out/lpt1.txt\n"
                       "LPT2 |" +
                       root + "/collect \"" + root +
                       "/out/lpt 2.txt\"\n"
                       "COM1 |false\n"
                       "COM2 |" +
                       root + "/collect " + root + "/out/com2;touch " + root +
                       "/out/hacked\n"
                       "COM3 |no-such-printer-program\n"),
                  0)
            << dos_last_error();
        MakeDir("out");
    }
    std::string ReadAll(const char* name, const char* mode) {
        FILE* f = dos_fopen(name, mode);
        EXPECT_NE(f, nullptr) << name << ": " << dos_last_error();
        if (!f) return "";
        std::string s;
        int c;
        while ((c = fgetc(f)) != EOF) s += char(c);
        fclose(f);
        return s;
    }
};

TEST_F(DosStream, TextReadTranslatesLineEndsAndStopsAtByte26) {
    struct Case {
        std::string disk, text;
    } cases[] = {
        {"A\r\nB\r\n", "A\nB\n"},
        {"A\nB", "A\nB"},      // a bare LF stays
        {"A\rB\r", "A\rB\r"},  // a CR without LF stays
        {"A\r\r\nB", "A\r\nB"},
        {"A\r\nB\x1a"
         "C\r\n",
         "A\nB"},  // byte 26 ends the file
        {"\x1a", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        Put("c/T.TXT", c.disk);
        EXPECT_EQ(ReadAll("C:\\T.TXT", "r"), c.text) << c.disk;
        EXPECT_EQ(ReadAll("C:\\T.TXT", "rb"), c.disk);  // binary: untouched
    }
}

TEST_F(DosStream, TextWriteTurnsLineFeedsIntoCrLf) {
    FILE* f = dos_fopen("C:\\OUT.TXT", "w");
    ASSERT_NE(f, nullptr) << dos_last_error();
    fprintf(f, "%s\n", "line one");
    fprintf(f, "%s\r", "setup");  // an explicit CR stays one CR
    fprintf(f, "%c\r", 12);
    EXPECT_EQ(fclose(f), 0);
    EXPECT_EQ(Get("c/OUT.TXT"), "line one\r\nsetup\r\f\r");

    f = dos_fopen("C:\\OUT.TXT", "a");
    ASSERT_NE(f, nullptr);
    fputs("more\n", f);
    fclose(f);
    EXPECT_EQ(Get("c/OUT.TXT"), "line one\r\nsetup\r\f\rmore\r\n");

    f = dos_fopen("C:\\BIN.DAT", "wb+");
    ASSERT_NE(f, nullptr);
    fputs("a\nb\x1a", f);
    fclose(f);
    EXPECT_EQ(Get("c/BIN.DAT"), "a\nb\x1a");
}

TEST_F(DosStream, TextPositionsAreFileOffsets) {
    Put("c/LINES.TXT", "ab\r\ncd\r\nef\r\n");
    FILE* f = dos_fopen("C:\\LINES.TXT", "r");
    ASSERT_NE(f, nullptr);
    char line[16];
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "ab\n");
    long second = ftell(f);
    EXPECT_EQ(second, 4);
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "cd\n");
    ASSERT_EQ(fseek(f, second, SEEK_SET), 0);
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "cd\n");
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "ef\n");
    EXPECT_EQ(fgets(line, sizeof line, f), nullptr);
    EXPECT_TRUE(feof(f));
    fclose(f);

    // After the end mark a seek back reads the text again.
    Put("c/Z.TXT", "x\x1ay");
    f = dos_fopen("C:\\Z.TXT", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fgetc(f), 'x');
    EXPECT_EQ(fgetc(f), EOF);
    rewind(f);
    EXPECT_EQ(fgetc(f), 'x');
    fclose(f);
}

TEST_F(DosStream, OpenFailuresAreReported) {
    EXPECT_EQ(dos_fopen("C:\\MISSING.TXT", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(dos_fopen("C:\\NODIR\\NEW.TXT", "w"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(dos_fopen("C:\\X.TXT", "q"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    Put("c/EXIST.TXT", "keep");
    EXPECT_EQ(dos_fopen("C:\\EXIST.TXT", "wbx"), nullptr);  // exclusive creation
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(dos_fopen("C:\\exist.txt", "wbx"), nullptr);  // whatever the case
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Get("c/EXIST.TXT"), "keep");
}

TEST_F(DosStream, PrinterDevicesGoWhereTheTableMapsThem) {
    for (const char* name : {"LPT1", "PRN", "lpt1:", "C:\\QZ\\LPT1"}) {
        FILE* f = dos_fopen(name, "w");
        ASSERT_NE(f, nullptr) << name << ": " << dos_last_error();
        fprintf(f, "%s\n", name);
        EXPECT_EQ(fclose(f), 0);
    }
    // A printer keeps every job: the mapped file grows.
    EXPECT_EQ(Get("out/lpt1.txt"), "LPT1\r\nPRN\r\nlpt1:\r\nC:\\QZ\\LPT1\r\n");

    FILE* p = dos_fopen("LPT2", "w");
    ASSERT_NE(p, nullptr) << dos_last_error();
    fputs("page; $(rm -rf x) `q`\n", p);
    EXPECT_EQ(fclose(p), 0);
    EXPECT_EQ(Get("out/lpt 2.txt"), "page; $(rm -rf x) `q`\r\n");

    // The command's words are its arguments: no shell reads them.
    FILE* words = dos_fopen("COM2", "w");
    ASSERT_NE(words, nullptr) << dos_last_error();
    fputs("job\n", words);
    EXPECT_EQ(fclose(words), 0);
    EXPECT_EQ(Get("out/com2;touch"), "job\r\n");
    EXPECT_FALSE(HostExists("out/hacked"));

    // A command that cannot be started fails the open, naming the device.
    EXPECT_EQ(dos_fopen("COM3", "w"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_NE(std::string(dos_last_error()).find("COM3"), std::string::npos);

    // A printer command that fails is a failed print, not a success.
    FILE* bad = dos_fopen("COM1", "w");
    ASSERT_NE(bad, nullptr);
    fputs("x", bad);
    EXPECT_EQ(fclose(bad), EOF);
    // One that stops reading makes the writes fail; the program goes on.
    bad = dos_fopen("COM1", "wb");
    ASSERT_NE(bad, nullptr);
    std::string block(1 << 20, 'x');
    fwrite(block.data(), 1, block.size(), bad);
    EXPECT_EQ(fclose(bad), EOF);

    EXPECT_EQ(dos_fopen("LPT3", "w"), nullptr);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_NE(std::string(dos_last_error()).find("LPT3"), std::string::npos);
    EXPECT_EQ(dos_fopen("LPT1", "r"), nullptr);

    FILE* nul = dos_fopen("NUL", "w");
    ASSERT_NE(nul, nullptr);
    EXPECT_GT(fputs("gone", nul), 0);
    EXPECT_EQ(fclose(nul), 0);
}

TEST_F(DosStream, TextWritesOfAnySizeGiveTheSameBytes) {
    // Line feeds at the start, the end, side by side and far apart; CRs that stay CRs.
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += std::string(size_t(i % 7), char('a' + i % 26));
        text += i % 5 == 0 ? "\n\n" : i % 11 == 0 ? "\r" : "\n";
    }
    std::string disk;
    for (char c : text) disk += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* how;
        size_t piece;  // bytes per write; 0: one character at a time through fputc
    } cases[] = {
        {"one write", text.size()}, {"lines of 80", 80}, {"pieces of 65537", 65537}, {"fputc", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FILE* f = dos_fopen("C:\\BIG.TXT", "w");
        ASSERT_NE(f, nullptr) << dos_last_error();
        if (c.piece == 0) {
            for (char ch : text) fputc(ch, f);
        } else {
            for (size_t at = 0; at < text.size(); at += c.piece)
                fwrite(text.data() + at, 1, std::min(c.piece, text.size() - at), f);
        }
        EXPECT_EQ(ferror(f), 0);
        EXPECT_EQ(fclose(f), 0);
        EXPECT_TRUE(Get("c/BIG.TXT") == disk);
        EXPECT_EQ(ReadAll("C:\\BIG.TXT", "r"), text);
    }
}

TEST_F(DosStream, ATextWriteThatCannotGoOutIsAFailedWrite) {
    // A device that takes no more bytes: the lines are translated and staged, and the
    // stream must still learn that they never went out.
    ASSERT_EQ(Init("C: c\nLPT1 /dev/full\n"), 0) << dos_last_error();
    FILE* f = dos_fopen("LPT1", "w");
    ASSERT_NE(f, nullptr) << dos_last_error();
    const std::string line(79, 'x');
    bool failed = false;
    for (int i = 0; i < 4000 && !failed; ++i) failed = fprintf(f, "%s\n", line.c_str()) < 0;
    failed = ferror(f) != 0 || failed;
    EXPECT_NE(fclose(f), 0);
    EXPECT_TRUE(failed);
}

TEST_F(DosStream, PendingFileTakesItsNameOnlyWhenClosedWhole) {
    MakeDir("c/SPOOL");
    std::vector<std::string> offered;
    auto namer = [&](int attempt, std::string& path) {
        if (attempt > 2) return false;
        path = "C:\\SPOOL\\job" + std::to_string(attempt + 1) + ".txt";
        offered.push_back(path);
        return true;
    };
    Put("c/SPOOL/Job1.TXT", "kept");  // the first name exists, in another case
    FILE* f = dos_fopen_pending("C:\\SPOOL", "w", namer);
    ASSERT_NE(f, nullptr) << dos_last_error();
    fputs("whole\n", f);
    // Nothing of it is in the folder yet: the old file is all there is.
    dos_ffblk ff;
    ASSERT_EQ(dos_findfirst("C:\\SPOOL\\*.*", &ff, dos_a_normal), 0);
    EXPECT_STREQ(ff.name, "JOB1.TXT");
    EXPECT_NE(dos_findnext(&ff), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root + "/c/SPOOL"),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(fclose(f), 0);
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(Get("c/SPOOL/JOB2.TXT"), "whole\r\n");  // made upper case
    EXPECT_EQ(Get("c/SPOOL/Job1.TXT"), "kept");

    // Given up, or with every name taken: nothing is left, and the close says which.
    f = dos_fopen_pending("C:\\SPOOL", "w", namer);
    ASSERT_NE(f, nullptr);
    fputs("cut short", f);
    dos_fdiscard(f);
    EXPECT_EQ(fclose(f), 0);
    Put("c/SPOOL/JOB3.TXT", "kept");
    f = dos_fopen_pending("C:\\SPOOL", "wb", namer);
    ASSERT_NE(f, nullptr);
    fputs("no room", f);
    EXPECT_EQ(fclose(f), EOF);
    EXPECT_EQ(errno, EEXIST);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root + "/c/SPOOL"))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"JOB2.TXT", "JOB3.TXT", "Job1.TXT"}));

    EXPECT_EQ(dos_fopen_pending("C:\\NOWHERE", "w", namer), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(dos_fopen_pending("C:\\SPOOL", "a", namer), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

}  // namespace
