// The substitute PC as a whole.
#pragma once

// Brings every device model, the DPMI host, the interrupt state, the clock and
// the allocator's test controls back to power-on state, so each test starts on
// a fresh machine. Stops the host's back ends (the picture's and the console's).
void ResetMachine();

// Power-on routines of the device models, one per model file, run in this
// order by ResetMachine (each claims its ports and interrupt services again).
void ResetSystemControlPort();   // port61_system.cpp
void ResetInterruptController(); // pic.cpp
void ResetVgaDac();              // vga_dac.cpp
void ResetVga();                 // vga.cpp
void ResetVideoBios();           // int10_video_bios.cpp
void ResetKeyboardController();  // keyboard_controller.cpp
void ResetMouseDriver();         // int33_mouse.cpp
void ResetKeyboardBios();        // int16_keyboard_bios.cpp
