// DATE day numbers and their texts in the DBDATE forms.
#include "fgl/fgl_date.h"

#include <cstdlib>
#include <ctime>

// Converts between day numbers, calendar dates and text, with one process-wide format held here.
// Reading text goes through date_from_text, which splits it into three numbers, assigns them by
// the format's field order and has date_from_mdy check them. Writing goes the other way, from
// date_to_mdy to padded digits. The format is loaded from DBDATE on first use and then kept until
// date_set_format or date_reset changes it.
date_state_t date_state;

namespace {
// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithm).
int64_t days_from_civil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // The shift by 399 makes the division round down for negative years: -1 falls in era -1, not
    // 0.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: March 1 gives 0, January 1 gives 306 and February 1
    // gives 337.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int* y, int* m, int* d) {
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. On the last day of an era,
    // 146096, they leave 145999 and so year 399; without the final term it would come out as 400.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t yy = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0, so 10 and 11 are January and February, which move the year on
    // by one below.
    int64_t mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yy + (*m <= 2));
}

// Day 0 of the run-time is 1899-12-31.
const int64_t epoch_offset = days_from_civil(1899, 12, 31);

int days_in_month(int y, int m) {
    static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : len[m - 1];
}

void put2(std::string& out, int v) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}
void put4(std::string& out, int v) {
    put2(out, v / 100);
    put2(out, v % 100);
}

// The year of a two-digit entry: of the years ending in those digits, the nearest to today.
int expand_year(int yy) {
    // With today in 2024, 98 starts as 2098 and becomes 1998, 26 years away instead of 74. On a
    // tie the year in the current century stays.
    int m, d, now;
    date_to_mdy(date_today().day, &m, &d, &now);
    int best = now - now % 100 + yy;
    for (int cand : {best - 100, best + 100})
        if (std::abs(cand - now) < std::abs(best - now)) best = cand;
    return best;
}
}  // namespace

std::optional<date_format> date_parse_dbdate(std::string_view s) {
    date_format f;
    int pos = 0;
    bool seen_m = false, seen_d = false, seen_y = false;
    std::size_t i = 0;
    for (; i < s.size() && pos < 3; ++pos) {
        char c = static_cast<char>(s[i] >= 'a' && s[i] <= 'z' ? s[i] - 'a' + 'A' : s[i]);
        if (c == 'M' && !seen_m) {
            seen_m = true;
            ++i;
        } else if (c == 'D' && !seen_d) {
            seen_d = true;
            ++i;
        } else if (c == 'Y' && !seen_y && i + 1 < s.size() &&
                   (s[i + 1] == '2' || s[i + 1] == '4')) {
            seen_y = true;
            f.year_digits = s[i + 1] - '0';
            i += 2;
        } else {
            return std::nullopt;
        }
        // Stored in upper case, since the readers of order compare with 'M' and 'D'.
        f.order[pos] = c;
    }
    if (!(seen_m && seen_d && seen_y)) return std::nullopt;
    if (i == s.size()) return std::nullopt;  // the separator is required
    char sep = s[i++];
    // The separator must be the last character, so "MDY4/" passes and "MDY4//" does not.
    if (i != s.size()) return std::nullopt;
    // The date setting defines these separators only; any other character would be read
    // as a query operator (":" a range, "|" alternatives) or not show as a separator.
    if (sep == '0')
        sep = '\0';
    else if (sep != '/' && sep != '-' && sep != '.')
        return std::nullopt;
    f.separator = sep;
    return f;
}

const date_format& date_current_format() {
    if (!date_state.loaded) {
        date_state.format = date_format{};
        if (const char* env = std::getenv("DBDATE"))
            if (auto f = date_parse_dbdate(env)) date_state.format = *f;
        // Set even when DBDATE is unset or unreadable, so the default is kept and the environment
        // is not read again on each call.
        date_state.loaded = true;
    }
    return date_state.format;
}

void date_set_format(const date_format& f) {
    date_state.format = f;
    date_state.loaded = true;
}

void date_reset() { date_state = date_state_t{}; }

int date_display_width() {
    const date_format& f = date_current_format();
    // Two digits each for month and day, the year, and two separators: 4 + 2 + 2 = 8 for MDY2/.
    return 4 + f.year_digits + (f.separator ? 2 : 0);
}

std::optional<int32_t> date_from_mdy(int month, int day, int year) {
    // The month range is tested before days_in_month, which uses the month as an array index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > days_in_month(year, month))
        return std::nullopt;
    // 1900-01-01 is -25567 counted from 1970 and the offset is -25568, which gives day 1.
    return static_cast<int32_t>(days_from_civil(year, month, day) - epoch_offset);
}

void date_to_mdy(int32_t day_number, int* month, int* day, int* year) {
    civil_from_days(static_cast<int64_t>(day_number) + epoch_offset, year, month, day);
}

fgl_date date_today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    return fgl_date{static_cast<int32_t>(
        days_from_civil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - epoch_offset)};
}

std::string date_to_text(fgl_date d) {
    if (d.is_null()) return std::string();
    const date_format& f = date_current_format();
    int m, day, y;
    date_to_mdy(d.day, &m, &day, &y);
    std::string out;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && f.separator) out.push_back(f.separator);
        switch (f.order[i]) {
        case 'M': put2(out, m); break;
        case 'D': put2(out, day); break;
        default:
            if (f.year_digits == 2)
                put2(out, y % 100);
            else
                put4(out, y);
        }
    }
    return out;
}

std::string date_to_text(fgl_date d, std::string_view picture) {
    if (d.is_null()) return std::string();
    int m, day, y;
    date_to_mdy(d.day, &m, &day, &y);
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        std::string_view rest = picture.substr(i);
        // "yyyy" must be tested before "yy", or 1998 would print as "9898". Only lower-case pairs
        // are fields; a single "m" or an "MM" is copied as it stands.
        if (rest.starts_with("yyyy")) {
            put4(out, y);
            i += 4;
        } else if (rest.starts_with("yy")) {
            put2(out, y % 100);
            i += 2;
        } else if (rest.starts_with("mm")) {
            put2(out, m);
            i += 2;
        } else if (rest.starts_with("dd")) {
            put2(out, day);
            i += 2;
        } else {
            out.push_back(picture[i++]);
        }
    }
    return out;
}

std::optional<fgl_date> date_from_text(std::string_view text) {
    text = fgl_until_nul(text);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return fgl_date{};
    const date_format& f = date_current_format();
    int parts[3] = {0, 0, 0}, widths[3] = {0, 0, 0};
    bool has_sep = false;
    for (char c : text)
        if (c < '0' || c > '9') has_sep = true;
    if (has_sep) {
        // Three digit groups split by single non-digits.
        int k = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c >= '0' && c <= '9') {
                // Four digits at most per group, which also keeps the number far from overflowing.
                if (widths[k] == 4) return std::nullopt;
                parts[k] = parts[k] * 10 + (c - '0');
                ++widths[k];
            } else {
                // Refuses an empty group, as in "1//98", and a third separator, which would also
                // take k past the arrays.
                if (widths[k] == 0 || ++k == 3) return std::nullopt;
            }
        }
        // Three groups are needed and the last must have digits: "1/31" and "1/31/" both fail.
        if (k != 2 || widths[2] == 0) return std::nullopt;
    } else {
        // Digits only: the fields at their fixed widths, the year as 2 or 4 digits.
        int yw = text.size() == 8 ? 4 : (text.size() == 6 ? 2 : 0);
        if (yw == 0) return std::nullopt;
        std::size_t p = 0;
        for (int i = 0; i < 3; ++i) {
            int w = f.order[i] == 'Y' ? yw : 2;
            for (int j = 0; j < w; ++j) parts[i] = parts[i] * 10 + (text[p++] - '0');
            widths[i] = w;
        }
    }
    int month = 0, day = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        switch (f.order[i]) {
        case 'M':
            if (widths[i] > 2) return std::nullopt;
            month = parts[i];
            break;
        case 'D':
            if (widths[i] > 2) return std::nullopt;
            day = parts[i];
            break;
        default:
            // One or two digits go through expand_year and four are taken as written, so "0098"
            // means year 98, not 1998.
            if (widths[i] == 3) return std::nullopt;
            year = widths[i] <= 2 ? expand_year(parts[i]) : parts[i];
        }
    }
    // Rejects what the digit checks let through, such as 02/30 or month 13.
    auto n = date_from_mdy(month, day, year);
    if (!n) return std::nullopt;
    return fgl_date{*n};
}
