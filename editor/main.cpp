// kelp: the tile editor.
#include "editor/editor_session.h"
#include "editor/startup.h"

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
