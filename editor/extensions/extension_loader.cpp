#include "editor/extensions/extension_loader.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "editor/editor_state.h"
#include "editor/extensions/extension_guest.h"
#include "editor/extensions/extension_slots.h"
#include "editor/program_dir.h"
#include "extformat/extension_file.h"
#include "extformat/little_endian.h"
#include "platform/memory.h"

uint8_t* ExtensionImages[EXTENSION_POSITIONS] = {};
int32_t ExtensionColor = 0;
std::string GuestHostProgram;

namespace {

constexpr const char* LIST_FILE = "extlist.txt";
// The format slot of each word position of the list.
constexpr int POSITION_SLOTS[EXTENSION_POSITIONS] = {6, 7, 8, 9, 0};
// A path and its NUL in the loader's 260-byte buffers.
constexpr size_t PATH_SIZE = PROGRAM_DIR_SIZE;
// plinker writes no longer list (and no image larger than the guest's
// GUEST_IMAGE_LIMIT); a file that announces more is no extension, and
// holding it would only waste memory.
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

// An extension file checked and read: its header, the image into the
// extension's own guest memory, and the relocation list.
struct LoadedFile {
    ExtensionHeader header{};
    uint8_t* image = nullptr;
    uint8_t* relocations = nullptr;
};

bool ReadExactly(std::FILE* stream, void* bytes, size_t count)
{
    return count == 0 || std::fread(bytes, 1, count, stream) == count;
}

// Reads and checks the file: the magic, that the file holds what the header
// announces, that both blocks and every relocated word lie inside the image.
// The image goes into `host`'s memory, made for it; false (and the memory
// freed) when the file is no extension.
bool ReadExtensionFile(const char* path, GuestHost* host, LoadedFile* file)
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
        read = CheckExtensionHeader(header, fileSize) == EXTENSION_FILE_OK && header.imageSize <= GUEST_IMAGE_LIMIT &&
               header.relocCount <= MAX_RELOCATIONS;
    }
    const size_t listBytes = EXTENSION_RELOCATION_SIZE * size_t{file->header.relocCount};
    read = read && (file->image = CreateGuestMemory(host, file->header.imageSize)) &&
           ReadExactly(stream, file->image, file->header.imageSize) &&
           (file->relocations = static_cast<uint8_t*>(AllocateMemory(listBytes))) &&
           ReadExactly(stream, file->relocations, listBytes);
    std::fclose(stream);
    for (uint32_t entry = 0; read && entry < file->header.relocCount; ++entry)
        read = RelocationFitsImage(ReadLittle32(file->relocations + 4 * entry), file->header.imageSize);
    if (!read) {
        FreeMemory(file->relocations);
        file->relocations = nullptr;
        CloseGuestHost(host);
    }
    return read;
}

// Adds the image's guest address to every word the list names, in list
// order (a word named twice gets it twice).
void Relocate(const LoadedFile& file)
{
    for (uint32_t entry = 0; entry < file.header.relocCount; ++entry) {
        uint8_t* word = file.image + ReadLittle32(file.relocations + 4 * entry);
        WriteLittle32(word, ReadLittle32(word) + GUEST_IMAGE);
    }
}

}  // namespace

uint8_t* LoadExtension(const char* path, int slot)
{
    if (slot < 0 || slot >= FORMAT_SLOTS || ExtensionSlots[slot].live || !OpenExtensionGuest())
        return nullptr;
    ExtensionSlot& state = ExtensionSlots[slot];
    LoadedFile file;
    if (!ReadExtensionFile(path, &state.host, &file))
        return nullptr;
    Relocate(file);
    FreeMemory(file.relocations);
    const ExtensionHeader& header = file.header;
    // The table takes its copy of the record before the imports are filled
    // and before init runs (or the host even starts): what init changes in
    // it is not seen.
    std::memcpy(state.record, file.image + header.exportOffset + EXTENSION_EXPORT_FORMAT_OFFSET,
                TILE_FORMAT_RECORD_SIZE);
    FillImports(file.image + header.importOffset);
    const uint32_t init = ReadLittle32(file.image + header.exportOffset);
    if (!StartGuestHost(&state.host)) {
        CloseGuestHost(&state.host);
        return nullptr;
    }
    // The file's name, for messages.
    std::snprintf(state.file, sizeof state.file, "%s", FileNameOfPath(path));
    state.image = file.image;
    state.live = true;
    BindExtensionFormat(slot);
    // A null init is an extension that needs no set-up.
    if (init)
        CallExtension(slot, init, nullptr, 0);
    if (!state.live) {
        // init failed: the slot is as it was, and nothing of the extension stays.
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
    for (ExtensionSlot& state : ExtensionSlots) {
        state.live = false;
        CloseGuestHost(&state.host);
        state.image = nullptr;
    }
    for (uint8_t*& image : ExtensionImages)
        image = nullptr;
    CloseExtensionGuest();
}
