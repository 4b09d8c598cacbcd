// The tab-separated text report of a library's 200 programs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"
#include "data/model/VxReportWriter.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::string ValueText(CProgram* program, const tagVxCommonParamId& id)
{
    char text[256] = {};
    VxGetProgramAccessor()->GetParameterValueString(program, id, text, static_cast<int32_t>(sizeof(text)));
    return text;
}

class ReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ParamFuncInitialize(); }
    static void TearDownTestSuite() { ParamFuncUninitialize(); }

    void SetUp() override
    {
        ASSERT_NE(VxGetProgramAccessor(), nullptr);
        m_mLibrary.AddBank(CBank::kTypeProgram);
        m_mLibrary.AddBank(CBank::kTypeGlobal);
        m_pPrograms = m_mLibrary.GetProgramList();
    }

    std::string Report()
    {
        CHfcMemoryOutputStream out(1024, 1024);
        m_pPrograms->WriteReport(out);
        return std::string(out.GetData(), static_cast<size_t>(out.GetDataSize()));
    }

    CBankList m_mLibrary;
    CProgramList* m_pPrograms = nullptr;
};

}  // namespace

TEST_F(ReportTest, HeaderAndLinesAgreeColumnByColumn)
{
    CProgram* p = m_pPrograms->GetProgram(17);
    p->SetProgramName("BRIGHT");
    p->SetProgrammerName("Ann Lee");
    p->SetComment("Pad for the intro");
    p->SetPriority(2);
    p->SetCategory(3);
    p->GetDataPtr()[12] = 1;  // not a column: the value texts come from the accessor below

    const std::string report = Report();
    const std::vector<std::string> lines = Split(report, '\n');
    ASSERT_EQ(lines.size(), 202u);  // 201 lines, each ending in a line feed
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[0],
              "No.\tProgram Name\tCategory\tProgrammer Name\tPriority\tComment\tVoice Mode\tArp SW\tArp Assign");

    const std::vector<std::string> header = Split(lines[0], '\t');
    const std::vector<std::string> line = Split(lines[1 + 17], '\t');
    ASSERT_EQ(line.size(), 10u);  // nine fields, each followed by a tab
    EXPECT_EQ(line[9], "");
    const std::string expected[9] = {"B02",
                                     "BRIGHT",
                                     "Strings / Pad",
                                     "Ann Lee",
                                     "B",
                                     "Pad for the intro",
                                     ValueText(p, {0, 35, 0}),
                                     ValueText(p, {7, 1, 0}),
                                     ValueText(p, {0, 36, 0})};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(line[static_cast<size_t>(i)], expected[i]) << "column " << header[static_cast<size_t>(i)];
    EXPECT_FALSE(expected[6].empty());
    EXPECT_FALSE(expected[7].empty());
    EXPECT_FALSE(expected[8].empty());
    EXPECT_EQ(report.find('\0'), std::string::npos);
}

TEST_F(ReportTest, NumbersNamesAndFieldRules)
{
    m_pPrograms->GetProgram(1)->SetPriority(9);
    m_pPrograms->GetProgram(1)->SetCategory(20);
    m_pPrograms->GetProgram(2)->SetPriority(-1);
    m_pPrograms->GetProgram(2)->SetCategory(-4);
    m_pPrograms->GetProgram(3)->SetComment("one\ttwo\nthree\rfour");
    m_pPrograms->GetProgram(3)->SetProgrammerName("tab\there");

    const std::vector<std::string> lines = Split(Report(), '\n');
    ASSERT_EQ(lines.size(), 202u);
    const struct {
        int index;
        const char* number;
    } numbers[] = {{0, "A01"}, {15, "A16"}, {16, "B01"}, {199, "M08"}};
    for (const auto& n : numbers)
        EXPECT_EQ(Split(lines[static_cast<size_t>(1 + n.index)], '\t')[0], n.number);

    std::vector<std::string> line = Split(lines[2], '\t');
    EXPECT_EQ(line[4], "E");
    EXPECT_EQ(line[2], "User");
    line = Split(lines[3], '\t');
    EXPECT_EQ(line[4], "Off");
    EXPECT_EQ(line[2], "Synth Hard");
    line = Split(lines[4], '\t');
    ASSERT_EQ(line.size(), 10u);
    EXPECT_EQ(line[5], "one two three four");
    EXPECT_EQ(line[3], "tab here");
    // An empty programmer name and comment are empty fields.
    line = Split(lines[1], '\t');
    ASSERT_EQ(line.size(), 10u);
    EXPECT_EQ(line[1], "INITPROG");
    EXPECT_EQ(line[3], "");
    EXPECT_EQ(line[5], "");

    // Every category name, in order.
    const char* categories[] = {"Synth Hard", "Synth Soft",  "Synth Brass",  "Strings / Pad", "Motion", "Bass",
                                "Lead",       "Keyboard",    "Bell / Decay", "Hit / Drum",    "S.E",    "Arp / Seq",
                                "Split",      "Simple Wave", "Vocoder",      "User"};
    for (int c = 0; c < 16; ++c)
        m_pPrograms->GetProgram(100 + c)->SetCategory(c);
    const std::vector<std::string> again = Split(Report(), '\n');
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(Split(again[static_cast<size_t>(101 + c)], '\t')[2], categories[c]);
}

// The list and the INFO dialog name a category by the "Category" value
// names; a program filed under the same number is reported by that name.
TEST_F(ReportTest, ACategoryIsReportedByTheNameTheListShows)
{
    const tagVxCommonParamId categoryNumber{0, 53, 0};
    for (int c = 0; c <= CProgram::kMaxCategory; ++c) {
        CProgram* p = m_pPrograms->GetProgram(40 + c);
        VxGetProgramAccessor()->SetParameter(p, categoryNumber, c);
        p->SetCategory(c);
    }
    const std::vector<std::string> lines = Split(Report(), '\n');
    for (int c = 0; c <= CProgram::kMaxCategory; ++c) {
        SCOPED_TRACE(c);
        CProgram* p = m_pPrograms->GetProgram(40 + c);
        ASSERT_EQ(VxGetProgramAccessor()->GetParameter(p, categoryNumber), c);
        EXPECT_EQ(Split(lines[static_cast<size_t>(41 + c)], '\t')[2], ValueText(p, categoryNumber));
    }
}

TEST_F(ReportTest, WrittenToAFileThroughTheBank)
{
    char tmpl[] = "/tmp/tl2-report-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    CHfcFile file;
    ASSERT_TRUE(file.MacCreateOpen(dir.c_str(), "report.txt", CHfcFile::kModeWrite, 0x20202020u, 0x38383352u));
    EXPECT_TRUE(m_mLibrary.GetBank(CBank::kTypeProgram)->SaveReport(&file));
    EXPECT_FALSE(m_mLibrary.GetBank(CBank::kTypeGlobal)->SaveReport(&file));
    EXPECT_FALSE(m_mLibrary.GetGlobal()->SaveReport(&file));
    ASSERT_TRUE(file.Close());

    std::ifstream in(dir + "/report.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, Report());
    (void)std::system(("rm -rf '" + dir + "'").c_str());
}

TEST_F(ReportTest, FieldWriterCutsAndBlanks)
{
    CHfcMemoryOutputStream out(16, 16);
    const std::string longText(2000, 'x');
    EXPECT_TRUE(FileWriteLineTab(&out, "%s", longText.c_str()));
    EXPECT_EQ(out.GetDataSize(), 1024);  // 1023 characters and the tab
    EXPECT_EQ(out.GetData()[1023], '\t');
    CHfcMemoryOutputStream line(16, 16);
    EXPECT_TRUE(FileWriteLine(&line, "a\tb\n"));
    EXPECT_EQ(std::string(line.GetData()), "a\tb\n");
}
