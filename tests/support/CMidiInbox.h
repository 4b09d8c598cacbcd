// A listener that keeps every complete SysEx message a port delivers, with
// the port it came on, and every short message other than the timing clock,
// so that a test can wait for answers.
#pragma once

#include "framework/hfc/CHfcMidiListener.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class CMidiInbox : public CHfcMidiListener {
public:
    struct tagEntry {
        CHfcMidi* port;
        std::vector<uint8_t> bytes;
    };

    void OnHfcMidiInLongMessageReceived(CHfcMidi* port, CHfcMidiMessage& message) override;
    void OnHfcMidiInShortMessage(CHfcMidi* port, CHfcMidiMessage& message) override;

    // Waits until more than index messages have come; true and the message
    // at index, or false on time-out.
    bool WaitFor(size_t index, int32_t timeoutMs, tagEntry* entry = nullptr);
    // The same for the short messages other than the timing clock F8.
    bool WaitForShort(size_t index, int32_t timeoutMs, std::vector<uint8_t>* bytes = nullptr);
    size_t GetNonClockShortCount() const;
    std::vector<tagEntry> GetMessages() const;
    size_t GetCount() const;
    size_t GetShortCount() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<tagEntry> m_messages;
    std::vector<std::vector<uint8_t>> m_shortMessages;  // clocks left out
    size_t m_short = 0;
};
