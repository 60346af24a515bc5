# Shared by the example graphic tools: show_spool <title> <overlay> <spool file> <port>
# shows the arguments and the first lines of the spool file, then waits for Enter. The
# tools run in the current folder of drive C:, whose QZ\GRAPH\<overlay> folders hold the
# spool files; DOS names have no case, so the file is looked for without regard to it.
show_spool() {
  # On a terminal the tool has the screen to itself, as a real one would.
  [ -t 1 ] && clear 2>/dev/null
  printf '\n%s\n\n' "$1"
  printf '  Overlay:      %s\n  Spool file:   %s\n  Printer port: %s\n\n' "$2" "$3" "$4"
  spool=$(find . -maxdepth 4 -type f -ipath "./qz/graph/$2/$3" 2>/dev/null | head -n 1)
  if [ -n "$spool" ]; then
    printf '  First lines of the spool file:\n\n'
    head -n 12 "$spool" | tr -d '\r' | cut -c 1-78
  else
    printf '  The spool file is not in QZ\\GRAPH\\%s.\n' "$2"
  fi
  printf '\nPress Enter to go back to the archive. '
  read -r answer
}
