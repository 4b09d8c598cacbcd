// Byte builders for the hand-built files, chunks and records of the tests:
// little-endian numbers and zero-padded texts appended to a byte string,
// numbers overwritten and read at a place, and records of deterministic
// junk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

void Append(std::vector<uint8_t>& b, const void* data, size_t n);
// The low 16 or 32 bits of v, little-endian.
void Append16(std::vector<uint8_t>& b, int64_t v);
void Append32(std::vector<uint8_t>& b, int64_t v);
void AppendFill(std::vector<uint8_t>& b, uint8_t value, size_t n);
// Exactly size bytes: the text's characters, then zero bytes (cut when the
// text is longer).
void AppendText(std::vector<uint8_t>& b, const char* text, size_t size);
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts);

// Overwrite bytes already built; a place outside them fails the test (and
// lets the compiler see that every write stays inside).
void Put16(std::vector<uint8_t>& b, size_t at, int64_t v);
void Put32(std::vector<uint8_t>& b, size_t at, int64_t v);
// The signed 16- or 32-bit number at a place.
int32_t Get16(const std::vector<uint8_t>& b, size_t at);
int32_t Get32(const std::vector<uint8_t>& b, size_t at);

// size bytes of deterministic junk (xorshift from the seed), so that the
// bits next to a field are never all zero. A heap block of exactly the
// record's size, so that the sanitizer build catches any access past its
// end.
std::vector<uint8_t> PatternBytes(size_t size, uint32_t seed);
