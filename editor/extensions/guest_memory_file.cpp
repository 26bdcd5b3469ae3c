#include "editor/extensions/guest_memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Guest code runs from the extension's memory, and a system may forbid
// running code from memory files not made for it (vm.memfd_noexec);
// systems older than the flag refuse it.
constexpr unsigned MEMORY_FILE_EXECUTABLE = 0x0010;  // MFD_EXEC

}  // namespace

int CreateGuestMemoryFile(const char* name, uint64_t size)
{
    int file = memfd_create(name, MFD_CLOEXEC | MEMORY_FILE_EXECUTABLE);
    if (file < 0 && errno == EINVAL)
        file = memfd_create(name, MFD_CLOEXEC);
    if (file < 0)
        return -1;
    if (ftruncate(file, static_cast<off_t>(size)) != 0) {
        close(file);
        return -1;
    }
    return file;
}

uint8_t* MapGuestMemoryFile(int file, uint64_t size)
{
    void* bytes = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    return bytes == MAP_FAILED ? nullptr : static_cast<uint8_t*>(bytes);
}
