// libFuzzer target: the extension loader and the guest on arbitrary files.
// Built and run by scripts/fuzz.
#include <unistd.h>

#include <string>

#include "fuzz/load_extension.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/kelp-extension-fuzz-" + std::to_string(getpid()) + ".ext";
    LoadExtensionBytes(data, size, path.c_str());
    return 0;
}
