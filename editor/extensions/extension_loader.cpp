#include "editor/extensions/extension_loader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "editor/editor_state.h"
#include "editor/extensions/extension_guest.h"
#include "editor/extensions/extension_slots.h"
#include "editor/extensions/guest_map.h"
#include "editor/program_dir.h"
#include "extformat/extension_file.h"
#include "extformat/little_endian.h"
#include "platform/memory.h"

uint8_t* ExtensionImages[EXTENSION_POSITIONS] = {};

namespace {

constexpr const char* LIST_FILE = "extlist.txt";
// The format slot of each word position of the list.
constexpr int POSITION_SLOTS[EXTENSION_POSITIONS] = {6, 7, 8, 9, 0};
// A path and its NUL in the loader's 260-byte buffers.
constexpr size_t PATH_SIZE = PROGRAM_DIR_SIZE;
// plinker writes no larger image and no longer list; a file that announces
// more is no extension, and holding it would only waste memory.
constexpr uint32_t MAX_IMAGE_SIZE = 16u << 20;
constexpr uint32_t MAX_RELOCATIONS = 4u << 20;

// ProgramDir + `name`, or an empty string when it would not fit the buffer.
std::string ProgramPath(const std::string& name)
{
    std::string path = std::string(ProgramDir) + name;
    return path.size() < PATH_SIZE ? path : std::string();
}

// The next whitespace-delimited word of the list, as a "%s" conversion
// reads it but of any length; false at the end of the file.
bool ReadWord(std::FILE* list, std::string* word)
{
    word->clear();
    int c;
    while ((c = std::fgetc(list)) != EOF && std::isspace(c)) {
    }
    for (; c != EOF && !std::isspace(c); c = std::fgetc(list))
        word->push_back(static_cast<char>(c));
    return !word->empty();
}

// An extension file read into memory and checked: its header, the image in
// a block fit for the guest and the relocation list.
struct LoadedFile {
    ExtensionHeader header{};
    uint8_t* image = nullptr;
    uint8_t* relocations = nullptr;
};

void FreeLoadedFile(LoadedFile* file)
{
    FreeGuestMemory(file->image);
    FreeMemory(file->relocations);
    file->image = nullptr;
    file->relocations = nullptr;
}

bool ReadExactly(std::FILE* stream, void* bytes, size_t count)
{
    return count == 0 || std::fread(bytes, 1, count, stream) == count;
}

// Reads and checks the file: the magic, that the file holds what the header
// announces, that both blocks and every relocated word lie inside the image.
bool ReadExtensionFile(const char* path, LoadedFile* file)
{
    std::error_code error;
    // Only a regular file: opening a FIFO would wait for a writer.
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const uintmax_t fileSize = std::filesystem::file_size(path, error);
    if (error)
        return false;
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream)
        return false;
    uint8_t bytes[EXTENSION_HEADER_SIZE];
    bool read = ReadExactly(stream, bytes, sizeof bytes);
    if (read) {
        ReadExtensionHeader(bytes, &file->header);
        const ExtensionHeader& header = file->header;
        read = CheckExtensionHeader(header, fileSize) == EXTENSION_FILE_OK && header.imageSize <= MAX_IMAGE_SIZE &&
               header.relocCount <= MAX_RELOCATIONS;
    }
    const size_t listBytes = EXTENSION_RELOCATION_SIZE * size_t{file->header.relocCount};
    read = read && (file->image = AllocateGuestMemory(file->header.imageSize)) &&
           ReadExactly(stream, file->image, file->header.imageSize) &&
           (file->relocations = static_cast<uint8_t*>(AllocateMemory(listBytes))) &&
           ReadExactly(stream, file->relocations, listBytes);
    std::fclose(stream);
    for (uint32_t entry = 0; read && entry < file->header.relocCount; ++entry)
        read = RelocationFitsImage(ReadLittle32(file->relocations + 4 * entry), file->header.imageSize);
    if (!read)
        FreeLoadedFile(file);
    return read;
}

// Adds the image's guest address to every word the list names, in list
// order (a word named twice gets it twice).
void Relocate(const LoadedFile& file, uint32_t base)
{
    for (uint32_t entry = 0; entry < file.header.relocCount; ++entry) {
        uint8_t* word = file.image + ReadLittle32(file.relocations + 4 * entry);
        WriteLittle32(word, ReadLittle32(word) + base);
    }
}

// Puts the relocated image into the guest at a free address; 0 when there
// is none or the engine refuses.
uint32_t PlaceImage(const LoadedFile& file)
{
    const uint32_t base = FindGuestSpace(file.header.imageSize);
    if (!base)
        return 0;
    Relocate(file, base);
    const uint32_t access = GUEST_READ | GUEST_WRITE | GUEST_EXECUTE;
    return MapGuestBlock(base, file.image, file.header.imageSize, access, true) ? base : 0;
}

}  // namespace

uint8_t* LoadExtension(const char* path, int slot)
{
    if (slot < 0 || slot >= FORMAT_SLOTS || ExtensionSlots[slot].live)
        return nullptr;
    LoadedFile file;
    if (!ReadExtensionFile(path, &file))
        return nullptr;
    const uint32_t base = OpenExtensionGuest() ? PlaceImage(file) : 0;
    FreeMemory(file.relocations);
    file.relocations = nullptr;
    if (!base) {
        FreeLoadedFile(&file);
        return nullptr;
    }
    const ExtensionHeader& header = file.header;
    ExtensionSlot& state = ExtensionSlots[slot];
    // The file's name, for messages.
    std::snprintf(state.file, sizeof state.file, "%s", FileNameOfPath(path));
    state.image = file.image;
    state.imageBase = base;
    // The table takes its copy of the record before the imports are filled
    // and before init runs: what init changes in it is not seen.
    std::memcpy(state.record, file.image + header.exportOffset + EXTENSION_EXPORT_FORMAT_OFFSET,
                TILE_FORMAT_RECORD_SIZE);
    state.live = true;
    BindExtensionFormat(slot);
    FillImports(file.image + header.importOffset);
    CallExtension(slot, ReadLittle32(file.image + header.exportOffset), nullptr, 0);
    if (!state.live) {
        // init failed: the slot is as it was, and the image goes.
        UnmapGuestBlock(base);
        FreeGuestMemory(file.image);
        state.image = nullptr;
        return nullptr;
    }
    RefreshExtensionTexts(slot);
    return file.image;
}

void LoadExtensions()
{
    const std::string listPath = ProgramPath(LIST_FILE);
    std::FILE* list = listPath.empty() ? nullptr : std::fopen(listPath.c_str(), "r");
    if (!list)
        return;
    std::string word;
    for (int position = 0; position < EXTENSION_POSITIONS && ReadWord(list, &word); ++position) {
        // A name whose path does not fit the loader's buffer is skipped:
        // its slot stays empty, and the later names keep their slots.
        const std::string path = ProgramPath(word);
        if (!path.empty())
            ExtensionImages[position] = LoadExtension(path.c_str(), POSITION_SLOTS[position]);
    }
    std::fclose(list);
}

void FreeExtensions()
{
    CloseExtensionGuest();
    // The five positions' images, and any loaded into a slot directly.
    for (ExtensionSlot& state : ExtensionSlots) {
        state.live = false;
        if (std::find(std::begin(ExtensionImages), std::end(ExtensionImages), state.image) == std::end(ExtensionImages))
            FreeGuestMemory(state.image);
        state.image = nullptr;
    }
    for (uint8_t*& image : ExtensionImages) {
        FreeGuestMemory(image);
        image = nullptr;
    }
}
