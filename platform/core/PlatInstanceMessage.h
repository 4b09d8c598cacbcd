#pragma once
// The message in which a later start of the editor hands its files to the
// editor already running (PlatInstance.h): a versioned, length-prefixed
// list of byte strings. The later start encodes; the running editor decodes
// what arrives on its socket, from a peer it does not trust, so the decoder
// checks every count against its limit before it reads or reserves a byte.
//
// Layout, each number a 32-bit little-endian word:
//   "TL2H"      magic
//   version     kPlatHandOverVersion, kPlatHandOverSecondVersion or
//               kPlatHandOverFirstVersion
//   body size   bytes after this word, at most kPlatHandOverMaxBodySize
//   first       (not in the first version) the index, among the start's
//               files, of the first item here
//   in all      (not in the first version) the start's files in all: the
//               items here are among them, first + count at most this
//   count       items, at most kPlatHandOverMaxItems (0: only "come forward")
//   count times: item size (1 to kPlatHandOverMaxItemSize), item bytes
// The body is exactly these words and the items; an item is a file as the
// later start names it (an absolute path or a "file:" URI), never empty and
// without a NUL. What the items mean is for the receiver to check. A start
// with more files than one message holds sends them one message after the
// other; the numbers of the later version let the running editor say how
// many of the start's files it turned away in all, as the start says.
// The third version has the body of the second; its start also knows the
// answers 'W' and 'E' below. An editor refuses a version later than its
// own (it closes without an answer), and the start then sends the one
// before.
//
// The running editor answers each message once it has decided what to keep
// (a start then knows what became of its files):
//   'K'          every item kept (the answer of every version)
//   'P' kept     the first `kept` items kept (a word, at least 1 and below
//                the message's count), the others turned away: too many
//                are waiting
//   'B'          busy: nothing kept (too many files or starts waiting)
// An 'L' right after 'P' kept or 'B', in the same write, gives the other
// reason: the editor has as many documents open as it keeps open at once
// (a start that knows no 'L' reads the answer as before; an editor that
// sends none was busy).
// To a start of the third version, an editor that is deciding whether it
// ends (its quit asks its questions) first sends 'W', again every few
// seconds, then the answer: one of the above once it goes on, or
//   'E'          ending: nothing kept; the editor is ending, and the start
//                may run the editor itself once it has let go
// (an end without any answer after a 'W' says the same: the editor went).
// A start of an earlier version gets no 'W' and waits as for a slow
// editor; an editor that ends closes its connection without an answer.
//
// Threads: any. Nothing here throws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kPlatHandOverVersion = 3;
constexpr uint32_t kPlatHandOverSecondVersion = 2;
constexpr uint32_t kPlatHandOverFirstVersion = 1;
constexpr size_t kPlatHandOverHeaderSize = 12;
// A file manager hands over what the user selected: more files than this
// travel as several messages.
constexpr size_t kPlatHandOverMaxItems = 64;
// A path of PATH_MAX (4096) bytes, percent-encoded as a URI, fits.
constexpr size_t kPlatHandOverMaxItemSize = 16384;
// Small enough for the socket's buffer to hold a whole message while the
// running editor is busy.
constexpr size_t kPlatHandOverMaxBodySize = 64 * 1024;

// One message: its items and where they stand among the start's files.
struct PlatHandOverMessage {
    uint32_t version = kPlatHandOverVersion;
    std::vector<std::string> items;
    // The first version has neither: as if the message held all the
    // start's files (first 0, in all the count).
    size_t first = 0;
    size_t inAll = 0;
};

// The messages that carry the items, in order, each within the limits, in
// the given version. An item that could not travel (empty, holding a NUL,
// longer than the item limit) is left out, counted in *skipped (when given)
// and not among the files in all.
std::vector<std::string> PlatHandOverEncode(const std::vector<std::string>& items, size_t* skipped = nullptr,
                                            uint32_t version = kPlatHandOverVersion);
// One message's bytes, for a message that keeps the rules above (every item
// can travel, and the body fits): empty otherwise.
std::string PlatHandOverEncodeMessage(const PlatHandOverMessage& message);

enum class PlatHandOverParse : int32_t {
    kNeedMore,   // a valid beginning: wait for more bytes
    kComplete,   // one whole message: *items and *used are set
    kMalformed,  // wrong magic or version, a size beyond its limit, an empty
                 // item or one with a NUL, a body that does not add up
};

// Looks at the bytes received so far. On kComplete, *message holds the
// message and *used its size (bytes after it are not looked at).
PlatHandOverParse PlatHandOverDecodeMessage(const char* data, size_t size, PlatHandOverMessage* message, size_t* used);
// The same, for the items alone.
PlatHandOverParse PlatHandOverDecode(const char* data, size_t size, std::vector<std::string>* items, size_t* used);

// What the running editor did with a message.
struct PlatHandOverAnswer {
    size_t kept = 0;      // the first items it keeps, to open
    bool busy = false;    // it turned the others (or a come-forward) away
    bool full = false;    // the others because it has the most documents open
    bool ending = false;  // it kept none: it is ending
};

// The answer to a message of `items` items of which the first `kept` are
// kept (all of them: 'K'); full: the others were turned away because the
// editor has as many documents open as it keeps.
std::string PlatHandOverEncodeAnswer(size_t kept, size_t items, bool full = false);
// The answer to a connection turned away before its message was read.
std::string PlatHandOverBusyAnswer();
// The keep-alive of an editor deciding whether it ends, and its answer when
// it does (to a start of the third version only).
std::string PlatHandOverWaitAnswer();
std::string PlatHandOverEndingAnswer();
// How many keep-alives the answer received so far begins with: the caller
// takes them off before it looks at the answer.
size_t PlatHandOverCountWaits(const char* data, size_t size);
// Looks at the answer received so far to a message of `items` items; on
// kComplete *answer is set (bytes after it and its 'L' are not looked at).
// An answer that keeps more than was sent, or none the partial way, is
// malformed. A busy answer is complete without its 'L': the caller looks
// once more for one that came in the same write.
PlatHandOverParse PlatHandOverDecodeAnswer(const char* data, size_t size, size_t items, PlatHandOverAnswer* answer);
