// The settings: every key read in table order, written in its fixed order,
// defaults of an empty store, round trips, and the two settings with rules
// of their own.
#include "shell/CAppSettings.h"

#include "framework/hfc/CHfcPreferences.h"
#include "shell/AppGlobal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Records every key read and written, in order, over the real store.
class RecordingPreferences : public CHfcPreferences {
public:
    explicit RecordingPreferences(std::vector<std::string>* log) : m_pLog(log) {}
    bool Open(const char* domain) override
    {
        m_pLog->push_back(std::string("open ") + domain);
        return CHfcPreferences::Open(domain);
    }
    void Close() override
    {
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

class TestSettings : public CAppSettings {
public:
    std::vector<std::string> aLog;

protected:
    CHfcPreferences* CreatePreferences() override { return new RecordingPreferences(&aLog); }
};

class CAppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tl2settingsXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sRoot = tmpl;
        ::setenv("XDG_CONFIG_HOME", m_sRoot.c_str(), 1);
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
    expected.push_back("close");
    EXPECT_EQ(s.aLog, expected);
    EXPECT_EQ(s.m_pPreferences, nullptr) << "the store lives only inside the call";
}

TEST_F(CAppSettingsTest, WritesInItsFixedOrderThenSynchronises)
{
    TestSettings s;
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
    expected.push_back("sync");
    expected.push_back("close");
    EXPECT_EQ(s.aLog, expected);
    EXPECT_EQ(s.m_pPreferences, nullptr);
}

TEST_F(CAppSettingsTest, EmptyStoreGivesTheDefaults)
{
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
    g_sGlobal.sStatusLogWindow = {1, 30, 60};
    std::strcpy(g_sGlobal.szMidiInDevice, "Tolvane 2 - MIDI In");
    std::strcpy(g_sGlobal.szMidiOutDevice, "Tolvane 2 - MIDI Out");
    std::strcpy(g_sGlobal.aszFileDialogFolder[0], "/home/me/Sounds/Tolvane");
    std::strcpy(g_sGlobal.aszFileDialogFolder[9], "/home/me/Müll/Quorin+");
    a.WriteSettings();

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
    EXPECT_EQ(p.ReadInteger("ReceiveParameterChange", 77), 77) << "never written back";
}

TEST_F(CAppSettingsTest, ReceiveParameterChangeIsHonouredButNotWritten)
{
    {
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
    g_sGlobal.iBackgroundColourInUse = g_sGlobal.iBackgroundColour;  // taken once at start-up
    g_sGlobal.iBackgroundColour = 1;                                 // the preferences dialog
    s.WriteSettings();
    EXPECT_EQ(g_sGlobal.iBackgroundColourInUse, 0);
    ASSERT_TRUE(s.ReadSettings());
    EXPECT_EQ(g_sGlobal.iBackgroundColour, 1);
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
        std::memset(&g_sGlobal, 0x5A, sizeof g_sGlobal);
        CAppSettings s;
        ASSERT_TRUE(s.ReadSettings());
        EXPECT_EQ(std::string(g_sGlobal.aszFileDialogFolder[2]), c.kept ? c.stored : std::string());
        EXPECT_STREQ(g_sGlobal.aszFileDialogFolder[3], "");
    }
}

}  // namespace
