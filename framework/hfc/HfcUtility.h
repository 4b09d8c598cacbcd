#pragma once
// Free functions the rest of the framework leans on: point and rectangle
// geometry, the millisecond clock and local time, event pumping, modifier
// state, fixed-width blank-padded string fields, a formatted line writer for
// text files, integer clamps, memory wrappers and debug output.

#include <cstddef>
#include <cstdint>

#include "framework/hfc/HfcRect.h"

class CHfcFile;

// Geometry. Right and bottom are exclusive.
void HfcSetPoint(tagHfcPoint* point, int32_t x, int32_t y);
void HfcSetRect(tagHfcRect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);
// dst = (min left, min top, max right, max bottom); an empty operand counts
// like any other. dst may be a or b.
void HfcUnionRect(tagHfcRect* dst, const tagHfcRect* a, const tagHfcRect* b);
int32_t HfcGetRectWidth(const tagHfcRect* rect);
int32_t HfcGetRectHeight(const tagHfcRect* rect);
void HfcAddPoint(const tagHfcPoint* a, tagHfcPoint* b);  // b += a
void HfcSubPoint(const tagHfcPoint* a, tagHfcPoint* b);  // b -= a
bool HfcEqualPoint(const tagHfcPoint* a, const tagHfcPoint* b);
// The main display's bounds (left, top, left + width, top + height).
void GetDesktopRect(tagHfcRect* rect);

// The platform's 16-bit point {v, h} and rectangle {top, left, bottom,
// right}, converted field by field (sign-extended).
struct tagMacPoint {
    int16_t v;
    int16_t h;
};
struct tagMacRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
tagHfcPoint MacPoint2HfcPoint(const tagMacPoint& point);
tagMacPoint HfcPoint2MacPoint(const tagHfcPoint& point);
tagHfcRect MacRect2HfcRect(const tagMacRect& rect);
tagMacRect HfcRect2MacRect(const tagHfcRect& rect);

// Time and events.
// Milliseconds of the monotonic clock as an unsigned 32-bit count that
// wraps modulo 2^32: callers measure intervals as differences of two
// readings, which stay right across the wrap.
uint32_t HfcGetSystemTimeMs();
void GetSystemLocalTime(int32_t* hour, int32_t* minute, int32_t* second);
// Handles every event waiting now, without waiting for more.
void ProcessMessage();
// The modifier keys held now: 1 Shift, 2 Command, 4 Option (no Control bit).
int32_t GetKeyModifiers();

// Fixed-width fields (8-bit text).
// Clears n + 1 bytes of dst, copies up to n bytes of src (stopping at a zero
// byte), strips trailing blanks and zero bytes and terminates at n: dst must
// hold n + 1 bytes. A null src gives the empty string.
void ExtractString(char* dst, const char* src, int32_t n);
// The same in place: buf holds n + 1 bytes.
void ExtractString(char* buf, int32_t n);
// Copies up to n characters of src (up to its zero byte) and pads the rest
// of the n bytes with blanks; writes no terminator.
void FillSpaceString(char* dst, const char* src, int32_t n);
// printf into a 1024-byte buffer (longer output is cut to 1023 characters)
// and writes it with the file's Write; true when every character was written.
bool FileWriteLine(CHfcFile* file, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Numbers.
int32_t ClipInt(int32_t v, int32_t lo, int32_t hi);
int32_t MaxInt(int32_t a, int32_t b);
int32_t MinInt(int32_t a, int32_t b);
bool IncludeInt(int32_t v, int32_t lo, int32_t hi);  // lo <= v <= hi

// The C allocator.
void* HfcMemAlloc(uint32_t size);
void* HfcMemRealloc(void* block, uint32_t size);
void HfcMemFree(void* block);

// Byte order.
uint32_t HfcSwap32(uint32_t value);
void HfcSwap32Array(uint32_t* values, int32_t count);

// Case-insensitive comparison of at most n characters (<0, 0, >0).
int32_t StrCompareNCS(const char* a, const char* b, int32_t n);
// "%s%d" of note name and octave, middle C (60) = "C4"; dst holds size bytes.
void NoteNumberToStr(int32_t note, char* dst, int32_t size);
// Size of n bytes once packed as 7-bit MIDI data: 8 per 7, plus the rest and
// its leading byte.
int32_t CalcDumpMessageSize(int32_t n);

// Debug output. HfcDebugPrintf receives the framework's internal error texts
// and prints nothing; HfcDebugStr writes the text and a line feed to stdout
// (through its writer: it never waits for a reader).
void HfcDebugPrintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
void HfcDebugStr(const char* text);
