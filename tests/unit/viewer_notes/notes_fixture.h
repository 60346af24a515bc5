// A fresh fixture archive for each test of the notes: its drives, its database open as the
// viewer has it for JOHN SMITH (user 7) on QZI01 sequence 1, the viewer's screen set up on
// a recording display, and readers of what the database holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "unit/screen/screen_fixture.h"

// One stored note, as the database holds it (trailing blanks of the text dropped).
struct StoredNote {
    int32_t note_seq;
    int32_t user_id;
    int32_t note_date;
    std::string note;
    std::string suppress;
    bool operator==(const StoredNote&) const = default;
};
void PrintTo(const StoredNote& n, std::ostream* os);

class NotesTest : public ::testing::Test {
protected:
    RecordingDisplay display;
    std::string dir;

    void SetUp() override;
    void TearDown() override;
    // A fresh start for the next case of a table: what this case left is torn down first.
    void NextCase() {
        TearDown();
        SetUp();
    }

    // The current document, as the document open leaves it (notes_exist from its count).
    void OpenDocument(const char* label, const char* note_file, int16_t offset);
    // The notes under the heads of a document's key, in row order.
    std::vector<StoredNote> NotesOf(const char* label, const char* note_file, int16_t offset);
    // note_seq of every head of a document's key.
    std::vector<int32_t> HeadsOf(const char* label, const char* note_file, int16_t offset);
    // Stores a note under a head (created when missing), as earlier runs did; returns its
    // note_seq.
    int32_t StoreNote(const char* label, const char* note_file, int16_t offset, int32_t user,
                      int32_t day, const std::string& text, const char* suppress = " ");
    // The contents of a host file of the archive folder ("" when it does not exist).
    std::string HostFile(const std::string& name);
};

// Today as the program stores it.
int32_t Today();
// A note of lines of 50 characters (shorter ones padded), as the note editor joins them.
std::string NoteLines(const std::vector<std::string>& lines);
