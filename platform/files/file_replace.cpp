#include "platform/files/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

// As many links as the host's own path lookup follows before ELOOP.
constexpr int MOST_LINKS = 40;
// The new file's name keeps this much of the old one's, so that a name near
// the host's limit still leaves room for the marks around it.
constexpr std::size_t KEPT_NAME_BYTES = 200;

std::string DirectoryOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

// Creates a new, unused file beside `target` (mode 0666 less the umask, as
// any new file). 0 or the failure.
int CreatePartialFile(const std::string& target, std::string* partial, int* descriptor)
{
    static unsigned serial = 0;
    std::string stem = DirectoryOf(target) + "/." + NameOf(target).substr(0, KEPT_NAME_BYTES) + "." +
                       std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem + std::to_string(++serial) + ".partial";
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *partial = name;
            *descriptor = fd;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Opens a device, a FIFO or another file that is written where it stands.
int OpenInPlace(FileReplacement* replacement)
{
    int fd = open(replacement->target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    replacement->file = fdopen(fd, "wb");
    if (!replacement->file) {
        int error = errno;
        close(fd);
        return error;
    }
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

// Removes the new file beside the target, if there is one.
void RemovePartialFile(FileReplacement* replacement)
{
    if (replacement->partial.empty())
        return;
    unlink(replacement->partial.c_str());
    replacement->partial.clear();
}

// Opens the new file beside an existing regular file (`old`) or a missing
// one (null).
int OpenBeside(FileReplacement* replacement, const struct stat* old)
{
    int fd = -1;
    if (int error = CreatePartialFile(replacement->target, &replacement->partial, &fd); error != 0)
        return error;
    int error = old ? TakeOldModeAndOwner(fd, *old) : 0;
    if (error == 0 && !(replacement->file = fdopen(fd, "wb")))
        error = errno;
    if (error != 0) {
        close(fd);
        RemovePartialFile(replacement);
    }
    return error;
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

}  // namespace

int BeginFileReplacement(const char* path, int flags, FileReplacement* replacement)
{
    *replacement = FileReplacement{};
    if (!path || !*path)
        return ENOENT;
    if (int error = FollowLinks(path, &replacement->target); error != 0)
        return error;
    struct stat status;
    if (stat(replacement->target.c_str(), &status) != 0) {
        if (errno != ENOENT || (flags & REPLACE_EXISTING_ONLY))
            return errno;
        return OpenBeside(replacement, nullptr);
    }
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return OpenInPlace(replacement);
    if (access(replacement->target.c_str(), W_OK) != 0)
        return errno;
    return OpenBeside(replacement, &status);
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
    int error = replacement->file ? replacement->error : EBADF;
    if (replacement->file) {
        errno = 0;
        if (std::fflush(replacement->file) != 0 && error == 0)
            error = StreamError();
        if (!replacement->partial.empty() && fsync(fileno(replacement->file)) != 0 && error == 0)
            error = errno;
        errno = 0;
        if (std::fclose(replacement->file) != 0 && error == 0)
            error = StreamError();
        replacement->file = nullptr;
    }
    if (!replacement->partial.empty()) {
        if (error == 0 && std::rename(replacement->partial.c_str(), replacement->target.c_str()) != 0)
            error = errno;
        if (error != 0)
            unlink(replacement->partial.c_str());
        else
            SyncDirectoryOf(replacement->target);
        replacement->partial.clear();
    }
    replacement->error = error;
    return error;
}

void AbandonFileReplacement(FileReplacement* replacement)
{
    if (replacement->file) {
        std::fclose(replacement->file);
        replacement->file = nullptr;
    }
    RemovePartialFile(replacement);
}

int ReplaceFileContents(const char* path, int flags, const void* data, std::size_t size)
{
    FileReplacement replacement;
    if (int error = BeginFileReplacement(path, flags, &replacement); error != 0)
        return error;
    WriteReplacementBytes(&replacement, data, size);
    return FinishFileReplacement(&replacement);
}
