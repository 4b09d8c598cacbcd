// The start and end of the parameter layer and the initial data: the
// initial program and global records byte for byte and decoded, the
// singletons' lifetimes, the functions without the layer, and one parameter
// by address pair.
#include "data/params/ParamFunc.h"

#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/InitialData.h"
#include "data/params/CVxGlobalAccessor.h"
#include "data/params/CVxIdConverter.h"
#include "data/params/CVxProgramAccessor.h"
#include "data/params/CX8830GlobalAccessor.h"
#include "data/params/CX8830GlobalData.h"
#include "data/params/CX8830GlobalParameterTable.h"
#include "data/params/CX8830ParameterTable.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/CX8830ProgramData.h"
#include "data/params/X8830GlobalDirect.h"
#include "data/params/X8830ProgramDirect.h"
#include "framework/ef/CEfStringTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The records as the instrument's documentation lists them, 16 bytes a line.
// clang-format off
const char* const kInitProgramHex[] = {
        "49 4E 49 54 50 52 4F 47 08 FF FF FF 00 10 48 FF",
        "00 00 00 00 00 0A 40 80 FF 05 40 40 4C 42 00 FF",
        "00 00 00 00 00 00 40 40 7F 00 00 FF 00 20 7F 00",
        "40 40 40 7F 00 40 40 40 64 00 01 00 40 40 00 FF",
        "00 40 7F 00 40 FF 00 40 7F 00 40 FF 00 40 7F 00",
        "40 FF 02 05 00 05 02 46 00 0D 03 00 40 04 00 40",
        "03 07 40 04 07 40 04 0B 40 0C 07 7F 18 40 0E 40",
        "00 00 00 00 00 0A 40 80 FF 05 40 40 4C 42 00 FF",
        "00 00 00 00 00 00 40 40 7F 00 00 FF 00 20 7F 00",
        "40 40 40 7F 00 40 40 40 64 00 01 00 40 40 00 FF",
        "00 40 7F 00 40 FF 00 40 7F 00 40 FF 00 40 7F 00",
        "40 FF 02 05 00 05 02 46 00 0D 03 00 40 04 00 40",
        "03 07 40 04 07 40 04 0B 40 0C 07 7F 18 40 0E 40",
        "30 64 00 00 00 7F 00 40 01 7F 7F 7F 01 7F 7F 7F",
        "01 7F 7F 7F 01 7F 7F 7F 01 7F 7F 7F 01 7F 7F 7F",
        "01 7F 7F 7F 01 7F 7F 7F 43 00 40 14 40 1E 00 00",
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 FF",
        "00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "00 00 00 00 00 00 80 FF 00 02 00 00 00 00 00 00",
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 78 00",
        "00 FF 20 07 50 40 FF FF FF FF 01 A0 01 43 43 00",
};
// clang-format on

// clang-format off
const char* const kInitGlobalHex[] = {
        "00 00 04 03 00 80 12 04 01 39 00 00 00 00 00 00",
        "00 00 00 00 00 00 00 00 00 00 00 00 10 64 00 00",
        "05 03 08 09 0F 11 12 13 14 15 17 18 19 1A 1B 4A",
        "47 4F 1C 1D 1E 44 45 52 07 0A 53 55 56 57 58 49",
        "4B 46 48 59 5A 66 4C 67 68 69 6A 6B 70 6C 6D 6E",
        "73 0C 74 0D FF FF FF FF FF FF FF FF FF FF FF FF",
        "00 00 00 01 00 28 41 5A 73 82 91 AF 00 00 00 00",
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "00 00 00 00",
};
// clang-format on

template <size_t N>
std::vector<uint8_t> FromHex(const char* const (&lines)[N])
{
    // strtoul skips the blank, reads one hex number and moves end past it, so "49 4E" gives 0x49
    // and then 0x4E. When no digits are left, end stays at p and the line is done. A token that is
    // not hex would end its line early in the same silent way, which is why the callers check the
    // byte count first.
    std::vector<uint8_t> out;
    for (const char* line : lines) {
        const char* p = line;
        char* end = nullptr;
        for (unsigned long v = std::strtoul(p, &end, 16); end != p; v = std::strtoul(p, &end, 16)) {
            out.push_back(static_cast<uint8_t>(v));
            p = end;
        }
    }
    return out;
}

// Row index of the one supported row of a program group with this name.
uint32_t ProgRow(uint32_t group, const char* name)
{
    // Looking rows up by name keeps the expectations independent of row numbers. The whole group
    // is scanned instead of stopping at the first hit, so that a second supported row with the
    // same name is reported. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value; without a match the caller gets -1 as unsigned, 0xFFFFFFFF, after the
    // failure is recorded.
    const CX8830ParameterTable table;
    int found = -1;
    for (int32_t i = 0; i < table.GetNumDescriptorsInGroup(group); ++i) {
        tagVxCommonParamId id{group, static_cast<uint32_t>(i), 0};
        const tagVxParameterDescriptor* d = table.GetDescriptor(id);
        // Rows without support are passed over, so a placeholder that shares a name with a real
        // row does not count as a duplicate.
        if (d->bSupported && std::strcmp(d->pszName, name) == 0) {
            EXPECT_EQ(-1, found) << name << " is not unique";
            found = i;
        }
    }
    EXPECT_NE(-1, found) << name;
    return static_cast<uint32_t>(found);
}

// Parameter layer up for one test, down afterwards.
class ParamLayer : public ::testing::Test {
protected:
    // gtest runs TearDown even after a failed ASSERT in the test body, so each start is paired
    // with an end. The lifecycle tests depend on that: they demand null singletons when they
    // begin.
    void SetUp() override { ParamFuncInitialize(); }
    void TearDown() override { ParamFuncUninitialize(); }
};

}  // namespace

TEST(InitialData, ProgramRecordByteForByte)
{
    const std::vector<uint8_t> want = FromHex(kInitProgramHex);
    // 22 lines of 16 bytes make 352. A typing slip in the listing shows up here as a wrong size,
    // before it can look like a difference in the record itself.
    ASSERT_EQ(352u, want.size());
    EXPECT_EQ(want, std::vector<uint8_t>(s_aiInitProgramData, s_aiInitProgramData + 352));
}

TEST(InitialData, GlobalRecordByteForByte)
{
    const std::vector<uint8_t> want = FromHex(kInitGlobalHex);
    // Ten lines of 16 bytes and one of 4 make 164.
    ASSERT_EQ(164u, want.size());
    EXPECT_EQ(want,
              std::vector<uint8_t>(CX8830GlobalData::sm_mInitGlobalData, CX8830GlobalData::sm_mInitGlobalData + 164));
    // A newly constructed global object must already hold the initial record; nothing is copied
    // into it here.
    CX8830GlobalData fresh;
    EXPECT_EQ(want, std::vector<uint8_t>(fresh.GetDataPtr(), fresh.GetDataPtr() + 164));
}

// What the initial program means, parameter by parameter, in both timbres.
TEST(InitialData, ProgramDecodes)
{
    // The direct read takes a bare byte pointer and needs neither an accessor nor the parameter
    // layer. Values can be followed by hand in the listing: "Split Key" 72 is 0x48 at byte 14,
    // "OSC 1 Level" 127 is 0x7F at byte 40 (timbre block at 16, offset 24), and "BPM" 120 is 0x78
    // 0x00 at bytes 334 and 335, low byte first.
    const uint8_t* r = s_aiInitProgramData;
    EXPECT_EQ(std::string("INITPROG"), std::string(reinterpret_cast<const char*>(r), 8));
    struct Expect {
        uint32_t group;
        const char* name;
        int32_t value;
    };
    // clang-format off
    const Expect expects[] = {
        {0, "Voice Mode", 0}, {0, "Octave", 0}, {0, "Scale", 0}, {0, "Scale Key", 0},
        {0, "Timbre 2 MIDI Ch", 16}, {0, "Split Key", 72}, {0, "Long Ribbon Scale SW", 1},
        {0, "Long Ribbon Scale Type", 1}, {0, "Long Ribbon Scale Range", 3}, {0, "Long Ribbon (Pitch) Range", 3},
        {0, "Short Ribbon (Modulation) Assign", 1},
        {1, "Unison SW", 0}, {1, "Unison Detune", 10}, {1, "Unison Spread", 64}, {1, "Bend Range", 2},
        {2, "Voice Assign", 2}, {2, "Analog Tuning", 5}, {2, "OSC 1 Wave", 0}, {2, "OSC 1 Level", 127},
        {2, "OSC 2 Level", 0}, {2, "Filter Routing", 0}, {2, "Filter 1 Balance", 32}, {2, "Filter 1 Cutoff", 127},
        {2, "Level", 100}, {2, "Drive/WS Type", 1}, {2, "Pan", 64},
        {5, "Vocoder SW", 0}, {5, "Gate Sens", 100}, {5, "Timbre 1 Level", 127}, {5, "Vocoder Level", 64},
        {5, "Resonance", 20}, {5, "E.F.Sens", 30},
        {6, "FX 1 Type", 0}, {6, "FX 2 Type", 0},
        {7, "BPM", 120}, {7, "Arpeggiator SW", 0},
        {8, "Resolution", 2}, {8, "Last Step", 7}, {8, "GateTime", 80},
    };
    // clang-format on
    for (const Expect& e : expects)
        for (uint32_t sub = 0; sub < ((e.group >= 1 && e.group <= 4) ? 2u : 1u); ++sub) {
            // Groups 1 to 4 exist once per timbre and are read with sub 0 and 1; the other groups
            // have just sub 0. One expected value serves both timbres because their blocks hold
            // the same bytes.
            tagVxCommonParamId id{e.group, ProgRow(e.group, e.name), sub};
            EXPECT_EQ(e.value, X8830GetProgramParameterDirect(r, id)) << e.name << " timbre " << sub;
        }
    for (uint32_t step = 1; step <= 8; ++step) {
        tagVxCommonParamId id{8, ProgRow(8, ("Step " + std::to_string(step) + " SW").c_str()), 0};
        EXPECT_EQ(1, X8830GetProgramParameterDirect(r, id)) << step;
    }
    // The two timbre blocks are the same bytes.
    EXPECT_EQ(0, std::memcmp(r + 16, r + 112, 96));
}

// The instrument's own initial program stores "Long Ribbon Polarity" 2 in
// both effects, outside the row's 0..1. The record keeps those bytes; reads
// through the accessor clip. Every other supported field is in range.
TEST(InitialData, ProgramValuesOutsideTheirRanges)
{
    // Offenders are collected as "group,index,sub=value" and compared as one list, so the check
    // fails both when a new field leaves its range and when one of the two known fields stops
    // doing so, and the message names the field.
    const CX8830ParameterTable table;
    std::vector<std::string> outside;
    for (uint32_t g = 0; g < 9; ++g)
        for (int32_t i = 0; i < table.GetNumDescriptorsInGroup(g); ++i)
            for (uint32_t sub = 0; sub < ((g >= 1 && g <= 4) ? 2u : 1u); ++sub) {
                tagVxCommonParamId id{g, static_cast<uint32_t>(i), sub};
                const tagVxParameterDescriptor* d = table.GetDescriptor(id);
                if (!d->bSupported)
                    continue;
                // The read has to be the direct one: the accessor would clip the 2 to 1 and the
                // list would stay empty.
                const int32_t v = X8830GetProgramParameterDirect(s_aiInitProgramData, id);
                if (v < d->iMin || v > d->iMax)
                    outside.push_back(std::to_string(g) + "," + std::to_string(i) + "," + std::to_string(sub) + "=" +
                                      std::to_string(v));
            }
    // Both distances are 24: rows 3 and 27 are the same setting of effect 1 and effect 2, and
    // their bytes 289 and 313 lie one effect block apart.
    EXPECT_EQ((std::vector<std::string>{"6,3,0=2", "6,27,0=2"}), outside);
    EXPECT_EQ(0x02, s_aiInitProgramData[289]);
    EXPECT_EQ(0x02, s_aiInitProgramData[313]);
}

TEST(InitialData, GlobalDecodes)
{
    // A local accessor is enough here, so the test does not need the layer or its singletons.
    // Group 5 shows the mapping well: index i is byte 32 + i, so index 15 is byte 47, 0x4A, and
    // index 52 is byte 84, 0xFF, which reads as the signed value -1.
    CX8830GlobalAccessor acc;
    CX8830GlobalData data;
    struct Expect {
        uint32_t group, index;
        int32_t value;
    };
    // clang-format off
    const Expect expects[] = {
        {0, 0, 0}, {0, 1, 0}, {0, 5, 1}, {0, 7, 3}, {0, 8, 0}, {0, 9, 1},
        {1, 0, 0}, {1, 1, 1}, {1, 4, 18}, {1, 5, 4}, {1, 6, 1},
        {2, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1},
        {4, 0, 16}, {4, 1, 100},
        {5, 0, 5}, {5, 15, 0x4A}, {5, 51, 0x0D}, {5, 52, -1}, {5, 63, -1},
        {6, 0, 0}, {6, 1, 40}, {6, 2, 65}, {6, 3, 90}, {6, 4, 115}, {6, 5, 130}, {6, 6, 145}, {6, 7, 175},
        {6, 8, 0}, {6, 39, 0},
    };
    // clang-format on
    for (const Expect& e : expects)
        EXPECT_EQ(e.value, acc.GetParameter(&data, GlobalId(e.group, e.index))) << e.group << "," << e.index;
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(0, acc.GetParameter(&data, GlobalId(3, i)));
    // Every field of the initial global record lies in its row's range.
    for (uint32_t g = 0; g < 7; ++g)
        for (uint32_t i = 0; acc.GetParameterDescriptor(GlobalId(g, i)); ++i) {
            // The direct form is read so that clipping could not hide a byte outside its range.
            // The inner loop has no row count; it ends at the first index for which the accessor
            // has no descriptor.
            const int32_t v = acc.GetParameterDirect(&data, GlobalId(g, i));
            EXPECT_GE(v, acc.GetParameterMin(&data, GlobalId(g, i))) << g << "," << i;
            EXPECT_LE(v, acc.GetParameterMax(&data, GlobalId(g, i))) << g << "," << i;
        }
}

TEST(ParamFuncLifecycle, SingletonsLiveFromInitializeToUninitialize)
{
    // The counts checked below are absolute, so the test can start only when no earlier test in
    // the process has left a reference behind. ASSERT stops it here if one has.
    ASSERT_EQ(nullptr, VxGetProgramAccessor());
    ASSERT_EQ(nullptr, VxGetGlobalAccessor());
    ASSERT_EQ(nullptr, VxGetIdConverter());
    ASSERT_EQ(nullptr, GetStringTable());

    ParamFuncInitialize();
    EXPECT_NE(nullptr, VxGetProgramAccessor());
    EXPECT_NE(nullptr, VxGetGlobalAccessor());
    EXPECT_NE(nullptr, VxGetIdConverter());
    EXPECT_NE(nullptr, GetStringTable()) << "the shipped string table did not load";
    EXPECT_EQ(1, CVxProgramAccessor::sm_iRefCount);
    EXPECT_EQ(1, CVxGlobalAccessor::sm_iRefCount);
    EXPECT_EQ(1, CVxIdConverter::sm_iRefCount);

    // A second start only counts; the layer stays until the last end.
    CVxProgramAccessor* prog = VxGetProgramAccessor();
    // The layer keeps its own start count and takes one reference on each singleton at the first
    // start. The second start raises just that count, so sm_iRefCount stays 1, and the first end
    // lowers it from 2 to 1 without releasing anything.
    ParamFuncInitialize();
    EXPECT_EQ(prog, VxGetProgramAccessor());
    EXPECT_EQ(1, CVxProgramAccessor::sm_iRefCount);
    ParamFuncUninitialize();
    EXPECT_EQ(prog, VxGetProgramAccessor());

    ParamFuncUninitialize();
    EXPECT_EQ(nullptr, VxGetProgramAccessor());
    EXPECT_EQ(nullptr, VxGetGlobalAccessor());
    EXPECT_EQ(nullptr, VxGetIdConverter());
    EXPECT_EQ(nullptr, GetStringTable());
    EXPECT_EQ(0, CVxProgramAccessor::sm_iRefCount);
    EXPECT_EQ(0, CVxGlobalAccessor::sm_iRefCount);
    EXPECT_EQ(0, CVxIdConverter::sm_iRefCount);

    ParamFuncUninitialize();  // one end too many changes nothing
    EXPECT_EQ(nullptr, VxGetProgramAccessor());

    // Another user's reference outlives the layer's.
    CVxIdConverter* own = VxCreateIdConverter();
    // The converter already has one reference from the create call above. The layer's start joins
    // the same object and makes it 2, its end brings it back to 1, and the object goes away only
    // with the owner's own destroy.
    ParamFuncInitialize();
    EXPECT_EQ(own, VxGetIdConverter());
    EXPECT_EQ(2, CVxIdConverter::sm_iRefCount);
    ParamFuncUninitialize();
    EXPECT_EQ(own, VxGetIdConverter());
    // Without this the converter would stay alive in the process, and a later test that expects a
    // null converter at its start would stop.
    VxDestroyIdConverter();
    EXPECT_EQ(nullptr, VxGetIdConverter());
}

TEST(ParamFuncLifecycle, WithoutTheLayerEveryFunctionGivesZero)
{
    CX8830ProgramData program;
    // The initial record holds 127 for the cutoff in both timbres, so a read of 0 below really
    // shows that the layer is down; in an all-zero record it would prove nothing. The setters
    // return 0 for "not done", and the byte comparison at the end confirms that no write went
    // through.
    std::memcpy(program.GetDataPtr(), s_aiInitProgramData, 352);
    const std::vector<uint8_t> before(program.GetDataPtr(), program.GetDataPtr() + 352);
    EXPECT_EQ(0, GetProgramParameter(&program, 2u, 36u, 1u));
    EXPECT_EQ(0, SetProgramParameter(&program, 2u, 36u, 1u, 10));
    EXPECT_EQ(0, GetProgramParameter(&program, 0x21, 50));
    EXPECT_EQ(0, SetProgramParameter(&program, 0x21, 50, 10));
    EXPECT_EQ(0, GetProgramParameterDirect(&program, 0x21, 50));
    EXPECT_EQ(0, SetProgramParameterDirect(&program, 0x21, 50, 10));
    EXPECT_EQ(nullptr, GetParameterDescriptor(0x21, 50));
    EXPECT_EQ(before, std::vector<uint8_t>(program.GetDataPtr(), program.GetDataPtr() + 352));
}

TEST(ParamFuncLifecycle, Host)
{
    EXPECT_EQ(nullptr, VxGetHost());
    // The variable's own address serves as a distinct non-null pointer. There is no CVxHost behind
    // it, so the test relies on VxSetHost and VxGetHost just keeping and returning the pointer. It
    // must be reset to null before the function ends, as it points into this stack frame.
    CVxHost* host = reinterpret_cast<CVxHost*>(&host);
    VxSetHost(host);
    EXPECT_EQ(host, VxGetHost());
    VxSetHost(nullptr);
    EXPECT_EQ(nullptr, VxGetHost());
}

TEST_F(ParamLayer, OneParameterByAddressPair)
{
    CX8830ProgramData program;
    std::memcpy(program.GetDataPtr(), s_aiInitProgramData, 352);
    uint8_t* rec = program.GetDataPtr();

    // "Filter 1 Cutoff" of timbre 2 is (0x21, 50).
    EXPECT_EQ(1, SetProgramParameter(&program, 0x21, 50, 10));
    // The address pair (0x21, 50) and the group form (group 2, index 36, sub 1) must reach the
    // same byte. Timbre 1, at (0x11, 50) or sub 0, has to keep its 127.
    EXPECT_EQ(10, GetProgramParameter(&program, 2u, 36u, 1u));
    EXPECT_EQ(127, GetProgramParameter(&program, 2u, 36u, 0u));
    EXPECT_EQ(10, GetProgramParameter(&program, 0x21, 50));
    EXPECT_EQ(127, GetProgramParameter(&program, 0x11, 50));

    // Clipped through the accessor, not through the direct form.
    EXPECT_EQ(1, SetProgramParameter(&program, 0x11, 50, 500));
    // 500 cut down to one byte would be 0xF4, so 127 in the record shows a clip to the row's
    // maximum before the store.
    EXPECT_EQ(127, GetProgramParameterDirect(&program, 0x11, 50));
    EXPECT_EQ(1, SetProgramParameterDirect(&program, 0x21, 50, 0));
    EXPECT_EQ(0, GetProgramParameter(&program, 2u, 36u, 1u));

    // Unknown pairs change nothing.
    const std::vector<uint8_t> before(rec, rec + 352);
    // An address pair has to be looked up first, so an unknown one is noticed and gives 0. The
    // group form needs no lookup: its 1 means that the call reached the accessor, not that a row
    // was written. Group 2 has 111 rows, so index 111 is one past the last.
    EXPECT_EQ(0, SetProgramParameter(&program, 0x31, 0, 10));
    EXPECT_EQ(0, SetProgramParameterDirect(&program, 0x31, 0, 10));
    EXPECT_EQ(0, GetProgramParameter(&program, 0x31, 0));
    EXPECT_EQ(0, GetProgramParameterDirect(&program, 0x31, 0));
    EXPECT_EQ(1, SetProgramParameter(&program, 2u, 111u, 0u, 10));  // handed over; no such row
    EXPECT_EQ(before, std::vector<uint8_t>(rec, rec + 352));

    // A pair without an address names a placeholder: writing it is harmless.
    EXPECT_EQ(1, SetProgramParameter(&program, 255, 255, 10));
    EXPECT_EQ(before, std::vector<uint8_t>(rec, rec + 352));

    // Tempo through its group form, 16 bits at bytes 334-335.
    EXPECT_EQ(1, SetProgramParameter(&program, 7u, 0u, 0u, 300));
    EXPECT_EQ(0x2C, rec[334]);
    EXPECT_EQ(0x01, rec[335]);
    EXPECT_EQ(300, GetProgramParameter(&program, 96, 0));
}

// List texts of the global pages come from the shipped string table.
TEST_F(ParamLayer, GlobalListTextsFromTheShippedTable)
{
    ASSERT_NE(nullptr, GetStringTable());
    CVxGlobalAccessor* acc = VxGetGlobalAccessor();
    ASSERT_NE(nullptr, acc);
    CX8830GlobalData data;
    const CX8830GlobalParameterTable table;
    for (uint32_t g = 0; g < 7; ++g)
        for (uint32_t i = 0; i < static_cast<uint32_t>(table.GetNumDescriptorsInGroup(g)); ++i) {
            const tagVxGlobalParamId id = GlobalId(g, i);
            const tagVxParameterDescriptor* d = acc->GetParameterDescriptor(id);
            if (!d->bSupported || d->iKind != kVxKindList)
                continue;
            const std::string key = d->pszKey;
            if (key == "MidiCtrlSource" || key == "CcMapNumber")
                continue;  // formatted, not listed
            // Names the string key in each failure message below, since the loops otherwise give
            // just a value.
            SCOPED_TRACE(key);
            for (int32_t v = d->iMin; v <= d->iMax; ++v) {
                char buf[64];
                acc->GetParameterValueString(&data, id, v, buf, sizeof(buf));
                // Table entries count from 0. A row with a negative minimum is shifted, so with a
                // minimum of -1 the value -1 uses entry 0 and 0 uses entry 1. Other rows use the
                // value itself as the index, even if their minimum is above 0.
                const char* listed = GetStringTable()->GetString(d->pszKey, d->iMin < 0 ? v - d->iMin : v);
                ASSERT_NE(nullptr, listed) << v;
                EXPECT_STREQ(listed, buf);
            }
        }
}

TEST_F(ParamLayer, DescriptorByAddressPair)
{
    const tagVxParameterDescriptor* d = GetParameterDescriptor(0x21, 50);
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ("Filter 1 Cutoff", d->pszName);
    ASSERT_NE(nullptr, GetParameterDescriptor(80, 64));
    // Pointers are compared, not contents: the lookup by pair must hand out the very row of the
    // table, not a copy. Row (6, 28) is the first parameter of effect 2 and row (0, 35) is the
    // voice mode.
    EXPECT_EQ(CX8830ParameterTable::Lookup(6, 28), GetParameterDescriptor(80, 64));
    EXPECT_EQ(CX8830ParameterTable::Lookup(0, 35), GetParameterDescriptor(0x20, 25));
    EXPECT_EQ(nullptr, GetParameterDescriptor(0x31, 0));
    EXPECT_EQ(nullptr, GetParameterDescriptor(-1, -1));
}

TEST_F(ParamLayer, InitialProgramAndGlobalData)
{
    // Starting the parameter layer does not create the initial program and global objects. They
    // have their own pair of calls, StructInitialize and StructUninitialize, with their own count.
    EXPECT_EQ(nullptr, VxGetInitProgram());
    EXPECT_EQ(nullptr, VxGetInitGlobal());
    StructInitialize();
    CProgram* init = VxGetInitProgram();
    ASSERT_NE(nullptr, init);
    ASSERT_NE(nullptr, VxGetInitGlobal());
    EXPECT_EQ(0, std::memcmp(init->GetDataPtr(), s_aiInitProgramData, 352));
    EXPECT_STREQ("INITPROG", init->GetProgramName());
    EXPECT_EQ(1, init->GetFileFormatVersion());
    EXPECT_EQ(3, init->GetParameterVersion());
    EXPECT_EQ(0, init->GetParameterMinorVersion());
    EXPECT_TRUE(init->GetKeepBackup());
    EXPECT_TRUE(init->IsInitData());
    EXPECT_EQ(0, std::memcmp(VxGetInitGlobal()->GetDataPtr(), CX8830GlobalData::sm_mInitGlobalData, 164));

    StructInitialize();  // counted: same objects
    EXPECT_EQ(init, VxGetInitProgram());
    StructUninitialize();
    EXPECT_EQ(init, VxGetInitProgram());
    StructUninitialize();
    EXPECT_EQ(nullptr, VxGetInitProgram());
    EXPECT_EQ(nullptr, VxGetInitGlobal());
    StructUninitialize();  // one end too many changes nothing
}

// A cleared program reads as the initial program until any byte changes.
TEST_F(ParamLayer, ClearedProgramReadsTheInitialValues)
{
    CProgram program;
    program.Clear();
    EXPECT_STREQ("INITPROG", program.GetProgramName());
    EXPECT_EQ(120, GetProgramParameter(&program, 7u, 0u, 0u));  // tempo
    EXPECT_EQ(7, GetProgramParameter(&program, 8u, 4u, 0u));    // "Last Step"
    EXPECT_EQ(7, GetProgramParameter(&program, 97, 3));
    EXPECT_TRUE(program.IsInitData());
    // One byte each from the name, the common part, the block of timbre 2 (112 to 207) and the
    // very end of the record. Clearing again in each round leaves one changed byte at a time, and
    // XOR with 1 changes a byte whatever it held.
    for (size_t at : {size_t(0), size_t(13), size_t(200), size_t(351)}) {
        program.Clear();
        program.GetDataPtr()[at] ^= 0x01;
        EXPECT_FALSE(program.IsInitData()) << at;
    }
}
