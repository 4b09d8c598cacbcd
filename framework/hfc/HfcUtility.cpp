/*
 * Small helpers shared by the framework: point and rectangle arithmetic, conversion to and from
 * 16-bit Mac geometry, fixed-width text fields, byte order, time, and thin wrappers over the
 * platform layer. They are largely independent of one another and keep no changing state here, so
 * there is no order of calls between them. Null handling varies from one to the next: the setters
 * ignore a null target, while the rectangle sizes and point arithmetic need valid pointers.
 */
#include "framework/hfc/HfcUtility.h"

#include "framework/hfc/CHfcFile.h"
#include "platform/core/PlatDesktop.h"
#include "platform/core/PlatStandardLines.h"
#include "platform/qt/PlatEventLoop.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

void HfcSetPoint(tagHfcPoint* point, int32_t x, int32_t y)
{
    if (point == nullptr)
        return;
    point->x = x;
    point->y = y;
}

void HfcSetRect(tagHfcRect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (rect == nullptr)
        return;
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
}

void HfcUnionRect(tagHfcRect* dst, const tagHfcRect* a, const tagHfcRect* b)
{
    if (dst == nullptr || a == nullptr || b == nullptr)
        return;
    // The result is built in a local first, so dst may be the same rectangle as a or b. Empty
    // rectangles get no special treatment: joining with {0, 0, 0, 0} stretches the result to the
    // origin.
    const tagHfcRect r = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                          std::max(a->bottom, b->bottom)};
    *dst = r;
}

int32_t HfcGetRectWidth(const tagHfcRect* rect)
{
    return rect->right - rect->left;
}

int32_t HfcGetRectHeight(const tagHfcRect* rect)
{
    return rect->bottom - rect->top;
}

void HfcAddPoint(const tagHfcPoint* a, tagHfcPoint* b)
{
    b->x += a->x;
    b->y += a->y;
}

// The result is b minus a and lands in b; a is the amount taken away.
void HfcSubPoint(const tagHfcPoint* a, tagHfcPoint* b)
{
    b->x -= a->x;
    b->y -= a->y;
}

bool HfcEqualPoint(const tagHfcPoint* a, const tagHfcPoint* b)
{
    return a->x == b->x && a->y == b->y;
}

tagHfcPoint MacPoint2HfcPoint(const tagMacPoint& point)
{
    return tagHfcPoint{point.h, point.v};
}

// The Mac point holds its vertical part first, hence y before x. Coordinates are narrowed to 16
// bits, so only -32768 to 32767 survive: 40000 would come out as -25536.
tagMacPoint HfcPoint2MacPoint(const tagHfcPoint& point)
{
    return tagMacPoint{static_cast<int16_t>(point.y), static_cast<int16_t>(point.x)};
}

tagHfcRect MacRect2HfcRect(const tagMacRect& rect)
{
    return tagHfcRect{rect.left, rect.top, rect.right, rect.bottom};
}

tagMacRect HfcRect2MacRect(const tagHfcRect& rect)
{
    return tagMacRect{static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
                      static_cast<int16_t>(rect.bottom), static_cast<int16_t>(rect.right)};
}

// The steady clock is not the time of day, so only differences mean anything. Subtract as
// uint32_t: from 0xFFFFFFF6 to 5 is 15 ms.
uint32_t HfcGetSystemTimeMs()
{
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    // Milliseconds wrapping at 2^32 ms, so that the difference of two
    // readings is the interval even across a wrap.
    return static_cast<uint32_t>(static_cast<uint64_t>(us) / 1000u);
}

void GetSystemLocalTime(int32_t* hour, int32_t* minute, int32_t* second)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        local = std::tm{};
    if (hour != nullptr)
        *hour = local.tm_hour;
    if (minute != nullptr)
        *minute = local.tm_min;
    if (second != nullptr)
        *second = local.tm_sec;
}

// Copies a field of at most n characters and cuts its trailing blanks: "AB  " with n = 4 gives
// "AB". dst needs n + 1 bytes, all of which are written. As dst is cleared before src is read, the
// two must not overlap; the overload below works in place.
void ExtractString(char* dst, const char* src, int32_t n)
{
    if (dst == nullptr || n < 0)
        return;
    std::memset(dst, 0, static_cast<size_t>(n) + 1);
    if (src != nullptr) {
        for (int32_t i = 0; i < n && src[i] != '\0'; ++i)
            dst[i] = src[i];
    }
    for (int32_t i = n - 1; i >= 0 && (dst[i] == ' ' || dst[i] == '\0'); --i)
        dst[i] = '\0';
    dst[n] = '\0';
}

// buf must hold n + 1 bytes, since buf[n] is always cleared. Whatever followed the first NUL is
// cleared too, so no old bytes stay behind the text.
void ExtractString(char* buf, int32_t n)
{
    if (buf == nullptr || n < 0)
        return;
    int32_t len = 0;
    while (len < n && buf[len] != '\0')
        ++len;
    std::memset(buf + len, 0, static_cast<size_t>(n - len) + 1);
    for (int32_t i = len - 1; i >= 0 && buf[i] == ' '; --i)
        buf[i] = '\0';
}

// The reverse of ExtractString: exactly n bytes are written and no terminator, so "AB" with n = 4
// gives "AB" and two blanks. A null src gives all blanks.
void FillSpaceString(char* dst, const char* src, int32_t n)
{
    if (dst == nullptr || n <= 0)
        return;
    int32_t i = 0;
    if (src != nullptr)
        for (; i < n && src[i] != '\0'; ++i)
            dst[i] = src[i];
    for (; i < n; ++i)
        dst[i] = ' ';
}

// The upper bound is applied last, so hi is the result if lo is greater than hi.
int32_t ClipInt(int32_t v, int32_t lo, int32_t hi)
{
    return std::min(std::max(v, lo), hi);
}

int32_t MaxInt(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

int32_t MinInt(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

bool IncludeInt(int32_t v, int32_t lo, int32_t hi)
{
    return lo <= v && v <= hi;
}

// These blocks belong to malloc: release them with HfcMemFree, not with delete.
void* HfcMemAlloc(uint32_t size)
{
    return std::malloc(size);
}

void* HfcMemRealloc(void* block, uint32_t size)
{
    return std::realloc(block, size);
}

void HfcMemFree(void* block)
{
    std::free(block);
}

uint32_t HfcSwap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

void HfcSwap32Array(uint32_t* values, int32_t count)
{
    if (values == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        values[i] = HfcSwap32(values[i]);
}

// Compares at most n characters without regard to case and gives -1, 0 or 1. It ends at a common
// terminator, so n may exceed both lengths; n of 0 or less counts as equal.
int32_t StrCompareNCS(const char* a, const char* b, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

void NoteNumberToStr(int32_t note, char* dst, int32_t size)
{
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (dst == nullptr || size <= 0)
        return;
    // Floor division keeps negative notes in the right octave.
    int32_t octave = note >= 0 ? note / 12 : -((11 - note) / 12);
    // The floored octave keeps name within 0 to 11. Note 60 gives octave 5 and name 0, printed as
    // "C4"; note -1 gives octave -1 and name 11, printed as "B-2".
    int32_t name = note - octave * 12;
    std::snprintf(dst, static_cast<size_t>(size), "%s%d", kNames[name], static_cast<int>(octave - 1));
}

int32_t CalcDumpMessageSize(int32_t n)
{
    if (n <= 0)
        return 0;
    // Every group of seven bytes takes eight, and a last partial group takes one more than its own
    // size: 7 gives 8, and 10 gives 8 + 4 = 12.
    return 8 * (n / 7) + (n % 7 != 0 ? n % 7 + 1 : 0);
}

void HfcDebugPrintf(const char* format, ...)
{
    (void)format;
}

void HfcDebugStr(const char* text)
{
    PlatOutputLine(text != nullptr ? text : "");
}

void GetDesktopRect(tagHfcRect* rect)
{
    if (rect == nullptr)
        return;
    int32_t left = 0, top = 0, width = 0, height = 0;
    PlatGetMainDisplayBounds(&left, &top, &width, &height);
    HfcSetRect(rect, left, top, left + width, top + height);
}

// Does nothing before the event loop exists or on a thread other than the main one, so it may be
// called from either.
void ProcessMessage()
{
    if (PlatEventLoopIsInitialised() && PlatIsMainThread())
        PlatProcessPendingEvents();
}

int32_t GetKeyModifiers()
{
    // No Control bit here: callers test Shift, Command and Option only.
    return PlatGetKeyModifiers() & 7;
}

bool FileWriteLine(CHfcFile* file, const char* format, ...)
{
    if (file == nullptr || format == nullptr)
        return false;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (n < 0)
        return false;
    // vsnprintf returns the length the full text would need, not what it stored. A longer text is
    // therefore written as its first 1023 bytes, and no line end is added to it.
    const int32_t length = n < static_cast<int>(sizeof(buffer)) ? n : static_cast<int32_t>(sizeof(buffer) - 1);
    if (length == 0)
        return true;
    return file->Write(buffer, length) == length;
}
