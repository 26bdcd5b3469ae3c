// The message box that tells the user an extension ended, as the built kelp
// shows it: what a test expects to see, and the script lines that see it.
#pragma once
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "editor/view/view_script.h"

// The box's text for a fault of `kind`.
inline std::string StoppedText(const std::string& kind)
{
    return "Stopped: " + kind + ".";
}

// The box that tells the user an extension ended: its file in the title,
// the fault below, over the view as it stood, the pointer where it was.
inline ::testing::AssertionResult FaultBoxShown(const ScriptedRun& run, const std::string& name,
                                                const std::string& file, const std::string& kind,
                                                const ViewModel& behind, const std::vector<uint8_t>& rom)
{
    const PngFile& shot = run.Shot(name);
    return SameFrame(shot,
                     ExpectedDialogFrame(behind, rom, shot, behind.mouseX, behind.mouseY,
                                         [&](DialogPainter& d) { d.MessageBox(file, StoppedText(kind)); }),
                     name);
}

// The script lines that take a shot of the fault's box and close it.
inline std::vector<std::string> AnswerFaultBox(const std::string& kind)
{
    return {"wait 2", "shot box", Click(MessageOk(StoppedText(kind))), "wait 2"};
}

// How kelp tells of the fault that ended `file`, in a run that answered the
// box as AnswerFaultBox does: its line on standard error, and the box over
// `behind`, the view as it stood. `behind` then has the pointer where the
// answer left it.
inline void ExpectFaultTold(const ScriptedRun& run, const std::string& file, const std::string& kind,
                            ViewModel& behind, const std::vector<uint8_t>& rom)
{
    EXPECT_EQ(run.run.err, "Extension Error: " + file + ": " + kind + ".\n");
    EXPECT_TRUE(FaultBoxShown(run, "box", file, kind, behind, rom));
    PointAt(behind, MessageOk(StoppedText(kind)));
}
