// The terminal back end: the console's text screen on the controlling
// terminal (/dev/tty, whatever standard input and output are), through
// ncurses, and the keys typed there as PC keystrokes into the keyboard BIOS.
//
// The terminal is put back as it was whenever the program lets it go: when
// the console is released, at exit, and on the signals that end a program
// from the terminal (Ctrl+C, Ctrl+\, a hang-up, a kill). For those the
// handler, which cannot call curses, writes the terminal's own reset
// strings and restores the saved modes itself, then lets the signal end the
// program as it would have. Installed before curses starts, they also keep
// curses from installing its own. A terminal that hangs up is also taken as
// the user asking the program to end.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/console.h"
#include "platform/host/host.h"
#include "platform/host/terminal/terminal.h"
#include "platform/int16_keyboard_bios.h"
#include "platform/text_screen.h"

namespace {

// Long enough not to be felt, and long enough to tell a lone Esc from the
// start of the sequence a terminal sends for an arrow key.
constexpr int ESC_DELAY_MS = 25;
constexpr int RESTORED_SIGNALS[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int SIGNAL_COUNT = sizeof RESTORED_SIGNALS / sizeof RESTORED_SIGNALS[0];
// Curses handles these itself while it runs (a stop from the terminal, a
// change of its size); once it is gone they are as they were before.
constexpr int CURSES_SIGNALS[] = {SIGTSTP, SIGWINCH};
constexpr int CURSES_SIGNAL_COUNT = sizeof CURSES_SIGNALS / sizeof CURSES_SIGNALS[0];

// Read by the signal handler: set up before the handlers are installed and
// cleared only after they are removed.
int TerminalDescriptor = -1;
termios SavedModes{};
char ResetSequence[512] = "";
size_t ResetLength = 0;

std::FILE* TerminalFile = nullptr;
SCREEN* Curses = nullptr;
// The program's character type locale before the terminal took the user's
// own (so that curses writes what the terminal takes, UTF-8 as a rule).
char SavedCharacterLocale[256] = "";
struct sigaction PreviousActions[SIGNAL_COUNT];
struct sigaction ActionsBeforeCurses[CURSES_SIGNAL_COUNT];

void RestoreOnSignal(int signal)
{
    if (TerminalDescriptor >= 0) {
        [[maybe_unused]] ssize_t wrote = write(TerminalDescriptor, ResetSequence, ResetLength);
        tcsetattr(TerminalDescriptor, TCSANOW, &SavedModes);
    }
    // The handler was reset to the default on entry: the signal, raised
    // again, ends the program once this returns.
    raise(signal);
}

void InstallSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = RestoreOnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        sigaction(RESTORED_SIGNALS[i], &action, &PreviousActions[i]);
    for (int i = 0; i < CURSES_SIGNAL_COUNT; ++i)
        sigaction(CURSES_SIGNALS[i], nullptr, &ActionsBeforeCurses[i]);
}

void RemoveSignalHandlers()
{
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        sigaction(RESTORED_SIGNALS[i], &PreviousActions[i], nullptr);
    for (int i = 0; i < CURSES_SIGNAL_COUNT; ++i)
        sigaction(CURSES_SIGNALS[i], &ActionsBeforeCurses[i], nullptr);
}

void AppendCapability(const char* name)
{
    const char* text = tigetstr(name);
    if (!text || text == reinterpret_cast<char*>(-1))
        return;
    const size_t length = std::strlen(text);
    if (ResetLength + length < sizeof ResetSequence) {
        std::memcpy(ResetSequence + ResetLength, text, length);
        ResetLength += length;
    }
}

// What endwin would send: plain attributes, the normal cursor, the keypad
// as it was, and the screen the shell had.
void PrepareResetSequence()
{
    ResetLength = 0;
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
        AppendCapability(name);
}

bool CanPlaceCursor()
{
    const char* cup = tigetstr("cup");
    return cup && cup != reinterpret_cast<char*>(-1);
}

void CloseDescriptor()
{
    if (TerminalFile)
        std::fclose(TerminalFile);
    else if (TerminalDescriptor >= 0)
        close(TerminalDescriptor);
    TerminalFile = nullptr;
    TerminalDescriptor = -1;
}

// Curses writes characters in the character type of the program's locale:
// the user's, while the terminal is open. True when it is UTF-8.
bool TakeUsersCharacterLocale()
{
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::snprintf(SavedCharacterLocale, sizeof SavedCharacterLocale, "%s", current ? current : "C");
    return std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

void GiveBackCharacterLocale()
{
    if (SavedCharacterLocale[0])
        std::setlocale(LC_CTYPE, SavedCharacterLocale);
    SavedCharacterLocale[0] = '\0';
}

// Lets go of a terminal that curses has started on but that will not be
// used.
void EndCurses()
{
    endwin();
    delscreen(Curses);
    Curses = nullptr;
    RemoveSignalHandlers();
    CloseDescriptor();
    GiveBackCharacterLocale();
}

void StartCurses()
{
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(ESC_DELAY_MS);
    StartTerminalColors();
}

int OpenTerminal(char* why, int whySize)
{
    const auto say = [&](const char* text) {
        std::snprintf(why, static_cast<size_t>(whySize), "%s", text);
        return -1;
    };
    TerminalDescriptor = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (TerminalDescriptor < 0)
        return say("there is no terminal");
    TerminalFile = fdopen(TerminalDescriptor, "r+");
    if (!TerminalFile || tcgetattr(TerminalDescriptor, &SavedModes) != 0) {
        CloseDescriptor();
        return say("the terminal cannot be driven");
    }
    const char* type = std::getenv("TERM");
    if (!type || !*type) {
        CloseDescriptor();
        return say("TERM does not name the terminal's type");
    }
    ResetLength = 0;
    InstallSignalHandlers();
    const bool unicode = TakeUsersCharacterLocale();
    Curses = newterm(nullptr, TerminalFile, TerminalFile);
    if (!Curses) {
        RemoveSignalHandlers();
        CloseDescriptor();
        GiveBackCharacterLocale();
        std::snprintf(why, static_cast<size_t>(whySize), "the terminal type \"%s\" is not known", type);
        return -1;
    }
    set_term(Curses);
    if (!CanPlaceCursor()) {
        EndCurses();
        std::snprintf(why, static_cast<size_t>(whySize), "the terminal \"%s\" cannot place its cursor", type);
        return -1;
    }
    // A smaller terminal would show a cut screen.
    if (LINES < TEXT_SCREEN_ROWS || COLS < TEXT_SCREEN_COLUMNS) {
        const int rows = LINES, columns = COLS;
        EndCurses();
        std::snprintf(why, static_cast<size_t>(whySize), "the terminal has %d columns and %d rows", columns, rows);
        return CONSOLE_TOO_SMALL;
    }
    PrepareResetSequence();
    StartCurses();
    ChooseTerminalGlyphs(unicode);
    PresentTextScreen(true);
    return 0;
}

void CloseTerminal()
{
    if (!Curses)
        return;
    EndCurses();
    ResetLength = 0;
}

bool TerminalHungUp()
{
    pollfd watched{.fd = TerminalDescriptor, .events = POLLIN, .revents = 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// The keys the terminal has sent since the last pump, as many as the
// keyboard BIOS has room for: the rest wait in the terminal for the next
// pump, so keys typed ahead (or pasted) are not lost. True when the
// terminal was resized.
bool TakeKeys()
{
    bool resized = false;
    for (int key; (key = wgetch(stdscr)) != ERR;) {
        if (key == KEY_RESIZE) {
            resized = true;
            continue;
        }
        bool alt = false;
        if (key == CHARACTER_ESC) {
            // An Esc with a key right behind it is Alt with that key.
            const int next = wgetch(stdscr);
            if (next != ERR && next >= ' ' && next < 0x7F) {
                alt = true;
                key = next;
            } else if (next != ERR) {
                ungetch(next);
            }
        }
        const uint16_t keystroke = KeystrokeOfTerminalKey(key, alt);
        if (keystroke && !StoreKeystroke(keystroke)) {
            if (alt)
                ungetch(key);
            ungetch(alt ? CHARACTER_ESC : key);
            break;
        }
    }
    return resized;
}

void PumpTerminal()
{
    if (!Curses)
        return;
    if (TerminalHungUp())
        RequestHostClose();
    const bool resized = TakeKeys();
    PresentTextScreen(resized);
}

}  // namespace

const HostBackend TerminalHost = {
    .name = "terminal",
    .open = OpenTerminal,
    .probe = nullptr,
    .close = CloseTerminal,
    .pump = PumpTerminal,
    .realClock = true,
};
