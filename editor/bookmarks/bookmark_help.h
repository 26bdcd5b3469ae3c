// The bookmark keys and the SNES addresses for the quick help's page of
// kelp's own keys, a line each of at most 40 characters.
#pragma once

constexpr char BOOKMARK_HELP_LINES[] =
    "Ctrl+D - Bookmark this view\n"
    "K - Bookmarks: Enter go, Del remove\n"
    "Goto $BB:AAAA - SNES address";
