#include "platform/host/headless/headless_clipboard.h"

#include <string>

namespace {

struct Held {
    bool picture = false, text = false;
    std::vector<uint8_t> png;
    std::vector<uint8_t> words;
};
Held Clipboard;

HostClipboardResult Put(const std::vector<uint8_t>& png, const std::string& text)
{
    Clipboard = {.picture = true, .text = true, .png = png, .words = {text.begin(), text.end()}};
    return HOST_CLIPBOARD_OK;
}

HostClipboardResult TakePicture(std::vector<uint8_t>* png)
{
    if (!Clipboard.picture)
        return HOST_CLIPBOARD_NO_PICTURE;
    if (Clipboard.png.size() > HOST_CLIPBOARD_MOST_BYTES)
        return HOST_CLIPBOARD_TOO_LARGE;
    *png = Clipboard.png;
    return HOST_CLIPBOARD_OK;
}

}  // namespace

const HostClipboard HeadlessClipboard = {.put = Put, .takePicture = TakePicture};

void PutHeadlessClipboard(HeadlessClipboardKind kind, const std::vector<uint8_t>& bytes)
{
    Clipboard = {};
    if (kind == HEADLESS_CLIPBOARD_PICTURE) {
        Clipboard.picture = true;
        Clipboard.png = bytes;
    } else {
        Clipboard.text = true;
        Clipboard.words = bytes;
    }
}

bool HeadlessClipboardHolds(HeadlessClipboardKind kind, std::vector<uint8_t>* bytes)
{
    const bool holds = kind == HEADLESS_CLIPBOARD_PICTURE ? Clipboard.picture : Clipboard.text;
    if (holds)
        *bytes = kind == HEADLESS_CLIPBOARD_PICTURE ? Clipboard.png : Clipboard.words;
    return holds;
}

void ClearHeadlessClipboard()
{
    Clipboard = {};
}
