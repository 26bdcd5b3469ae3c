// The quick help's page on packed blocks, among the built-in formats' pages
// (editor/formats/quick_help.cpp).
// Defined in editor/packed/packed_help.cpp.
#pragma once

extern const char PACKED_BLOCK_HELP[];
