// The help pages of this system's own that the pager shows after the
// current format's (editor/view/help_pager.h): the keys and the mouse the
// design's Quick Help does not tell. A page more is one entry more in
// KelpHelpPages (editor/view/help_pages.cpp).
#pragma once
#include <span>

// Each page is lines joined by "\n", at most 14 of them, the first shorter
// than 31 characters (the page counter stands at its right), the others
// at most 40.
extern const std::span<const char* const> KelpHelpPages;
// The room the pager keeps for them.
constexpr int MOST_KELP_HELP_PAGES = 16;
