// Display widths of values and the store of a concatenating LET.
#include "fgl/fgl_let.h"

namespace {
void right_aligned(std::string& out, const std::string& text, std::size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}
}  // namespace

void fgl_display_append(std::string& out, int16_t v) {
    if (v == fgl_null_smallint) {
        out.append(fgl_smallint_width, ' ');
        return;
    }
    right_aligned(out, std::to_string(v), fgl_smallint_width);
}

void fgl_display_append(std::string& out, int32_t v) {
    if (v == fgl_null_integer) {
        out.append(fgl_integer_width, ' ');
        return;
    }
    right_aligned(out, std::to_string(v), fgl_integer_width);
}

void fgl_display_append(std::string& out, fgl_date v) {
    std::size_t width = static_cast<std::size_t>(date_display_width());
    if (v.is_null()) {
        out.append(width, ' ');
        return;
    }
    right_aligned(out, date_to_text(v), width);
}

void fgl_display_append(std::string& out, const fgl_decimal& v) {
    // Room for every declared digit, the sign and the decimal point.
    std::size_t width = static_cast<std::size_t>(v.precision) + 2;
    if (v.null) {
        out.append(width, ' ');
        return;
    }
    right_aligned(out, dec_to_text(v), width);
}

void fgl_display_append(std::string& out, const fgl_text& v) { out += v.s; }

void fgl_display_append(std::string& out, std::string_view v) {
    v = fgl_until_nul(v);
    out += v;
}

void fgl_display_append_char(std::string& out, const char* text, std::size_t width) {
    std::size_t n = 0;
    while (n < width && text[n] != '\0') ++n;
    out.append(text, n);
    out.append(width - n, ' ');
}

void fgl_let_store(rt_where at, char* target, std::size_t width, const std::string& result) {
    if (result.size() > width) rt_fatal_error(at, RT_ERR_LET_TOO_LONG);
    rt_at(at);
    // A result of blanks is a value, never NULL; only an empty result leaves the target NULL.
    std::memcpy(target, result.data(), result.size());
    std::memset(target + result.size(), ' ', width - result.size());
    target[width] = '\0';
    if (result.empty()) target[0] = '\0';
}
