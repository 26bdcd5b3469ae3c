// A model of the terminal a program draws on through a pseudo-terminal: the
// xterm control sequences that curses sends for TERM=xterm turned into a
// grid of cells with their characters and colours, the cursor and its
// visibility, the main and the alternate screen. Tests feed it what the
// program wrote and read what a user would see.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

struct TerminalCell {
    char character = ' ';  // ASCII; 0 for a character beyond it, in `wide`
    std::string wide;      // the UTF-8 of a character beyond ASCII
    int foreground = -1;  // -1 the terminal's default; 0-7 the ANSI colours, 8-15 bright
    int background = -1;
    bool bold = false;
    bool reverse = false;
};

class TerminalScreen {
public:
    explicit TerminalScreen(int rows = 25, int columns = 80)
        : rows_(rows), columns_(columns), main_(Blank()), alternate_(Blank()), bottom_(rows - 1)
    {
    }

    // The parser state outlives the call, so a sequence may be split between two reads of the
    // program's output and still be understood.
    void Feed(std::string_view bytes)
    {
        for (char c : bytes)
            Take(static_cast<unsigned char>(c));
    }

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    const TerminalCell& At(int row, int column) const { return Cells()[size_t(row) * columns_ + column]; }
    // The characters of a row, trailing blanks dropped.
    std::string Row(int row) const
    {
        std::string text;
        for (int column = 0; column < columns_; ++column) {
            const TerminalCell& cell = At(row, column);
            text += cell.wide.empty() ? std::string(1, cell.character) : cell.wide;
        }
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // Every row, one a line.
    std::string Text() const
    {
        std::string text;
        for (int row = 0; row < rows_; ++row)
            text += Row(row) + "\n";
        return text;
    }
    bool OnAlternateScreen() const { return onAlternate_; }
    bool CursorVisible() const { return cursorVisible_; }
    int CursorRow() const { return row_; }
    int CursorColumn() const { return column_; }

private:
    // What the next byte belongs to: plain output, the byte after ESC, a character set's
    // designator, the body of an ESC [ sequence, the text of an ESC ] string, or the byte after an
    // ESC within that string.
    enum class State { GROUND, ESCAPE, CHARSET, CSI, OSC, OSC_ESCAPE };

    std::vector<TerminalCell> Blank() const { return std::vector<TerminalCell>(size_t(rows_) * columns_); }
    std::vector<TerminalCell>& Cells() { return onAlternate_ ? alternate_ : main_; }
    const std::vector<TerminalCell>& Cells() const { return onAlternate_ ? alternate_ : main_; }
    TerminalCell& Cell(int row, int column) { return Cells()[size_t(row) * columns_ + column]; }

    // A cleared cell takes the current background, as xterm erases.
    TerminalCell Erased() const
    {
        TerminalCell cell;
        cell.background = pen_.background;
        return cell;
    }

    void Take(unsigned char c)
    {
        switch (state_) {
        case State::GROUND:
            Ground(c);
            break;
        case State::ESCAPE:
            Escape(c);
            break;
        case State::CHARSET:
            // The designator is swallowed so that it isn't printed as text; the character set
            // itself is not modelled.
            state_ = State::GROUND;
            break;
        case State::CSI:
            // A byte from 0x40 to 0x7E ends the sequence and names its action. Everything before
            // it is collected: for ESC [ 5 ; 10 H, `sequence_` is "5;10" when Csi gets 'H'.
            if (c >= 0x40 && c <= 0x7E) {
                Csi(static_cast<char>(c));
                state_ = State::GROUND;
            } else {
                sequence_ += static_cast<char>(c);
            }
            break;
        case State::OSC:
            // The string, such as a window title, is dropped. It ends with BEL or with ESC and a
            // backslash, whose second byte OSC_ESCAPE consumes.
            if (c == 0x07)
                state_ = State::GROUND;
            else if (c == 0x1B)
                state_ = State::OSC_ESCAPE;
            break;
        case State::OSC_ESCAPE:
            state_ = State::GROUND;
            break;
        }
    }

    void Ground(unsigned char c)
    {
        switch (c) {
        case 0x1B:
            state_ = State::ESCAPE;
            return;
        case '\r':
            column_ = 0;
            wrapPending_ = false;
            return;
        case '\n':
        case 0x0B:
        case 0x0C:
            Index();
            return;
        case '\b':
            column_ = std::max(0, column_ - 1);
            wrapPending_ = false;
            return;
        case '\t':
            column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
            return;
        default:
            if (c >= 0x80)
                TakeUtf8(c);
            else if (c >= 0x20)
                Print(std::string(1, static_cast<char>(c)));
            return;
        }
    }

    // The bytes of a character beyond ASCII, as the terminal takes UTF-8: a
    // lead byte says how many follow; the whole is one cell.
    void TakeUtf8(unsigned char c)
    {
        if ((c & 0xC0) != 0x80) {
            utf8_.assign(1, static_cast<char>(c));
            utf8Left_ = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        } else if (utf8Left_ > 0) {
            utf8_ += static_cast<char>(c);
            --utf8Left_;
        }
        if (utf8Left_ == 0 && !utf8_.empty()) {
            Print(utf8_);
            utf8_.clear();
        }
    }

    void Print(const std::string& glyph)
    {
        if (wrapPending_ && autowrap_) {
            column_ = 0;
            Index();
        }
        wrapPending_ = false;
        if (insert_)
            InsertBlanks(1);
        TerminalCell& cell = Cell(row_, column_);
        cell = pen_;
        cell.character = glyph.size() == 1 ? glyph[0] : '\0';
        cell.wide = glyph.size() == 1 ? "" : glyph;
        last_ = glyph;
        if (column_ + 1 < columns_)
            ++column_;
        else
            wrapPending_ = true;
    }

    void Escape(unsigned char c)
    {
        state_ = State::GROUND;
        switch (c) {
        case '[':
            sequence_.clear();
            state_ = State::CSI;
            break;
        case ']':
            state_ = State::OSC;
            break;
        case '(':
        case ')':
        case '*':
        case '+':
            state_ = State::CHARSET;
            break;
        case '7':
            SaveCursor();
            break;
        case '8':
            RestoreCursor();
            break;
        case 'D':
            Index();
            break;
        case 'E':
            column_ = 0;
            Index();
            break;
        case 'M':
            ReverseIndex();
            break;
        // A full reset: the whole object is replaced by a new one of the same size, which clears
        // both grids, the modes and the saved cursor.
        case 'c':
            *this = TerminalScreen(rows_, columns_);
            break;
        default:
            break;  // keypad modes, tab stops and the like change nothing shown
        }
    }

    // The numbers of a sequence; an empty or missing one is `otherwise`.
    int Number(const std::vector<int>& numbers, size_t i, int otherwise) const
    {
        return i < numbers.size() && numbers[i] > 0 ? numbers[i] : otherwise;
    }

    void Csi(char final)
    {
        std::string body = sequence_;
        // A leading marker sets private sequences apart from standard ones with the same final
        // byte, and must go before the numbers are parsed.
        const bool isPrivate = !body.empty() && (body[0] == '?' || body[0] == '>' || body[0] == '!');
        const char marker = isPrivate ? body[0] : 0;
        if (isPrivate)
            body.erase(0, 1);
        std::vector<int> numbers;
        int current = 0;
        bool any = false;
        for (char c : body) {
            if (c >= '0' && c <= '9') {
                current = current * 10 + (c - '0');
                any = true;
            } else if (c == ';') {
                numbers.push_back(any ? current : 0);
                current = 0;
                any = false;
            }
        }
        // The last number has no semicolon after it, so it is added here. This also means
        // `numbers` is never empty: ESC [ m gives {0}, and numbers[0] can be read below without a
        // check.
        numbers.push_back(any ? current : 0);
        const int n = Number(numbers, 0, 1);
        wrapPending_ = false;
        switch (final) {
        case '@':
            InsertBlanks(n);
            break;
        case 'A':
            row_ = std::max(row_ - n, 0);
            break;
        case 'B':
            row_ = std::min(row_ + n, rows_ - 1);
            break;
        case 'C':
            column_ = std::min(column_ + n, columns_ - 1);
            break;
        case 'D':
            column_ = std::max(column_ - n, 0);
            break;
        case 'G':
        case '`':
            column_ = std::clamp(n - 1, 0, columns_ - 1);
            break;
        case 'd':
            row_ = std::clamp(n - 1, 0, rows_ - 1);
            break;
        case 'H':
        case 'f':
            // Counted from 1 and kept on the screen: "5;10" gives row 4, column 9, and an empty
            // body gives the top left corner.
            row_ = std::clamp(Number(numbers, 0, 1) - 1, 0, rows_ - 1);
            column_ = std::clamp(Number(numbers, 1, 1) - 1, 0, columns_ - 1);
            break;
        case 'J':
            // The raw number is passed, not `n`, because 0 has a meaning of its own here: erase
            // from the cursor onwards.
            EraseDisplay(numbers[0]);
            break;
        case 'K':
            EraseLine(numbers[0]);
            break;
        case 'L':
            // Inserting lines scrolls only the part of the region from the cursor's row down, so
            // rows above the cursor and below the region stay. Outside the region it does nothing.
            if (row_ >= top_ && row_ <= bottom_)
                for (int i = 0; i < n; ++i)
                    ScrollDown(row_, bottom_);
            break;
        case 'M':
            if (row_ >= top_ && row_ <= bottom_)
                for (int i = 0; i < n; ++i)
                    ScrollUp(row_, bottom_);
            break;
        case 'P':
            for (int i = 0; i < n; ++i) {
                for (int column = column_; column + 1 < columns_; ++column)
                    Cell(row_, column) = Cell(row_, column + 1);
                Cell(row_, columns_ - 1) = Erased();
            }
            break;
        case 'S':
            for (int i = 0; i < n; ++i)
                ScrollUp(top_, bottom_);
            break;
        case 'T':
            for (int i = 0; i < n; ++i)
                ScrollDown(top_, bottom_);
            break;
        case 'X':
            for (int column = column_; column < std::min(columns_, column_ + n); ++column)
                Cell(row_, column) = Erased();
            break;
        case 'b':
            for (int i = 0; i < n; ++i)
                Print(last_);
            break;
        case 'h':
        case 'l':
            SetModes(marker, numbers, final == 'h');
            break;
        case 'm':
            // With a private marker, 'm' sets something other than colours, so its numbers must
            // not reach the pen.
            if (!isPrivate)
                Sgr(numbers);
            break;
        case 'r':
            // Sets the scroll region, both ends included: "2;24" makes it rows 1 to 23. Without
            // numbers it is the whole screen. The cursor goes to the top left corner either way.
            top_ = std::clamp(Number(numbers, 0, 1) - 1, 0, rows_ - 1);
            bottom_ = std::clamp(Number(numbers, 1, rows_) - 1, 0, rows_ - 1);
            row_ = column_ = 0;
            break;
        case 's':
            SaveCursor();
            break;
        case 'u':
            RestoreCursor();
            break;
        case 'p':
            // A soft reset: pen, modes and scroll region return to their defaults, while the
            // screen's contents and the cursor's position stay.
            if (marker == '!') {
                pen_ = TerminalCell{};
                insert_ = false;
                autowrap_ = true;
                cursorVisible_ = true;
                top_ = 0;
                bottom_ = rows_ - 1;
            }
            break;
        default:
            break;  // reports, window operations, tab stops
        }
    }

    void SetModes(char marker, const std::vector<int>& numbers, bool on)
    {
        for (int mode : numbers) {
            // Mode numbers mean different things with and without '?'. Of those without it only 4,
            // insert mode, is modelled.
            if (marker != '?') {
                if (mode == 4)
                    insert_ = on;
                continue;
            }
            switch (mode) {
            case 25:
                cursorVisible_ = on;
                break;
            case 7:
                autowrap_ = on;
                break;
            case 47:
            case 1047:
            case 1049:
                // Acting only on a real change keeps a repeated switch from clearing the alternate
                // screen again or overwriting the saved cursor. The main grid is left untouched
                // meanwhile, so its text reappears on return. Mode 1049 also saves the cursor and
                // pen before the switch and restores them after it.
                if (on && !onAlternate_) {
                    if (mode == 1049)
                        SaveCursor();
                    onAlternate_ = true;
                    alternate_ = Blank();
                } else if (!on && onAlternate_) {
                    onAlternate_ = false;
                    if (mode == 1049)
                        RestoreCursor();
                }
                break;
            default:
                break;
            }
        }
    }

    void Sgr(const std::vector<int>& numbers)
    {
        for (size_t i = 0; i < numbers.size(); ++i) {
            const int p = numbers[i];
            if (p == 0) {
                pen_ = TerminalCell{};
            } else if (p == 1) {
                pen_.bold = true;
            } else if (p == 22) {
                pen_.bold = false;
            } else if (p == 7) {
                pen_.reverse = true;
            } else if (p == 27) {
                pen_.reverse = false;
            } else if (p >= 30 && p <= 37) {
                pen_.foreground = p - 30;
            } else if (p == 39) {
                pen_.foreground = -1;
            } else if (p >= 40 && p <= 47) {
                pen_.background = p - 40;
            } else if (p == 49) {
                pen_.background = -1;
            } else if (p >= 90 && p <= 97) {
                // The bright colours follow the normal eight: 91 gives 1 + 8 = 9.
                pen_.foreground = p - 90 + 8;
            } else if (p >= 100 && p <= 107) {
                pen_.background = p - 100 + 8;
            } else if ((p == 38 || p == 48) && i + 1 < numbers.size()) {
                int colour = -1;
                // Extended colours take further numbers, which must be skipped lest they be read
                // as attributes. 38;5;208 stores 208 and moves `i` onto it; 38;2 followed by red,
                // green and blue moves `i` onto blue and leaves the colour at -1, the default.
                if (numbers[i + 1] == 5 && i + 2 < numbers.size()) {
                    colour = numbers[i + 2];
                    i += 2;
                } else if (numbers[i + 1] == 2) {
                    i += 4;
                }
                (p == 38 ? pen_.foreground : pen_.background) = colour;
            }
        }
    }

    void EraseDisplay(int how)
    {
        for (int row = 0; row < rows_; ++row)
            for (int column = 0; column < columns_; ++column) {
                // `after` includes the cursor's own cell. Erasing up to the cursor (1) includes
                // that cell as well, hence the extra condition for it below.
                const bool after = row > row_ || (row == row_ && column >= column_);
                if (how >= 2 || (how == 0 && after) || (how == 1 && !after) || (how == 1 && row == row_ && column == column_))
                    Cell(row, column) = Erased();
            }
    }

    void EraseLine(int how)
    {
        for (int column = 0; column < columns_; ++column)
            if (how == 2 || (how == 0 && column >= column_) || (how == 1 && column <= column_))
                Cell(row_, column) = Erased();
    }

    void InsertBlanks(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Works from the right end leftwards, so each cell is copied before it is overwritten;
            // the last cell of the row is lost.
            for (int column = columns_ - 1; column > column_; --column)
                Cell(row_, column) = Cell(row_, column - 1);
            Cell(row_, column_) = Erased();
        }
    }

    // Rows first..last one up; last blank.
    void ScrollUp(int first, int last)
    {
        for (int row = first; row < last; ++row)
            for (int column = 0; column < columns_; ++column)
                Cell(row, column) = Cell(row + 1, column);
        for (int column = 0; column < columns_; ++column)
            Cell(last, column) = Erased();
    }
    void ScrollDown(int first, int last)
    {
        // Goes from the bottom up, the reverse of ScrollUp, so that no row is overwritten before
        // it has been copied.
        for (int row = last; row > first; --row)
            for (int column = 0; column < columns_; ++column)
                Cell(row, column) = Cell(row - 1, column);
        for (int column = 0; column < columns_; ++column)
            Cell(first, column) = Erased();
    }

    void Index()
    {
        wrapPending_ = false;
        // Only at the bottom margin does the region scroll. A cursor below the region moves down
        // to the last row of the screen and stops there.
        if (row_ == bottom_)
            ScrollUp(top_, bottom_);
        else if (row_ + 1 < rows_)
            ++row_;
    }
    void ReverseIndex()
    {
        wrapPending_ = false;
        if (row_ == top_)
            ScrollDown(top_, bottom_);
        else if (row_ > 0)
            --row_;
    }

    // There is one saved position, shared by ESC 7, the 's' sequence and mode 1049; the latest
    // save replaces the earlier one.
    void SaveCursor()
    {
        savedRow_ = row_;
        savedColumn_ = column_;
        savedPen_ = pen_;
    }
    void RestoreCursor()
    {
        row_ = savedRow_;
        column_ = savedColumn_;
        pen_ = savedPen_;
        wrapPending_ = false;
    }

    int rows_, columns_;
    std::vector<TerminalCell> main_, alternate_;
    bool onAlternate_ = false;
    State state_ = State::GROUND;
    std::string sequence_;
    TerminalCell pen_;
    std::string last_ = " ";
    std::string utf8_;  // a character's bytes so far
    int utf8Left_ = 0;  // and how many more it takes
    int row_ = 0, column_ = 0;
    int savedRow_ = 0, savedColumn_ = 0;
    TerminalCell savedPen_;
    int top_ = 0, bottom_;
    bool wrapPending_ = false;
    bool autowrap_ = true;
    bool insert_ = false;
    bool cursorVisible_ = true;
};
