// The hand-over message: encoding and the checked decoding.
#include "platform/core/PlatInstanceMessage.h"

#include <cstring>

#include "platform/core/PlatBytes.h"

namespace {

constexpr char kMagic[4] = {'T', 'L', '2', 'H'};
constexpr char kAllKept = 'K';
constexpr char kPartlyKept = 'P';
constexpr char kBusy = 'B';

// The words of a message are little-endian, as every word of ours.
void PutWord(std::string* out, uint32_t value)
{
    uint8_t bytes[4];
    PlatPutLe32(bytes, value);
    out->append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

uint32_t WordAt(const char* data)
{
    return PlatGetLe32(reinterpret_cast<const uint8_t*>(data));
}

bool CanTravel(const std::string& item)
{
    return !item.empty() && item.size() <= kPlatHandOverMaxItemSize && item.find('\0') == std::string::npos;
}

std::string Message(const std::vector<const std::string*>& items)
{
    size_t body = 4;
    for (const std::string* item : items)
        body += 4 + item->size();
    std::string out;
    out.reserve(kPlatHandOverHeaderSize + body);
    out.append(kMagic, sizeof kMagic);
    PutWord(&out, kPlatHandOverVersion);
    PutWord(&out, static_cast<uint32_t>(body));
    PutWord(&out, static_cast<uint32_t>(items.size()));
    for (const std::string* item : items) {
        PutWord(&out, static_cast<uint32_t>(item->size()));
        out += *item;
    }
    return out;
}

}  // namespace

std::vector<std::string> PlatHandOverEncode(const std::vector<std::string>& items, size_t* skipped)
{
    std::vector<std::string> messages;
    std::vector<const std::string*> batch;
    size_t body = 4;
    size_t left = 0;
    for (const std::string& item : items) {
        if (!CanTravel(item)) {
            ++left;
            continue;
        }
        if (batch.size() == kPlatHandOverMaxItems || body + 4 + item.size() > kPlatHandOverMaxBodySize) {
            messages.push_back(Message(batch));
            batch.clear();
            body = 4;
        }
        batch.push_back(&item);
        body += 4 + item.size();
    }
    // No files at all is a message too: the running editor comes forward.
    if (!batch.empty() || messages.empty())
        messages.push_back(Message(batch));
    if (skipped != nullptr)
        *skipped = left;
    return messages;
}

PlatHandOverParse PlatHandOverDecode(const char* data, size_t size, std::vector<std::string>* items, size_t* used)
{
    // What has arrived must agree with the header as far as it goes.
    const size_t magic = size < sizeof kMagic ? size : sizeof kMagic;
    if (data == nullptr ? size != 0 : std::memcmp(data, kMagic, magic) != 0)
        return PlatHandOverParse::kMalformed;
    if (size < kPlatHandOverHeaderSize)
        return size >= 8 && WordAt(data + 4) != kPlatHandOverVersion ? PlatHandOverParse::kMalformed
                                                                     : PlatHandOverParse::kNeedMore;
    if (WordAt(data + 4) != kPlatHandOverVersion)
        return PlatHandOverParse::kMalformed;
    const size_t body = WordAt(data + 8);
    if (body < 4 || body > kPlatHandOverMaxBodySize)
        return PlatHandOverParse::kMalformed;
    // The count can be checked as soon as it is there.
    if (size >= kPlatHandOverHeaderSize + 4 && WordAt(data + kPlatHandOverHeaderSize) > kPlatHandOverMaxItems)
        return PlatHandOverParse::kMalformed;
    if (size < kPlatHandOverHeaderSize + body)
        return PlatHandOverParse::kNeedMore;

    const char* at = data + kPlatHandOverHeaderSize;
    const char* end = at + body;
    const uint32_t count = WordAt(at);
    at += 4;
    std::vector<std::string> found;
    found.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (end - at < 4)
            return PlatHandOverParse::kMalformed;
        const size_t length = WordAt(at);
        at += 4;
        if (length == 0 || length > kPlatHandOverMaxItemSize || length > static_cast<size_t>(end - at))
            return PlatHandOverParse::kMalformed;
        std::string item(at, length);
        if (item.find('\0') != std::string::npos)
            return PlatHandOverParse::kMalformed;
        found.push_back(std::move(item));
        at += length;
    }
    if (at != end)
        return PlatHandOverParse::kMalformed;
    if (items != nullptr)
        *items = std::move(found);
    if (used != nullptr)
        *used = kPlatHandOverHeaderSize + body;
    return PlatHandOverParse::kComplete;
}

std::string PlatHandOverEncodeAnswer(size_t kept, size_t items)
{
    if (kept >= items)
        return std::string(1, kAllKept);
    if (kept == 0)
        return std::string(1, kBusy);
    std::string out(1, kPartlyKept);
    PutWord(&out, static_cast<uint32_t>(kept));
    return out;
}

std::string PlatHandOverBusyAnswer()
{
    return std::string(1, kBusy);
}

PlatHandOverParse PlatHandOverDecodeAnswer(const char* data, size_t size, size_t items, PlatHandOverAnswer* answer)
{
    if (size == 0 || data == nullptr)
        return PlatHandOverParse::kNeedMore;
    PlatHandOverAnswer found;
    switch (data[0]) {
    case kAllKept: found.kept = items; break;
    case kBusy: found.busy = true; break;
    case kPartlyKept:
        if (size < 5)
            return PlatHandOverParse::kNeedMore;
        found.kept = WordAt(data + 1);
        found.busy = true;
        if (found.kept == 0 || found.kept >= items)
            return PlatHandOverParse::kMalformed;
        break;
    default: return PlatHandOverParse::kMalformed;
    }
    if (answer != nullptr)
        *answer = found;
    return PlatHandOverParse::kComplete;
}
