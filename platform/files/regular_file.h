// Opening a file the user named for reading, as a file and nothing else:
// the open never waits (a FIFO opens at once, writer or not; a terminal
// line without its carrier too) and what is no regular file is refused, so
// a palette chosen in a dialog that lists FIFOs cannot hold the program for
// ever.
// Implemented in platform/files/regular_file.cpp.
#pragma once
#include <cstdio>

// Takes O_NONBLOCK off a descriptor opened with it so that the open could
// not wait (on a FIFO, a terminal line): its reads and writes then wait as
// usual. 0, or the errno value of the failure.
int StopNonBlocking(int fd);

// OpenRegularFile's refusal of a FIFO, a device or a socket.
constexpr int NOT_A_REGULAR_FILE = -2;

// The descriptor of `path` open for reading (close-on-exec, its reads
// waiting as usual); -1 when it cannot be opened, errno saying why (a
// folder too, which DOS could not open either: EISDIR); NOT_A_REGULAR_FILE
// for anything else that is not a regular file, closed again.
int OpenRegularFile(const char* path);

// The same as a buffered file for binary reading; null, with `*refused`
// (when given) telling a FIFO, a device or a socket from a file that cannot
// be opened.
std::FILE* OpenRegularFileStream(const char* path, bool* refused = nullptr);
