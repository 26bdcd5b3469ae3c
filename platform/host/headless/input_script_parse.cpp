// Reading the input script: each line becomes the steps it takes.
#include <charconv>

#include "platform/host/headless/input_script.h"
#include "platform/host/headless/input_script_steps.h"
#include "platform/host/pc_keys.h"

namespace {

constexpr int32_t MAX_COORDINATE = 16383;  // twice that still fits the driver's word
// A wheel's notches in one step: the driver's count is one signed byte.
constexpr int32_t MOST_NOTCHES = 127;

// Only space and tab part words; any other byte, a stray carriage return inside a line included,
// counts as part of a word.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimStart(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimEnd(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The next blank-separated word of `rest`, which moves past it.
std::string_view NextWord(std::string_view* rest)
{
    std::string_view text = TrimStart(*rest);
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    *rest = text.substr(end);
    // What stays in `rest` still begins with the blank that ended the word, and ReadType relies on
    // that. With nothing left the result is an empty word, which callers take as "missing".
    return text.substr(0, end);
}

// The whole word must be decimal digits: from_chars takes no sign for an unsigned value, stops at
// the x of "12x" (so the end check fails) and reports overflow. `value` may already be overwritten
// when the limit rejects it, so use it only on true.
bool ParseNumber(std::string_view word, uint64_t limit, uint64_t* value)
{
    if (word.empty())
        return false;
    auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), *value);
    return failure == std::errc() && end == word.data() + word.size() && *value <= limit;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A key name, or 0x and two hexadecimal digits.
bool ParseKey(std::string_view word, uint8_t* code)
{
    // Exactly four characters are needed, so "0x1" falls through to the name lookup. "0x1C" gives
    // 1 * 16 + 12 = 28.
    if (word.size() == 4 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        int high = HexDigit(word[2]);
        int low = HexDigit(word[3]);
        if (high < 0 || low < 0)
            return false;
        *code = static_cast<uint8_t>(high * 16 + low);
        return true;
    }
    return FindKeyByName(word, code);
}

// Matches the lower-case names exactly, and leaves `button` untouched when none fits.
bool ParseButton(std::string_view word, MouseDeviceButton* button)
{
    struct NamedButton {
        std::string_view name;
        MouseDeviceButton button;
    };
    static constexpr NamedButton BUTTONS[] = {
        {"left", MOUSE_DEVICE_LEFT}, {"right", MOUSE_DEVICE_RIGHT}, {"middle", MOUSE_DEVICE_MIDDLE}};
    for (const NamedButton& named : BUTTONS) {
        if (word == named.name) {
            *button = named.button;
            return true;
        }
    }
    return false;
}

// Reads one line's command into `steps`; the reason when it cannot.
class LineReader {
public:
    LineReader(std::string_view line, int number, std::vector<ScriptStep>* steps)
        : rest_(line), number_(number), steps_(steps)
    {
    }

    bool Read(std::string* reason);

private:
    // Returns false so that a caller can report and leave in one statement. Read must have set
    // `reason_` first.
    bool Fail(const char* why)
    {
        *reason_ = why;
        return false;
    }

    // The reference points into the vector, so it holds only until the next step is added. The
    // line number travels with the step because a picture that cannot be written is reported only
    // when the script runs.
    ScriptStep& Add(ScriptAction action)
    {
        ScriptStep& step = steps_->emplace_back();
        step.action = action;
        step.line = number_;
        return step;
    }

    void AddKey(uint8_t code, bool down)
    {
        ScriptStep& step = Add(SCRIPT_KEY);
        step.code = code;
        step.down = down;
    }

    void AddButton(MouseDeviceButton button, bool down)
    {
        ScriptStep& step = Add(SCRIPT_BUTTON);
        step.button = button;
        step.down = down;
    }

    void AddMove(int32_t x, int32_t y)
    {
        ScriptStep& step = Add(SCRIPT_MOVE);
        step.x = x;
        step.y = y;
    }

    // Takes a word off `rest_` to find out, so it is fit only as the last check of a line.
    bool NoMoreWords() { return NextWord(&rest_).empty(); }

    bool ReadKey(uint8_t* code)
    {
        std::string_view word = NextWord(&rest_);
        if (word.empty())
            return Fail("a key is missing");
        if (!ParseKey(word, code))
            return Fail("unknown key");
        return NoMoreWords() || Fail("too many words");
    }

    // Does not check for the end of the line, since `click` may still have a button to read;
    // `move` checks that itself. A missing number arrives as an empty word and is refused like a
    // bad one.
    bool ReadPoint(int32_t* x, int32_t* y)
    {
        uint64_t column = 0, row = 0;
        if (!ParseNumber(NextWord(&rest_), MAX_COORDINATE, &column) ||
            !ParseNumber(NextWord(&rest_), MAX_COORDINATE, &row))
            return Fail("X and Y must be whole numbers from 0 to 16383");
        *x = static_cast<int32_t>(column);
        *y = static_cast<int32_t>(row);
        return true;
    }

    bool ReadButton(MouseDeviceButton* button, bool optional)
    {
        std::string_view word = NextWord(&rest_);
        // The caller's value stands when the word is left out, which is how `click` gets the left
        // button set at the top of Read.
        if (word.empty() && optional)
            return true;
        if (!ParseButton(word, button))
            return Fail("the button must be left, right or middle");
        return NoMoreWords() || Fail("too many words");
    }

    bool ReadType();
    bool ReadWheel();
    bool ReadClipboard(ScriptAction action);

    // A view into the script's text, which must outlive the reader; each Read helper moves it
    // forward.
    std::string_view rest_;
    int number_;
    std::vector<ScriptStep>* steps_;
    std::string* reason_ = nullptr;
};

bool LineReader::ReadType()
{
    // The text is the rest of the line after the one blank that ends the
    // command word, so leading and trailing spaces are typed too.
    std::string_view text = rest_.empty() ? rest_ : rest_.substr(1);
    // A plain character makes two steps and a shifted one four, so one of each takes six ticks.
    // Without text there are no steps, and the line takes no tick.
    for (char c : text) {
        uint8_t code = 0;
        bool shifted = false;
        if (!FindKeyForCharacter(c, &code, &shifted))
            return Fail("a character that no key of the US layout types");
        if (shifted)
            AddKey(PC_KEY_LEFT_SHIFT, true);
        AddKey(code, true);
        AddKey(code, false);
        if (shifted)
            AddKey(PC_KEY_LEFT_SHIFT, false);
    }
    return true;
}

bool LineReader::ReadWheel()
{
    std::string_view word = NextWord(&rest_);
    const bool negative = !word.empty() && word.front() == '-';
    if (negative)
        word.remove_prefix(1);
    uint64_t count = 0;
    if (!ParseNumber(word, MOST_NOTCHES, &count))
        return Fail("N must be a whole number of notches from -127 to 127");
    if (!NoMoreWords())
        return Fail("too many words");
    Add(SCRIPT_WHEEL).notches = static_cast<int32_t>(negative ? -int64_t(count) : int64_t(count));
    return true;
}

// `png FILE` or `text FILE`.
bool LineReader::ReadClipboard(ScriptAction action)
{
    const std::string_view kind = NextWord(&rest_);
    if (kind != "png" && kind != "text")
        return Fail("the kind must be png or text");
    const std::string_view path = TrimEnd(TrimStart(rest_));
    if (path.empty())
        return Fail("a file name is missing");
    ScriptStep& step = Add(action);
    step.text = kind == "text";
    step.path = std::string(path);
    return true;
}

bool LineReader::Read(std::string* reason)
{
    reason_ = reason;
    std::string_view command = NextWord(&rest_);
    uint8_t code = 0;
    MouseDeviceButton button = MOUSE_DEVICE_LEFT;
    int32_t x = 0, y = 0;
    if (command == "press" || command == "release") {
        if (!ReadKey(&code))
            return false;
        AddKey(code, command == "press");
    } else if (command == "key") {
        if (!ReadKey(&code))
            return false;
        AddKey(code, true);
        AddKey(code, false);
    } else if (command == "type") {
        return ReadType();
    } else if (command == "move") {
        if (!ReadPoint(&x, &y))
            return false;
        if (!NoMoreWords())
            return Fail("too many words");
        AddMove(x, y);
    } else if (command == "click") {
        if (!ReadPoint(&x, &y) || !ReadButton(&button, true))
            return false;
        AddMove(x, y);
        AddButton(button, true);
        AddButton(button, false);
    } else if (command == "down" || command == "up") {
        if (!ReadButton(&button, false))
            return false;
        AddButton(button, command == "down");
    } else if (command == "wait") {
        uint64_t ticks = 0;
        if (!ParseNumber(NextWord(&rest_), MAX_WAIT_TICKS, &ticks))
            return Fail("N must be a whole number of ticks, at most 6048000 (a day)");
        if (!NoMoreWords())
            return Fail("too many words");
        Add(SCRIPT_WAIT).ticks = ticks;
    } else if (command == "shot") {
        std::string_view path = TrimEnd(TrimStart(rest_));
        if (path.empty())
            return Fail("a file name is missing");
        Add(SCRIPT_SHOT).path = std::string(path);
    } else if (command == "wheel") {
        return ReadWheel();
    } else if (command == "clipboard-put") {
        return ReadClipboard(SCRIPT_CLIPBOARD_PUT);
    } else if (command == "clipboard-get") {
        return ReadClipboard(SCRIPT_CLIPBOARD_GET);
    } else if (command == "close") {
        if (!NoMoreWords())
            return Fail("too many words");
        Add(SCRIPT_CLOSE);
    } else {
        return Fail("unknown command");
    }
    return true;
}

}  // namespace

bool ParseInputScript(std::string_view text, std::vector<ScriptStep>* steps, ScriptError* error)
{
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > MAX_SCRIPT_LINE_BYTES) {
            *error = {number, "the line is longer than 64 KiB", std::string(line.substr(0, ECHOED_LINE_CHARACTERS + 4))};
            return false;
        }
        std::string_view content = TrimStart(line);
        if (content.empty() || content.front() == '#')
            continue;
        std::string reason;
        if (!LineReader(content, number, steps).Read(&reason)) {
            *error = {number, reason, std::string(line)};
            return false;
        }
    }
    return true;
}
