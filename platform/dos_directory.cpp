// The DOS directory search on the host's directories. See
// platform/dos_directory.h for the attributes and the pattern rules.
#include "platform/dos_directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Folds only the ASCII letters; other bytes, such as those of accented letters in UTF-8, must
// match exactly.
char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the last star is ever retried. For "*.smc" and "a.b.smc" the star grows to "a", fails at
// "b" against "s", grows on to "a.b", and the rest then matches.
bool Matches(const char* name, const char* pattern)
{
    // The last star seen and the name's place when it was seen: a mismatch
    // after it lets the star take one more character.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && Folded(*pattern) == Folded(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end of the name match an empty run; any other character left means the
    // name was too short.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Whether the current directory is the root of the file tree.
bool CurrentIsRoot()
{
    // Compares device and inode, which identify a directory however its path is written. If either
    // cannot be read, the answer is no.
    struct stat here, root;
    return stat(".", &here) == 0 && stat("/", &root) == 0 && here.st_dev == root.st_dev &&
           here.st_ino == root.st_ino;
}

uint8_t AttributesOf(const char* name)
{
    // The name is looked up in the current directory, so a search has to go on from the directory
    // it began in. An entry that has vanished meanwhile gets no attributes.
    uint8_t attributes = 0;
    struct stat status;
    // A link that leads nowhere is still an entry of the directory.
    if (stat(name, &status) != 0 && lstat(name, &status) != 0)
        return attributes;
    if (S_ISDIR(status.st_mode))
        attributes |= DOS_ATTRIBUTE_DIRECTORY;
    else if (S_ISREG(status.st_mode))
        attributes |= DOS_ATTRIBUTE_ARCHIVE;
    if (name[0] == '.' && !IsDotEntry(name))
        attributes |= DOS_ATTRIBUTE_HIDDEN;
    if (access(name, W_OK) != 0)
        attributes |= DOS_ATTRIBUTE_READ_ONLY;
    return attributes;
}

constexpr uint8_t SEARCHED_BITS = DOS_ATTRIBUTE_HIDDEN | DOS_ATTRIBUTE_SYSTEM | DOS_ATTRIBUTE_DIRECTORY;

}  // namespace

bool MatchesDosPattern(const char* name, const char* pattern)
{
    if (Matches(name, pattern))
        return true;
    if (std::strchr(name, '.'))
        return false;
    // "README" fails "*.*" for want of a dot, but "README." matches it.
    const std::string dotted = std::string(name) + ".";
    return Matches(dotted.c_str(), pattern);
}

int FindFirstEntry(const char* pattern, uint8_t attributes, DirectorySearch* search, DirectoryEntry* entry)
{
    // Closes the directory of an earlier search in the same record. The record must therefore be
    // initialised, with its directory null or open.
    EndEntrySearch(search);
    if (std::strlen(pattern) >= sizeof search->pattern)
        return -1;
    // Opened only after the length check, so a refused pattern leaves no directory to close.
    search->directory = opendir(".");
    if (!search->directory)
        return -1;
    std::strcpy(search->pattern, pattern);
    search->attributes = attributes;
    search->root = CurrentIsRoot();
    return FindNextEntry(search, entry);
}

int FindNextEntry(DirectorySearch* search, DirectoryEntry* entry)
{
    if (!search->directory)
        return -1;
    auto* directory = static_cast<DIR*>(search->directory);
    while (const dirent* found = readdir(directory)) {
        const char* name = found->d_name;
        if (search->root && IsDotEntry(name))
            continue;
        // The length is checked before the copy into the entry's fixed buffer; a name that does
        // not fit is passed over.
        if (std::strlen(name) >= sizeof entry->name || !MatchesDosPattern(name, search->pattern))
            continue;
        const uint8_t attributes = AttributesOf(name);
        // With search attributes 0, a directory leaves 10h here and is skipped; with 10h it leaves
        // 0 and is found.
        if ((attributes & SEARCHED_BITS & ~search->attributes) != 0)
            continue;
        std::strcpy(entry->name, name);
        entry->attributes = attributes;
        return 0;
    }
    EndEntrySearch(search);
    return -1;
}

void EndEntrySearch(DirectorySearch* search)
{
    if (search->directory)
        closedir(static_cast<DIR*>(search->directory));
    // The null marks the search as over: FindNextEntry then gives -1 and a second end closes
    // nothing.
    search->directory = nullptr;
}
