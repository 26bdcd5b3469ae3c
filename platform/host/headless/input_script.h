// The headless back end's input script (KELP_INPUT=FILE): one command a line,
// run one a tick of machine time.
#pragma once

// Opens the script named by KELP_INPUT, if any. 0, or -1 with the reason.
int OpenInputScript(char* why, int whySize);
void CloseInputScript();
// Runs the commands due for the ticks that passed since the last call.
void RunInputScript();
