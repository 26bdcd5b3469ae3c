// The runtime's idea of the running program's own file. The DOS runtime put
// its full path in the first command-line word; a shell here passes whatever
// was typed ("kelp" found through PATH, a relative path), so the host is asked.
#pragma once
#include <string>

// The absolute path of the running program's file, or `firstWord` when the
// host cannot tell.
std::string ProgramFilePath(const char* firstWord);
