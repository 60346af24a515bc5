# Example image viewer of the demo archive, XVQZVIEW <image path>: the retrieval programs
# run it on an image hit (F10) with the image's full DOS path, e.g. D:\IMAGES\SCAN0001.000.
# A site's real viewer shows the image; this one shows the path and waits for Enter.
# (printf, not echo: the backslashes of a DOS path must reach the screen as they are.)
# On a terminal it has the screen to itself, as a viewer would.
[ -t 1 ] && clear 2>/dev/null
printf '\n%s\n\n' "XVQZVIEW, the example image viewer of the demo archive"
printf '  Image file: %s\n\n' "$1"
printf 'Press Enter to go back to the archive. '
read -r answer
