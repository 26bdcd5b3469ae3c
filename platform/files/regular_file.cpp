#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int StopNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
}

int OpenRegularFile(const char* path)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status;
    int refusal = 0;
    if (fstat(fd, &status) != 0)
        refusal = -1;
    else if (S_ISDIR(status.st_mode))
        refusal = -1, errno = EISDIR;
    else if (!S_ISREG(status.st_mode))
        refusal = NOT_A_REGULAR_FILE;
    if (refusal == 0 && StopNonBlocking(fd) != 0)
        refusal = -1;
    if (refusal != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return refusal;
    }
    return fd;
}

std::FILE* OpenRegularFileStream(const char* path, bool* refused)
{
    if (refused)
        *refused = false;
    const int fd = OpenRegularFile(path);
    if (fd == NOT_A_REGULAR_FILE && refused)
        *refused = true;
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return file;
}
