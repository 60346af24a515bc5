// The audit trail: sign-on, exit, view, print and fax events in the table audit_trail, as far
// as the installation's audit level asks.
//
// AuditTrail is the entry for 4GL code (five values on the value stack); WriteAudit is the
// entry for the hand-written viewer and does the work. Problems are reported on the
// console over the screen, followed by one key wait; they never stop the program.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct AuditEvent {
    int16_t id;
    int16_t min_level;
    const char* name;
};
constexpr int qz_audit_event_count = 16;
extern const AuditEvent audit_events[qz_audit_event_count];

enum : int16_t {
    audit_enterapp = 0,
    audit_exitapp = 1,
    audit_print = 2,
    audit_fax = 3,
    audit_view = 4,
};

// Removes leading and trailing blanks (only character 32) of s in place.
void TrimBlanks(char* s);

// The stored date "mm/dd/yy" and time "hh:mmam" (12-hour clock) of a local time.
std::string AuditDateText(const std::tm& t);
std::string AuditTimeText(const std::tm& t);

// The note that a PRINT or FAX event adds to the current document at level 3. The notes
// belong to the viewer, which sits above the audit trail, so the viewer installs the writer
// at program start; until it does, no note is added.
using AuditNoteWriter = void (*)(const char* text);
void SetAuditNoteWriter(AuditNoteWriter writer);

// Writes one audit record when level reaches the event's minimum; at level 3 a PRINT or FAX
// event first adds a note to the current document (through the installed note writer). A record is never lost to another
// program's lock: while the lock is held the program shows that it waits, and writes the
// record when the lock is free. Any other failed insert is reported with its code and a
// key wait.
void WriteAudit(int16_t level, int16_t id, int32_t user_seq, const char* application,
                const char* text);

// 4GL entry: level SMALLINT, event CHAR(20), user_seq INTEGER, application CHAR(11),
// text CHAR(20). Pushes nothing and returns 0.
int AuditTrail(int nargs);
