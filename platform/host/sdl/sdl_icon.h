// The window's icon: the program's own picture, as installed for the
// desktop's menus, so the window and its menu entry look alike.
// Implemented in platform/host/sdl/sdl_icon.cpp.
#pragma once

struct SDL_Window;

// Sets the icon read from where the program lies: installed, its file in
// PREFIX/lib/kelp and the icon in PREFIX/share/icons/hicolor/64x64/apps;
// in the build folder, icon/ beside the program. Without an icon file (or
// one that does not read) the window keeps the window system's default.
void SetSdlWindowIcon(SDL_Window* window);
