// libFuzzer target: every codec's decoder and the scan on arbitrary bytes
// (codec_fuzz_steps.h). Built and run by scripts/fuzz.
#include <cstdlib>

#include "fuzz/codec_fuzz_steps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!UnpackFuzzInput(data, size))
        std::abort();
    return 0;
}
