// Arbitrary bytes as what a peer sends to the running editor's hand-over
// socket. The decoder either waits, refuses, or gives a message within the
// limits (its items among the start's files in all) that encodes again to
// the very bytes it took, in any of its versions; the files made of its items
// are absolute paths only. The same bytes as the editor's answer to a later
// start: never more kept than the message held, a partial answer what the
// editor would send for it, and an ending one keeps nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/PlatCommandLine.h"
#include "platform/core/PlatInstanceMessage.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CheckAnswer(const char* bytes, size_t size)
{
    // However many items the message held.
    const size_t items = size % (kPlatHandOverMaxItems + 1);
    PlatHandOverAnswer answer;
    if (PlatHandOverDecodeAnswer(bytes, size, items, &answer) != PlatHandOverParse::kComplete)
        return;
    fuzz::Check(answer.kept <= items);
    // An ending editor keeps nothing and turns nothing away: the start
    // runs the editor itself.
    if (answer.ending) {
        fuzz::Check(answer.kept == 0 && !answer.busy && !answer.full);
        fuzz::Check(std::string(bytes, 1) == PlatHandOverEndingAnswer());
        return;
    }
    fuzz::Check(answer.busy || answer.kept == items);
    if (answer.busy && answer.kept > 0) {
        const std::string again = PlatHandOverEncodeAnswer(answer.kept, items);
        fuzz::Check(again.size() <= size && again == std::string(bytes, again.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    CheckAnswer(bytes, size);
    PlatHandOverMessage message;
    size_t used = 0;
    if (PlatHandOverDecodeMessage(bytes, size, &message, &used) != PlatHandOverParse::kComplete)
        return 0;
    const std::vector<std::string>& items = message.items;
    fuzz::Check(used <= size && used <= kPlatHandOverHeaderSize + kPlatHandOverMaxBodySize);
    fuzz::Check(message.version == kPlatHandOverVersion || message.version == kPlatHandOverSecondVersion ||
                message.version == kPlatHandOverFirstVersion);
    fuzz::Check(items.size() <= kPlatHandOverMaxItems);
    fuzz::Check(message.first <= message.inAll && items.size() <= message.inAll - message.first);
    for (const std::string& item : items)
        fuzz::Check(!item.empty() && item.size() <= kPlatHandOverMaxItemSize && item.find('\0') == std::string::npos);
    fuzz::Check(PlatHandOverEncodeMessage(message) == std::string(bytes, used));
    // The items alone, as a start of its own encodes them.
    size_t skipped = 1;
    const std::vector<std::string> again = PlatHandOverEncode(items, &skipped, message.version);
    fuzz::Check(skipped == 0 && again.size() == 1);
    for (const std::string& file : PlatHandedOverFiles(items))
        fuzz::Check(!file.empty() && file[0] == '/' && file.find('\0') == std::string::npos);
    return 0;
}
