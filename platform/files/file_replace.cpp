#include "platform/files/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/files/file_paths.h"
#include "platform/files/in_place_write.h"
#include "platform/files/regular_file.h"

namespace {

// As many links as the host's own path lookup follows before ELOOP.
constexpr int MOST_LINKS = 40;

ReplaceOutcome Last;

// Follows `path` through its symbolic links to the file they name, which may
// not exist yet. 0 or the failure.
int FollowLinks(const char* path, std::string* target)
{
    std::string current = path;
    for (int hops = 0; hops <= MOST_LINKS; ++hops) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT)
                return errno;
            *target = current;
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            *target = current;
            return 0;
        }
        char link[PATH_MAX];
        ssize_t length = readlink(current.c_str(), link, sizeof link);
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) >= sizeof link)
            return ENAMETOOLONG;
        std::string next(link, static_cast<std::size_t>(length));
        current = next[0] == '/' ? next : DirectoryOf(current) + "/" + next;
    }
    return ELOOP;
}

// Opens a device, a FIFO or another file that is written where it stands.
// Without O_NONBLOCK a FIFO with no reader would hold the open for ever;
// once open, the writes may wait for the reader as usual.
int OpenDevice(FileReplacement* replacement)
{
    int fd = open(replacement->target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    if (StopNonBlocking(fd) != 0 || !(replacement->file = fdopen(fd, "wb"))) {
        int error = errno;
        close(fd);
        return error;
    }
    replacement->way = REPLACE_DEVICE;
    return 0;
}

// Gives the new file the old one's permissions and, where the user may, its
// owner. 0 or the failure.
int TakeOldModeAndOwner(int fd, const struct stat& old)
{
    if (fchmod(fd, old.st_mode & 07777) != 0)
        return errno;
    // The owner can be kept only by the administrator, the group by an
    // owner who belongs to it; where neither can, the new file is the
    // user's own, as any file the user writes.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] int groupOnly = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    return 0;
}

// Closes and removes the new file beside the target, if there is one.
void DropPartialFile(FileReplacement* replacement)
{
    if (replacement->file) {
        std::fclose(replacement->file);
        replacement->file = nullptr;
    } else if (replacement->partial.descriptor >= 0) {
        close(replacement->partial.descriptor);
    }
    replacement->partial.descriptor = -1;
    RemovePartialFile(&replacement->partial);
}

// Opens the new file beside an existing regular file (`old`) or a missing
// one (null).
int OpenBeside(FileReplacement* replacement, const struct stat* old)
{
    RemoveStalePartialFiles(replacement->target);
    if (int error = CreatePartialFile(replacement->target, &replacement->partial); error != 0)
        return error;
    const int fd = replacement->partial.descriptor;
    int error = old ? TakeOldModeAndOwner(fd, *old) : 0;
    if (error == 0 && !(replacement->file = fdopen(fd, "wb")))
        error = errno;
    if (error != 0)
        DropPartialFile(replacement);
    return error;
}

// Why a folder refuses a new file though the file in it may be written:
// the folder's permissions, or a file system mounted read-only there.
bool FolderRefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The failure of a stream operation that said it failed.
int StreamError()
{
    return errno != 0 ? errno : EIO;
}

// A new file's directory entry is on disk only once the directory is.
void SyncDirectoryOf(const std::string& path)
{
    int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

int Opened(const FileReplacement& replacement, int error)
{
    Last = {.error = error, .way = replacement.way};
    return error;
}

int Ended(const FileReplacement& replacement, int error, bool damaged = false)
{
    Last = {.error = error, .way = replacement.way, .damaged = damaged};
    return error;
}

// Flushes the new file beside the target, links it in and renames it over
// the target. 0 or the failure (the new file then removed).
int FinishBeside(FileReplacement* replacement, int error)
{
    errno = 0;
    if (std::fflush(replacement->file) != 0 && error == 0)
        error = StreamError();
    if (error == 0 && fsync(fileno(replacement->file)) != 0)
        error = errno;
    if (error == 0)
        error = NamePartialFile(replacement->target, &replacement->partial);
    errno = 0;
    if (std::fclose(replacement->file) != 0 && error == 0)
        error = StreamError();
    replacement->file = nullptr;
    replacement->partial.descriptor = -1;
    if (error == 0 && std::rename(replacement->partial.name.c_str(), replacement->target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        RemovePartialFile(&replacement->partial);
        return error;
    }
    ForgetPartialFile(&replacement->partial);
    SyncDirectoryOf(replacement->target);
    return 0;
}

// Flushes what went to a device or a FIFO and closes it.
int FinishDevice(FileReplacement* replacement, int error)
{
    errno = 0;
    if (std::fflush(replacement->file) != 0 && error == 0)
        error = StreamError();
    errno = 0;
    if (std::fclose(replacement->file) != 0 && error == 0)
        error = StreamError();
    replacement->file = nullptr;
    return error;
}

}  // namespace

int BeginFileReplacement(const char* path, int flags, FileReplacement* replacement)
{
    *replacement = FileReplacement{};
    if (!path || !*path)
        return Opened(*replacement, ENOENT);
    if (int error = FollowLinks(path, &replacement->target); error != 0)
        return Opened(*replacement, error);
    struct stat status;
    if (stat(replacement->target.c_str(), &status) != 0) {
        if (errno != ENOENT || (flags & REPLACE_EXISTING_ONLY))
            return Opened(*replacement, errno);
        return Opened(*replacement, OpenBeside(replacement, nullptr));
    }
    if (S_ISDIR(status.st_mode))
        return Opened(*replacement, EISDIR);
    if (!S_ISREG(status.st_mode))
        return Opened(*replacement, OpenDevice(replacement));
    if (access(replacement->target.c_str(), W_OK) != 0)
        return Opened(*replacement, errno);
    int error = OpenBeside(replacement, &status);
    if (FolderRefusesNewFiles(error))
        error = OpenInPlace(replacement, error);
    return Opened(*replacement, error);
}

int WriteReplacementBytes(FileReplacement* replacement, const void* data, std::size_t size)
{
    if (replacement->error != 0)
        return replacement->error;
    if (!replacement->file)
        return replacement->error = EBADF;
    errno = 0;
    if (size != 0 && std::fwrite(data, 1, size, replacement->file) != size)
        replacement->error = StreamError();
    return replacement->error;
}

int FinishFileReplacement(FileReplacement* replacement)
{
    if (!replacement->file)
        return Ended(*replacement, replacement->error = EBADF);
    int error = replacement->error;
    bool damaged = false;
    switch (replacement->way) {
    case REPLACE_BESIDE:
        error = FinishBeside(replacement, error);
        break;
    case REPLACE_IN_PLACE:
        error = FinishInPlace(replacement, error, &damaged);
        break;
    case REPLACE_DEVICE:
        error = FinishDevice(replacement, error);
        break;
    }
    replacement->error = error;
    return Ended(*replacement, error, damaged);
}

void AbandonFileReplacement(FileReplacement* replacement)
{
    bool damaged = false;
    if (replacement->way == REPLACE_IN_PLACE && replacement->file) {
        FinishInPlace(replacement, ECANCELED, &damaged);
    } else if (replacement->way == REPLACE_DEVICE && replacement->file) {
        std::fclose(replacement->file);
        replacement->file = nullptr;
    } else {
        DropPartialFile(replacement);
    }
    Ended(*replacement, ECANCELED, damaged);
}

int ReplaceFileContents(const char* path, int flags, const void* data, std::size_t size)
{
    FileReplacement replacement;
    if (int error = BeginFileReplacement(path, flags, &replacement); error != 0)
        return error;
    WriteReplacementBytes(&replacement, data, size);
    return FinishFileReplacement(&replacement);
}

ReplaceOutcome LastReplaceOutcome()
{
    return Last;
}
