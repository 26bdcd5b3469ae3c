// Snes9x snapshots ("#!s9xsnp") as a run of named blocks.
//
//   "#!s9xsnp:" + four version digits + LF      14 bytes
//   blocks, one after another:
//     "NAM:" + six-digit length + ":"           11 bytes, then that many
//     "NAM:--" + big-endian 32-bit length + ":" the same, for > 999999
//
// The blocks' order and lengths differ between versions, so readers walk
// the headers to the blocks they want rather than trusting offsets.
//
// Implemented in editor/savestates/snes9x_blocks.cpp.
#pragma once
#include <cstdint>

#include "editor/savestates/state_input.h"

// The version out of the first line, or -1 when it is no snapshot's.
int ReadSnes9xVersion(StateInput& input);

// The next block's name and length; false at the end or on a damaged header.
bool NextSnes9xBlock(StateInput& input, char name[3], uint64_t* length);
