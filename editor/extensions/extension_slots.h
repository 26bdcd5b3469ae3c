// What the loader keeps of each format slot that holds an extension, and
// the slot's link to FormatTable: the table record of an extension holds
// thunks that call the extension's handlers in its guest host, and texts
// (name, help pages) copied from the guest after each call that may have
// changed them.
//
// Implemented in editor/extensions/extension_formats.cpp (the thunks and
// texts) and editor/extensions/extension_faults.cpp (a fault's end).
#pragma once
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/extensions/guest_host.h"
#include "editor/formats/tile_format.h"
#include "extformat/tile_format_record.h"

constexpr int EXTENSION_NAME_SIZE = 256;       // a name of 255 characters and its NUL
constexpr int EXTENSION_HELP_PAGES = 64;       // pages shown at most
constexpr int EXTENSION_HELP_BYTES = 0x10000;  // all pages' characters and NULs

struct ExtensionSlot {
    bool live;  // its handlers may run
    char file[PROGRAM_DIR_SIZE];  // the file's name, for messages
    uint8_t record[TILE_FORMAT_RECORD_SIZE];  // the format as loaded, guest addresses
    GuestHost host;  // the extension's memory and the host that runs its code
    uint8_t* image;  // kelp's bytes of the image
    TileFormat previous;  // what the slot held before
    char name[EXTENSION_NAME_SIZE];
    char helpText[EXTENSION_HELP_BYTES];
    const char* helpPages[EXTENSION_HELP_PAGES + 1];
};

extern ExtensionSlot ExtensionSlots[FORMAT_SLOTS];

// Puts the thunk record for the slot's `record` into FormatTable, keeping
// what the slot held before unless that was an extension too.
void BindExtensionFormat(int slot);
// Copies the slot's name and help pages from guest memory into the host
// texts the table record shows.
void RefreshExtensionTexts(int slot);
// Calls the slot's guest function at `address`; a fault ends the extension
// (EndExtension) and gives 0.
uint32_t CallExtension(int slot, uint32_t address, const uint32_t* arguments, int count);
// The slot's record after a fault: the handlers do nothing, draw is null.
TileFormat EndedExtensionFormat(int slot);

// After a fault: the slot gets back what it held before the extension (the
// user slots are empty again), the view leaves it for "1BPP" if it showed
// it, the fault is reported and the extension's host and memory go.
void EndExtension(int slot, GuestFault fault);
