// The text field tests' setting: a dialog at (75, 75) holding a field at
// (2, 20), focused by a click as a user would, with keys typed through the
// desktop stand-in.
#pragma once
#include <memory>
#include <string>

#include "gfx/gui/window.h"
#include "gfx/input/keyboard.h"
#include "gui_fixture.h"

class TextFieldTest : public GuiTest {
protected:
    // A dialog with one field of the given size and flags, the field focused.
    void MakeField(uint32_t flags = WF_VISIBLE | WF_BORDER, int32_t width = 196,
                   int32_t height = 17)
    {
        dialog = NewWindow(nullptr, "Field", 75, 75, 200, 120, 7, -1, WindowHandler);
        ASSERT_NE(dialog, nullptr);
        field = NewWindow(dialog, nullptr, 2, 20, width, height, flags, 201, TextFieldHandler);
        ASSERT_NE(field, nullptr);
        desktop = std::make_unique<DesktopStandIn>(dialog);
        desktop->Click(75 + 2 + 1, 75 + 20 + 1);
        ASSERT_TRUE(field->flags & WF_FOCUS);
    }
    void TearDown() override
    {
        if (dialog)
            FreeWindow(dialog);
        dialog = nullptr;
        GuiTest::TearDown();
    }

    std::string Text() const
    {
        std::string out(static_cast<size_t>(SendMessage(field, TF_GETSIZE, 0)), '\xEE');
        SendMessage(field, TF_GETTEXT, PointerValue(out.data()));
        return out.substr(0, out.find('\0'));
    }
    void SetText(const char* text) { SendMessage(field, TF_SETTEXT, PointerValue(text)); }
    int32_t Caret() const { return static_cast<int32_t>(field->data[0] & 0xFFFF); }
    int32_t Anchor() const { return static_cast<int32_t>((field->data[0] >> 16) & 0xFFFF); }
    int32_t ScrollColumn() const { return static_cast<int32_t>(field->data[3] & 0xFFFF); }
    int32_t ScrollLine() const { return static_cast<int32_t>((field->data[3] >> 16) & 0xFFFF); }
    void Press(int code, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            desktop->Type(code);
    }
    // A press and a drag in the field, at a point relative to the field's
    // top-left corner.
    void ClickField(int32_t dx, int32_t dy) { desktop->Click(77 + dx, 95 + dy); }

    Window* dialog = nullptr;
    Window* field = nullptr;
    std::unique_ptr<DesktopStandIn> desktop;
};
