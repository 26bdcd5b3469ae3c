#include "editor/packed/packed_help.h"

// Lines of at most 40 characters: the pager's font on the 320-pixel screen.
constexpr char PACKED_BLOCK_HELP[] =
    "Packed graphics - Quick Help\n"
    "U - Unpack the block at the offset:\n"
    "    choose its compression (lzss also\n"
    "    asks for its unpacked size)\n"
    "Keys, formats and edits then work on\n"
    "the unpacked bytes as on a ROM.\n"
    "Status: block offset:offset in block\n"
    "U or Esc - Pack it back and return to\n"
    "    the ROM, if it fits its old room\n"
    "Ctrl+Z - In the block: its edits;\n"
    "    in the ROM: the whole block\n"
    "Save - Packs the block first\n"
    "kelptiles scan finds blocks in a ROM.";
