// The settings: every key read in table order, written in its fixed order,
// defaults of an empty store, round trips, the two settings with rules of
// their own, every value held to its domain, and the preferences file that
// is missing, damaged (set aside, never over an earlier copy) or cannot be
// read.
#include "shell/CAppSettings.h"

#include "framework/hfc/CHfcPreferences.h"
#include "platform/core/PlatPreferences.h"
#include "shell/AppGlobal.h"
#include "shell/CFileManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Records every key read and written, in order, over the real store.
class RecordingPreferences : public CHfcPreferences {
public:
    // The log is borrowed and must outlive this object. Each override logs before it calls the
    // base class, so an entry shows that a call was made, not that it succeeded. WriteLong is not
    // recorded.
    explicit RecordingPreferences(std::vector<std::string>* log) : m_pLog(log) {}
    bool Open(const char* domain) override
    {
        m_pLog->push_back(std::string("open ") + domain);
        return CHfcPreferences::Open(domain);
    }
    void Close() override
    {
        // Closing a store that is not open leaves no entry, so an extra Close does not disturb the
        // expected sequence.
        if (IsOpen())
            m_pLog->push_back("close");
        CHfcPreferences::Close();
    }
    void Synchronize() override
    {
        m_pLog->push_back("sync");
        CHfcPreferences::Synchronize();
    }
    int32_t ReadInteger(const char* key, int32_t d) override
    {
        m_pLog->push_back(std::string("r ") + key);
        return CHfcPreferences::ReadInteger(key, d);
    }
    void ReadString(const char* key, char* b, int32_t n, const char* d) override
    {
        m_pLog->push_back(std::string("r ") + key);
        CHfcPreferences::ReadString(key, b, n, d);
    }
    void WriteInteger(const char* key, int32_t v) override
    {
        m_pLog->push_back(std::string("w ") + key);
        CHfcPreferences::WriteInteger(key, v);
    }
    void WriteString(const char* key, const char* v) override
    {
        m_pLog->push_back(std::string("w ") + key);
        CHfcPreferences::WriteString(key, v);
    }

private:
    std::vector<std::string>* m_pLog;
};

// Swaps the store through the CreatePreferences factory, so the real ReadSettings and
// WriteSettings run unchanged while aLog collects their calls.
class TestSettings : public CAppSettings {
public:
    std::vector<std::string> aLog;

protected:
    CHfcPreferences* CreatePreferences() override { return new RecordingPreferences(&aLog); }
};

// Gives each test an empty configuration folder of its own through XDG_CONFIG_HOME. The store then
// lands in m_sRoot as the domain name plus ".json", and the preferences of whoever runs the tests
// are not touched.
class CAppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/tl2settingsXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sRoot = tmpl;
        ::setenv("XDG_CONFIG_HOME", m_sRoot.c_str(), 1);
        // The record is shared by the whole process; zeroing it keeps values of an earlier test
        // from passing for values that were read.
        std::memset(&g_sGlobal, 0, sizeof g_sGlobal);
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + m_sRoot + "'";
        (void)std::system(cmd.c_str());
        std::memset(&g_sGlobal, 0, sizeof g_sGlobal);
    }
    std::string m_sRoot;
};

// Builds log entries from bare keys: prefix "r " and key "KnobMode" give "r KnobMode", as
// RecordingPreferences logs a read.
std::vector<std::string> Prefixed(const char* prefix, std::initializer_list<const char*> keys)
{
    std::vector<std::string> v;
    for (const char* k : keys)
        v.push_back(std::string(prefix) + k);
    return v;
}

// The file dialogs' folders, one key per kind, after the others.
std::vector<std::string> FolderKeys(const char* prefix)
{
    // The order is that of the indices in aszFileDialogFolder: LoadProgram is third here and index
    // 2 there, SaveProgram is index 3.
    return Prefixed(prefix,
                    {"FileDialogFolderOpenAllData", "FileDialogFolderSaveAllData", "FileDialogFolderLoadProgram",
                     "FileDialogFolderSaveProgram", "FileDialogFolderLoadGlobal", "FileDialogFolderSaveGlobal",
                     "FileDialogFolderSaveReport", "FileDialogFolderImportFennLibrary",
                     "FileDialogFolderImportQNLibrary", "FileDialogFolderImportQNPLibrary"});
}

TEST_F(CAppSettingsTest, ReadsEveryKeyInTableOrder)
{
    TestSettings s;
    ASSERT_TRUE(s.ReadSettings());
    std::vector<std::string> expected = {"open VELNAR Tolvane 2 Sound Editor"};
    for (auto& k : Prefixed("r ", {"MainWindowX",
                                   "MainWindowY",
                                   "MainWindowWidth",
                                   "MainWindowHeight",
                                   "ProgramListMode",
                                   "ProgramListShowInfo",
                                   "ProgramListShowInfo4Lines",
                                   "ProgramListShowInfo2Lines",
                                   "ProgramListCategoryHold",
                                   "KnobMode",
                                   "IncDecDelay",
                                   "BackgroundColour",
                                   "MidiMonitorWindowShow",
                                   "MidiMonitorWindowX",
                                   "MidiMonitorWindowY",
                                   "StatusLogWindowShow",
                                   "StatusLogWindowX",
                                   "StatusLogWindowY",
                                   "ShowValueLayer",
                                   "AutoDumpEnabled",
                                   "ReceiveParameterChange",
                                   "ShowTipsLayer",
                                   "MidiInDevice",
                                   "MidiOutDevice",
                                   "ReceiveOnStartup",
                                   "MidiDeviceAutoScan"}))
        expected.push_back(k);
    for (auto& k : FolderKeys("r "))
        expected.push_back(k);
    // Reading ends with a plain close; there is no "sync", which belongs to writing only.
    expected.push_back("close");
    EXPECT_EQ(s.aLog, expected);
    EXPECT_EQ(s.m_pPreferences, nullptr) << "the store lives only inside the call";
}

// The write order differs from the read order: the two device names follow BackgroundColour
// directly, and ShowTipsLayer comes before the monitor window. PreferencesVersion is written but
// not read, and ReceiveParameterChange is read but not written.
TEST_F(CAppSettingsTest, WritesInItsFixedOrderThenSynchronises)
{
    TestSettings s;
    // No ReadSettings comes first. The zeroed record is enough, since only the keys and their
    // order are compared, not the values.
    s.WriteSettings();
    std::vector<std::string> expected = {"open VELNAR Tolvane 2 Sound Editor"};
    for (auto& k : Prefixed("w ", {"MainWindowX",
                                   "MainWindowY",
                                   "MainWindowWidth",
                                   "MainWindowHeight",
                                   "ProgramListMode",
                                   "ProgramListShowInfo",
                                   "ProgramListShowInfo4Lines",
                                   "ProgramListShowInfo2Lines",
                                   "ProgramListCategoryHold",
                                   "KnobMode",
                                   "IncDecDelay",
                                   "BackgroundColour",
                                   "MidiInDevice",
                                   "MidiOutDevice",
                                   "ShowValueLayer",
                                   "AutoDumpEnabled",
                                   "ShowTipsLayer",
                                   "MidiMonitorWindowShow",
                                   "MidiMonitorWindowX",
                                   "MidiMonitorWindowY",
                                   "StatusLogWindowShow",
                                   "StatusLogWindowX",
                                   "StatusLogWindowY",
                                   "PreferencesVersion",
                                   "ReceiveOnStartup",
                                   "MidiDeviceAutoScan"}))
        expected.push_back(k);
    for (auto& k : FolderKeys("w "))
        expected.push_back(k);
    // The sync must come before the close, while the store is still open.
    expected.push_back("sync");
    expected.push_back("close");
    EXPECT_EQ(s.aLog, expected);
    EXPECT_EQ(s.m_pPreferences, nullptr);
}

TEST_F(CAppSettingsTest, EmptyStoreGivesTheDefaults)
{
    // Filled with a pattern that is neither zero nor a default. A setting that ReadSettings failed
    // to assign would keep 0x5A bytes and fail below, where a zeroed record would hide it behind
    // the defaults of 0.
    std::memset(&g_sGlobal, 0x5A, sizeof g_sGlobal);
    CAppSettings s;
    ASSERT_TRUE(s.ReadSettings());
    EXPECT_EQ(s.m_iWindowX, 100);
    EXPECT_EQ(s.m_iWindowY, 100);
    EXPECT_EQ(s.m_iWindowWidth, 800);
    EXPECT_EQ(s.m_iWindowHeight, 600);
    EXPECT_EQ(g_sGlobal.iProgramListMode, 0);
    EXPECT_EQ(g_sGlobal.iProgramListShowInfo, 0);
    EXPECT_EQ(g_sGlobal.iProgramListShowInfo4Lines, 1);
    EXPECT_EQ(g_sGlobal.iProgramListShowInfo2Lines, 21);
    EXPECT_EQ(g_sGlobal.iProgramListCategoryHold, 0);
    EXPECT_EQ(g_sGlobal.iKnobMode, 2);
    EXPECT_EQ(g_sGlobal.iIncDecDelay, 250u);
    EXPECT_EQ(g_sGlobal.iBackgroundColour, 0);
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iShow, 0);
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iX, -1);
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iY, -1);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iShow, 0);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iX, -1);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iY, -1);
    EXPECT_FALSE(g_sGlobal.bShowValueLayer);
    EXPECT_TRUE(g_sGlobal.bAutoDumpEnabled);
    EXPECT_FALSE(g_sGlobal.bReceiveParameterChange);
    EXPECT_TRUE(g_sGlobal.bShowTipsLayer);
    EXPECT_STREQ(g_sGlobal.szMidiInDevice, "");
    EXPECT_STREQ(g_sGlobal.szMidiOutDevice, "");
    EXPECT_TRUE(g_sGlobal.bReceiveOnStartup);
    EXPECT_TRUE(g_sGlobal.bMidiDeviceAutoScan);
    for (int32_t kind = 0; kind < kFileDialogKinds; ++kind)
        EXPECT_STREQ(g_sGlobal.aszFileDialogFolder[kind], "") << kind;
}

TEST_F(CAppSettingsTest, RoundTripThroughTheDomain)
{
    CAppSettings a;
    ASSERT_TRUE(a.ReadSettings());
    // The arguments are x, y, width and height. The negative x is deliberate: a window partly off
    // the left edge is a valid position and must survive.
    a.SetWindowRect(-5, 40, 1024, 700);
    g_sGlobal.iProgramListMode = 1;
    g_sGlobal.iProgramListShowInfo2Lines = 3;
    g_sGlobal.iKnobMode = 0;
    g_sGlobal.iIncDecDelay = 400;
    g_sGlobal.iBackgroundColour = 2;
    g_sGlobal.bShowValueLayer = true;
    g_sGlobal.bAutoDumpEnabled = false;
    g_sGlobal.bShowTipsLayer = false;
    g_sGlobal.bReceiveOnStartup = false;
    g_sGlobal.bMidiDeviceAutoScan = false;
    // The fields are show, x and y, in that order.
    g_sGlobal.sStatusLogWindow = {1, 30, 60};
    std::strcpy(g_sGlobal.szMidiInDevice, "Tolvane 2 - MIDI In");
    std::strcpy(g_sGlobal.szMidiOutDevice, "Tolvane 2 - MIDI Out");
    std::strcpy(g_sGlobal.aszFileDialogFolder[0], "/home/me/Sounds/Tolvane");
    // The last folder index, with a letter outside ASCII, so the bytes must pass through the file
    // unchanged.
    std::strcpy(g_sGlobal.aszFileDialogFolder[9], "/home/me/Müll/Quorin+");
    a.WriteSettings();

    // Wiping the record and reading into a second object makes sure that what is compared below
    // came from the file and not from memory.
    std::memset(&g_sGlobal, 0, sizeof g_sGlobal);
    CAppSettings b;
    ASSERT_TRUE(b.ReadSettings());
    EXPECT_EQ(b.m_iWindowX, -5);
    EXPECT_EQ(b.m_iWindowY, 40);
    EXPECT_EQ(b.m_iWindowWidth, 1024);
    EXPECT_EQ(b.m_iWindowHeight, 700);
    EXPECT_EQ(g_sGlobal.iProgramListMode, 1);
    EXPECT_EQ(g_sGlobal.iProgramListShowInfo2Lines, 3);
    EXPECT_EQ(g_sGlobal.iKnobMode, 0);
    EXPECT_EQ(g_sGlobal.iIncDecDelay, 400u);
    EXPECT_EQ(g_sGlobal.iBackgroundColour, 2);
    EXPECT_TRUE(g_sGlobal.bShowValueLayer);
    EXPECT_FALSE(g_sGlobal.bAutoDumpEnabled);
    EXPECT_FALSE(g_sGlobal.bShowTipsLayer);
    EXPECT_FALSE(g_sGlobal.bReceiveOnStartup);
    EXPECT_FALSE(g_sGlobal.bMidiDeviceAutoScan);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iShow, 1);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iX, 30);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iY, 60);
    EXPECT_STREQ(g_sGlobal.szMidiInDevice, "Tolvane 2 - MIDI In");
    EXPECT_STREQ(g_sGlobal.szMidiOutDevice, "Tolvane 2 - MIDI Out");
    EXPECT_STREQ(g_sGlobal.aszFileDialogFolder[0], "/home/me/Sounds/Tolvane");
    EXPECT_STREQ(g_sGlobal.aszFileDialogFolder[9], "/home/me/Müll/Quorin+");
    EXPECT_STREQ(g_sGlobal.aszFileDialogFolder[1], "");

    CHfcPreferences p;
    ASSERT_TRUE(p.Open(kAppPreferencesDomain));
    EXPECT_EQ(p.ReadInteger("PreferencesVersion", 0), 1);
    // ReadInteger returns its default when the key is absent. No setting here uses 77, so getting
    // it back proves that WriteSettings left the key out.
    EXPECT_EQ(p.ReadInteger("ReceiveParameterChange", 77), 77) << "never written back";
}

TEST_F(CAppSettingsTest, ReceiveParameterChangeIsHonouredButNotWritten)
{
    {
        // The inner scope ends p before ReadSettings opens the same store, and ReadSettings then
        // finds these values in it.
        CHfcPreferences p;
        ASSERT_TRUE(p.Open(kAppPreferencesDomain));
        p.WriteInteger("ReceiveParameterChange", 1);
        p.WriteInteger("ShowValueLayer", 5);    // any value but 0 is true
        p.WriteString("KnobMode", "2");         // a string where a number belongs
        p.WriteInteger("BackgroundColour", 9);  // no such colour scheme
    }
    CAppSettings s;
    ASSERT_TRUE(s.ReadSettings());
    EXPECT_TRUE(g_sGlobal.bReceiveParameterChange);
    EXPECT_TRUE(g_sGlobal.bShowValueLayer);
    EXPECT_EQ(g_sGlobal.iKnobMode, 2);
    EXPECT_EQ(g_sGlobal.iBackgroundColour, 0);
    // The value in memory now differs from the stored 1. Had WriteSettings written this key, the
    // last check would read 0.
    g_sGlobal.bReceiveParameterChange = false;
    s.WriteSettings();
    CHfcPreferences p;
    ASSERT_TRUE(p.Open(kAppPreferencesDomain));
    EXPECT_EQ(p.ReadInteger("ReceiveParameterChange", 0), 1) << "the stored key is left alone";
}

TEST_F(CAppSettingsTest, ChangedBackgroundColourIsStoredButNotInUse)
{
    CAppSettings s;
    ASSERT_TRUE(s.ReadSettings());
    // The test takes this copy itself, as ReadSettings does not fill the field in use. Reading and
    // writing move only iBackgroundColour, so a new choice reaches the file while the colour in
    // use stays at 0.
    g_sGlobal.iBackgroundColourInUse = g_sGlobal.iBackgroundColour;  // taken once at start-up
    g_sGlobal.iBackgroundColour = 1;                                 // the preferences dialog
    s.WriteSettings();
    EXPECT_EQ(g_sGlobal.iBackgroundColourInUse, 0);
    ASSERT_TRUE(s.ReadSettings());
    EXPECT_EQ(g_sGlobal.iBackgroundColour, 1);
}

TEST_F(CAppSettingsTest, EveryValueIsHeldToItsDomainAndTheValueInUseIsWrittenBack)
{
    // One row stores a value, runs a read and a write, and compares what the file then holds. A
    // number out of range is replaced by the default, not moved to the nearest limit: IncDecDelay
    // 10001 gives 250, not 10000. On/off settings turn anything but 0 into 1, so -3 gives 1.
    // Monitor and status positions below -1 become -1, while a huge one such as INT32_MAX is kept.
    struct Case {
        const char* key;
        int64_t stored;
        int32_t written;
    };
    // clang-format off
    const Case cases[] = {
        {"MainWindowX",               INT32_MAX,     100},
        {"MainWindowX",               -32769,        100},
        {"MainWindowX",               -5000,         -5000},
        {"MainWindowY",               INT32_MIN,     100},
        {"MainWindowWidth",           0,             800},
        {"MainWindowWidth",           -1,            800},
        {"MainWindowWidth",           INT32_MAX,     800},
        {"MainWindowWidth",           32767,         32767},
        {"MainWindowHeight",          -600,          600},
        {"ProgramListMode",           3,             0},
        {"ProgramListMode",           2,             2},
        {"ProgramListShowInfo",       512,           0},
        {"ProgramListShowInfo4Lines", -1,            1},
        {"ProgramListShowInfo2Lines", 511,           511},
        {"ProgramListCategoryHold",   4,             0},
        {"ProgramListCategoryHold",   3,             3},
        {"KnobMode",                  -1,            2},
        {"IncDecDelay",               -1,            250},
        {"IncDecDelay",               5000000000LL,  250},
        {"IncDecDelay",               10001,         250},
        {"IncDecDelay",               10000,         10000},
        {"IncDecDelay",               0,             0},
        {"BackgroundColour",          3,             0},
        {"MidiMonitorWindowShow",     7,             1},
        {"MidiMonitorWindowX",        -2,            -1},
        {"MidiMonitorWindowX",        INT32_MAX,     INT32_MAX},
        {"StatusLogWindowY",          INT32_MIN,     -1},
        {"StatusLogWindowShow",       -3,            1},
        {"ShowValueLayer",            5,             1},
        {"AutoDumpEnabled",           0,             0},
        {"ReceiveOnStartup",          -7,            1},
        {"MidiDeviceAutoScan",        INT32_MIN,     1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " stored as " + std::to_string(c.stored));
        {
            // Values beyond 32 bits go through WriteLong, because a cast would change the case:
            // 5000000000 would wrap to 705032704.
            CHfcPreferences p;
            ASSERT_TRUE(p.Open(kAppPreferencesDomain));
            if (c.stored < INT32_MIN || c.stored > INT32_MAX)
                p.WriteLong(c.key, c.stored);
            else
                p.WriteInteger(c.key, static_cast<int32_t>(c.stored));
        }
        CAppSettings s;
        ASSERT_TRUE(s.ReadSettings());
        s.WriteSettings();
        CHfcPreferences p;
        ASSERT_TRUE(p.Open(kAppPreferencesDomain));
        // -12345 is expected by no row, so a key that was not written back fails here instead of
        // passing by chance.
        EXPECT_EQ(p.ReadInteger(c.key, -12345), c.written);
        p.Close();
        // Each row starts without a file, so that values from the row before cannot leak in. The
        // check on the result also confirms that WriteSettings created the file under this very
        // name.
        ASSERT_EQ(std::remove((m_sRoot + "/" + kAppPreferencesDomain + ".json").c_str()), 0);
    }

    // The value in use, too: a negative delay would stop previous and next
    // for about 50 days.
    {
        // The rows above look only at the file, so this part checks the values in memory.
        // iIncDecDelay is unsigned: -1 taken as it is would be 4294967295, which in milliseconds
        // is the 50 days.
        CHfcPreferences p;
        ASSERT_TRUE(p.Open(kAppPreferencesDomain));
        p.WriteInteger("IncDecDelay", -1);
        p.WriteInteger("MainWindowWidth", -1);
    }
    CAppSettings s;
    ASSERT_TRUE(s.ReadSettings());
    EXPECT_EQ(g_sGlobal.iIncDecDelay, 250u);
    EXPECT_EQ(s.m_iWindowWidth, 800);
}

TEST_F(CAppSettingsTest, PortNamesAreCutToTheirBufferAtACharacterBoundary)
{
    // stored is what the file holds, kept is what must reach the buffer and be written back.
    struct Case {
        const char* name;
        std::string stored;
        std::string kept;
    };
    // Used to put a character across the cut: 254 letters and these two bytes make 256, and a cut
    // at 255 would leave half a character. The whole character is dropped, so 254 bytes remain.
    // Plain letters are cut at exactly 255, which leaves room for the terminator.
    const std::string e = "\xC3\xA9";  // one character in two bytes
    const Case cases[] = {
        {"short", "Tolvane 2 - MIDI Out " + e, "Tolvane 2 - MIDI Out " + e},
        {"255 bytes", std::string(255, 'a'), std::string(255, 'a')},
        {"300 bytes", std::string(300, 'a'), std::string(255, 'a')},
        {"a character across the cut", std::string(254, 'a') + e, std::string(254, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CHfcPreferences p;
            ASSERT_TRUE(p.Open(kAppPreferencesDomain));
            p.WriteString("MidiInDevice", c.stored.c_str());
        }
        CAppSettings s;
        ASSERT_TRUE(s.ReadSettings());
        EXPECT_EQ(std::string(g_sGlobal.szMidiInDevice), c.kept);
        s.WriteSettings();
        CHfcPreferences p;
        ASSERT_TRUE(p.Open(kAppPreferencesDomain));
        // Larger than the longest stored name of 300 bytes, so this read cuts nothing and shows
        // what the file really holds.
        char back[512] = {};
        p.ReadString("MidiInDevice", back, sizeof back, "?");
        EXPECT_EQ(std::string(back), c.kept);
    }
    // A buffer filled to its end without a terminator is written cut, not
    // read past.
    std::memset(g_sGlobal.szMidiOutDevice, 'b', sizeof g_sGlobal.szMidiOutDevice);
    // A fresh object that only writes. Calling ReadSettings first would replace the unterminated
    // buffer that this step is about.
    CAppSettings s;
    s.WriteSettings();
    CHfcPreferences p;
    ASSERT_TRUE(p.Open(kAppPreferencesDomain));
    char back[512] = {};
    p.ReadString("MidiOutDevice", back, sizeof back, "?");
    EXPECT_EQ(std::string(back), std::string(255, 'b'));
}

// What ReadSettings finds in the preferences file's place.
class CAppSettingsFileTest : public CAppSettingsTest {
protected:
    // Must match the path the store uses under XDG_CONFIG_HOME, since the tests plant their files
    // here before ReadSettings looks.
    std::string File() const { return m_sRoot + "/" + kAppPreferencesDomain + ".json"; }
    std::vector<std::string> FolderEntries() const
    {
        // Names only, and sorted, because a directory iterator gives no fixed order and the lists
        // are compared as a whole. Comparing one taken before with one taken after a write shows
        // both new files and renamed ones.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_sRoot))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Puts a newline after each line, the last one included, so an expected text must end in one
    // too. No lines give an empty text.
    static std::string Join(const std::vector<std::string>& lines)
    {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }
};

TEST_F(CAppSettingsFileTest, AFileThatCannotBeReadIsNamedAndNeverWrittenOver)
{
    const std::string file = File();
    // Both values differ from the defaults of 2 and 250, so a read that did get through would show
    // in the record.
    const std::string saved = "{\"KnobMode\": {\"int\": 0}, \"IncDecDelay\": {\"int\": 900}}\n";
    // The make functions hold file by reference and act on the disk only when called, one case at
    // a time. Reasons are the system's own texts for the error, except for the FIFO, which opens
    // without an error code to quote. A plain blocking open of a FIFO for reading would also wait
    // for a writer and hang the test.
    struct Case {
        const char* name;
        std::function<void()> make;  // something unreadable in the file's place
        std::string reason;
        // The file made readable again before the exit: ours, else left.
        bool repairable;
    };
    const Case cases[] = {
        {"a folder", [&] { ASSERT_EQ(::mkdir(file.c_str(), 0700), 0); }, std::strerror(EISDIR), false},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "Not a regular file", false},
        {"a loop of links", [&] { ASSERT_EQ(::symlink(file.c_str(), file.c_str()), 0); }, std::strerror(ELOOP), false},
        // Reading address 0 of our own memory fails as a bad disk does.
        {"an I/O error", [&] { ASSERT_EQ(::symlink("/proc/self/mem", file.c_str()), 0); }, std::strerror(EIO), false},
        {"no permission",
         [&] {
             // The unnamed stream is destroyed at the end of this statement, so the content is on
             // disk and the file closed before its permissions are taken away.
             std::ofstream(file) << saved;
             ASSERT_EQ(::chmod(file.c_str(), 0), 0);
         },
         std::strerror(EACCES), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all copes with a folder as well as a file and removes a link itself, not its
        // target. The self-linked and the /proc cases depend on that.
        std::filesystem::remove_all(file);
        c.make();
        if (c.repairable && ::access(file.c_str(), R_OK) == 0) {
            // Root reads it all the same: nothing to see here.
            std::filesystem::remove_all(file);
            continue;
        }
        // Taken after make, so the planted object is part of the list and must still be there
        // after the write.
        const std::vector<std::string> before = FolderEntries();
        std::memset(&g_sGlobal, 0, sizeof g_sGlobal);
        CAppSettings s;
        ASSERT_TRUE(s.ReadSettings());
        EXPECT_EQ(g_sGlobal.iIncDecDelay, 250u) << "the defaults in use";
        // The path is given in full here; a file below the home folder is shortened, as the next
        // test shows.
        EXPECT_EQ(Join(s.GetSettingsNotice()), "Preferences not read: " + c.reason + "\nPreferences file: " + file +
                                                   "\nRunning on the default settings; that file is left as it is\n");
        if (c.repairable) {
            // Made readable between the read and the write. The file must still be spared, so the
            // decision comes from what ReadSettings found and is not made anew at exit.
            ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        }
        // The record now differs from both the defaults and the saved text, so a write would be
        // visible in the file.
        g_sGlobal.iKnobMode = 1;  // changed meanwhile: still not written
        s.WriteSettings();
        EXPECT_EQ(FolderEntries(), before) << "nothing written, nothing set aside";
        if (c.repairable) {
            std::ifstream in(file);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
        }
        std::filesystem::remove_all(file);
    }
}

TEST_F(CAppSettingsFileTest, AMissingFileIsWrittenAndADamagedOneKeptAside)
{
    const std::string file = File();
    // The first start: nothing to say, the file written at exit.
    {
        CAppSettings s;
        ASSERT_TRUE(s.ReadSettings());
        EXPECT_TRUE(s.GetSettingsNotice().empty());
        s.WriteSettings();
        // The exact list also shows that writing leaves no temporary file behind.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{std::string(kAppPreferencesDomain) + ".json"});
    }
    // A file that is not ours to parse is named (under the home folder as
    // "~/..."), and kept aside by the write at exit.
    const std::string broken = "{ \"KnobMode\": {\"int\": 1}, ";
    // Replaces the good file from the first start with text that breaks off after a complete
    // KnobMode entry.
    std::ofstream(file, std::ios::trunc) << broken;
    // The parent of the test folder plays the home folder: for a root of /tmp/x it is /tmp. HOME
    // is then set with a trailing slash, which must not upset the shortened path: the expected
    // text is "~" followed by "/x/" and the file name.
    const std::string home = m_sRoot.substr(0, m_sRoot.find_last_of('/'));
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    ::setenv("HOME", (home + "/").c_str(), 1);
    CAppSettings s;
    ASSERT_TRUE(s.ReadSettings());
    // HOME can go back before the notice is fetched, because the text with "~" was already made by
    // ReadSettings.
    if (oldHome != nullptr)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    // The complete KnobMode entry of 1 is ignored as well: damaged text gives the defaults as a
    // whole, not the part that could still be parsed.
    EXPECT_EQ(g_sGlobal.iKnobMode, 2);
    EXPECT_EQ(Join(s.GetSettingsNotice()), "Preferences damaged: not valid settings\nPreferences file: ~" +
                                               file.substr(home.size()) +
                                               "\nRunning on the default settings; at quit it is renamed to end in "
                                               ".corrupt\n");
    s.WriteSettings();
    std::ifstream aside(file + ".corrupt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), broken);
    CHfcPreferences p;
    ASSERT_TRUE(p.Open(kAppPreferencesDomain));
    // After the rename the write made a new file in the old place, and that one parses and holds
    // the default.
    EXPECT_EQ(p.GetStoreState(), CHfcPreferences::kStoreRead);
    EXPECT_EQ(p.ReadInteger("KnobMode", -1), 2);
}

TEST_F(CAppSettingsFileTest, ASecondDamagedFileLeavesTheFirstSetAsideCopyAlone)
{
    const std::string file = File();
    const std::string name = std::string(kAppPreferencesDomain) + ".json";
    const std::string head = "Preferences damaged: not valid settings\nPreferences file: " + file + "\n";
    // The first copy holds the settings the user had before breaking the
    // file by hand; every later break gets a name of its own.
    const std::string first = "{ \"KnobMode\": {\"int\": 1}, \"IncDecDelay\": {\"int\": 900}, ";
    const std::string second = "{ \"KnobMode\": 1 1 }";
    // suffix is the ending that the notice must announce and that the write must then really use.
    struct Case {
        const char* name;
        const std::string* broken;
        const char* suffix;
    };
    const Case cases[] = {
        {"broken once", &first, ".corrupt"},
        {"broken again", &second, ".corrupt.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second round this destroys the good file that the first round's write left here,
        // so the store is damaged again while ".corrupt" is already taken.
        std::ofstream(file, std::ios::trunc) << *c.broken;
        CAppSettings s;
        ASSERT_TRUE(s.ReadSettings());
        EXPECT_EQ(Join(s.GetSettingsNotice()),
                  head + "Running on the default settings; at quit it is renamed to end in " + c.suffix + "\n");
        s.WriteSettings();
        std::ifstream aside(file + c.suffix);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), *c.broken);
    }
    // Checked again after the second round: the first copy must not have been replaced by the
    // later one.
    std::ifstream kept(file + ".corrupt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), first);
    // Sorted order puts a name before its own extensions, so the list can be written down as it
    // stands.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{name, name + ".corrupt", name + ".corrupt.1"}));

    // Every set-aside name taken: the damaged file stays as it is, and the
    // log says why the settings are not saved.
    for (int32_t n = 2; n < PlatPreferences::kMaxAsideCopies; ++n)
        std::ofstream(file + ".corrupt." + std::to_string(n)) << "copy " << n;
    // The loop above fills the names from ".corrupt.2" on. With the two from the rounds before,
    // that makes the 10 copies the notice speaks of: ".corrupt" and ".corrupt.1" to ".corrupt.9".
    std::ofstream(file, std::ios::trunc) << second;
    const std::vector<std::string> before = FolderEntries();
    CAppSettings s;
    ASSERT_TRUE(s.ReadSettings());
    EXPECT_EQ(Join(s.GetSettingsNotice()), head + "Running on the default settings; that file is left as it is\n"
                                                  "It has 10 set-aside copies already; remove one to save the "
                                                  "settings again\n");
    // Gives the write something new to save, yet neither the folder nor the damaged text may
    // change, because there is no name left to move the file to.
    g_sGlobal.iKnobMode = 0;
    s.WriteSettings();
    EXPECT_EQ(FolderEntries(), before);
    std::ifstream damaged(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(damaged), {}), second);
    std::ifstream oldest(file + ".corrupt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(oldest), {}), first);
}

TEST_F(CAppSettingsTest, FileDialogFoldersFromOutsideAreKeptOnlyWhenSane)
{
    struct Case {
        const char* name;
        std::string stored;
        bool kept;
    };
    // A path that fills the whole buffer may have been cut: not kept.
    const std::string longest(kFileDialogFolderSize - 3, 'a');
    const Case cases[] = {
        {"absolute", "/home/me/Sounds", true},
        {"with blanks and letters of any script", "/home/me/Klänge 2/音", true},
        {"the root", "/", true},
        {"relative", "Sounds/Tolvane", false},
        {"empty", "", false},
        {"a line break", "/home/me\n/Sounds", false},
        {"a control byte", "/home/\x1b[2J", false},
        {"not UTF-8", "/home/\xff\xfe", false},
        {"longest that fits", "/" + longest, true},
        {"filling the buffer", "/" + longest + "b", false},
        {"too long, so cut", "/" + longest + "bcd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CHfcPreferences p;
            ASSERT_TRUE(p.Open(kAppPreferencesDomain));
            p.WriteString("FileDialogFolderLoadProgram", c.stored.c_str());
            p.WriteInteger("FileDialogFolderSaveProgram", 7);  // a number where a path belongs
            p.Synchronize();
        }
        // Not zeroed, so a refused folder must be emptied by ReadSettings itself; a buffer merely
        // left alone would still hold the pattern.
        std::memset(&g_sGlobal, 0x5A, sizeof g_sGlobal);
        CAppSettings s;
        ASSERT_TRUE(s.ReadSettings());
        // Index 2 belongs to LoadProgram. A refused path becomes empty and is not shortened or
        // repaired, and the number stored for SaveProgram leaves index 3 empty too.
        EXPECT_EQ(std::string(g_sGlobal.aszFileDialogFolder[2]), c.kept ? c.stored : std::string());
        EXPECT_STREQ(g_sGlobal.aszFileDialogFolder[3], "");
    }
}

// Each kind's folder is kept under "FileDialogFolder" and that kind's
// dialog key, and reaches that kind's place.
TEST_F(CAppSettingsTest, EachFileDialogKindHasItsOwnFolderKey)
{
    {
        CHfcPreferences p;
        ASSERT_TRUE(p.Open(kAppPreferencesDomain));
        for (int32_t kind = 0; kind < kFileDialogKinds; ++kind) {
            // The key comes from CFileManager's own table, not from a list in this test. If that
            // table is reordered or renamed without the settings following, folders land at the
            // wrong index or are not found.
            const std::string key = std::string("FileDialogFolder") + CFileManager::m_asDialogStringKeys[kind];
            // Each kind gets a path of its own, such as /srv/kind3 for kind 3, so two swapped keys
            // show up as a mismatch at both indices.
            p.WriteString(key.c_str(), ("/srv/kind" + std::to_string(kind)).c_str());
        }
    }
    CAppSettings s;
    ASSERT_TRUE(s.ReadSettings());
    for (int32_t kind = 0; kind < kFileDialogKinds; ++kind)
        EXPECT_EQ(std::string(g_sGlobal.aszFileDialogFolder[kind]), "/srv/kind" + std::to_string(kind)) << kind;
}

}  // namespace
