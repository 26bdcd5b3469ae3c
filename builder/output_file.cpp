#include "builder/output_file.h"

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
constexpr size_t KEPT_NAME_BYTES = 200;

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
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
        if (static_cast<size_t>(length) >= sizeof link)
            return ENAMETOOLONG;
        std::string next(link, static_cast<size_t>(length));
        current = next[0] == '/' ? next : DirectoryOf(current) + "/" + next;
    }
    return ELOOP;
}

// Creates a new, unused file beside the target, with the old file's
// permission bits and, where the user may, its owner (`old` null: a new
// file's mode, 0666 less the umask). 0 or the failure.
int CreatePartialFile(OutputFile* output, const struct stat* old)
{
    std::string stem = DirectoryOf(output->target) + "/." + NameOf(output->target).substr(0, KEPT_NAME_BYTES) +
                       "." + std::to_string(getpid()) + "-";
    int fd = -1;
    for (int attempt = 1; fd < 0 && attempt <= 100; ++attempt) {
        output->partial = stem + std::to_string(attempt) + ".partial";
        fd = open(output->partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        int error = errno;
        output->partial.clear();
        return error;
    }
    if (old) {
        if (fchmod(fd, old->st_mode & 07777) != 0) {
            int error = errno;
            close(fd);
            unlink(output->partial.c_str());
            output->partial.clear();
            return error;
        }
        // Only the administrator may keep the owner; an owner who belongs to
        // the group may keep that. Otherwise the file is the user's own.
        if (fchown(fd, old->st_uid, old->st_gid) != 0) {
            [[maybe_unused]] int groupOnly = fchown(fd, static_cast<uid_t>(-1), old->st_gid);
        }
    }
    output->file = fdopen(fd, "wb");
    if (!output->file) {
        int error = errno;
        close(fd);
        unlink(output->partial.c_str());
        output->partial.clear();
        return error;
    }
    return 0;
}

// A device, a FIFO or another file that is written where it stands.
int OpenInPlace(OutputFile* output)
{
    int fd = open(output->target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    output->file = fdopen(fd, "wb");
    if (!output->file) {
        int error = errno;
        close(fd);
        return error;
    }
    return 0;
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

int OpenOutputFile(const char* path, OutputFile* output)
{
    *output = OutputFile{};
    if (!path || !*path)
        return ENOENT;
    if (int error = FollowLinks(path, &output->target); error != 0)
        return error;
    struct stat status;
    if (stat(output->target.c_str(), &status) != 0)
        return errno == ENOENT ? CreatePartialFile(output, nullptr) : errno;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return OpenInPlace(output);
    // The rename would replace a file the user may not write; the system's
    // own check says whether the user may.
    if (access(output->target.c_str(), W_OK) != 0)
        return errno;
    return CreatePartialFile(output, &status);
}

bool CloseOutputFile(OutputFile* output, bool keep)
{
    bool good = keep && output->file;
    if (output->file) {
        good = std::fflush(output->file) == 0 && good;
        if (good && !output->partial.empty())
            good = fsync(fileno(output->file)) == 0;
        good = std::fclose(output->file) == 0 && good;
        output->file = nullptr;
    }
    if (!output->partial.empty()) {
        good = good && std::rename(output->partial.c_str(), output->target.c_str()) == 0;
        if (good)
            SyncDirectoryOf(output->target);
        else
            unlink(output->partial.c_str());
        output->partial.clear();
    }
    return good;
}
