// The bookmarks of a ROM: a plain text file beside it, NAME.kelp-bookmarks
// for the ROM NAME, one bookmark a line in the status lines' own words:
//
//   01A000 H:8 COL:16 PAL:0 4BPP
//
// the offset in hexadecimal, the tile height and the columns (1-16), the
// palette rotation (0, 16, ... 240), then the format's name as the status
// lines show it, to the end of the line. Fields are apart by spaces or
// tabs; a line may end in CR LF. Empty lines and lines starting with "#"
// are the user's own notes.
//
// Nothing in the file is lost: a line that is not a bookmark (damaged, or
// from a later kelp) is kept as it stands, in its place, when the file is
// written again, and only counted as a bad line. The file is written whole
// through the safe replace (platform/file_replace.h), so a failed write
// leaves the old one as it was.
//
// Implemented in editor/bookmarks/bookmark_file.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Bookmark {
    int32_t offset = 0;
    int32_t height = 8;
    int32_t columns = 16;
    int32_t rotation = 0;
    std::string format;  // the format's name
};

bool operator==(const Bookmark& a, const Bookmark& b);

// One line of the file: a bookmark, or text kept as it was.
struct BookmarkLine {
    bool isBookmark = false;
    Bookmark bookmark;
    std::string text;  // the line as read, without its LF; empty for a new bookmark
};

struct BookmarkFile {
    std::vector<BookmarkLine> lines;
    int badLines = 0;  // lines that are neither a bookmark nor a note
};

// A file longer than this is no bookmark file kelp wrote: it is not read.
constexpr long BOOKMARK_FILE_LIMIT = 1 << 20;

// NAME.kelp-bookmarks beside the ROM at `romPath`.
std::string BookmarkPathOf(const char* romPath);

// The file at `path`; a file that is not there is an empty list. 0, or the
// errno value of what went wrong (EFBIG past BOOKMARK_FILE_LIMIT, EISDIR
// for a folder), `file` then empty.
int ReadBookmarkFile(const std::string& path, BookmarkFile* file);

// Writes every line back, the bookmarks in the file's words and the other
// lines as they were read. 0 or the errno value; the old file stays whole on
// failure.
int WriteBookmarkFile(const std::string& path, const BookmarkFile& file);

// One line's bookmark; false for any line that is not one.
bool ReadBookmarkLine(const std::string& line, Bookmark* bookmark);
// The bookmark as a line of the file, without the LF.
std::string BookmarkLineText(const Bookmark& bookmark);

// The bookmarks of the file, in order; index i of the list is the i-th
// bookmark line.
std::vector<Bookmark> BookmarksOf(const BookmarkFile& file);
// Takes the i-th bookmark line out of the file; false when there is none.
bool RemoveBookmark(BookmarkFile* file, int index);
// Adds the bookmark as a new last line, unless the same one is there
// already; false then.
bool AddBookmark(BookmarkFile* file, const Bookmark& bookmark);
