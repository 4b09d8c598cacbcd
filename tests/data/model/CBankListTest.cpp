// Libraries and their banks.

#include <gtest/gtest.h>

#include <cstring>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"
#include "data/params/ParamFunc.h"

namespace {

// Exercises a library of typed banks, from an empty list up to copies between libraries. The
// fixture initializes the parameter functions once before the first test and releases them after
// the last; each test builds its own objects. A bank gives a program list or a global depending on
// its type, and the library's own lookups lead to the same objects, so the tests change data in
// one place and read it in another. The last test works on a global without a bank around it.
class CBankListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ParamFuncInitialize(); }
    static void TearDownTestSuite() { ParamFuncUninitialize(); }
};

}  // namespace

TEST_F(CBankListTest, BanksAndTypes)
{
    CBankList library;
    EXPECT_EQ(library.GetBankCount(), 0);
    // An empty library already counts 192 bytes, and each bank adds its own size: 192 + 105632 +
    // 224 gives the 106048 expected below.
    EXPECT_EQ(library.GetFileSize(), 192);
    EXPECT_EQ(library.GetBank(3), nullptr);
    EXPECT_EQ(library.GetBank(-1), nullptr);
    EXPECT_EQ(library.AddBank(3), nullptr);
    CBank* programs = library.AddBank(CBank::kTypeProgram);
    CBank* global = library.AddBank(CBank::kTypeGlobal);
    ASSERT_NE(programs, nullptr);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(library.GetBank(1), programs);
    EXPECT_EQ(library.GetBank(2), global);
    EXPECT_EQ(library.GetFileSize(), 106048);
    EXPECT_EQ(programs->GetFileSize(), 105632);
    EXPECT_EQ(global->GetFileSize(), 224);
    EXPECT_EQ(library.GetGlobal(), global->GetGlobal());
    EXPECT_EQ(global->GetProgramList(), nullptr);

    // The same type keeps the data; another type and back gives new data.
    CProgram* first = programs->GetProgramList()->GetProgram(0);
    first->SetProgramName("KEPT");
    programs->SetWindowInfo(0, 5);
    programs->ChangeBankType(CBank::kTypeProgram);
    EXPECT_STREQ(programs->GetProgramList()->GetProgram(0)->GetProgramName(), "KEPT");
    EXPECT_EQ(programs->GetWindowInfo(0), 5);
    programs->ChangeBankType(CBank::kTypeGlobal);
    EXPECT_EQ(programs->GetProgramList(), nullptr);
    EXPECT_NE(programs->GetGlobal(), nullptr);
    EXPECT_EQ(programs->GetWindowInfo(0), 0);
    EXPECT_EQ(programs->GetWindowInfo(1), -1);
    programs->ChangeBankType(CBank::kTypeProgram);
    for (int32_t i = 0; i < 200; ++i)
        ASSERT_TRUE(programs->GetProgramList()->GetProgram(i)->IsInitData()) << i;
    // A program bank has 200 programs at 0 to 199, so 200 is the first index past the end and
    // gives null like a negative one.
    EXPECT_EQ(programs->GetProgramList()->GetProgram(200), nullptr);
    EXPECT_EQ(programs->GetProgramList()->GetProgram(-1), nullptr);
    // ChangeBankType does not refuse an unknown type as AddBank does: the bank falls back to
    // kTypeNone, counts 0 bytes, and its report, load and save calls return false.
    programs->ChangeBankType(7);
    EXPECT_EQ(programs->GetType(), CBank::kTypeNone);
    EXPECT_EQ(programs->GetFileSize(), 0);
    EXPECT_FALSE(programs->SaveReport(nullptr));
    EXPECT_FALSE(programs->LoadFromFile(nullptr));
    EXPECT_FALSE(programs->SaveToFile(nullptr));
}

TEST_F(CBankListTest, InsertDeleteAndMove)
{
    CBankList library;
    CBank* a = library.AddBank(CBank::kTypeProgram);
    CBank* b = library.AddBank(CBank::kTypeGlobal);
    CBank* c = library.InsertBank(5, CBank::kTypeNone);  // beyond the end: appended
    ASSERT_EQ(library.GetBankCount(), 3);
    EXPECT_EQ(library.GetBankAt(2), c);
    // Position and type are checked separately: -1 fails with a valid type, 3 fails with a valid
    // position, and neither attempt changes the count.
    EXPECT_EQ(library.InsertBank(-1, 1), nullptr);
    EXPECT_EQ(library.InsertBank(0, 3), nullptr);
    EXPECT_EQ(library.GetBankCount(), 3);
    CBank* d = library.InsertBank(0, CBank::kTypeGlobal);
    EXPECT_EQ(library.GetBankAt(0), d);
    // Two global banks exist now, d at 0 and b at 2, and the lookup by type gives the one nearer
    // the front.
    EXPECT_EQ(library.GetBank(CBank::kTypeGlobal), d);

    // The arguments are the destination, then the source. The order d, a, b, c becomes c, d, a, b
    // as the others shift back by one.
    EXPECT_TRUE(library.MoveBank(0, 3));  // c to the front
    EXPECT_EQ(library.GetBankAt(0), c);
    EXPECT_EQ(library.GetBankAt(1), d);
    EXPECT_EQ(library.GetBankAt(2), a);
    EXPECT_EQ(library.GetBankAt(3), b);
    EXPECT_TRUE(library.MoveBank(3, 0));
    EXPECT_EQ(library.GetBankAt(3), c);
    EXPECT_FALSE(library.MoveBank(0, 4));
    EXPECT_FALSE(library.MoveBank(-1, 0));

    EXPECT_FALSE(library.DeleteBank(4));
    EXPECT_FALSE(library.DeleteBank(-1));
    EXPECT_TRUE(library.DeleteBank(0));
    EXPECT_EQ(library.GetBankCount(), 3);
    while (library.GetBankCount() > 0)
        EXPECT_TRUE(library.DeleteBank(0));
    EXPECT_EQ(library.GetBankAt(0), nullptr);
}

TEST_F(CBankListTest, DisplayNameAndClear)
{
    CBankList library;
    EXPECT_EQ(library.GetFileName(), juce::String("Untitled"));
    library.SetFileName(juce::String(std::string(32, 'n')));
    EXPECT_EQ(library.GetFileName(), juce::String(std::string(32, 'n')));
    // The display name has at most 32 characters: 32 stay whole, while 40 are cut to the first 29
    // plus three dots.
    library.SetFileName(juce::String(std::string(40, 'm')));
    EXPECT_EQ(library.GetFileName(), juce::String(std::string(29, 'm')) + "...");

    library.AddBank(1);
    library.SetListInformation(0, 3);
    library.SetListInformation(3, 1);
    library.SetModified(true);
    library.SetFileReference("/some/where");
    // Clear removes the banks and puts the list information and the name back to their defaults,
    // but leaves the modified flag and the file reference alone. A caller that wants those reset
    // must do it separately.
    library.Clear();
    EXPECT_EQ(library.GetBankCount(), 0);
    EXPECT_EQ(library.GetListInformation(0), 0);
    EXPECT_EQ(library.GetListInformation(1), 0);
    EXPECT_EQ(library.GetListInformation(2), 1);
    EXPECT_EQ(library.GetListInformation(3), 127);
    EXPECT_EQ(library.GetFileName(), juce::String("Untitled"));
    EXPECT_TRUE(library.GetModified());
    EXPECT_EQ(library.GetFileReference(), "/some/where");
}

TEST_F(CBankListTest, AssignAndCopy)
{
    CBankList source;
    source.AddBank(CBank::kTypeProgram)->SetName("Programs");
    source.AddBank(CBank::kTypeGlobal);
    source.GetProgramList()->GetProgram(4)->SetProgramName("FOUR");
    source.GetGlobal()->GetDataPtr()[0] = 3;
    // Clear sets this entry to 1, so a 0 in the target shows that the value was carried over.
    source.SetListInformation(2, 0);
    source.SetFileName("file.tolvane2_all");
    source.SetFileReference("/x/file.tolvane2_all");

    CBankList assigned;
    assigned.AddBank(CBank::kTypeGlobal);
    // Assign makes the target match the source: its single global bank gives way to two banks in
    // the source's order, and the list information, file name and file reference come along.
    ASSERT_TRUE(assigned.Assign(&source));
    ASSERT_EQ(assigned.GetBankCount(), 2);
    EXPECT_EQ(assigned.GetBankAt(0)->GetType(), CBank::kTypeProgram);
    EXPECT_STREQ(assigned.GetBankAt(0)->GetName(), "Programs");
    EXPECT_STREQ(assigned.GetProgramList()->GetProgram(4)->GetProgramName(), "FOUR");
    EXPECT_EQ(assigned.GetGlobal()->GetDataPtr()[0], 3);
    EXPECT_EQ(assigned.GetListInformation(2), 0);
    EXPECT_EQ(assigned.GetRawFileName(), juce::String("file.tolvane2_all"));
    EXPECT_EQ(assigned.GetFileReference(), "/x/file.tolvane2_all");

    CBankList copied;
    copied.AddBank(CBank::kTypeGlobal);
    // The pointer taken before the copy lets the test tell a global that was filled in place from
    // a new one with equal bytes.
    CGlobal* keptGlobal = copied.GetGlobal();
    ASSERT_TRUE(copied.Copy(&source));
    EXPECT_EQ(copied.GetBankCount(), 2);
    EXPECT_EQ(copied.GetGlobal(), keptGlobal);  // copied into, not replaced
    EXPECT_EQ(keptGlobal->GetDataPtr()[0], 3);
    EXPECT_STREQ(copied.GetProgramList()->GetProgram(4)->GetProgramName(), "FOUR");

    CBank programs;
    programs.ChangeBankType(CBank::kTypeProgram);
    EXPECT_FALSE(programs.Copy(source.GetBank(CBank::kTypeGlobal)));
    EXPECT_TRUE(programs.Copy(source.GetBank(CBank::kTypeProgram)));
    EXPECT_STREQ(programs.GetName(), "Programs");
    programs.SetName("a name that is far longer than thirty-two characters");
    EXPECT_EQ(std::strlen(programs.GetName()), 32u);
}

TEST_F(CBankListTest, GlobalData)
{
    CGlobal global;
    EXPECT_EQ(std::memcmp(global.GetDataPtr(), CX8830GlobalData::sm_mInitGlobalData, 164), 0);
    EXPECT_EQ(global.GetFileSize(), 224);
    // Restore returns to the record the object started with.
    global.GetDataPtr()[10] = 1;
    EXPECT_TRUE(global.Restore());
    EXPECT_EQ(global.GetDataPtr()[10], CX8830GlobalData::sm_mInitGlobalData[10]);
    global.Clear();
    EXPECT_EQ(std::memcmp(global.GetDataPtr(), CX8830GlobalData::sm_mInitGlobalData, 164), 0);

    CGlobal other;
    // The initial record holds 0x80 at byte 5, so a 0 there after the assignment must have come
    // from this object.
    other.GetDataPtr()[5] = 0;
    EXPECT_TRUE(global.Assign(&other));
    EXPECT_EQ(global.GetDataPtr()[5], 0);
    EXPECT_FALSE(global.Assign(static_cast<CGlobal*>(nullptr)));
    // Another kind of data object is refused and changes nothing.
    CProgram program;
    program.Clear();
    EXPECT_FALSE(global.Assign(static_cast<CEfData*>(&program)));
    EXPECT_EQ(global.GetDataPtr()[5], 0);
    CVxGlobalData bare;
    EXPECT_FALSE(global.Assign(&bare));
    EXPECT_EQ(global.GetDataPtr()[0], CX8830GlobalData::sm_mInitGlobalData[0]);
}
