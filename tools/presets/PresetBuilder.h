// Turns the factory sounds into programs and the programs into a library:
// every value goes in through the program accessor by identifier (clipped
// to its range, with the accessor's side effects), names through the
// program's own setter, and the library out through its own save.
//
// An edit that does not land as written (a value outside its range, an
// effect parameter the chosen type lacks or has switched off, a timbre
// wrapper around a row of no timbre) is a mistake in the sound table, not
// something to round quietly: the build stops and says which sound and row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/presets/PresetEdit.h"

class CBankList;
class CProgram;
class CVxProgramAccessor;
struct tagVxCommonParamId;

struct tagPresetSound {
    const char* pszName;     // at most eight printable characters
    int32_t iCategory;       // kCat...: the "Category" value and the program's own
    const char* pszComment;  // how to play it, one line (64 characters)
    PresetEdits edits;       // the recipe's edits first, then the sound's own
};

class CPresetBuilder {
public:
    // The accessor is the process's one; it must outlive the builder.
    explicit CPresetBuilder(CVxProgramAccessor& accessor);

    // program := a cleared program with the sound's edits, name, category
    // (in the record and as the program's own) and comment. False with the
    // reason in error; the program is then partly built.
    bool Build(const tagPresetSound& sound, CProgram& program, std::string& error);
    // A new library of two banks (programs, initial global data) holding
    // the sounds as programs 1 to 200. There must be exactly 200 with
    // distinct names.
    bool BuildLibrary(const std::vector<tagPresetSound>& sounds, CBankList& library, std::string& error);

    static const char* const kProgrammerName;
    // The program list's information flags the factory library carries
    // (bit n shows item n): voice mode to filter intensity (bits 0-6) and
    // the comment (bit 8) in view mode 0, the category (bit 1) in view
    // mode 1.
    static constexpr int32_t kFactoryColumnsViewMode0 = 0x7F | 0x100;
    static constexpr int32_t kFactoryColumnsViewMode1 = 0x02;

private:
    bool Apply(const tagPresetEdit& edit, CProgram& program, std::string& error);
    bool SetAndCheck(CProgram& program, const tagVxCommonParamId& id, int32_t value, std::string& error);
    bool ApplyFxParam(const tagPresetEdit& edit, CProgram& program, std::string& error);
    // Values an effect type loads that lie outside their own range are
    // written again through the accessor, which clips them.
    void ClipLoadedValues(CProgram& program);

    CVxProgramAccessor& m_rAccessor;
};

// A parameter written "group,index[,timbre]" for messages and listings.
std::string PresetDescribeId(const tagVxCommonParamId& id);
