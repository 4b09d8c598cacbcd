// Whole files as bytes, for the tests that build files by hand and compare
// what was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Empty when the file cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Replaces the file's content.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
