// Top-level windows for the framework, one per framework window. The
// framework owns the window's composed image (0xAARRGGBB, straight alpha) and
// the platform copies it to the screen inside paint events only. Events reach
// the framework as one record each: a class, a kind and the event's
// parameters, answered 0 (handled) or kPlatEventNotHandled.
// Qt-free on purpose: the framework includes this.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/PlatBytes.h"

constexpr int32_t kPlatEventNotHandled = -9874;

constexpr uint32_t kPlatClassWindow = PlatFourCC("wind");
constexpr uint32_t kPlatClassMouse = PlatFourCC("mous");
constexpr uint32_t kPlatClassKeyboard = PlatFourCC("keyb");
constexpr uint32_t kPlatClassCommand = PlatFourCC("cmds");
constexpr uint32_t kPlatClassControl = PlatFourCC("cntl");

// The events' modifier word (what the framework converts to 1/2/4/8).
constexpr uint32_t kPlatModCommand = 0x0100;  // bit 8: Ctrl on Linux
constexpr uint32_t kPlatModShift = 0x0200;    // bit 9
constexpr uint32_t kPlatModOption = 0x0800;   // bit 11: Alt
constexpr uint32_t kPlatModControl = 0x1000;  // bit 12: Meta

// Bounds-change attributes of window kinds 26 and 27.
constexpr uint32_t kPlatBoundsSizeChanged = 0x4;
constexpr uint32_t kPlatBoundsOriginChanged = 0x8;

// Wheel axes.
constexpr int32_t kPlatWheelAxisX = 0;
constexpr int32_t kPlatWheelAxisY = 1;

struct PlatEvent {
    uint32_t eventClass = 0;
    uint32_t kind = 0;
    // Mouse: screen point, modifier word, button (1 left, 2 right, 3 middle),
    // click count, wheel axis and delta (one notch = 1).
    int32_t x = 0;
    int32_t y = 0;
    uint32_t modifiers = 0;
    int32_t button = 0;
    int32_t clickCount = 0;
    int32_t wheelAxis = 0;
    int32_t wheelDelta = 0;
    bool inContent = true;
    // Set by a window handler that routed the mouse event itself; the
    // application handlers then see it only to leave that delivery out.
    bool routedByWindow = false;
    // Keyboard: the character code and virtual key code (PlatInput.h).
    uint8_t charCode = 0;
    uint32_t keyCode = 0;
    // Bounds (kinds 26, 27: content rectangle in screen coordinates) and
    // attributes; handlers of 26 may change the rectangle.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    uint32_t attributes = 0;
    // Minimum and maximum size answers (kinds 81, 82), click activation (7).
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    int32_t clickActivation = 0;
    // Command events: the four-character command id; control focus part.
    uint32_t commandId = 0;
    int32_t part = 0;
};

class PlatWindowClient {
public:
    virtual ~PlatWindowClient() = default;
    virtual int32_t OnPlatWindowEvent(PlatEvent& event) = 0;
};

struct PlatWindow;

// Attribute of our own, outside the window attribute bits the framework
// passes: the window gets no title bar from the window manager (the frame's
// strip at the top edge of the screen: a title bar above it would lie
// outside the screen).
constexpr uint32_t kPlatWindowAttrNoTitleBar = 1u << 31;

// Creates a hidden window whose content (below its menu bar) is the given
// screen rectangle. Null on failure.
PlatWindow* PlatCreateWindow(PlatWindowClient* client, int32_t left, int32_t top, int32_t width, int32_t height,
                             uint32_t attributes);
// Hides the window at once, sends it kind 73 (closed) and kind 1005 (dispose)
// unless its client was detached, and deletes the platform object later,
// from the loop. The handle must not be used afterwards.
void PlatDisposeWindow(PlatWindow* window);
// No more events reach the client.
void PlatDetachWindowClient(PlatWindow* window);
// False for a window made with kPlatWindowAttrNoTitleBar.
bool PlatHasWindowTitleBar(PlatWindow* window);
PlatWindowClient* PlatGetWindowClient(PlatWindow* window);

bool PlatShowWindow(PlatWindow* window);
bool PlatHideWindow(PlatWindow* window);
bool PlatIsWindowVisible(PlatWindow* window);
// Brings the window to the front of our order and activates it (shown, and
// restored when minimised).
void PlatSelectWindow(PlatWindow* window);
bool PlatIsWindowActive(PlatWindow* window);
bool PlatCollapseWindow(PlatWindow* window, bool collapse);
bool PlatIsWindowCollapsed(PlatWindow* window);

void PlatSetWindowTitle(PlatWindow* window, const std::string& title);
std::string PlatGetWindowTitle(PlatWindow* window);
void PlatSetWindowModified(PlatWindow* window, bool modified);
bool PlatIsWindowModified(PlatWindow* window);

// Content rectangle in screen coordinates. Under a window manager the
// window is placed, once it is on the screen with its frame, so that the
// whole frame (title bar included) lies on the screen's available area;
// the client hears that move as kinds 26 and 27. Without a frame (no window
// manager, offscreen) the content stays exactly where it was asked.
void PlatGetWindowContentBounds(PlatWindow* window, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
// Resizes the content; the client hears kinds 26 and 27 before this returns.
bool PlatSetWindowContentSize(PlatWindow* window, int32_t width, int32_t height);
bool PlatMoveWindowContent(PlatWindow* window, int32_t left, int32_t top);

// The move (*dx, *dy) that brings a window's frame (its content and the
// window manager's decoration around it) onto an area of the screen: the
// right and bottom edges first, then the left and top, so that a frame
// larger than the area keeps its title bar and its close box on it.
struct PlatScreenRect {
    int32_t x, y, width, height;
};
void PlatFitFrameOnArea(const PlatScreenRect& frame, const PlatScreenRect& area, int32_t* dx, int32_t* dy);

// The framework's composed image; the pointer must stay valid until it is
// replaced or the window is disposed.
void PlatSetWindowImage(PlatWindow* window, const uint32_t* pixels, int32_t width, int32_t height, int32_t rowBytes);
// Marks a content rectangle for repainting from the image.
void PlatInvalidateWindow(PlatWindow* window, int32_t x, int32_t y, int32_t width, int32_t height);
// Repaints what was marked, now (for tests: it runs the loop once).
void PlatRepaintWindowNow(PlatWindow* window);

// The menu bar shown at the top of the window: an opaque platform handle made
// by the menu service (a widget), or null. The window grows by its height and
// takes ownership of the widget; the one it showed before is deleted (from
// the loop, as it may be the widget whose menu is being chosen from). A
// window not shown yet measures the bar when it is shown (or its height is
// asked for): that measuring waits for the installed fonts.
void PlatSetWindowMenuBar(PlatWindow* window, void* menuBar);
// The widget the window shows now (null when none).
void* PlatGetWindowMenuBar(PlatWindow* window);
int32_t PlatGetWindowMenuBarHeight(PlatWindow* window);

// Incoming drags. The drag service installs one handler (null removes it);
// while one is installed every window accepts drags and reports enter (2),
// in window (3), leave (4) and the drop (0) with the screen point, the
// events' modifier word and the platform's drag data (an opaque handle the
// drag service reads). The handler answers the effect: 0 none, 1 move, 2 copy,
// 3 alias.
struct PlatDragEvent {
    int32_t message = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t modifiers = 0;
    const void* data = nullptr;
    int32_t effect = 0;
};
using PlatWindowDragHandler = std::function<void(PlatWindow* window, PlatDragEvent& event)>;
void PlatSetWindowDragHandler(PlatWindowDragHandler handler);

// Our front-to-back order of visible windows (updated on activation).
std::vector<PlatWindow*> PlatGetWindowsFrontToBack();
PlatWindow* PlatGetActiveWindow();

// Mouse capture that follows the pointer outside the windows.
void PlatGrabMouse(PlatWindow* window);
void PlatReleaseMouse();
bool PlatGetMousePosition(int32_t* x, int32_t* y);

// Hands the modifier state and the display bounds to the desktop providers
// of platform/core (done by the first window; safe to call again).
void PlatInstallWindowingDesktopProviders();

// Synthetic input through the window's real event path, for tests: defined
// in the test support library (tl2_platform_testing), which the editor does
// not link. Mouse points are content coordinates; type 1 press, 2 release, 3 move, 4 double
// click; button 1 left, 2 right, 3 middle. `qtModifiers` are Qt's bits.
void PlatSimulateMouse(PlatWindow* window, int32_t type, int32_t button, int32_t x, int32_t y, uint32_t qtModifiers);
void PlatSimulateWheel(PlatWindow* window, int32_t x, int32_t y, int32_t angleDeltaY, uint32_t qtModifiers);
void PlatSimulateKey(PlatWindow* window, bool press, int32_t qtKey, uint32_t qtModifiers, const char* textUtf8,
                     bool autoRepeat);
// A drag message (2 enter, 3 in window, 4 leave, 0 drop) at a content point;
// returns the drop action the window chose as an effect (0 to 3).
int32_t PlatSimulateDrag(PlatWindow* window, int32_t message, int32_t x, int32_t y, uint32_t qtModifiers);
// Resizes or moves the window as the user would by its frame (content size,
// content origin), through Qt's resize and move events.
void PlatSimulateUserResize(PlatWindow* window, int32_t width, int32_t height);
void PlatSimulateUserMove(PlatWindow* window, int32_t left, int32_t top);
// Asks the window to close as its close box would.
void PlatSimulateCloseBox(PlatWindow* window);
// A key equivalent pressed and released in the window as the keyboard
// gives it (the sequence as the interface file writes it, "Ctrl+N"): the
// press meets Qt's shortcut map first, as a real key does, so the menu item
// that carries the shortcut runs when it is enabled. False for a sequence
// that is not one key or a window without a platform window.
bool PlatSimulateKeyEquivalent(PlatWindow* window, const char* sequence);
// The item carrying the command in the window's own menu bar, chosen as a
// click on it would: nothing happens for a disabled item. False when the
// window shows no such item or it is disabled.
bool PlatSimulateMenuItem(PlatWindow* window, uint32_t command);
// The height the window's menu bar takes on the screen now, as its widgets
// have it (0: none shown); unlike PlatGetWindowMenuBarHeight it measures
// nothing.
int32_t PlatGetShownMenuBarHeight(PlatWindow* window);
// The content area the last paint event that drew content drew (false
// before any; a paint of the menu bar's band alone changes nothing).
bool PlatGetLastPaintedRect(PlatWindow* window, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
// How many paint events drew content so far.
int32_t PlatGetContentPaintCount(PlatWindow* window);
// The pixel shown at a content point, read back from what paint drew into
// Qt's buffer of the window (0 where nothing can be read).
uint32_t PlatGetShownPixel(PlatWindow* window, int32_t x, int32_t y);
// Runs the loop until the window is on the screen (mapped and exposed) and,
// with `active`, is the active window holding the keyboard focus; false when
// that has not happened within timeoutMs. For programs driven from outside
// under a real display, which must not take input before then.
bool PlatWaitForWindowShown(PlatWindow* window, bool active, int32_t timeoutMs);
