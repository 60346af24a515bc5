// The run-time's start, ARG_VAL, ASCII and the conversions of text to numbers.
#include "fgl/fgl_builtin.h"

#include "fgl/rt_error.h"
#include "pc/pc.h"
#include "sql/sql.h"

#include <cstdint>
#include <optional>

rt_args_t rt_args;

void rt_start(int argc, char** argv) {
    // The screen stays current while a long statement runs (the search's wait message).
    sql_set_progress_hook(pc_busy);
    rt_args.args.clear();
    for (int i = 0; i < argc && argv && argv[i]; ++i) rt_args.args.emplace_back(argv[i]);
}

fgl_text builtin_arg_val(int n) {
    if (n < 0 || static_cast<std::size_t>(n) >= rt_args.args.size() || rt_args.args[n].empty())
        return fgl_text(" ");
    return fgl_text(rt_args.args[n]);
}

int builtin_num_args() {
    return rt_args.args.empty() ? 0 : static_cast<int>(rt_args.args.size()) - 1;
}

fgl_text builtin_ascii(int code) {
    if (code < 1 || code > 255) return fgl_text();
    return fgl_text(std::string(1, static_cast<char>(code)));
}

namespace {
// The value of a number text cut to an integer: nothing for NULL or a text that is not a
// number; nothing with range_error in *error for a value beyond -limit .. limit.
std::optional<int64_t> text_integer(std::string_view text, int64_t limit, int range_error,
                                    int* error) {
    if (error) *error = 0;
    auto d = dec_from_text(text);
    if (!d || d->null) return std::nullopt;
    auto v = dec_to_int(*d);
    if (!v || *v < -limit || *v > limit) {
        if (error) *error = range_error;
        return std::nullopt;
    }
    return v;
}
}  // namespace

int16_t fgl_text_to_smallint(std::string_view text, int* error) {
    auto v = text_integer(text, 32767, RT_ERR_SMALLINT_RANGE, error);
    return v ? static_cast<int16_t>(*v) : fgl_null_smallint;
}

int32_t fgl_text_to_integer(std::string_view text, int* error) {
    auto v = text_integer(text, INT32_MAX, RT_ERR_INTEGER_RANGE, error);
    return v ? static_cast<int32_t>(*v) : fgl_null_integer;
}

int16_t fgl_integer_to_smallint(int32_t v, int* error) {
    if (error) *error = 0;
    if (v == fgl_null_integer) return fgl_null_smallint;
    if (v < -32767 || v > 32767) {
        if (error) *error = RT_ERR_SMALLINT_RANGE;
        return fgl_null_smallint;
    }
    return static_cast<int16_t>(v);
}

fgl_text fgl_to_text(int16_t v) {
    if (v == fgl_null_smallint) return fgl_text();
    return fgl_text(std::to_string(v));
}

fgl_text fgl_to_text(int32_t v) {
    if (v == fgl_null_integer) return fgl_text();
    return fgl_text(std::to_string(v));
}

fgl_text fgl_to_text(const fgl_decimal& v) { return fgl_text(dec_to_text(v)); }

fgl_text fgl_to_text(fgl_date v) { return fgl_text(date_to_text(v)); }
