/*
 * Builds a real directory tree in a temporary folder and points the DOS layer at it. Init writes
 * the drive table through Put, which first makes the parent folders, and then passes the table's
 * path to dos_init. Setup and teardown both pass null to dos_harderr, so that no handler set by
 * one test is left for the next.
 */
#include "dos_test_support.h"

#include "dos/dos.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "unit/test_temp_dir.h"

namespace {
int remove_entry(const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }
}  // namespace

void DosTest::SetUp() {
    root = MakeTestTempDir("qz_dos_");
    ASSERT_FALSE(root.empty());
    dos_harderr(nullptr);
}

void DosTest::TearDown() {
    dos_harderr(nullptr);
    // FTW_DEPTH visits the contents before their directory, because remove fails on a directory
    // that is not empty. FTW_PHYS keeps the walk from following symbolic links out of the folder.
    nftw(root.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

void DosTest::MakeDir(const std::string& rel) {
    std::string p = root;
    std::stringstream ss(rel);
    std::string part;
    // Each prefix is created in turn: for c/QZ/graph that is c, then c/QZ, then c/QZ/graph. The
    // mkdir result is ignored because a prefix often exists already.
    while (std::getline(ss, part, '/')) {
        p += "/" + part;
        ::mkdir(p.c_str(), 0777);
    }
}

void DosTest::Put(const std::string& rel, const std::string& content) {
    size_t cut = rel.rfind('/');
    if (cut != std::string::npos) MakeDir(rel.substr(0, cut));
    std::ofstream out(root + "/" + rel, std::ios::binary);
    out << content;
}

std::string DosTest::Get(const std::string& rel) const {
    std::ifstream in(root + "/" + rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool DosTest::HostExists(const std::string& rel) const {
    struct stat st;
    return ::stat((root + "/" + rel).c_str(), &st) == 0;
}

int DosTest::Init(const std::string& table) {
    Put("qz-drives.conf", table);
    return dos_init((root + "/qz-drives.conf").c_str());
}
