// The shipped value-name table: it loads, holds every key the program asks
// for, every list row's range fits its key's list, and no line breaks the
// table's text format.
#include "data/params/CX8830FxParameterTable.h"
#include "data/params/CX8830GlobalParameterTable.h"
#include "data/params/CX8830ParameterTable.h"
#include "framework/ef/CX8830StringTable.h"
#include "framework/hfc/CHfcResourceFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keys the formatters answer themselves; everything else is a list.
// clang-format off
const std::set<std::string> kProgramFormatters = {
    "Value",          "PanValue",     "PercentValue", "Bpm",       "FxWetDry",  "FxLfoSpread",
    "FxGainAdjust",   "FxFineValue",  "FxRotorBalance", "FxRotorRatio", "FxVoiceCtrl", "FxdBValue",
    "FxEqQ",          "KHzValue",     "ArpSwing",     "VpmHarmonics",
};
// clang-format on
const std::set<std::string> kGlobalFormatters = {"Value", "UserScaleValue", "MasterTune", "MidiCtrlSource",
                                                 "CcMapNumber"};

// Every key the program looks up, by name.
// clang-format off
const char* const kLookedUp[] = {
    "ArpLastStep", "ArpOctRange", "ArpResolution", "ArpTimbreSel", "ArpType", "AssignMode", "AutoPowerOff",
    "BatteryType", "Category", "EnaDis", "EqHighFreq", "EqHighGain", "EqLowFreq", "EqLowGain",
    "FavoriteProgramNumber", "FcModSource", "Flt1Balance", "Flt2Type", "FltKeyTrack", "FltRouting",
    "FxControlSource", "FxDeciBit", "FxDeciFs", "FxDelaySyncNote", "FxDelay_0_1400", "FxDelay_0_30",
    "FxDelay_0_350", "FxDelay_0_50", "FxEnvSel", "FxEqBand1Type", "FxEqBand2Type", "FxEqFrequency",
    "FxFilterModSrc", "FxFlangerPhase", "FxFltType", "FxFreq_0_12000", "FxGateAttack", "FxLfoKeySync",
    "FxLfoWave", "FxOscMode", "FxOscWave", "FxPhaserType", "FxStDelayType", "FxTimeRatio", "FxTimeRatioSyncOn",
    "KnobAssign", "KnobAssignCategory", "KnobAssignLfoSync", "Lfo1Wave", "Lfo2Wave", "LfoFreq", "LfoInitPhase",
    "LfoKeySync", "LfoSyncNote", "LongRibbonPitchRange", "LongRibbonPolarity", "LongRibbonScaleKey",
    "LongRibbonScaleRange", "LongRibbonScaleType", "LongRibbonTimbreSelect", "LongRibbonVelocity", "MfxKnobAss",
    "MfxType", "MidiCh", "MidiClock", "NoiseFltBalance", "Note", "OnOff", "Osc1Mod", "Osc1Wave", "Osc2Mod",
    "Osc2Wave", "PatchDest", "PatchSource", "PitchVibratoInt", "Position", "ScaleKey", "ScaleType",
    "ShortRibbonAssign", "ShortRibbonLockSW", "ShortRibbonSetting", "SynthPcm", "SystemRouting", "UnisonVoice",
    "VcdAudioSrc", "VcdEfSens", "VelocityCurve", "VoiceMode", "WsPosition", "WsType",
};
// clang-format on

// Entries a range needs: index = value - min for a negative minimum, else value.
int32_t Needed(int32_t min, int32_t max)
{
    // For -63..63 the first text belongs to -63, and 63 + 63 + 1 = 127 are needed. A positive
    // minimum gives no offset, so 1..5 needs six entries, the one at 0 included.
    return min < 0 ? max - min + 1 : max + 1;
}

// One place that draws its texts from a key: where it is, for the failure message, the number of
// texts its range needs, and whether the parameter is supported, since unsupported ones are not
// required to fit.
struct Use {
    std::string where;
    int32_t needed;
    bool supported;
};

// The file the table loads: $TL2_RESOURCE_DIR, else the folder beside the
// executable.
std::string ResourcePath()
{
    return HfcFindResource(CX8830StringTable::kResourceName);
}

// The table is loaded once and shared by the tests of the suite. When loading fails the pointer
// stays null, so each test that reads texts asserts it first; the tests on the raw file do not
// need it.
class StringTableResourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sm_pTable = CEfStringTableSingleton<CX8830StringTable>::CreateInstance(); }
    static void TearDownTestSuite()
    {
        if (sm_pTable)
            CEfStringTableSingleton<CX8830StringTable>::DestroyInstance();
        sm_pTable = nullptr;
    }

    // Every list use of a key: program rows, the effect types' parameters,
    // global rows, the dynamic keys of oscillator control 2 and the keys the
    // knob-assign menu and the program list use directly.
    static std::map<std::string, std::vector<Use>> ListUses()
    {
        std::map<std::string, std::vector<Use>> uses;
        for (uint32_t g = 0; g < 9; ++g)
            for (uint32_t i = 0;; ++i) {
                // Lookup returns null one past a group's last row, which ends the loop without a
                // row count.
                const tagVxParameterDescriptor* d = CX8830ParameterTable::Lookup(g, i);
                if (!d)
                    break;
                if (d->pszKey == nullptr || kProgramFormatters.count(d->pszKey) || d->iKind == kVxKindNone)
                    continue;
                // Group-6 parameter rows take their keys from the effect types.
                if (g == 6 && ((i >= 4 && i <= 23) || (i >= 28 && i <= 47)))
                    continue;
                // Unsupported rows are recorded too: they make their key count as used and widen
                // the longest range allowed, without demanding texts.
                uses[d->pszKey].push_back(
                    {"program (" + std::to_string(g) + "," + std::to_string(i) + ") " + d->pszName,
                     Needed(d->iMin, d->iMax), d->bSupported != 0});
            }
        for (int32_t t = 0; t < CX8830FxParameterTable::kNumFxTypes; ++t)
            for (int32_t p = 0; p < CX8830FxParameterTable::kNumFxParams; ++p) {
                // Effect parameters sit in a table of types by parameters, where bUsed marks the
                // cells that count. Those are always entered as supported.
                const tagVxFxParamDescriptor& f = CX8830FxParameterTable::sm_amFxParams[t][p];
                if (!f.bUsed || f.pszKey == nullptr || kProgramFormatters.count(f.pszKey))
                    continue;
                uses[f.pszKey].push_back(
                    {"effect type " + std::to_string(t) + " P" + std::to_string(p) + " " + f.pszName,
                     Needed(f.iMin, f.iMax), true});
            }
        for (uint32_t g = 0; g < CX8830GlobalParameterTable::kNumGlobalGroups; ++g)
            for (uint32_t i = 0;; ++i) {
                const tagVxParameterDescriptor* d = CX8830GlobalParameterTable::Lookup(g, i);
                if (!d)
                    break;
                // Global rows have their own formatter set: "MasterTune" is skipped only here,
                // while "PanValue" would be taken for a list key.
                if (d->pszKey == nullptr || kGlobalFormatters.count(d->pszKey) || d->iKind == kVxKindNone)
                    continue;
                uses[d->pszKey].push_back({"global (" + std::to_string(g) + "," + std::to_string(i) + ") " + d->pszName,
                                           Needed(d->iMin, d->iMax), d->bSupported != 0});
            }
        // These uses have no descriptor to derive them from, so they are entered by hand.
        // NoiseFltBalance needs 127 texts for -63..63. A key that no other entry names would
        // otherwise fail as unused.
        uses["NoiseFltBalance"].push_back({"OSC 1 Control 2 with the noise wave", Needed(-63, 63), true});
        uses["KnobAssign"].push_back({"knob-assign menu items 0-54", 55, true});
        uses["KnobAssignCategory"].push_back({"knob-assign menu categories 0-10", 11, true});
        uses["KnobAssignLfoSync"].push_back({"knob-assign LFO sync items", 2, true});
        uses["Category"].push_back({"program list category", 16, true});
        return uses;
    }

    static CX8830StringTable* sm_pTable;
};

CX8830StringTable* StringTableResourceTest::sm_pTable = nullptr;

}  // namespace

TEST_F(StringTableResourceTest, LoadsWithEveryKeyThatIsLookedUp)
{
    ASSERT_NE(sm_pTable, nullptr) << ResourcePath();
    // The free function must hand out the very instance the suite created.
    ASSERT_EQ(GetStringTable(), sm_pTable);
    for (const char* key : kLookedUp)
        EXPECT_GT(sm_pTable->GetNumStrings(key), 0) << key;
}

TEST_F(StringTableResourceTest, EveryListRangeFitsItsList)
{
    ASSERT_NE(sm_pTable, nullptr);
    const auto uses = ListUses();
    // The list must be at least as long as the longest supported range and no longer than the
    // longest range of all. UnisonVoice for 0..3 needs four texts; were that its only use, three
    // or five would both fail.
    for (const auto& entry : uses) {
        const std::string& key = entry.first;
        const int32_t count = sm_pTable->GetNumStrings(key.c_str());
        int32_t widest = 0;
        for (const Use& u : entry.second) {
            // Taken over all uses, supported or not, so a text list kept for an unsupported row is
            // not called too long.
            widest = std::max(widest, u.needed);
            if (u.supported) {
                EXPECT_GE(count, u.needed) << key << " for " << u.where;
            }
        }
        // Placeholder rows may keep a key without texts; a list longer than
        // any range using it means texts out of step with values.
        if (count > 0) {
            EXPECT_LE(count, widest) << key << " has more texts than any of its parameters has values";
        }
    }
}

TEST_F(StringTableResourceTest, EveryKeyInTheFileIsUsed)
{
    const auto uses = ListUses();
    // Reads the raw file to meet the keys that nothing asks for; binary mode keeps the line ends
    // untranslated.
    std::ifstream in(ResourcePath(), std::ios::binary);
    ASSERT_TRUE(in.good());
    std::string line;
    while (std::getline(in, line)) {
        // A keyword line is '*' followed by the key. A key that only a formatter answers is absent
        // from the uses and so fails here.
        if (!line.empty() && line[0] == '*') {
            EXPECT_TRUE(uses.count(line.substr(1))) << "unused key " << line;
        }
    }
}

TEST_F(StringTableResourceTest, TextsKeepTheFormatRules)
{
    std::ifstream in(ResourcePath(), std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream ss;
    // The whole text is held in one string because getline drops the line ends, and the final
    // check needs to see the last one.
    ss << in.rdbuf();
    const std::string text = ss.str();
    ASSERT_FALSE(text.empty());

    std::set<std::string> keys;
    bool sawKeyword = false;
    int lineNo = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        ++lineNo;
        SCOPED_TRACE("line " + std::to_string(lineNo) + ": " + line);
        // Bytes are taken as unsigned so that one above 0x7F is compared and printed as 128 to
        // 255, not as a negative number.
        for (unsigned char c : line)
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << static_cast<int>(c);  // no CR, tab, 0xFF or 8-bit text
        // Blank lines are allowed and leave here, which also keeps front and back from being
        // called on an empty string.
        if (line.empty())
            continue;
        // Leading blanks would be dropped and trailing ones kept: neither is meant.
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        EXPECT_LE(line.size(), 255u);
        // Comment lines obey the character, blank and length rules above but may stand before the
        // first keyword.
        if (line[0] == ';')
            continue;
        if (line[0] == '*') {
            EXPECT_GT(line.size(), 1u) << "empty keyword";
            EXPECT_TRUE(keys.insert(line.substr(1)).second) << "keyword given twice";
            sawKeyword = true;
            continue;
        }
        // Any other line is a text of the latest keyword, so one must have come first.
        EXPECT_TRUE(sawKeyword) << "data before the first keyword";
    }
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(StringTableResourceTest, SampleTexts)
{
    ASSERT_NE(sm_pTable, nullptr);
    // In the order of the wave values: index 0 is Saw, 6 is PCM/DWGS, 7 is Audio In. Code that
    // tests the wave by number depends on this order.
    const char* const waves[] = {"Saw", "Pulse", "Triangle", "Sine", "Formant", "Noise", "PCM/DWGS", "Audio In"};
    ASSERT_EQ(sm_pTable->GetNumStrings("Osc1Wave"), 8);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_STREQ(sm_pTable->GetString("Osc1Wave", i), waves[i]);
    EXPECT_STREQ(sm_pTable->GetString("OnOff", 0), "Off");
    EXPECT_STREQ(sm_pTable->GetString("OnOff", 1), "On");
    EXPECT_STREQ(sm_pTable->GetString("Note", 60), "C4");
    EXPECT_STREQ(sm_pTable->GetString("MidiCh", 0), "1");
    EXPECT_STREQ(sm_pTable->GetString("MidiCh", 16), "Global");
    EXPECT_STREQ(sm_pTable->GetString("MfxType", 11), "Chorus");
    EXPECT_STREQ(sm_pTable->GetString("VoiceMode", 0), "Single");
    EXPECT_STREQ(sm_pTable->GetString("UnisonVoice", 0), "Off");
    EXPECT_STREQ(sm_pTable->GetString("PitchVibratoInt", 63), "0");  // index of value 0
    EXPECT_STREQ(sm_pTable->GetString("KnobAssignCategory", 0), "Off");
    // Effect type names follow the master-effect table.
    for (int32_t t = 0; t < CX8830FxParameterTable::kNumFxTypes; ++t)
        EXPECT_STREQ(sm_pTable->GetString("MfxType", t), CX8830FxParameterTable::sm_amFxTypes[t].pszName);
    // Every text of every list is a real text.
    for (const char* key : kLookedUp)
        for (int32_t i = 0; i < sm_pTable->GetNumStrings(key); ++i) {
            // The index runs below the table's own count, so each one must give a text that is
            // neither null nor empty.
            const char* s = sm_pTable->GetString(key, i);
            ASSERT_NE(s, nullptr);
            EXPECT_GT(std::strlen(s), 0u) << key << " " << i;
        }
}
