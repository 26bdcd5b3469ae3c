#include "platform/host/sdl/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstring>

namespace {

// How long a take waits for the owner's answer.
constexpr std::chrono::milliseconds ANSWER_WAIT{2000};
// Room a request to change a property needs besides its data.
constexpr long REQUEST_HEADER_BYTES = 64;

enum AtomName {
    ATOM_CLIPBOARD,
    ATOM_TARGETS,
    ATOM_TIMESTAMP,
    ATOM_INCR,
    ATOM_PNG,
    ATOM_UTF8_STRING,
    ATOM_TEXT_UTF8,
    ATOM_TEXT,
    ATOM_OWN_PROPERTY,  // where answers to our own requests arrive
    ATOMS,
};

const char* const ATOM_NAMES[ATOMS] = {
    "CLIPBOARD", "TARGETS", "TIMESTAMP", "INCR", HOST_CLIPBOARD_PICTURE_TYPE, "UTF8_STRING",
    "text/plain;charset=utf-8", "text/plain", "KELP_CLIPBOARD",
};

struct X11Connection {
    Display* display = nullptr;
    Window window = 0;
    Atom atoms[ATOMS] = {};
    // What the program put, while our window owns the selection.
    bool owner = false;
    Time ownedSince = 0;
    std::vector<uint8_t> png;
    std::string text;
};
X11Connection X;

XErrorHandler EarlierHandler = nullptr;

// Errors on our connection come from what other programs do (a requestor's
// window gone before its answer): the request is lost, nothing more.
int NoteError(Display* display, XErrorEvent* error)
{
    if (display == X.display)
        return 0;
    return EarlierHandler ? EarlierHandler(display, error) : 0;
}

Atom A(AtomName name)
{
    return X.atoms[name];
}

bool Open()
{
    if (X.display)
        return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    X.display = display;
    X.window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, X.window, PropertyChangeMask);
    XInternAtoms(display, const_cast<char**>(ATOM_NAMES), ATOMS, False, X.atoms);
    EarlierHandler = XSetErrorHandler(NoteError);
    return true;
}

// The most bytes one property change may carry on this connection.
long MostPropertyBytes()
{
    const long units = XExtendedMaxRequestSize(X.display) ? XExtendedMaxRequestSize(X.display)
                                                          : XMaxRequestSize(X.display);
    return units * 4 - REQUEST_HEADER_BYTES;
}

// What the program holds for `target`, as a property's type and bytes;
// false for a target it has nothing for.
bool Holds(Atom target, Atom* type, const std::vector<uint8_t>** bytes, const std::string** text)
{
    *bytes = nullptr;
    *text = nullptr;
    if (target == A(ATOM_PNG) && !X.png.empty()) {
        *type = target;
        *bytes = &X.png;
        return true;
    }
    const bool textTarget = target == A(ATOM_UTF8_STRING) || target == A(ATOM_TEXT_UTF8) ||
                            target == A(ATOM_TEXT) || target == XA_STRING;
    if (textTarget && !X.text.empty()) {
        *type = target;
        *text = &X.text;
        return true;
    }
    return false;
}

// Puts what `target` asks for into the requestor's property; false when
// there is nothing to give.
bool Answer(const XSelectionRequestEvent& request, Atom property)
{
    if (request.target == A(ATOM_TARGETS)) {
        Atom targets[] = {A(ATOM_TARGETS), A(ATOM_TIMESTAMP), A(ATOM_PNG), A(ATOM_UTF8_STRING),
                          A(ATOM_TEXT_UTF8), A(ATOM_TEXT), XA_STRING};
        XChangeProperty(X.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(targets), sizeof targets / sizeof targets[0]);
        return true;
    }
    if (request.target == A(ATOM_TIMESTAMP)) {
        long since = static_cast<long>(X.ownedSince);
        XChangeProperty(X.display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&since), 1);
        return true;
    }
    Atom type = None;
    const std::vector<uint8_t>* bytes = nullptr;
    const std::string* text = nullptr;
    if (!Holds(request.target, &type, &bytes, &text))
        return false;
    const unsigned char* data = bytes ? bytes->data() : reinterpret_cast<const unsigned char*>(text->data());
    const size_t size = bytes ? bytes->size() : text->size();
    if (size > static_cast<size_t>(MostPropertyBytes()))
        return false;
    XChangeProperty(X.display, request.requestor, property, type, 8, PropModeReplace, data, static_cast<int>(size));
    return true;
}

void AnswerRequest(const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // Clients of old give no property: the target's name is the one.
    const Atom property = request.property == None ? request.target : request.property;
    const bool current = request.time == CurrentTime || request.time >= X.ownedSince;
    if (X.owner && request.selection == A(ATOM_CLIPBOARD) && current && Answer(request, property))
        reply.property = property;
    XSendEvent(X.display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

void Handle(const XEvent& event)
{
    if (event.type == SelectionRequest) {
        AnswerRequest(event.xselectionrequest);
    } else if (event.type == SelectionClear && event.xselectionclear.selection == A(ATOM_CLIPBOARD)) {
        // Another program put something there: ours is gone.
        X.owner = false;
        X.png.clear();
        X.text.clear();
    }
}

// Waits for the first event for which `wanted` is true, into `found`,
// answering all others meanwhile; false after ANSWER_WAIT of real time.
template <typename Wanted>
bool AwaitEvent(Wanted wanted, XEvent* found)
{
    const auto deadline = std::chrono::steady_clock::now() + ANSWER_WAIT;
    for (;;) {
        while (XPending(X.display) > 0) {
            XNextEvent(X.display, found);
            if (wanted(*found))
                return true;
            Handle(*found);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(X.display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

// The server's time now, as the selection's rules want it instead of
// CurrentTime: the time of a change to a property of our window.
Time ServerTime()
{
    XChangeProperty(X.display, X.window, A(ATOM_OWN_PROPERTY), XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    const bool changed = AwaitEvent(
        [](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == X.window &&
                   e.xproperty.atom == A(ATOM_OWN_PROPERTY);
        },
        &event);
    return changed ? event.xproperty.time : CurrentTime;
}

HostClipboardResult Put(const std::vector<uint8_t>& png, const std::string& text)
{
    if (!Open())
        return HOST_CLIPBOARD_NONE;
    const Time now = ServerTime();
    XSetSelectionOwner(X.display, A(ATOM_CLIPBOARD), X.window, now);
    if (XGetSelectionOwner(X.display, A(ATOM_CLIPBOARD)) != X.window)
        return HOST_CLIPBOARD_REFUSED;
    X.owner = true;
    X.ownedSince = now;
    X.png = png;
    X.text = text;
    XFlush(X.display);
    return HOST_CLIPBOARD_OK;
}

// Reads the picture the owner put into our property, and deletes it.
HostClipboardResult ReadAnswer(std::vector<uint8_t>* png)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const long longs = static_cast<long>((HOST_CLIPBOARD_MOST_BYTES + 3) / 4);
    if (XGetWindowProperty(X.display, X.window, A(ATOM_OWN_PROPERTY), 0, longs, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) != Success)
        return HOST_CLIPBOARD_NO_PICTURE;
    HostClipboardResult result = HOST_CLIPBOARD_OK;
    // An owner that sends in pieces waits for this property's deletion to
    // begin; it is left alone, so nothing more comes.
    if (type == A(ATOM_INCR))
        result = HOST_CLIPBOARD_TOO_LARGE;
    else if (type != A(ATOM_PNG) || format != 8)
        result = HOST_CLIPBOARD_NO_PICTURE;
    else if (after > 0 || items > HOST_CLIPBOARD_MOST_BYTES)
        result = HOST_CLIPBOARD_TOO_LARGE;
    else
        png->assign(data, data + items);
    if (data)
        XFree(data);
    if (type != A(ATOM_INCR))
        XDeleteProperty(X.display, X.window, A(ATOM_OWN_PROPERTY));
    return result;
}

HostClipboardResult TakePicture(std::vector<uint8_t>* png)
{
    if (!Open())
        return HOST_CLIPBOARD_NONE;
    const Window owner = XGetSelectionOwner(X.display, A(ATOM_CLIPBOARD));
    if (owner == None)
        return HOST_CLIPBOARD_NO_PICTURE;
    if (owner == X.window && X.owner) {
        if (X.png.empty())
            return HOST_CLIPBOARD_NO_PICTURE;
        *png = X.png;
        return HOST_CLIPBOARD_OK;
    }
    XDeleteProperty(X.display, X.window, A(ATOM_OWN_PROPERTY));
    XConvertSelection(X.display, A(ATOM_CLIPBOARD), A(ATOM_PNG), A(ATOM_OWN_PROPERTY), X.window, ServerTime());
    XEvent event;
    const bool answered = AwaitEvent(
        [](const XEvent& e) {
            return e.type == SelectionNotify && e.xselection.requestor == X.window &&
                   e.xselection.selection == A(ATOM_CLIPBOARD);
        },
        &event);
    if (!answered)
        return HOST_CLIPBOARD_NO_ANSWER;
    if (event.xselection.property == None)
        return HOST_CLIPBOARD_NO_PICTURE;
    return ReadAnswer(png);
}

}  // namespace

const HostClipboard X11Clipboard = {.put = Put, .takePicture = TakePicture};

void PumpX11Clipboard()
{
    if (!X.display)
        return;
    while (XPending(X.display) > 0) {
        XEvent event;
        XNextEvent(X.display, &event);
        Handle(event);
    }
}

void CloseX11Clipboard()
{
    if (!X.display)
        return;
    // The window's end gives the selection up.
    XDestroyWindow(X.display, X.window);
    XCloseDisplay(X.display);
    X = X11Connection{};
    // Ours gives way to the one before it, unless another came after ours
    // (which may still pass errors on to ours: they reach the one before).
    const XErrorHandler current = XSetErrorHandler(EarlierHandler);
    if (current != NoteError)
        XSetErrorHandler(current);
}
