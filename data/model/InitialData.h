#pragma once
// The initial program and the initial global data: one object of each,
// cleared to the initial records, that code compares with and copies from.
// Started after the parameter layer (ParamFuncInitialize), since clearing a
// program reads it.

class CGlobal;
class CProgram;

// The initial program (versions 1, 3, 0, keeping its backup) and the
// initial global data, each cleared. Counted: only the first of several
// calls builds, and only the matching last StructUninitialize deletes them.
void StructInitialize();
void StructUninitialize();
// Null outside StructInitialize .. StructUninitialize.
CProgram* VxGetInitProgram();
CGlobal* VxGetInitGlobal();
