// Running the input script: one step a tick of machine time, from the tick
// after the program first looked at its input.
#include "platform/host/headless/input_script.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/exit.h"
#include "platform/host/headless/display_png.h"
#include "platform/host/headless/headless_clipboard.h"
#include "platform/host/headless/input_script_steps.h"
#include "platform/host/host.h"
#include "platform/host/host_clipboard.h"
#include "platform/idle.h"
#include "platform/int33_mouse.h"
#include "platform/keyboard_controller.h"

namespace {

constexpr uint64_t ENDING_TICKS = 1000;
constexpr int STATUS_BAD_SCRIPT = 2;
constexpr int STATUS_SCRIPT_ENDED = 3;

struct RunningScript {
    bool open = false;
    std::string path;
    std::vector<ScriptStep> steps;
    size_t next = 0;      // the step of the next tick
    uint64_t waited = 0;  // ticks of steps[next], a wait, spent so far
    uint64_t pollsAtOpen = 0;  // InputPolls when the back end opened
    bool started = false;
    uint64_t lastTick = 0;  // the last tick that had its step
    bool exhausted = false;
    uint64_t exhaustedTick = 0;  // the first tick with nothing left to run
};

RunningScript Script;
bool Running = false;
// The working folder when the script was first read: the file dialogs may
// move the program's since, and a script's pictures still go where it says.
std::string StartFolder;
// Set when the script ends the program: the exit handlers may reach a wait
// point or open the back end again, and nothing of the script may run then.
bool Ending = false;

[[noreturn]] void EndProgram(int status)
{
    Ending = true;
    Script = {};
    ExitProgram(status);
}

// Reads the script, stopping at the end of the file or once a line has
// grown past MAX_SCRIPT_LINE_BYTES (the parser then refuses that line), so
// a file without an end or without line feeds is never held whole.
bool ReadScriptText(const char* path, std::string* text, int* error)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        *error = errno;
        return false;
    }
    char buffer[4096];
    size_t got = 0;
    size_t lineLength = 0;
    bool tooLong = false;
    while (!tooLong && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text->append(buffer, got);
        for (size_t i = 0; i < got && !tooLong; ++i) {
            lineLength = buffer[i] == '\n' ? 0 : lineLength + 1;
            tooLong = lineLength > MAX_SCRIPT_LINE_BYTES + 1;
        }
    }
    *error = errno;
    bool failed = !tooLong && std::ferror(file);
    std::fclose(file);
    return !failed;
}

[[noreturn]] void ClipboardFileFailed(const ScriptStep& step, const char* what, int error)
{
    std::fprintf(stderr, "%s:%d: cannot %s %s: %s\n", Script.path.c_str(), step.line, what, step.path.c_str(),
                 std::strerror(error));
    EndProgram(STATUS_BAD_SCRIPT);
}

// A file for the clipboard, read whole up to one byte past the most the
// clipboard holds (what the editor then refuses as too large).
bool ReadClipboardFile(const char* path, std::string* bytes, int* error)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        *error = errno;
        return false;
    }
    char buffer[4096];
    size_t got = 0;
    while (bytes->size() <= HOST_CLIPBOARD_MOST_BYTES && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->append(buffer, got);
    *error = errno;
    const bool failed = std::ferror(file);
    std::fclose(file);
    return !failed;
}

void PutClipboardFile(const ScriptStep& step)
{
    std::string bytes;
    int error = 0;
    if (!ReadClipboardFile(step.path.c_str(), &bytes, &error))
        ClipboardFileFailed(step, "read", error);
    PutHeadlessClipboard(step.text ? HEADLESS_CLIPBOARD_TEXT : HEADLESS_CLIPBOARD_PICTURE,
                         std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void GetClipboardFile(const ScriptStep& step)
{
    std::vector<uint8_t> bytes;
    if (!HeadlessClipboardHolds(step.text ? HEADLESS_CLIPBOARD_TEXT : HEADLESS_CLIPBOARD_PICTURE, &bytes))
        return;
    std::FILE* file = std::fopen(step.path.c_str(), "wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int error = errno;
    if ((file && std::fclose(file) != 0) || !written)
        ClipboardFileFailed(step, "write", written ? errno : error);
}

void Perform(const ScriptStep& step)
{
    switch (step.action) {
    case SCRIPT_KEY:
        SendKey(step.code, step.down);
        break;
    case SCRIPT_MOVE:
        // The driver counts half columns.
        SendMouseMotion(2 * step.x, step.y);
        break;
    case SCRIPT_BUTTON:
        SendMouseButton(step.button, step.down);
        break;
    case SCRIPT_SHOT:
        if (WriteDisplayPng(step.path.c_str()) != 0) {
            std::fprintf(stderr, "%s:%d: cannot write the picture to %s\n", Script.path.c_str(),
                         step.line, step.path.c_str());
            EndProgram(STATUS_BAD_SCRIPT);
        }
        break;
    case SCRIPT_CLOSE:
        RequestHostClose();
        break;
    case SCRIPT_WHEEL:
        SendMouseWheel(step.notches);
        break;
    case SCRIPT_CLIPBOARD_PUT:
        PutClipboardFile(step);
        break;
    case SCRIPT_CLIPBOARD_GET:
        GetClipboardFile(step);
        break;
    case SCRIPT_WAIT:
        break;
    }
}

// The step of one tick. A wait takes as many ticks as it counts (wait 0
// none); when nothing is left, the script is exhausted from this tick on.
void RunTick(uint64_t tick)
{
    while (Script.next < Script.steps.size()) {
        const ScriptStep& step = Script.steps[Script.next];
        if (step.action != SCRIPT_WAIT) {
            ++Script.next;
            Perform(step);
            return;
        }
        if (Script.waited < step.ticks) {
            if (++Script.waited == step.ticks) {
                ++Script.next;
                Script.waited = 0;
            }
            return;
        }
        ++Script.next;
        Script.waited = 0;
    }
    if (!Script.exhausted) {
        Script.exhausted = true;
        Script.exhaustedTick = tick;
    }
}

// A relative picture or clipboard file's name, taken from the folder the
// program started in.
void AnchorShotPaths(std::vector<ScriptStep>* steps)
{
    if (StartFolder.empty()) {
        char folder[4096];
        if (!getcwd(folder, sizeof folder))
            return;
        StartFolder = folder;
    }
    for (ScriptStep& step : *steps)
        if ((step.action == SCRIPT_SHOT || step.action == SCRIPT_CLIPBOARD_PUT ||
             step.action == SCRIPT_CLIPBOARD_GET) && !step.path.empty() && step.path[0] != '/')
            step.path = StartFolder + "/" + step.path;
}

bool IsControlByte(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool IsContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::string EchoedScriptLine(std::string_view line)
{
    size_t shown = line.size();
    if (shown > ECHOED_LINE_CHARACTERS) {
        shown = ECHOED_LINE_CHARACTERS;
        while (shown > 0 && IsContinuationByte(static_cast<unsigned char>(line[shown])))
            --shown;
    }
    std::string echoed;
    for (char c : line.substr(0, shown)) {
        auto byte = static_cast<unsigned char>(c);
        if (IsControlByte(byte)) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            echoed += escaped;
        } else {
            echoed += c;
        }
    }
    if (shown < line.size())
        echoed += "...";
    return echoed;
}

int OpenInputScript(char*, int)
{
    Script = {};
    const char* path = std::getenv("KELP_INPUT");
    if (Ending || !path || !*path)
        return 0;
    std::string text;
    int error = 0;
    if (!ReadScriptText(path, &text, &error)) {
        std::fprintf(stderr, "%s: cannot read the input script: %s\n", path, std::strerror(error));
        EndProgram(STATUS_BAD_SCRIPT);
    }
    std::vector<ScriptStep> steps;
    ScriptError bad;
    if (!ParseInputScript(text, &steps, &bad)) {
        std::fprintf(stderr, "%s:%d: %s: %s\n", path, bad.line, bad.reason.c_str(),
                     EchoedScriptLine(bad.text).c_str());
        EndProgram(STATUS_BAD_SCRIPT);
    }
    AnchorShotPaths(&steps);
    Script.open = true;
    Script.path = path;
    Script.steps = std::move(steps);
    Script.pollsAtOpen = InputPolls();
    return 0;
}

void CloseInputScript()
{
    Script = {};
}

bool InputScriptOpen()
{
    return Script.open;
}

void RunInputScript()
{
    if (!Script.open || Running || Ending)
        return;
    uint64_t now = MachineTicks();
    if (!Script.started) {
        // Held until the program has looked; the first line then takes
        // the next tick, since the program reads its input for this one
        // only after the wait point that is running now.
        if (InputPolls() == Script.pollsAtOpen)
            return;
        Script.started = true;
        Script.lastTick = now;
        return;
    }
    Running = true;
    while (Script.lastTick < now && !Script.exhausted)
        RunTick(++Script.lastTick);
    Script.lastTick = now;
    Running = false;
    if (Script.exhausted && now - Script.exhaustedTick >= ENDING_TICKS) {
        std::fputs("input script ended\n", stderr);
        EndProgram(STATUS_SCRIPT_ENDED);
    }
}
