#pragma once
// MD5 message digests (RFC 1321) of byte buffers.

#include <cstdint>

// The MD5 of length bytes into the 16-byte digest. start, when not null,
// holds four 32-bit words (A, B, C, D, little-endian) that replace the
// standard initial state.
void HfcMd5Calc(const unsigned char* data, uint32_t length, unsigned char* digest, const unsigned char* start);
// The MD5 of the text's characters (without the terminator).
void HfcMd5CalcFromCString(const char* text, unsigned char* digest, const unsigned char* start);
// 32 lower-case hexadecimal digits and a NUL into text, a buffer of size
// bytes (33 for the whole digest; a smaller one gets what fits, terminated).
void HfcMd5ToCString(const unsigned char* digest, char* text, int32_t size);
