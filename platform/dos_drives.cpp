// The one drive of this host and its current directory. See
// platform/dos_drives.h.
#include "platform/dos_drives.h"

#include <unistd.h>

#include <cstring>

int GetCurrentDrive()
{
    return HOST_DRIVE;
}

void SetCurrentDrive(int)
{
    // The one drive is current already.
}

int GetCurrentDirectory(char* buffer, size_t size)
{
    if (size == 0)
        return -1;
    if (getcwd(buffer, size))
        return 0;
    if (size >= 2)
        std::strcpy(buffer, ".");
    else
        buffer[0] = '\0';
    return -1;
}

int ChangeDirectory(const char* path)
{
    return chdir(path) == 0 ? 0 : -1;
}
