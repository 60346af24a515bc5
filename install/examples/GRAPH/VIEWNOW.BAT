# Example graphic viewer of the demo archive, graph\viewnow <overlay> <spool file> <port>:
# the retrieval programs run it for the graphic view (F9) of a graphic application, on the
# page they spooled to \QZ\GRAPH\<overlay>\<spool file>. A site's real tool draws the page
# on its graphic form; this one shows what it was given and the first lines of the page.
. "$(dirname "$0")/SPOOLED.SH"
show_spool 'graph\viewnow, the example graphic viewer' "$@"
