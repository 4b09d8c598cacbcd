// Messages whose last piece arrives in a packet of its own (on JACK: an
// event of its own), in the shapes an input must hand on the moment that
// piece is in: a last SysEx piece that begins with a real-time byte, and an
// unterminated SysEx followed by another message. Shared by the loopback and
// the JACK tests, so that both run the same rows the same way.
#pragma once

#include "tests/support/CMidiInbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

struct tagMidiPieceCase {
    const char* name;
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> sysEx;         // the SysEx that must arrive, or empty
    std::vector<uint8_t> shortMessage;  // the short message (not a clock) that must arrive, or empty
};

inline const std::vector<tagMidiPieceCase>& MidiPieceCases()
{
    static const std::vector<tagMidiPieceCase> cases = {
        {"the last piece begins with a clock",
         {{0xF0, 0x42, 0x30, 0x11}, {0xF8, 0x22, 0x33, 0xF7}},
         {0xF0, 0x42, 0x30, 0x11, 0x22, 0x33, 0xF7},
         {}},
        {"three pieces, the last a clock and F7",
         {{0xF0, 0x42, 0x11}, {0x22, 0x33}, {0xF8, 0xF7}},
         {0xF0, 0x42, 0x11, 0x22, 0x33, 0xF7},
         {}},
        {"a clock alone between the pieces", {{0xF0, 0x42}, {0xF8}, {0x11, 0xF7}}, {0xF0, 0x42, 0x11, 0xF7}, {}},
        {"an unterminated SysEx, then a note-on", {{0xF0, 0x01, 0x02}, {0x90, 0x3C, 0x64}}, {}, {0x90, 0x3C, 0x64}},
        {"an unterminated SysEx, then a program change", {{0xF0, 0x01, 0x02, 0x03}, {0xC0, 0x05}}, {}, {0xC0, 0x05}},
    };
    return cases;
}

// Runs every case: send hands its packets to the far end (false: it could
// not), and nothing follows them, so the message must come from them alone
// within timeoutMs.
inline void RunMidiPieceCases(CMidiInbox& inbox, int32_t timeoutMs,
                              const std::function<bool(const std::vector<std::vector<uint8_t>>&)>& send)
{
    for (const tagMidiPieceCase& c : MidiPieceCases()) {
        SCOPED_TRACE(c.name);
        const size_t longBefore = inbox.GetCount();
        const size_t shortBefore = inbox.GetNonClockShortCount();
        ASSERT_TRUE(send(c.packets));
        if (!c.sysEx.empty()) {
            CMidiInbox::tagEntry e;
            ASSERT_TRUE(inbox.WaitFor(longBefore, timeoutMs, &e));
            EXPECT_EQ(e.bytes, c.sysEx);
        }
        if (!c.shortMessage.empty()) {
            std::vector<uint8_t> got;
            ASSERT_TRUE(inbox.WaitForShort(shortBefore, timeoutMs, &got));
            EXPECT_EQ(got, c.shortMessage);
        }
    }
}
