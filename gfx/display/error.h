// The library's error state: one message buffer, the accumulated error bits
// and the hook called after each error.
#pragma once
#include <cstdint>

constexpr uint32_t ERROR_FILE = 0x01;
constexpr uint32_t ERROR_MEMORY = 0x02;
constexpr uint32_t ERROR_ARGUMENT = 0x04;
constexpr uint32_t ERROR_FORMAT = 0x10;
constexpr uint32_t ERROR_HARDWARE = 0x20;
constexpr uint32_t ERROR_NO_LFB = 0x40;
constexpr uint32_t ERROR_MODE = 0x80;
constexpr uint32_t ERROR_MOUSE = 0x100;
constexpr uint32_t ERROR_VBE = 0x80000000;

constexpr uint32_t ERROR_MODE_FATAL = 0x01;

constexpr int ERROR_TEXT_SIZE = 80;

extern char ErrorText[ERROR_TEXT_SIZE];
extern uint32_t ErrorFlags;
extern uint32_t ErrorMode;
extern void (*ErrorHook)();  // DefaultErrorHook from start-up on

// Formats the message into ErrorText (cut to 79 characters), ORs `bit` into
// ErrorFlags and calls ErrorHook. Returns when the hook returns.
void RaiseError(uint32_t bit, const char* format, ...) __attribute__((format(printf, 2, 3)));

// While ERROR_MODE_FATAL is set: text mode back, ErrorText and a newline on
// standard error, exit status 1. Otherwise returns at once.
void DefaultErrorHook();

// Makes the error state and DefaultErrorHook's code resident (start-up) and
// releases exactly those ranges again (shutdown).
void LockErrorState();
void UnlockErrorState();
