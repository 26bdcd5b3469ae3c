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

// How many times, as far as the wait points can tell, the program has looked
// at its input: the count grows by one at an idle wait (a program waits only
// once it has looked and found nothing to do) and at the first wait point
// after a new picture went into video memory (a program shows its frame and
// then reads the input for the next one: the main view polls the held keys
// just after showing each frame). Entering a mode is no new picture: its
// cleared screen is not what a user waits to see.
//
// Back ends hold back what must not reach the program before it has looked:
// a script's first line waits for the first look, the release of a key
// tapped faster than a frame for the first look after its press. The count
// a back end sees during a pump already includes the look that led to that
// wait point.
uint64_t InputPolls();

// Power-on (called by ResetMachine): no picture seen yet. The count of looks
// goes on, as back ends compare it only with what they saw themselves.
void ResetWaitPoints();
