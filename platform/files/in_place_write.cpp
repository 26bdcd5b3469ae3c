#include "platform/files/in_place_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/regular_file.h"
#include "platform/memory.h"

namespace {

// Reads the whole of the open file from its start into a new block. 0 or
// the failure.
int ReadOldBytes(int fd, const struct stat& status, FileReplacement* replacement)
{
    const auto size = static_cast<std::size_t>(status.st_size);
    auto* bytes = static_cast<uint8_t*>(AllocateMemory(size));
    if (!bytes)
        return ENOMEM;
    std::size_t got = 0;
    while (got < size) {
        const ssize_t read = pread(fd, bytes + got, size - got, static_cast<off_t>(got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            const int error = errno;
            FreeMemory(bytes);
            return error;
        }
        if (read == 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    replacement->oldBytes = bytes;
    replacement->oldSize = got;
    return 0;
}

// Writes the old bytes back over whatever part of the new ones went out,
// and cuts the file to its old length. True when all of it is on disk.
bool PutOldBytesBack(int fd, const FileReplacement& replacement)
{
    std::size_t done = 0;
    while (done < replacement.oldSize) {
        const ssize_t wrote = pwrite(fd, replacement.oldBytes + done, replacement.oldSize - done,
                                     static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return ftruncate(fd, static_cast<off_t>(replacement.oldSize)) == 0 && fsync(fd) == 0;
}

int StreamError()
{
    return errno != 0 ? errno : EIO;
}

}  // namespace

int OpenInPlace(FileReplacement* replacement, int refusal)
{
    // Not blocking on what may have become a FIFO since it was looked at.
    const int fd = open(replacement->target.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refusal;
    struct stat status;
    int error = fstat(fd, &status) != 0 ? errno : !S_ISREG(status.st_mode) ? refusal : 0;
    if (error == 0)
        error = StopNonBlocking(fd);
    if (error == 0)
        error = ReadOldBytes(fd, status, replacement);
    if (error == 0 && !(replacement->file = fdopen(fd, "wb")))
        error = errno;
    if (error != 0) {
        FreeMemory(replacement->oldBytes);
        replacement->oldBytes = nullptr;
        close(fd);
        return error;
    }
    setvbuf(replacement->file, nullptr, _IONBF, 0);
    replacement->way = REPLACE_IN_PLACE;
    return 0;
}

int FinishInPlace(FileReplacement* replacement, int error, bool* damaged)
{
    *damaged = false;
    const int fd = fileno(replacement->file);
    errno = 0;
    if (error == 0 && std::fflush(replacement->file) != 0)
        error = StreamError();
    const off_t written = error == 0 ? ftello(replacement->file) : 0;
    if (error == 0 && written < 0)
        error = errno;
    if (error == 0 && ftruncate(fd, written) != 0)
        error = errno;
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (error != 0)
        *damaged = !PutOldBytesBack(fd, *replacement);
    std::fclose(replacement->file);
    replacement->file = nullptr;
    FreeMemory(replacement->oldBytes);
    replacement->oldBytes = nullptr;
    replacement->oldSize = 0;
    return error;
}
