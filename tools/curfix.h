// curfix: sets the text cursor to scan lines 6 to 7, the underline cursor of the colour
// text modes, whatever mode is in use.
#pragma once

int CurfixMain();
