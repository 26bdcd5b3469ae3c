// The message box that tells the user an extension ended, as the built kelp
// shows it: what a test expects to see, and the script lines that see it.
#pragma once
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "editor/view/view_script.h"

// The box that tells the user an extension ended: its file in the title,
// the fault below, over the view as it stood, the pointer where it was.
inline ::testing::AssertionResult FaultBoxShown(const ScriptedRun& run, const std::string& name,
                                                const std::string& file, const std::string& kind,
                                                const ViewModel& behind, const std::vector<uint8_t>& rom)
{
    const PngFile& shot = run.Shot(name);
    return SameFrame(shot,
                     ExpectedDialogFrame(behind, rom, shot, behind.mouseX, behind.mouseY,
                                         [&](DialogPainter& d) { d.MessageBox(file, "Stopped: " + kind + "."); }),
                     name);
}

// The script lines that take a shot of the fault's box and close it.
inline std::vector<std::string> AnswerFaultBox(const std::string& kind)
{
    return {"wait 2", "shot box", Click(MessageOk("Stopped: " + kind + ".")), "wait 2"};
}
