// The chunk a program or global data object saves, as bytes: what the
// tests of the data classes compare with hand-built or earlier chunks.
#pragma once

#include <cstdint>
#include <vector>

class CVxData;

// SaveChunk into memory; the test fails when SaveChunk returns false.
std::vector<uint8_t> SavedChunk(CVxData& data);
