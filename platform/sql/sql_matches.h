// The MATCHES comparison (internal to the client).
#pragma once

#include <cstddef>

// True when `value` matches `pattern`: "*" any run of characters, "?" any one, "[abc]",
// "[a-z]" and "[^abc]" a class, and the escape character makes the next one literal.
// Trailing blanks are ignored on both sides, as CHAR comparison ignores them.
bool sql_matches(const char* value, size_t value_len, const char* pattern, size_t pattern_len,
                 char escape = '\\');
