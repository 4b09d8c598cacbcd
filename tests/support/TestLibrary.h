// A library as a library window holds it, for the tests of libraries,
// files and blocks.
#pragma once

#include <string>

class CBankList;

// Empties a library and gives it the two banks of a library window, the
// programs and the global data cleared.
void NewLibrary(CBankList& library);

// A new library saved at path as the editor saves it, its first program
// named (when given). False when it could not be written.
bool SaveTestLibrary(const std::string& path, const char* firstProgramName = nullptr);
