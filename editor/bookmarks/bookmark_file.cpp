#include "editor/bookmarks/bookmark_file.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>

#include "editor/snes_address_text.h"
#include "platform/files/file_replace.h"
#include "platform/files/regular_file.h"

namespace {

constexpr const char* BOOKMARK_FILE_ENDING = ".kelp-bookmarks";
// The limits of the view the bookmark returns to.
constexpr int32_t MOST_TILE_HEIGHT = 16;
constexpr int32_t MOST_COLUMNS = 16;
constexpr int32_t ROTATION_STEP = 16;
constexpr int32_t MOST_ROTATION = 240;
// A format's name as the status lines show it fits easily.
constexpr size_t MOST_NAME_BYTES = 64;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads the text at `at` as the blanks, then `word`, then a whole number
// of `base` from `low` to `high`; `at` moves past it. False for anything
// else.
bool ReadField(const std::string& line, size_t* at, const char* word, int base, int64_t low, int64_t high,
               int32_t* value)
{
    size_t i = *at;
    const size_t blanksFrom = i;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (blanksFrom != 0 && i == blanksFrom)
        return false;
    for (const char* w = word; *w; ++w, ++i)
        if (i >= line.size() || line[i] != *w)
            return false;
    int64_t number = 0;
    const size_t digitsFrom = i;
    for (; i < line.size() && !IsBlank(line[i]); ++i) {
        const int digit = HexDigitValue(line[i]);
        if (digit < 0 || digit >= base || (number = number * base + digit) > high)
            return false;
    }
    if (i == digitsFrom || number < low)
        return false;
    *value = static_cast<int32_t>(number);
    *at = i;
    return true;
}

bool IsNote(const std::string& line)
{
    size_t i = 0;
    while (i < line.size() && (IsBlank(line[i]) || line[i] == '\r'))
        ++i;
    return i == line.size() || line[i] == '#';
}

// The whole file, at most BOOKMARK_FILE_LIMIT bytes. 0 or the errno value
// (EINVAL for what is no regular file: a FIFO would hold kelp at its open
// for ever).
int ReadWholeFile(const std::string& path, std::string* text)
{
    bool refused = false;
    std::FILE* file = OpenRegularFileStream(path.c_str(), &refused);
    if (!file)
        return refused ? EINVAL : errno;
    // Read to the end rather than trust the length: the file may grow.
    char block[4096];
    int error = 0;
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        if (text->size() + got > static_cast<size_t>(BOOKMARK_FILE_LIMIT)) {
            error = EFBIG;
            break;
        }
        text->append(block, got);
    }
    if (!error && std::ferror(file))
        error = EIO;
    std::fclose(file);
    return error;
}

}  // namespace

bool operator==(const Bookmark& a, const Bookmark& b)
{
    return a.offset == b.offset && a.height == b.height && a.columns == b.columns && a.rotation == b.rotation &&
           a.format == b.format;
}

std::string BookmarkPathOf(const char* romPath)
{
    return std::string(romPath) + BOOKMARK_FILE_ENDING;
}

bool ReadBookmarkLine(const std::string& text, Bookmark* bookmark)
{
    // The line end and blanks after the name are no part of it.
    std::string line = text;
    while (!line.empty() && (line.back() == '\r' || IsBlank(line.back())))
        line.pop_back();
    Bookmark read;
    size_t at = 0;
    if (!ReadField(line, &at, "", 16, 0, INT32_MAX, &read.offset) ||
        !ReadField(line, &at, "H:", 10, 1, MOST_TILE_HEIGHT, &read.height) ||
        !ReadField(line, &at, "COL:", 10, 1, MOST_COLUMNS, &read.columns) ||
        !ReadField(line, &at, "PAL:", 10, 0, MOST_ROTATION, &read.rotation) || read.rotation % ROTATION_STEP != 0)
        return false;
    const size_t blanksFrom = at;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (at == blanksFrom || at == line.size() || line.size() - at > MOST_NAME_BYTES)
        return false;
    read.format = line.substr(at);
    for (char c : read.format)
        if (static_cast<unsigned char>(c) < ' ')
            return false;
    *bookmark = read;
    return true;
}

std::string BookmarkLineText(const Bookmark& bookmark)
{
    char fields[64];
    std::snprintf(fields, sizeof fields, "%.6" PRIX32 " H:%" PRId32 " COL:%" PRId32 " PAL:%" PRId32 " ",
                  static_cast<uint32_t>(bookmark.offset), bookmark.height, bookmark.columns, bookmark.rotation);
    return fields + bookmark.format;
}

int ReadBookmarkFile(const std::string& path, BookmarkFile* file)
{
    *file = BookmarkFile{};
    std::string text;
    if (int error = ReadWholeFile(path, &text); error != 0)
        return error == ENOENT ? 0 : error;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        BookmarkLine line;
        line.text = text.substr(start, end - start);
        line.isBookmark = ReadBookmarkLine(line.text, &line.bookmark);
        if (!line.isBookmark && !IsNote(line.text))
            ++file->badLines;
        file->lines.push_back(std::move(line));
        start = end + 1;
    }
    return 0;
}

int WriteBookmarkFile(const std::string& path, const BookmarkFile& file)
{
    std::string text;
    for (const BookmarkLine& line : file.lines)
        text += (line.isBookmark && line.text.empty() ? BookmarkLineText(line.bookmark) : line.text) + "\n";
    return ReplaceFileContents(path.c_str(), 0, text.data(), text.size());
}

std::vector<Bookmark> BookmarksOf(const BookmarkFile& file)
{
    std::vector<Bookmark> bookmarks;
    for (const BookmarkLine& line : file.lines)
        if (line.isBookmark)
            bookmarks.push_back(line.bookmark);
    return bookmarks;
}

bool RemoveBookmark(BookmarkFile* file, int index)
{
    for (auto line = file->lines.begin(); line != file->lines.end(); ++line)
        if (line->isBookmark && index-- == 0) {
            file->lines.erase(line);
            return true;
        }
    return false;
}

bool AddBookmark(BookmarkFile* file, const Bookmark& bookmark)
{
    for (const BookmarkLine& line : file->lines)
        if (line.isBookmark && line.bookmark == bookmark)
            return false;
    file->lines.push_back({.isBookmark = true, .bookmark = bookmark, .text = ""});
    return true;
}
