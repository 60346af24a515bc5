// The graphic view: the page on screen handed to the external graphic viewer through a
// spool file.
#pragma once

// Spools the page on screen and runs the graphic view command on the spool file; without a
// spool file no command runs.
void ShowGraphic();
