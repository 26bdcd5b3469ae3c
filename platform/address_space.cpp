/*
 * Answers by trying: it maps a private block of the size asked for and unmaps it at once, so
 * nothing stays reserved for the caller.
 */
#include "platform/address_space.h"

#include <sys/mman.h>

bool AddressSpaceAvailable(size_t bytes)
{
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return false;
    munmap(block, bytes);
    return true;
}
