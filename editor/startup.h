// The editor's main routine and its exit handler.
// Implemented in editor/startup.cpp.
#pragma once

// The start-up before the display, in the designed order: errors of the
// library made fatal, the command line, Cleanup registered, ProgramDir, the
// ROM loaded, the scratch buffer allocated. 0 when the editor can go on to
// the screen (editor/editor_session.h); otherwise the exit status, 1, after
// the usage text (standard output), a cancelled ROM selection or a failure
// reported on standard error. Asked for the help (--help, -h) or the version
// (--version), it prints it (editor/kelp_help.h) and ends the program with
// status 0.
int EditorMain(int argc, char** argv);

// The exit handler, registered once the command line is accepted, so it runs
// on every later exit (the library's fatal error exit included). Frees
// RomData and ScratchBuffer, destroys MainDesktop, then frees the extensions
// and the edit history; what was never allocated is skipped, and everything
// freed is set to null.
void Cleanup();
