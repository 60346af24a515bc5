// DATE values: day numbers (day 1 = 1900-01-01, day 0 = 1899-12-31) and their texts.
//
// The text form follows DBDATE as the run-time reads it: the order of the month (M), day (D)
// and year (Y2 or Y4) and a separator ("/", "-", ".", or "0" for none; no other), e.g. "MDY2/" gives
// "01/31/98" and "DMY4-" gives "31-01-1998". Unset or unreadable, DBDATE is "MDY4/", the
// run-time's default; the retrieval programs run with a two-digit-year setting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fgl/fgl_value.h"

struct date_format {
    char order[3] = {'M', 'D', 'Y'};
    int year_digits = 4;   // 2 or 4
    char separator = '/';  // '\0' for none
};

struct date_state_t {
    date_format format;
    bool loaded = false;  // DBDATE read from the environment
};
extern date_state_t date_state;

// Parses a DBDATE value; nullopt when it is not one.
std::optional<date_format> date_parse_dbdate(std::string_view dbdate);
// The format in use (DBDATE at first use); date_set_format replaces it (tests, tools).
const date_format& date_current_format();
void date_set_format(const date_format& f);
// Forgets the format so DBDATE is read again.
void date_reset();

// The display width of a DATE: 8 with a two-digit year, else 10 (no separator: 6 and 8).
int date_display_width();

// Day number of a calendar date; nullopt for an impossible one (02/30, month 13, year 0).
std::optional<int32_t> date_from_mdy(int month, int day, int year);
void date_to_mdy(int32_t day_number, int* month, int* day, int* year);

// Today's date on the local clock.
fgl_date date_today();

// The date in the current DBDATE form; NULL gives the empty text.
std::string date_to_text(fgl_date d);
// The date in a C-style picture of mm, dd, yy, yyyy and literal characters: "mm/dd/yy".
std::string date_to_text(fgl_date d, std::string_view picture);

// Parses text in the current DBDATE form, e.g. "01/31/98" with MDY2/. The separator may also
// be any non-digit (as the run-time accepts "1-31-98"), and one-digit months and days are
// taken. A two-digit year means the year of that century closest to today (98 is 1998, 05
// is 2005). All blanks gives NULL; anything else that is not a valid date gives nullopt.
std::optional<fgl_date> date_from_text(std::string_view text);
