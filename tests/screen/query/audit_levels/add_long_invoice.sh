# The fixture archive in $1 at audit level $2, with one more invoice whose number uses all
# 15 digits (its VIEW text is longer than the stored 20 characters).
"$QZ_BIN_DIR/qz_fixture" "$1" --audit-level "$2" >/dev/null &&
sqlite3 "$1/tarvello.db" "insert into qzi01 values ('QZI01', 1, 123456789012345, 'LONG NUMBER CO',
  'X-1', 33900, 'ARCH0001VOL', 'REPORT', 'JAN92', 1, 1, 'QZ', 33900)"
