// The files kelptiles' commands read besides the ROM's own loading: whole
// files in. Whether two names are one file is kelptiles/same_file.h's.
//
// Implemented in kelptiles/tiles_files.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The whole of the file `path` into `bytes`, of at most `limit` bytes. 0, or
// TILES_FAILED after saying why (it cannot be read, it is no file, it is
// longer than the limit).
int ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>* bytes);
