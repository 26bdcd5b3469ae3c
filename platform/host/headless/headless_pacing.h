// Without a script nothing will ever come in, and a program waiting for
// input on the virtual clock would run its ticks flat out, one core busy for
// ever. So without a script the headless back end keeps the virtual clock
// from running ahead of the host's: 70 ticks a second, as the display's
// frames, and a program at rest costs next to nothing. The clock stays
// virtual (a wait is still one tick); only the host waits.
//
// Implemented in platform/host/headless/headless_pacing.cpp.
#pragma once

// At each wait point without a script: sleeps until the host's clock has
// caught up with the machine's since the back end opened. A machine that
// fell behind (it computed for longer than its ticks) is not made to catch
// up in a burst: the pace starts again from where it stands.
void PaceToRealTime();
// The pace starts from here: the back end opened, or a script ran.
void StartPacing();

// Test control: false runs the ticks flat out again, for tests that need
// thousands of ticks without a script. On by default.
void PaceHeadlessClock(bool paced);
