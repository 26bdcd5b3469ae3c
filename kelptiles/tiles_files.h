// The files kelptiles' commands read and write besides the ROM's own loading
// and saving: whole files in, and whether two names are one file.
//
// Implemented in kelptiles/tiles_files.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Whether the two names are one file (writing one would lose the other).
bool SameFile(const char* a, const char* b);

// The whole of the file `path` into `bytes`, of at most `limit` bytes. 0, or
// TILES_FAILED after saying why (it cannot be read, it is no file, it is
// longer than the limit).
int ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>* bytes);
