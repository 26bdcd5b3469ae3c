// libFuzzer target: the readers of Snes9x snapshots, Mednafen states, JASC
// and GIMP palettes on arbitrary bytes. Built and run by scripts/fuzz.
#include "fuzz/read_palette_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadPaletteBytes(data, size);
    return 0;
}
