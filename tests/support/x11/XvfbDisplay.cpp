// The virtual X display of a test (XvfbDisplay.h).
#include "tests/support/x11/XvfbDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// The header holds the connection as a plain void*, and this turns it back for each Xlib call. It
// passes null through, so callers test m_pDisplay first.
Display* Dpy(void* display)
{
    return static_cast<Display*>(display);
}

// Start uses this to tell the display number from whatever else the server prints: "99" becomes
// ":99", while a message or an empty line is passed over.
bool AllDigits(const std::string& s)
{
    if (s.empty())
        return false;
    // The cast matters because isdigit is undefined for the negative values a plain char may hold.
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// One channel of an image pixel scaled to eight bits by its visual's mask.
uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    // Without a set bit the loop below would find nothing to stop at.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // With a mask of 0xF800 the shift is 11 and max is 31, so a field of 16 becomes 16 * 255 / 31
    // = 131. An eight-bit mask gives max 255 and its value is taken as it is.
    const unsigned long max = mask >> shift;
    const unsigned long v = (pixel & mask) >> shift;
    return static_cast<uint32_t>(max == 255 ? v : v * 255 / max);
}

// Xlib reports protocol errors through a handler that exits by default; a
// failed request here only makes its call return false.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

bool HasProperty(Display* dpy, Window window, const char* name)
{
    // True asks only for an atom that exists already: a name nobody has interned cannot be on a
    // window. StartWindowManager polls through here, so the name is looked up anew on each call.
    const Atom atom = XInternAtom(dpy, name, True);
    if (atom == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A read of length zero fetches no value, only the property's type, which stays None when the
    // window lacks it.
    const int r =
        XGetWindowProperty(dpy, window, atom, 0, 0, False, AnyPropertyType, &type, &format, &items, &after, &data);
    // Xlib can hand back a buffer even for a property without items, so it is freed whatever the
    // answer was.
    if (data != nullptr)
        XFree(data);
    return r == Success && type != None;
}

// The window's title: _NET_WM_NAME (UTF-8), else WM_NAME; empty for none.
std::string TitleOf(Display* dpy, Window window)
{
    std::string title;
    const Atom net = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 4096 bytes of a title are read. A property of
    // another type than UTF8_STRING yields no items and leaves the title empty for the fallback
    // below.
    if (XGetWindowProperty(dpy, window, net, 0, 1024, False, utf8, &type, &format, &items, &after, &data) == Success &&
        data != nullptr && format == 8)
        title.assign(reinterpret_cast<const char*>(data), items);
    if (data != nullptr)
        XFree(data);
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(dpy, window, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// The program that shows the window (_NET_WM_PID); 0 when it does not say.
int32_t PidOf(Display* dpy, Window window)
{
    const Atom atom = XInternAtom(dpy, "_NET_WM_PID", True);
    if (atom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    int32_t pid = 0;
    // Xlib delivers items of format 32 as unsigned long, eight bytes each on 64-bit Linux, so the
    // value is read as that type and then narrowed.
    if (XGetWindowProperty(dpy, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data != nullptr && format == 32 && items == 1)
        pid = static_cast<int32_t>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr)
        XFree(data);
    return pid;
}

// The client a window manager marked with WM_STATE at or below a window;
// 0 when there is none.
Window MarkedClient(Display* dpy, Window window)
{
    // The window is tested before its children, so the outermost marked window on a branch wins.
    if (HasProperty(dpy, window, "WM_STATE"))
        return window;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(dpy, window, &root, &parent, &children, &count)) {
        // Depth first, and the search ends at the first hit. The list of children belongs to this
        // call and is freed only after the recursion has used it.
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = MarkedClient(dpy, children[i]);
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

// The client inside a top-level window; without a window manager the
// top-level window itself.
Window ClientOf(Display* dpy, Window top)
{
    const Window client = MarkedClient(dpy, top);
    return client != 0 ? client : top;
}
}  // namespace

CXvfbDisplay::~CXvfbDisplay()
{
    Stop();
}

std::string CXvfbDisplay::FindServer()
{
    return FindInPath("Xvfb");
}

// Launches the server, reads its display number, connects and asks for XTest. A failure after the
// launch stops the server again and leaves the reason in m_sError. A display without XTest still
// counts as started; the caller has to ask HasXTest().
bool CXvfbDisplay::Start(int32_t width, int32_t height, int32_t timeoutMs)
{
    m_sError.clear();
    const std::string server = FindServer();
    if (server.empty()) {
        m_sError = "Xvfb is not installed (Debian package xvfb)";
        return false;
    }
    // -displayfd: the server takes the first free display number and
    // writes it to our pipe once it accepts connections.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The 1 after -displayfd is standard output, which ReadLine reads below. With -noreset the
    // server keeps its state when its last client disconnects.
    if (!m_mServer.Start(server, {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"})) {
        m_sError = "Xvfb could not be started: " + m_mServer.GetError();
        return false;
    }
    // One deadline covers both waits: of 5000 ms, a server that takes 3200 to report its number
    // leaves 1800 for connecting.
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        return ms > 0 ? static_cast<int32_t>(ms) : 0;
    };
    std::string line;
    while (m_sName.empty() && m_mServer.ReadLine(line, left())) {
        if (AllDigits(line))
            m_sName = ":" + line;
    }
    if (m_sName.empty()) {
        m_mServer.Stop();
        m_sError = "Xvfb did not report a display within " + std::to_string(timeoutMs) + " ms; its output:\n" +
                   m_mServer.GetOutput();
        return false;
    }
    // The handler holds for the whole process, not for one connection. It covers protocol errors
    // only; a lost connection goes to a separate Xlib handler.
    XSetErrorHandler(IgnoreError);
    // At least one attempt is made, even with no time left. Further ones follow every 20 ms until
    // the deadline passes or the server has ended.
    while (m_pDisplay == nullptr) {
        m_pDisplay = XOpenDisplay(m_sName.c_str());
        if (m_pDisplay != nullptr || left() == 0 || !m_mServer.IsRunning())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (m_pDisplay == nullptr) {
        m_mServer.Stop();
        m_sError =
            "Xvfb reported display " + m_sName + " but it cannot be reached; its output:\n" + m_mServer.GetOutput();
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    m_bXTest = XTestQueryExtension(Dpy(m_pDisplay), &event, &error, &major, &minor) == True;
    return true;
}

// The order counts. The window manager ends before its home is removed, as it writes there, and
// the connection closes before the server goes, because Xlib ends the calling process by default
// when it finds its connection broken.
void CXvfbDisplay::Stop()
{
    m_mWindowManager.Stop();
    if (!m_sWindowManagerHome.empty()) {
        // The overload with an error code reports a failed removal instead of throwing, which
        // matters because the destructor comes through here.
        std::error_code ignored;
        std::filesystem::remove_all(m_sWindowManagerHome, ignored);
        m_sWindowManagerHome.clear();
    }
    if (m_pDisplay != nullptr) {
        XCloseDisplay(Dpy(m_pDisplay));
        m_pDisplay = nullptr;
    }
    m_mServer.Stop();
}

std::string CXvfbDisplay::FindWindowManager()
{
    return FindInPath("openbox");
}

// Needs a successful Start first. Success is the empty string, so a caller tests the result the
// other way round than that of Start.
std::string CXvfbDisplay::StartWindowManager(int32_t timeoutMs)
{
    const std::string wm = FindWindowManager();
    if (wm.empty())
        return "openbox is not installed (Debian package openbox)";
    if (m_pDisplay == nullptr)
        return "no display to manage";
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char home[] = "/tmp/tl2-openbox-XXXXXX";
    // A second call reuses the folder of the first. It also outlives a failed start, and Stop
    // removes it.
    if (m_sWindowManagerHome.empty()) {
        if (::mkdtemp(home) == nullptr)
            return "no home folder for openbox: " + std::string(std::strerror(errno));
        m_sWindowManagerHome = home;
    }
    const std::string& h = m_sWindowManagerHome;
    // The XDG folders are set besides HOME because values inherited from the user's session would
    // take precedence over it.
    if (!m_mWindowManager.Start(wm, {"--sm-disable"},
                                {{"DISPLAY", m_sName},
                                 {"HOME", h},
                                 {"XDG_CONFIG_HOME", h + "/config"},
                                 {"XDG_CACHE_HOME", h + "/cache"},
                                 {"XDG_DATA_HOME", h + "/data"},
                                 {"XDG_STATE_HOME", h + "/state"}}))
        return "openbox could not be started: " + m_mWindowManager.GetError();
    // A window manager that has taken the screen names itself on the root
    // window.
    Display* dpy = Dpy(m_pDisplay);
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!HasProperty(dpy, DefaultRootWindow(dpy), "_NET_SUPPORTING_WM_CHECK")) {
        // Tested after the property, so even a timeout of 0 gets one look. A window manager that
        // has died ends the wait early.
        if (Clock::now() >= until || !m_mWindowManager.IsRunning()) {
            m_mWindowManager.Stop();
            return "openbox did not take the screen within " + std::to_string(timeoutMs) + " ms; its output:\n" +
                   m_mWindowManager.GetOutput();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::string();
}

void CXvfbDisplay::MovePointer(int32_t x, int32_t y)
{
    if (m_pDisplay == nullptr)
        return;
    // Screen -1 stands for the one the pointer is on now.
    XTestFakeMotionEvent(Dpy(m_pDisplay), -1, x, y, CurrentTime);
    // XSync returns once the server has processed the request. How a client reacts to the event is
    // not waited for; WaitUntil serves for that.
    XSync(Dpy(m_pDisplay), False);
}

// Sends one half of a click: a full one takes a call with press true and another with false.
void CXvfbDisplay::Button(int32_t button, bool press)
{
    if (m_pDisplay == nullptr)
        return;
    XTestFakeButtonEvent(Dpy(m_pDisplay), static_cast<unsigned int>(button), press ? True : False, CurrentTime);
    XSync(Dpy(m_pDisplay), False);
}

// Name to keysym to keycode, and the keycode stands for a physical key. No modifier is added:
// where "A" and "a" share a key, "A" types the small letter unless "Shift_L" is held down.
bool CXvfbDisplay::Key(const char* keysymName, bool press)
{
    if (m_pDisplay == nullptr || keysymName == nullptr)
        return false;
    const KeySym sym = XStringToKeysym(keysymName);
    const KeyCode code = sym != NoSymbol ? XKeysymToKeycode(Dpy(m_pDisplay), sym) : 0;
    if (code == 0)
        return false;
    XTestFakeKeyEvent(Dpy(m_pDisplay), code, press ? True : False, CurrentTime);
    XSync(Dpy(m_pDisplay), False);
    return true;
}

bool CXvfbDisplay::GetPointer(int32_t* x, int32_t* y)
{
    if (m_pDisplay == nullptr)
        return false;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    // Fails when the pointer is on another screen than this root window; *x and *y then keep their
    // values.
    if (!XQueryPointer(Dpy(m_pDisplay), DefaultRootWindow(Dpy(m_pDisplay)), &root, &child, &rx, &ry, &wx, &wy, &mask))
        return false;
    *x = rx;
    *y = ry;
    return true;
}

bool CXvfbDisplay::WaitForPointerFree(int32_t timeoutMs)
{
    if (m_pDisplay == nullptr)
        return false;
    Display* dpy = Dpy(m_pDisplay);
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Our own grab succeeds only while nobody else holds one.
        const int r =
            XGrabPointer(dpy, DefaultRootWindow(dpy), False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        // The grab was only a probe and is given back at once, or it would itself withhold the
        // pointer from the program under test. XSync makes sure the server has released it before
        // the caller presses a button.
        if (r == GrabSuccess) {
            XUngrabPointer(dpy, CurrentTime);
            XSync(dpy, False);
            return true;
        }
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The vector is emptied first, so after a failure it holds no pixels of an earlier read.
bool CXvfbDisplay::ReadScreen(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<uint32_t>* pixels)
{
    pixels->clear();
    if (m_pDisplay == nullptr || width <= 0 || height <= 0)
        return false;
    Display* dpy = Dpy(m_pDisplay);
    const int screen = DefaultScreen(dpy);
    // The X server refuses an image request that reaches past the screen, so the rectangle is
    // checked beforehand.
    if (x < 0 || y < 0 || x + width > DisplayWidth(dpy, screen) || y + height > DisplayHeight(dpy, screen))
        return false;
    XImage* image = XGetImage(dpy, RootWindow(dpy, screen), x, y, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    pixels->reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t col = 0; col < width; ++col) {
            const unsigned long p = XGetPixel(image, col, row);
            // Red 0xE0, green 0x40 and blue 0x30 make 0xE04030. The pixel at (col, row) lands at
            // index row * width + col, and the top byte stays zero.
            pixels->push_back((Channel(p, image->red_mask) << 16) | (Channel(p, image->green_mask) << 8) |
                              Channel(p, image->blue_mask));
        }
    }
    // Frees the pixel data together with the image.
    XDestroyImage(image);
    return true;
}

// Asked of the connection, not remembered from Start, so it is 0 whenever there is none.
int32_t CXvfbDisplay::GetScreenWidth() const
{
    return m_pDisplay != nullptr ? DisplayWidth(Dpy(m_pDisplay), DefaultScreen(Dpy(m_pDisplay))) : 0;
}

int32_t CXvfbDisplay::GetScreenHeight() const
{
    return m_pDisplay != nullptr ? DisplayHeight(Dpy(m_pDisplay), DefaultScreen(Dpy(m_pDisplay))) : 0;
}

std::vector<tagScreenWindow> CXvfbDisplay::ListWindows()
{
    std::vector<tagScreenWindow> out;
    if (m_pDisplay == nullptr)
        return out;
    Display* dpy = Dpy(m_pDisplay);
    XSync(dpy, False);
    const Window rootWindow = DefaultRootWindow(dpy);
    Window root = 0, parent = 0;
    Window* tops = nullptr;
    unsigned int count = 0;
    // XQueryTree lists children from the bottom of the stack to the top, and the loop keeps that
    // order.
    if (!XQueryTree(dpy, rootWindow, &root, &parent, &tops, &count))
        return out;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes frame;
        // A window may vanish between the listing and this request. The call then fails,
        // IgnoreError keeps the process alive, and the window is passed over.
        if (!XGetWindowAttributes(dpy, tops[i], &frame) || frame.map_state != IsViewable)
            continue;
        const Window client = ClientOf(dpy, tops[i]);
        XWindowAttributes inside;
        int x = 0, y = 0;
        Window child = 0;
        // The client's own attributes give its position relative to its parent, which may be a
        // frame, so its corner (0,0) is translated to the root window instead.
        if (!XGetWindowAttributes(dpy, client, &inside) ||
            !XTranslateCoordinates(dpy, client, rootWindow, 0, 0, &x, &y, &child))
            continue;
        tagScreenWindow w;
        w.sTitle = TitleOf(dpy, client);
        if (w.sTitle.empty())
            continue;
        w.iPid = PidOf(dpy, client);
        w.iFrameX = frame.x;
        w.iFrameY = frame.y;
        // X leaves the border out of a window's width, while frame.x is the border's outer edge. A
        // bare window at x 10, 400 wide with a border of 1, has a frame width of 402 and its
        // client at x 11.
        w.iFrameWidth = frame.width + 2 * frame.border_width;
        w.iFrameHeight = frame.height + 2 * frame.border_width;
        w.iClientX = x;
        w.iClientY = y;
        w.iClientWidth = inside.width;
        w.iClientHeight = inside.height;
        out.push_back(w);
    }
    if (tops != nullptr)
        XFree(tops);
    return out;
}

unsigned long CXvfbDisplay::GetKeyboardWindow(int32_t* pid)
{
    // Set before anything can fail, so each early return leaves 0 here.
    if (pid != nullptr)
        *pid = 0;
    if (m_pDisplay == nullptr)
        return 0;
    Display* dpy = Dpy(m_pDisplay);
    XSync(dpy, False);
    const Window rootWindow = DefaultRootWindow(dpy);
    Window window = None;
    int revert = 0;
    XGetInputFocus(dpy, &window, &revert);
    // With the focus on PointerRoot or the root window, keys follow the pointer. The query then
    // overwrites window with the root's child under it, or with None over the bare background.
    if (window == PointerRoot || window == rootWindow) {
        Window root = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(dpy, rootWindow, &root, &window, &rx, &ry, &wx, &wy, &mask))
            return 0;
    }
    if (window == None)
        return 0;
    // Up to the top-level window, then to the client inside it.
    for (;;) {
        // The focus may sit on a window deep inside the client, and ClientOf searches only
        // downwards, so the climb has to reach the root's direct child first.
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy, window, &root, &parent, &children, &count))
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root || parent == None)
            break;
        window = parent;
    }
    const Window client = ClientOf(dpy, window);
    if (pid != nullptr)
        *pid = PidOf(dpy, client);
    return client;
}

// A non-empty result is meant as the text of a skip, not as a failure.
std::string StartTestDisplay(CXvfbDisplay& display, int32_t width, int32_t height, int32_t timeoutMs)
{
    if (CXvfbDisplay::FindServer().empty())
        return "Xvfb is not installed (Debian package xvfb)";
    if (!display.Start(width, height, timeoutMs))
        return "Xvfb could not start here: " + display.GetError();
    return std::string();
}

bool WaitUntil(int32_t ms, const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // done() is asked at least once, even with ms 0, and once more after the last sleep. With ms
    // 100 and a quick done() the looks come at about 0, 40, 80 and 120 ms, so the wait can run
    // somewhat past its limit.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return true;
}
