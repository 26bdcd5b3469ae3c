// kelp: the tile editor.
#include "editor/editor_session.h"
#include "editor/startup.h"
#include "platform/machine.h"

// The substitute PC powers on from a static initialiser in
// platform/machine.cpp, which nothing else of the program names: this
// reference keeps that file in the link.
[[gnu::used]] static void (*const MACHINE_LINK)() = ResetMachine;

int main(int argc, char** argv)
{
    // The command line, the exit handler, the ROM and the scratch buffer.
    if (int status = EditorMain(argc, argv); status != 0)
        return status;
    if (StartEditorScreen() != 0)
        return 1;
    RunEditorFrames();
    StopEditorScreen();
    PrintBanner();
    return 0;
}
