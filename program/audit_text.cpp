// The pieces of an audit record that need no database: the event table, the date and time
// texts as they are stored, and the blank trimming shared with the viewer.
#include "program/audit_trail.h"

#include <cstdio>

#include "screen/string_routines.h"

const AuditEvent audit_events[qz_audit_event_count] = {
    {0, 1, "ENTERAPP"}, {1, 1, "EXITAPP"},   {2, 2, "PRINT"},         {3, 2, "FAX"},
    {4, 2, "VIEW"},     {5, 2, "ADDNOTE"},   {6, 2, "DELETENOTE"},    {7, 2, "EDITNOTE"},
    {8, 2, "ADD"},      {9, 2, "MODIFY"},    {10, 2, "DELETE"},       {11, 2, "CLONE"},
    {12, 2, "COMPILE"}, {13, 2, "DOWNLOAD"}, {14, 2, "POSTDOWNLOAD"}, {15, 2, "EXTRACT"},
};

void TrimBlanks(char* s) {
    if (s) TrimBoth(s);
}

std::string AuditDateText(const std::tm& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", t.tm_mon + 1, t.tm_mday,
                  (t.tm_year + 1900) % 100);
    return buf;
}

std::string AuditTimeText(const std::tm& t) {
    int hour = t.tm_hour % 12;
    if (hour == 0) hour = 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d%s", hour, t.tm_min, t.tm_hour < 12 ? "am" : "pm");
    return buf;
}
