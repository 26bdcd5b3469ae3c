// libFuzzer target: every codec's encoder on arbitrary data, its stream
// unpacked and compared (codec_fuzz_steps.h). Built and run by scripts/fuzz.
#include <cstdlib>

#include "fuzz/codec_fuzz_steps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!RoundTripFuzzInput(data, size))
        std::abort();
    return 0;
}
