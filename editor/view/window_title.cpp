#include "editor/view/window_title.h"

#include <cstdio>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/view/edit_history.h"
#include "platform/host/host_title.h"

namespace {

// The file name of a path: what follows its last separator.
const char* FileName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

void ShowRomTitle()
{
    char title[HOST_TITLE_SIZE];
    std::snprintf(title, sizeof title, "Kelp - %s%s", FileName(RomPath), RomUnsaved() ? " *" : "");
    const char* shown = HostTitle();
    if (!shown || std::strcmp(shown, title) != 0)
        SetHostTitle(title);
}
