// Programs: clearing, names, copies, the backup and the program block.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data/model/CProgram.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/ParamFunc.h"
#include "framework/ef/CEfMemoryBlock.h"
#include "framework/hfc/HfcMd5.h"

namespace {

// Checks a single program: its 352-byte record, the texts and numbers kept beside it, the backup
// and the oscillator-control memory. The tests change a program by one route, such as a setter, a
// raw write or a block, and read it back by another. Writes through GetDataPtr bypass the setters,
// so what is derived from the record, the name copy and the oscillator memory, has to be brought
// up to date by a later call. The fixture sets up the parameter functions once for all tests here.
class CProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ParamFuncInitialize(); }
    static void TearDownTestSuite() { ParamFuncUninitialize(); }
};

// Compares two programs by their exported blocks, so texts, priority, category and reserved bytes
// count as well as the record. Since x and y start uninitialized and memcmp looks at every byte,
// the result relies on GetProgramBlock filling the whole structure.
bool SameBlock(const CProgram& a, const CProgram& b)
{
    CProgram::tagProgramBlock x, y;
    a.GetProgramBlock(&x);
    b.GetProgramBlock(&y);
    return std::memcmp(&x, &y, sizeof(x)) == 0;
}

}  // namespace

TEST_F(CProgramTest, ClearGivesTheInitialProgram)
{
    CProgram p;
    EXPECT_EQ(p.GetFileFormatVersion(), 1);
    EXPECT_EQ(p.GetParameterVersion(), 3);
    EXPECT_EQ(p.GetParameterMinorVersion(), 0);
    EXPECT_TRUE(p.GetKeepBackup());
    p.Clear();
    EXPECT_EQ(std::memcmp(p.GetDataPtr(), s_aiInitProgramData, 352), 0);
    EXPECT_EQ(p.GetDataSize(), 352);
    EXPECT_STREQ(p.GetProgramName(), "INITPROG");
    EXPECT_STREQ(p.GetProgrammerName(), "");
    EXPECT_STREQ(p.GetComment(), "");
    EXPECT_EQ(p.GetPriority(), 0);
    EXPECT_EQ(p.GetCategory(), 0);
    EXPECT_TRUE(p.IsInitData());
    unsigned char digest[16];
    HfcMd5Calc(s_aiInitProgramData, 352, digest, nullptr);
    EXPECT_EQ(std::memcmp(p.GetMd5(), digest, 16), 0);
    EXPECT_EQ(GetProgramParameter(&p, 7, 0, 0), 120);  // tempo

    // Any change of the block ends IsInitData.
    const int offsets[] = {0, 200, 351};
    // The offsets are the first byte, one inside and the last of the record. Each pass takes a
    // fresh program, and flipping the lowest bit changes the byte whatever it holds.
    for (int at : offsets) {
        CProgram q;
        q.Clear();
        q.GetDataPtr()[at] ^= 1;
        EXPECT_FALSE(q.IsInitData()) << at;
    }
    CProgram q;
    q.Clear();
    // The comment and the category lie outside the record, so IsInitData has to look further than
    // the 352 bytes.
    q.SetComment("x");
    EXPECT_FALSE(q.IsInitData());
    q.Clear();
    q.SetCategory(1);
    EXPECT_FALSE(q.IsInitData());
}

// Clearing takes the initial program's oscillator-control memory and
// backup as worked out once: they are what the initial record gives when
// worked out anew, whatever the program held before.
TEST_F(CProgramTest, ClearingGivesTheInitialRecordsOscillatorMemoryAndBackup)
{
    // The expected memory is derived straight from the initial record, without calling Clear, so
    // that the two ways of getting it can be compared.
    CProgram anew;
    std::memcpy(anew.GetDataPtr(), s_aiInitProgramData, 352);
    anew.InitializeOscCtrlValue();
    CProgram used;
    used.Clear();
    uint8_t* record = used.GetDataPtr();
    // The loop leaves the eight name bytes alone and fills the rest with varied values. The cast
    // keeps the low eight bits, so byte 37 gets 259 - 256 = 3.
    for (int i = 8; i < 352; ++i)
        record[i] = static_cast<uint8_t>(i * 7);
    used.InitializeOscCtrlValue();
    used.SetComment("in use");
    used.UpdateBackup();
    // If the filled record happened to give the same 2 by 15 values, the comparison after Clear
    // would pass even if Clear left the memory alone, so a difference is required first.
    bool differed = false;
    for (int t = 0; t < 2; ++t) {
        for (int s = 0; s < 15; ++s)
            differed = differed || used.GetRememberedOscCtrlValue(t, s) != anew.GetRememberedOscCtrlValue(t, s);
    }
    ASSERT_TRUE(differed) << "the record in use leaves another memory";
    used.Clear();
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(used.GetRememberedOscMod(t), anew.GetRememberedOscMod(t));
        for (int s = 0; s < 15; ++s)
            EXPECT_EQ(used.GetRememberedOscCtrlValue(t, s), anew.GetRememberedOscCtrlValue(t, s)) << "slot " << s;
    }
    CProgram::tagProgramBlock block;
    used.GetProgramBlock(&block);
    EXPECT_EQ(std::memcmp(&block, &used.GetBackup(), sizeof(block)), 0);
    EXPECT_TRUE(used.IsInitData());
}

TEST_F(CProgramTest, RestoreReturnsToTheBackup)
{
    CProgram p;
    p.Clear();
    p.SetProgramName("EDITED");
    p.SetComment("changed");
    EXPECT_TRUE(p.Restore());
    EXPECT_TRUE(p.IsInitData());

    p.SetProgramName("KEEPME");
    p.SetPriority(4);
    p.UpdateBackup();
    // Unlike Clear, this call leaves the backup as it was, so the Restore below can bring back
    // KEEPME and priority 4.
    p.ClearWithoutRestoreData();
    EXPECT_TRUE(p.IsInitData());
    p.Restore();
    EXPECT_STREQ(p.GetProgramName(), "KEEPME");
    EXPECT_EQ(p.GetPriority(), 4);
}

TEST_F(CProgramTest, ProgramNames)
{
    CProgram p;
    p.Clear();
    // The record has eight name characters, padded with blanks and without a terminator, while the
    // separate name copy leaves the padding out. Longer names lose everything after the eighth
    // character in both.
    p.SetProgramName("ABCD");
    EXPECT_EQ(std::memcmp(p.GetDataPtr(), "ABCD    ", 8), 0);
    EXPECT_STREQ(p.GetProgramName(), "ABCD");
    p.SetProgramName("0123456789");
    EXPECT_EQ(std::memcmp(p.GetDataPtr(), "01234567", 8), 0);
    EXPECT_STREQ(p.GetProgramName(), "01234567");
    p.SetProgramName(" LEAD ");
    EXPECT_STREQ(p.GetProgramName(), " LEAD ");  // as given
    p.SetProgramName(nullptr);
    EXPECT_EQ(std::memcmp(p.GetDataPtr(), "        ", 8), 0);
    EXPECT_STREQ(p.GetProgramName(), "");

    // The name copy derived from a record: up to a NUL, trailing blanks off.
    CProgram q;
    q.Clear();
    // The bytes contain a NUL, so a string copy would stop after AB. The C that follows is not an
    // octal digit, which ends the escape there and gives the literal exactly the eight characters
    // needed.
    std::memcpy(q.GetDataPtr(), "AB\0CDEF ", 8);
    CProgram r;
    r.Clear();
    r.AssignWithoutInfo(&q);
    EXPECT_STREQ(r.GetProgramName(), "AB");
    std::memcpy(q.GetDataPtr(), " A B    ", 8);
    r.AssignWithoutInfo(&q);
    EXPECT_STREQ(r.GetProgramName(), " A B");
}

TEST_F(CProgramTest, Copies)
{
    CProgram a;
    a.Clear();
    a.SetProgramName("SOURCE");
    a.SetProgrammerName("Ann");
    a.SetComment("Comment");
    a.SetPriority(2);
    a.SetCategory(6);
    a.SetParameterVersion(2);
    a.SetParameterMinorVersion(5);

    CProgram b;
    b.Clear();
    b.SetProgramName("BACKUP");
    b.UpdateBackup();
    EXPECT_TRUE(b.AssignProgram(&a));
    EXPECT_TRUE(SameBlock(a, b));
    EXPECT_EQ(b.GetParameterVersion(), 2);
    b.Restore();
    EXPECT_STREQ(b.GetProgramName(), "BACKUP");  // the backup stayed
    EXPECT_FALSE(b.AssignProgram(nullptr));

    CProgram c;
    c.Clear();
    c.SetProgrammerName("Bob");
    c.SetPriority(5);
    // The record, the name derived from it and both parameter versions come from the source; the
    // programmer name and the priority stay the target's own.
    EXPECT_TRUE(c.AssignWithoutInfo(&a));
    EXPECT_EQ(std::memcmp(c.GetDataPtr(), a.GetDataPtr(), 352), 0);
    EXPECT_STREQ(c.GetProgramName(), "SOURCE");
    EXPECT_STREQ(c.GetProgrammerName(), "Bob");
    EXPECT_EQ(c.GetPriority(), 5);
    EXPECT_EQ(c.GetParameterVersion(), 2);
    EXPECT_EQ(c.GetParameterMinorVersion(), 5);

    // The data-class assignment keeps the name copy in step.
    CProgram d;
    d.Clear();
    EXPECT_TRUE(d.Assign(static_cast<CVxProgramData*>(&a)));
    EXPECT_STREQ(d.GetProgramName(), "SOURCE");
    EXPECT_STREQ(d.GetProgrammerName(), "Ann");
}

TEST_F(CProgramTest, BlockTransportKeepsTheNameCopy)
{
    CProgram a;
    a.Clear();
    a.SetProgramName("MOVED");
    std::unique_ptr<CEfMemoryBlock> block(a.GetBlockData());
    ASSERT_NE(block, nullptr);
    CProgram b;
    b.Clear();
    ASSERT_TRUE(b.SetBlockData(block.get()));
    EXPECT_STREQ(b.GetProgramName(), "MOVED");
    EXPECT_EQ(std::memcmp(b.GetDataPtr(), a.GetDataPtr(), 352), 0);
}

TEST_F(CProgramTest, ProgramBlockBytes)
{
    CProgram a;
    a.Clear();
    a.SetProgramName("BLOCK");
    a.SetProgrammerName("Writer");
    a.SetComment("Text");
    a.SetPriority(-2);
    a.SetCategory(0x01020304);
    uint8_t bytes[CProgram::kProgramBlockSize];
    a.GetProgramBlockBytes(bytes);
    EXPECT_EQ(std::memcmp(bytes, a.GetDataPtr(), 352), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 352), "BLOCK");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 361), "Writer");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 386), "Text");
    // Both numbers are stored as 32 bits with the lowest byte first: -2 is 0xFFFFFFFE, hence FE FF
    // FF FF.
    const uint8_t priority[4] = {0xFE, 0xFF, 0xFF, 0xFF};
    const uint8_t category[4] = {0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(std::memcmp(bytes + 452, priority, 4), 0);
    EXPECT_EQ(std::memcmp(bytes + 456, category, 4), 0);
    for (int i = 460; i < 644; ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    // Reserved bytes travel with the block; unterminated texts are cut.
    bytes[500] = 0x5A;
    // This fills 361 to 385, the whole programmer field, and leaves no terminator. The name must
    // be cut to 24 characters, or reading it would run on into the comment at 386.
    std::memset(bytes + 361, 'q', 25);
    CProgram b;
    b.Clear();
    b.SetProgramBlockBytes(bytes);
    uint8_t back[CProgram::kProgramBlockSize];
    b.GetProgramBlockBytes(back);
    EXPECT_EQ(back[500], 0x5A);
    EXPECT_EQ(std::strlen(b.GetProgrammerName()), 24u);
    EXPECT_EQ(b.GetPriority(), -2);

    // Clearing gives the initial program block, reserved bytes included.
    bytes[451] = 0x11;
    // Each pass loads the marked bytes again before clearing, because otherwise the second kind of
    // clear would start from a program the first had already reset.
    for (const bool keepBackup : {true, false}) {
        b.SetProgramBlockBytes(bytes);
        if (keepBackup)
            b.Clear();
        else
            b.ClearWithoutRestoreData();
        b.GetProgramBlockBytes(back);
        EXPECT_EQ(back[451], 0) << keepBackup;
        EXPECT_EQ(back[500], 0) << keepBackup;
        EXPECT_TRUE(b.IsInitData()) << keepBackup;
    }
}

TEST_F(CProgramTest, WholesaleReplacementRebuildsTheOscillatorMemory)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    ASSERT_NE(accessor, nullptr);
    const tagVxCommonParamId wave = {2, 19, 0};
    const tagVxCommonParamId control2 = {2, 23, 0};
    CProgram source;
    source.Clear();
    accessor->SetParameterDirect(&source, control2, 99);  // wave 0, mod 0: slot 1

    CProgram target;
    target.Clear();
    target.AssignProgram(&source);
    // AssignProgram replaces the record while the target still has the memory of its earlier
    // program. Unless the memory is rebuilt, a later change of wave would bring back that
    // program's control value instead of 99; loading block bytes further down has the same duty.
    EXPECT_EQ(target.GetRememberedOscCtrlValue(0, 1), 99);
    // Away to wave 4 and back restores the control from the rebuilt memory.
    accessor->SetParameter(&target, wave, 4);
    accessor->SetParameter(&target, wave, 0);
    EXPECT_EQ(accessor->GetParameterDirect(&target, control2), 99);

    CProgram viaBlock;
    viaBlock.Clear();
    uint8_t bytes[CProgram::kProgramBlockSize];
    source.GetProgramBlockBytes(bytes);
    viaBlock.SetProgramBlockBytes(bytes);
    EXPECT_EQ(viaBlock.GetRememberedOscCtrlValue(0, 1), 99);
}
