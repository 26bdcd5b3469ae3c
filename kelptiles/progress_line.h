// The progress line of a long export or import: one line on standard error,
// rewritten in place, shown only when standard error is a terminal and only
// once the run has lasted about half a second (a quick run shows nothing).
// Each step of the work names itself ("reading tiles", "writing out.png").
//
// Implemented in kelptiles/progress_line.cpp.
#pragma once
#include <cstdint>

// Notes the start of the run and whether standard error is a terminal.
void StartProgress();
// The work now under way; its share done is 0 until ShowProgress says more.
void BeginProgressStep(const char* what);
// `done` of `total` units of the current step are done.
void ShowProgress(int64_t done, int64_t total);
// Clears the line, so that what is written next starts on a clean line.
void EndProgress();
