/*
 * Builds messages as plain byte vectors and answers questions about them from those bytes alone.
 * The channel and type tests go through IsPlain, so an empty message or a meta event reads as
 * status 0 and matches none of them. A lone FF still counts as plain; from three bytes up, a
 * leading FF makes it a meta event.
 */
#include "framework/hfc/CHfcMidiMessage.h"

#include <algorithm>
#include <cstring>

CHfcMidiMessage::CHfcMidiMessage(unsigned char status, unsigned char data1, unsigned char data2)
    : m_aBytes{status, data1, data2}
{
}

CHfcMidiMessage::CHfcMidiMessage(unsigned char status, unsigned char data1) : m_aBytes{status, data1} {}

CHfcMidiMessage::CHfcMidiMessage(unsigned char status) : m_aBytes{status} {}

CHfcMidiMessage::CHfcMidiMessage(const unsigned char* bytes, uint32_t size)
{
    // A null pointer or a zero size leaves the message empty, and GetData then gives null.
    if (bytes && size)
        m_aBytes.assign(bytes, bytes + size);
}

CHfcMidiMessage::CHfcMidiMessage(MetaEvent, unsigned char type, const unsigned char* data, uint32_t length)
{
    // Null data counts as no data, so the length byte agrees with what is stored.
    if (!data)
        length = 0;
    length = std::min<uint32_t>(length, 255);
    m_aBytes.reserve(3 + length);
    m_aBytes.push_back(0xFF);
    m_aBytes.push_back(type & 0x7F);
    m_aBytes.push_back(static_cast<unsigned char>(length));
    m_aBytes.insert(m_aBytes.end(), data, data + length);
}

unsigned char CHfcMidiMessage::GetStatusByte() const
{
    return IsPlain() ? m_aBytes[0] : 0;
}

unsigned char CHfcMidiMessage::GetParam1() const
{
    return IsPlain() && m_aBytes.size() >= 2 ? m_aBytes[1] : 0;
}

unsigned char CHfcMidiMessage::GetParam2() const
{
    return IsPlain() && m_aBytes.size() >= 3 ? m_aBytes[2] : 0;
}

// System messages, F0 and up, use the low four bits as part of their type, so they must not be
// read or changed as a channel.
bool CHfcMidiMessage::HasChannel() const
{
    return IsPlain() && m_aBytes[0] >= 0x80 && m_aBytes[0] <= 0xEF;
}

int CHfcMidiMessage::GetChannel() const
{
    return HasChannel() ? (m_aBytes[0] & 0x0F) : 0;
}

void CHfcMidiMessage::SetChannel(int channel)
{
    // Only the low four bits of channel count: 0x93 set to channel 5 becomes 0x95, and channel 16
    // wraps to 0.
    if (HasChannel())
        m_aBytes[0] = static_cast<unsigned char>((m_aBytes[0] & 0xF0) | (channel & 0x0F));
}

bool CHfcMidiMessage::IsNote() const
{
    const unsigned char s = GetStatusByte() & 0xF0;
    return s == 0x80 || s == 0x90;
}

bool CHfcMidiMessage::IsNoteOn() const
{
    // Goes by the status alone: a note on with velocity 0 also gives true here.
    return (GetStatusByte() & 0xF0) == 0x90;
}
bool CHfcMidiMessage::IsNoteOff() const
{
    return (GetStatusByte() & 0xF0) == 0x80;
}
bool CHfcMidiMessage::IsControlChange() const
{
    return (GetStatusByte() & 0xF0) == 0xB0;
}
bool CHfcMidiMessage::IsProgramChange() const
{
    return (GetStatusByte() & 0xF0) == 0xC0;
}
bool CHfcMidiMessage::IsPitchBend() const
{
    return (GetStatusByte() & 0xF0) == 0xE0;
}
bool CHfcMidiMessage::IsSysEx() const
{
    return GetStatusByte() == 0xF0;
}
bool CHfcMidiMessage::IsClock() const
{
    return GetStatusByte() == 0xF8;
}

int CHfcMidiMessage::GetMetaEventType() const
{
    return IsMetaEvent() ? m_aBytes[1] : -1;
}

int CHfcMidiMessage::GetMetaEventSize() const
{
    return IsMetaEvent() ? m_aBytes[2] : 0;
}

const unsigned char* CHfcMidiMessage::GetMetaEventData() const
{
    // The length byte of a copied-in array may claim more than it holds.
    if (!IsMetaEvent() || m_aBytes[2] == 0 || m_aBytes.size() < 4)
        return nullptr;
    return &m_aBytes[3];
}

bool CHfcMidiMessage::GetMetaEventString(char* buffer, int size) const
{
    if (!IsMetaEvent() || !buffer || size <= 0)
        return false;
    // IsMetaEvent requires three bytes, so the subtraction cannot wrap. FF 03 0A followed by two
    // bytes claims 10 but yields n = 2.
    size_t n = std::min<size_t>(m_aBytes[2], m_aBytes.size() - 3);
    n = std::min<size_t>(n, static_cast<size_t>(size - 1));
    if (n)
        std::memcpy(buffer, &m_aBytes[3], n);
    buffer[n] = '\0';
    return true;
}

unsigned char* CHfcMidiMessage::operator[](uint32_t i)
{
    // The pointer leads into the message's own storage and is stale once the message is assigned
    // to or destroyed.
    return i < m_aBytes.size() ? &m_aBytes[i] : nullptr;
}

const unsigned char* CHfcMidiMessage::operator[](uint32_t i) const
{
    return i < m_aBytes.size() ? &m_aBytes[i] : nullptr;
}
