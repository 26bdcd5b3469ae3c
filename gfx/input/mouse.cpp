#include "gfx/input/mouse.h"

#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/locked_memory.h"
#include "platform/dpmi.h"
#include "platform/interrupts.h"

int32_t MouseInstalled = 0;
int32_t MouseX = 0;
int32_t MouseY = 0;
uint32_t MouseButtons = 0;
int32_t MouseWheel = 0;
uint32_t MouseEvents = 0;
int32_t MousePressX = 0;
int32_t MousePressY = 0;
int32_t MouseReleaseX = 0;
int32_t MouseReleaseY = 0;
int32_t MouseHitX = 0;
int32_t MouseHitY = 0;
Image* MouseCursor = nullptr;

namespace {

constexpr int MOUSE_INTERRUPT = 0x33;
constexpr uint16_t MOUSE_RESET = 0x0000;
constexpr uint16_t MOUSE_SET_POSITION = 0x0004;
constexpr uint16_t MOUSE_RANGE_X = 0x0007;
constexpr uint16_t MOUSE_RANGE_Y = 0x0008;
constexpr uint16_t MOUSE_SET_HANDLER = 0x000C;
constexpr uint16_t MOUSE_SET_RATIO = 0x000F;

// The real-mode callback that the driver calls, and the register block the
// DPMI host fills for each call; both live as long as the installation.
uint16_t CallbackSegment = 0;
uint16_t CallbackOffset = 0;
Registers CallbackRegisters{};

// The variables MouseEventHandler writes, locked one word each.
int32_t* const HandlerWords[] = {&MouseX,        &MouseY,        &MousePressX,  &MousePressY,
                                  &MouseReleaseX, &MouseReleaseY, &MouseWheel};
// These two are unsigned, so they need an array of their own beside HandlerWords; a new variable
// written by the handler belongs in one of the two.
uint32_t* const HandlerFlagWords[] = {&MouseButtons, &MouseEvents};

void MouseEventHandlerEnd();

// The length comes from the handler's address and that of the empty function defined right after
// it, so the two definitions must stay together.
size_t HandlerLength()
{
    return CodeLength(reinterpret_cast<const void*>(MouseEventHandler),
                      reinterpret_cast<const void*>(MouseEventHandlerEnd));
}

// One interrupt 33h call with AX, CX, DX and ES.
void CallDriver(uint16_t function, uint16_t cx, uint16_t dx, uint16_t es = 0)
{
    // Registers not set below go in as zero, and the driver's answer is dropped; InstallMouse
    // makes its reset call itself because it needs AX back.
    Registers regs{};
    regs.ax = function;
    regs.cx = cx;
    regs.dx = dx;
    regs.es = es;
    RealModeInterrupt(MOUSE_INTERRUPT, regs);
}

// Code and data used at interrupt time must stay in memory, since a page fault there may not be
// serviceable. MouseCursor must already exist when this runs.
void LockHandlerState()
{
    LockCode(reinterpret_cast<const void*>(MouseEventHandler), HandlerLength());
    for (int32_t* word : HandlerWords)
        LockData(word, sizeof *word);
    for (uint32_t* word : HandlerFlagWords)
        LockData(word, sizeof *word);
    LockImage(MouseCursor);
}

// Mirrors LockHandlerState and needs the same image in MouseCursor, so it has to run before the
// image is destroyed.
void UnlockHandlerState()
{
    UnlockCode(reinterpret_cast<const void*>(MouseEventHandler), HandlerLength());
    for (int32_t* word : HandlerWords)
        UnlockData(word, sizeof *word);
    for (uint32_t* word : HandlerFlagWords)
        UnlockData(word, sizeof *word);
    UnlockImage(MouseCursor);
}

}  // namespace

// Runs at interrupt time, from the driver through the real-mode callback.
void MouseEventHandler(Registers& regs)
{
    DisableInterrupts();
    MouseButtons = regs.bx & 0xFF;
    if (regs.ax & MOUSE_EVENT_WHEEL)
        MouseWheel += static_cast<int8_t>(regs.bx >> 8);
    MouseX = static_cast<uint16_t>(regs.cx) >> 1;
    MouseY = static_cast<uint16_t>(regs.dx);
    MouseEvents |= regs.ax;
    if (regs.ax & MOUSE_EVENT_ANY_DOWN) {
        MousePressX = MouseX;
        MousePressY = MouseY;
    }
    if (regs.ax & MOUSE_EVENT_ANY_UP) {
        MouseReleaseX = MouseX;
        MouseReleaseY = MouseY;
    }
    EnableInterrupts();
}

namespace {
void MouseEventHandlerEnd() {}
}  // namespace

int InstallMouse()
{
    if (MouseInstalled)
        return -1;
    Registers regs{};
    regs.ax = MOUSE_RESET;
    RealModeInterrupt(MOUSE_INTERRUPT, regs);
    if (regs.ax == 0) {
        RaiseError(ERROR_MOUSE, "Mouse driver not detected.");
        return -1;
    }
    MouseCursor = CreateImage(MOUSE_CURSOR_WIDTH, MOUSE_CURSOR_HEIGHT, ScreenDepth);
    if (!MouseCursor)
        return -1;
    UpdateMouseCursor();
    LockHandlerState();
    SetMousePosition(ScreenWidth >> 1, ScreenHeight >> 1);
    SetMouseRange(0, 2 * ScreenWidth - 1, 0, ScreenHeight - 1);
    // The results of the callback allocation and the registration are not
    // examined: a failed allocation leaves address 0:0, which calls nothing.
    CallbackSegment = CallbackOffset = 0;
    AllocateRealModeCallback(MouseEventHandler, &CallbackRegisters, &CallbackSegment,
                             &CallbackOffset);
    CallDriver(MOUSE_SET_HANDLER, MOUSE_EVENT_ALL | MOUSE_EVENT_WHEEL, CallbackOffset, CallbackSegment);
    MouseInstalled = 1;
    return 0;
}

void RemoveMouse()
{
    if (!MouseInstalled)
        return;
    // An empty event mask ends the calls; were the callback freed first, the driver could still
    // jump to its old address.
    CallDriver(MOUSE_SET_HANDLER, 0, CallbackOffset, CallbackSegment);
    FreeRealModeCallback(CallbackSegment, CallbackOffset);
    UnlockHandlerState();
    // Each installation makes its own pointer image, so this one goes.
    DestroyImage(MouseCursor);
    MouseCursor = nullptr;
    MouseInstalled = 0;
}

void SetMousePosition(int32_t x, int32_t y)
{
    // The driver counts half columns; CX keeps the low 16 bits.
    CallDriver(MOUSE_SET_POSITION, static_cast<uint16_t>(static_cast<uint32_t>(x) * 2),
               static_cast<uint16_t>(y));
    // The globals are set at once instead of waiting for a mouse event, and they take x and y as
    // given, without clamping to the range.
    MouseX = x;
    MouseY = y;
}

// The limits reach the driver unscaled, so they are in its doubled columns, unlike the x of
// SetMousePosition.
void SetMouseRangeX(int32_t min, int32_t max)
{
    CallDriver(MOUSE_RANGE_X, static_cast<uint16_t>(min), static_cast<uint16_t>(max));
}

void SetMouseRangeY(int32_t min, int32_t max)
{
    CallDriver(MOUSE_RANGE_Y, static_cast<uint16_t>(min), static_cast<uint16_t>(max));
}

void SetMouseRange(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    SetMouseRangeX(xmin, xmax);
    SetMouseRangeY(ymin, ymax);
}

void SetMouseRatio(int32_t h, int32_t v)
{
    CallDriver(MOUSE_SET_RATIO, static_cast<uint16_t>(h), static_cast<uint16_t>(v));
}

void ForgetMouseDriver()
{
    if (MouseCursor)
        DestroyImage(MouseCursor);
    MouseCursor = nullptr;
    MouseInstalled = 0;
    MouseX = MouseY = 0;
    MouseButtons = MouseEvents = 0;
    MouseWheel = 0;
    MousePressX = MousePressY = 0;
    MouseReleaseX = MouseReleaseY = 0;
    MouseHitX = MouseHitY = 0;
    CallbackSegment = CallbackOffset = 0;
    CallbackRegisters = {};
}
