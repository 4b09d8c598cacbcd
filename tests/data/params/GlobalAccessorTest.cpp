// The global accessor: reads and writes clipped to each row's range over
// every global identifier, rows outside the tables, other kinds of data
// left alone, the enable rule, value texts from formatters and from the
// string table, bounded and independent of the user's locale, and the
// singleton's references.
#include "data/params/CX8830GlobalAccessor.h"
#include "data/params/CX8830GlobalData.h"
#include "data/params/CX8830GlobalParameterTable.h"
#include "data/params/X8830GlobalDirect.h"
#include "framework/ef/CEfStringTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

tagVxGlobalParamId G(uint32_t group, uint32_t index)
{
    return GlobalId(group, index);
}

// A global data object of some other kind: its record is not the 164-byte
// global record, so the accessor must leave it alone.
class CForeignGlobalData : public CVxGlobalData {
public:
    uint8_t* GetDataPtr() override { return m_aBytes; }
    // Reports 16 bytes, not 164. The accessor can use this to tell a foreign record from its own
    // before it touches a byte.
    int32_t GetDataSize() override { return static_cast<int32_t>(sizeof(m_aBytes)); }
    uint8_t m_aBytes[16] = {};
};

class GlobalAccessor : public ::testing::Test {
protected:
    uint8_t* Rec() { return data.GetDataPtr(); }
    std::string Text(uint32_t group, uint32_t index, int32_t value)
    {
        // The buffer is filled with X first, so a formatter that forgets its terminator returns
        // visible rubbish and does not pass on a zero that happened to be there.
        char buf[64];
        std::memset(buf, 'X', sizeof(buf));
        acc.GetParameterValueString(&data, G(group, index), value, buf, sizeof(buf));
        return buf;
    }

    // The framework builds a new fixture for each test, so every test starts with its own accessor
    // and record and may overwrite Rec() freely.
    CX8830GlobalAccessor acc;
    CX8830GlobalData data;
};

}  // namespace

TEST_F(GlobalAccessor, ReadsAndWritesClipToTheRowRange)
{
    Rec()[0] = 0x7F;
    EXPECT_EQ(100, acc.GetParameter(&data, G(0, 0)));  // "Master Tune" 127 clipped
    // The direct form skips the clipping and returns the stored byte as it is. Only GetParameter
    // keeps to the range of -100 to 100.
    EXPECT_EQ(127, acc.GetParameterDirect(&data, G(0, 0)));
    // 0x9C is 156, which as a signed byte is 156 - 256 = -100, the lower end of the range, so it
    // passes unclipped.
    Rec()[0] = 0x9C;
    EXPECT_EQ(-100, acc.GetParameter(&data, 0, 0));
    acc.SetParameter(&data, G(0, 0), 101);
    EXPECT_EQ(100, Rec()[0]);

    // The row shares its byte with other bits. The 12 is over the maximum, so the clipped value
    // leaves 8 in the low half, and the 0xA in the high half must survive.
    Rec()[3] = 0xA0;
    acc.SetParameter(&data, G(0, 7), 12);  // "Velocity Curve"
    EXPECT_EQ(0xA8, Rec()[3]);

    Rec()[4] = 0x50;
    acc.SetParameter(&data, 1, 0, 15);  // "Global MIDI Channel"
    EXPECT_EQ(0x5F, Rec()[4]);

    // 0xFF read as a signed byte is -1, the lowest value of this row. Writing -2 therefore ends at
    // -1 and leaves 0xFF, and writing 120 ends at 119.
    Rec()[95] = 0xFF;
    EXPECT_EQ(-1, acc.GetParameter(&data, G(5, 63)));  // CC map off
    acc.SetParameter(&data, G(5, 63), -2);
    EXPECT_EQ(0xFF, Rec()[95]);
    acc.SetParameter(&data, G(5, 63), 120);
    EXPECT_EQ(119, Rec()[95]);

    // 150 does not fit a signed byte, so this row has to be handled as unsigned, unlike the CC map
    // rows above.
    acc.SetParameter(&data, G(6, 18), 150);  // Bank#3 Fav"C"
    EXPECT_EQ(150, Rec()[118]);
}

// Every row: a write past either end lands on that end, and nothing but the
// row's own bits changes.
TEST_F(GlobalAccessor, SweepEveryGlobalIdentifier)
{
    const CX8830GlobalParameterTable table;
    for (uint32_t g = 0; g < 7; ++g)
        for (uint32_t i = 0; i < static_cast<uint32_t>(table.GetNumDescriptorsInGroup(g)); ++i) {
            // Adds the group and index to each failure message; without it a failure in these
            // loops would not say which row it was.
            SCOPED_TRACE(testing::Message() << "(" << g << "," << i << ")");
            const tagVxParameterDescriptor* d = acc.GetParameterDescriptor(G(g, i));
            ASSERT_NE(nullptr, d);
            EXPECT_EQ(d->iMin, acc.GetParameterMin(&data, G(g, i)));
            EXPECT_EQ(d->iMax, acc.GetParameterMax(&data, G(g, i)));
            EXPECT_STREQ(d->pszName, acc.GetParameterName(&data, G(g, i)));
            // Zeros reveal bits wrongly set, ones reveal bits wrongly cleared, and 0x5A mixes the
            // two.
            for (uint8_t fill : {0x00, 0xFF, 0x5A}) {
                std::memset(Rec(), fill, kVxGlobalRecordSize);
                // Taken once for each fill. The writes below add up, but they may alter only the
                // row's own bits, which the comparison masks out, so the copy stays valid.
                std::vector<uint8_t> before(Rec(), Rec() + kVxGlobalRecordSize);
                // One step outside each end, both ends, and the extremes of the type, where
                // clipping done after narrowing to a byte would give a wrong result.
                const int32_t tries[] = {d->iMin - 1, d->iMin, d->iMax, d->iMax + 1, INT32_MIN, INT32_MAX};
                for (int32_t v : tries) {
                    acc.SetParameter(&data, G(g, i), v);
                    const int32_t want = v < d->iMin ? d->iMin : (v > d->iMax ? d->iMax : v);
                    // A supported row reads back the clipped value. An unsupported one reads 0
                    // whatever was written or filled in.
                    if (d->bSupported)
                        EXPECT_EQ(want, acc.GetParameter(&data, G(g, i))) << "wrote " << v;
                    else
                        EXPECT_EQ(0, acc.GetParameter(&data, G(g, i)));
                    for (uint32_t b = 0; b < kVxGlobalRecordSize; ++b) {
                        // keep marks the bits that must not change. A row with mask 0x0F and shift
                        // 4 owns 0xF0, so keep is 0x0F for its byte. Other bytes, and all bytes
                        // for an unsupported row, are compared in full.
                        const uint8_t keep = (d->bSupported && static_cast<int32_t>(b) == d->iByte)
                                                 ? static_cast<uint8_t>(~(d->iMask << d->iShift))
                                                 : 0xFF;
                        ASSERT_EQ(before[b] & keep, Rec()[b] & keep) << "byte " << b;
                    }
                }
            }
        }
}

TEST_F(GlobalAccessor, RowsOutsideTheTables)
{
    // With all bits set, a result of 0 below cannot have been read from the record.
    std::memset(Rec(), 0xFF, kVxGlobalRecordSize);
    const std::vector<uint8_t> before(Rec(), Rec() + kVxGlobalRecordSize);
    // The first four are one past the last row of a group or one past the last group, or just
    // beyond a group's end. The last is a group number that would turn into -1 if it were treated
    // as signed.
    for (tagVxGlobalParamId id : {G(5, 64), G(6, 40), G(7, 0), G(0, 10), G(0xFFFFFFFFu, 0)}) {
        EXPECT_EQ(nullptr, acc.GetParameterDescriptor(id));
        EXPECT_EQ(0, acc.GetParameter(&data, id));
        acc.SetParameter(&data, id, 5);
        EXPECT_EQ(0, acc.GetParameterMin(&data, id));
        EXPECT_EQ(0, acc.GetParameterMax(&data, id));
        EXPECT_EQ(0, acc.GetParameterCenter(&data, id));
        EXPECT_EQ(0, acc.GetParameterType(&data, id));
        EXPECT_EQ(nullptr, acc.GetParameterName(&data, id));
        EXPECT_EQ(nullptr, acc.GetStringTableKey(&data, id));
        // A row without a descriptor counts as enabled, although its range, type, name and key are
        // all empty.
        EXPECT_TRUE(acc.IsEnable(&data, id));
    }
    // "Knob Mode" is a placeholder.
    acc.SetParameter(&data, G(0, 4), 0);
    EXPECT_EQ(0, acc.GetParameter(&data, G(0, 4)));
    EXPECT_EQ(before, std::vector<uint8_t>(Rec(), Rec() + kVxGlobalRecordSize));
}

// Only a data object that holds this instrument's global record is read or
// written.
TEST_F(GlobalAccessor, OtherKindsOfDataAreLeftAlone)
{
    EXPECT_EQ(0, acc.GetParameter(nullptr, G(0, 7)));
    acc.SetParameter(nullptr, G(0, 7), 3);

    // A global object of the base class holds no instrument record, so a read gives 0 and a write
    // is dropped, just as with null.
    CVxGlobalData bare;
    EXPECT_EQ(0, acc.GetParameter(&bare, G(0, 7)));
    acc.SetParameter(&bare, G(0, 7), 3);

    CForeignGlobalData foreign;
    // A nonzero fill, so that a result of 0 means the bytes were not read, and a changed byte
    // means they were written.
    std::memset(foreign.m_aBytes, 0x33, sizeof(foreign.m_aBytes));
    EXPECT_EQ(0, acc.GetParameter(&foreign, G(0, 7)));
    // The direct functions have to refuse foreign data as well. They skip the range, not the check
    // of the record.
    EXPECT_EQ(0, acc.GetParameterDirect(&foreign, G(0, 1)));
    acc.SetParameter(&foreign, G(0, 7), 5);
    acc.SetParameterDirect(&foreign, G(0, 1), 5);
    for (uint8_t b : foreign.m_aBytes)
        EXPECT_EQ(0x33, b);

    char buf[16];
    // With no record to read, the value counts as 0, and the text is that of 0 and not an empty
    // string.
    acc.GetParameterValueString(&bare, G(0, 0), buf, sizeof(buf));
    EXPECT_STREQ("440.0 Hz", buf);
}

TEST_F(GlobalAccessor, EnableRule)
{
    // A supported row can still be disabled, so the enable rule cannot be replaced by a test of
    // bSupported.
    EXPECT_FALSE(acc.IsEnable(&data, G(1, 0)));  // "Global MIDI Channel", supported
    EXPECT_FALSE(acc.IsEnable(&data, G(1, 2)));  // "System Routing"
    EXPECT_FALSE(acc.IsEnable(&data, G(0, 9)));  // "Auto Power Off"
    EXPECT_FALSE(acc.IsEnable(&data, G(0, 4)));  // placeholder
    EXPECT_FALSE(acc.IsEnable(&data, G(0, 6)));
    EXPECT_TRUE(acc.IsEnable(&data, G(0, 0)));
    EXPECT_TRUE(acc.IsEnable(&data, G(1, 1)));
    EXPECT_TRUE(acc.IsEnable(&data, G(5, 63)));
    // The answer depends on the identifier alone, so no data object is needed to ask.
    EXPECT_TRUE(acc.IsEnable(nullptr, G(6, 39)));
}

TEST_F(GlobalAccessor, FormatterTexts)
{
    // The value is handed in directly and not read from a record, so the cases can go beyond a
    // row's range. For controller sources, 2 to 97 print as value - 2 and 98 to 115 as value + 4,
    // so 97 gives CC#95 and 98 gives CC#102. In the tuning, -4401 is one tenth below zero: the
    // minus sign must appear although the whole part is 0.
    struct Case {
        uint32_t group, index;
        int32_t value;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        // "MidiCtrlSource" skips controllers 96 to 101.
        {1, 4, 0, "Pitch Bend"}, {1, 4, 1, "After Touch"}, {1, 4, 2, "CC#00"}, {1, 5, 11, "CC#09"},
        {1, 4, 97, "CC#95"}, {1, 4, 98, "CC#102"}, {1, 6, 115, "CC#119"}, {1, 4, 116, "CC#16 +/-"},
        {1, 4, 117, "CC#17 +/-"}, {1, 4, 118, "CC#19 +/-"}, {1, 4, 120, "CC#21 +/-"}, {1, 4, 121, "121"},
        {1, 4, -1, "-1"},
        // "UserScaleValue"
        {3, 0, 5, "+ 5"}, {3, 0, -12, "-12"}, {3, 11, 0, "  0"}, {3, 5, -3, "- 3"}, {3, 5, 63, "+63"},
        {3, 5, INT32_MIN, "-2147483648"},
        // "MasterTune": tenths of a hertz around 440
        {0, 0, 0, "440.0 Hz"}, {0, 0, 25, "442.5 Hz"}, {0, 0, -100, "430.0 Hz"}, {0, 0, -1, "439.9 Hz"},
        {0, 0, 100, "450.0 Hz"}, {0, 0, -4401, "-0.1 Hz"}, {0, 0, INT32_MIN, "-214747924.8 Hz"},
        // "CcMapNumber"
        {5, 0, -1, "Off"}, {5, 0, -100, "Off"}, {5, 12, 102, "CC#102"}, {5, 0, 5, "CC#05"}, {5, 0, 0, "CC#00"},
        // "Value" with a negative minimum ("Transpose")
        {0, 1, 0, "+0"}, {0, 1, -5, "-5"}, {0, 1, 12, "+12"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Text(c.group, c.index, c.value)) << "(" << c.group << "," << c.index << ") " << c.value;

    // The value form reads through GetParameter, clipped.
    Rec()[0] = 0x7F;
    char buf[32];
    // This form takes no value. The stored 127 is first clipped to 100, and 440 plus 100 tenths
    // gives 450.0.
    acc.GetParameterValueString(&data, G(0, 0), buf, sizeof(buf));
    EXPECT_STREQ("450.0 Hz", buf);
}

TEST_F(GlobalAccessor, ListTextsComeFromTheStringTable)
{
    // Without a table, or for a key or index it lacks, the index is printed.
    ASSERT_EQ(nullptr, GetStringTable());
    // The text falls back to the plain number, so the caller gets something to show even when no
    // strings are loaded.
    EXPECT_EQ("3", Text(0, 7, 3));   // "VelocityCurve"
    EXPECT_EQ("7", Text(5, 64, 7));  // no row, no key

    struct CTable : public CEfStringTable {
        bool OnCreate() override
        {
            // Calls with the same key append to one list, so the order here sets the index: "One"
            // is 0 and "Two" is 1.
            AddString("VelocityCurve", "One");
            AddString("VelocityCurve", "Two");
            AddString("OnOff", "Off");
            AddString("OnOff", "On");
            return true;
        }
    };
    // The table is shared by the whole process. It must be destroyed again at the end of this
    // test, since the value texts of later tests would otherwise depend on it.
    ASSERT_NE(nullptr, CEfStringTableSingleton<CTable>::CreateInstance());
    EXPECT_EQ("Two", Text(0, 7, 1));
    // The list has two entries, so index 2 is just past it and -1 just before it. Both print the
    // number instead of reading outside the list.
    EXPECT_EQ("2", Text(0, 7, 2));  // past the list
    EXPECT_EQ("-1", Text(0, 7, -1));
    EXPECT_EQ("On", Text(0, 2, 1));  // "Memory Protect"
    EXPECT_EQ("1", Text(2, 0, 1));   // "EnaDis" is not in this table
    CEfStringTableSingleton<CTable>::DestroyInstance();
    EXPECT_EQ(nullptr, GetStringTable());
}

// Every text fits the caller's buffer: never a byte past len, always a NUL.
TEST_F(GlobalAccessor, TextsNeverPassTheBuffer)
{
    // One row for each way a text is made: tuning, controller source, user scale, CC map, plain
    // value and string table.
    const tagVxGlobalParamId ids[] = {G(0, 0), G(1, 4), G(3, 0), G(5, 0), G(0, 1), G(0, 7)};
    const int32_t values[] = {25, 116, -12, 102, 5, 3, INT32_MIN};
    for (tagVxGlobalParamId id : ids)
        for (int32_t v : values)
            for (int32_t len = 0; len <= 12; ++len) {
                // Twice as long as the largest len, so a write past the limit still lands inside
                // the array, where the X check finds it.
                char buf[24];
                std::memset(buf, 'X', sizeof(buf));
                acc.GetParameterValueString(&data, id, v, buf, len);
                for (int32_t k = len; k < static_cast<int32_t>(sizeof(buf)); ++k)
                    ASSERT_EQ('X', buf[k]) << "len " << len;
                // With len 0 there is no room even for the terminator, so nothing may be written,
                // and the loop above has then compared the whole buffer.
                if (len > 0) {
                    ASSERT_NE(nullptr, std::memchr(buf, '\0', static_cast<size_t>(len)));
                }
            }
    acc.GetParameterValueString(&data, G(0, 0), 5, nullptr, 8);  // no buffer: nothing happens
    char small[5];
    // Five bytes hold four characters and the terminator, so "442.5 Hz" is cut to "442." and not
    // left unterminated.
    acc.GetParameterValueString(&data, G(0, 0), 25, small, sizeof(small));
    EXPECT_STREQ("442.", small);
}

namespace {

// Switches the process to a locale with a decimal comma for one test, making
// one from the system's sources when none is installed.
class CCommaLocale {
public:
    CCommaLocale()
    {
        // A null argument only asks for the current locale. The result is copied at once, because
        // later setlocale calls may overwrite the string it points to, and Try needs the copy to
        // switch back.
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_sOld = old ? old : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
            if (Try(name))
                return;
        const char* tmp = std::getenv("TMPDIR");
        // The process id keeps test processes running at the same time from sharing, and deleting,
        // one directory.
        m_sDir = std::string(tmp && *tmp ? tmp : "/tmp") + "/tl2-locale-" + std::to_string(::getpid());
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + m_sDir + "/de_DE.UTF-8' >/dev/null 2>&1";
        // The directory must exist before localedef can write into it. If either command fails,
        // the object stays inactive and the test is skipped.
        if (std::system(("mkdir -p '" + m_sDir + "'").c_str()) == 0 && std::system(cmd.c_str()) == 0) {
            const char* oldPath = std::getenv("LOCPATH");
            m_bHadLocPath = oldPath != nullptr;
            m_sOldLocPath = oldPath ? oldPath : "";
            // The C library looks for locales under LOCPATH, so it must be set before the name is
            // tried again.
            setenv("LOCPATH", m_sDir.c_str(), 1);
            m_bSetLocPath = true;
            Try("de_DE.UTF-8");
        }
    }
    ~CCommaLocale()
    {
        // Restores in all cases, even when no locale was found. The locale belongs to the whole
        // process and would otherwise affect the tests that follow.
        std::setlocale(LC_ALL, m_sOld.c_str());
        if (m_bSetLocPath) {
            // A variable that was set to an empty string is not the same as one that was not set,
            // so the flag decides between restoring and removing it.
            if (m_bHadLocPath)
                setenv("LOCPATH", m_sOldLocPath.c_str(), 1);
            else
                unsetenv("LOCPATH");
        }
        // The name stays empty when an installed locale was used, and then there is no directory
        // to remove.
        if (!m_sDir.empty())
            (void)std::system(("rm -rf '" + m_sDir + "'").c_str());
    }
    bool Active() const { return m_bActive; }

private:
    bool Try(const char* name)
    {
        // Null means that the locale is not available, and the current one is then unchanged, so
        // there is nothing to undo.
        if (!std::setlocale(LC_ALL, name))
            return false;
        char probe[16];
        // Formatting 1.5 shows what the locale really does. One that loads but still prints "1.5"
        // would let the test pass without testing anything, so it is rejected and the old locale
        // put back.
        std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
        m_bActive = std::strcmp(probe, "1,5") == 0;
        if (!m_bActive)
            std::setlocale(LC_ALL, m_sOld.c_str());
        return m_bActive;
    }

    std::string m_sOld, m_sDir, m_sOldLocPath;
    bool m_bActive = false, m_bSetLocPath = false, m_bHadLocPath = false;
};

}  // namespace

TEST_F(GlobalAccessor, TextsIgnoreTheUserLocale)
{
    // Must stay alive until the end of the test, because its destructor switches the locale back.
    CCommaLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no locale with a decimal comma available";
    // A formatter that printed a floating-point number through the C library would give "442,5 Hz"
    // here.
    EXPECT_EQ("442.5 Hz", Text(0, 0, 25));
    EXPECT_EQ("430.0 Hz", Text(0, 0, -100));
    EXPECT_EQ("CC#102", Text(5, 0, 102));
}

TEST(GlobalAccessorSingleton, CountsReferences)
{
    // The count is shared by the process, so this test needs every earlier user of the singleton
    // to have released it.
    ASSERT_EQ(nullptr, VxGetGlobalAccessor());
    CVxGlobalAccessor* a = VxCreateGlobalAccessor();
    ASSERT_NE(nullptr, a);
    // A second create returns the same object and only raises the count, so each create needs a
    // destroy of its own.
    EXPECT_EQ(a, VxCreateGlobalAccessor());
    EXPECT_EQ(2, CVxGlobalAccessor::sm_iRefCount);
    // The count drops from 2 to 1 and the object stays. Only the next call, which brings it to 0,
    // removes it.
    VxDestroyGlobalAccessor();
    EXPECT_EQ(a, VxGetGlobalAccessor());
    VxDestroyGlobalAccessor();
    EXPECT_EQ(nullptr, VxGetGlobalAccessor());
    // One call too many must leave the count at 0. At -1, the next create would bring it only to 0
    // and the counting would be off from then on.
    VxDestroyGlobalAccessor();
    EXPECT_EQ(0, CVxGlobalAccessor::sm_iRefCount);
}
