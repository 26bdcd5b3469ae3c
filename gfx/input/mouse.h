// The mouse driver.
#pragma once

// Takes down the event handler; does nothing when not installed.
void RemoveMouse();
