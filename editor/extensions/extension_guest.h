// The guest the extensions share, as the loader opens it: the engine with
// the editor's shared blocks at their fixed guest addresses (the ROM, the
// screen's pixels, the scratch buffer, RomOffset, the quick help), taken
// as they are when the first extension loads.
//
// Implemented in editor/extensions/extension_guest.cpp.
#pragma once
#include <cstdint>

// Opens the guest unless it is open; false when it cannot be had.
bool OpenExtensionGuest();
// Frees the heap blocks and closes the guest.
void CloseExtensionGuest();
// Writes import slots 0-4 and 9-23 into the 96-byte import block at
// `imports`; slots 5-8 keep what they hold.
void FillImports(uint8_t* imports);
