#include "editor/dialogs/save_failure.h"

#include <cstring>

#include "editor/dialogs/message_box.h"
#include "platform/files/file_replace.h"

std::string SaveFailureReason()
{
    const ReplaceOutcome outcome = LastReplaceOutcome();
    if (outcome.error == 0)
        return "";
    std::string reason = std::string("\n") + std::strerror(outcome.error);
    if (outcome.way == REPLACE_IN_PLACE)
        reason += " (in place)";
    if (outcome.damaged)
        reason += "\nIts old bytes could not be put back.";
    return reason;
}

void ShowSaveFailure(const char* message)
{
    // A message that ends its line itself (the library's do) takes the
    // reason on the next.
    std::string text = message;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    ShowError("Error", (text + SaveFailureReason()).c_str());
}
