// Wait points. On DOS the keyboard and mouse interrupts arrive between any two
// instructions; here the host's input is delivered when the program waits:
// every read of the retrace status port and every idle wait pumps the host.
#pragma once
#include <cstdint>

// One tick is one frame of the 70 Hz display. Scripted input advances one
// command a tick of machine time, so a run under the virtual clock repeats.
constexpr uint64_t TICK_MICROS = 1000000 / 70;

// At every wait point: lets the host take input (which reaches the device
// models and raises their interrupts, held while interrupts are disabled) and
// show the picture. Starts the host back end on first use; while the console
// holds its own back end (platform/host/host.h), pumps that one instead.
void PumpHost();

// A wait with nothing to do (a key wait, a wait for a key's release): sleeps to
// the next tick (the virtual clock jumps there), then pumps the host.
void IdleWait();

uint64_t MachineTicks();
