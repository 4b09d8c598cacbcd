/*
 * Moves bytes between callers and the platform clipboard through the PlatClipboard functions,
 * turning their status into a bool or a byte count. Nothing is cached, so each call sees the
 * clipboard as it is at that moment. Clearing, writing and GetData log a failure through Report,
 * while GetSize just answers 0.
 */
#include "framework/hfc/CHfcClipboard.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/hfc/HfcUtility.h"
#include "platform/qt/PlatClipboard.h"

namespace {
void Report(PlatClipboardStatus status)
{
    switch (status) {
    case PlatClipboardStatus::NoClipboard: HfcDebugPrintf("Failed to call GetCurrentScrap()."); break;
    case PlatClipboardStatus::NoFlavor: HfcDebugPrintf("Failed to call GetScrapFlavorData()."); break;
    case PlatClipboardStatus::PutFailed: HfcDebugPrintf("Failed to call PutScrapFlavor()."); break;
    case PlatClipboardStatus::Ok: break;
    }
}
}  // namespace

unsigned int CHfcClipboard::RegisterType(const char* name)
{
    return PlatRegisterFlavor(name);
}

bool CHfcClipboard::Empty()
{
    const PlatClipboardStatus status = PlatClipboardClear();
    Report(status);
    return status == PlatClipboardStatus::Ok;
}

bool CHfcClipboard::SetData(unsigned int type, const void* data, unsigned int size)
{
    const PlatClipboardStatus status = PlatClipboardPut(type, data, size);
    Report(status);
    return status == PlatClipboardStatus::Ok;
}

bool CHfcClipboard::GetData(unsigned int type, void* buffer, unsigned int size, unsigned int* copied)
{
    if (copied != nullptr)
        *copied = 0;
    if (buffer == nullptr && size != 0)
        return false;
    // The flavour is fetched whole and then cut to the buffer: 10 bytes read into a buffer of 4
    // copy 4 and still return true.
    std::vector<uint8_t> bytes;
    const PlatClipboardStatus status = PlatClipboardGet(type, &bytes);
    Report(status);
    if (status != PlatClipboardStatus::Ok)
        return false;
    const size_t n = std::min<size_t>(size, bytes.size());
    // Keeps memcpy away from the null buffer that is accepted when size is 0.
    if (n != 0)
        std::memcpy(buffer, bytes.data(), n);
    if (copied != nullptr)
        *copied = static_cast<unsigned int>(n);
    return true;
}

unsigned int CHfcClipboard::GetSize(unsigned int type)
{
    if (!PlatClipboardHas(type))
        return 0;
    std::vector<uint8_t> bytes;
    // Measuring fetches all the bytes, so it costs as much as reading them.
    if (PlatClipboardGet(type, &bytes) != PlatClipboardStatus::Ok)
        return 0;
    return static_cast<unsigned int>(bytes.size());
}

bool CHfcClipboard::IsFormatAvailable(unsigned int type)
{
    return PlatClipboardHas(type);
}
