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
// Shows the guest RomData and RomSize as they are now at the ROM's fixed
// address, in place of the bytes shown there before: a packed block opened
// in the view (or closed) swaps them, and the extensions' formats work on
// what the view shows. Nothing when the guest is not open; false when the
// engine refuses the new block (the ROM's address then faults).
bool ShowRomToGuest();
// Writes import slots 0-4 and 9-23 into the 96-byte import block at
// `imports`; slots 5-8 keep what they hold.
void FillImports(uint8_t* imports);
