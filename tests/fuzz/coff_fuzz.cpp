// libFuzzer target: plinker's object reader, symbol pass and writing pass on
// arbitrary bytes. Built and run by scripts/fuzz.
#include <cstdio>

#include "builder/builder_memory.h"
#include "fuzz/link_object.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A section may declare up to 4 GiB of zero bytes; larger blocks than
    // this take the out-of-memory path, which is worth fuzzing too.
    LimitBuilderBlockSize(size_t{64} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "wb");
    LinkObjectBytes(data, size, sink);
    return 0;
}
