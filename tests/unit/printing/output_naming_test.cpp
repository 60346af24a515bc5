// Spool file names: the USERID forms, the next number, and that no existing spool file is
// ever written over.
#include "unit/child_processes.h"
#include "unit/dos/dos_test_support.h"

#include "dos/dos.h"
#include "viewer/output_naming.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

namespace {

class SpoolNaming : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        MakeDir("c/QZ/GRAPH/INV");
        ASSERT_EQ(Init("C: c\n"), 0);
        ResetOutputNaming();
    }
    void TearDown() override {
        unsetenv("USERID");
        ResetOutputNaming();
        DosTest::TearDown();
    }
    // Makes the next spool file for userid (nullptr: unset) and returns the whole path of
    // the name it took when it was closed.
    std::string Next(const char* userid, const char* text = "page") {
        if (userid)
            setenv("USERID", userid, 1);
        else
            unsetenv("USERID");
        std::string dir = "\\QZ\\GRAPH\\INV";
        FILE* f = OpenUserOutputFile(dir);
        if (!f) return "failed: " + dir;
        EXPECT_EQ(output_naming.spool_path, dir);
        std::fputs(text, f);
        if (std::fclose(f) != 0) return "close failed: " + output_naming.spool_path;
        return output_naming.spool_path;
    }
    // Starts `programs` programs at once, program p spooling `files` files as the USERID
    // userid(p), file i of it holding "p/i".
    void SpoolAtOnce(int programs, int files, const std::function<const char*(int)>& userid) {
        std::vector<int> ids;
        for (int p = 0; p < programs; ++p) ids.push_back(p);
        RunInProcesses(ids, [&](int p) {
            setenv("USERID", userid(p), 1);
            for (int i = 0; i < files; ++i) {
                std::string dir = "\\QZ\\GRAPH\\INV";
                FILE* f = OpenUserOutputFile(dir);
                if (!f) return 1;
                std::fprintf(f, "%d/%d", p, i);
                if (std::fclose(f) != 0) return 1;
            }
            return 0;
        });
    }
};

TEST_F(SpoolNaming, NameFollowsUseridAndHighestNumber) {
    struct Case {
        const char* userid;
        std::vector<const char*> present;
        const char* made;
    } cases[] = {
        {"ABCDE", {}, "ABCD0001.TXT"},
        {"ABCDE", {"ABCD0001.TXT", "ABCD0009.TXT"}, "ABCD0010.TXT"},
        {"XYZ", {}, "XYZ_0001.TXT"},
        {"XYZ", {"XYZ_0002.TXT", "ABCD0007.TXT"}, "XYZ_0003.TXT"},
        {"AB", {}, "00000001.TXT"},
        {"AB", {"00000042.TXT"}, "00000043.TXT"},
        {"", {"00000042.TXT"}, "00000043.TXT"},
        {nullptr, {}, "00000001.TXT"},
        // Another user's names in the numeric form carry no number: 00000001 is kept.
        {"AB", {"ABCD0005.TXT", "00000001.TXT"}, "00000002.TXT"},
        // A name of the prefix whose number part is not all digits counts for nothing.
        {"ABCDE", {"ABCDXYZ.TXT", "ABCD0001.TXT"}, "ABCD0002.TXT"},
        // A USERID can name nothing but the file.
        {"..\\X", {}, "___X0001.TXT"},
        {"A?*B", {"A__B0001.TXT"}, "A__B0002.TXT"},
        // Numbers go on past 999, up to the last one the form holds.
        {"ABCDE", {"ABCD0999.TXT"}, "ABCD1000.TXT"},
        {"ABCDE", {"ABCD9998.TXT"}, "ABCD9999.TXT"},
        {"AB", {"00000999.TXT"}, "00001000.TXT"},
        {"AB", {"99999998.TXT"}, "99999999.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userid ? c.userid : "(unset)");
        NextCase();
        for (const char* name : c.present) Put(std::string("c/QZ/GRAPH/INV/") + name, "kept");
        EXPECT_EQ(Next(c.userid), std::string("\\QZ\\GRAPH\\INV\\") + c.made);
        EXPECT_EQ(Get(std::string("c/QZ/GRAPH/INV/") + c.made), "page");
        for (const char* name : c.present)
            EXPECT_EQ(Get(std::string("c/QZ/GRAPH/INV/") + name), "kept");
    }
}

TEST_F(SpoolNaming, NumbersContinueAcrossCallsAndWriteDosText) {
    EXPECT_EQ(Next("ABCDE", "one\n"), "\\QZ\\GRAPH\\INV\\ABCD0001.TXT");
    EXPECT_EQ(Next("ABCDE"), "\\QZ\\GRAPH\\INV\\ABCD0002.TXT");
    // The file is opened as DOS text, so a newline is stored as CR LF.
    EXPECT_EQ(Get("c/QZ/GRAPH/INV/ABCD0001.TXT"), "one\r\n");
}

TEST_F(SpoolNaming, NameTakenMeanwhileMovesOnToTheNextNumber) {
    // A name the search does not see but that exists when the file is made, as when another
    // program creates it between the two steps.
    Put("c/QZ/GRAPH/INV/ABCD0001.TXT", "kept");
    // A link to nothing is passed over by the search, yet its name is taken when the file is
    // created. Following the link would create its target instead, which the last check rules out.
    ASSERT_EQ(symlink("elsewhere", (root + "/c/QZ/GRAPH/INV/ABCD0002.TXT").c_str()), 0);
    EXPECT_EQ(Next("ABCDE"), "\\QZ\\GRAPH\\INV\\ABCD0003.TXT");
    EXPECT_FALSE(HostExists("c/QZ/GRAPH/INV/elsewhere"));
}

TEST_F(SpoolNaming, ProgramsNamingAtOnceNeverShareAFile) {
    constexpr int kPrograms = 6, kFiles = 15;
    SpoolAtOnce(kPrograms, kFiles, [](int) { return "ABCDE"; });
    std::set<std::string> contents;
    for (int n = 1; n <= kPrograms * kFiles; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "c/QZ/GRAPH/INV/ABCD%04d.TXT", n);
        contents.insert(Get(name));
    }
    EXPECT_EQ(contents.size(), size_t(kPrograms * kFiles));
    EXPECT_EQ(contents.count(""), 0u);
}

TEST_F(SpoolNaming, RefusedWhenTheNumbersOfTheFormAreUsedUp) {
    Put("c/QZ/GRAPH/INV/ABCD9999.TXT", "kept");
    setenv("USERID", "ABCDE", 1);
    std::string dir = "\\QZ\\GRAPH\\INV";
    errno = 0;
    EXPECT_EQ(OpenUserOutputFile(dir), nullptr);
    EXPECT_EQ(errno, EEXIST);
    // The path, which the refusal shows, names the last name of the form: it is there.
    EXPECT_EQ(dir, "\\QZ\\GRAPH\\INV\\ABCD9999.TXT");
    EXPECT_EQ(output_naming.spool_path, dir);
    EXPECT_EQ(Get("c/QZ/GRAPH/INV/ABCD9999.TXT"), "kept");

    // The same in the form of eight digits.
    setenv("USERID", "AB", 1);
    Put("c/QZ/GRAPH/INV/99999999.TXT", "");
    std::string numeric = "\\QZ\\GRAPH\\INV";
    EXPECT_EQ(OpenUserOutputFile(numeric), nullptr);
    EXPECT_EQ(numeric, "\\QZ\\GRAPH\\INV\\99999999.TXT");
    setenv("USERID", "ABCDE", 1);

    std::string missing = "\\QZ\\GRAPH\\NONE";
    EXPECT_EQ(OpenUserOutputFile(missing), nullptr);
    EXPECT_EQ(missing, "\\QZ\\GRAPH\\NONE\\ABCD0001.TXT");
}

TEST_F(SpoolNaming, FindNextNameWalksTheMatchesAndStartsAgain) {
    Put("c/QZ/GRAPH/INV/ABCD0001.TXT", "");
    Put("c/QZ/GRAPH/INV/ABCD0002.TXT", "");
    Put("c/QZ/GRAPH/INV/OTHER.TXT", "");
    char name[13];
    // Running out of matches ends the search, so the second pass must find both names again.
    for (int pass = 0; pass < 2; ++pass) {
        std::set<std::string> seen;
        while (FindNextName("\\QZ\\GRAPH\\INV\\ABCD????.TXT", name, sizeof name)) seen.insert(name);
        EXPECT_EQ(seen, (std::set<std::string>{"ABCD0001.TXT", "ABCD0002.TXT"}));
    }
    char tiny[5];
    // The name is cut to the buffer: five bytes hold four characters and the terminating zero.
    ASSERT_EQ(FindNextName("\\QZ\\GRAPH\\INV\\OTHER.TXT", tiny, sizeof tiny), 1);
    EXPECT_STREQ(tiny, "OTHE");
}

TEST_F(SpoolNaming, UseridsOfTwoCasesSpoolingAtOnceNeverMakeTwoFilesOfOneDosName) {
    // ABCDE and abcde give one DOS prefix; 16 programs of both spellings at once.
    constexpr int kPrograms = 16, kFiles = 8;
    SpoolAtOnce(kPrograms, kFiles, [](int p) { return p % 2 ? "abcde" : "ABCDE"; });
    std::set<std::string> dos_names, contents;
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(root + "/c/QZ/GRAPH/INV")) {
        std::string name = e.path().filename();
        ++files;
        std::string upper = name;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(name, upper) << "made as DOS makes names";
        dos_names.insert(upper);
        contents.insert(Get("c/QZ/GRAPH/INV/" + name));
    }
    EXPECT_EQ(files, size_t(kPrograms * kFiles));
    EXPECT_EQ(dos_names.size(), files);
    EXPECT_EQ(contents.size(), files);
    EXPECT_TRUE(dos_names.count("ABCD0128.TXT"));
}

TEST_F(SpoolNaming, AnExistingNameOfAnyCaseIsNeverTaken) {
    // Files made before names were made in upper case still count, and are not written over.
    Put("c/QZ/GRAPH/INV/abcd0001.TXT", "kept");
    Put("c/QZ/GRAPH/INV/Abcd0002.txt", "kept");
    EXPECT_EQ(Next("abcde"), "\\QZ\\GRAPH\\INV\\abcd0003.TXT");
    EXPECT_EQ(Get("c/QZ/GRAPH/INV/ABCD0003.TXT"), "page");
    EXPECT_EQ(Get("c/QZ/GRAPH/INV/abcd0001.TXT"), "kept");
    EXPECT_EQ(Get("c/QZ/GRAPH/INV/Abcd0002.txt"), "kept");
}

}  // namespace
