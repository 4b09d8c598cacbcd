/*
 * Moves whole files between disk and byte vectors, and builds corpus paths under a root from the
 * environment.
 */
#include "tests/support/FileBytes.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Streambuf iterators take each byte raw, whitespace included, where istream_iterator would
    // skip it.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string Corpus(const char* name)
{
    const char* root = std::getenv("TL2_TEST_SOURCE_DIR");
    // With the variable unset, "a" gives "./fuzz/corpus/a", relative to the working directory.
    return std::string(root != nullptr ? root : ".") + "/fuzz/corpus/" + name;
}
