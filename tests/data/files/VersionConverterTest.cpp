// Program records of parameter versions 1 and 2 brought up to version 3,
// alone and on their way in from a file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "data/model/CProgram.h"
#include "data/model/CProgramParameterConverter.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/services/CLogManager.h"
#include "shell/AppGlobal.h"

namespace {

// The index is the timbre, 0 or 1, which is also the last number of the parameter id.
const tagVxCommonParamId kOscWave[2] = {{2, 19, 0}, {2, 19, 1}};
const tagVxCommonParamId kPcmWave[2] = {{2, 24, 0}, {2, 24, 1}};

class VersionConverterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ParamFuncInitialize(); }
    static void TearDownTestSuite() { ParamFuncUninitialize(); }

    // VersionOnePcmWaves also calls this by hand between its cases, so it has to bring back the
    // whole starting state: a cleared program, its name and the marked bytes.
    void SetUp() override
    {
        ASSERT_NE(VxGetProgramAccessor(), nullptr);
        m_mProgram.Clear();
        m_mProgram.SetProgramName("OLDONE");
        // Bytes 346 to 351 are where the version 2 step writes. Filling them with 0x55 makes even
        // a written 0 or 1 visible.
        uint8_t* r = m_mProgram.GetDataPtr();
        for (int i = 346; i < 352; ++i)
            r[i] = 0x55;
        // Bytes 9, 10, 11 and 15 are the sources of that step. They hold four different values so
        // that an exchange of two of them would be seen.
        r[9] = 0x11;
        r[10] = 0x22;
        r[11] = 0x33;
        r[15] = 0x44;
    }

    // Selects oscillator wave 6 before setting the PCM number. A timbre with another oscillator
    // wave keeps its number when converted, so setting the number alone would test nothing.
    void SetPcm(uint32_t timbre, int32_t number)
    {
        VxGetProgramAccessor()->SetParameterDirect(&m_mProgram, kOscWave[timbre], 6);
        VxGetProgramAccessor()->SetParameterDirect(&m_mProgram, kPcmWave[timbre], number);
    }
    int32_t Pcm(uint32_t timbre) { return VxGetProgramAccessor()->GetParameterDirect(&m_mProgram, kPcmWave[timbre]); }

    CProgram m_mProgram;
};

}  // namespace

TEST_F(VersionConverterTest, VersionThreeIsLeftAlone)
{
    // A copy of the 352 record bytes, taken before the converter runs. For a program already at
    // version 3, Execute returns false and the record must match this copy byte for byte.
    std::vector<uint8_t> before(m_mProgram.GetDataPtr(), m_mProgram.GetDataPtr() + 352);
    CProgramParameterConverter converter(&m_mProgram);
    EXPECT_FALSE(converter.Execute());
    EXPECT_FALSE(converter.GetPcmError());
    EXPECT_EQ(std::vector<uint8_t>(m_mProgram.GetDataPtr(), m_mProgram.GetDataPtr() + 352), before);
    EXPECT_EQ(m_mProgram.GetParameterVersion(), 3);
}

TEST_F(VersionConverterTest, VersionTwoMovesTheRibbonBytes)
{
    m_mProgram.SetParameterVersion(2);
    CProgramParameterConverter converter(&m_mProgram);
    EXPECT_TRUE(converter.Execute());
    const uint8_t* r = m_mProgram.GetDataPtr();
    // Byte 346 becomes 1, 347 takes byte 15, 348 to 350 take bytes 9 to 11, and 351 becomes 0.
    const uint8_t expected[6] = {1, 0x44, 0x11, 0x22, 0x33, 0};
    EXPECT_EQ(std::memcmp(r + 346, expected, 6), 0);
    // The values are copied, not moved: the source bytes keep what they held.
    EXPECT_EQ(r[9], 0x11);
    EXPECT_EQ(r[15], 0x44);
    EXPECT_EQ(m_mProgram.GetParameterVersion(), 3);
    // The record holds the name in eight characters filled up with blanks. It stays as it was,
    // because the name is replaced when a PCM wave could be matched only approximately.
    EXPECT_EQ(std::memcmp(r, "OLDONE  ", 8), 0);
}

TEST_F(VersionConverterTest, VersionOnePcmWaves)
{
    // One program before and after: the PCM numbers of both timbres, and whether at least one of
    // them had just an approximate match. In {33, 32, 11, 9, true} only 33 is approximate, and
    // that is enough to mark the program.
    struct Case {
        int32_t timbre1;  // -1: not a PCM wave
        int32_t timbre2;
        int32_t expected1;
        int32_t expected2;
        bool approximate;
    };
    // clang-format off
    const Case cases[] = {
        {0, -1, 28, -1, false},  {28, -1, 56, -1, false}, {29, 30, 3, 4, false}, {-1, 31, -1, 2, true},
        {33, 32, 11, 9, true},   {47, 48, 59, 57, false}, {63, 62, 63, 62, false}, {61, -1, 62, -1, true},
        {55, 56, 26, 60, true},  {70, -1, 70, -1, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The round before has left the program at version 3 and perhaps renamed, so the starting
        // state is set up again.
        SetUp();
        m_mProgram.SetParameterVersion(1);
        // Both timbres start without a PCM wave but with the number 40, which the table would turn
        // into 18. A timbre converted by mistake would therefore show.
        VxGetProgramAccessor()->SetParameterDirect(&m_mProgram, kOscWave[0], 0);
        VxGetProgramAccessor()->SetParameterDirect(&m_mProgram, kOscWave[1], 0);
        VxGetProgramAccessor()->SetParameterDirect(&m_mProgram, kPcmWave[0], 40);
        VxGetProgramAccessor()->SetParameterDirect(&m_mProgram, kPcmWave[1], 40);
        if (c.timbre1 >= 0)
            SetPcm(0, c.timbre1);
        if (c.timbre2 >= 0)
            SetPcm(1, c.timbre2);
        const int32_t before1 = Pcm(0);
        const int32_t before2 = Pcm(1);
        CProgramParameterConverter converter(&m_mProgram);
        EXPECT_TRUE(converter.Execute());
        EXPECT_EQ(converter.GetPcmError(), c.approximate) << c.timbre1 << "/" << c.timbre2;
        // Numbers above the table's range may be clipped by the accessor on
        // the way; inside it they convert exactly.
        if (c.timbre1 >= 0 && c.timbre1 < 64) {
            EXPECT_EQ(Pcm(0), c.expected1) << c.timbre1;
        }
        if (c.timbre1 < 0) {
            EXPECT_EQ(Pcm(0), before1);
        }
        if (c.timbre2 >= 0) {
            EXPECT_EQ(Pcm(1), c.expected2) << c.timbre2;
        } else {
            EXPECT_EQ(Pcm(1), before2);
        }
        // An approximate match replaces the name with "***P****", which tells the user which
        // programs to check by ear; an exact one leaves it alone.
        EXPECT_EQ(std::memcmp(m_mProgram.GetDataPtr(), c.approximate ? "***P****" : "OLDONE  ", 8), 0);
        EXPECT_EQ(m_mProgram.GetParameterVersion(), 3);
    }
}

TEST_F(VersionConverterTest, TableAgainstItsDefinition)
{
    // The results for the numbers 29 to 63, so tail[0] belongs to 29 and tail[34] to 63. Below 29
    // the rule is n + 28: 0 gives 28 and 28 gives 56.
    const int32_t tail[35] = {3,  4,  2,  9,  11, 33, 12, 13, 5,  7,  17, 18, 19, 20, 21, 22, 23, 24,
                              59, 57, 58, 25, 26, 26, 27, 27, 26, 60, 60, 61, 60, 61, 62, 62, 63};
    const int marked[] = {31, 33, 34, 35, 37, 51, 53, 55, 57, 59, 60, 61};
    for (int32_t n = 0; n < 64; ++n) {
        // Starts as true so that the function has to write false itself for an exact match.
        bool approximate = true;
        const int32_t v = CProgramParameterConverter::ConvertPcmWave1To2(n, &approximate);
        EXPECT_EQ(v, n < 29 ? n + 28 : tail[n - 29]) << n;
        EXPECT_EQ(approximate, std::find(std::begin(marked), std::end(marked), n) != std::end(marked)) << n;
    }
    bool approximate = true;
    // Numbers outside 0 to 63 come back unchanged, and 64 is not reported as approximate.
    EXPECT_EQ(CProgramParameterConverter::ConvertPcmWave1To2(64, &approximate), 64);
    EXPECT_FALSE(approximate);
    EXPECT_EQ(CProgramParameterConverter::ConvertPcmWave1To2(-3, &approximate), -3);
}

TEST_F(VersionConverterTest, ReadingAnOldProgramConvertsItAndLogsThePcmError)
{
    // A log of the test's own, so that the line found below can come from this reading alone. The
    // earlier pointer is put back at the end, before this object goes away.
    CLogManager log;
    InstallAppGlobalServiceHooks();
    CLogManager* previous = g_sGlobal.pLogManager;
    g_sGlobal.pLogManager = &log;

    // 31 is one of the approximate numbers and becomes 2, so reading has to convert the number,
    // rename the program and log the error.
    SetPcm(0, 31);
    CHfcMemoryOutputStream out(600, 256);
    m_mProgram.WriteProgramChunk(out);
    // The chunk is written at the present version and then changed in its header alone. The same
    // record can so be read first as version 1 and then as version 2.
    std::vector<uint8_t> bytes(out.GetData(), out.GetData() + out.GetDataSize());
    bytes[16] = 1;  // parameter version 1 in the header
    CHfcMemoryInputStream in(bytes.data(), bytes.size());
    CProgram read;
    read.Clear();
    read.ReadProgramChunk(in, bytes.size());
    EXPECT_EQ(read.GetParameterVersion(), 3);
    EXPECT_STREQ(read.GetProgramName(), "***P****");
    EXPECT_EQ(VxGetProgramAccessor()->GetParameterDirect(&read, kPcmWave[0]), 2);
    EXPECT_EQ(read.GetDataPtr()[346], 1);
    char line[128] = {};
    ASSERT_TRUE(log.GetLog(line, sizeof(line)));
    // The log line has the name from before the conversion, blanks included. By the time it is
    // read here the program is already called "***P****".
    EXPECT_NE(std::strstr(line, "\"OLDONE  \" PCM convert error."), nullptr) << line;

    // Version 2 on the way in: converted, no log line.
    log.ClearLog();
    bytes[16] = 2;
    // A new stream over the same bytes, because the first one has been read. The record still
    // holds PCM number 31, but version 2 does not go through the PCM table, so the name stays and
    // nothing is logged.
    CHfcMemoryInputStream in2(bytes.data(), bytes.size());
    read.ReadProgramChunk(in2, bytes.size());
    EXPECT_STREQ(read.GetProgramName(), "OLDONE");
    EXPECT_FALSE(log.GetLog(line, sizeof(line)));
    g_sGlobal.pLogManager = previous;
    RemoveAppGlobalServiceHooks();
}
