#include "editor/view/window_title.h"

#include <cstdio>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/program_dir.h"
#include "editor/editing/edit_history.h"
#include "platform/host/host_title.h"

void ShowRomTitle()
{
    char title[HOST_TITLE_SIZE];
    std::snprintf(title, sizeof title, "Kelp - %s%s", FileNameOfPath(RomPath), WorkUnsaved() ? " *" : "");
    const char* shown = HostTitle();
    if (!shown || std::strcmp(shown, title) != 0)
        SetHostTitle(title);
}
