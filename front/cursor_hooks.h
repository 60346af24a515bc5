// Showing and hiding the text cursor from the front end's 4GL modules. Until the viewer has
// prepared the screen once, these only record the shape (the hardware cursor keeps its own).
#pragma once

int CursorOn(int nargs);
int CursorOff(int nargs);
