/*
 * Formats printf-style arguments into a stack buffer and hands the bytes to a file or output
 * stream in a single write. Both FileWriteLineTab forms go through FormatField, while
 * FileWriteLine passes its text on unchanged. The Put overloads turn the differing write results
 * of the two targets into one bool.
 */
#include "data/model/VxReportWriter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/hfc/CHfcOutputStream.h"

namespace {

enum : int32_t { kLineBufferSize = 1024 };

// Formats into buffer; the length of the (possibly cut) text.
int32_t Format(char* buffer, const char* format, va_list args)
{
    const int n = std::vsnprintf(buffer, kLineBufferSize, format != nullptr ? format : "", args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the whole text needs: 1500 characters give 1500 here, but the
    // buffer holds only 1023 and the terminator.
    return n < kLineBufferSize ? n : kLineBufferSize - 1;
}

void BlankSeparators(char* text, int32_t length)
{
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] == '\t' || text[i] == '\n' || text[i] == '\r')
            text[i] = ' ';
    }
}

// One report field into a buffer of kLineBufferSize + 1: the text with its
// separators blanked, then the tab; the length.
int32_t FormatField(char* buffer, const char* format, va_list args)
{
    int32_t n = Format(buffer, format, args);
    BlankSeparators(buffer, n);
    // The tab replaces the terminating zero, so callers must go by the returned length. At most n
    // is 1023, which puts the tab at index 1023 and returns 1024.
    buffer[n++] = '\t';
    return n;
}

bool Put(CHfcFile* file, const char* text, int32_t length)
{
    // An empty text succeeds without a write, but a null file fails even then.
    return file != nullptr && (length == 0 || file->Write(text, length) == length);
}

bool Put(CHfcOutputStream* out, const char* text, int32_t length)
{
    return out != nullptr && (length == 0 || out->Write(text, length));
}

}  // namespace

bool FileWriteLine(CHfcOutputStream* out, const char* format, ...)
{
    char buffer[kLineBufferSize];
    va_list args;
    va_start(args, format);
    const int32_t n = Format(buffer, format, args);
    va_end(args);
    return Put(out, buffer, n);
}

bool FileWriteLineTab(CHfcFile* file, const char* format, ...)
{
    char buffer[kLineBufferSize + 1];
    va_list args;
    va_start(args, format);
    const int32_t n = FormatField(buffer, format, args);
    va_end(args);
    return Put(file, buffer, n);
}

bool FileWriteLineTab(CHfcOutputStream* out, const char* format, ...)
{
    char buffer[kLineBufferSize + 1];
    va_list args;
    va_start(args, format);
    const int32_t n = FormatField(buffer, format, args);
    va_end(args);
    return Put(out, buffer, n);
}

bool FileWriteStream(CHfcFile* file, CHfcMemoryOutputStream& out)
{
    return Put(file, out.GetData(), out.GetDataSize());
}
