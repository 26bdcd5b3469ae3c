// The window's title: "Kelp - NAME", NAME the ROM's file name without its
// folder, and " *" at the end while there are unsaved changes.
// Implemented in editor/view/window_title.cpp.
#pragma once

// The title for RomPath and the unsaved state (editor/editing/edit_history.h),
// given to the host (platform/host/host_title.h). Cheap when nothing
// changed; the frame calls it every time.
void ShowRomTitle();
