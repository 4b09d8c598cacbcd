// Drag and drop between the framework's windows and with other programs.
//
// Each flavour of a drag travels as its own MIME type (PlatClipboard.h);
// the several items of one drag that carry a flavour share that type's one
// payload, which holds every entry length-prefixed with its item number and
// its place in the drag, so the receiver rebuilds the items in order. File
// entries travel as a URI list; dropped files become file entries holding
// their paths.
//
// Drop effects are the framework's: 0 none, 1 move, 2 copy, 3 alias (a
// link). Qt-free on purpose: the framework includes this. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/PlatWindow.h"

// The flavour of a file entry: its data is the file's path (UTF-8).
constexpr uint32_t kPlatDragFileType = PlatFourCC("FILE");

// Drop actions as bits.
constexpr uint32_t kPlatDropCopy = 0x1;
constexpr uint32_t kPlatDropMove = 0x2;
constexpr uint32_t kPlatDropLink = 0x4;
constexpr uint32_t kPlatDropAll = kPlatDropCopy | kPlatDropMove | kPlatDropLink;

// The effect of the actions a drag ended with: copy gives 2, otherwise move
// 1, otherwise link 3, otherwise 0.
int32_t PlatDropActionsToEffect(uint32_t actions);
// The action a receiver reports for an effect: 1 move, 2 copy, 3 link,
// anything else none (0).
uint32_t PlatEffectToDropAction(int32_t effect);

// ---- payload of one flavour
struct PlatDragPackedEntry {
    int32_t item = 0;    // the drag item the entry belongs to
    uint32_t order = 0;  // its place among all entries of the drag
    std::vector<uint8_t> data;
};
// "TL2D", format version 1, the entry count, then per entry its item,
// order and size and the bytes; every word little-endian, 32-bit.
std::vector<uint8_t> PlatDragPack(const std::vector<PlatDragPackedEntry>& entries);
// False (and nothing in `entries`) when the payload is not one of ours or
// any count or size runs past its end.
bool PlatDragUnpack(const uint8_t* payload, size_t size, std::vector<PlatDragPackedEntry>* entries);

// ---- an outgoing drag
struct PlatDragOutEntry {
    uint32_t type = 0;           // flavour id, or kPlatDragFileType
    int32_t item = 0;            // drag item number
    const void* data = nullptr;  // not copied until the drag is built
    int32_t size = 0;
    std::string path;  // file entries only
};

struct PlatDragImage {
    const uint32_t* pixels = nullptr;  // 0xAARRGGBB, straight alpha
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    // The image's top-left corner relative to the mouse point.
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

enum class PlatDragStatus : int32_t {
    Ok = 0,
    NoDrag = 1,   // no application object: a drag cannot be made
    BadEntry = 2  // an entry cannot be added (no data, bad size or type)
};

// A drag's data, built and ready to travel.
struct PlatDragSession;
// Builds the data of a drag from its entries; null and *status BadEntry or
// NoDrag when it cannot.
PlatDragSession* PlatDragCreateSession(const std::vector<PlatDragOutEntry>& entries, PlatDragStatus* status);
void PlatDragDestroySession(PlatDragSession* session);
// Adds a format as another program could offer it (for tests of damaged or
// foreign data; defined in the test support library, tl2_platform_testing).
void PlatDragSessionAddFormat(PlatDragSession* session, const std::string& mimeType, const std::vector<uint8_t>& bytes);

// Runs a drag of the entries with the image until the user drops or
// cancels; *actions receives the drop action the target accepted (0 none).
// Without a person to drag (a tracker set, scripted mode or the offscreen
// platform) it never waits: the tracker decides, or nothing is accepted.
// On a display the platform's drag loop asks the window under the pointer
// at every move, and again at once when a modifier key changes; the drop
// reaches a window only where its last answer accepted (a drag handler that
// answers 0 while tracking gets no drop, and the source none). The
// button-up that ends the drag reaches the window holding the mouse grab
// (PlatGrabMouse) after this returns; without a grab the loop keeps it.
PlatDragStatus PlatDragRun(const std::vector<PlatDragOutEntry>& entries, const PlatDragImage* image, uint32_t* actions);

// ---- incoming drags
struct PlatDragFlavor {
    uint32_t type = 0;
    std::vector<uint8_t> data;  // empty for files
    std::string path;           // files only
};
struct PlatDragItem {
    std::vector<PlatDragFlavor> flavors;
};
struct PlatDragData {
    std::vector<PlatDragItem> items;
    // Flavours dropped because their payload was damaged.
    int32_t damagedFlavors = 0;
};

// The messages of a drag over a window, as the window's drag handler
// reports them (PlatSetWindowDragHandler in PlatWindow.h).
enum class PlatDragMessage : int32_t { Drop = 0, EnterWindow = 2, InWindow = 3, LeaveWindow = 4 };

// Reads the platform's drag data that a window's drag handler is given
// (PlatDragEvent::data). False, and no items, without data (a leave).
bool PlatDragReadPlatformData(const void* platformData, PlatDragData* data);

// What a window's drag handler would read from a session's data.
bool PlatDragSessionData(PlatDragSession* session, PlatDragData* data);

// ---- drags without a mouse, for tests
// While set, PlatDragRun hands the drag's session to the tracker instead of
// the platform's tracking loop and reports the actions it returns.
using PlatDragTracker = std::function<uint32_t(PlatDragSession* session)>;
void PlatDragSetTracker(PlatDragTracker tracker);

enum class PlatDragStep : int32_t {
    Enter = 1,  // the drag enters the window (and moves to the point)
    Move = 2,
    Leave = 3,
    Drop = 4
};
// Delivers one step of a drag of the session over a window at a content
// point, through the window's real drag event path (defined in the test
// support library, tl2_platform_testing). Returns the action the
// window accepted (0 when it refused). `qtModifiers` are Qt's bits;
// `allowed` are the actions the source allows (kPlatDrop* bits).
uint32_t PlatDragSimulate(PlatDragSession* session, PlatWindow* window, PlatDragStep step, int32_t x, int32_t y,
                          uint32_t qtModifiers, uint32_t allowed);
