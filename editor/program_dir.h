// Where the program file lives: the extension loader looks for
// "extlist.txt" and the extension files there. And the two parts of a path,
// its directory and its file name.
// Implemented in editor/program_dir.cpp.
#pragma once

// Sets ProgramDir to the directory of the running program file, with its
// trailing separator, so a file name can be appended directly. The program's
// own location is asked of the system, so that it does not depend on the
// current directory or on how the program was started; `firstWord`, the
// first command-line word, is the fallback when the system cannot tell.
// 0, or -1 when the directory does not fit ProgramDir (ProgramDir is then
// left empty).
int SetProgramDir(const char* firstWord);

// Copies the drive and directory part of `path`, up to and including its
// last separator, into `dir` (an empty string when `path` has no directory
// part). 0, or -1 when that needs `size` bytes or more with its NUL (then
// `dir` is emptied).
int DirectoryOfPath(const char* path, char* dir, int size);

// The file name of `path`: what follows its last separator, or all of it
// when it has none.
const char* FileNameOfPath(const char* path);
