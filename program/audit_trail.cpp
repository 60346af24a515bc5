// Writing audit records. The hand-written half of the audit trail: it tests the SQL code
// itself and reports on the console instead of stopping the program.
#include "program/audit_trail.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "dos/dos.h"
#include "fgl/fgl_char.h"
#include "fgl/value_stack.h"
#include "program/console_notice.h"
#include "screen/message_box.h"
#include "sql/sql.h"

namespace {
AuditNoteWriter note_writer = nullptr;
}  // namespace

void SetAuditNoteWriter(AuditNoteWriter writer) { note_writer = writer; }

void WriteAudit(int16_t level, int16_t id, int32_t user_seq, const char* application,
                const char* text) {
    const AuditEvent* ev = nullptr;
    for (const AuditEvent& e : audit_events)
        if (e.id == id) ev = &e;
    if (!ev) {
        // The standard error stream of the program is the console over the screen.
        std::fprintf(dos_con_stream(), "Invalid auditID: %d\n", int(id));
        return;
    }
    if (ev->min_level > level) return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string date = AuditDateText(local);
    std::string time = AuditTimeText(local);

    if ((id == audit_print || id == audit_fax) && level == 3 && note_writer) {
        std::string note = std::string("Document ") + (id == audit_print ? "Printed" : "Faxed") +
                           " " + date + ", " + time;
        note_writer(note.c_str());
    }
    auto insert = [&] {
        return sql_execute_text(
            " insert into audit_trail values ( ? , ? , ? , ? , ? , ? )",
            {sql_in_integer(user_seq), sql_in_char(date.c_str()), sql_in_char(time.c_str()),
             sql_in_char(ev->name), sql_in_char(application ? application : ""),
             sql_in_char(text ? text : "")});
    };
    int32_t rc = insert();
    if (sql_locked_out(rc)) {
        // Another program holds the database's write lock past the busy timeout. The row
        // is not given up: the program says that it waits, and writes the row once the
        // lock is free (each try waits the busy timeout again).
        ConsoleNotice waiting(
            "<audit trail: the database is locked by another program, waiting . . .>");
        while (sql_locked_out(rc)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            rc = insert();
        }
    }
    if (rc != 0) {
        FILE* out = dos_con_stream();
        std::fprintf(out, "<audit trail error: %d> Press space bar to continue", int(rc));
        std::fflush(out);
        WaitConsoleKey();
    }
}

int AuditTrail(int nargs) {
    if (nargs != 5) {
        // The caller's depth reset removes the arguments; nothing is popped here.
        FILE* out = dos_con_stream();
        std::fprintf(out, "\n<Audit trail ERROR, not enough arguments: %d> %s", nargs,
                     "Press space bar to continue.");
        std::fflush(out);
        WaitConsoleKey();
        return 0;
    }
    char text[21], application[12], event[21];
    vs_pop_char(text, sizeof text);
    vs_pop_char(application, sizeof application);
    int32_t user_seq = vs_pop_long();
    vs_pop_char(event, sizeof event);
    int16_t level = vs_pop_short();
    TrimBlanks(text);
    TrimBlanks(application);
    TrimBlanks(event);
    const fgl_text name = builtin_upshift(event);
    for (const AuditEvent& e : audit_events) {
        if (std::strcmp(e.name, name.c_str()) == 0) {
            WriteAudit(level, e.id, user_seq, application, text);
            return 0;
        }
    }
    std::fprintf(dos_con_stream(), "Invalid audit ID: %d\n", qz_audit_event_count);
    WaitConsoleKey();
    return 0;
}
