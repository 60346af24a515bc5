// Internal state of the DOS personality, shared by its source files (not for callers of
// dos.h). One instance, so a test resets everything by calling dos_init() again.
#pragma once

#include "dos/dos.h"

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

struct dos_drive {
    bool present = false;   // named in the drive table
    std::string host_root;  // absolute host directory of the drive's root
    std::string label;      // volume label as stored: up to 11 characters, upper case
    bool has_free = false;  // free= given: report that instead of the host's figure
    uint64_t free_bytes = 0;
    bool notready = false;  // marked notready in the table
    std::string cwd;        // current directory, DOS form without leading "\" ("QZ\FRM")
    std::string origin;     // "<table file> line <n>", for messages about the drive
};

// A printer or serial device mapped to a host file, device or command.
struct dos_device {
    std::string target;  // host path, or the command for a pipe
    bool pipe = false;   // "|command": output goes to the command's standard input
    std::string origin;
};

// One find first/next in progress: the matches collected at find first, handed out in order.
struct dos_search {
    std::vector<dos_ffblk> entries;
    size_t next = 0;
};

struct dos_state {
    dos_drive drives[26];
    std::map<std::string, dos_device> devices;  // key: upper-case name ("LPT1", "PRN")
    int current = 2;                            // current drive, 0 = A
    std::string table_file;                     // the drive table read, or "" for the default
    std::string last_error;
    dos_harderr_fn harderr = nullptr;
    std::map<int, dos_search> searches;
    int next_search = 1;
    int pending_scan = -1;        // console: scan code kept for the next read
    int call_depth = 0;           // nesting of DOS calls in progress
    bool raised_in_call = false;  // critical error already raised in this call
};

extern dos_state dos_st;

// Sets the message dos_last_error() returns.
void dos_set_error(const std::string& msg);
// After a failed host call: sets the message "<what>: <the host's reason for errno>" and
// leaves errno as the call left it, for the caller to return.
void dos_set_host_error(const std::string& what);

// Marks one DOS call: the critical error is raised at most once between the outermost
// constructor and destructor, however often the call touches the failing drive.
struct dos_call {
    dos_call() {
        if (dos_st.call_depth++ == 0) dos_st.raised_in_call = false;
    }
    ~dos_call() { --dos_st.call_depth; }
    dos_call(const dos_call&) = delete;
    dos_call& operator=(const dos_call&) = delete;
};

// Checks that a drive (0 = A) can be used. A drive missing from the table fails with
// ENODEV; a drive marked notready or whose host directory is missing raises the critical
// error (once per call) and fails with EIO. Returns true when the drive is ready, with the
// status of its host directory in *root when given.
bool dos_drive_ready(int drive, struct stat* root = nullptr);

// A DOS path taken apart: the drive (0 = A) and the components from the drive's root,
// each normalised (trailing blanks of name and extension removed), "." and ".." applied.
// Fails with EACCES for ".." above the root, ENODEV for an unknown drive, EINVAL for an
// empty path or a character DOS does not allow in names; dos_last_error() says which.
struct dos_parsed_path {
    int drive = 2;
    std::vector<std::string> parts;
};
bool dos_parse_path(const char* dos_path, dos_parsed_path& out);

// The host directory entry in dir whose name matches name without regard to case (the
// exact spelling first). Empty when there is none. *is_dir, when given, tells whether the
// entry is a directory (as dos_host_is_dir would).
std::string dos_match_entry(const std::string& host_dir, const std::string& name,
                            bool* is_dir = nullptr);

// Resolves a parsed path to a host path. The last component may be missing on the host
// (then it is kept as given) when last_may_be_new; every other one must exist as a
// directory. Raises the critical error for a not-ready drive. Empty with errno on failure.
// *is_dir, when given, tells whether the path found names a directory.
std::string dos_resolve(const dos_parsed_path& p, bool last_may_be_new, bool* is_dir = nullptr);

// Normalises one 8.3 component the way DOS does: blanks at the end of the name part and of
// the extension dropped, an empty extension dropped ("ABC     .   " -> "ABC").
std::string dos_normalise_component(const std::string& c);

// True when a host file name is a valid DOS 8.3 name (any letter case).
bool dos_valid_83(const std::string& name);

// The device a DOS path names, when it names one ("LPT1", "PRN:", "C:\X\NUL"), upper case
// without colon or extension; empty otherwise.
std::string dos_device_name(const char* dos_path);
// True for the printer and serial devices the drive table can map (LPT1-3, PRN, COM1-4,
// AUX), given in upper case.
bool dos_is_mapped_device(const std::string& upper_name);

std::string dos_upper(std::string s);

// dos_parse_path and dos_resolve in one, with the clear message for a host path given
// where a DOS name belongs. parsed, when not null, receives the parsed path; is_dir as for
// dos_resolve.
std::string dos_resolve_text(const char* dos_path, bool last_may_be_new, dos_parsed_path* parsed,
                             bool* is_dir = nullptr);

// A new stream that writes to the console (CON opened by name, and dos_con_stream()).
FILE* dos_con_stream_open();

// True when a host path names a directory (DOS opens no directory as a file).
bool dos_host_is_dir(const std::string& host);

// The words of a command line the DOS way: blanks separate, double quotes group (and are
// dropped). Used to start programs with an argument vector, never through a shell.
std::vector<std::string> dos_split_words(const std::string& line);
