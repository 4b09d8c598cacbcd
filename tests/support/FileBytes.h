// Whole files as bytes, for the tests that build files by hand and compare
// what was written, or take them from the fuzz corpus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Empty when the file cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Replaces the file's content.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// A file of the fuzz targets' corpus (tests/fuzz/corpus/<name>).
std::string Corpus(const char* name);
