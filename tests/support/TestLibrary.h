// A library as a library window holds it, for the tests of libraries,
// files and blocks.
#pragma once

class CBankList;

// Empties a library and gives it the two banks of a library window, the
// programs and the global data cleared.
void NewLibrary(CBankList& library);
