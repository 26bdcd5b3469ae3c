// libFuzzer target: kelptiles convert's reading of a picture and its
// turning into tiles, map and palette, on arbitrary bytes as a PNG; each
// conversion made is checked against its picture. Built and run by
// scripts/fuzz.
#include "fuzz/convert_picture_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ConvertPictureBytes(data, size);
    return 0;
}
