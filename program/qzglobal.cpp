/*
 * Defines the shared state and resets it by zeroing whole structs.
 */
#include "program/qzglobal.h"

#include <cstring>

QzAppGlobals qz_app;
QzDocGlobals qz_doc;
QzExchangeGlobals qz_exchange;
QzQueryGlobals qz_query;

void QzResetGlobals() {
    std::memset(&qz_app, 0, sizeof qz_app);
    std::memset(&qz_doc, 0, sizeof qz_doc);
    std::memset(&qz_exchange, 0, sizeof qz_exchange);
    std::memset(&qz_query, 0, sizeof qz_query);
    // Follows the memset, which would clear it.
    qz_query.page_size = 15;
}
