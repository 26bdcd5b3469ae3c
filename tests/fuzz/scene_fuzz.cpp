// libFuzzer target: the scene readers of Snes9x snapshots and Mednafen
// states on arbitrary bytes, and what reads drawn, described and searched
// for. Built and run by scripts/fuzz.
#include "fuzz/read_scene_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadSceneBytes(data, size);
    return 0;
}
