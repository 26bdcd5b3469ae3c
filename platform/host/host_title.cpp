#include "platform/host/host_title.h"

#include <cstring>

namespace {

char Title[HOST_TITLE_SIZE] = "";

// The length of `text` cut to at most `limit` bytes without splitting a
// UTF-8 sequence: a cut never leaves a lone lead or continuation byte.
size_t CutLength(const char* text, size_t limit)
{
    size_t length = std::strlen(text);
    if (length <= limit)
        return length;
    length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

}  // namespace

void SetHostTitle(const char* title)
{
    const size_t length = title ? CutLength(title, HOST_TITLE_SIZE - 1) : 0;
    std::memcpy(Title, title ? title : "", length);
    Title[length] = '\0';
}

const char* HostTitle()
{
    return Title[0] ? Title : nullptr;
}
