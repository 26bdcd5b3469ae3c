// The interrupt-level keyboard driver.
#pragma once

// Puts the previous interrupt 9 handler back; does nothing when not installed.
void RemoveKeyboard();
