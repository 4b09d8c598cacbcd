// Factory sounds into programs and the library, through the accessor.
#include "tools/presets/PresetBuilder.h"

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxProgramAccessor.h"

// Each sound is built by writing its values through the accessor and reading every one back.
// BuildLibrary resets the library and calls Build once per sound; Build checks the texts, clears
// the program, then feeds the edits in order to Apply, which hands effect parameters to
// ApplyFxParam and other rows to SetAndCheck. Order matters, because an effect parameter is looked
// up by name in the type the program holds at that moment. The first failure fills the error
// string and returns false up through the callers, leaving whatever was already written in place.
const char* const CPresetBuilder::kProgrammerName = "Factory";

namespace {

bool IsTimbreGroup(uint32_t group)
{
    // Rows of these groups exist once per timbre, so id.sub picks the timbre (0 or 1); for other
    // groups sub stays 0.
    return group >= 1 && group <= 4;
}

bool IsPrintableName(const char* name)
{
    const size_t n = std::strlen(name);
    // The empty test stands first, so that name[0] and name[n - 1] are real characters when they
    // are read.
    if (n == 0 || n > CProgram::kNameLength || name[0] == ' ' || name[n - 1] == ' ')
        return false;
    for (size_t i = 0; i < n; ++i) {
        // Bytes above 0x7F fail either way: where char is signed they are negative and fall under
        // 0x20, otherwise they exceed 0x7E.
        if (name[i] < 0x20 || name[i] > 0x7E)
            return false;
    }
    return true;
}

// One line of plain ASCII, as the names are: a tab or a line break would
// split the text report's columns and lines.
bool IsPlainComment(const char* comment)
{
    const size_t n = std::strlen(comment);
    if (n == 0 || n > static_cast<size_t>(CProgram::kCommentLength))
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (comment[i] < 0x20 || comment[i] > 0x7E)
            return false;
    }
    return true;
}

// Rows whose write does more than store its value: re-writing them to clip
// would undo other edits (a wave restores remembered controls, an effect
// type loads its initial values).
bool HasWriteSideEffects(const tagVxCommonParamId& id)
{
    if (id.group == 2)
        return id.index == 19 || id.index == 21 || id.index == 22 || id.index == 23;
    // The two indexes lie 24 apart, like the bases 4 and 28 in ApplyFxParam: the same row for
    // effect 1 and effect 2.
    if (id.group == 6)
        return id.index == 1 || id.index == 25;
    return false;
}

}  // namespace

std::string PresetDescribeId(const tagVxCommonParamId& id)
{
    // Timbres are shown from 1: group 2, index 19, sub 1 reads "2,19 timbre 2".
    std::string text = std::to_string(id.group) + "," + std::to_string(id.index);
    if (IsTimbreGroup(id.group))
        text += " timbre " + std::to_string(id.sub + 1);
    return text;
}

CPresetBuilder::CPresetBuilder(CVxProgramAccessor& accessor) : m_rAccessor(accessor) {}

bool CPresetBuilder::Build(const tagPresetSound& sound, CProgram& program, std::string& error)
{
    // The three checks on name, comment and category run before Clear, so a sound refused here
    // leaves the program as it was.
    if (sound.pszName == nullptr || !IsPrintableName(sound.pszName)) {
        error = "the name must be 1 to 8 printable characters without outer blanks";
        return false;
    }
    if (sound.pszComment == nullptr || !IsPlainComment(sound.pszComment)) {
        error = "the comment must be 1 to 64 printable ASCII characters";
        return false;
    }
    if (sound.iCategory < 0 || sound.iCategory > CProgram::kMaxCategory) {
        error = "category " + std::to_string(sound.iCategory) + " is not one of 0.." +
                std::to_string(CProgram::kMaxCategory);
        return false;
    }
    program.Clear();
    program.SetProgramName(sound.pszName);
    program.SetProgrammerName(kProgrammerName);
    program.SetComment(sound.pszComment);
    program.SetCategory(sound.iCategory);
    // Both effects are chosen even when off: the initial program's blocks
    // are not a type's own values.
    const PresetEdits both = Join({Fx1(kFxOff), Fx2(kFxOff)});
    // These go in ahead of the sound's own edits, so a sound that picks an effect type overrides
    // the off type, and one that picks none keeps it.
    for (const tagPresetEdit& edit : both) {
        if (!Apply(edit, program, error))
            return false;
    }
    // Table order is kept, so the last write to a row wins: a recipe's 40 followed by the sound's
    // 70 ends at 70. Each value is checked right after its own write, not at the end.
    for (const tagPresetEdit& edit : sound.edits) {
        if (!Apply(edit, program, error))
            return false;
    }
    // The category is held twice, as the program's own and as a row of the record. The row is
    // written after the edits, so none of them can leave the two different.
    tagVxCommonParamId category{Row::Category.group, Row::Category.index, 0};
    if (!SetAndCheck(program, category, sound.iCategory, error))
        return false;
    // Has to follow the edits, since choosing an effect type may load values outside their range.
    ClipLoadedValues(program);
    // The texts and the program's own category are stored as given, or the
    // table is wrong.
    if (std::strcmp(program.GetComment(), sound.pszComment) != 0 || program.GetCategory() != sound.iCategory) {
        error = "the comment or the category did not land as written";
        return false;
    }
    return true;
}

bool CPresetBuilder::Apply(const tagPresetEdit& edit, CProgram& program, std::string& error)
{
    if (edit.iKind == tagPresetEdit::kFxParam) {
        // OnTimbre stamps effect edits with 100 or 101, so an effect placed inside T1 or T2 is
        // caught by this comparison.
        if (edit.iTimbre != tagPresetEdit::kBothTimbres) {
            error = std::string("effect parameter \"") + edit.pszFxParam + "\" cannot stand in T1 or T2";
            return false;
        }
        return ApplyFxParam(edit, program, error);
    }
    tagVxCommonParamId id{edit.row.group, edit.row.index, 0};
    // The deliberately impossible rows made in PresetEdit.cpp, such as group 1000, end here with a
    // message instead of being written.
    if (!m_rAccessor.IsSupportedParameter(id)) {
        error = "row " + PresetDescribeId(id) + " is not a parameter of the record";
        return false;
    }
    if (!IsTimbreGroup(edit.row.group)) {
        if (edit.iTimbre != tagPresetEdit::kBothTimbres) {
            error = "row " + PresetDescribeId(id) + " has no timbre: it cannot stand in T1 or T2";
            return false;
        }
        return SetAndCheck(program, id, edit.iValue, error);
    }
    // Without a wrapper the value goes to both timbres, first to sub 0, then to sub 1. If the
    // second write fails, the first one stays.
    for (uint32_t t = 0; t < 2; ++t) {
        if (edit.iTimbre != tagPresetEdit::kBothTimbres && edit.iTimbre != static_cast<int32_t>(t))
            continue;
        id.sub = t;
        if (!SetAndCheck(program, id, edit.iValue, error))
            return false;
    }
    return true;
}

bool CPresetBuilder::SetAndCheck(CProgram& program, const tagVxCommonParamId& id, int32_t value, std::string& error)
{
    m_rAccessor.SetParameter(&program, id, value);
    // The accessor clips silently, so reading back is what reveals a bad value: 140 written to a
    // row of 0..127 comes back as 127, and the message reports both numbers with the range.
    const int32_t stored = m_rAccessor.GetParameter(&program, id);
    if (stored == value)
        return true;
    const char* name = m_rAccessor.GetParameterName(&program, id);
    error = std::string("\"") + (name != nullptr ? name : "?") + "\" (" + PresetDescribeId(id) + ") holds " +
            std::to_string(stored) + ", not " + std::to_string(value) + " (range " +
            std::to_string(m_rAccessor.GetParameterMin(&program, id)) + ".." +
            std::to_string(m_rAccessor.GetParameterMax(&program, id)) + ")";
    return false;
}

bool CPresetBuilder::ApplyFxParam(const tagPresetEdit& edit, CProgram& program, std::string& error)
{
    // Parameter p of an effect lies p rows past its base in group 6: p = 3 is index 7 for effect 1
    // and index 31 for effect 2.
    const uint32_t base = edit.iEffect == 0 ? 4 : 28;
    const tagVxCommonParamId typeId{
        Row::Fx1Type.group, edit.iEffect == 0 ? Row::Fx1Type.index : Row::Fx1Type.index + Row::kFx2RowOffset, 0};
    // The type comes from the program, not from the edit, so the edit that sets the type must
    // already have been applied.
    const int32_t type = m_rAccessor.GetParameter(&program, typeId);
    // A name can stand twice in one type (a delay time free and synced):
    // the one the type's switches leave enabled is meant.
    bool named = false;
    for (int32_t p = 0; p < m_rAccessor.GetNumFxParams(type); ++p) {
        const tagVxFxParamDescriptor* row = m_rAccessor.GetFxParamDescriptor(type, p);
        if (row == nullptr || !row->bUsed || std::strcmp(row->pszName, edit.pszFxParam) != 0)
            continue;
        // Remembered only for the message: "no enabled parameter" means the name exists but is
        // switched off, "no parameter" that the type lacks it.
        named = true;
        const tagVxCommonParamId id{6, base + static_cast<uint32_t>(p), 0};
        // Whether a row is enabled depends on the values stored so far, so an edit that flips a
        // switch must precede the edit of the parameter it enables.
        if (m_rAccessor.IsEnable(&program, id))
            return SetAndCheck(program, id, edit.iValue, error);
    }
    const tagVxFxTypeDescriptor* typeRow = m_rAccessor.GetFxTypeDescriptor(type);
    error = std::string("effect ") + std::to_string(edit.iEffect + 1) + " (" +
            (typeRow != nullptr ? typeRow->pszName : "?") + ") has " + (named ? "no enabled" : "no") + " parameter \"" +
            edit.pszFxParam + "\"";
    return false;
}

void CPresetBuilder::ClipLoadedValues(CProgram& program)
{
    for (uint32_t group = 0; group < static_cast<uint32_t>(m_rAccessor.GetNumParameterGroups()); ++group) {
        const uint32_t subs = IsTimbreGroup(group) ? 2 : 1;
        for (uint32_t sub = 0; sub < subs; ++sub) {
            for (uint32_t index = 0; index < static_cast<uint32_t>(m_rAccessor.GetNumDescriptorsInGroup(group));
                 ++index) {
                const tagVxCommonParamId id{group, index, sub};
                if (!m_rAccessor.IsSupportedParameter(id) || HasWriteSideEffects(id))
                    continue;
                const int32_t value = m_rAccessor.GetParameterDirect(&program, id);
                // The limits are asked for this program, as they can depend on its other values.
                // Only a value outside them is written again; the write clips it, and rows in
                // range are not touched.
                if (value < m_rAccessor.GetParameterMin(&program, id) ||
                    value > m_rAccessor.GetParameterMax(&program, id))
                    m_rAccessor.SetParameter(&program, id, value);
            }
        }
    }
}

bool CPresetBuilder::BuildLibrary(const std::vector<tagPresetSound>& sounds, CBankList& library, std::string& error)
{
    // Checked before the library is cleared, so a wrong count leaves it unchanged. The loop below
    // also uses the table index directly as the program index.
    if (sounds.size() != static_cast<size_t>(CProgramList::kNumPrograms)) {
        error = std::to_string(sounds.size()) + " sounds, not 200";
        return false;
    }
    // As a library window builds a new library.
    library.Clear();
    library.AddBank(CBank::kTypeProgram);
    library.AddBank(CBank::kTypeGlobal);
    library.GetProgramList()->Clear();
    library.GetGlobal()->Clear();
    std::set<std::string> names;
    for (size_t i = 0; i < sounds.size(); ++i) {
        const tagPresetSound& sound = sounds[i];
        // Put together before Build has checked the name, hence the null test here. Programs are
        // counted from 1 in messages.
        const std::string where =
            "program " + std::to_string(i + 1) + " \"" + (sound.pszName != nullptr ? sound.pszName : "") + "\": ";
        if (!Build(sound, *library.GetProgramList()->GetProgram(static_cast<int32_t>(i)), error)) {
            error = where + error;
            return false;
        }
        // Unique whatever the case: a list of names is read, not compared.
        std::string key = sound.pszName;
        // Build has already proved the name non-null and printable. The cast keeps tolower within
        // its domain, which excludes negative char values.
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // "Pad" and "PAD" both give the key "pad"; the second insert fails, and the later program
        // is the one reported.
        if (!names.insert(key).second) {
            error = where + "the name is taken by an earlier program";
            return false;
        }
    }
    // The list opens on what a player of the factory sounds looks for: the
    // seven usual columns and the comment in the full view, the category
    // in the five-column one.
    library.SetListInformation(CBankList::kListInfoFlagsViewMode0, kFactoryColumnsViewMode0);
    library.SetListInformation(CBankList::kListInfoFlagsViewMode1, kFactoryColumnsViewMode1);
    // Stays last, so the flag ends up false whatever the writes above did to it.
    library.SetModified(false);
    return true;
}
