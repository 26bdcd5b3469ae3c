// How a decoder refuses a block: why, the offset of the command at fault,
// and how many packed bytes it had read by then.
#pragma once
#include <cstddef>

#include "codecs/codec.h"

inline int RefuseBlock(UnpackResult* result, int error, size_t at, size_t read)
{
    result->error = error;
    result->at = at;
    result->read = read;
    return error;
}
