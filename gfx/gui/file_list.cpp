// Reading a directory into FileList, the current directory and the drives.
#include "gfx/gui/file_list.h"

#include <cstdlib>
#include <cstring>

#include "gfx/display/error.h"
#include "platform/memory.h"

FileEntry* FileList = nullptr;
// Zero whenever FileList is null: the functions that set one set the other too.
int32_t FileListCapacity = 0;
char CurrentDir[CURRENT_DIR_SIZE] = "";
uint8_t DriveList[DOS_DRIVE_COUNT] = {};

namespace {

// What the two searches take: read-only, hidden, directory and archive for
// the directories; read-only, hidden, system and archive for the files.
constexpr uint8_t DIRECTORY_SEARCH =
    DOS_ATTRIBUTE_READ_ONLY | DOS_ATTRIBUTE_HIDDEN | DOS_ATTRIBUTE_DIRECTORY | DOS_ATTRIBUTE_ARCHIVE;
// The directory attribute is left out so that a pattern such as "*" does not list the
// subdirectories a second time.
constexpr uint8_t FILE_SEARCH =
    DOS_ATTRIBUTE_READ_ONLY | DOS_ATTRIBUTE_HIDDEN | DOS_ATTRIBUTE_SYSTEM | DOS_ATTRIBUTE_ARCHIVE;

// Room for one more entry; false after reporting when FileList cannot grow.
bool MakeRoom(int32_t count)
{
    if (count < FileListCapacity)
        return true;
    const size_t entries = static_cast<size_t>(FileListCapacity) + FILE_LIST_STEP;
    // The result goes into `grown` first, so a failure leaves FileList and its capacity as they
    // were, still to be freed by FreeFileList.
    auto* grown = static_cast<FileEntry*>(ResizeMemory(FileList, entries * sizeof(FileEntry)));
    if (!grown) {
        RaiseError(ERROR_MEMORY, "Not enough memory to hold file list.");
        return false;
    }
    // Only the added part is cleared: growing from 1024 to 2048 entries zeroes 1024 to 2047 and
    // keeps those already read.
    std::memset(grown + FileListCapacity, 0, FILE_LIST_STEP * sizeof(FileEntry));
    FileList = grown;
    FileListCapacity = static_cast<int32_t>(entries);
    return true;
}

// Appends every entry the search finds that has `wanted` among its
// attributes (0: every one). The new count, or -1 when the list is full.
int32_t AppendFound(const char* pattern, uint8_t attributes, uint8_t wanted, int32_t count)
{
    DirectorySearch search;
    DirectoryEntry entry;
    for (int found = FindFirstEntry(pattern, attributes, &search, &entry); found == 0;
         found = FindNextEntry(&search, &entry)) {
        // Asking a DOS search for directories admits them beside plain files rather than selecting
        // them alone, so the files are dropped here.
        if (wanted && !(entry.attributes & wanted))
            continue;
        if (!MakeRoom(count)) {
            // The loop is left before the search has run out, so it has to be ended explicitly.
            EndEntrySearch(&search);
            return -1;
        }
        std::strcpy(FileList[count].name, entry.name);
        FileList[count].attrib = entry.attributes;
        ++count;
    }
    return count;
}

bool IsDotEntry(const FileEntry& entry)
{
    return std::strcmp(entry.name, ".") == 0 || std::strcmp(entry.name, "..") == 0;
}

// The directories sorted, "." and ".." (in that order, as they sort) put
// before every other name: a name such as "-old" sorts before them byte by
// byte.
void SortDirectories(int32_t count)
{
    std::qsort(FileList, static_cast<size_t>(count), sizeof(FileEntry), CompareFileEntries);
    int32_t placed = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!IsDotEntry(FileList[i]))
            continue;
        // A copy is needed because the memmove overwrites slot i. From "-old", ".", "..", "src",
        // the first move gives ".", "-old", "..", "src" and the second ".", "..", "-old", "src".
        const FileEntry dot = FileList[i];
        std::memmove(FileList + placed + 1, FileList + placed, sizeof(FileEntry) * static_cast<size_t>(i - placed));
        FileList[placed++] = dot;
    }
}

}  // namespace

int32_t AllocateFileList()
{
    // Releases a list that is still there, which would otherwise leak when the pointer is
    // replaced.
    FreeFileList();
    FileList = static_cast<FileEntry*>(AllocateMemory(FILE_LIST_STEP * sizeof(FileEntry)));
    if (!FileList) {
        RaiseError(ERROR_MEMORY, "Can't allocate memory for FileList.");
        return -1;
    }
    std::memset(FileList, 0, FILE_LIST_STEP * sizeof(FileEntry));
    FileListCapacity = FILE_LIST_STEP;
    return 0;
}

void FreeFileList()
{
    FreeMemory(FileList);
    FileList = nullptr;
    FileListCapacity = 0;
}

void ReadCurrentDir()
{
    GetCurrentDirectory(CurrentDir, sizeof CurrentDir);
}

uint32_t GetDriveMask()
{
    const int remembered = GetCurrentDrive();
    uint32_t mask = 0;
    for (int drive = 0; drive < DOS_DRIVE_COUNT; ++drive) {
        SetCurrentDrive(drive);
        // A drive counts as present when it reads back as current after being set. Drives 0 and 2
        // give the mask 1 | 4 = 5.
        if (GetCurrentDrive() == drive)
            mask |= 1u << drive;
    }
    SetCurrentDrive(remembered);
    return mask;
}

// `drives` needs room for DOS_DRIVE_COUNT entries, as there is no other bound. The mask 5 stores 0
// and 2 and returns 2.
int32_t ListDrives(uint8_t* drives)
{
    const uint32_t mask = GetDriveMask();
    int32_t count = 0;
    for (int drive = 0; drive < DOS_DRIVE_COUNT; ++drive)
        if (mask & (1u << drive))
            drives[count++] = static_cast<uint8_t>(drive);
    return count;
}

int CompareFileEntries(const void* a, const void* b)
{
    // Read as unsigned bytes, so those above 127 sort after ASCII instead of turning negative.
    const auto* left = reinterpret_cast<const unsigned char*>(static_cast<const FileEntry*>(a)->name);
    const auto* right = reinterpret_cast<const unsigned char*>(static_cast<const FileEntry*>(b)->name);
    for (;; ++left, ++right) {
        const int l = *left >= 'A' && *left <= 'Z' ? *left - 'A' + 'a' : *left;
        const int r = *right >= 'A' && *right <= 'Z' ? *right - 'A' + 'a' : *right;
        // Equal bytes that are 0 mean both names have ended. A shorter name meets its 0 first, so
        // "a" sorts before "ab"; "README" and "readme" compare equal.
        if (l != r || l == 0)
            return l - r;
    }
}

int32_t ReadFileList(const char* patterns)
{
    if (!FileList)
        return 0;
    // The patterns are split by writing terminators over the semicolons, which must not happen in
    // the caller's string.
    const size_t length = std::strlen(patterns) + 1;
    auto* copy = static_cast<char*>(AllocateMemory(length));
    if (!copy)
        return 0;
    std::memcpy(copy, patterns, length);
    int32_t count = AppendFound("*", DIRECTORY_SEARCH, DOS_ATTRIBUTE_DIRECTORY, 0);
    if (count >= 0) {
        SortDirectories(count);
        // Marks where the files begin, so the later sort leaves the directories in front: with 3
        // directories and 10 entries it sorts the 7 from index 3.
        const int32_t directories = count;
        char* rest = copy;
        while (count >= 0 && rest) {
            char* pattern = rest;
            // "*.txt;;*.c" yields "*.txt", then an empty pattern that is skipped, then "*.c",
            // after which `rest` is null and the loop ends.
            rest = std::strchr(rest, ';');
            if (rest)
                *rest++ = '\0';
            if (*pattern)
                count = AppendFound(pattern, FILE_SEARCH, 0, count);
        }
        if (count >= 0)
            std::qsort(FileList + directories, static_cast<size_t>(count - directories), sizeof(FileEntry),
                       CompareFileEntries);
    }
    // Reached after a failed search as well, so the copy is freed on that way out too.
    FreeMemory(copy);
    return count;
}

int32_t ReadShownList(const char* patterns)
{
    ReadCurrentDir();
    const int32_t count = ReadFileList(patterns);
    return count < 0 ? 0 : count;
}

bool CopyWhole(const char* text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return false;
    const size_t length = std::strlen(text);
    // Equal is already too long, because the terminator needs a byte: a size of 8 holds 7
    // characters.
    if (length >= size) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text, length + 1);
    return true;
}

bool ComposeChosenPath(const char* name, char* path, size_t size)
{
    if (!path || size == 0)
        return false;
    const size_t directory = std::strlen(CurrentDir);
    // The length is tested first, since an empty CurrentDir has no last character to look at.
    const bool slash = directory == 0 || CurrentDir[directory - 1] != '/';
    const size_t length = directory + (slash ? 1 : 0) + std::strlen(name);
    // "/home" and "a.txt" need 5 + 1 + 5 = 11 characters, so `size` must be at least 12.
    if (length >= size) {
        path[0] = '\0';
        return false;
    }
    std::memcpy(path, CurrentDir, directory);
    if (slash)
        path[directory] = '/';
    std::strcpy(path + directory + (slash ? 1 : 0), name);
    return true;
}
