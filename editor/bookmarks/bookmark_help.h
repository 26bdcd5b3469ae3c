// The quick help's page for the bookmark keys and the SNES addresses: a
// title line, then a line each of at most 40 characters.
#pragma once

constexpr char BOOKMARK_HELP_PAGE[] =
    "KELP - Bookmarks and addresses\n"
    "Ctrl+D - Bookmark this view\n"
    "K - Bookmarks: Enter go, Del remove\n"
    "Goto $BB:AAAA - SNES address";
