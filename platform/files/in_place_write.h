// Writing a regular file where it stands, for a folder that takes no new
// file beside it (platform/files/file_replace.h): the old bytes are read
// and held first, the new ones go straight to the file (unbuffered, so
// nothing is left pending after a failure), and a failure part-way writes
// the old bytes back.
// Implemented in platform/files/in_place_write.cpp.
#pragma once
#include "platform/files/file_replace.h"

// Opens replacement->target for writing in place, its old bytes read into
// replacement->oldBytes. `refusal` is why the new file could not be made:
// it is the failure when the file cannot be read and written here (the old
// bytes could not be kept). 0 or the failure.
int OpenInPlace(FileReplacement* replacement, int refusal);

// Ends the write in place: with `error` 0, flushes, cuts the file to what
// was written and syncs it; after any failure (`error` or one of those)
// writes the old bytes back, and *damaged tells when even that failed.
// Closes the file and frees the old bytes. 0 or the failure.
int FinishInPlace(FileReplacement* replacement, int error, bool* damaged);
