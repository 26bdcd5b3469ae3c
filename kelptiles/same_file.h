// Whether two names a command line gives are one file: the same text, or
// the same file on disk by another name (a link, "./x"). Writing one over
// the other would lose what the command reads or wrote a moment before.
#pragma once
#include <sys/stat.h>

#include <cstring>

inline bool SameFile(const char* a, const char* b)
{
    if (std::strcmp(a, b) == 0)
        return true;
    struct stat first, second;
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}
