// Which tile format --format names: a key as kelp's digit keys choose the
// formats ("1"-"9", "0"), or a name as kelp's status line shows it, in any
// case. The built-in formats are known without loading any extension.
//
// Implemented in kelptiles/format_choice.cpp.
#pragma once
#include <string>

// Whether `spec` names a built-in format, so that the extensions need not
// be loaded to find it.
bool NamesBuiltinFormat(const char* spec);

// The FormatTable slot `spec` names among the formats present: a key, or
// the first format of that name in key order (1-9, then 0). -1 when none.
int FindTileFormat(const char* spec);

// The formats present, for a message: "1 1BPP, 2 2BPP, ... 6 NES 2BPP".
std::string ListTileFormats();
