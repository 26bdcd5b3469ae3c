// Mode setting and the display state.
#pragma once

// Returns to text mode and destroys Screen; does nothing when no graphics
// mode is set.
void CloseGraphicsMode();
