// A back end for the console that a test drives instead of a terminal: at
// each wait point it keeps the text screen as the user would see it and
// types the next of the test's keystrokes into the keyboard BIOS; when the
// keys run out it asks the program to end (the console then reads Esc).
#pragma once
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/int16_keyboard_bios.h"
#include "platform/text_screen.h"

struct ConsoleScreen {
    std::vector<TextCell> cells;
    TextCursor cursor;

    // The characters of row `row` (0-24), trailing blanks dropped.
    std::string Row(int row) const
    {
        std::string text;
        for (int column = 0; column < TEXT_SCREEN_COLUMNS; ++column)
            text += static_cast<char>(cells[size_t(row * TEXT_SCREEN_COLUMNS + column)].character);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    uint8_t Attribute(int row, int column) const
    {
        return cells[size_t(row * TEXT_SCREEN_COLUMNS + column)].attribute;
    }
};

class TestConsoleHost {
public:
    // The keystrokes to type, one a wait point.
    static inline std::vector<uint16_t> keys;
    // The screen at each wait point, before the key it gets.
    static inline std::vector<ConsoleScreen> screens;
    static inline int opened = 0;
    static inline int closed = 0;

    static void Use(std::vector<uint16_t> typed)
    {
        keys = std::move(typed);
        screens.clear();
        opened = closed = 0;
        next_ = 0;
        UseConsoleHost(&BACKEND);
    }
    static void StopUsing() { UseStandardConsoleHost(); }

    // The keystroke of a character on its key (the selector reads only the
    // character).
    static uint16_t Character(char c) { return static_cast<uint8_t>(c); }

private:
    static int Open(char*, int)
    {
        ++opened;
        return 0;
    }
    static void Close() { ++closed; }
    static void Pump()
    {
        const TextCell* cells = TextScreenCells();
        screens.push_back({std::vector<TextCell>(cells, cells + TEXT_SCREEN_CELLS), TextScreenCursor()});
        if (next_ >= keys.size()) {
            RequestHostClose();
            return;
        }
        StoreKeystroke(keys[next_++]);
    }

    static inline size_t next_ = 0;
    static inline const HostBackend BACKEND = {
        .name = "test console", .open = Open, .probe = nullptr, .close = Close, .pump = Pump, .realClock = false};
};
