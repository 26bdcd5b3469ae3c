// Drives and the current directory, as the runtime's DOS calls give them.
// This host has no drive letters: its whole file tree is one drive, C:.
// The current directory is the host's own, a path such as /home/user/roms,
// so the current directory, "/" and a name found in it open that file.
//
// Implemented in platform/dos_drives.cpp.
#pragma once
#include <cstddef>

// Drives count from 0 for A:.
constexpr int DOS_DRIVE_COUNT = 26;
constexpr int HOST_DRIVE = 2;  // C:

int GetCurrentDrive();
// Makes `drive` the current drive when there is such a drive; any other
// number changes nothing (read the current drive back to tell).
void SetCurrentDrive(int drive);

// The current directory into `buffer` of `size` bytes. 0, or -1 when it
// does not fit or the host cannot tell it (the directory was removed); the
// buffer then holds "." when there is room, which still names it.
int GetCurrentDirectory(char* buffer, size_t size);
// Makes `path` the current directory. 0, or -1 when it cannot be entered.
int ChangeDirectory(const char* path);
