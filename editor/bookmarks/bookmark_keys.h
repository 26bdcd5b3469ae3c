// Bookmarks in the main view: Ctrl+D keeps the view as it stands (offset,
// format, tile height, columns, palette rotation) in the ROM's bookmark
// file (editor/bookmarks/bookmark_file.h), K opens the list of them
// (editor/bookmarks/bookmark_list.h) and goes to the one chosen. A key that
// the current format claims goes to the format first, so these come after
// its keys. Every message is a box over the view: a file that cannot be
// read or written (nothing then changes, on disk or in the view), a format
// no longer loaded, and, once a run, the bad lines the file holds (they are
// skipped in the list and kept in the file).
//
// Implemented in editor/bookmarks/bookmark_keys.cpp.
#pragma once
#include <string>

#include "editor/bookmarks/bookmark_file.h"

enum BookmarkKeyResult {
    BOOKMARK_KEY_NONE,   // neither key is held
    BOOKMARK_KEY_ACTED,  // one was let go and acted
    BOOKMARK_KEY_QUIT,   // the program was asked to end while one was held
};

// The keyboard step's part: Ctrl+D or K (without Ctrl), once let go.
BookmarkKeyResult RunBookmarkKeys();

// Ctrl+D: adds the view to the file, unless it is there already.
void AddBookmarkCommand();
// K: the list, then the bookmark chosen there.
void ShowBookmarksCommand();

// Makes the view the bookmark's: the format of that name (any case) in the
// first slot that has it, its height and columns through the format's
// setters, the palette turned to its rotation, its offset (the frame keeps
// it in the ROM). False, the view unchanged, when no format has the name;
// `why` says so.
bool GoToBookmark(const Bookmark& bookmark, std::string* why);
