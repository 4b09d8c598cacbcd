#pragma once
// Saving a native file without ever losing the old one: the file is
// created through the framework's safe save (a temporary file beside the
// target, flushed and renamed over it when closed), the writer runs on it,
// and any failure (a thrown CVxFileException, a short write anywhere, the
// padding included, or a failed close) drops the temporary file and keeps
// the old one. What the writer keeps of the saved state (the backups that
// Restore returns to) changes only once the new file is in place.

#include <cstdint>
#include <functional>

#include "platform/core/PlatBytes.h"

class CHfcFile;

// Mac file types of the native files; the creator is four blanks.
enum : uint32_t {
    kVxFileTypeLibrary = PlatFourCC("883A"),
    kVxFileTypeProgram = PlatFourCC("883P"),
    kVxFileTypeGlobal = PlatFourCC("883G"),
    kVxFileTypeReport = PlatFourCC("883R"),
    kVxFileCreator = PlatFourCC("    "),
};

// Creates folder/name on file (closed on entry) and runs write on it; true
// when the new file is in place. On false *errorCode (when given) holds the
// CVxFileException code: 0 when the file could not be created, 3 when a
// write or the close failed, or the writer's own code.
bool VxSaveNativeFile(CHfcFile& file, const char* folder, const char* name, uint32_t type,
                      const std::function<void(CHfcFile*)>& write, int32_t* errorCode);
