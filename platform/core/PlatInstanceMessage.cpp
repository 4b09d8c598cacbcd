// The hand-over message: encoding and the checked decoding.
#include "platform/core/PlatInstanceMessage.h"

#include <cstring>

#include "platform/core/PlatBytes.h"

namespace {

// Turns lists of file names into length-prefixed messages and back, and does the same for the
// short answers. Both encoders end in Message, which relies on them to have checked the limits.
// The decoders judge whatever bytes have arrived and say whether to wait, refuse or take the
// result; they keep nothing between calls, so a caller gathers bytes and passes them again from
// the beginning.
constexpr char kMagic[4] = {'T', 'L', '2', 'H'};
constexpr char kAllKept = 'K';
constexpr char kPartlyKept = 'P';
constexpr char kBusy = 'B';
constexpr char kFull = 'L';
constexpr char kWait = 'W';
constexpr char kEnding = 'E';
constexpr size_t kWord = 4;

// The words of a message are little-endian, as every word of ours.
void PutWord(std::string* out, uint32_t value)
{
    uint8_t bytes[kWord];
    PlatPutLe32(bytes, value);
    out->append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Does no length check: the caller must know that four bytes are there.
uint32_t WordAt(const char* data)
{
    return PlatGetLe32(reinterpret_cast<const uint8_t*>(data));
}

bool Known(uint32_t version)
{
    return version >= kPlatHandOverFirstVersion && version <= kPlatHandOverVersion;
}

// The words of a body before its items: the count, and before it, from
// the second version on, the first item's index and the files in all.
size_t CountAt(uint32_t version)
{
    // The count word stands at byte 0 of a version 1 body and at byte 8 of a later one.
    return version == kPlatHandOverFirstVersion ? 0 : 2 * kWord;
}

// Mirrors what the decoder refuses in an item, so that no item let through here makes a message
// malformed.
bool CanTravel(const std::string& item)
{
    return !item.empty() && item.size() <= kPlatHandOverMaxItemSize && item.find('\0') == std::string::npos;
}

// The items must have passed CanTravel and fit the body limit, as the casts to 32 bits rely on it.
// One item of 5 bytes in version 3 gives a body of 8 + 4 + 4 + 5 = 21 bytes and a message of 33.
std::string Message(uint32_t version, const std::vector<const std::string*>& items, size_t first, size_t inAll)
{
    size_t body = CountAt(version) + kWord;
    for (const std::string* item : items)
        body += kWord + item->size();
    std::string out;
    out.reserve(kPlatHandOverHeaderSize + body);
    out.append(kMagic, sizeof kMagic);
    PutWord(&out, version);
    PutWord(&out, static_cast<uint32_t>(body));
    if (version != kPlatHandOverFirstVersion) {
        PutWord(&out, static_cast<uint32_t>(first));
        PutWord(&out, static_cast<uint32_t>(inAll));
    }
    PutWord(&out, static_cast<uint32_t>(items.size()));
    for (const std::string* item : items) {
        PutWord(&out, static_cast<uint32_t>(item->size()));
        out += *item;
    }
    return out;
}

}  // namespace

std::vector<std::string> PlatHandOverEncode(const std::vector<std::string>& items, size_t* skipped, uint32_t version)
{
    std::vector<std::string> messages;
    // An unknown version becomes the current one here, while PlatHandOverEncodeMessage answers it
    // with an empty string.
    if (!Known(version))
        version = kPlatHandOverVersion;
    // Needs a pass of its own, since even the first message carries the total.
    size_t inAll = 0;
    for (const std::string& item : items)
        inAll += CanTravel(item) ? 1 : 0;
    const size_t empty = CountAt(version) + kWord;
    std::vector<const std::string*> batch;
    size_t body = empty;
    size_t first = 0;
    for (const std::string& item : items) {
        if (!CanTravel(item))
            continue;
        // Closes the batch before the item that would break a limit. Four items of 16384 bytes
        // would need 12 + 4 * 16388 = 65564 bytes, over 65536, so the fourth starts a new message.
        // The batch is never empty here, because the largest item fits alone.
        if (batch.size() == kPlatHandOverMaxItems || body + kWord + item.size() > kPlatHandOverMaxBodySize) {
            messages.push_back(Message(version, batch, first, inAll));
            // Counts only items that travel, in step with inAll: 70 short paths give a message
            // with first 0 and 64 items, then one with first 64 and 6 items.
            first += batch.size();
            batch.clear();
            body = empty;
        }
        batch.push_back(&item);
        body += kWord + item.size();
    }
    // No files at all is a message too: the running editor comes forward.
    if (!batch.empty() || messages.empty())
        messages.push_back(Message(version, batch, first, inAll));
    if (skipped != nullptr)
        *skipped = items.size() - inAll;
    return messages;
}

std::string PlatHandOverEncodeMessage(const PlatHandOverMessage& message)
{
    if (!Known(message.version) || message.items.size() > kPlatHandOverMaxItems)
        return {};
    const bool first = message.version == kPlatHandOverFirstVersion;
    // The order matters: once first is known not to exceed inAll, the subtraction cannot wrap, and
    // first fits a 32-bit word as well. Version 1 writes neither number, so they are not checked
    // for it.
    if (!first && (message.inAll > UINT32_MAX || message.first > message.inAll ||
                   message.items.size() > message.inAll - message.first))
        return {};
    size_t body = CountAt(message.version) + kWord;
    std::vector<const std::string*> items;
    for (const std::string& item : message.items) {
        if (!CanTravel(item))
            return {};
        body += kWord + item.size();
        items.push_back(&item);
    }
    if (body > kPlatHandOverMaxBodySize)
        return {};
    return Message(message.version, items, message.first, message.inAll);
}

// Checks in stages as bytes arrive, so a bad header is refused without waiting for its body.
// *message and *used are left untouched unless the result is kComplete.
PlatHandOverParse PlatHandOverDecodeMessage(const char* data, size_t size, PlatHandOverMessage* message, size_t* used)
{
    // What has arrived must agree with the header as far as it goes.
    const size_t magic = size < sizeof kMagic ? size : sizeof kMagic;
    // Compares only the bytes that are there: "TL" goes on to wait for more, "TX" is refused at
    // once. Null data counts as a beginning only with size 0.
    if (data == nullptr ? size != 0 : std::memcmp(data, kMagic, magic) != 0)
        return PlatHandOverParse::kMalformed;
    if (size < 2 * kWord)
        return PlatHandOverParse::kNeedMore;
    const uint32_t version = WordAt(data + kWord);
    if (!Known(version))
        return PlatHandOverParse::kMalformed;
    if (size < kPlatHandOverHeaderSize)
        return PlatHandOverParse::kNeedMore;
    const size_t countAt = CountAt(version);
    const size_t body = WordAt(data + 2 * kWord);
    // The lower bound guarantees that the count word lies inside the body, where it is read later
    // without another check.
    if (body < countAt + kWord || body > kPlatHandOverMaxBodySize)
        return PlatHandOverParse::kMalformed;
    // The numbers before the items can be checked as soon as they are there.
    const char* words = data + kPlatHandOverHeaderSize;
    const size_t have = size - kPlatHandOverHeaderSize;
    if (countAt > 0 && have >= 2 * kWord && WordAt(words) > WordAt(words + kWord))
        return PlatHandOverParse::kMalformed;
    if (have >= countAt + kWord) {
        const uint32_t count = WordAt(words + countAt);
        if (count > kPlatHandOverMaxItems)
            return PlatHandOverParse::kMalformed;
        // Cannot wrap: with the count word present both numbers are too, and the check above has
        // refused a first beyond the total.
        if (countAt > 0 && count > WordAt(words + kWord) - WordAt(words))
            return PlatHandOverParse::kMalformed;
    }
    if (have < body)
        return PlatHandOverParse::kNeedMore;

    PlatHandOverMessage found;
    found.version = version;
    const char* at = words;
    const char* end = at + body;
    if (countAt > 0) {
        found.first = WordAt(at);
        found.inAll = WordAt(at + kWord);
        at += countAt;
    }
    const uint32_t count = WordAt(at);
    at += kWord;
    // The count was held to kPlatHandOverMaxItems above, which bounds this reservation.
    found.items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (end - at < static_cast<ptrdiff_t>(kWord))
            return PlatHandOverParse::kMalformed;
        const size_t length = WordAt(at);
        at += kWord;
        // The length is compared with what is left of the body, so an item cannot reach into the
        // bytes of a following message.
        if (length == 0 || length > kPlatHandOverMaxItemSize || length > static_cast<size_t>(end - at))
            return PlatHandOverParse::kMalformed;
        std::string item(at, length);
        if (item.find('\0') != std::string::npos)
            return PlatHandOverParse::kMalformed;
        found.items.push_back(std::move(item));
        at += length;
    }
    // The items must fill the body exactly: in version 1, one item of 5 bytes needs a body of 13,
    // and a stated size of 14 is refused.
    if (at != end)
        return PlatHandOverParse::kMalformed;
    if (countAt == 0)
        found.inAll = found.items.size();
    if (message != nullptr)
        *message = std::move(found);
    // Lets the caller drop this message from its buffer and go on with the next.
    if (used != nullptr)
        *used = kPlatHandOverHeaderSize + body;
    return PlatHandOverParse::kComplete;
}

PlatHandOverParse PlatHandOverDecode(const char* data, size_t size, std::vector<std::string>* items, size_t* used)
{
    PlatHandOverMessage message;
    const PlatHandOverParse parse = PlatHandOverDecodeMessage(data, size, &message, used);
    if (parse == PlatHandOverParse::kComplete && items != nullptr)
        *items = std::move(message.items);
    return parse;
}

std::string PlatHandOverEncodeAnswer(size_t kept, size_t items, bool full)
{
    // A message without items always gets 'K' here, as 0 >= 0; turning one away takes
    // PlatHandOverBusyAnswer.
    if (kept >= items)
        return std::string(1, kAllKept);
    // Keeping 3 of 10 with full set gives six bytes: 'P', the word 3, then 'L'. Keeping none gives
    // 'B', with 'L' after it when full.
    std::string out(1, kBusy);
    if (kept > 0) {
        out[0] = kPartlyKept;
        PutWord(&out, static_cast<uint32_t>(kept));
    }
    if (full)
        out.push_back(kFull);
    return out;
}

std::string PlatHandOverBusyAnswer()
{
    return std::string(1, kBusy);
}

std::string PlatHandOverWaitAnswer()
{
    return std::string(1, kWait);
}

std::string PlatHandOverEndingAnswer()
{
    return std::string(1, kEnding);
}

// "WWK" gives 2, and null data gives 0. If the waits are all that has come, nothing is left once
// they are taken off, and PlatHandOverDecodeAnswer asks for more.
size_t PlatHandOverCountWaits(const char* data, size_t size)
{
    size_t waits = 0;
    while (data != nullptr && waits < size && data[waits] == kWait)
        ++waits;
    return waits;
}

// A leading 'W' is malformed here, so the keep-alives must be taken off first. items must be the
// count of the message being answered, since 'K' is turned into that number.
PlatHandOverParse PlatHandOverDecodeAnswer(const char* data, size_t size, size_t items, PlatHandOverAnswer* answer)
{
    if (size == 0 || data == nullptr)
        return PlatHandOverParse::kNeedMore;
    PlatHandOverAnswer found;
    size_t length = 1;
    switch (data[0]) {
    case kAllKept: found.kept = items; break;
    case kBusy: found.busy = true; break;
    case kEnding: found.ending = true; break;
    case kPartlyKept:
        if (size < 1 + kWord)
            return PlatHandOverParse::kNeedMore;
        found.kept = WordAt(data + 1);
        found.busy = true;
        // Keeping none is 'B' and keeping all is 'K', so a partial answer must lie strictly
        // between the two.
        if (found.kept == 0 || found.kept >= items)
            return PlatHandOverParse::kMalformed;
        length += kWord;
        break;
    default: return PlatHandOverParse::kMalformed;
    }
    // length is now 1 after 'B' and 5 after 'P' with its word, which is where an 'L' would stand.
    // After 'K' or 'E' busy is false and an 'L' is ignored.
    found.full = found.busy && size > length && data[length] == kFull;
    if (answer != nullptr)
        *answer = found;
    return PlatHandOverParse::kComplete;
}
