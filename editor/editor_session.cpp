#include "editor/editor_session.h"

#include <cstdio>

#include "editor/dialogs/desktop.h"
#include "editor/editing/edit_history.h"
#include "editor/view/editor_frame.h"
#include "editor/editor_state.h"
#include "editor/extensions/extension_loader.h"
#include "editor/gui_colors.h"
#include "editor/view/screen_layout.h"
#include "editor/view/window_title.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"
#include "gfx/io/palette.h"

int StartEditorScreen()
{
    // The ROM as loaded is what the file holds; the window has its title
    // from the moment it shows.
    StartEditHistory();
    ShowRomTitle();
    InstallKeyboard();
    SetGraphicsMode(DRIVER_VGA, VIEW_WIDTH, VIEW_HEIGHT, 8);
    if (InstallMouse() != 0) {
        CloseGraphicsMode();
        std::fputs("Mouse driver not detected.\n", stderr);
        return 1;
    }
    LoadExtensions();
    GetPalette(EditorPalette);
    FollowPalette();
    UpdateMouseCursor();
    MainDesktop = CreateDesktop(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    SetGuiColors();
    return 0;
}

void RunEditorFrames()
{
    while (EditorFrame() != 0) {
    }
}

void StopEditorScreen()
{
    // The reverse of the order in which StartEditorScreen installs them.
    RemoveMouse();
    CloseGraphicsMode();
    RemoveKeyboard();
}

void PrintBanner()
{
    std::printf("%s - SNES Graphics Editor\n", KELP_VERSION);
    std::fputs("Made by the Kelp team: tiles and palettes for SNES ROMs.\n\n", stdout);
}
