#!/usr/bin/env bash
# Compares the notes of the archive in the current folder with the rows given on standard
# input, one a line in head and row order:
#   note_seq|od_label|od_file|od_doc_offset|user_id|note_date|suppress|note
# with today's day number written TODAY, the note without its trailing blanks and an
# all-blank suppress mark as "_". A head without notes shows with empty note fields. In the
# text of a note today's date is written TODAY and a time of the day (hh:mmam) TIME.
set -uo pipefail
db=${1:-tarvello.db}
want=$(cat)
got=$(sqlite3 "$db" "
  select h.note_seq, h.od_label, h.od_file, h.od_doc_offset, t.user_id,
         case when t.note_date = cast(julianday(date('now', 'localtime')) - julianday('1899-12-31') as integer)
              then 'TODAY' else t.note_date end,
         case when t.rowid is null then '' when trim(t.suppress) = '' then '_' else t.suppress end,
         rtrim(t.note)
  from note_head h left join note_tail t on t.note_seq = h.note_seq
  order by h.note_seq, t.rowid" |
  sed -E "s#$(date +%m/%d/%y)#TODAY#g; s#(0[1-9]|1[0-2]):[0-5][0-9][ap]m#TIME#g")
if [ "$got" != "$want" ]; then
  echo "notes differ"; diff <(echo "$want") <(echo "$got"); exit 1
fi
orphans=$(sqlite3 "$db" "select count(*) from note_tail where note_seq not in (select note_seq from note_head)")
if [ "$orphans" != 0 ]; then echo "$orphans notes without a head"; exit 1; fi
exit 0
