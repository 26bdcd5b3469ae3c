// How much more memory the process may map: the CPU emulator under the
// extensions takes one large block when it starts and cannot go on without
// it, so its user asks first.
// Implemented in platform/address_space.cpp.
#pragma once
#include <cstddef>

// Whether a private block of `bytes` could be mapped now (within the
// process's address-space limit and the system's commit rules).
bool AddressSpaceAvailable(size_t bytes);
