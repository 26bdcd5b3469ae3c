// A packed block open as if it were the ROM: its unpacked bytes become
// RomData and RomSize, so every format, key and edit works on them as on a
// ROM, while the ROM waits aside. Putting the block back packs its bytes
// and writes them over the block in the ROM, when they fit the room the old
// block had (its bytes, to the end of the format's alignment unit): the
// rest of that room stays as it was, and nothing else of the ROM changes.
//
// The edit history and the view's keys are the caller's: kelp's view
// (editor/packed/packed_view.h) and kelptiles' export and import.
//
// Implemented in editor/packed/packed_block.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "codecs/codec.h"

struct PackedBlock {
    const Codec* codec = nullptr;  // null: no block is open
    uint8_t* romData = nullptr;    // where the ROM's bytes are now
    int32_t romSize = 0;
    int32_t offset = 0;            // where the block starts in the ROM
    size_t packedSize = 0;         // the packed bytes it read when it opened
    size_t room = 0;               // the bytes it may take when put back
    uint8_t* bytes = nullptr;      // where its unpacked bytes are now
    size_t size = 0;
    uint8_t* inRom = nullptr;      // what the ROM's block unpacks to now
    bool blockShown = false;       // RomData shows the block, not the ROM
    // The extensions' ROM block (editor/extensions/extension_guest.h), which
    // holds whichever of the two shows; the other waits in its own buffer.
    // All null while no extension is loaded.
    uint8_t* shared = nullptr;
    uint8_t* romAside = nullptr;
    uint8_t* blockAside = nullptr;
};

// Why a block cannot open beside loaded extensions: their formats read the
// ROM's room in the memory kelp shares with them, and the block unpacks to
// more bytes than the ROM's. Beside the codecs' own errors.
constexpr int PACKED_NO_ROOM = 0x100;

extern PackedBlock OpenBlock;

bool PackedBlockOpen();

// Unpacks the block at `offset` of the ROM (`size` bytes for a format that
// needs its size) and shows it: RomData and RomSize are its bytes, RomOffset
// 0. CODEC_OK, or why it is no block, with where in `result`
// (CODEC_NO_MEMORY when its bytes cannot be held, PACKED_NO_ROOM when they
// cannot be shown to the loaded extensions); the ROM then shows as it did.
// Nothing when a block is open already.
int OpenPackedBlock(const Codec& codec, int32_t offset, size_t size, UnpackResult* result);

// Whether the block's bytes differ from what the ROM's block unpacks to.
bool PackedBlockChanged();

struct PackedFit {
    int error;     // CODEC_OK, CODEC_TOO_LARGE (it does not fit) or CODEC_NO_MEMORY
    size_t needs;  // the bytes the block packs into
    size_t room;   // the bytes it may take
};

// Packs the block's bytes and writes them over the ROM's block when they
// fit; the block stays open, and what the ROM's block unpacks to is now its
// bytes. Nothing is written when they do not fit.
PackedFit PutPackedBlockBack();

// The ROM shows for a moment with the block still open (RomData, RomSize
// the ROM's), and the block again.
void ShowPackedRom();
void ShowPackedBlock();

// Shows the ROM again, at the block's offset (RomOffset), and frees the
// block: what was not put back is lost. Nothing when no block is open.
void ClosePackedBlock();
