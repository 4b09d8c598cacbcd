// The factory preset library as the program ships it: the file the library
// window's preset command opens from the resource folder "PRESET" loads,
// holds 200 distinct, named, categorised programs whose every parameter
// lies in its range, saves back to the same bytes, and its sounds are what
// their categories promise: each program carries one category, in its
// record and as its own (so the list and the report agree), each with its
// own line on how to play it, the ribbon sounds with their ribbon set; the
// preset tool lists them so.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/files/VxNativeFile.h"
#include "data/model/CBankList.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/CVxProgramAccessor.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/hfc/CHfcResourceFile.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/TestProcess.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Categories ("Category" value names, the report's too) and the rows the
// checks read.
enum {
    // The numbers are the values stored in the record, so the order is fixed: kSynthHard is 0 and
    // kUser 15. kNumCategories is written out as 16, one past the last, and has to be raised by
    // hand with a new entry.
    kSynthHard = 0,
    kSynthSoft,
    kSynthBrass,
    kStringsPad,
    kMotion,
    kBass,
    kLead,
    kKeyboard,
    kBellDecay,
    kHitDrum,
    kSE,
    kArpSeq,
    kSplit,
    kSimpleWave,
    kVocoder,
    kUser,
    kNumCategories = 16
};
// Ids are group, index, sub. The category is row 53 of group 0, the one-byte field at record
// offset 351.
const tagVxCommonParamId kCategory{0, 53, 0};
const tagVxCommonParamId kArpSwitch{7, 1, 0};
const tagVxCommonParamId kVoiceMode{0, 35, 0};
const tagVxCommonParamId kVocoderSwitch{5, 0, 0};
const tagVxCommonParamId kVocoderTimbre1{5, 11, 0};
const tagVxCommonParamId kVocoderLevel{5, 13, 0};
// First of sixteen consecutive rows: band n is row 36 + n, so band 16 is row 52, just before the
// hold data at 53.
const tagVxCommonParamId kBand1Level{5, 37, 0};

std::string PresetPath()
{
    return PlatJoinPath(PlatJoinPath(HfcGetResourceFolder(), "PRESET"), "Preset_01.tolvane2_all");
}

// Gives an empty vector when the file cannot be opened, so callers notice by size or comparison
// rather than by an error.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsTimbreGroup(uint32_t group)
{
    return group >= 1 && group <= 4;
}

// Every supported parameter of a program, both timbres for the timbre groups.
std::vector<tagVxCommonParamId> AllParameters(CVxProgramAccessor& accessor)
{
    // Ids come out by group, then timbre, then row. Asking the accessor for the counts and for
    // support keeps the walk in step with the tables without any list of rows here.
    std::vector<tagVxCommonParamId> ids;
    for (uint32_t group = 0; group < static_cast<uint32_t>(accessor.GetNumParameterGroups()); ++group) {
        for (uint32_t sub = 0; sub < (IsTimbreGroup(group) ? 2u : 1u); ++sub) {
            for (uint32_t index = 0; index < static_cast<uint32_t>(accessor.GetNumDescriptorsInGroup(group)); ++index) {
                const tagVxCommonParamId id{group, index, sub};
                if (accessor.IsSupportedParameter(id))
                    ids.push_back(id);
            }
        }
    }
    return ids;
}

// The value a parameter holds before the accessor's read clips it. The
// oscillator-1 controls are stored in a form that follows the wave and
// modulation (an offset of 64, or four times the value for VPM harmonics);
// every other row reads as it is stored.
int32_t HeldValue(CVxProgramAccessor& accessor, CProgram& program, const tagVxCommonParamId& id)
{
    const int32_t raw = accessor.GetParameterDirect(&program, id);
    if (id.group != 2 || (id.index != 22 && id.index != 23))
        return raw;
    // Wave and modulation are taken from the same timbre as the control, since each timbre has its
    // own.
    const int32_t wave = accessor.GetParameterDirect(&program, tagVxCommonParamId{2, 19, id.sub});
    const int32_t mod = accessor.GetParameterDirect(&program, tagVxCommonParamId{2, 21, id.sub});
    // Row 22 is offset only under wave 7: a raw 64 then means 0 and a raw 1 means -63.
    if (id.index == 22)
        return wave == 7 ? raw - 64 : raw;
    // Stored as four times the value: raw 12 gives 3. A raw 13 is no valid harmonic and returns -1
    // instead of being rounded to 3, so that the range check can catch it.
    if (wave <= 3 && mod == 3)
        return raw % 4 == 0 ? raw / 4 : -1;
    // These waves hold row 23 around a centre of 64, so raw 127 is 63.
    if (wave == 4 || wave == 5 || wave == 7)
        return raw - 64;
    return raw;
}

// Starts with one empty part and opens another at each separator: n separators give n + 1 parts,
// empty ones kept. Text ending in a line feed therefore yields an empty last part, which the
// report's line count includes.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The cast to unsigned char matters because tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The library is loaded once into static members and shared by the suite, so a test must not
// change its programs. Loading records its outcome instead of failing on the spot; SetUp turns a
// bad outcome into a failure of each test before its body can touch the list.
class FactoryPresetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Set up before the library is created and taken down after it is deleted, so the
        // parameter functions are ready for its whole life.
        ParamFuncInitialize();
        s_pLibrary = new CBankList;
        CHfcFile file;
        s_bOpened = file.Open(PresetPath().c_str(), CHfcFile::kModeRead);
        if (!s_bOpened)
            return;
        // A load can fail by returning false or by throwing. Only the exception carries a code, so
        // after a plain false the reported code is still -1.
        try {
            s_bLoaded = s_pLibrary->LoadFromFile(&file);
        } catch (const CVxFileException& e) {
            s_iLoadError = e.GetErrorCode();
        }
        file.Close();
    }
    static void TearDownTestSuite()
    {
        delete s_pLibrary;
        s_pLibrary = nullptr;
        ParamFuncUninitialize();
    }

    void SetUp() override
    {
        // Fatal assertions here keep the test body from running. They go from cause to effect,
        // open, load, list, so the message names the first thing that went wrong.
        ASSERT_TRUE(s_bOpened) << PresetPath() << " is missing: the build writes it";
        ASSERT_TRUE(s_bLoaded) << "load failed with file error " << s_iLoadError;
        ASSERT_NE(s_pLibrary->GetProgramList(), nullptr);
        m_pAccessor = VxGetProgramAccessor();
        ASSERT_NE(m_pAccessor, nullptr);
    }

    // The index must be 0 to CProgramList::kNumPrograms - 1, as the result of GetProgram is
    // dereferenced at once. The reference leads into the shared library.
    CProgram& Program(int32_t index) { return *s_pLibrary->GetProgramList()->GetProgram(index); }
    // Reads through the accessor, which clips to the range; a check for stored values out of range
    // has to use HeldValue instead.
    int32_t Get(CProgram& program, const tagVxCommonParamId& id) { return m_pAccessor->GetParameter(&program, id); }
    // Index of the program with the name; -1 when there is none.
    int32_t Find(const char* name)
    {
        for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
            if (std::strcmp(Program(i).GetProgramName(), name) == 0)
                return i;
        }
        return -1;
    }

    static CBankList* s_pLibrary;
    static bool s_bOpened;
    static bool s_bLoaded;
    static int32_t s_iLoadError;
    CVxProgramAccessor* m_pAccessor = nullptr;
};

CBankList* FactoryPresetTest::s_pLibrary = nullptr;
bool FactoryPresetTest::s_bOpened = false;
bool FactoryPresetTest::s_bLoaded = false;
int32_t FactoryPresetTest::s_iLoadError = -1;

}  // namespace

TEST_F(FactoryPresetTest, IsALibraryOf200DesignedPrograms)
{
    const Bytes file = ReadAll(PresetPath());
    ASSERT_EQ(file.size(), 106048u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "48200AlD");
    // The program-set chunk says 200 programs.
    EXPECT_EQ(std::string(file.begin() + 32, file.begin() + 40), "48200PgS");
    // The count is a 16-bit number 20 bytes into the chunk that begins at byte 32, so at byte 52.
    EXPECT_EQ(Get16(file, 32 + 20), 200);
    EXPECT_EQ(s_pLibrary->GetBankCount(), 2);
    EXPECT_NE(s_pLibrary->GetGlobal(), nullptr);
    EXPECT_FALSE(s_pLibrary->GetModified());

    // No program is left initial, and no two are the same sound.
    std::set<Bytes> sounds;
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_FALSE(Program(i).IsInitData());
        const uint8_t* record = Program(i).GetDataPtr();
        // The first eight bytes are the name, so they are left out: two programs that differ in
        // name only count as the same sound.
        EXPECT_TRUE(sounds.insert(Bytes(record + 8, record + CProgram::kRecordSize)).second) << "same sound as before";
        EXPECT_GT(std::strlen(Program(i).GetComment()), 0u) << "a line of description";
    }
}

TEST_F(FactoryPresetTest, NamesArePrintableUniqueAndBlankPadded)
{
    std::set<std::string> names;
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        CProgram& program = Program(i);
        const std::string name = program.GetProgramName();
        SCOPED_TRACE(std::to_string(i + 1) + " " + name);
        ASSERT_FALSE(name.empty());
        // Fatal, because 8 - name.size() below is unsigned and would wrap for a longer name.
        ASSERT_LE(name.size(), 8u);
        EXPECT_NE(name[0], ' ');
        for (char c : name)
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "character " << static_cast<int>(c);
        // The record holds the name filled with blanks to eight.
        const std::string field(reinterpret_cast<const char*>(program.GetDataPtr()), 8);
        // GetProgramName gives the name without its padding: "Nebula" has six letters, and its
        // field two blanks after them.
        EXPECT_EQ(field, name + std::string(8 - name.size(), ' '));
        EXPECT_TRUE(names.insert(Lower(name)).second) << "name taken";
    }
}

TEST_F(FactoryPresetTest, EveryParameterLiesInItsRange)
{
    const std::vector<tagVxCommonParamId> ids = AllParameters(*m_pAccessor);
    // Without this an empty list would let the loops below pass with nothing checked.
    ASSERT_GT(ids.size(), 300u);  // the walk found the tables
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        CProgram& program = Program(i);
        for (const tagVxCommonParamId& id : ids) {
            // The held value and not the clipped one, since clipping would hide an error: a BPM
            // held as 5000 reads as 300, inside 20..300. The limits are asked per program because
            // effect parameters take theirs from the effect type chosen there.
            const int32_t value = HeldValue(*m_pAccessor, program, id);
            const int32_t min = m_pAccessor->GetParameterMin(&program, id);
            const int32_t max = m_pAccessor->GetParameterMax(&program, id);
            // When the value is in range, the clipped read has to return it unchanged, which also
            // confirms the decoding in HeldValue.
            if (value < min || value > max)
                ADD_FAILURE() << "program " << i + 1 << " " << program.GetProgramName() << ": \""
                              << m_pAccessor->GetParameterName(&program, id) << "\" (" << id.group << "," << id.index
                              << "," << id.sub << ") holds " << value << ", range " << min << ".." << max;
            else
                EXPECT_EQ(m_pAccessor->GetParameter(&program, id), value);
        }
    }
}

TEST_F(FactoryPresetTest, EveryProgramCarriesOneCategoryAndTheyAreSpread)
{
    std::map<int32_t, int32_t> count;
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        SCOPED_TRACE(std::to_string(i + 1) + " " + Program(i).GetProgramName());
        const int32_t category = Get(Program(i), kCategory);
        // Row (0,53) fills byte 351 with its whole value, so the accessor and the raw record must
        // agree.
        EXPECT_EQ(category, Program(i).GetDataPtr()[351]);
        ASSERT_GE(category, 0);
        ASSERT_LT(category, kNumCategories);
        // The list shows the record's, the report the program's own.
        EXPECT_EQ(Program(i).GetCategory(), category);
        ++count[category];
    }
    // The categories played most hold many sounds, the others a few; "User"
    // holds a template to start from.
    struct Case {
        int32_t category;
        int32_t atLeast;
    };
    // The minimums add up to 114 of the 200 programs, so there is room to move sounds between
    // categories. User has no minimum here; the report test requires all sixteen categories to
    // occur.
    const Case cases[] = {
        {kSynthHard, 5}, {kSynthSoft, 5}, {kSynthBrass, 6}, {kStringsPad, 15}, {kMotion, 6},
        {kBass, 15},     {kLead, 15},     {kKeyboard, 10},  {kBellDecay, 6},   {kHitDrum, 6},
        {kSE, 4},        {kArpSeq, 10},   {kSplit, 3},      {kSimpleWave, 2},  {kVocoder, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CProgram::GetCategoryName(c.category));
        EXPECT_GE(count[c.category], c.atLeast);
    }
}

// What a category promises of the sound, and the splits under "Split" but
// for a kit of two drums, which stays with the drums.
TEST_F(FactoryPresetTest, SoundsAreWhatTheirCategoriesSay)
{
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        CProgram& program = Program(i);
        SCOPED_TRACE(std::to_string(i + 1) + " " + program.GetProgramName());
        const int32_t category = Get(program, kCategory);
        const bool split = Get(program, kVoiceMode) == 2;
        // The comparison works both ways: a program in voice mode 2 must be under Split, and one
        // under Split must be in mode 2. Drum programs are left out because a kit may be split
        // too.
        if (category != kHitDrum) {
            EXPECT_EQ(split, category == kSplit);
        }
        if (category == kArpSeq) {
            EXPECT_EQ(Get(program, kArpSwitch), 1);
            EXPECT_GT(Get(program, tagVxCommonParamId{8, 5, 0}), 0) << "gate time";
        }
        if (category == kVocoder) {
            EXPECT_EQ(Get(program, kVocoderSwitch), 1);
            EXPECT_GT(Get(program, kVocoderTimbre1), 0);
            EXPECT_GT(Get(program, kVocoderLevel), 0);
            // Each comparison adds 1 or 0, so the sum is the number of bands above zero, over rows
            // 37 to 52.
            int32_t sounding = 0;
            for (uint32_t band = 0; band < 16; ++band)
                sounding += Get(program, tagVxCommonParamId{kBand1Level.group, kBand1Level.index + band, 0}) > 0;
            EXPECT_EQ(sounding, 16) << "bands with a level";
        }
        if (category == kSimpleWave) {
            // One timbre, oscillator 1 alone on a basic wave, undriven.
            EXPECT_EQ(Get(program, kVoiceMode), 0);
            EXPECT_LE(Get(program, tagVxCommonParamId{2, 19, 0}), 3) << "saw, pulse, triangle or sine";
            EXPECT_EQ(Get(program, tagVxCommonParamId{2, 21, 0}), 0) << "no modulation";
            EXPECT_EQ(Get(program, tagVxCommonParamId{2, 31, 0}), 0) << "oscillator 2 silent";
            EXPECT_EQ(Get(program, tagVxCommonParamId{2, 32, 0}), 0) << "no noise";
            EXPECT_EQ(Get(program, tagVxCommonParamId{2, 51, 0}), 0) << "no drive";
        }
    }
}

TEST_F(FactoryPresetTest, SavingTheLoadedLibraryGivesTheSameBytes)
{
    // mkdtemp writes the final name over the six X's, so the path must be a writable array and not
    // a pointer to a literal.
    char folder[] = "/tmp/tl2-presets-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    CHfcFile file;
    int32_t code = -1;
    const bool saved = VxSaveNativeFile(
        file, folder, "again.tolvane2_all", kVxFileTypeLibrary, [](CHfcFile* out) { s_pLibrary->SaveToFile(out); },
        &code);
    // Read back before the folder is removed, and judged only after it is, so a failed save does
    // not skip the removal.
    const Bytes again = ReadAll(std::string(folder) + "/again.tolvane2_all");
    const std::string remove = std::string("rm -rf '") + folder + "'";
    (void)std::system(remove.c_str());
    ASSERT_TRUE(saved) << "file error " << code;
    EXPECT_TRUE(again == ReadAll(PresetPath()));
}

// What a reviewer listening through the library would check first.
TEST_F(FactoryPresetTest, SoundsAreWhatTheirNamesSay)
{
    // One expectation: the parameter of the named program must lie in min..max, both included.
    // Equal limits ask for an exact value, wider ones describe a character.
    struct Case {
        const char* program;
        const char* what;
        tagVxCommonParamId id;
        int32_t min;
        int32_t max;
    };
    // The limits are parameter values, not the texts shown for them: unison of four is 3, two
    // octaves 1, sixteenths 2. Band 8 hold is row 60, since band 1 is row 53. Sub 1 picks the
    // second timbre, as for the pad of "BassPad".
    const Case cases[] = {
        {"Mono Bas", "voice assign mono", {2, 12, 0}, 0, 1},
        {"Mono Bas", "low filter cutoff", {2, 36, 0}, 0, 45},
        {"Mono Bas", "an octave down", {0, 43, 0}, -1, -1},
        {"Mono Bas", "short release", {2, 66, 0}, 0, 30},
        {"Saw Lead", "voice assign mono", {2, 12, 0}, 0, 1},
        {"Saw Lead", "portamento", {1, 20, 0}, 1, 127},
        {"Stacker", "unison of four", {1, 16, 0}, 3, 3},
        {"Nebula", "slow amp attack", {2, 63, 0}, 60, 127},
        {"Nebula", "long amp release", {2, 66, 0}, 80, 127},
        {"Nebula", "effect 1 chorus", {6, 1, 0}, 11, 11},
        {"Nebula", "effect 2 delay", {6, 25, 0}, 6, 6},
        {"Tine EP", "PCM oscillator", {2, 19, 0}, 6, 6},
        {"Tine EP", "electric piano wave", {2, 24, 0}, 6, 6},
        {"Tine EP", "velocity on the level", {2, 68, 0}, 20, 63},
        {"Tine EP", "velocity on the decay (patch 1)", {2, 93, 0}, 5, 5},
        {"Tine EP", "decays to a low sustain", {2, 65, 0}, 0, 40},
        {"Drawbar", "full sustain", {2, 65, 0}, 127, 127},
        {"Drawbar", "no velocity", {2, 68, 0}, 0, 0},
        {"Cascade", "arpeggiator on", {7, 1, 0}, 1, 1},
        {"Cascade", "type up", {8, 1, 0}, 0, 0},
        {"Cascade", "two octaves", {8, 3, 0}, 1, 1},
        {"Cascade", "sixteenths", {8, 0, 0}, 2, 2},
        {"Cascade", "120 BPM", {7, 0, 0}, 120, 120},
        {"Dreamer", "latched", {8, 2, 0}, 1, 1},
        {"Robovox", "vocoder on", {5, 0, 0}, 1, 1},
        {"Robovox", "timbre 1 carries", {5, 11, 0}, 127, 127},
        {"Ahh Hold", "envelope follower holds", {5, 19, 0}, 127, 127},
        {"Ahh Hold", "band 8 hold", {5, 60, 0}, 32000, 32000},
        {"BassPad", "split", {0, 35, 0}, 2, 2},
        {"BassPad", "at C4", {0, 42, 0}, 60, 60},
        {"BassPad", "mono bass", {2, 12, 0}, 0, 1},
        {"BassPad", "poly pad", {2, 12, 1}, 2, 2},
        {"Twin Ply", "layer", {0, 35, 0}, 1, 1},
        {"Twin Ply", "timbre 2 an octave up", {2, 16, 1}, 12, 12},
        {"Big Kick", "pitch envelope (patch 1 to pitch)", {2, 99, 0}, 0, 0},
        {"Big Kick", "no sustain", {2, 65, 0}, 0, 0},
        // The ribbon sounds carry what the list's ribbon columns show.
        {"Ribbon", "pitch ribbon: no scale", {0, 48, 0}, 0, 0},
        {"Ribbon", "chromatic", {0, 45, 0}, 0, 0},
        {"Ribbon", "an octave either way", {0, 47, 0}, 1, 1},
        {"Whistler", "pitch ribbon: no scale", {0, 48, 0}, 0, 0},
        {"Whistler", "an octave either way", {0, 47, 0}, 1, 1},
        {"ScaleRib", "scale on", {0, 48, 0}, 1, 1},
        {"ScaleRib", "minor pentatonic", {0, 45, 0}, 6, 6},
        {"ScaleRib", "over two octaves", {0, 46, 0}, 2, 2},
        {"Airflute", "major pentatonic", {0, 45, 0}, 5, 5},
        {"Airflute", "scale on", {0, 48, 0}, 1, 1},
        {"Kalimba", "major pentatonic", {0, 45, 0}, 5, 5},
        {"Chiptune", "major scale", {0, 45, 0}, 1, 1},
        {"Acid Sqz", "the ribbon opens the filter", {2, 110, 0}, 20, 63},
        {"Acid Sqz", "and moves no pitch", {0, 47, 0}, 0, 0},
        {"Acid Sqz", "nor plays a scale", {0, 48, 0}, 0, 0},
        {"Wah Ld", "the ribbon moves the wah only: no pitch", {0, 47, 0}, 0, 0},
        {"Wah Ld", "no scale", {0, 48, 0}, 0, 0},
        {"Wah Ld", "no filter", {2, 110, 0}, 0, 0},
        {"Wah Ld", "effect 1's parameter on the ribbon", {6, 2, 0}, 2, 2},
        {"Jet Pad", "the ribbon sets the flanger only: no pitch", {0, 47, 0}, 0, 0},
        {"Jet Pad", "no scale", {0, 48, 0}, 0, 0},
        {"Jet Pad", "effect 1's parameter on the ribbon", {6, 2, 0}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ": " + c.what);
        const int32_t index = Find(c.program);
        // Fatal, since -1 must not reach Program; the cases after a missing name are then not run.
        ASSERT_GE(index, 0) << "no such program";
        const int32_t value = Get(Program(index), c.id);
        EXPECT_GE(value, c.min);
        EXPECT_LE(value, c.max);
    }
}

// Sounds whose category a list of recipes cannot show: a soft poly, a
// split, an effect among the hits, a lone plain wave, a plucked key.
TEST_F(FactoryPresetTest, TheSoundsBetweenTwoKindsTakeTheCategoryThatFitsThem)
{
    struct Case {
        const char* program;
        const char* category;
    };
    // Categories are given by their names, so the order of the names is tested along with the
    // stored number.
    const Case cases[] = {
        {"Polyglow", "Synth Soft"},  {"Brite Ax", "Synth Hard"},
        {"BassPad", "Split"},        {"EP+Bass", "Split"},
        {"Arp+Pad", "Split"},        {"KickSnar", "Hit / Drum"},
        {"Orch Hit", "Hit / Drum"},  {"Laser", "S.E"},
        {"Thunder", "S.E"},          {"BasicSaw", "Simple Wave"},
        {"Whistler", "Simple Wave"}, {"BasicLyr", "User"},
        {"AudioFlt", "S.E"},         {"ScaleRib", "Lead"},
        {"Kalimba", "Bell / Decay"}, {"Harp", "Bell / Decay"},
        {"Seq Bass", "Arp / Seq"},   {"VocArp", "Vocoder"},
        {"Musette", "Keyboard"},     {"Choirs", "Strings / Pad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const int32_t index = Find(c.program);
        ASSERT_GE(index, 0) << "no such program";
        EXPECT_STREQ(CProgram::GetCategoryName(Get(Program(index), kCategory)), c.category);
        EXPECT_STREQ(CProgram::GetCategoryName(Program(index).GetCategory()), c.category);
    }
}

TEST_F(FactoryPresetTest, TheReportFilesEverySoundUnderItsCategoryWithItsComment)
{
    CHfcMemoryOutputStream out(1024, 1024);
    s_pLibrary->GetProgramList()->WriteReport(out);
    const std::vector<std::string> lines =
        Split(std::string(out.GetData(), static_cast<size_t>(out.GetDataSize())), '\n');
    ASSERT_EQ(lines.size(), 202u);  // the header, 200 programs, the end of the last line
    const std::vector<std::string> header = Split(lines[0], '\t');
    ASSERT_GE(header.size(), 6u);
    // Columns are read by position below, so the header first confirms that 2 and 5 are what the
    // checks take them for.
    ASSERT_EQ(header[2], "Category");
    ASSERT_EQ(header[5], "Comment");
    std::set<std::string> categories;
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        CProgram& program = Program(i);
        SCOPED_TRACE(std::to_string(i + 1) + " " + program.GetProgramName());
        const std::vector<std::string> line = Split(lines[static_cast<size_t>(i + 1)], '\t');
        ASSERT_EQ(line.size(), 10u);
        EXPECT_EQ(line[1], program.GetProgramName());
        EXPECT_EQ(line[2], CProgram::GetCategoryName(program.GetCategory()));
        char shown[256] = {};
        // Formats the record's category through the accessor, whereas the check before used the
        // program's own; the line has to match both.
        m_pAccessor->GetParameterValueString(&program, kCategory, shown, static_cast<int32_t>(sizeof(shown)));
        EXPECT_EQ(line[2], shown) << "the name the list shows";
        EXPECT_EQ(line[5], program.GetComment());
        categories.insert(line[2]);
    }
    // Every category has its sounds, not every sound under one name as in
    // a library of cleared categories.
    EXPECT_EQ(categories.size(), 16u);
}

// The preset tool's listing names each program's category as the list
// and the report do.
TEST_F(FactoryPresetTest, TheToolListsEveryProgramUnderItsCategory)
{
    const std::string tool = TestBinPath("tl2presets");
    ASSERT_FALSE(tool.empty()) << "tl2presets not found in TL2_BIN_DIR";
    CTestProcess lister;
    ASSERT_TRUE(lister.Start(tool, {"--list"})) << lister.GetError();
    std::vector<std::string> lines;
    // The listing's lines begin with the number; a debug build's JUCE
    // prints its banner among them.
    for (std::string line; lister.ReadLine(line, 30000);) {
        if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) != 0)
            lines.push_back(line);
    }
    // The exit code is asked for after the output has been read; a run that failed midway is
    // reported with its output before the lines are counted.
    ASSERT_EQ(lister.WaitForExit(30000), 0) << lister.GetOutput();
    ASSERT_EQ(lines.size(), 200u) << lister.GetOutput();
    // Number, name, category and comment in columns: "001  Polyglow  Synth Soft     Warm..."
    auto field = [](const std::string& line, size_t from, size_t width) {
        // Cuts the column and drops its padding. For a blank column find_last_not_of returns npos,
        // and npos + 1 wraps to 0, so erase leaves an empty string.
        std::string text = line.substr(from, width);
        return text.erase(text.find_last_not_of(' ') + 1);
    };
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        CProgram& program = Program(i);
        SCOPED_TRACE(std::to_string(i + 1) + " " + program.GetProgramName());
        const std::string& line = lines[static_cast<size_t>(i)];
        // substr throws for a start past the end, so a short line is stopped here. The comment
        // begins at column 30, after the number at 0, the name at 5 and the category at 15, whose
        // 13 places "Strings / Pad" fills exactly.
        ASSERT_GT(line.size(), 30u) << line;
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i + 1);
        EXPECT_EQ(line.substr(0, 3), number);
        EXPECT_EQ(field(line, 5, 8), program.GetProgramName());
        EXPECT_EQ(field(line, 15, 13), CProgram::GetCategoryName(program.GetCategory()));
        EXPECT_EQ(line.substr(30), program.GetComment());
    }
}

TEST_F(FactoryPresetTest, EveryCommentIsItsOwnLineOfPlainTextThatFitsItsField)
{
    constexpr size_t kListColumnChars = 16;
    // Maps each comment to the program that used it first, to name it when the words come again.
    std::map<std::string, std::string> said;
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        CProgram& program = Program(i);
        SCOPED_TRACE(std::to_string(i + 1) + " " + program.GetProgramName());
        const std::string comment = program.GetComment();
        EXPECT_FALSE(comment.empty());
        EXPECT_LE(comment.size(), static_cast<size_t>(CProgram::kCommentLength));
        for (char c : comment)
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "character " << static_cast<int>(c);
        EXPECT_NE(comment.front(), ' ');
        EXPECT_NE(comment.back(), ' ');
        // The list's comment column shows 16 characters: they end on a word.
        if (comment.size() > kListColumnChars) {
            // Character 16, counted from 0, is the first one hidden. After "Hold a long note" it
            // must be a blank or a mark, as in "Hold a long note; ..."; with "notes" the list
            // would cut the word. The size check keeps the terminator out, which strchr would also
            // find.
            EXPECT_NE(std::strchr(" ;:,.", comment[kListColumnChars]), nullptr)
                << "the list shows \"" << comment.substr(0, kListColumnChars) << "\"";
        }
        // emplace does not overwrite: on a repeat, second is false and first points to the earlier
        // entry.
        const auto taken = said.emplace(comment, program.GetProgramName());
        EXPECT_TRUE(taken.second) << "the same words as " << taken.first->second;
    }
}

TEST_F(FactoryPresetTest, TheListOpensOnTheCommentAndTheCategory)
{
    const int32_t full = s_pLibrary->GetListInformation(CBankList::kListInfoFlagsViewMode0);
    const int32_t five = s_pLibrary->GetListInformation(CBankList::kListInfoFlagsViewMode1);
    // Bits 0 to 6 stand for the seven columns and bit 8 for the comment, together 0x17F; bit 7
    // must be clear.
    EXPECT_EQ(full, 0x7F | 0x100) << "the seven usual columns and the comment";
    EXPECT_EQ(five, 0x02) << "the category";
    // Mode 0 is the one selected after loading, so the fuller set of columns is what shows first.
    EXPECT_EQ(s_pLibrary->GetListInformation(CBankList::kListViewMode), 0);
}
