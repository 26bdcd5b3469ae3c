// The window toolkit: one record for every window and widget, the message
// protocol that every handler follows, the operations that build, draw and
// free window trees, and the handlers of the library's widgets.
//
// A window is a rectangle relative to its parent with a message handler.
// Dialogs, push buttons, labels, text fields, list boxes and scroll bars
// differ only in their handler and in how they use the six data words.
// Children form a singly linked list through `next`; the newest child is
// first, and the child that was clicked last moves to the head and holds
// WF_FOCUS. Top-level windows live on a desktop's stack (editor/dialogs/desktop.h),
// which turns the keyboard queue and the mouse events into messages.
//
// Message values are one machine word. Points and sizes travel packed into
// its low 32 bits (PackPoint, PackSize); requests that take a text pass the
// pointer itself (PointerValue). Handlers return a signed 32-bit result: 0
// unless a message says otherwise, -1 for a failure.
//
// Implemented in window.cpp (building, drawing, freeing and finding),
// window_routing.cpp (DefaultHandler), window_handler.cpp (framed windows),
// button.cpp, label.cpp, text_field.cpp, text_field_edit.cpp,
// text_field_draw.cpp, list_box.cpp and scroll_bar.cpp.
#pragma once
#include <cstdint>

struct Window;

using WindowValue = uintptr_t;
using WindowProc = int32_t (*)(Window* window, int32_t message, WindowValue value);

// The private words of a handler (the text field's, list box's and scroll
// bar's layouts are below); an application handler may keep its own values
// there.
constexpr int WINDOW_DATA_WORDS = 6;

struct Window {
    const char* title;  // caption; not copied, so it must outlive the window
    int32_t x, y;       // top left, relative to the parent (screen for top level)
    int32_t width, height;
    uint32_t flags;
    int32_t id;  // unique among siblings; a button sends it to its parent
    WindowValue data[WINDOW_DATA_WORDS];
    Window* next;    // next sibling (or next window of a desktop's stack)
    Window* parent;  // null for top-level windows
    Window* child;   // first child
    WindowProc handler;
};

// Flags.
constexpr uint32_t WF_VISIBLE = 0x1;  // without it MSG_DRAW draws nothing
constexpr uint32_t WF_BORDER = 0x2;   // a one-pixel bevelled edge
constexpr uint32_t WF_TITLE = 0x4;    // a title bar; a button's caption
// Per kind: a window's close box, a multi-line text field, a list box's
// scroll bar, a scroll bar that draws itself.
constexpr uint32_t WF_EXTRA = 0x100;
constexpr uint32_t WF_RESIZE = 0x200;    // the bottom-right corner resizes
constexpr uint32_t WF_READONLY = 0x800;  // a text field refuses changes
// State bits private to buttons and scroll bars.
constexpr uint32_t BUTTON_PRESSED = 0x10000;
constexpr uint32_t SB_UP_HELD = 0x10000;
constexpr uint32_t SB_DOWN_HELD = 0x20000;
constexpr uint32_t SB_DRAGGING = 0x40000;
constexpr uint32_t WF_ALLOCATED = 0x10000000;  // made by NewWindow, freed by FreeWindow
constexpr uint32_t WF_FOCUS = 0x20000000;      // has the focus among its siblings
constexpr uint32_t WF_CLOSING = 0x40000000;    // the close box is held (desktop)

// Messages every handler receives.
constexpr int32_t MSG_CREATE = 0;      // from NewWindow; non-zero refuses
constexpr int32_t MSG_DESTROY = 1;     // from FreeWindow, children gone
constexpr int32_t MSG_KEY = 2;         // character in bits 0-15, key code in 16-31
constexpr int32_t MSG_CLOSE = 3;       // the desktop is about to free the window
constexpr int32_t MSG_MOUSE_DOWN = 4;  // left press, parent coordinates
constexpr int32_t MSG_MOUSE_UP = 5;    // left release, parent coordinates
constexpr int32_t MSG_MOUSE_DRAG = 7;  // pointer moved while held
constexpr int32_t MSG_MOUSE_DONE = 8;  // the press that began here ended
constexpr int32_t MSG_MOUSE_HELD = 9;  // every frame while held
constexpr int32_t MSG_DRAW = 10;       // value: screen position of the parent
constexpr int32_t MSG_RESIZE = 11;     // value: size
constexpr int32_t MSG_MOVE = 12;       // value: position, parent coordinates
constexpr int32_t MSG_FOCUS = 13;      // right after WF_FOCUS was set
constexpr int32_t MSG_UNFOCUS = 14;    // right after WF_FOCUS was cleared

// Text field requests.
constexpr int32_t TF_SETTEXT = 20;  // value: the text; copied, cut to size - 1
constexpr int32_t TF_GETTEXT = 21;  // value: a buffer of at least `size` bytes
constexpr int32_t TF_SETSIZE = 22;  // value: n characters at most; -1 without memory
constexpr int32_t TF_GETSIZE = 23;  // result: the buffer's size in bytes

// List box requests and notification.
constexpr int32_t LB_ADD = 20;     // value: a text, copied and appended
constexpr int32_t LB_INSERT = 21;  // value: a text, copied and put first
constexpr int32_t LB_DELETE = 22;  // value: index; -1 when out of range
constexpr int32_t LB_CLEAR = 23;
constexpr int32_t LB_GETSEL = 24;  // result: the selected index
constexpr int32_t LB_SETSEL = 25;  // value: index, clamped into the list
// To the parent on a row click: (list id << 16) | (selected & 0xFFFF).
constexpr int32_t LB_SELECTED = 50;

// Scroll bar requests and notifications. Notifications carry the bar's id in
// bits 16-31; SB_THUMB the new position in bits 0-15.
constexpr int32_t SB_SETRANGE = 20;  // value: the highest position
constexpr int32_t SB_GETRANGE = 21;
constexpr int32_t SB_SETPOS = 22;  // value: a position
constexpr int32_t SB_GETPOS = 23;  // result: the position the thumb shows
constexpr int32_t SB_LINE_UP = 52;
constexpr int32_t SB_LINE_DOWN = 53;
constexpr int32_t SB_PAGE_UP = 54;
constexpr int32_t SB_PAGE_DOWN = 55;
constexpr int32_t SB_THUMB = 56;

// The id of the scroll bar a list box with WF_EXTRA makes for itself.
constexpr int32_t LIST_SCROLL_BAR_ID = 80;

// Text field data words: caret in bits 0-15 and anchor in 16-31 of word 0;
// the buffer it owns; its size in bytes; the first visible column (one-line)
// in bits 0-15 and the first visible wrapped line (multi-line) in 16-31.
constexpr int TF_CARET_WORD = 0;
constexpr int TF_BUFFER_WORD = 1;
constexpr int TF_SIZE_WORD = 2;
constexpr int TF_SCROLL_WORD = 3;
constexpr uint32_t TF_LINE_BUFFER_SIZE = 256;
constexpr uint32_t TF_MULTILINE_BUFFER_SIZE = 16384;

// List box data words.
constexpr int LB_SELECTED_WORD = 0;  // signed; -1 only after selecting in an empty list
constexpr int LB_ITEMS_WORD = 1;     // array of pointers to the list's own copies
constexpr int LB_COUNT_WORD = 2;
constexpr int LB_SLOTS_WORD = 3;  // pointers the array has room for
constexpr int LB_TOP_WORD = 4;    // index of the item in the first row

// Scroll bar data words.
constexpr int SB_RANGE_WORD = 0;       // positions run from 0 to range
constexpr int SB_THUMB_WORD = 1;       // thumb offset below the up arrow, 0 to travel
constexpr int SB_DRAG_Y_WORD = 2;      // pointer row, relative to the bar, at the drag's start
constexpr int SB_DRAG_THUMB_WORD = 3;  // thumb at the drag's start

// Packed points: x in bits 0-15, y in bits 16-31, both signed 16-bit.
constexpr WindowValue PackPoint(int32_t x, int32_t y)
{
    return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) & 0xFFFF) << 16;
}
constexpr int32_t PointX(WindowValue point)
{
    return static_cast<int16_t>(point & 0xFFFF);
}
constexpr int32_t PointY(WindowValue point)
{
    return static_cast<int16_t>((point >> 16) & 0xFFFF);
}
// Packed sizes: width in bits 0-15, height in bits 16-31, unsigned.
constexpr WindowValue PackSize(int32_t width, int32_t height)
{
    return PackPoint(width, height);
}
constexpr int32_t SizeWidth(WindowValue size)
{
    return static_cast<int32_t>(size & 0xFFFF);
}
constexpr int32_t SizeHeight(WindowValue size)
{
    return static_cast<int32_t>((size >> 16) & 0xFFFF);
}
// A text or buffer passed as a message value.
inline WindowValue PointerValue(const void* pointer)
{
    return reinterpret_cast<WindowValue>(pointer);
}

// One window of a NewWindowFromTable description.
struct WindowDescriptor {
    const char* title;
    int32_t x, y;
    int32_t width, height;
    uint32_t flags;
    int32_t id;
    WindowProc handler;  // null ends the table
};

// Calls the window's handler with the message and returns its result.
inline int32_t SendMessage(Window* window, int32_t message, WindowValue value)
{
    return window->handler(window, message, value);
}

// A zeroed window with the given fields and WF_ALLOCATED; MSG_CREATE is sent
// before it is put at the head of the parent's children. Null when memory
// runs out ("Not enough memory for new window.", ERROR_MEMORY) or when the
// handler refuses MSG_CREATE (the record is freed without MSG_DESTROY).
Window* NewWindow(Window* parent, const char* title, int32_t x, int32_t y, int32_t width,
                  int32_t height, uint32_t flags, int32_t id, WindowProc handler);
// A top-level window from the first entry and its children from the entries
// after it, in order, up to the entry with a null handler. Null when any of
// them cannot be made; what was made is freed.
Window* NewWindowFromTable(const WindowDescriptor* descriptors);
// Frees the children (in list order), sends MSG_DESTROY, then frees the
// record if it carries WF_ALLOCATED. The caller unlinks the window first.
void FreeWindow(Window* window);
// Sends MSG_DRAW with (originX, originY), the screen position of the parent,
// then draws each child, in list order, relative to this window.
void DrawWindow(Window* window, int32_t originX, int32_t originY);
// The first direct child with the id, or null; grandchildren are not searched.
Window* FindChild(Window* window, int32_t id);

// The focus and routing rules for children; 0 for every message.
int32_t DefaultHandler(Window* window, int32_t message, WindowValue value);
// A framed window: draws its face, title bar, close box and border, follows
// MSG_MOVE and MSG_RESIZE, and passes everything else to DefaultHandler.
int32_t WindowHandler(Window* window, int32_t message, WindowValue value);
// A push button: sends its id to its parent when pressed and released on it.
int32_t ButtonHandler(Window* window, int32_t message, WindowValue value);
// Static word-wrapped text in TextFont; handles only MSG_DRAW.
int32_t LabelHandler(Window* window, int32_t message, WindowValue value);
// A text entry field over a buffer of its own; one line, or several
// word-wrapped lines with WF_EXTRA.
int32_t TextFieldHandler(Window* window, int32_t message, WindowValue value);
// A list of texts with one selected item; with WF_EXTRA it owns a scroll bar.
int32_t ListBoxHandler(Window* window, int32_t message, WindowValue value);
// A vertical scroll bar: arrows, a trough and a draggable thumb.
int32_t ScrollBarHandler(Window* window, int32_t message, WindowValue value);
