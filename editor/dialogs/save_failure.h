// The message box of a save that failed: the design's own message on its
// first line, then why, from the last replacement of a file
// (platform/files/file_replace.h): the system's reason ("Permission denied",
// "No space left on device"), with " (in place)" when the file was being
// written where it stands because its folder takes no new file. Such a
// file has its old bytes put back; on the rare failure of that too, a third
// line says so.
// Implemented in editor/dialogs/save_failure.cpp.
#pragma once
#include <string>

// The lines that follow a failed save's message, each after a line feed;
// "" when the last replacement did not fail.
std::string SaveFailureReason();

// ShowError("Error", message) with SaveFailureReason under it.
void ShowSaveFailure(const char* message);
