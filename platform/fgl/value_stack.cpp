// The value stack: entries, pushes, pops with the run-time's conversions, result reads.
#include "fgl/value_stack.h"

#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"

// Holds the arguments and results of 4GL calls as typed entries and converts them when they are
// read. Pushes fill the slot at depth and pops only lower depth, so a popped entry keeps its value
// until a later push takes the slot. Result reads rely on this: they look at the slots above the
// depth the caller has restored. Pops and result reads share the same conversion functions, which
// test the null flag before the type.
value_stack_t value_stack;

namespace {
// The vector grows only when depth has reached its end; otherwise an old slot is used again. The
// reference holds only until the next push, which may move the vector.
vs_entry& push_slot() {
    auto& s = value_stack;
    if (static_cast<std::size_t>(s.depth) == s.entries.size()) s.entries.emplace_back();
    vs_entry& e = s.entries[static_cast<std::size_t>(s.depth++)];
    // Wipes what an earlier value left, so each push need set only the members its type uses.
    e = vs_entry{};
    return e;
}

const vs_entry& pop_slot() {
    auto& s = value_stack;
    if (s.depth <= 0) rt_fatal_error(rt_current_where(), RT_ERR_STACK_EMPTY);
    return s.entries[static_cast<std::size_t>(--s.depth)];
}

// With depth 2 and three entries, pos 0 reads entry 2 and pos 1 is fatal. The bound is the number
// of slots in the vector, not the count the last call returned, so the caller checks that count
// itself.
const vs_entry& result_slot(int pos) {
    auto& s = value_stack;
    long idx = static_cast<long>(s.depth) + pos;
    if (pos < 0 || idx >= static_cast<long>(s.entries.size()))
        rt_fatal_error(rt_current_where(), RT_ERR_RESULT_COUNT);
    return s.entries[static_cast<std::size_t>(idx)];
}

[[noreturn]] void conversion_error(int code) { rt_fatal_error(rt_current_where(), code); }

// The common step for SMALLINT and INTEGER. It checks no 16- or 32-bit range; to_smallint and
// to_integer do that on the 64-bit value before they narrow it.
int64_t as_integer(const vs_entry& e, bool* null) {
    *null = e.null;
    if (e.null) return 0;
    switch (e.type) {
    case VS_SMALLINT:
    case VS_INTEGER:
    case VS_DATE: return e.number;
    case VS_DECIMAL: {
        auto v = dec_to_int(e.decimal);
        if (!v) conversion_error(RT_ERR_INTEGER_RANGE);
        return *v;
    }
    case VS_CHAR: {
        auto d = dec_from_text(e.text);
        if (!d || d->null) {
            // Text that is no number converts to NULL, as blanks do.
            *null = true;
            return 0;
        }
        auto v = dec_to_int(*d);
        if (!v) conversion_error(RT_ERR_INTEGER_RANGE);
        return *v;
    }
    }
    return 0;
}

int16_t to_smallint(const vs_entry& e) {
    bool null = false;
    int64_t v = as_integer(e, &null);
    if (null) return fgl_null_smallint;
    // The range is symmetric: 32767 and -32767 pass, while 40000 and -32768 stop the program.
    if (v < -32767 || v > 32767) conversion_error(RT_ERR_SMALLINT_RANGE);
    return static_cast<int16_t>(v);
}

int32_t to_integer(const vs_entry& e) {
    bool null = false;
    int64_t v = as_integer(e, &null);
    if (null) return fgl_null_integer;
    if (v < -INT32_MAX || v > INT32_MAX) conversion_error(RT_ERR_INTEGER_RANGE);
    return static_cast<int32_t>(v);
}

fgl_decimal to_decimal(const vs_entry& e) {
    if (e.null) return fgl_decimal();
    switch (e.type) {
    case VS_DECIMAL: return e.decimal;
    case VS_CHAR: {
        auto d = dec_from_text(e.text);
        return d ? *d : fgl_decimal();
    }
    default: return fgl_decimal::from_int(e.number);
    }
}

// Text that is no date gives a default fgl_date without an error, but a decimal outside the 32-bit
// range is fatal. Other numbers are taken directly as the day number.
fgl_date to_date(const vs_entry& e) {
    if (e.null) return fgl_date{};
    switch (e.type) {
    case VS_CHAR: {
        auto d = date_from_text(e.text);
        return d ? *d : fgl_date{};
    }
    case VS_DECIMAL: {
        auto v = dec_to_int(e.decimal);
        if (!v || *v > INT32_MAX || *v < -INT32_MAX) conversion_error(RT_ERR_INTEGER_RANGE);
        return fgl_date{static_cast<int32_t>(*v)};
    }
    default: return fgl_date{e.number};
    }
}

// The text a CHAR gets from the entry: numbers without leading blanks, dates in the
// DBDATE form, CHAR as pushed.
std::string to_text(const vs_entry& e) {
    if (e.null) return std::string();
    switch (e.type) {
    case VS_CHAR: return e.text;
    case VS_DECIMAL: return dec_to_text(e.decimal);
    case VS_DATE: return date_to_text(fgl_date{e.number});
    default: return std::to_string(e.number);
    }
}

void to_char(const vs_entry& e, char* buf, int size) {
    if (!buf || size <= 0) return;
    // One byte is kept for the NUL: a buf of size 3 is filled as CHAR(2).
    fgl_char_assign(buf, static_cast<std::size_t>(size - 1), to_text(e));
}
}  // namespace

int vs_depth() { return value_stack.depth; }

// May also raise the depth, up to the number of slots in the vector, which brings popped entries
// back into use with their old values.
void vs_set_depth(int depth) {
    if (depth < 0 || static_cast<std::size_t>(depth) > value_stack.entries.size())
        rt_fatal_error(rt_current_where(), RT_ERR_STACK_EMPTY);
    value_stack.depth = depth;
}

// Drops the slots too, so old results can no longer be read and vs_set_depth accepts only 0 until
// something is pushed.
void vs_reset() { value_stack = value_stack_t{}; }

void vs_push_c_short(int16_t v) {
    vs_entry& e = push_slot();
    e.type = VS_SMALLINT;
    // The C value that stands for NULL becomes the null flag here, and to_smallint turns the flag
    // back into that value.
    e.null = v == fgl_null_smallint;
    e.number = e.null ? 0 : v;
}

void vs_push_c_long(int32_t v) {
    vs_entry& e = push_slot();
    e.type = VS_INTEGER;
    e.null = v == fgl_null_integer;
    e.number = e.null ? 0 : v;
}

void vs_push_c_string(const char* text) {
    vs_push_char(text ? std::string_view(text) : std::string_view());
}

void vs_push_char(std::string_view text) {
    text = fgl_until_nul(text);
    vs_entry& e = push_slot();
    e.type = VS_CHAR;
    // Tested after the cut, so the flag describes the text that is stored. Blanks are not empty: "
    // " is pushed as a CHAR that is not NULL.
    e.null = text.empty();
    e.text.assign(text);
}

void vs_push_decimal(const fgl_decimal& v) {
    vs_entry& e = push_slot();
    e.type = VS_DECIMAL;
    e.null = v.null;
    e.decimal = v;
}

void vs_push_date(fgl_date v) {
    vs_entry& e = push_slot();
    e.type = VS_DATE;
    e.null = v.is_null();
    e.number = e.null ? 0 : v.day;
}

void vs_push_null(vs_type type) {
    vs_entry& e = push_slot();
    e.type = type;
    e.null = true;
}

int16_t vs_pop_short() { return to_smallint(pop_slot()); }
int32_t vs_pop_long() { return to_integer(pop_slot()); }
fgl_decimal vs_pop_decimal() { return to_decimal(pop_slot()); }
fgl_date vs_pop_date() { return to_date(pop_slot()); }
// The entry is popped even when buf is null or size is 0; only the copy is skipped.
void vs_pop_char(char* buf, int size) { to_char(pop_slot(), buf, size); }
fgl_text vs_pop_text() { return fgl_text(to_text(pop_slot())); }

int16_t vs_read_result_smallint(int pos) { return to_smallint(result_slot(pos)); }
int32_t vs_read_result_integer(int pos) { return to_integer(result_slot(pos)); }
fgl_decimal vs_read_result_decimal(int pos) { return to_decimal(result_slot(pos)); }
fgl_date vs_read_result_date(int pos) { return to_date(result_slot(pos)); }
void vs_read_result_char(int pos, char* buf, int size) { to_char(result_slot(pos), buf, size); }
fgl_text vs_read_result_text(int pos) { return fgl_text(to_text(result_slot(pos))); }

void vs_check_arg_count(int nargs, int expected) {
    if (nargs != expected) rt_fatal_error(rt_current_where(), RT_ERR_ARG_COUNT);
}
