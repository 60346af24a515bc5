// Translation of the INFORMIX statement dialect into SQLite text (internal to the client).
#pragma once

#include <string>
#include <vector>

enum sql_statement_kind {
    SQL_KIND_DATABASE,
    SQL_KIND_CLOSE_DATABASE,
    SQL_KIND_SELECT,
    SQL_KIND_INSERT,
    SQL_KIND_UPDATE,
    SQL_KIND_DELETE,
    SQL_KIND_DROP,
    SQL_KIND_CREATE,
    SQL_KIND_BEGIN_WORK,
    SQL_KIND_COMMIT_WORK,
    SQL_KIND_ROLLBACK_WORK,
    SQL_KIND_OTHER,
};

struct sql_translation {
    sql_statement_kind kind = SQL_KIND_OTHER;
    std::string text;      // SQLite text; for SELECT ... INTO TEMP the select alone
    std::string target;    // table written (INSERT, UPDATE, DELETE, DROP, CREATE, INTO TEMP)
    std::string database;  // name after DATABASE
    bool into_temp = false;
    bool every_row = false;  // an UPDATE or DELETE without a WHERE clause
    std::string error;       // set when the text cannot be tokenised (a syntax error)
};

// Tokenises the statement the way the INFORMIX engine does and writes it back for SQLite:
// double-quoted strings become single-quoted (every string literal loses its trailing
// blanks, as a CHAR value does), "matches" becomes MATCH (served by our match function),
// "select unique" becomes DISTINCT, a number glued to a word ("123AND") is two tokens, a
// qualified column on the left of SET loses its table name, and a trailing
// "INTO TEMP name [WITH NO LOG]" is taken off and reported.
sql_translation sql_translate(const std::string& statement);

// One ORDER BY term of a split SELECT. `column` is the column's name when the term is a
// plain (maybe table-qualified) column with no COLLATE or NULLS clause, else "".
struct sql_order_term {
    std::string expression;  // without ASC/DESC
    std::string column;
    bool descending = false;
};

// A SELECT over one table whose every result row comes from one row of that table:
//   SELECT <columns> FROM <table> [WHERE <condition>] [ORDER BY <terms>]
// with no DISTINCT, grouping, aggregate, subquery or "?" among the columns or terms.
struct sql_select_parts {
    std::string columns;
    std::string table;
    std::string where;  // "" when there is none
    std::vector<sql_order_term> order;
};

// Splits the SQLite text of a translated SELECT; false when it is not of that form.
bool sql_split_select(const std::string& text, sql_select_parts& out);
