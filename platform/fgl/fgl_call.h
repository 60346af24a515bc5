// Calls through the value stack that read like ordinary calls at the call site.
//
//   int16_t key = fgl_call<int16_t>(GetKey);          // exactly 1 result, else -4503
//   fgl_call_void(SetBatchFlag, hit, "B");            // arguments pushed in order
//   fgl_text mark = fgl_call<fgl_text>(GetBatchFlag, hit);
//   int32_t ok = fgl_call<int32_t>(FetchHitRow, hit, slot);
//
// The callee keeps the usual form:
//   int GetKey(int nargs) { ...; vs_push_c_short(k); return 1; }
//
// Arguments: int16_t pushes a SMALLINT, int32_t/int an INTEGER, fgl_decimal, fgl_date, a
// char array (a CHAR of its size, text up to its NUL), const char*, fgl_char<n> and fgl_text
// a CHAR. The depth is always put back as it was before the call.
#pragma once

#include <string>
#include <tuple>
#include <type_traits>

#include "fgl/fgl_char.h"
#include "fgl/rt_error.h"
#include "fgl/value_stack.h"

using fgl_function = int (*)(int nargs);

namespace fgl_detail {
template <class T>
void push_arg(const T& v) {
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_array_v<D>) {
        vs_push_c_string(v);
    } else if constexpr (requires {
                             D::width;
                             v.text;
                         }) {
        vs_push_c_string(v.text);
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        vs_push_c_string(v);
    } else if constexpr (std::is_same_v<D, fgl_text>) {
        vs_push_char(v.s);
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        vs_push_char(v);
    } else if constexpr (std::is_same_v<D, short>) {
        vs_push_c_short(v);
    } else if constexpr (std::is_same_v<D, int> || std::is_same_v<D, long>) {
        vs_push_c_long(static_cast<int32_t>(v));
    } else if constexpr (std::is_same_v<D, fgl_decimal>) {
        vs_push_decimal(v);
    } else if constexpr (std::is_same_v<D, fgl_date>) {
        vs_push_date(v);
    } else {
        static_assert(sizeof(D) == 0, "no 4GL type for this argument");
    }
}

template <class R>
R read_result(int pos) {
    if constexpr (std::is_same_v<R, int16_t>) {
        return vs_read_result_smallint(pos);
    } else if constexpr (std::is_same_v<R, int32_t>) {
        return vs_read_result_integer(pos);
    } else if constexpr (std::is_same_v<R, fgl_decimal>) {
        return vs_read_result_decimal(pos);
    } else if constexpr (std::is_same_v<R, fgl_date>) {
        return vs_read_result_date(pos);
    } else if constexpr (std::is_same_v<R, fgl_text>) {
        return vs_read_result_text(pos);
    } else {
        static_assert(sizeof(R) == 0, "no 4GL type for this result");
    }
}

// Pushes the arguments, calls, and returns (base, count): the results are entries
// base .. base+count-1. The depth is back at its value before the call.
template <class... A>
int call_raw(fgl_function fn, int* count, const A&... args) {
    int saved = vs_depth();
    (push_arg(args), ...);
    int n = fn(static_cast<int>(sizeof...(A)));
    // Results are the top n entries; a callee that left arguments unpopped still has its
    // results on top, so they are read from there.
    int base = vs_depth() - n;
    if (n < 0 || base < saved) {
        vs_set_depth(saved);
        rt_fatal_error(rt_current_where(), RT_ERR_RESULT_COUNT);
    }
    *count = n;
    vs_set_depth(saved);
    return base;
}
}  // namespace fgl_detail

// CALL f(args): whatever f returns is dropped.
template <class... A>
void fgl_call_void(fgl_function fn, const A&... args) {
    int n = 0;
    fgl_detail::call_raw(fn, &n, args...);
}

// f(args) used as a value: f must return exactly one value (-4503 otherwise).
template <class R, class... A>
R fgl_call(fgl_function fn, const A&... args) {
    int n = 0;
    int base = fgl_detail::call_raw(fn, &n, args...);
    if (n != 1) rt_fatal_error(rt_current_where(), RT_ERR_RESULT_COUNT);
    return fgl_detail::read_result<R>(base - vs_depth());
}

// CALL f(args) RETURNING a, b, ...: exactly as many results as targets (-4503 otherwise).
template <class... R, class... A>
void fgl_call_returning(fgl_function fn, std::tuple<R&...> targets, const A&... args) {
    int n = 0;
    int base = fgl_detail::call_raw(fn, &n, args...);
    if (n != static_cast<int>(sizeof...(R)))
        rt_fatal_error(rt_current_where(), RT_ERR_RESULT_COUNT);
    int pos = base - vs_depth();
    std::apply(
        [&](auto&... t) {
            ((t = fgl_detail::read_result<std::remove_reference_t<decltype(t)>>(pos++)), ...);
        },
        targets);
}
