#!/usr/bin/env bash
# Compares the audit trail of the archive in the current folder with the rows given on
# standard input ("user_seq|event|application|text", one a line, in the order written),
# and checks that every record carries today's date and a 12-hour time "hh:mmam".
set -uo pipefail
db=${1:-tarvello.db}
want=$(cat)
got=$(sqlite3 "$db" "select user_seq, event_name, audit_application, audit_text from audit_trail order by rowid")
if [ "$got" != "$want" ]; then
  echo "audit trail differs"; diff <(echo "$want") <(echo "$got"); exit 1
fi
today=$(date +%m/%d/%y)
bad=$(sqlite3 "$db" "select audit_date || ' ' || audit_time from audit_trail" |
      grep -Ev "^$today (0[1-9]|1[0-2]):[0-5][0-9](am|pm)$")
if [ -n "$bad" ]; then echo "audit date or time not in the stored form: $bad"; exit 1; fi
exit 0
