// The built-in formats' help: one page of Quick Help for the pager.
#include "editor/formats/tile_format.h"

namespace {

constexpr char QUICK_HELP[] =
    "KELP v1.2 - Quick Help\n"
    "1 - 1 Bitplane    2 - 2 Bitplane\n"
    "3 - 4 Bitplane    4 - 8 Bitplane\n"
    "5 - Mode7         6,7,8,9,0 - User\n"
    "+/- Increment/Decrement offset\n"
    "Up/Dn - Scroll up/down 1 line\n"
    "Left/Right - Scroll left/right 1 char\n"
    "PgUp/PgDn - Scroll up/down 1 page\n"
    "[ - Decrement height\n"
    "] - Increment height\n"
    "; - Rotate pal R by 16\n"
    "' - Rotate pal L by 16\n"
    ", - Decrement columns\n"
    ". - Increment columns";

}  // namespace

const char* const BuiltinHelpPages[2] = {QUICK_HELP, nullptr};
