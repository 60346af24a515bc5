// Small text helpers shared by the client's parts (internal to the client).
#pragma once

#include <string>

// ASCII lower case: keywords and table names compare without regard to case.
std::string sql_lower(const std::string& s);
// An SQL identifier in double quotes ("a""b"), so any table or column name is taken as a name.
std::string sql_quoted_name(const std::string& name);
// An SQL string literal in single quotes ('it''s').
std::string sql_literal(const std::string& text);
