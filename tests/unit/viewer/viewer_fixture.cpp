/*
 * Gives each viewer test a known starting state on top of a folder that its whole suite shares. A
 * suite first makes the folder, with or without an archive in it; SetUp then attaches the display,
 * resets the process-wide state and opens the database if the folder holds one, and TearDown
 * closes and detaches again. The helpers work on the same globals and folder, so the folder must
 * exist before SetUp or any file helper runs.
 */
#include "viewer_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive_builder.h"
#include "dos/dos.h"
#include "fgl/fgl_char.h"
#include "program/qzglobal.h"
#include "screen/disk_error.h"
#include "screen/screen_state.h"
#include "screen/service_state.h"
#include "sql/sql.h"
#include "viewer/local_cache.h"
#include "viewer/screen_setup.h"
#include "viewer/viewer_state.h"

namespace fs = std::filesystem;

uint16_t ViewerTestDisplay::wait_key() {
    // The hook runs before the key is taken, so a test can still inspect the screen or queue the
    // key that answers this very wait.
    if (on_wait) on_wait();
    return RecordingDisplay::wait_key();
}

bool ViewerTestDisplay::peek_key(uint16_t* key) {
    polled_rows.push_back(RowText(12));
    return RecordingDisplay::peek_key(key);
}

void ViewerTest::MakeSuiteFolder(const char* stem) {
    // The process id keeps test programs that run side by side out of each other's folders. The
    // suite owns the string until RemoveSuiteFolder deletes it.
    dir_ =
        new std::string(fs::temp_directory_path() / (std::string(stem) + std::to_string(getpid())));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_);
}

void ViewerTest::BuildArchive(const char* stem, int multiuser) {
    MakeSuiteFolder(stem);
    fx_options opt;
    opt.dir = *dir_;
    opt.install_dir = QZ_INSTALL_DIR;
    opt.multiuser = multiuser;
    std::string err;
    ASSERT_EQ(fx_build_archive(opt, err), 0) << err;
}

void ViewerTest::RemoveSuiteFolder() {
    // The database is closed before its files are deleted. The pointer goes back to null because
    // the next suite in the process uses the same one.
    sql_close_database();
    if (dir_) fs::remove_all(*dir_);
    delete dir_;
    dir_ = nullptr;
}

void ViewerTest::SetUp() {
    // This must come before SetUpScreen, which reads the colour setting.
    for (const char* v : {"DBCOLOR", "QZ_VGA", "QZ_CACHE", "QZ_D"}) unsetenv(v);
    pc_set_display(&display);
    pc_reset();
    ResetScreenState();
    ResetServiceState();
    ResetViewerState();
    ResetLocalCache();
    QzResetGlobals();
    SetUpScreen();
    if (fs::exists(Path("tarvello.db"))) {
        // DBPATH tells the SQL layer where to look, so it is set before the database is opened.
        setenv("DBPATH", dir_->c_str(), 1);
        ASSERT_EQ(sql_execute_text(" database tarvello"), 0) << sql_comm_area.message;
        UseDriveTable("");
    }
    InstallDiskErrorHandler();
}

void ViewerTest::TearDown() {
    ResetViewerState();
    sql_close_database();
    ResetScreenState();
    // The display is a member of the test and dies with it, so the PC must not keep its address.
    pc_set_display(nullptr);
    for (const char* v : {"DBCOLOR", "QZ_VGA", "QZ_CACHE", "QZ_D"}) unsetenv(v);
}

void ViewerTest::UseDriveTable(const std::string& extra, const std::string& name,
                               bool with_archive_table) {
    std::string table =
        with_archive_table && fs::exists(Path("qz-drives.conf")) ? ReadFile("qz-drives.conf") : "";
    WriteFile(name, table + extra);
    ASSERT_EQ(dos_init(Path(name).c_str()), 0) << dos_last_error();
    InstallDiskErrorHandler();
}

void ViewerTest::SetDocument(const char* label, const char* path, int offset, int pages,
                             const char* jukebox) {
    fgl_char_assign(qz_doc.doc_label, 11, label);
    std::snprintf(qz_doc.doc_path, sizeof qz_doc.doc_path, "%s", path);
    qz_doc.doc_offset = int16_t(offset);
    qz_doc.doc_pages = int16_t(pages);
    fgl_char_assign(qz_doc.jukebox_drive, 1, jukebox);
    qz_doc.jflag = std::string(jukebox) == "0" ? 0 : 1;
}

std::string ViewerTest::ScreenText(size_t shot) const {
    // A shot that was never taken gives an empty text instead of a read past the end.
    return shot < display.screens.size() ? ScreenTextIn(display.screens[shot]) : "";
}

void ViewerTest::WriteFile(const std::string& rel, const std::string& bytes) {
    fs::create_directories(fs::path(Path(rel)).parent_path());
    std::ofstream(Path(rel), std::ios::binary) << bytes;
}

std::string ViewerTest::ReadFile(const std::string& rel) {
    std::ifstream in(Path(rel), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
