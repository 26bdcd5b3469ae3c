// The host services of import slots 9-23: the allocation services, the
// runtime's memory and string routines and the drawing services, each run
// on guest memory. Every guest address and length a service is given is
// checked against the guest map before any byte behind it is touched; a
// service given memory that is not the extension's (a length running past
// a block, a text without an end, a format reading past the guest stack, a
// release of something that is no heap block) ends the call as a fault,
// and a request the heap cannot meet as "out of memory": the extension
// ends, never kelp.
//
// The drawing services draw into the shared screen in the colour setColor
// chose (kelp's ExtensionColor, through the control page), clipped, and
// stop at the screen's edges, so no text, however long, holds the call up.
//
// Implemented in guest/services/host_services.cpp.
#pragma once
#include <cstdint>

#include "extformat/extension_file.h"

constexpr int FIRST_SERVICE_SLOT = IMPORT_ALLOC;
constexpr int LAST_SERVICE_SLOT = IMPORT_SET_COLOR;

// Runs the service of import slot `slot`, whose first argument is at guest
// address `arguments` (just above the guest's return address); its result.
// A slot that is no service's ends the call as a fault.
uint32_t RunHostService(uint32_t slot, uint32_t arguments);
