// A data object's saved chunk as bytes (SavedChunk.h).
#include "tests/support/SavedChunk.h"

#include <gtest/gtest.h>

#include "data/params/CVxData.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"

// Runs SaveChunk into a memory stream and copies the bytes out before the stream goes; a false
// return fails the test without stopping it.
std::vector<uint8_t> SavedChunk(CVxData& data)
{
    CHfcMemoryOutputStream out(0, 256);
    EXPECT_TRUE(data.SaveChunk(out));
    const uint8_t* p = reinterpret_cast<const uint8_t*>(out.GetData());
    return std::vector<uint8_t>(p, p + out.GetDataSize());
}
