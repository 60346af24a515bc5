// Statements kept prepared on the connection: see sql_statement_cache.h.
#include "sql/sql_statement_cache.h"

#include "sql/sql_client_state.h"

namespace {

// Texts built from what users type (a query's conditions) are new each time: past this
// many the unused ones are forgotten, so the cache never grows without bound.
constexpr size_t kMostStatements = 64;

void Drop(sql_cached_statement& e) {
    if (e.stmt) sqlite3_finalize(e.stmt);
    e.stmt = nullptr;
}

// Empties the map. An entry in use leaves it too, owned by its pins from then on, and goes
// when its last use ends; a later use of the same text gets an entry of its own.
void ForgetAll() {
    for (auto& entry : sql_client.statements) {
        sql_cached_statement* e = entry.second.release();
        if (e->pins > 0) {
            e->forgotten = true;
        } else {
            Drop(*e);
            delete e;
        }
    }
    sql_client.statements.clear();
}

}  // namespace

void sql_statement_cache_clear() { ForgetAll(); }

sql_statement_ref::sql_statement_ref(const std::string& text) {
    auto& map = sql_client.statements;
    auto it = map.find(text);
    if (it == map.end()) {
        if (map.size() >= kMostStatements) ForgetAll();
        auto e = std::make_unique<sql_cached_statement>();
        e->tr = sql_translate(text);
        it = map.emplace(text, std::move(e)).first;
    }
    entry_ = it->second.get();
    ++entry_->pins;
}

sql_statement_ref::~sql_statement_ref() {
    if (--entry_->pins > 0 || !entry_->forgotten) return;
    Drop(*entry_);
    delete entry_;  // out of the map since it was forgotten
}

sql_statement_run::sql_statement_run(sql_cached_statement& entry, bool keep) : entry_(entry) {
    if (keep && !entry_.stmt_running && !entry_.forgotten) {
        kept_ = true;
        entry_.stmt_running = true;
        stmt_ = entry_.stmt;
        reused_ = stmt_ != nullptr;
    }
}

sql_statement_run::~sql_statement_run() {
    if (!kept_) {
        if (stmt_) sqlite3_finalize(stmt_);
        return;
    }
    entry_.stmt_running = false;
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    entry_.stmt = stmt_;
}

int32_t sql_statement_run::prepare(sql_operation op) {
    if (stmt_) return 0;
    return sql_prepare_one(entry_.tr.text, &stmt_, op);
}

int32_t sql_statement_run::start(const sql_vars& inputs, sql_operation op, int* step) {
    for (;;) {
        int32_t rc = prepare(op);
        if (rc < 0) return rc;
        if ((rc = sql_bind_inputs(stmt_, inputs)) < 0) return rc;
        *step = sqlite3_step(stmt_);
        if (*step == SQLITE_ROW || *step == SQLITE_DONE) return 0;
        // A statement kept from before that fails as one no longer fitting its tables does:
        // once more from its text, which reports it as the first run would have.
        if (reused_ && (*step & 0xff) == SQLITE_ERROR) {
            reused_ = false;
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            if (kept_) entry_.stmt = nullptr;
            continue;
        }
        return sql_engine_error(*step, op);
    }
}
