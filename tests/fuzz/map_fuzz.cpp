// libFuzzer target: a map and its tiles at offsets of a ROM, drawn as kelp's
// map view and kelptiles map export draw them and stored back as map import
// stores them, each checked against the tiles alone (read_map_bytes.h).
// Built and run by scripts/fuzz.
#include "fuzz/read_map_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadMapBytes(data, size);
    return 0;
}
