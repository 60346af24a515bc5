// A small document open in the viewer, for the output tests: a three-page container on C:,
// a four-line form overlay with a masked field, the printers' ports mapped in the drive
// table, and the recording display of the screen tests for keys and messages.
#pragma once

#include <string>

#include "screen_fixture.h"

class PrintTest : public ScreenTest {
protected:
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
