#include "editor/view/quit_question.h"

#include "editor/dialogs/question_box.h"
#include "editor/editing/edit_history.h"
#include "editor/view/editor_frame.h"
#include "platform/host/host.h"

bool QuitConfirmed()
{
    // A write no check has seen yet is unsaved work too.
    RecordChanges();
    if (!WorkUnsaved())
        return true;
    // The question's own loop ends when the host asks the program to end:
    // the request that brought us here must not end it at once, but a new
    // one, while the question is shown, must.
    ClearHostCloseRequest();
    // The frame is already on show with its pointer; the question opens on
    // the view without it, since the desktop draws its own.
    DrawViewUnderPointer();
    const bool yes = AskYesNo("Quit without saving?");
    return yes || HostCloseRequested();
}
