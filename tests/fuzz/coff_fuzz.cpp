// libFuzzer target: plinker's object reader, symbol pass and writing pass on
// arbitrary bytes. Built and run by scripts/fuzz.
#include <cstdio>

#include "fuzz/link_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "wb");
    LinkObjectBytes(data, size, sink);
    return 0;
}
