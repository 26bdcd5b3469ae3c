// Mednafen states ("MDFNSVST") as a walk over their variables.
//
//   header, 32 bytes:  0 "MDFNSVST"   16 version, at least 0x900
//                     20 total length with the header; bit 31: variables
//                        are big-endian      24, 28 preview width, height
//   preview: width x height x 3 bytes (slot saves have one, autosaves not)
//   sections to the total length: a 32-byte NUL-padded name, a length, the
//     payload; inside it variables: a 1-byte name length N, N name bytes,
//     a length, the data. Every length is 32-bit little-endian.
//
// Every length is checked against what holds it (a variable against its
// section, a section against the total), so a damaged one ends the walk
// instead of steering it.
//
// Implemented in editor/savestates/mednafen_sections.cpp.
#pragma once
#include <cstdint>

#include "editor/savestates/state_input.h"

// One variable, its data next in the input.
struct MednafenVariable {
    const char* section;  // the name of the section that holds it, as asked
    const char* name;     // NUL-terminated
    uint32_t length;      // bytes of data
    bool bigEndian;       // the state's numbers are stored high byte first
};

enum MednafenVisit {
    MEDNAFEN_GO_ON,    // on to the next variable (what of the data is left unread is skipped)
    MEDNAFEN_DONE,     // all that was wanted is read: the walk ends well
    MEDNAFEN_REFUSED,  // the data is not what it must be: the walk fails
};

// Told of each variable of the sections asked for. It may read up to
// `variable.length` bytes of the data from `input`, no more.
using MednafenVisitor = MednafenVisit (*)(void* context, StateInput& input, const MednafenVariable& variable);

// Reads the header of a state and walks its sections, telling `visitor`
// of every variable in a section named one of `sections` (`count` names)
// and passing over every other section. True when the visitor said
// MEDNAFEN_DONE; false for anything that is no Mednafen state, a damaged
// one, a refusal, or the state's end before the visitor was done.
bool WalkMednafenState(StateInput& input, const char* const* sections, int count, MednafenVisitor visitor,
                       void* context);
