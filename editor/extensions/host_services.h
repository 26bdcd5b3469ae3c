// The host services of import slots 9-23: the allocation services, the
// runtime's memory and string routines and the drawing services, each run
// on guest memory. Every guest address and length a service is given is
// checked against the guest map before any host byte behind it is touched;
// a service given memory that is not the extension's (a length running past
// a block, a text without an end, a format reading past the guest stack, a
// release of something that is no heap block) ends the call as a fault.
//
// The drawing services draw into Screen in ExtensionColor, clipped, and stop
// at the screen's edges, so no text, however long, holds the program up.
//
// Implemented in editor/extensions/host_services.cpp.
#pragma once

#include "extformat/extension_file.h"

constexpr int FIRST_SERVICE_SLOT = IMPORT_ALLOC;
constexpr int LAST_SERVICE_SLOT = IMPORT_SET_COLOR;

// Runs the service of import slot `slot` for the guest call that reached
// its entry (the guest processor's service hook).
void RunHostService(int slot);
