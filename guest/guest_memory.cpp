#include "guest/guest_memory.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "guest/raw_system_call.h"

namespace {

constexpr uint64_t FOUR_GIB = uint64_t{1} << 32;

// What this host mapped below 4 GiB, for the check of the whole map.
struct Range {
    uint64_t from, to;
};
Range Mapped[GUEST_BLOCKS + 1];
int MappedCount = 0;

uint64_t ApronAddress = 0;
uint32_t ApronSize = 0;
uint32_t RomTail = 0;  // bytes of the ROM's last page after its end
volatile int ApronWritten = 0;

bool FileHolds(int descriptor, uint64_t size)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && uint64_t(status.st_size) >= size;
}

int Protection(uint32_t access)
{
    return PROT_READ | ((access & GUEST_WRITE) ? PROT_WRITE : 0) | ((access & GUEST_EXECUTE) ? PROT_EXEC : 0);
}

bool MapAt(uint64_t address, uint64_t length, int protection, int flags, int descriptor, uint64_t offset)
{
    void* wanted = reinterpret_cast<void*>(static_cast<uintptr_t>(address));
    void* got = mmap(wanted, length, protection, flags | MAP_FIXED_NOREPLACE, descriptor, static_cast<off_t>(offset));
    if (got == MAP_FAILED)
        return false;
    // A kernel without MAP_FIXED_NOREPLACE takes the address as a hint.
    if (got != wanted) {
        munmap(got, length);
        return false;
    }
    if (address < FOUR_GIB)
        Mapped[MappedCount++] = {address, address + length};
    return true;
}

bool MapBlock(const GuestRegion& block)
{
    if (!block.size)
        return true;
    const uint64_t page = block.guest & ~uint64_t{GUEST_PAGE_SIZE - 1};
    const uint64_t offset = block.offset & ~uint64_t{GUEST_PAGE_SIZE - 1};
    const int descriptor = block.file == GUEST_COMMON_MEMORY ? GUEST_COMMON_DESCRIPTOR : GUEST_OWN_DESCRIPTOR;
    int protection = Protection(block.access);
    // The engine writes its entries first, and then seals the page.
    if (block.guest == GUEST_SERVICE_PAGE)
        protection |= PROT_WRITE;
    // The heap opens as its blocks reach (guest/services/guest_heap.h).
    if (block.guest == GUEST_HEAP)
        protection = PROT_NONE;
    return MapAt(page, block.mapped, protection, MAP_SHARED, descriptor, offset);
}

}  // namespace

bool MapGuestControl()
{
    if (!FileHolds(GUEST_OWN_DESCRIPTOR, GUEST_OWN_FILE_SIZE) ||
        !MapAt(GUEST_CONTROL_ADDRESS, GUEST_PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, GUEST_OWN_DESCRIPTOR,
               GUEST_OWN_CONTROL_OFFSET))
        return false;
    const GuestSetup& setup = TheControl()->setup;
    return setup.magic == GUEST_SETUP_MAGIC && setup.imageSize <= GUEST_IMAGE_LIMIT &&
           setup.romSize <= GUEST_ROM_LIMIT && FileHolds(GUEST_COMMON_DESCRIPTOR, GuestCommonFileSize(setup.romSize));
}

bool MapGuestMemory(const GuestSetup& setup)
{
    for (int name = 0; name < GUEST_BLOCKS; ++name)
        if (!MapBlock(GuestSetupBlock(static_cast<GuestBlockName>(name), setup)))
            return false;
    if (!setup.rom)
        return true;
    ApronAddress = uint64_t{GUEST_ROM} + GuestPages(setup.romSize);
    ApronSize = GUEST_ROM_APRON;
    RomTail = GuestPages(setup.romSize) - setup.romSize;
    return MapAt(ApronAddress, ApronSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

bool OnlyGuestMemoryBelow4GiB()
{
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    bool clean = true;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long from = 0, to = 0;
        if (std::sscanf(line, "%llx-%llx", &from, &to) != 2 || from >= FOUR_GIB)
            continue;
        bool ours = false;
        for (int i = 0; i < MappedCount; ++i)
            ours = ours || (from >= Mapped[i].from && to <= Mapped[i].to);
        clean = clean && ours;
    }
    std::fclose(maps);
    return clean;
}

uint64_t RomApronAddress()
{
    return ApronAddress;
}

uint32_t RomApronSize()
{
    return ApronSize;
}

bool TakeRomApronWrite(uint64_t address)
{
    if (!ApronSize || address < ApronAddress || address >= ApronAddress + ApronSize)
        return false;
    ApronWritten = 1;
    return RawSystemCall(SYS_mprotect, static_cast<long>(ApronAddress), ApronSize, PROT_READ | PROT_WRITE) == 0;
}

void ResetRomApron()
{
    if (RomTail)
        std::memset(reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(ApronAddress - RomTail)), 0, RomTail);
    if (!ApronWritten)
        return;
    std::memset(reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(ApronAddress)), 0, ApronSize);
    RawSystemCall(SYS_mprotect, static_cast<long>(ApronAddress), ApronSize, PROT_READ);
    ApronWritten = 0;
}
