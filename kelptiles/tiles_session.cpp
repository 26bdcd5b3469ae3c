#include "kelptiles/tiles_session.h"

#include <cstdio>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/extensions/extension_loader.h"
#include "editor/palettes/palette_files.h"
#include "editor/program_dir.h"
#include "editor/rom_file.h"
#include "editor/view/palette_rotation.h"
#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/io/palette.h"
#include "kelptiles/format_choice.h"
#include "kelptiles/tiles_messages.h"
#include "kelptiles/tiles_numbers.h"
#include "platform/host/host.h"
#include "platform/memory.h"

namespace {

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;

int AllocateScratchBuffer()
{
    ScratchBuffer = static_cast<uint8_t*>(AllocateMemory(SCRATCH_BUFFER_SIZE));
    if (!ScratchBuffer)
        return TilesFailure("Out of memory.");
    return 0;
}

// kelp's start-up sets the VGA mode and reads the palette it leaves in the
// DAC. Here no back end shows the display, so no window opens; the mode
// still makes Screen and loads the DAC as the video BIOS does.
void SetScreenWithoutWindow()
{
    ChooseHost("none");
    SetGraphicsMode(DRIVER_VGA, SCREEN_WIDTH, SCREEN_HEIGHT, 8);
}

// Load Pal's reading and the rotation back to 0 that it makes, without the
// dialog; SetUpPalette puts the palette on the display once it is rotated.
int LoadPaletteOption(const char* path)
{
    char message[256] = "";
    switch (ReadChosenPalette(path, EditorPalette, message, sizeof message)) {
    case CHOSEN_PALETTE_READ:
        break;
    case CHOSEN_PALETTE_NO_KIND:
        return TilesFailure("--palette %s: kelp's Load Pal reads no palette from a name with this ending.", path);
    case CHOSEN_PALETTE_FAILED:
        return TilesFailure("--palette %s: %s", path, message);
    }
    PaletteRotation = 0;
    return 0;
}

// The ' key, as often as it takes to reach `rotation`.
void RotatePalette(int32_t rotation)
{
    for (int32_t turned = 0; turned < rotation; turned += PALETTE_ROTATION_STEP)
        RotatePaletteLeft();
}

int SetUpPalette(const TilesOptions& options)
{
    GetPalette(EditorPalette);
    if (options.palette)
        if (int status = LoadPaletteOption(options.palette); status != 0)
            return status;
    RotatePalette(options.rotation);
    SetPalette(EditorPalette);
    return 0;
}

}  // namespace

int LoadSessionRom(const char* path)
{
    if (std::strlen(path) >= sizeof RomPath) {
        return TilesFailure("%s: Path is too long (at most %d characters).", path, ROM_PATH_SIZE - 1);
    }
    std::strcpy(RomPath, path);
    // LoadRom says why it failed in kelp's words, naming the file.
    return LoadRom() == 0 ? 0 : TILES_FAILED;
}

void FreeSessionRom()
{
    FreeMemory(RomData);
    RomData = nullptr;
    RomSize = 0;
}

bool ReportExtensionFaults(const char* outcome)
{
    bool any = false;
    for (ExtensionFault fault; TakeExtensionFault(&fault); any = true)
        TilesFailure("%s: %s: %s; %s.", EXTENSION_FAULT_TITLE, fault.file.c_str(), fault.kind.c_str(), outcome);
    return any;
}

int StartTilesSession(const TilesOptions& options, const char* programWord)
{
    // As in kelp, a failure of the library that nobody asked to see is
    // fatal: its message, then status 1.
    ErrorMode |= ERROR_MODE_FATAL;
    if (SetProgramDir(programWord) != 0) {
        return TilesFailure("The program's directory is too long (at most %d characters).", PROGRAM_DIR_SIZE - 1);
    }
    if (int status = LoadSessionRom(options.romPath); status != 0)
        return status;
    if (int status = ResolveSnesOffsets(); status != 0)
        return status;
    if (int status = AllocateScratchBuffer(); status != 0)
        return status;
    SetScreenWithoutWindow();
    // kelp loads the extensions between the mode and the palette; a
    // built-in format needs none of them, nor the guest.
    if (!NamesBuiltinFormat(options.format)) {
        EchoExtensionFaults = false;
        LoadExtensions();
        ReportExtensionFaults("its format is left out");
    }
    return SetUpPalette(options);
}

void StopTilesSession()
{
    FreeExtensions();
    CloseGraphicsMode();
    FreeSessionRom();
    FreeMemory(ScratchBuffer);
    ScratchBuffer = nullptr;
}
