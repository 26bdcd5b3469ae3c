// The files of guest memory kelp shares with the guest hosts: anonymous
// memory files, sized once, whose pages cost nothing until they are
// touched, mapped wherever the system puts them (only the hosts map them
// at the guest's addresses).
//
// Implemented in editor/extensions/guest_memory_file.cpp.
#pragma once
#include <cstdint>

// A new memory file of `size` zero bytes, closed on exec (the hosts get it
// on a descriptor of their own); -1 when the system refuses.
int CreateGuestMemoryFile(const char* name, uint64_t size);
// kelp's mapping of all of it, for reading and writing; null on failure.
uint8_t* MapGuestMemoryFile(int file, uint64_t size);
