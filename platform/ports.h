// The I/O port bus. Device models claim their ports by number; the library reads
// and writes them as the DOS program did with IN and OUT. An unclaimed port reads
// 0xFF and ignores writes, as an empty ISA bus does.
#pragma once
#include <cstdint>

using PortReader = uint8_t (*)(uint16_t port);
using PortWriter = void (*)(uint16_t port, uint8_t value);

// Claims `port` for a device model; either routine may be null (reads 0xFF,
// writes ignored). A later claim of the same port replaces the earlier one.
void ClaimPort(uint16_t port, PortReader reader, PortWriter writer);

uint8_t InPortByte(uint16_t port);
void OutPortByte(uint16_t port, uint8_t value);

// Drops every claim (part of ResetMachine).
void ResetPortBus();
