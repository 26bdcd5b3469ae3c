// Opening a state and choosing its reader by what it starts with (once
// unpacked): a renamed state reads as well as one with the emulator's name.
#include <cstring>

#include "editor/palettes/palette_kinds.h"
#include "editor/scenes/scene_readers.h"

namespace {

constexpr char SNES9X_OPENING[] = "#!s9xsnp";
constexpr char MEDNAFEN_OPENING[] = "MDFNSVST";
constexpr size_t OPENING_SIZE = 8;

enum StateKind { STATE_SNES9X, STATE_MEDNAFEN, STATE_UNKNOWN };

StateKind KindOfState(std::FILE* file)
{
    StateInput input(file);
    char opening[OPENING_SIZE];
    if (!input.Read(opening, sizeof opening))
        return STATE_UNKNOWN;
    if (std::memcmp(opening, SNES9X_OPENING, OPENING_SIZE) == 0)
        return STATE_SNES9X;
    if (std::memcmp(opening, MEDNAFEN_OPENING, OPENING_SIZE) == 0)
        return STATE_MEDNAFEN;
    return STATE_UNKNOWN;
}

}  // namespace

SceneReadResult ReadSceneFile(const char* path, SceneState* scene)
{
    std::FILE* file = OpenPaletteFile(path);
    if (!file)
        return SCENE_READ_NOT_FOUND;
    const StateKind kind = KindOfState(file);
    bool read = false;
    if (kind != STATE_UNKNOWN && std::fseek(file, 0, SEEK_SET) == 0) {
        StateInput input(file);
        read = kind == STATE_SNES9X ? ReadSnes9xScene(input, scene) : ReadMednafenScene(input, scene);
    }
    std::fclose(file);
    return read ? SCENE_READ_OK : SCENE_READ_INVALID;
}

const char* SceneReadText(SceneReadResult result)
{
    return result == SCENE_READ_NOT_FOUND ? SCENE_NOT_FOUND_TEXT : SCENE_INVALID_TEXT;
}
