// Arbitrary bytes arriving on the MIDI input, in packets of arbitrary sizes:
// the port's parser assembles them, and every complete SysEx message goes
// through each recogniser of the instrument's protocol in a buffer of
// exactly its size.
#include "data/midi/CVxMidiProtocol.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/hfc/CHfcMidiListener.h"
#include "framework/hfc/CHfcMidiMessage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {
// Runs each assembled long message through the protocol's recognisers and discards their results,
// so a fault shows only as a crash or a sanitizer report.
class CRecogniseAll : public CHfcMidiListener {
public:
    using CHfcMidiListener::OnHfcMidiInLongMessageReceived;
    void OnHfcMidiInLongMessageReceived(CHfcMidi*, int length, unsigned char* data) override
    {
        // A negative length would make the array allocation below throw, and an empty message has
        // nothing to recognise.
        if (length <= 0)
            return;
        // A heap block with no slack lets AddressSanitizer report a read even one byte past the
        // message.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[length]);
        std::copy(data, data + length, exact.get());
        const uint8_t* p = exact.get();
        for (int32_t t = 0; t < kVxMsgNumTemplates; ++t) {
            CVxMidiProtocol::CheckMessage(t, p, length);
            CVxMidiProtocol::CheckMessage(t, p, length, true);
            CVxMidiProtocol::IsCompleteDump(t, p, length);
        }
        uint8_t program[352];
        uint8_t global[164];
        int32_t number = 0;
        CVxMidiProtocol::ReadDump(kVxMsgCurrentProgramDump, p, length, program, sizeof program, &number);
        CVxMidiProtocol::ReadDump(kVxMsgProgramDump, p, length, program, sizeof program, &number);
        CVxMidiProtocol::ReadDump(kVxMsgGlobalDump, p, length, global, sizeof global, &number);
        int32_t channel = 0;
        CVxMidiProtocol::IsFamilyMessage(p, length, &channel);
        tagVxParameterChange change{};
        CVxMidiProtocol::ReadParameterChange(p, length, &change);
        tagVxIdentityReply identity{};
        CVxMidiProtocol::ReadIdentityReply(p, length, &identity);
        CVxMidiProtocol::IsIdentityRequest(p, length, &channel);
        CVxMidiProtocol::IsSearchRequest(p, length, &channel);
        tagVxSearchReply search{};
        // The reply is passed on only once the reader has accepted the message.
        if (CVxMidiProtocol::ReadSearchReply(p, length, &search))
            CVxMidiProtocol::IsTargetDevice(search);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // A new port for each input keeps an unfinished message from leaking into the next run.
    CHfcMidi port(nullptr);
    CRecogniseAll listener;
    port.SetListener(&listener);
    // The remainder keeps the size within 1 to 64, never zero, so the loop advances: 63 gives 64,
    // 64 gives 1.
    const size_t packet = 1 + data[0] % 64;
    for (size_t i = 1; i < size; i += packet) {
        // The last packet may be shorter: 12 bytes in packets of 5 arrive as 5, 5 and 1.
        const size_t n = std::min(packet, size - i);
        port.ParseMidiIn(static_cast<int>(n), data + i);
    }
    // The listener is destroyed before the port, so it is detached first.
    port.SetListener(nullptr);
    return 0;
}
