// The SysEx inbox of the MIDI tests (CMidiInbox.h).
#include "tests/support/CMidiInbox.h"

#include "framework/hfc/CHfcMidiMessage.h"

#include <chrono>

// Copies incoming MIDI messages into two lists under one mutex and wakes the tests that wait for
// them. The bytes are copied during the callback, so an entry does not depend on the message
// object afterwards. A waiting test names a position in a list, counted from the last Clear, and
// gets a copy of what is there.
void CMidiInbox::OnHfcMidiInLongMessageReceived(CHfcMidi* port, CHfcMidiMessage& message)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const uint8_t* p = message.GetData();
        m_messages.push_back(
            {port, p != nullptr ? std::vector<uint8_t>(p, p + message.GetSize()) : std::vector<uint8_t>()});
    }
    // Told after the lock is released, so a woken waiter can take the mutex at once. All are woken
    // because waiters for either list and any index share this condition.
    m_cond.notify_all();
}

void CMidiInbox::OnHfcMidiInShortMessage(CHfcMidi*, CHfcMidiMessage& message)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counts clocks too, so GetShortCount can exceed GetNonClockShortCount.
        ++m_short;
        const uint8_t* p = message.GetData();
        if (p != nullptr && message.GetSize() > 0 && !message.IsClock())
            m_shortMessages.emplace_back(p, p + message.GetSize());
    }
    m_cond.notify_all();
}

bool CMidiInbox::WaitFor(size_t index, int32_t timeoutMs, tagEntry* entry)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition is tested before sleeping and after each wake-up, so a message already here
    // returns at once and a wake-up for another one goes on waiting. Index 0 waits for the first
    // message.
    if (!m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_messages.size() > index; }))
        return false;
    if (entry != nullptr)
        *entry = m_messages[index];
    return true;
}

bool CMidiInbox::WaitForShort(size_t index, int32_t timeoutMs, std::vector<uint8_t>* bytes)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_shortMessages.size() > index; }))
        return false;
    if (bytes != nullptr)
        *bytes = m_shortMessages[index];
    return true;
}

size_t CMidiInbox::GetNonClockShortCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shortMessages.size();
}

std::vector<CMidiInbox::tagEntry> CMidiInbox::GetMessages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

size_t CMidiInbox::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages.size();
}

size_t CMidiInbox::GetShortCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_short;
}

void CMidiInbox::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.clear();
    m_shortMessages.clear();
    m_short = 0;
}
