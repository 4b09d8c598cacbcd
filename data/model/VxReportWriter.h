#pragma once
// Line writers of the tab-separated text reports. Each formats into a
// buffer of 1024 characters (a field is at most 1023 characters long) and
// returns true when every byte was written.

#include <cstdint>

#include "framework/hfc/HfcUtility.h"

class CHfcFile;
class CHfcOutputStream;
class CHfcMemoryOutputStream;

#if defined(__GNUC__)
#define VX_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define VX_PRINTF_FORMAT(f, a)
#endif

// The formatted text as it is (the file form is the framework's, in
// HfcUtility.h).
bool FileWriteLine(CHfcOutputStream* out, const char* format, ...) VX_PRINTF_FORMAT(2, 3);
// One field: tabs and line breaks inside it become blanks, so that it never
// splits a column or a line; then one tab.
bool FileWriteLineTab(CHfcFile* file, const char* format, ...) VX_PRINTF_FORMAT(2, 3);
bool FileWriteLineTab(CHfcOutputStream* out, const char* format, ...) VX_PRINTF_FORMAT(2, 3);
// The bytes collected in out, written to the file at once.
bool FileWriteStream(CHfcFile* file, CHfcMemoryOutputStream& out);
