# Example graphic print tool of the demo archive, graph\printnow <overlay> <spool file>
# <port>: the retrieval programs run it for "8. Print Document" with the graphic overlay,
# on the pages they spooled to \QZ\GRAPH\<overlay>\<spool file>. A site's real tool prints
# them on their graphic form to the port; this one shows what it was given and the first
# lines of the pages.
. "$(dirname "$0")/SPOOLED.SH"
show_spool 'graph\printnow, the example graphic print tool' "$@"
