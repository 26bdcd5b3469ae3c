// The extension loader: binds the extensions named in "extlist.txt" into
// format slots 6, 7, 8, 9 and 0 and frees their images at the end. Until the
// loader itself arrives, it loads nothing and frees nothing.
// Implemented in editor/extensions/extension_loader.cpp.
#pragma once

// Called once by the start-up, after the graphics mode and the mouse.
void LoadExtensions();
// Called by Cleanup, after the ROM, the scratch buffer and the desktop.
void FreeExtensions();
