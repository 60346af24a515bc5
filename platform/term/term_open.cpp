// Choosing the display at program start and restoring it on every way out.
#include "term/term.h"

#include "term/headless_display.h"
#include "term/key_script.h"
#include "term/terminal_display.h"

#include <strings.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>

namespace {

// Picks the display from the environment and the standard streams, attaches it to the emulated PC
// and routes the ends of the process through pc_finish(). term_open() drives it all: the PC
// configuration is read first, then the key script if one is named, and errors found there end the
// program with status 2 before the exit handlers are in place. Only after that are the PC reset,
// the display registered and the handlers installed, with the terminal opened last.
[[noreturn]] void config_error(const char* program, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program, what.c_str());
    std::exit(2);
}

void finish_at_exit() { pc_finish(); }

void finish_on_signal(int sig) {
    pc_finish();
    // With the default action back, raising the signal again ends the process by that signal, so a
    // shell sees an interrupted program (status 130 for SIGINT) and not an ordinary exit.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void finish_on_terminate() {
    pc_finish();
    // SIGABRT has finish_on_signal as its handler too; without this reset, abort() would enter it
    // and call pc_finish() a second time.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void install_exit_handlers() {
    // This covers both a return from main and exit(), including the exit(3) of a used-up key
    // script, which therefore still writes its last screen.
    std::atexit(finish_at_exit);
    std::set_terminate(finish_on_terminate);
    const int signals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                           SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT};
    for (int sig : signals) {
        struct sigaction sa {};
        sa.sa_handler = finish_on_signal;
        sigemptyset(&sa.sa_mask);
        // The default action returns as soon as the handler is entered, so a repeat of the same
        // signal during pc_finish() cannot start the handler again.
        sa.sa_flags = SA_RESETHAND;
        sigaction(sig, &sa, nullptr);
    }
}

pc_display* open_headless(const char* program, const char* script_path) {
    std::ifstream in(script_path, std::ios::binary);
    if (!in)
        config_error(program, std::string("cannot read the key script ") + script_path + ": " +
                                  std::strerror(errno));
    std::stringstream text;
    text << in.rdbuf();
    std::vector<term_script_step> steps;
    std::string error;
    // The script is checked before the screen file is opened, because mode "w" empties that file:
    // a script error leaves an earlier result as it was.
    if (!term_script_parse(text.str(), script_path, &steps, &error)) config_error(program, error);
    std::FILE* out = stderr;
    bool close_out = false;
    const char* screen = std::getenv("QZ_SCREEN");
    // An empty QZ_SCREEN counts as unset. Standard error then stays the output, and close_out
    // stays false so that finish() flushes it and does not close it.
    if (screen && *screen) {
        out = std::fopen(screen, "w");
        if (!out)
            config_error(program, std::string("cannot write the screen file ") + screen + ": " +
                                      std::strerror(errno));
        close_out = true;
    }
    // The display lives on the heap because finish() is still called on it from the exit handlers,
    // after term_open() has returned.
    return new term_headless_display(std::move(steps), out, close_out, program);
}

}  // namespace

bool term_pc_config(const char* value, pc_config* cfg, std::string* error) {
    *cfg = pc_config{};
    if (!value) return true;
    std::string s(value);
    for (char& c : s)
        if (c == ',') c = ' ';
    std::istringstream items(s);
    std::string item;
    bool mode_given = false;
    // Blanks separate the items, so doubled commas do no harm, and a later adapter replaces an
    // earlier one: "cga,mono" gives mono.
    while (items >> item) {
        if (strcasecmp(item.c_str(), "vga") == 0) {
            cfg->adapter = pc_adapter::vga;
        } else if (strcasecmp(item.c_str(), "cga") == 0) {
            cfg->adapter = pc_adapter::cga;
        } else if (strcasecmp(item.c_str(), "mono") == 0) {
            cfg->adapter = pc_adapter::mono;
        } else if (strcasecmp(item.c_str(), "shadow") == 0) {
            cfg->shadow_buffer = true;
        } else if (strncasecmp(item.c_str(), "mode=", 5) == 0) {
            const char* digits = item.c_str() + 5;
            char* end = nullptr;
            unsigned long m = std::strtoul(digits, &end, 16);
            // Refuses an empty number, trailing characters as in "mode=5x", and values over a
            // byte, such as "mode=100", which is 256.
            if (!*digits || *end || m > 0xFF) {
                *error = "QZ_PC: \"" + item + "\" is not a video mode in hexadecimal";
                return false;
            }
            cfg->start_mode = uint8_t(m);
            mode_given = true;
        } else {
            *error =
                "QZ_PC: unknown item \"" + item + "\" (known: vga, cga, mono, shadow, mode=<hex>)";
            return false;
        }
    }
    // Decided after the loop so that the order of items does not matter: "mode=2,mono" and
    // "mono,mode=2" both start in mode 2, and "mono" alone in mode 7.
    if (cfg->adapter == pc_adapter::mono && !mode_given) cfg->start_mode = 7;
    return true;
}

int term_open(const char* program_name, unsigned options) {
    const char* program = program_name && *program_name ? program_name : "program";
    if (const char* slash = std::strrchr(program, '/')) program = slash + 1;
    pc_config cfg;
    std::string error;
    if (!term_pc_config(std::getenv("QZ_PC"), &cfg, &error)) config_error(program, error);

    pc_display* display = nullptr;
    term_terminal_display* terminal = nullptr;
    const char* keys = std::getenv("QZ_KEYS");
    // A key script wins even when the program runs in a terminal; an empty QZ_KEYS counts as
    // unset.
    if (keys && *keys) {
        display = open_headless(program, keys);
    } else if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        terminal = new term_terminal_display(program, (options & term_keep_cursor_shape) != 0);
        display = terminal;
    } else {
        config_error(program,
                     "standard input and output are not a terminal; run the program in a terminal, "
                     "or name a key script in QZ_KEYS to run it headless");
    }
    pc_reset(cfg);
    pc_set_display(display);
    install_exit_handlers();
    // Opening comes after the handlers are installed, so an exit or a handled signal in the middle
    // of it already goes through pc_finish().
    if (terminal) terminal->open();
    return 0;
}
