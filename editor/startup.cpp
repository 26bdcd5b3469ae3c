#include "editor/startup.h"

#include <cstdio>
#include <cstring>

#include "editor/dialogs/desktop.h"
#include "editor/editor_state.h"
#include "editor/extensions/extension_loader.h"
#include "editor/kelp_help.h"
#include "editor/packed/packed_block.h"
#include "editor/program_dir.h"
#include "editor/rom_file.h"
#include "editor/editing/edit_history.h"
#include "gfx/display/error.h"
#include "gfx/gui/file_list.h"
#include "gfx/gui/file_selector.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/host/host.h"
#include "platform/host/host_title.h"
#include "platform/memory.h"

namespace {

constexpr const char* USAGE_LINES[] = {
    "Usage: kelp [rom.smc]\n",
    "Or   : Drag rom onto executable\n\n",
    "To setup for drag and drop:\n",
    "1) Right click on `kelp.exe' and select Properties\n",
    "2) Click on the Program tab\n",
    "3) Change the Working field to the current directory\n\n",
};

int PrintUsage()
{
    for (const char* line : USAGE_LINES)
        std::fputs(line, stdout);
    return 1;
}

// The platform's usual ways of asking a program how to use it, and which
// version it is.
bool AsksForHelp(const char* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

bool AsksForVersion(const char* argument)
{
    return std::strcmp(argument, "--version") == 0;
}

// Copies `path` into RomPath. A path that does not fit is refused rather
// than cut: a cut path could name another file. 0, or 1 after saying so.
int SetRomPath(const char* path)
{
    if (std::strlen(path) >= sizeof RomPath) {
        std::fprintf(stderr, "%s: Path is too long (at most %d characters).\n", path,
                     ROM_PATH_SIZE - 1);
        return 1;
    }
    std::strcpy(RomPath, path);
    return 0;
}

// ".sfc", the ending most images carry today, beside the copiers' three.
constexpr char ROM_PATTERNS[] = "*.smc;*.sfc;*.fig;*.swc";

// The ROM was chosen in the window: a user who started kelp from the
// desktop reads no standard error.
bool RomChosenInWindow = false;

// The text-mode ROM selector chooses the ROM, on the terminal, or in the
// window (titled with the program's name) when there is none. 0, or the
// exit status: 1 when it was left with Esc (nothing is printed), or when
// there is neither to show it on, the terminal is too small for it, or
// there is a terminal but no display for the editor that follows (each
// said, before the user chooses anything).
int ChooseRom()
{
    char why[320] = "";
    SetHostTitle("Kelp");
    if (ConsoleOnTerminal() && CheckPictureHost() != 0)
        return 1;
    const int opened = OpenConsole(why, sizeof why);
    if (opened == CONSOLE_TOO_SMALL) {
        std::fputs("Kelp needs a terminal of at least 80 x 25.\n", stderr);
        return 1;
    }
    if (opened != 0) {
        std::fprintf(stderr, "Cannot show the ROM selector: %s.\nName the ROM instead: kelp rom.smc\n", why);
        return 1;
    }
    RomChosenInWindow = ConsoleOnDisplay();
    char chosen[CHOSEN_PATH_SIZE] = "";
    if (SelectFileText(ROM_PATTERNS, "Select ROM to load...", chosen, sizeof chosen, nullptr, 0) != 0)
        return 1;
    return SetRomPath(chosen);
}

// Takes the ROM path from the command line, or from the ROM selector when
// there is no argument. Asked for with --help or -h (this system's help) or
// --version, the answer is no failure: the program ends there with status
// 0. The design's usage answers a command line kelp cannot take. 0, or the
// exit status.
int ReadCommandLine(int argc, char** argv)
{
    if (argc == 2 && AsksForHelp(argv[1])) {
        SetProgramDir(argv[0]);
        PrintKelpHelp(ProgramDir);
        ExitProgram(0);
    }
    if (argc == 2 && AsksForVersion(argv[1])) {
        PrintKelpVersion();
        ExitProgram(0);
    }
    if (argc == 2)
        return SetRomPath(argv[1]);
    if (argc == 1)
        return ChooseRom();
    return PrintUsage();
}

// Where the ROM was chosen in the window, the reason it could not be loaded
// shows there too, until a key is pressed (or the window closed).
void ShowInTheWindow(const char* failure)
{
    if (!RomChosenInWindow || OpenConsole(nullptr, 0) != 0)
        return;
    SetConsoleAttribute(0x07);
    ClearConsole();
    SetConsoleCursorVisible(false);
    // The console's line feed keeps the column, as the PC's does.
    for (const char* c = failure; *c; ++c) {
        if (*c == '\n')
            PutConsoleChar('\r');
        PutConsoleChar(*c);
    }
    PutConsoleText("\r\nPress a key to end.");
    if (ReadConsoleKey() == 0)
        ReadConsoleKey();
    ReleaseConsole();
}

int AllocateScratchBuffer()
{
    ScratchBuffer = static_cast<uint8_t*>(AllocateMemory(SCRATCH_BUFFER_SIZE));
    if (!ScratchBuffer) {
        std::fputs("Out of memory.\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int EditorMain(int argc, char** argv)
{
    ErrorMode |= ERROR_MODE_FATAL;
    if (ReadCommandLine(argc, argv) != 0)
        return 1;
    // The runtime's table has room for far more handlers than the program
    // registers, so this cannot fail.
    AddExitHandler(Cleanup);
    // The text screen is left as it is: here it is the user's terminal, and
    // what the shell showed before stays readable.
    if (SetProgramDir(argv[0]) != 0) {
        std::fprintf(stderr, "The program's directory is too long (at most %d characters).\n",
                     PROGRAM_DIR_SIZE - 1);
        return 1;
    }
    if (LoadRom() != 0) {
        ShowInTheWindow(RomLoadFailure());
        return 1;
    }
    if (AllocateScratchBuffer() != 0)
        return 1;
    return 0;
}

void Cleanup()
{
    // First a packed block still open gives the ROM back, which is what is
    // freed; then, while extensions are loaded the ROM and the scratch buffer
    // lie in the memory kelp shares with them, and this gives their blocks
    // back.
    ClosePackedBlock();
    FreeExtensions();
    if (RomData) {
        FreeMemory(RomData);
        RomData = nullptr;
    }
    if (ScratchBuffer) {
        FreeMemory(ScratchBuffer);
        ScratchBuffer = nullptr;
    }
    if (MainDesktop) {
        DestroyDesktop(MainDesktop);
        MainDesktop = nullptr;
    }
    StopEditHistory();
}
