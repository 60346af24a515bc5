// find first / find next: DOS wildcards on 8.3 names, attributes, and volume labels.
#include "dos_test_support.h"

#include "dos/dos.h"

#include <vector>

namespace {

// Checks how DOS patterns match names, then runs directory and label searches against real host
// folders. The matching cases call dos_wild_match directly and need no drive table. The search
// tests share a fixture that lays out files and folders and loads a table. Each search starts with
// dos_findfirst, which fills a dos_ffblk, and goes on through dos_findnext with that same block
// until a non-zero code ends it.
TEST(DosWildMatch, EightDotThreeRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "REPORT01.ODT", true},
        {"*.*", "README", true},
        {"*.ODT", "JAN92.ODT", true},
        {"*.ODT", "JAN92.FOV", false},
        {"????????.TXT", "00000042.TXT", true},
        {"????????.TXT", "AB.TXT", true},  // "?" also matches the blank padding
        {"????????.TXT", "ABCD0001.TX", false},
        {"ABCD????.TXT", "ABCD0009.TXT", true},
        {"ABCD????.TXT", "abcd0010.txt", true},  // without regard to case
        {"ABCD????.TXT", "ABCE0001.TXT", false},
        {"ABCD????.TXT", "ABCD.TXT", true},
        {"XYZ_????.TXT", "XYZ_0001.TXT", true},
        {"A*.T*", "ABC.TXT", true},
        {"A*X.TXT", "ABC.TXT", true},  // what follows "*" in a part is ignored
        {"*", "README", true},
        {"*", "README.TXT", false},  // "*" alone: names without an extension
        {"*.", "README", true},
        {"JAN92.ODT", "JAN92.ODT", true},
        {"JAN92", "JAN92.ODT", false},
        {"*.*", "TOOLONGNAME.TXT", false},  // not an 8.3 name
        {"*.*", "A.LONG", false},
        {"*.*", "A.B.C", false},
        {"*.*", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dos_wild_match(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

// Sets up one spool folder with valid and invalid DOS names, a jukebox drive J: holding only
// folders, and drives whose labels differ in length and form.
class DosFind : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        Put("c/SPOOL/abcd0001.txt", "1");
        Put("c/SPOOL/ABCD0009.TXT", "123456789");
        Put("c/SPOOL/00000042.TXT", "");
        Put("c/SPOOL/a long name.txt", "");  // no DOS name: invisible
        Put("c/SPOOL/.hidden", "");
        Put("c/SPOOL/toolongname.txt", "");
        MakeDir("c/SPOOL/FORM1");
        MakeDir("j/ARCH0001.VOL/REPORT");
        MakeDir("j/ABC");
        // The table loads although the folders of E: to I: do not exist yet; a missing folder is
        // no table error.
        ASSERT_EQ(Init("C: c label=SYSTEM\n"
                       "E: e11 label=ARCHIVE1997\n"
                       "F: f label=ARCH1\n"
                       "G: g label=ABCDEFGHI\n"
                       "H: h label=\"MY DISK\"\n"
                       "I: i\n"
                       "J: j\n"),
                  0)
            << dos_last_error();
        // Without these folders the label searches would end as "not ready" (21) instead of giving
        // a label.
        for (const char* d : {"e11", "f", "g", "h", "i"}) MakeDir(d);
    }
    // Collects names in the order the search gives them. Any non-zero code ends the loop, so "no
    // match", "no such path" and "no more files" all look like an empty or finished list; tests
    // that care about the code call dos_findfirst themselves.
    std::vector<std::string> Names(const char* pattern, int attrib) {
        std::vector<std::string> out;
        dos_ffblk f;
        for (int rc = dos_findfirst(pattern, &f, attrib); rc == 0; rc = dos_findnext(&f))
            out.push_back(f.name);
        return out;
    }
};

TEST_F(DosFind, ListsDosNamesInUpperCaseAndSkipsTheOthers) {
    using V = std::vector<std::string>;
    // The expected order is by name, not by creation: 00000042.TXT was written last but comes
    // first.
    EXPECT_EQ(Names("C:\\SPOOL\\*.*", dos_a_normal),
              (V{"00000042.TXT", "ABCD0001.TXT", "ABCD0009.TXT"}));
    EXPECT_EQ(Names("C:\\SPOOL\\*.*", dos_a_subdir),
              (V{"00000042.TXT", "ABCD0001.TXT", "ABCD0009.TXT", "FORM1"}));
    // No drive letter here, so the current drive C: is searched, and "spool" finds SPOOL in any
    // case.
    EXPECT_EQ(Names("\\spool\\ABCD????.TXT", dos_a_normal), (V{"ABCD0001.TXT", "ABCD0009.TXT"}));
    EXPECT_EQ(Names("C:\\SPOOL\\????????.TXT", dos_a_normal),
              (V{"00000042.TXT", "ABCD0001.TXT", "ABCD0009.TXT"}));
    // The jukebox: a label directory is found with the directory attribute only.
    EXPECT_EQ(Names("J:\\ARCH0001.VOL", dos_a_subdir), (V{"ARCH0001.VOL"}));
    EXPECT_EQ(Names("J:\\ARCH0001.VOL", dos_a_normal), V{});
    // The name is padded to its full 8.3 width: ABC and five blanks, a dot, three blanks.
    EXPECT_EQ(Names("J:\\ABC     .   ", dos_a_subdir), (V{"ABC"}));
}

TEST_F(DosFind, ReportsSizeAttributesAndTheDosErrors) {
    dos_ffblk f;
    ASSERT_EQ(dos_findfirst("C:\\SPOOL\\ABCD0009.TXT", &f, dos_a_normal), 0);
    EXPECT_EQ(f.size, 9u);
    EXPECT_EQ(f.attrib & dos_a_subdir, 0);
    EXPECT_NE(f.date, 0);
    // The pattern is an exact name, so one match is all there is and the next step reports 18, no
    // more files.
    EXPECT_EQ(dos_findnext(&f), 18);
    EXPECT_EQ(dos_findnext(&f), 18);  // stays ended

    // 2 means the folder exists but nothing in it matches; 3 means the folder or the drive itself
    // is unknown.
    EXPECT_EQ(dos_findfirst("C:\\SPOOL\\*.ODT", &f, dos_a_normal), 2);
    EXPECT_EQ(dos_findfirst("C:\\NOWHERE\\*.*", &f, dos_a_normal), 3);
    EXPECT_EQ(dos_findfirst("Q:*.*", &f, dos_a_normal), 3);

    // A search given up early, and a block reused for a new search.
    ASSERT_EQ(dos_findfirst("C:\\SPOOL\\*.*", &f, dos_a_normal), 0);
    // The first search is still open with two names pending. The new one must replace it entirely,
    // or the findnext below would return a leftover name instead of 18.
    ASSERT_EQ(dos_findfirst("C:\\SPOOL\\0*.*", &f, dos_a_normal), 0);
    EXPECT_STREQ(f.name, "00000042.TXT");
    EXPECT_EQ(dos_findnext(&f), 18);
    ASSERT_EQ(dos_findfirst("C:\\SPOOL\\*.*", &f, dos_a_normal), 0);
    dos_findclose(&f);
    EXPECT_EQ(dos_findnext(&f), 18);
}

TEST_F(DosFind, VolumeLabelsInTheirEightDotThreeForm) {
    struct Case {
        const char* pattern;
        int rc;
        const char* name;
    } cases[] = {
        {"E:*.*", 0, "ARCHIVE1.997"},  // 11 characters: a dot after the eighth
        {"F:*.*", 0, "ARCH1"},         // shorter: as it is, no dot
        {"G:*.*", 0, "ABCDEFGH.I"},
        {"H:*.*", 0, "MY DISK"},
        {"C:*.*", 0, "SYSTEM"},
        {"I:*.*", 2, ""},  // no label
        {"Q:*.*", 3, ""},  // no such drive
    };
    for (const Case& c : cases) {
        dos_ffblk f;
        ASSERT_EQ(dos_findfirst(c.pattern, &f, dos_a_label), c.rc) << c.pattern;
        // On failure the block is not examined, as it was never initialised here.
        if (c.rc == 0) {
            EXPECT_STREQ(f.name, c.name);
            // Compared for equality, not by bit: a label entry carries no other attribute.
            EXPECT_EQ(f.attrib, dos_a_label);
            EXPECT_EQ(dos_findnext(&f), 18);
        }
    }
}

TEST_F(DosFind, LabelTakenBackFromItsEightDotThreeForm) {
    // This second Init replaces the fixture's table. The label has 12 characters counting its dot
    // but 11 without it, so it is accepted and comes back in upper case with the dot in place.
    ASSERT_EQ(Init("E: e11 label=arch0001.vol\n"), 0) << dos_last_error();
    dos_ffblk f;
    ASSERT_EQ(dos_findfirst("E:*.*", &f, dos_a_label), 0);
    EXPECT_STREQ(f.name, "ARCH0001.VOL");
}

}  // namespace
