/*
 * Starts and ends the parameter layer and offers short calls that read or write one program
 * parameter. A counter lets several users share the layer: the first start builds the tables and
 * takes the singleton references, and the matching last end releases them in reverse. Each access
 * call fetches the program accessor anew, turns an address pair into a common identifier where
 * needed, and passes the work on. A getter's 0 can thus be a real value or a missing accessor or
 * unknown pair.
 */
#include "data/params/ParamFunc.h"

#include "data/params/CVxGlobalAccessor.h"
#include "data/params/CVxIdConverter.h"
#include "data/params/CX8830FxParameterTable.h"
#include "data/params/CX8830ParameterTable.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "framework/ef/CX8830StringTable.h"
#include "framework/hfc/HfcUtility.h"

namespace {
CX8830ParameterTable* sg_pParameterTable = nullptr;
CX8830FxParameterTable* sg_pFxParameterTable = nullptr;
CVxIdConverter* sg_pIdConverter = nullptr;
// Only stored and handed out here; the end of the layer neither deletes nor clears it.
CVxHost* s_pHost = nullptr;
// Which singletons this layer holds a reference of, so that the end releases
// exactly those.
bool s_bStringTable = false;
bool s_bIdConverter = false;
bool s_bProgramAccessor = false;
bool s_bGlobalAccessor = false;
// Starts not yet matched by an end; the layer stands while this is above 0.
int32_t s_iInitCount = 0;

// The common identifier of an address pair, through the layer's converter.
bool PairToCommon(int32_t a, int32_t b, tagVxCommonParamId& common)
{
    // Without a converter, before the start or after the last end, every pair counts as unknown,
    // so the callers need no test of their own.
    return sg_pIdConverter && sg_pIdConverter->DeviceToCommon(DevId(a, b), common);
}
}  // namespace

// Name INITPROG; voice mode 0, timbre-2 channel 16, split key 72; long ribbon
// scale on; both timbres alike; vocoder off; both master effects off; tempo
// 120; arpeggiator off with eight steps on.
const uint8_t s_aiInitProgramData[kVxProgramRecordSize] = {
    0x49, 0x4E, 0x49, 0x54, 0x50, 0x52, 0x4F, 0x47, 0x08, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0x48, 0xFF,  // 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x40, 0x80, 0xFF, 0x05, 0x40, 0x40, 0x4C, 0x42, 0x00, 0xFF,  // 16
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x40, 0x7F, 0x00, 0x00, 0xFF, 0x00, 0x20, 0x7F, 0x00,  // 32
    0x40, 0x40, 0x40, 0x7F, 0x00, 0x40, 0x40, 0x40, 0x64, 0x00, 0x01, 0x00, 0x40, 0x40, 0x00, 0xFF,  // 48
    0x00, 0x40, 0x7F, 0x00, 0x40, 0xFF, 0x00, 0x40, 0x7F, 0x00, 0x40, 0xFF, 0x00, 0x40, 0x7F, 0x00,  // 64
    0x40, 0xFF, 0x02, 0x05, 0x00, 0x05, 0x02, 0x46, 0x00, 0x0D, 0x03, 0x00, 0x40, 0x04, 0x00, 0x40,  // 80
    0x03, 0x07, 0x40, 0x04, 0x07, 0x40, 0x04, 0x0B, 0x40, 0x0C, 0x07, 0x7F, 0x18, 0x40, 0x0E, 0x40,  // 96
    0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x40, 0x80, 0xFF, 0x05, 0x40, 0x40, 0x4C, 0x42, 0x00, 0xFF,  // 112
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x40, 0x7F, 0x00, 0x00, 0xFF, 0x00, 0x20, 0x7F, 0x00,  // 128
    0x40, 0x40, 0x40, 0x7F, 0x00, 0x40, 0x40, 0x40, 0x64, 0x00, 0x01, 0x00, 0x40, 0x40, 0x00, 0xFF,  // 144
    0x00, 0x40, 0x7F, 0x00, 0x40, 0xFF, 0x00, 0x40, 0x7F, 0x00, 0x40, 0xFF, 0x00, 0x40, 0x7F, 0x00,  // 160
    0x40, 0xFF, 0x02, 0x05, 0x00, 0x05, 0x02, 0x46, 0x00, 0x0D, 0x03, 0x00, 0x40, 0x04, 0x00, 0x40,  // 176
    0x03, 0x07, 0x40, 0x04, 0x07, 0x40, 0x04, 0x0B, 0x40, 0x0C, 0x07, 0x7F, 0x18, 0x40, 0x0E, 0x40,  // 192
    0x30, 0x64, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x40, 0x01, 0x7F, 0x7F, 0x7F, 0x01, 0x7F, 0x7F, 0x7F,  // 208
    0x01, 0x7F, 0x7F, 0x7F, 0x01, 0x7F, 0x7F, 0x7F, 0x01, 0x7F, 0x7F, 0x7F, 0x01, 0x7F, 0x7F, 0x7F,  // 224
    0x01, 0x7F, 0x7F, 0x7F, 0x01, 0x7F, 0x7F, 0x7F, 0x43, 0x00, 0x40, 0x14, 0x40, 0x1E, 0x00, 0x00,  // 240
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 256
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF,  // 272
    0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 288
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 304
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0x00,  // 320
    0x00, 0xFF, 0x20, 0x07, 0x50, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0xA0, 0x01, 0x43, 0x43, 0x00,  // 336
};

void ParamFuncInitialize()
{
    // The count rises even if a step below fails, so a second call does not retry it; that takes a
    // full end and a new start.
    if (s_iInitCount++ > 0)
        return;
    sg_pParameterTable = new CX8830ParameterTable();
    sg_pFxParameterTable = new CX8830FxParameterTable();
    // The flag notes that this layer took a reference. Testing the instance at the end instead
    // could drop a reference held by someone else.
    s_bStringTable = CEfStringTableSingleton<CX8830StringTable>::CreateInstance() != nullptr;
    sg_pIdConverter = VxCreateIdConverter();
    s_bIdConverter = sg_pIdConverter != nullptr;
    s_bProgramAccessor = VxCreateProgramAccessor() != nullptr;
    s_bGlobalAccessor = VxCreateGlobalAccessor() != nullptr;
}

void ParamFuncUninitialize()
{
    // With two starts the first end brings the count from 2 to 1 and returns, the second reaches 0
    // and goes on, and a third stops at the first test without making the count negative.
    if (s_iInitCount <= 0 || --s_iInitCount > 0)
        return;
    // Reverse order of the start, so each part goes before the ones that were there when it was
    // created.
    if (s_bGlobalAccessor)
        VxDestroyGlobalAccessor();
    if (s_bProgramAccessor)
        VxDestroyProgramAccessor();
    if (s_bIdConverter)
        VxDestroyIdConverter();
    if (s_bStringTable)
        CEfStringTableSingleton<CX8830StringTable>::DestroyInstance();
    // Cleared so that a later start and end release just the references taken in that round.
    s_bGlobalAccessor = s_bProgramAccessor = s_bIdConverter = s_bStringTable = false;
    // PairToCommon and GetParameterDescriptor test these pointers, so they must not be left
    // pointing at released objects.
    sg_pIdConverter = nullptr;
    delete sg_pFxParameterTable;
    sg_pFxParameterTable = nullptr;
    delete sg_pParameterTable;
    sg_pParameterTable = nullptr;
}

void VxSetHost(CVxHost* pHost)
{
    // The casts keep the low 32 bits to suit the %08x format; in a 64-bit build the log shows only
    // part of each address.
    HfcDebugPrintf("VxSetHost %08x -> %08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(s_pHost)),
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(pHost)));
    s_pHost = pHost;
}

CVxHost* VxGetHost()
{
    return s_pHost;
}

// Takes the identifier's parts directly, so unlike the pair form it does not depend on the
// converter.
int32_t GetProgramParameter(CVxProgramData* program, uint32_t group, uint32_t index, uint32_t sub)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    if (!acc)
        return 0;
    tagVxCommonParamId id;
    return acc->GetParameter(program, *ComId(&id, group, index, sub));
}

int32_t SetProgramParameter(CVxProgramData* program, uint32_t group, uint32_t index, uint32_t sub, int32_t value)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    if (!acc)
        return 0;
    tagVxCommonParamId id;
    // The accessor may clip the value, so 1 does not promise that exactly this number was stored;
    // read the parameter back to learn the result.
    acc->SetParameter(program, *ComId(&id, group, index, sub), value);
    return 1;
}

int32_t GetProgramParameter(CVxProgramData* program, int32_t a, int32_t b)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    tagVxCommonParamId id;
    // The identifier is unset until the conversion succeeds, so both tests must pass before it is
    // used.
    if (!acc || !PairToCommon(a, b, id))
        return 0;
    return acc->GetParameter(program, id);
}

int32_t SetProgramParameter(CVxProgramData* program, int32_t a, int32_t b, int32_t value)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    tagVxCommonParamId id;
    if (!acc || !PairToCommon(a, b, id))
        return 0;
    acc->SetParameter(program, id, value);
    return 1;
}

int32_t GetProgramParameterDirect(CVxProgramData* program, int32_t a, int32_t b)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    tagVxCommonParamId id;
    if (!acc || !PairToCommon(a, b, id))
        return 0;
    return acc->GetParameterDirect(program, id);
}

int32_t SetProgramParameterDirect(CVxProgramData* program, int32_t a, int32_t b, int32_t value)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    tagVxCommonParamId id;
    if (!acc || !PairToCommon(a, b, id))
        return 0;
    // Nothing on this path brings the value into range or updates what depends on it, so the
    // caller has to pass a value that fits the field.
    acc->SetParameterDirect(program, id, value);
    return 1;
}

// Needs the table and the converter but no accessor. The last ParamFuncUninitialize deletes the
// table, so do not keep the row beyond it.
const tagVxParameterDescriptor* GetParameterDescriptor(int32_t a, int32_t b)
{
    tagVxCommonParamId id;
    if (!sg_pParameterTable || !PairToCommon(a, b, id))
        return nullptr;
    return sg_pParameterTable->GetDescriptor(id);
}
