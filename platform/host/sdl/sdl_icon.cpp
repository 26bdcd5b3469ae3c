#include "platform/host/sdl/sdl_icon.h"

#include <SDL.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/program_file.h"

namespace {

constexpr const char* ICON_NAME = "kelp.png";

// Where the icon may lie, relative to the program's folder, the installed
// place first.
constexpr const char* ICON_FOLDERS[] = {"../../share/icons/hicolor/64x64/apps", "icon"};

// Reads `path` as 8-bit red, green, blue and alpha; false when it is no
// picture libpng reads.
bool ReadIcon(const std::string& path, std::vector<uint8_t>* pixels, int* width, int* height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    // An icon is small; a file that claims more is no icon of ours.
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        png_image_free(&image);
        return false;
    }
    pixels->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}

}  // namespace

void SetSdlWindowIcon(SDL_Window* window)
{
    const std::filesystem::path program = ProgramFilePath(nullptr);
    if (!window || !program.is_absolute())
        return;
    for (const char* folder : ICON_FOLDERS) {
        std::error_code error;
        const std::filesystem::path icon = program.parent_path() / folder / ICON_NAME;
        if (!std::filesystem::is_regular_file(icon, error))
            continue;
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        if (!ReadIcon(icon.string(), &pixels, &width, &height))
            continue;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, 4 * width,
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (!surface)
            return;
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
        return;
    }
}
