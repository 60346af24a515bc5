// The DOS personality: drives and paths, files and streams, find first/next, volume labels,
// free space, the critical-error handler, console I/O and the command interpreter.
//
// Drives are host directories named in the drive table (QZ_DRIVES, default qz-drives.conf in
// the current directory): one drive a line, "<letter>: <host directory> [label=<label>]
// [free=<bytes>] [notready]", and printer devices "LPT1 <host file>" or "LPT1 |<command>"
// (LPT1-3, PRN, COM1-4, AUX). Without a table, C: is the current host directory.
// Tokens may be double-quoted to hold blanks; "#" starts a comment; "current=<letter>"
// chooses the current drive (C: by default). A relative host directory or file is taken
// from the folder of the table file. A label may be written as its 11 characters or in its
// 8.3 form ("ARCH0001.VOL"). A drive whose host directory is missing is a drive without its
// disk: not ready until the directory appears. A printer mapped to a file adds every job
// to the file; "|command" feeds the job to the command, started in the program's host
// working directory with its words as the argument vector (blanks separate, double quotes
// group; the program is looked up in the host PATH; no shell reads the line). A command
// that cannot be started fails the open; one that fails makes the stream's fclose fail.
//
// Error numbers are errno values (ENOENT for a missing file, as the C library of the
// original reported them). A DOS path never leaves the drive table's directories: ".."
// above a drive root, or a host path where a DOS name belongs, is refused with EACCES and
// a message through dos_last_error().
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// ---------------------------------------------------------------------------------------
// Start-up and drives

// Reads the drive table. Returns 0, or -1 with a message naming the file and line in
// dos_last_error(). Called once by each program's start; tests call it with their own file.
// A null path means QZ_DRIVES, else "qz-drives.conf" when present, else the default table.
int dos_init(const char* table_path = nullptr);
const char* dos_last_error();

// Current drive: 0 = A, 1 = B, 2 = C ...
int dos_getdrive();
// Selects the current drive; returns the number of drives the table knows (like DOS).
int dos_setdrive(int drive);
// Current directory of a drive (0 = default, 1 = A, ...), without drive and leading
// backslash, upper case as DOS reports it ("QZ\FRM", "" for the root). 0 or an errno.
int dos_getcwd(int drive, std::string& dir);
// chdir with a DOS path (may name a drive, which changes that drive's directory only).
int dos_chdir(const char* path);

// The host path for a DOS path: drive letter (or the current drive), backslashes,
// components matched without regard to case, the last one in upper case when it does not
// exist yet (a name the program creates is made the way DOS makes it). Empty on
// failure, with errno set (ENOENT, EACCES, and for a not-ready drive the critical error is
// raised first, see dos_harderr).
std::string dos_host_path(const char* dos_path);

// ---------------------------------------------------------------------------------------
// Files

// fopen with a DOS path. Modes as the C library takes them; "t" or no "b" is a DOS text
// stream (CR LF read as LF, LF written as CR LF, byte 26 ends reading), "b" a binary one.
// A file that does not exist yet is created under its name in upper case, as DOS creates
// names; "x" (exclusive) fails with EEXIST when the name exists in any case.
// A printer device name (LPT1, PRN, ...) opens its mapped file or command; a printer that
// is a host file is held by the stream until it is closed (another program's open waits).
// nullptr with errno on failure.
FILE* dos_fopen(const char* dos_path, const char* mode);

// A file that takes its name only when it is whole: dos_fopen_pending makes it in the DOS
// directory dos_dir ("w" text or "wb" binary) with no name there yet, so nothing of it can
// be seen, and a program killed while writing it leaves nothing under any name. fclose
// writes it out and then asks namer for a DOS path (attempt 0, 1, ...) until one is free:
// the file takes that name exclusively (created in upper case; a name that exists in any
// case is passed over). namer returning false gives up: fclose fails with EEXIST and the
// file is gone, as it is after a failed write. nullptr with errno when it cannot be made.
using dos_pending_namer = std::function<bool(int attempt, std::string& dos_path)>;
FILE* dos_fopen_pending(const char* dos_dir, const char* mode, dos_pending_namer namer);
// Gives up a pending file (a stream of dos_fopen_pending): fclose then drops it and
// succeeds. Any other stream is left as it is.
void dos_fdiscard(FILE* f);

// Reading a stream a block at a time without losing its position: dos_fpeek gives the bytes
// the stream holds read ahead of its position (filling its buffer from the file when it is
// empty), so that a reader can look for a line end in them and copy a line whole.
// 0 at the end of the file or on a read error, with the stream's end-of-file or error
// flag set as getc would leave it. dos_ftake moves the stream's position on by n of those
// bytes (n at most what dos_fpeek gave); ftell, feof and fseek see the stream as if the
// bytes had been read one by one.
size_t dos_fpeek(FILE* f, const char** bytes);
void dos_ftake(FILE* f, size_t n);
int dos_remove(const char* dos_path);  // 0 or -1 with errno
// 0 or -1 with errno. An existing destination file is replaced in one step (the host's
// rename), so a finished copy can take the place of an old one without a gap.
int dos_rename(const char* from, const char* to);
// dos_rename for a large file replaced by a new one: the same single step, but the storage
// of the file replaced is released after the call returns, not within it.
int dos_replace(const char* from, const char* to);
int dos_mkdir(const char* dos_path);  // 0 or -1 with errno
bool dos_exists(const char* dos_path);

// DOS handles (open/read/write/close/lseek), for code that works at that level. Handles
// move raw bytes (dos_o_text is accepted and ignored); of the devices only NUL opens here.
enum : int {
    dos_o_rdonly = 0,
    dos_o_wronly = 1,
    dos_o_rdwr = 2,
    dos_o_creat = 0x100,
    dos_o_trunc = 0x200,
    dos_o_excl = 0x400,
    dos_o_append = 0x800,
    dos_o_binary = 0x8000,
    dos_o_text = 0x4000
};
int dos_open(const char* dos_path, int flags);  // handle >= 0, or -1 with errno
long dos_read(int handle, void* buf, unsigned long n);
long dos_write(int handle, const void* buf, unsigned long n);
long dos_lseek(int handle, long offset, int whence);
int dos_close(int handle);
// Copies the rest of the file of handle in to handle out, from their positions, inside the
// host (the bytes do not pass through the program; a buffer where the host cannot do that),
// and has the disk start writing them while the copy goes on, so that a dos_commit of out
// afterwards is short. The number of bytes copied, or -1 with errno (part may be written).
long dos_copy_data(int in, int out);

// Locks the bytes [offset, offset + length) of an open handle against the other programs
// (INT 21h 5Ch); 0, or -1 with errno EACCES when another program holds them and wait is
// false. With wait the call waits until they are free. A lock goes with the handle's close
// and with the end of its program. dos_unlock frees them again.
int dos_lock(int handle, long offset, long length, bool wait);
int dos_unlock(int handle, long offset, long length);
// Writes the file's data through to the disk (INT 21h 68h): 0, or -1 with errno.
int dos_commit(int handle);

// Makes a unique file name from a template ending in "XXXXXX" (mktemp): the X are
// replaced in place so that no file of that name exists. Returns the template, or nullptr.
char* dos_mktemp(char* tmpl);

// ---------------------------------------------------------------------------------------
// find first / find next

enum : uint8_t {
    dos_a_normal = 0x00,
    dos_a_rdonly = 0x01,
    dos_a_hidden = 0x02,
    dos_a_system = 0x04,
    dos_a_label = 0x08,
    dos_a_subdir = 0x10,
    dos_a_arch = 0x20
};

struct dos_ffblk {
    char name[13];  // 8.3 name as DOS reports it, upper case ("REPORT01.ODT"); for
                    // a volume label the label in 8.3 form ("ARCHIVE1.997")
    uint8_t attrib;
    uint16_t time, date;  // DOS packed time and date
    uint32_t size;
    int handle = -1;  // the search in progress; private to the DOS layer
};

// Searches a DOS pattern ("D:\QZ\*.*", "C:*.*", "ABCD????.TXT") with DOS wildcard rules.
// attrib selects as DOS does: normal files always, plus hidden/system/directories when
// asked; dos_a_label finds the volume label of the drive. 0 when found, else the DOS
// error (2 file not found, 3 path not found or invalid drive, 18 no more files, 21 drive
// not ready). Wildcards as DOS: "?" any character or none, "*" the rest of the name or
// extension, so "*" alone matches only names without an extension. Host names that are no
// valid 8.3 names are not listed.
int dos_findfirst(const char* pattern, dos_ffblk* f, int attrib);
int dos_findnext(dos_ffblk* f);
// Ends a search early (find next returning 18 ends it too).
void dos_findclose(dos_ffblk* f);

// DOS wildcard match of an 8.3 name against an 8.3 pattern ("*.*", "????????.TXT").
bool dos_wild_match(const char* pattern, const char* name);

// ---------------------------------------------------------------------------------------
// Disk free space (INT 21h 36h): drive 0 = default, 1 = A. 0, or -1 for an invalid or
// not-ready drive (the critical error is raised first).
struct dos_dfree {
    unsigned avail_clusters, total_clusters, bytes_per_sector, sectors_per_cluster;
};
int dos_getdfree(int drive, dos_dfree* df);

// ---------------------------------------------------------------------------------------
// Critical errors (INT 24h). The handler is called, once per failing DOS call, with the
// device-error word (bit 15 clear for a disk; low byte the drive, 0 = A), the error-code
// word (low byte: 2 = drive not ready, ...) and the device header; it answers with
// dos_hard_ignore, dos_hard_retry or dos_hard_abort. After "ignore" (and "abort", which
// here does not end the program) the DOS call returns failed to its caller; "retry" looks
// at the drive again, a few times at most. Without a handler, the call simply fails.
enum { dos_hard_ignore = 0, dos_hard_retry = 1, dos_hard_abort = 2 };
using dos_harderr_fn = int (*)(unsigned device_error, unsigned error_code, void* device_header);
void dos_harderr(dos_harderr_fn handler);

// ---------------------------------------------------------------------------------------
// Console

// INT 21h 08h: one key without echo; an extended key gives 0 and its scan code comes with
// the next call.
int dos_con_getch();
// Console output at the cursor, like the BIOS teletype (bell, CR, LF, backspace, scrolling).
void dos_con_putc(int c);
void dos_con_puts(const char* s);
// A stream that writes to the console as above; the system's "standard output" over the
// screen. Flushed at every write.
FILE* dos_con_stream();

// ---------------------------------------------------------------------------------------
// Running programs

// Runs a command line through the command interpreter, COMSPEC when it names a host
// program, else our own: "/c" then the command; the program is resolved by the DOS path
// rules (a .BAT file is run as a shell script) and
// started with an argument vector, never through a shell that would re-read it. The
// terminal is handed to the command and taken back. Returns the exit status, or -1 when
// nothing could be run (128 + n for a command ended by signal n). swap_dir is where the
// original swapped to; it is checked to exist. "COMMAND /c" or "<COMSPEC> /c" in front of
// the command is taken as the interpreter's own level. A plain program name is looked for
// in the current DOS directory (.COM, .EXE, .BAT, then the bare name), then in the host
// PATH. The child runs in the host directory of the current DOS directory. No redirection
// is interpreted: every word reaches the program as it stands.
int swap_system(const char* swap_dir, const char* command);
