// The register block of a real-mode interrupt call or callback (the DPMI
// real-mode call structure): 32-bit registers with their 16- and 8-bit views.
#pragma once
#include <cstdint>

// A general register: eax, its low word ax, and the bytes al and ah.
#define KELP_REGISTER(e32, r16, low, high) \
    union {                                \
        uint32_t e32;                      \
        uint16_t r16;                      \
        struct {                           \
            uint8_t low, high;             \
        };                                 \
    }
#define KELP_INDEX_REGISTER(e32, r16) \
    union {                           \
        uint32_t e32;                 \
        uint16_t r16;                 \
    }

struct Registers {
    KELP_REGISTER(eax, ax, al, ah);
    KELP_REGISTER(ebx, bx, bl, bh);
    KELP_REGISTER(ecx, cx, cl, ch);
    KELP_REGISTER(edx, dx, dl, dh);
    KELP_INDEX_REGISTER(esi, si);
    KELP_INDEX_REGISTER(edi, di);
    KELP_INDEX_REGISTER(ebp, bp);
    uint16_t flags;  // bit 0: carry; bit 6: zero
    uint16_t es, ds, fs, gs;
    uint16_t ip, cs, sp, ss;
};

#undef KELP_REGISTER
#undef KELP_INDEX_REGISTER

constexpr uint16_t FLAG_CARRY = 0x0001;
constexpr uint16_t FLAG_ZERO = 0x0040;
