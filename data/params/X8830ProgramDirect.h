// Raw access to one parameter of a 352-byte program record by identifier:
// picks the group's block, handles the 16-bit fields and the placeholder
// rule. The direct forms do not clip (except the 16-bit fields, which clip in
// both directions); the program accessor adds limits and side effects on top
// and calls these for every plain field access.
#pragma once

#include "data/params/CVxParameterTable.h"
#include "data/params/X8830Record.h"

#include <cstdint>

// Byte offset in the record of the block that the identifier's group (and, for
// the per-timbre groups 1, 2 and 4, its timbre) addresses. False for groups
// without a block (3, 9 and above) and for a timbre other than 0 or 1.
bool X8830GetProgramBlockBase(const tagVxCommonParamId& id, int32_t* pBase);

// 0 for a null record, an unknown or placeholder row, a group without a block
// or a timbre other than 0 or 1.
int32_t X8830GetProgramParameterDirect(const uint8_t* pRecord /*352 bytes*/, const tagVxCommonParamId& id);

// Writes nothing in the cases where the read gives 0. Only the row's own bits
// change.
void X8830SetProgramParameterDirect(uint8_t* pRecord /*352 bytes*/, const tagVxCommonParamId& id, int32_t value);
