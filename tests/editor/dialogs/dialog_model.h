// What a frame with one of the editor's dialogs open must show, worked out
// apart from the program: the main view as it stood when the dialog opened
// (its pointer not yet drawn), the dialog painted after the toolkit's
// drawing rules from the dialog's layout table, and the pointer on top.
// The GUI colours are the palette entries nearest to their RGB values.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/view/view_model.h"
#include "editor/view/view_script.h"

// The Goto dialog at (x, y): its field, OK and Cancel.
inline Point GotoField(int x = 75, int y = 75) { return {x + 75, y + 28}; }
inline Point GotoOk(int x = 75, int y = 75) { return {x + 172, y + 48}; }
inline Point GotoCancel(int x = 75, int y = 75) { return {x + 127, y + 48}; }
// The question box's buttons and the message box's Ok ("Unable to save to
// rom.", 181 pixels wide at x = 69).
constexpr Point YES_BUTTON = {105, 105};
constexpr Point NO_BUTTON = {160, 105};
// "Quit without saving?" is 178 pixels wide at x = 75, Yes at 109, No at 164.
constexpr Point QUIT_YES_BUTTON = {134, 105};
constexpr Point QUIT_NO_BUTTON = {189, 105};
constexpr Point ERROR_OK = {159, 120};

// A message box's lines: the message whole when nothing follows its first
// line feed, otherwise each line (up to three, empty ones at the end
// dropped), as the box shows them.
inline std::vector<std::string> MessageLines(const std::string& message)
{
    const size_t feed = message.find('\n');
    if (feed == std::string::npos || feed + 1 == message.size())
        return {message};
    std::vector<std::string> lines;
    size_t start = 0;
    while (lines.size() < 3) {
        const size_t end = message.find('\n', start);
        if (end == std::string::npos || lines.size() == 2) {
            lines.push_back(message.substr(start));
            break;
        }
        lines.push_back(message.substr(start, end - start));
        start = end + 1;
    }
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}
// The box's width for them: 8 pixels a character of its longest line, 5
// more.
inline int MessageWidth(const std::vector<std::string>& lines)
{
    size_t widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, line.size());
    return 8 * static_cast<int>(widest) + 5;
}
// The middle of the message box's Ok for `message`, by the box's width rule
// (each line after the first moves it down by 14 pixels).
inline Point MessageOk(const std::string& message)
{
    const std::vector<std::string> lines = MessageLines(message);
    const int w = MessageWidth(lines);
    return {std::max((320 - w) / 2, 0) + (w - 25) / 2 + 12, 120 + 14 * (static_cast<int>(lines.size()) - 1)};
}

// Whether `shot` shows the message box of `message` (its face at the left
// of its Ok, by the box's width rule).
inline bool ShowsMessageBox(const PngFile& shot, const std::string& message)
{
    const int w = 8 * int(message.size()) + 5, x = std::max((320 - w) / 2, 0) + 3, y = 125;
    return shot.bytes.at(size_t(y) * 320 + size_t(x)) == NearestEntry(PaletteOfShot(shot), 168, 168, 168);
}

class DialogPainter {
public:
    DialogPainter(FramePainter& painter, const std::array<std::array<int, 3>, 256>& palette) : p_(painter)
    {
        black_ = NearestEntry(palette, 0, 0, 0);
        white_ = NearestEntry(palette, 255, 255, 255);
        lightGrey_ = NearestEntry(palette, 192, 192, 192);
        grey_ = NearestEntry(palette, 168, 168, 168);
        darkGrey_ = NearestEntry(palette, 84, 84, 84);
        darkCyan_ = NearestEntry(palette, 0, 128, 128);
    }

    // A dialog's frame: face, title bar (cyan while focused) with its title,
    // the raised border.
    void Window(int x, int y, int w, int h, const std::string& title, bool focused)
    {
        p_.Fill(x, y, w, h, grey_);
        p_.Fill(x + 2, y + 2, w - 4, 15, focused ? darkCyan_ : darkGrey_);
        BoxText(FixedFont, title, x + 2, y + 2, x + w - 15, white_);
        Edge(x, y, w, h, white_, darkGrey_);
    }
    // A push button at rest; its caption in the proportional font.
    void Button(int x, int y, int w, int h, const std::string& caption)
    {
        p_.Fill(x, y, w, h, grey_);
        BoxText(PropFont, caption, x + 2, y + 2, x + w - 2, black_);
        Edge(x, y, w, h, white_, darkGrey_);
    }
    void Label(int x, int y, int w, const std::string& text) { BoxText(FixedFont, text, x, y, x + w, white_); }
    // A one-line text field with the caret at the end of its text.
    void Field(int x, int y, int w, int h, const std::string& text, bool focused)
    {
        p_.Fill(x, y, w, h, white_);
        Edge(x, y, w, h, darkGrey_, lightGrey_);
        BoxText(FixedFont, text, x + 1, y + 1, x + w - 2, black_);
        if (focused)
            p_.Fill(x + 1 + 8 * static_cast<int>(text.size()), y + 1, 1, FixedFont.lineHeight, black_);
    }

    void GotoDialog(int x, int y, const std::string& text, bool focused, bool fieldFocused)
    {
        Window(x, y, 200, 60, "Goto", focused);
        Field(x + 2, y + 20, 196, 17, text, fieldFocused);
        Button(x + 160, y + 39, 25, 19, "OK");
        Button(x + 100, y + 39, 55, 19, "Cancel");
    }
    // 120 pixels wide, or wide enough for the whole question in its title
    // bar (8 pixels a character, 18 more), moved left to stay on the screen.
    void QuestionBox(const std::string& question)
    {
        const int w = std::min(std::max(120, 8 * static_cast<int>(question.size()) + 18), 320);
        const int x = std::min(75, 320 - w);
        const int shift = (w - 120) / 2;
        Window(x, 75, w, 50, question, false);
        Button(x + 5 + shift, 95, 50, 20, "Yes");
        Button(x + 60 + shift, 95, 50, 20, "No");
    }
    void MessageBox(const std::string& title, const std::string& message)
    {
        const std::vector<std::string> lines = MessageLines(message);
        const int w = MessageWidth(lines);
        const int x = std::max((320 - w) / 2, 0);
        const int below = 14 * (static_cast<int>(lines.size()) - 1);
        Window(x, 75, w, 60 + below, title, false);
        for (size_t i = 0; i < lines.size(); ++i)
            Label(x + 2, 95 + 14 * static_cast<int>(i), w, lines[i].substr(0, lines[i].find('\n')));
        Button(x + (w - 25) / 2, 110 + below, 25, 20, "Ok");
    }

private:
    // One line of text in a box: a character is drawn when its advance ends
    // left of `right`.
    void BoxText(const Font& font, const std::string& text, int x, int y, int right, int colour)
    {
        for (unsigned char c : text) {
            const int advance = (font.flags & FONT_FIXED) ? 8 : font.widths[c];
            if (x + advance < right)
                p_.Text(font, std::string(1, static_cast<char>(c)), x, y, colour);
            x += advance;
        }
    }
    // Top and left in `first`, then bottom and right in `second`.
    void Edge(int x, int y, int w, int h, int first, int second)
    {
        p_.Fill(x, y, w, 1, first);
        p_.Fill(x, y, 1, h, first);
        p_.Fill(x, y + h - 1, w, 1, second);
        p_.Fill(x + w - 1, y, 1, h, second);
    }

    FramePainter& p_;
    int black_ = 0, white_ = 0, lightGrey_ = 0, grey_ = 0, darkGrey_ = 0, darkCyan_ = 0;
};

// The frame of a dialog open over the view `behind` (as it stood when the
// dialog opened), with the pointer at (pointerX, pointerY).
inline std::vector<uint8_t> ExpectedDialogFrame(const ViewModel& behind, const std::vector<uint8_t>& rom,
                                                const PngFile& shot, int pointerX, int pointerY,
                                                const std::function<void(DialogPainter&)>& dialog)
{
    const auto palette = PaletteOfShot(shot);
    FramePainter painter(palette);
    painter.View(behind, rom);
    DialogPainter dialogs(painter, palette);
    dialog(dialogs);
    painter.Pointer(pointerX, pointerY);
    return painter.Pixels();
}
