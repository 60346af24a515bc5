// The base of the viewer's document-access tests: a fresh emulated PC, screen, DOS layer and
// viewer state for each test, a display that records the screen at every key wait and the
// loading window at every key poll, and a fixture archive built once per suite.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen_fixture.h"

class ViewerTestDisplay : public RecordingDisplay {
public:
    std::function<void()> on_wait;         // runs before each key wait is answered
    std::vector<std::string> polled_rows;  // row 12 of the screen at each key poll
    uint16_t wait_key() override;
    bool peek_key(uint16_t* key) override;
};

class ViewerTest : public ::testing::Test {
protected:
    ViewerTestDisplay display;
    static inline std::string* dir_ = nullptr;  // the suite's folder
    static void MakeSuiteFolder(const char* stem);
    static void BuildArchive(const char* stem, int multiuser);
    static void RemoveSuiteFolder();
    void SetUp() override;
    void TearDown() override;
    // Writes <dir>/<name> with the archive's drive table (when the suite has an archive)
    // and the extra lines, and makes it the drive table.
    void UseDriveTable(const std::string& extra, const std::string& name = "test-drives.conf",
                       bool with_archive_table = true);
    // The current document; the label blank-padded as the front end sets it, the path as the
    // names step leaves it.
    void SetDocument(const char* label, const char* path, int offset, int pages,
                     const char* jukebox = "0");
    std::string ScreenText(size_t shot) const;  // the rows of a recorded screen, one a line
    static std::string Path(const std::string& rel) { return *dir_ + "/" + rel; }
    static void WriteFile(const std::string& rel, const std::string& bytes);
    static std::string ReadFile(const std::string& rel);
};
