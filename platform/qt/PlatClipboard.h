// The system clipboard, and the registry of flavour names shared by the
// clipboard and drag and drop. Each registered name gets a 32-bit id from a
// counter for the whole run (the same name always gives the same id) and
// travels as a MIME type of its own, derived from the name, so another run
// of the editor understands it too. Ids that were never registered map to a
// MIME type spelled with their hexadecimal value.
// Qt-free on purpose: the framework includes this. Main thread only, except
// the registry, which any thread may use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The id of the name, registering it on first use; 0 for a null or empty
// name or when the registry is full. Ids start at 1 and are never reused.
uint32_t PlatRegisterFlavor(const char* name);
// The id of a registered name, 0 when it was never registered.
uint32_t PlatFindFlavor(const char* name);
// The name of a registered id; false when the id is unknown.
bool PlatGetFlavorName(uint32_t id, std::string* name);
// The MIME type of an id: "application/x-tl2-flavor.<name>" for registered
// ids (bytes outside [A-Za-z0-9._-] written as %XX), else
// "application/x-tl2-id.<8 hex digits>". Empty for id 0.
std::string PlatFlavorMimeType(uint32_t id);
// The id a MIME type stands for; 0 when it is none of ours (or names a
// flavour this run has not registered).
uint32_t PlatFlavorFromMimeType(const std::string& mimeType);

enum class PlatClipboardStatus : int32_t {
    Ok = 0,
    NoClipboard = 1,  // no application object, or not the main thread
    NoFlavor = 2,     // the clipboard does not hold the flavour
    PutFailed = 3     // the data could not be placed
};

// Empties the clipboard.
PlatClipboardStatus PlatClipboardClear();
// Replaces the clipboard's content by `size` bytes under the flavour.
PlatClipboardStatus PlatClipboardPut(uint32_t id, const void* data, uint32_t size);
// True when the clipboard holds the flavour.
bool PlatClipboardHas(uint32_t id);
// The flavour's bytes.
PlatClipboardStatus PlatClipboardGet(uint32_t id, std::vector<uint8_t>* bytes);
// The ids of our flavours the clipboard holds now, in its order.
std::vector<uint32_t> PlatClipboardFlavors();
