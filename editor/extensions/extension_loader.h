// The extension loader: binds the extensions named in "extlist.txt" into
// format slots 6, 7, 8, 9 and 0 and frees them at the end. Each
// extension's code runs in a guest host of its own, a sandboxed process
// (guest/, which kelp starts through editor/extensions/guest_host.h) that
// also runs the host services on the memory it shares with kelp; a fault
// ends that extension's part in the run, never the program.
//
// Nothing here needs the window or the mouse: a program other than kelp can
// load the same list by setting what the import block shows (RomData and
// RomSize, Screen as a 320 x 200 8-bit image, ScratchBuffer with 64000
// bytes, ProgramDir; EditorPalette for setColor) and calling LoadExtensions;
// it then calls the handlers in FormatTable and FreeExtensions at the end.
// While extensions are loaded, RomData, ScratchBuffer and Screen's pixels
// lie in the memory kelp shares with the hosts (editor/extensions/
// extension_guest.h); FreeExtensions gives them their own blocks back.
//
// Implemented in editor/extensions/extension_loader.cpp; the faults in
// editor/extensions/extension_faults.cpp.
#pragma once
#include <cstdint>
#include <string>

constexpr int EXTENSION_POSITIONS = 5;

// The image block loaded for each word position of the list (position 0
// into format slot 6, ... position 4 into slot 0), or null. Owned here and
// freed by FreeExtensions.
extern uint8_t* ExtensionImages[EXTENSION_POSITIONS];
// The colour index the drawing services draw in; only setColor changes it.
// Each call takes it to the extension's host and back.
extern int32_t ExtensionColor;
// The guest host program: kelp-guest in ProgramDir unless a program sets
// another (the tests, whose ProgramDir is a folder of their own).
extern std::string GuestHostProgram;

// Called once by the start-up, after the graphics mode and the mouse and
// before the editor reads the display palette. Reports nothing: a missing
// list, a missing or damaged file only leave their slots as they were.
void LoadExtensions();
// Loads the extension file at `path` into FormatTable slot `slot` (0-9),
// starts its host, calls its init (unless it is null: no set-up) and
// returns kelp's bytes of its image, or null when nothing was loaded (a
// file that is missing, has a wrong magic, breaks the file's invariants or
// faults in init, a host that could not start; then nothing of it stays in
// memory). A slot that holds a loaded extension is not loaded again.
uint8_t* LoadExtension(const char* path, int slot);
// Called by Cleanup, before the ROM and the scratch buffer are freed (it
// gives them back their own blocks): ends every extension's host and frees
// its memory (the images of ExtensionImages and any other LoadExtension
// gave). The format table is not cleared and no extension function is
// called; the extensions' handlers do nothing from now on.
void FreeExtensions();

// A fault of an extension, kept until the view shows it in a message box;
// it is written to standard error when it happens too ("Extension Error:
// gba4bpp.ext: invalid instruction.").
struct ExtensionFault {
    std::string file;  // the extension's file, as extlist.txt names it
    std::string kind;  // what went wrong: "invalid instruction"
};
constexpr const char* EXTENSION_FAULT_TITLE = "Extension Error";
// Whether a fault goes to standard error as it happens (true, as kelp has
// it). A program that words its faults itself (kelptiles) turns it off and
// takes them with TakeExtensionFault.
extern bool EchoExtensionFaults;
// Whether a fault waits to be shown.
bool ExtensionFaultWaiting();
// Takes the oldest fault not yet shown into `fault`; false when there is none.
bool TakeExtensionFault(ExtensionFault* fault);
