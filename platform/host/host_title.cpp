#include "platform/host/host_title.h"

#include <cstdint>
#include <cstring>

#include "platform/pc_text.h"

namespace {

char Title[HOST_TITLE_SIZE] = "";

// U+FFFD, the replacement character, in UTF-8.
constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";

}  // namespace

void SetHostTitle(const char* title)
{
    const size_t length = title ? std::strlen(title) : 0;
    size_t kept = 0;
    for (size_t at = 0; at < length;) {
        uint32_t character = 0;
        const size_t taken = DecodeUtf8(title + at, length - at, &character);
        const char* piece = taken ? title + at : REPLACEMENT;
        const size_t size = taken ? taken : sizeof REPLACEMENT - 1;
        if (kept + size > HOST_TITLE_SIZE - 1)
            break;
        std::memcpy(Title + kept, piece, size);
        kept += size;
        at += taken ? taken : 1;
    }
    Title[kept] = '\0';
}

const char* HostTitle()
{
    return Title[0] ? Title : nullptr;
}
