// Opening the display a program runs on.
//
// A program's main calls term_open() first. It chooses the display:
//   - headless when QZ_KEYS names a key script (keys from the script, screens to the file
//     named by QZ_SCREEN, else standard error); the script is read and checked whole
//     before the program starts;
//   - the terminal (ncursesw) when standard input and output are a terminal;
//   - else it stops with a clear message.
// It puts the emulated PC into its power-on state (pc_reset) with the configuration that
// QZ_PC asks for (see term_pc_config), registers the display with pc_set_display, and
// arranges that every way out of the program (return from main, exit(), an uncaught
// exception, a fatal signal) calls pc_finish() once: the headless display then writes its
// last screen, the terminal display restores the terminal.
//
// Configuration errors (a bad key script, a bad QZ_PC, an unwritable QZ_SCREEN, no
// terminal, TERM unset or unknown, a terminal too small for the screen) are reported on
// standard error, with the program's name, and end the program with status 2.
//
// When the program ends, the terminal shows its last screen as text above the shell's
// prompt, and has its own cursor style back; with term_keep_cursor_shape the cursor keeps
// the shape the program gave it (the cursor tool, whose whole work that shape is).
#pragma once

#include "pc/pc.h"

#include <string>

enum term_option : unsigned { term_keep_cursor_shape = 1 };

// Returns 0; does not return on a configuration error.
int term_open(const char* program_name, unsigned options = 0);

// QZ_PC: the PC found at start, for tests of the video start-up. Items separated by
// commas or blanks: "vga" (the default: EGA/VGA BIOS), "cga" (plain CGA: no EGA
// information answer, retrace waits matter), "mono" (monochrome adapter, mode 7),
// "shadow" (a multitasker answers the shadow-buffer request) and "mode=<hex>" (the
// video mode found at start, e.g. mode=1 or mode=54). An unknown item is an error.
bool term_pc_config(const char* value, pc_config* cfg, std::string* error);
