// The viewer's help: the first screenful of the plain text file \QZ\FRM\OD_VIEW.HLP over the
// whole screen until a key is pressed. The caller repaints the page afterwards.
#pragma once

void HelpDisplay();
