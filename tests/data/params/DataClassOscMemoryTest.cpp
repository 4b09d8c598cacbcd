// The oscillator-control memory of the program data class: which controls
// each wave and modulation remembers, what a change of either restores, the
// defaults, separate timbres, and the memory rebuilt by a load or an
// assignment.
#include <gtest/gtest.h>

#include "data/params/CX8830ParameterTable.h"
#include "data/params/CX8830ProgramData.h"
#include "data/params/X8830ProgramDirect.h"
#include "framework/ef/CEfMemoryBlock.h"

#include <memory>
#include <vector>

namespace {

// These values index group 2 of the parameter table. RowsAreTheOscillatorRows ties each one to its
// row name, so a renumbered table fails there first and explains failures elsewhere.
enum : uint32_t { kWave = 19, kMod = 21, kControl1 = 22, kControl2 = 23 };

tagVxCommonParamId Id(uint32_t row, int timbre)
{
    // The third field picks the timbre, so one row number reaches either timbre's copy of the
    // parameter. The tests pass 0 or 1.
    return tagVxCommonParamId{2, row, static_cast<uint32_t>(timbre)};
}

int32_t Get(CX8830ProgramData& p, uint32_t row, int timbre)
{
    return X8830GetProgramParameterDirect(p.GetDataPtr(), Id(row, timbre));
}

void Put(CX8830ProgramData& p, uint32_t row, int timbre, int32_t v)
{
    X8830SetProgramParameterDirect(p.GetDataPtr(), Id(row, timbre), v);
}

// The program accessor's writes of the oscillator rows, in its order.
void SetWave(CX8830ProgramData& p, int timbre, int32_t wave)
{
    // This hook has to run while the record still holds the old wave and mod. After the write
    // below, the mod being left could no longer be read from the record.
    p.OnBeforeSetOscWaveType(timbre, wave);
    Put(p, kWave, timbre, wave);
    // Waves 4 and up have no mod choice and their row must read 0. The old mod has to survive
    // outside the record for a later return to waves 0 to 3.
    if (wave >= 4)
        Put(p, kMod, timbre, 0);
    // Runs last because the slot to restore depends on the wave and mod just written. It puts that
    // slot's remembered values into the record's two control rows.
    p.OnStoreOscCtrlValue(timbre);
}

void SetMod(CX8830ProgramData& p, int timbre, int32_t mod)
{
    // No hook is needed before a mod change: SetControl has already filed the control values under
    // the old mod's slots.
    Put(p, kMod, timbre, mod);
    p.OnStoreOscCtrlValue(timbre);
}

void SetControl(CX8830ProgramData& p, int timbre, int control, int32_t stored)
{
    // The hook receives neither wave nor mod, so both must already be set in the program. They
    // decide which slot takes the value.
    Put(p, control == 0 ? kControl1 : kControl2, timbre, stored);
    p.OnSetOscCtrlValue(timbre, control, stored);
}

}  // namespace

TEST(DataClassOscMemoryTest, RowsAreTheOscillatorRows)
{
    const char* const names[] = {"OSC 1 Wave", "OSC 1 Mod", "OSC 1 Control 1", "OSC 1 Control 2"};
    const uint32_t rows[] = {kWave, kMod, kControl1, kControl2};
    for (int i = 0; i < 4; ++i) {
        const tagVxParameterDescriptor* row = CX8830ParameterTable::Lookup(2, rows[i]);
        ASSERT_NE(nullptr, row);
        EXPECT_STREQ(names[i], row->pszName);
    }
}

TEST(DataClassOscMemoryTest, SlotTable)
{
    // For waves 0 to 3 the slot is mod * 2 + control, whatever the wave: mod 2 with control 1
    // gives 5. Waves 4 to 7 have their own slots from 8 to 14. An argument out of range gives -1,
    // and so does wave 6 with control 0, which has no slot.
    struct Case {
        int32_t wave, mod, control, slot;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0, 0},  {0, 0, 1, 1},  {1, 1, 0, 2},  {2, 2, 1, 5},  {3, 3, 0, 6}, {3, 3, 1, 7},
        {4, 0, 0, 8},  {4, 0, 1, 9},  {5, 0, 0, 10}, {5, 0, 1, 11}, {6, 0, 0, -1}, {6, 0, 1, 12},
        {7, 0, 0, 13}, {7, 0, 1, 14}, {4, 1, 0, 0},  {8, 0, 0, -1}, {0, 4, 0, -1}, {0, 0, 2, -1},
        {-1, 0, 0, -1},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.slot, CVxProgramData::GetOscControlValueTableIndex(c.wave, c.mod, c.control))
            << c.wave << "/" << c.mod << "/" << c.control;
}

TEST(DataClassOscMemoryTest, ModChangeRestoresControl)
{
    CX8830ProgramData p;
    // Wave 1 with mod 0 files the 20 in slot 0. Mod 2 then selects slot 4, still 0, and going back
    // to mod 0 brings the 20 out of slot 0 again.
    SetWave(p, 0, 1);
    SetMod(p, 0, 0);
    SetControl(p, 0, 0, 20);
    SetMod(p, 0, 2);
    EXPECT_EQ(0, Get(p, kControl1, 0));
    SetMod(p, 0, 0);
    EXPECT_EQ(20, Get(p, kControl1, 0));
}

TEST(DataClassOscMemoryTest, WaveChangeRestoresModAndControls)
{
    CX8830ProgramData p;
    p.OnInitializeOscCtrlValue();
    SetWave(p, 0, 2);
    SetMod(p, 0, 3);
    SetControl(p, 0, 0, 11);  // slot 6
    SetControl(p, 0, 1, 22);  // slot 7
    SetWave(p, 0, 4);
    SetControl(p, 0, 0, 33);  // slot 8
    SetControl(p, 0, 1, 44);  // slot 9
    // The detour through wave 0 replaces both control rows with slots 6 and 7, so the 33 and 44
    // read after the next change must come from slots 8 and 9.
    SetWave(p, 0, 0);
    SetWave(p, 0, 4);
    EXPECT_EQ(0, Get(p, kMod, 0));
    EXPECT_EQ(33, Get(p, kControl1, 0));
    EXPECT_EQ(44, Get(p, kControl2, 0));
    SetWave(p, 0, 2);
    EXPECT_EQ(2, Get(p, kWave, 0));
    EXPECT_EQ(3, Get(p, kMod, 0));  // carried through wave 0 and back
    EXPECT_EQ(11, Get(p, kControl1, 0));
    EXPECT_EQ(22, Get(p, kControl2, 0));

    // Straight from wave 2 with mod 3 to wave 4 and back.
    CX8830ProgramData q;
    q.OnInitializeOscCtrlValue();
    SetWave(q, 0, 2);
    SetMod(q, 0, 3);
    SetControl(q, 0, 0, 5);
    SetControl(q, 0, 1, 6);
    SetWave(q, 0, 4);
    EXPECT_EQ(0, Get(q, kMod, 0));
    // Slot 8 was not set in this program, so the control must match whatever the memory holds for
    // it, not the 5 left over from wave 2.
    EXPECT_EQ(q.GetRememberedOscCtrlValue(0, 8), Get(q, kControl1, 0));
    EXPECT_EQ(64, Get(q, kControl2, 0));  // slot 9's stored centre
    SetWave(q, 0, 2);
    EXPECT_EQ(3, Get(q, kMod, 0));
    EXPECT_EQ(5, Get(q, kControl1, 0));
    EXPECT_EQ(6, Get(q, kControl2, 0));
}

TEST(DataClassOscMemoryTest, WaveSixRemembersNoControlOne)
{
    CX8830ProgramData p;
    p.OnInitializeOscCtrlValue();
    SetWave(p, 1, 6);
    // Copies all 15 slots of timbre 1, so a value filed under any wrong slot shows up, not just
    // one in a neighbouring slot.
    int32_t before[15];
    for (int s = 0; s < 15; ++s)
        before[s] = p.GetRememberedOscCtrlValue(1, s);
    SetControl(p, 1, 0, 99);
    for (int s = 0; s < 15; ++s)
        EXPECT_EQ(before[s], p.GetRememberedOscCtrlValue(1, s)) << "slot " << s;
    // Control 2 of wave 6 does have a slot, number 12, so the same wave still remembers this one.
    SetControl(p, 1, 1, 77);
    EXPECT_EQ(77, p.GetRememberedOscCtrlValue(1, 12));
}

TEST(DataClassOscMemoryTest, FreshRecordDefaults)
{
    CX8830ProgramData p;
    p.OnInitializeOscCtrlValue();
    for (int t = 0; t < 2; ++t)
        for (int s = 0; s < 15; ++s)
            EXPECT_EQ((s == 9 || s == 11 || s == 13) ? 64 : 0, p.GetRememberedOscCtrlValue(t, s));
    // Wave 4 takes control 2 from slot 9, which starts at 64. Wave 7 is the other way round: its
    // control 1 comes from slot 13 at 64 and its control 2 from slot 14 at 0.
    SetWave(p, 0, 4);
    EXPECT_EQ(64, Get(p, kControl2, 0));
    SetWave(p, 1, 7);
    EXPECT_EQ(64, Get(p, kControl1, 1));
    EXPECT_EQ(0, Get(p, kControl2, 1));
}

TEST(DataClassOscMemoryTest, InitializeTakesTheRecordsControls)
{
    CX8830ProgramData p;
    // Plain writes to the record call no hook, so the values checked below can reach the memory
    // only through OnInitializeOscCtrlValue. Wave 3 with mod 2 selects slots 4 and 5.
    Put(p, kWave, 0, 3);
    Put(p, kMod, 0, 2);
    Put(p, kControl1, 0, 17);
    Put(p, kControl2, 0, 18);
    Put(p, kWave, 1, 6);
    Put(p, kControl1, 1, 90);  // no slot for wave 6's control 1
    Put(p, kControl2, 1, 91);
    p.OnInitializeOscCtrlValue();
    EXPECT_EQ(17, p.GetRememberedOscCtrlValue(0, 4));
    EXPECT_EQ(18, p.GetRememberedOscCtrlValue(0, 5));
    EXPECT_EQ(91, p.GetRememberedOscCtrlValue(1, 12));
    EXPECT_EQ(0, p.GetRememberedOscCtrlValue(1, 0));
    EXPECT_EQ(2, p.GetRememberedOscMod(0));
    EXPECT_EQ(0, p.GetRememberedOscMod(1));  // mod reads 0 above wave 3
}

TEST(DataClassOscMemoryTest, TimbresKeepSeparateMemories)
{
    CX8830ProgramData p;
    SetWave(p, 0, 0);
    SetMod(p, 0, 1);
    SetWave(p, 1, 2);
    SetMod(p, 1, 3);
    SetControl(p, 0, 0, 40);  // timbre 0, slot 2
    SetControl(p, 1, 0, 50);  // timbre 1, slot 6
    EXPECT_EQ(40, p.GetRememberedOscCtrlValue(0, 2));
    EXPECT_EQ(0, p.GetRememberedOscCtrlValue(1, 2));
    EXPECT_EQ(50, p.GetRememberedOscCtrlValue(1, 6));

    // Both timbres leave their waves before either returns. With one shared remembered mod, the 3
    // of timbre 1 would replace the 1 of timbre 0 and the checks below would fail.
    SetWave(p, 0, 4);  // timbre 0 remembers mod 1
    SetWave(p, 1, 5);  // timbre 1 remembers mod 3, leaving timbre 0's alone
    SetWave(p, 0, 0);
    EXPECT_EQ(1, Get(p, kMod, 0));
    EXPECT_EQ(40, Get(p, kControl1, 0));
    SetWave(p, 1, 2);
    EXPECT_EQ(3, Get(p, kMod, 1));
    EXPECT_EQ(50, Get(p, kControl1, 1));

    // The initial remembered mod is each timbre's own.
    CX8830ProgramData q;
    Put(q, kWave, 0, 5);
    Put(q, kWave, 1, 1);
    Put(q, kMod, 1, 3);
    q.OnInitializeOscCtrlValue();
    // Timbre 0 started on wave 5, so it has no mod of its own to bring back and must get 0, not
    // the 3 that timbre 1 holds.
    SetWave(q, 0, 0);
    EXPECT_EQ(0, Get(q, kMod, 0));
    EXPECT_EQ(3, Get(q, kMod, 1));
}

TEST(DataClassOscMemoryTest, IllegalArgumentsChangeNothing)
{
    CX8830ProgramData p;
    p.OnInitializeOscCtrlValue();
    SetWave(p, 0, 1);
    const std::vector<uint8_t> record(p.GetDataPtr(), p.GetDataPtr() + 352);
    // Valid timbres are 0 and 1, valid controls 0 and 1, valid waves 0 to 7. These calls go one
    // past an end, and the value 5 occurs in no slot, so a stray write would be seen.
    p.OnSetOscCtrlValue(2, 0, 5);
    p.OnSetOscCtrlValue(0, 2, 5);
    p.OnSetOscCtrlValue(-1, 0, 5);
    p.OnBeforeSetOscWaveType(2, 1);
    p.OnBeforeSetOscWaveType(0, 8);
    p.OnStoreOscCtrlValue(2);
    EXPECT_EQ(record, std::vector<uint8_t>(p.GetDataPtr(), p.GetDataPtr() + 352));
    for (int s = 0; s < 15; ++s)
        EXPECT_EQ((s == 9 || s == 11 || s == 13) ? 64 : 0, p.GetRememberedOscCtrlValue(0, s));
}

TEST(DataClassOscMemoryTest, LoadAndAssignRebuildTheMemory)
{
    CX8830ProgramData a;
    // Written without hooks, so the memory of a itself never learns the 12. Finding it in slot 2
    // of b (mod 1, control 0) shows that the memory is rebuilt from the record and not copied from
    // a.
    Put(a, kWave, 0, 2);
    Put(a, kMod, 0, 1);
    Put(a, kControl1, 0, 12);
    CX8830ProgramData b;
    SetControl(b, 0, 0, 99);  // slot 0 of b's old record
    ASSERT_TRUE(b.Assign(&a));
    EXPECT_EQ(12, b.GetRememberedOscCtrlValue(0, 2));
    EXPECT_EQ(0, b.GetRememberedOscCtrlValue(0, 0));

    // The caller owns the block that GetBlockData returns, hence the unique_ptr.
    std::unique_ptr<CEfMemoryBlock> block(a.GetBlockData());
    CX8830ProgramData c;
    // The 99 in slot 0 must be gone after the load: a rebuild starts from the defaults and does
    // not merge with what was remembered before.
    SetControl(c, 0, 0, 99);
    ASSERT_TRUE(c.SetBlockData(block.get()));
    EXPECT_EQ(12, c.GetRememberedOscCtrlValue(0, 2));
    EXPECT_EQ(0, c.GetRememberedOscCtrlValue(0, 0));
}
