// The memory every extension's guest host shares with kelp (the common
// memory of extformat/guest_layout.h): the ROM, the screen's pixels, the
// scratch buffer and the quick help.
//
// While it is open, RomData, ScratchBuffer and Screen's pixels are its
// blocks, so the guests read and write them with no copy per call; their
// own blocks are kept, and get the bytes back when it closes. Whatever
// replaces one of them (a new ROM, a new graphics mode) must come after
// CloseExtensionGuest.
//
// Implemented in editor/extensions/extension_guest.cpp.
#pragma once
#include <cstdint>

#include "extformat/guest_control.h"

// Opens the common memory unless it is open, taking in the blocks as they
// are; false when it cannot be had (a ROM too large for the guest, memory
// the system refuses).
bool OpenExtensionGuest();
// Gives the blocks back and closes the common memory.
void CloseExtensionGuest();

// The common memory's file, for the hosts; -1 while it is closed.
int CommonGuestMemoryFile();
// What the hosts are told of it: the ROM's size, whether the screen and
// the scratch buffer are shared.
void DescribeCommonMemory(GuestSetup* setup);
// kelp's bytes of a block of the common memory.
uint8_t* CommonGuestBytes(const GuestRegion& block);


// The ROM's block of the common memory while it holds RomData: what the
// guests read as the ROM, RomData itself, with room for the ROM's size as
// it was taken in (`*room`). Null while the common memory is closed.
uint8_t* SharedRomBlock(size_t* room);
// Writes import slots 0-4 and 9-23 into the 96-byte import block at
// `imports`; slots 5-8 keep what they hold.
void FillImports(uint8_t* imports);
