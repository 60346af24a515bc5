// The headless display's key script (QZ_KEYS): one or more tokens a line, "#" outside
// quotes starts a comment. A token is a key name (term_key_by_name), "SNAP", "SNAP-ATTR",
// or a quoted text whose characters are typed one by one (inside the quotes \" is a
// quote, \\ a backslash, "#" an ordinary character; a UTF-8 character is typed as the
// terminal's keyboard types it, term_typed_key: the characters of code page 437 as their code).
//
// "HOLD" keeps the keys after it back from a program that only looks whether a key is
// waiting: until the program next waits for a key, the keyboard looks empty. It lets a
// script type the answer to a later question without that key breaking into work that
// polls the keyboard in between (a search that stops on Esc, for instance).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct term_script_step {
    enum kind_t { key, snap, snap_attr, hold } kind;
    uint16_t bios_word;  // for key
    int line;            // where the step stands in the script, from 1
};

// Parses the whole script. On an error returns false and sets error to
// "<file>:<line>: <what>", e.g. "keys:3: unknown key name \"F11\"".
bool term_script_parse(const std::string& text, const std::string& file_name,
                       std::vector<term_script_step>* steps, std::string* error);
