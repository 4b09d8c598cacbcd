#pragma once
// Window messages and window ids: what the window registry passes between
// windows and pages, the window kinds, and the dispatch-engine message ids.
#include <cstdint>

// A window message, passed by value: an id and four parameters.
struct tagWindowMessage {
    int32_t id = 0;
    int32_t p1 = 0;
    int32_t p2 = 0;
    int32_t p3 = 0;
    int32_t p4 = 0;
};
static_assert(sizeof(tagWindowMessage) == 20, "a window message is five 32-bit words");

// A window message of the id and parameters given.
inline tagWindowMessage EfMakeMessage(int id, int p1, int p2, int p3, int p4)
{
    tagWindowMessage m;
    m.id = id;
    m.p1 = p1;
    m.p2 = p2;
    m.p3 = p3;
    m.p4 = p4;
    return m;
}

// Names a window or a page. A window starts as {-1, -1, -1, -1, 0, 0}.
struct tagWindowId {
    int32_t windowNumber = -1;  // registry number of the library or tool window it belongs to
    int32_t bank = -1;          // 1 on a program of the program bank, 0 library and tool windows
    int32_t program = -1;       // program index, -1 none
    int32_t timbre = -1;        // 0 or 1 on the timbre and timbre-EQ windows, -1 none
    int32_t kind = 0;           // window kind (EWindowKind)
    int32_t subId = 0;          // 0 the window, 1 its main page, 3 its value overlay
};
static_assert(sizeof(tagWindowId) == 24, "a window id is six 32-bit words");

inline void SetWindowId(tagWindowId* id, int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5)
{
    if (!id)
        return;
    id->windowNumber = w0;
    id->bank = w1;
    id->program = w2;
    id->timbre = w3;
    id->kind = w4;
    id->subId = w5;
}

// Word 4 of tagWindowId.
enum EWindowKind : int32_t {
    kWindowKindLibrary = 1,
    kWindowKindProgram = 4,
    kWindowKindTimbreSynth = 6,
    kWindowKindTimbreEq = 9,
    kWindowKindVocoder = 10,
    kWindowKindMasterEffect = 11,
    kWindowKindArpeggiator = 12,
    kWindowKindMidiMonitor = 15,
    kWindowKindStatusLog = 19,
    kWindowKindGlobalPage = 20,
    kWindowKindVersion = 21,
};

// Word 5 of tagWindowId.
enum EWindowSubId : int32_t {
    kWindowSubWindow = 0,
    kWindowSubMainPage = 1,
    kWindowSubValueOverlay = 3,
    kWindowSubGlobalSheet = 8,  // the two sheets of the global page
};

// tagWindowMessage::id.
enum EWindowMessageId : int32_t {
    kWmFileNameChanged = 0,         // p1 0, p2 0
    kWmProgramEntryChanged = 1,     // p1 program index, p2 -1
    kWmProgramNameChanged = 2,      // p1 program index, p2 -1, p3 window number or -1, p4 0
    kWmProgramNameChangedAlt = 3,   // treated as 2 by the program list; nothing sends it
    kWmProgramParamChanged = 7,     // p1 program index, p2 0x8000 or -1 (sender flag), p3 window number, p4 -1
    kWmValueOverlaySwitched = 12,   // p1 new state 0 or 1, p2 0
    kWmProgramRefresh = 14,         // handled as 7; nothing sends it
    kWmLogLineAdded = 15,           // p1, p2 the line's number, low and high 32 bits
    kWmBankDataReplacedAlt = 16,    // treated as 18 by the program list; nothing sends it
    kWmGlobalParamChanged = 17,     // p1 window number, p2 -1, p3 -1
    kWmBankDataReplaced = 18,       // p1 window number, p2 -1, p3 -1
    kWmTargetProgramChanged = 19,   // p1 window number, p2 1, p3 old index, p4 new index
    kWmTargetProgramChanging = 20,  // p1 window number, p2 0 begin or 1 end, p3 program index
    kWmBlockDropped = 21,           // p1 window number, p2 program index
    kWmPageButton = 24,             // p1 page, p2 -1
    kWmGlobalPageChanged = 25,      // p1 window number, p2 page, p3 -1
    kWmRedrawAll = 26,              // redraw everything (program list); nothing sends it
    kWmMessagePopupChanged = 29,
};

// Dispatch-engine message ids (CPslMessageDispatchEngine::SendMessage).
enum EDispatchMessageId : int32_t {
    kDmOpenFirstLibrary = 28,     // to the application object, posted
    kDmReceiveAllAtStartup = 30,  // a library window to itself, posted
    kDmWindowMessage = 8830,      // to the window registry; ptr is the record in transit
};
