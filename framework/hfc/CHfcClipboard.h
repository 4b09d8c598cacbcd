// The platform clipboard. The object is only a handle: every operation works
// on the current clipboard, and the object holds no state. Data travels
// under the 32-bit ids of registered type names; the same id serves drag
// and drop (CHfcDrag::RegisterType).
#pragma once
#include <cstdint>

class CHfcClipboard {
public:
    CHfcClipboard() = default;
    virtual ~CHfcClipboard() = default;

    // The id of a type name for the whole run: counted from 1, the same for
    // the same name, 0 for a null or empty name.
    static unsigned int RegisterType(const char* name);

    // Callers pair these around their clipboard work; nothing to do here.
    bool Open(void*) { return true; }
    bool Close() { return true; }

    bool Empty();
    // Clears the clipboard, then puts `size` bytes under `type`: the
    // clipboard holds exactly this one flavour afterwards.
    bool SetData(unsigned int type, const void* data, unsigned int size);
    // Copies up to `size` bytes of the flavour into `buffer`; *copied (when
    // given) receives the number of bytes copied.
    bool GetData(unsigned int type, void* buffer, unsigned int size, unsigned int* copied = nullptr);
    // The flavour's size in bytes, 0 when absent or on error.
    unsigned int GetSize(unsigned int type);
    bool IsFormatAvailable(unsigned int type);
};
