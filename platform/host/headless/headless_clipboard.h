// The headless back end's clipboard: a clipboard of its own, in memory, for
// the program run from a script. What the program puts there stays until it
// puts something else or a script's `clipboard-put` does; `clipboard-get`
// writes what it holds into a file. It starts empty with each run.
//
// Implemented in platform/host/headless/headless_clipboard.cpp.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/host/host_clipboard.h"

extern const HostClipboard HeadlessClipboard;

// What a clipboard item is: a PNG picture, or UTF-8 text.
enum HeadlessClipboardKind { HEADLESS_CLIPBOARD_PICTURE, HEADLESS_CLIPBOARD_TEXT };

// The clipboard holds `bytes` as that kind alone, as if another program had
// put it there. Bytes beyond HOST_CLIPBOARD_MOST_BYTES are kept too: taking
// the picture then finds it too large, as a window system's clipboard does.
void PutHeadlessClipboard(HeadlessClipboardKind kind, const std::vector<uint8_t>& bytes);
// What it holds of that kind into `bytes`; false when it holds none.
bool HeadlessClipboardHolds(HeadlessClipboardKind kind, std::vector<uint8_t>* bytes);
// Empties it, at the start of a run.
void ClearHeadlessClipboard();
