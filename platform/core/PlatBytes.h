// Numbers laid out in bytes: the four-character codes of commands, event
// classes and file types ('quit', '883A': the first character in the high
// byte), and the little-endian 16- and 32-bit words of our files, drags,
// clipboard blocks and checksums. One home for each rule, so that every
// reader and writer agrees on the order.
//
// The word functions read and write exactly two or four bytes at p; the
// caller has checked that they are there. Signed values are the caller's
// cast of the unsigned word (two's complement).
//
// Threads: any; no state. Qt-free on purpose: every layer includes this.
#pragma once
#include <cstdint>

constexpr uint32_t PlatFourCC(const char (&s)[5])
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[3]));
}

// The word functions are always inlined: a few instructions each, in the
// loops of checksums and packing, where the sanitizer build would otherwise
// call one out-of-line copy of them, with its checks counted by the fuzzers'
// coverage, for every word.
[[gnu::always_inline]] constexpr uint16_t PlatGetLe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

[[gnu::always_inline]] constexpr uint32_t PlatGetLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

[[gnu::always_inline]] inline void PlatPutLe16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

[[gnu::always_inline]] inline void PlatPutLe32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}
