#pragma once
// One MIDI message as a value: its bytes, their count and a 64-bit time
// stamp. Also carries the meta events of a standard MIDI file
// (FF type length data).

#include <cstdint>
#include <vector>

class CHfcMidiMessage {
public:
    // Selects the meta-event constructor (a plain (type, data, length) form
    // would catch a three-byte message whose second byte is a literal 0).
    struct MetaEvent {};

    CHfcMidiMessage() = default;
    CHfcMidiMessage(unsigned char status, unsigned char data1, unsigned char data2);
    CHfcMidiMessage(unsigned char status, unsigned char data1);
    explicit CHfcMidiMessage(unsigned char status);
    CHfcMidiMessage(const unsigned char* bytes, uint32_t size);
    // FF, type & 7F, length, then the data; at most 255 data bytes are kept,
    // so that the length byte always tells the truth.
    CHfcMidiMessage(MetaEvent, unsigned char type, const unsigned char* data, uint32_t length);
    virtual ~CHfcMidiMessage() = default;

    CHfcMidiMessage(const CHfcMidiMessage&) = default;
    CHfcMidiMessage& operator=(const CHfcMidiMessage&) = default;
    CHfcMidiMessage(CHfcMidiMessage&&) = default;
    CHfcMidiMessage& operator=(CHfcMidiMessage&&) = default;

    uint32_t GetSize() const { return static_cast<uint32_t>(m_aBytes.size()); }
    const unsigned char* GetData() const { return m_aBytes.empty() ? nullptr : m_aBytes.data(); }
    uint64_t GetTimeStamp() const { return m_uTimeStamp; }
    void SetTimeStamp(uint64_t stamp) { m_uTimeStamp = stamp; }

    bool IsMetaEvent() const { return m_aBytes.size() >= 3 && m_aBytes[0] == 0xFF; }

    // Each of these gives 0 / false for an empty message or a meta event.
    unsigned char GetStatusByte() const;
    unsigned char GetParam1() const;
    unsigned char GetParam2() const;
    int GetChannel() const;
    void SetChannel(int channel);
    bool IsNote() const;
    bool IsNoteOn() const;
    bool IsNoteOff() const;
    bool IsControlChange() const;
    bool IsProgramChange() const;
    bool IsPitchBend() const;
    bool IsSysEx() const;
    bool IsClock() const;

    int GetMetaEventType() const;                   // -1 when not a meta event
    int GetMetaEventSize() const;                   // 0 when not a meta event
    const unsigned char* GetMetaEventData() const;  // null when there is none
    // Copies the meta text into buffer, cut to size - 1 and terminated.
    // False (buffer untouched) when not a meta event or size is 0.
    bool GetMetaEventString(char* buffer, int size) const;

    // Pointer to byte i; null when i is outside the message.
    unsigned char* operator[](uint32_t i);
    const unsigned char* operator[](uint32_t i) const;

private:
    bool IsPlain() const { return !m_aBytes.empty() && !IsMetaEvent(); }
    bool HasChannel() const;

    std::vector<unsigned char> m_aBytes;
    uint64_t m_uTimeStamp = 0;
};
