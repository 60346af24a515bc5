// A small document open in the viewer, for the output tests: a three-page container on C:,
// a four-line form overlay with a masked field, the printers' ports mapped in the drive
// table, and the recording display of the screen tests for keys and messages.
#pragma once

#include <string>

#include "screen_fixture.h"

// Keys that only a wait takes: output drops the keys it finds waiting, so a key meant for a
// message box must not be seen before the box waits for it.
class WaitKeyDisplay : public RecordingDisplay {
public:
    bool keys_wait = false;  // true: the keys are waiting all along, as typed ahead
    bool peek_key(uint16_t* key) override { return keys_wait && RecordingDisplay::peek_key(key); }
};

class PrintTest : public ScreenTest {
protected:
    // Takes the place of the screen tests' display once the PC is on.
    WaitKeyDisplay display;

    void SetUp() override;
    void TearDown() override;

    // Writes <root>/<rel>, creating the folders above it; reads it back whole.
    void Put(const std::string& rel, const std::string& bytes);
    std::string Get(const std::string& rel) const;
    bool Exists(const std::string& rel) const;

    // Opens the container bytes as the current document of so many pages (page index,
    // page 1 merged, the whole document as the page range).
    void OpenDocument(const std::string& container, int pages = 3);
    // The standard three pages: "P<n> TITLE", "  NAME SECRET" and a form-feed line.
    static std::string ThreePages();
    // True when some recorded screen shows text.
    bool Shown(const std::string& text) const;
    // Selects a printer as the print menu would have it: name, port, set-up bytes, lines.
    void UsePrinter(const char* name, const char* port, const std::string& setup, int lines);

    std::string root;
};
