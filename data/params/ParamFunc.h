// Start and end of the parameter layer (descriptor tables, value-name string
// table, identifier converter, program and global accessors), the initial
// program record, and short ways to read and write one program parameter.
#pragma once

#include "data/params/CVxParameterTable.h"
#include "data/params/X8830ProgramDirect.h"

#include <cstdint>

class CVxHost;
class CVxProgramData;

// Builds, in this order, the program table, the master-effect table, the
// string table, the identifier converter, the program accessor and the
// global accessor; a step that fails leaves only its own singleton null.
// Counted: only the first of several calls builds, and only the matching
// last ParamFuncUninitialize takes the layer down.
void ParamFuncInitialize();
// Global accessor, program accessor, converter, string table, master-effect
// table, program table. Without a matching ParamFuncInitialize it does nothing.
void ParamFuncUninitialize();

// Host of an embedding application; this program keeps none.
void VxSetHost(CVxHost* pHost);
CVxHost* VxGetHost();

// One parameter of a program through the program accessor (clipped, with
// its side effects). 0 without an accessor; the setters return 1 when the
// value was handed to the accessor.
int32_t GetProgramParameter(CVxProgramData* program, uint32_t group, uint32_t index, uint32_t sub);
int32_t SetProgramParameter(CVxProgramData* program, uint32_t group, uint32_t index, uint32_t sub, int32_t value);

// The same by the instrument's address pair; 0 as well when the pair is
// unknown.
int32_t GetProgramParameter(CVxProgramData* program, int32_t a, int32_t b);
int32_t SetProgramParameter(CVxProgramData* program, int32_t a, int32_t b, int32_t value);
// Raw field access by address pair: no clipping, no side effects.
int32_t GetProgramParameterDirect(CVxProgramData* program, int32_t a, int32_t b);
int32_t SetProgramParameterDirect(CVxProgramData* program, int32_t a, int32_t b, int32_t value);

// The program table's row for an address pair; null when the pair is
// unknown or the layer is not started.
const tagVxParameterDescriptor* GetParameterDescriptor(int32_t a, int32_t b);

// The record of an initialised program ("INITPROG"); programs are cleared to it.
extern const uint8_t s_aiInitProgramData[kVxProgramRecordSize];
