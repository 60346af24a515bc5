// NULL-aware comparisons of numbers and character values.
#include "fgl/fgl_value.h"

namespace {
std::string_view without_trailing_blanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
}  // namespace

int fgl_text_compare(std::string_view a, std::string_view b, bool* null) {
  // Text handed in from a CHAR buffer may carry the buffer's NUL; the value ends there.
  if (auto p = a.find('\0'); p != std::string_view::npos) a = a.substr(0, p);
  if (auto p = b.find('\0'); p != std::string_view::npos) b = b.substr(0, p);
  if (a.empty() || b.empty()) {
    if (null) *null = true;
    return 0;
  }
  if (null) *null = false;
  a = without_trailing_blanks(a);
  b = without_trailing_blanks(b);
  // Byte order, unsigned, as the run-time compares CHAR values.
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

#define FGL_TEXT_OP(op)                                         \
  bool operator op(const fgl_text& a, const fgl_text& b) {      \
    bool null = false;                                          \
    int c = fgl_text_compare(a.s, b.s, &null);                  \
    return !null && c op 0;                                     \
  }
FGL_TEXT_OP(==)
FGL_TEXT_OP(!=)
FGL_TEXT_OP(<)
FGL_TEXT_OP(>)
FGL_TEXT_OP(<=)
FGL_TEXT_OP(>=)
#undef FGL_TEXT_OP
