// NULL-aware comparisons of numbers and character values.
#include "fgl/fgl_value.h"

// Compares character values by the 4GL rules; the operators below are wrappers over it. Operands
// are cut at the first NUL and tested for NULL before trailing blanks go, so a CHAR of blanks
// stays a value: "  " equals " ", while an empty text equals nothing.
int fgl_text_compare(std::string_view a, std::string_view b, bool* null) {
    a = fgl_until_nul(a);
    b = fgl_until_nul(b);
    if (a.empty() || b.empty()) {
        if (null) *null = true;
        return 0;
    }
    if (null) *null = false;
    a = fgl_without_trailing_blanks(a);
    b = fgl_without_trailing_blanks(b);
    // Byte order, unsigned, as the run-time compares CHAR values.
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The null flag decides first: the 0 returned for a NULL operand would otherwise make ==, <= and
// >= true.
#define FGL_TEXT_OP(op)                                      \
    bool operator op(const fgl_text& a, const fgl_text& b) { \
        bool null = false;                                   \
        int c = fgl_text_compare(a.s, b.s, &null);           \
        return !null && c op 0;                              \
    }
FGL_TEXT_OP(==)
FGL_TEXT_OP(!=)
FGL_TEXT_OP(<)
FGL_TEXT_OP(>)
FGL_TEXT_OP(<=)
FGL_TEXT_OP(>=)
#undef FGL_TEXT_OP
