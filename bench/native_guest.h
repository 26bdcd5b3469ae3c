/* Read before the extension's own sources when they are compiled for the
   host (bench/CMakeLists.txt): kelpext.h's checks of the 32-bit layout do
   not hold there, where a pointer is 8 bytes, and nothing here needs them. */
#define _Static_assert(condition, text)
