// TextFieldHandler: a one-line or, with WF_EXTRA, multi-line text entry
// field over a NUL-terminated text in a buffer it owns. The text holds at
// most size - 1 characters and the buffer's last byte stays 0. Focus is set
// and cleared by the parent's DefaultHandler; the field only shows it.
#include <cstring>

#include "gfx/display/error.h"
#include "gfx/gui/text_field_state.h"
#include "platform/memory.h"

namespace {

int32_t CreateBuffer(Window* field)
{
    uint32_t size = FieldIsMultiLine(field) ? TF_MULTILINE_BUFFER_SIZE : TF_LINE_BUFFER_SIZE;
    auto* buffer = static_cast<char*>(AllocateMemory(size));
    if (!buffer) {
        RaiseError(ERROR_MEMORY, "Cannot allocate a buffer for Text Field.");
        return -1;
    }
    std::memset(buffer, 0, size);
    field->data[TF_BUFFER_WORD] = PointerValue(buffer);
    field->data[TF_SIZE_WORD] = size;
    PlaceFieldCaret(field, 0);
    return 0;
}

void FreeBuffer(Window* field)
{
    FreeMemory(FieldBuffer(field));
    field->data[TF_BUFFER_WORD] = 0;
    field->data[TF_SIZE_WORD] = 0;
}

// A text longer than the buffer holds is cut to size - 1 characters.
void SetText(Window* field, const char* text)
{
    size_t room = FieldSize(field) - 1;
    size_t length = strnlen(text, room);
    std::memcpy(FieldBuffer(field), text, length);
    FieldBuffer(field)[length] = '\0';
    PlaceFieldCaret(field, 0);
}

void GetText(const Window* field, char* out)
{
    std::memcpy(out, FieldBuffer(field), static_cast<size_t>(FieldLength(field)) + 1);
}

// The buffer becomes n + 1 bytes, the text cut to at most n characters.
// Caret and anchor are brought within the text before the next edit or
// drawing. Without memory the field keeps its old buffer and size.
int32_t SetSize(Window* field, uint32_t characters)
{
    size_t size = static_cast<size_t>(characters) + 1;
    size_t oldSize = FieldSize(field);
    auto* buffer = static_cast<char*>(ResizeMemory(FieldBuffer(field), size));
    if (!buffer) {
        RaiseError(ERROR_MEMORY, "Cannot resize edit buffer. Out of memory.");
        return -1;
    }
    if (size > oldSize)
        std::memset(buffer + oldSize, 0, size - oldSize);
    buffer[characters] = '\0';
    field->data[TF_BUFFER_WORD] = PointerValue(buffer);
    field->data[TF_SIZE_WORD] = size;
    return 0;
}

}  // namespace

int32_t TextFieldHandler(Window* window, int32_t message, WindowValue value)
{
    switch (message) {
    case MSG_CREATE:
        return CreateBuffer(window);
    case MSG_DESTROY:
        FreeBuffer(window);
        return 0;
    case MSG_KEY:
        FieldKey(window, value);
        return 0;
    case MSG_MOUSE_DOWN:
        FieldPointAt(window, value, true);
        return 0;
    case MSG_MOUSE_DRAG:
        FieldPointAt(window, value, false);
        return 0;
    case MSG_DRAW:
        DrawTextField(window, value);
        return 0;
    case TF_SETTEXT:
        SetText(window, reinterpret_cast<const char*>(value));
        return 0;
    case TF_GETTEXT:
        GetText(window, reinterpret_cast<char*>(value));
        return 0;
    case TF_SETSIZE:
        return SetSize(window, static_cast<uint32_t>(value));
    case TF_GETSIZE:
        return static_cast<int32_t>(FieldSize(window));
    default:
        return 0;
    }
}
