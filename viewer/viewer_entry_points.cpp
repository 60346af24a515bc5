// The viewer's entry points until the viewer itself is built: each returns at once, showing
// nothing and storing nothing, so that the front end runs end to end.
#include "viewer/viewer.h"

int ViewTextDocument(int) { return 0; }
int ViewGraphicDocument(int) { return 0; }
int ViewImageDocument(int) { return 0; }
