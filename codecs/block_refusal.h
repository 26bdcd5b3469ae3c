// How a decoder refuses a block: why, the offset of the command at fault,
// and how many packed bytes it had read by then; and what it does with a
// command that runs past the block's size.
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

// A command of *length bytes with `left` of the block's size to go: whether
// it may run, cut at the size (and warned of) when the options are lenient.
// False for CODEC_OVERRUN.
inline bool FitToSize(size_t* length, size_t left, const UnpackOptions& options, UnpackResult* result)
{
    if (*length <= left)
        return true;
    if (!options.lenient)
        return false;
    *length = left;
    result->warnings |= CODEC_WARN_OVERRUN_CUT;
    return true;
}
