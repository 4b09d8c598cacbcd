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
#include "data/params/X8830Record.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Cuts text at each separator and keeps empty pieces, so n separators give n + 1 parts: "a\tb\t"
// becomes "a", "b" and "". The tests count on this: 201 lines that each end in a line feed split
// into 202 parts, and nine fields that each end in a tab split into ten.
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
    // The last piece is added even when it is empty. A trailing separator therefore shows as an
    // empty last part, and an empty text gives one part instead of none.
    parts.push_back(part);
    return parts;
}

// "CategoryNumber": the category the list, INFO and the instrument use.
const tagVxCommonParamId kCategoryNumber{0, 53, 0};

// Asks the parameter accessor for the display text of a value. The tests compare report columns
// with this, so they need no copy of the value tables. The buffer starts zeroed, so if the
// accessor writes nothing the result is an empty string.
std::string ValueText(CProgram* program, const tagVxCommonParamId& id)
{
    char text[256] = {};
    VxGetProgramAccessor()->GetParameterValueString(program, id, text, static_cast<int32_t>(sizeof(text)));
    return text;
}

// The parameter tables are set up once for the suite, while googletest builds a new fixture, and
// so a new library, for each test. Edits to a program do not reach the next test.
class ReportTest : public ::testing::Test {
protected:
    // Has to run before the first SetUp, which stops the test when there is no program accessor.
    static void SetUpTestSuite() { ParamFuncInitialize(); }
    static void TearDownTestSuite() { ParamFuncUninitialize(); }

    void SetUp() override
    {
        ASSERT_NE(VxGetProgramAccessor(), nullptr);
        // The banks are added before the program list is fetched. The global bank is also needed
        // by the test that expects its SaveReport to fail.
        m_mLibrary.AddBank(CBank::kTypeProgram);
        m_mLibrary.AddBank(CBank::kTypeGlobal);
        m_pPrograms = m_mLibrary.GetProgramList();
    }

    // Builds the text anew on each call, so it shows whatever the test has just changed. A test
    // that wants the earlier state has to keep the returned string.
    std::string Report() { return ReportOf(m_pPrograms); }
    // Static and given its list, so that the list of a second library, such as one opened from a
    // file, can be reported in the same way.
    static std::string ReportOf(CProgramList* programs)
    {
        CHfcMemoryOutputStream out(1024, 1024);
        programs->WriteReport(out);
        // The length is passed explicitly. A zero byte inside the report would thus stay in the
        // string, where the search for '\0' can find it, instead of cutting the text short.
        return std::string(out.GetData(), static_cast<size_t>(out.GetDataSize()));
    }
    // The category column of program index.
    std::string CategoryColumn(int index)
    {
        // The 1 skips the header line and [2] is the third column, Category. For program 60 this
        // reads lines[61].
        return Split(Split(Report(), '\n')[static_cast<size_t>(1 + index)], '\t')[2];
    }

    CBankList m_mLibrary;
    CProgramList* m_pPrograms = nullptr;
};

}  // namespace

TEST_F(ReportTest, HeaderAndLinesAgreeColumnByColumn)
{
    // Index 17 gives the number "B02": sixteen programs share a letter, and 17 = 1 * 16 + 1 is the
    // second letter and the second program under it.
    CProgram* p = m_pPrograms->GetProgram(17);
    p->SetProgramName("BRIGHT");
    p->SetProgrammerName("Ann Lee");
    p->SetComment("Pad for the intro");
    p->SetPriority(2);
    VxGetProgramAccessor()->SetParameter(p, kCategoryNumber, 3);
    p->GetDataPtr()[12] = 1;  // not a column: the value texts come from the accessor below

    const std::string report = Report();
    const std::vector<std::string> lines = Split(report, '\n');
    // ASSERT, not EXPECT, because the lines are indexed below and a short report would be read
    // past its end.
    ASSERT_EQ(lines.size(), 202u);  // 201 lines, each ending in a line feed
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[0],
              "No.\tProgram Name\tCategory\tProgrammer Name\tPriority\tComment\tVoice Mode\tArp SW\tArp Assign");

    // The header has no tab after its last title, so it splits into nine parts where a program
    // line splits into ten.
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
    // The last three columns are compared with the accessor's own texts. If both sides were empty
    // they would still agree, so these checks demand that there is a text at all.
    EXPECT_FALSE(expected[6].empty());
    EXPECT_FALSE(expected[7].empty());
    EXPECT_FALSE(expected[8].empty());
    EXPECT_EQ(report.find('\0'), std::string::npos);
}

TEST_F(ReportTest, NumbersNamesAndFieldRules)
{
    // Priorities outside the range take the nearest end: 9 is reported as "E" and -1 as "Off".
    m_pPrograms->GetProgram(1)->SetPriority(9);
    m_pPrograms->GetProgram(2)->SetPriority(-1);
    // A tab inside a field would shift the columns after it, and a line feed would break the line
    // in two and upset the count of 202. Each such character, and the carriage return, is expected
    // as one blank.
    m_pPrograms->GetProgram(3)->SetComment("one\ttwo\nthree\rfour");
    m_pPrograms->GetProgram(3)->SetProgrammerName("tab\there");

    const std::vector<std::string> lines = Split(Report(), '\n');
    ASSERT_EQ(lines.size(), 202u);
    // The ends of a letter group and of the list. Index 15 is still A16 and 16 starts B01; 199 =
    // 12 * 16 + 7 gives the thirteenth letter and the eighth program, M08.
    const struct {
        int index;
        const char* number;
    } numbers[] = {{0, "A01"}, {15, "A16"}, {16, "B01"}, {199, "M08"}};
    for (const auto& n : numbers)
        EXPECT_EQ(Split(lines[static_cast<size_t>(1 + n.index)], '\t')[0], n.number);

    std::vector<std::string> line = Split(lines[2], '\t');
    EXPECT_EQ(line[4], "E");
    line = Split(lines[3], '\t');
    EXPECT_EQ(line[4], "Off");
    line = Split(lines[4], '\t');
    ASSERT_EQ(line.size(), 10u);
    EXPECT_EQ(line[5], "one two three four");
    EXPECT_EQ(line[3], "tab here");
    // An empty programmer name and comment are empty fields.
    line = Split(lines[1], '\t');
    // Ten parts show that an empty field still writes its tab, which keeps the later columns in
    // place.
    ASSERT_EQ(line.size(), 10u);
    EXPECT_EQ(line[1], "INITPROG");
    EXPECT_EQ(line[3], "");
    EXPECT_EQ(line[5], "");

    // Every category name, in order.
    const char* categories[] = {"Synth Hard", "Synth Soft",  "Synth Brass",  "Strings / Pad", "Motion", "Bass",
                                "Lead",       "Keyboard",    "Bell / Decay", "Hit / Drum",    "S.E",    "Arp / Seq",
                                "Split",      "Simple Wave", "Vocoder",      "User"};
    for (int c = 0; c < 16; ++c)
        VxGetProgramAccessor()->SetParameter(m_pPrograms->GetProgram(100 + c), kCategoryNumber, c);
    // The report has to be made again: lines was taken before these categories were set.
    const std::vector<std::string> again = Split(Report(), '\n');
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(Split(again[static_cast<size_t>(101 + c)], '\t')[2], categories[c]);
}

// The list, INFO and the instrument file a program under the record's
// "CategoryNumber"; the report names the same one, whatever the program's
// own category field (which nothing lets the user set) holds.
TEST_F(ReportTest, ACategoryIsReportedByTheNameTheListShows)
{
    for (int c = 0; c <= CProgram::kMaxCategory; ++c) {
        CProgram* p = m_pPrograms->GetProgram(40 + c);
        VxGetProgramAccessor()->SetParameter(p, kCategoryNumber, c);
        // The program's own field gets a value that differs from the record's for all c, such as 5
        // for 0 and 0 for 11. A report that read the wrong field would fail in each round.
        p->SetCategory((c + 5) % 16);
    }
    const std::vector<std::string> lines = Split(Report(), '\n');
    for (int c = 0; c <= CProgram::kMaxCategory; ++c) {
        SCOPED_TRACE(c);
        CProgram* p = m_pPrograms->GetProgram(40 + c);
        ASSERT_EQ(VxGetProgramAccessor()->GetParameter(p, kCategoryNumber), c);
        // The column is held against two sources, the accessor's text and the name table of
        // CProgram, so these two must agree with each other as well.
        EXPECT_EQ(Split(lines[static_cast<size_t>(41 + c)], '\t')[2], ValueText(p, kCategoryNumber));
        EXPECT_EQ(Split(lines[static_cast<size_t>(41 + c)], '\t')[2], CProgram::GetCategoryName(c));
    }
}

// A record byte outside the sixteen categories (a damaged file, another
// instrument's dump) is reported as the nearest of them; the program's
// own field plays no part.
TEST_F(ReportTest, TheRecordsCategoryIsClampedToTheSixteenNames)
{
    struct Case {
        uint8_t record;
        int32_t own;
        const char* reported;
    };
    // The records 16, 20 and 0xFF lie above the last category, 15, and are expected under its
    // name. The own values include 20 and -4, out of range themselves, to show that they change
    // nothing.
    const Case cases[] = {
        {0, 9, "Synth Hard"}, {3, 20, "Strings / Pad"}, {15, 0, "User"},
        {16, 3, "User"},      {20, 0, "User"},          {0xFF, -4, "User"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.record));
        CProgram* p = m_pPrograms->GetProgram(60);
        // Written straight into the record, so that a value such as 0xFF reaches the report
        // without passing through the accessor.
        p->GetDataPtr()[kX8830CategoryByte] = c.record;
        p->SetCategory(c.own);
        EXPECT_EQ(CategoryColumn(60), c.reported);
    }
}

// A program received from the instrument brings its record alone: the
// report names the category it came with.
TEST_F(ReportTest, AReceivedProgramIsReportedUnderTheInstrumentsCategory)
{
    CProgram received;
    received.Clear();
    VxGetProgramAccessor()->SetParameter(&received, kCategoryNumber, 9);
    // Three different categories are in play, so a mix-up shows by name: 9 in the received record
    // is "Hit / Drum", 2 in the source's own field would be "Synth Brass", and 0 in the target's
    // own field "Synth Hard".
    received.SetCategory(2);
    CProgram* p = m_pPrograms->GetProgram(70);
    ASSERT_EQ(p->GetCategory(), 0);
    ASSERT_TRUE(p->AssignWithoutInfo(&received));
    EXPECT_EQ(p->GetCategory(), 0) << "a receive keeps the program's own field";
    EXPECT_EQ(CategoryColumn(70), "Hit / Drum");
}

// A library and a program saved and opened again report what they did
// before; the files keep both category bytes as they were: the record's
// (record byte 351) and the program's own (after the comment, byte 505 of
// a program file).
TEST_F(ReportTest, ACategorySavedAndOpenedAgainIsReportedTheSame)
{
    for (int c = 0; c <= CProgram::kMaxCategory; ++c) {
        CProgram* p = m_pPrograms->GetProgram(c * 12);
        VxGetProgramAccessor()->SetParameter(p, kCategoryNumber, c);
        // 15 - c differs from c for all whole numbers, so two bytes swapped while saving or
        // loading would be noticed.
        p->SetCategory(15 - c);
    }
    const std::string before = Report();
    const CScratchFolder dir("tl2-report-");
    ASSERT_FALSE(dir.Path().empty());
    {
        CHfcFile file;
        ASSERT_TRUE(file.MacCreateOpen(dir.Path().c_str(), "Set.tolvane2_all", CHfcFile::kModeWrite, 0, 0));
        ASSERT_TRUE(m_mLibrary.SaveToFile(&file));
        ASSERT_TRUE(file.Close());
        CHfcFile program;
        ASSERT_TRUE(program.MacCreateOpen(dir.Path().c_str(), "One.tolvane2_prog", CHfcFile::kModeWrite, 0, 0));
        // Program 36 carries category 3 in its record and 15 - 3 = 12 in its own field; the byte
        // checks at the end of the test look for these two values.
        ASSERT_TRUE(m_pPrograms->GetProgram(3 * 12)->SaveToFile(&program));
        ASSERT_TRUE(program.Close());
    }
    // No bank is added here, unlike in SetUp; what the report needs has to come from the file.
    CBankList opened;
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open((dir / "Set.tolvane2_all").c_str(), CHfcFile::kModeRead));
        ASSERT_TRUE(opened.LoadFromFile(&file));
    }
    EXPECT_EQ(ReportOf(opened.GetProgramList()), before);
    for (int c = 0; c <= CProgram::kMaxCategory; ++c) {
        SCOPED_TRACE(c);
        CProgram* p = opened.GetProgramList()->GetProgram(c * 12);
        EXPECT_EQ(p->GetDataPtr()[kX8830CategoryByte], c);
        EXPECT_EQ(p->GetCategory(), 15 - c);
        // Ties the text itself to the category names. The comparison of the two reports alone
        // would also pass if both were wrong in the same way.
        EXPECT_EQ(Split(Split(before, '\n')[static_cast<size_t>(1 + c * 12)], '\t')[2], CProgram::GetCategoryName(c));
    }
    const std::vector<uint8_t> bytes = ReadFileBytes(dir / "One.tolvane2_prog");
    ASSERT_EQ(bytes.size(), static_cast<size_t>(CProgram::kFileSize));
    // The record starts 32 bytes into a program file, so its category byte, 351, is found at 383.
    EXPECT_EQ(bytes[32 + kX8830CategoryByte], 3);
    EXPECT_EQ(bytes[505], 15 - 3);
}

TEST_F(ReportTest, WrittenToAFileThroughTheBank)
{
    // mkdtemp writes the folder's final name over the X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char tmpl[] = "/tmp/tl2-report-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    CHfcFile file;
    ASSERT_TRUE(file.MacCreateOpen(dir.c_str(), "report.txt", CHfcFile::kModeWrite, 0x20202020u, 0x38383352u));
    EXPECT_TRUE(m_mLibrary.GetBank(CBank::kTypeProgram)->SaveReport(&file));
    // The global bank and the global data have no report and return false. They must not write to
    // the file either, since its content is compared with the program report alone.
    EXPECT_FALSE(m_mLibrary.GetBank(CBank::kTypeGlobal)->SaveReport(&file));
    EXPECT_FALSE(m_mLibrary.GetGlobal()->SaveReport(&file));
    ASSERT_TRUE(file.Close());

    std::ifstream in(dir + "/report.txt", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, Report());
    (void)std::system(("rm -rf '" + dir + "'").c_str());
}

TEST_F(ReportTest, FieldWriterCutsAndBlanks)
{
    CHfcMemoryOutputStream out(16, 16);
    // Longer than a field may be: of the 2000 characters 1023 are written, and the tab still
    // follows them, which makes 1024 bytes. The cut must not lose the tab, or the columns would
    // run together.
    const std::string longText(2000, 'x');
    EXPECT_TRUE(FileWriteLineTab(&out, "%s", longText.c_str()));
    EXPECT_EQ(out.GetDataSize(), 1024);  // 1023 characters and the tab
    EXPECT_EQ(out.GetData()[1023], '\t');
    CHfcMemoryOutputStream line(16, 16);
    // This call passes the tab and the line feed through as they are, where the report turns those
    // inside a comment into blanks.
    EXPECT_TRUE(FileWriteLine(&line, "a\tb\n"));
    EXPECT_EQ(std::string(line.GetData()), "a\tb\n");
}
