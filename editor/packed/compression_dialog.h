// The dialogs that open a packed block: the list of compressions, and the
// unpacked size for a format without an end of its own (LZSS).
// Implemented in editor/packed/compression_dialog.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "codecs/codec.h"
#include "gfx/gui/window.h"

constexpr int32_t COMPRESSION_LIST_ID = 210;
constexpr int32_t UNPACKED_SIZE_FIELD_ID = 211;

// "Compression": "None" and every format by name and what it is, in a list,
// "Ok" and "Cancel"; the format chosen last is selected when it opens (at
// first LC_LZ2). The format chosen, or null for "None", Cancel, or the
// window closed.
const Codec* ChooseCompression();

// "Unpacked size": a field for up to six hexadecimal digits, "OK" and
// "Cancel". True with *size set after OK (an empty field is 0).
bool AskUnpackedSize(size_t* size);

// Ok ends the list's dialog with the selected row and 1, Cancel with -1.
int32_t CompressionDialogProc(Window* window, int32_t message, WindowValue value);
// OK takes the field's digits and ends the size dialog with 1, Cancel with 2.
int32_t UnpackedSizeDialogProc(Window* window, int32_t message, WindowValue value);
