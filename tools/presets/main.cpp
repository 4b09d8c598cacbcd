// tl2presets: writes the factory preset library, the file the library
// window's preset command opens, from the sound table in FactorySounds.cpp.
// The build runs it (resources/Presets.cmake); the file is the same byte
// for byte on every run.
//
//   tl2presets FILE        build the 200 programs and save them to FILE
//   tl2presets --list      one line per program: number, name, category,
//                          comment
//   tl2presets --dump N    program N (1-200): every parameter that differs
//                          from the initial program
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/files/VxNativeFile.h"
#include "data/model/CBankList.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcFile.h"
#include "platform/core/PlatFile.h"
#include "tools/presets/FactorySounds.h"
#include "tools/presets/PresetBuilder.h"

namespace {

void Usage()
{
    std::fprintf(stderr, "usage: tl2presets FILE | --list | --dump N\n");
}

// Formats into a fixed buffer whose size goes along with it, and returns a string because the
// buffer ends with the call.
std::string ValueText(CVxProgramAccessor& accessor, CProgram& program, const tagVxCommonParamId& id)
{
    char text[64];
    accessor.GetParameterValueString(&program, id, text, static_cast<int32_t>(sizeof text));
    return text;
}

// Returns the process exit code, which Run passes on. The path is split first because the folder
// has to be made before the file, and the save call takes the two parts separately.
int Save(CBankList& library, const std::string& path)
{
    std::string folder, name;
    PlatSplitPath(path, &folder, &name);
    if (!CHfcFile::MakeDirectoryRecursively(folder.c_str())) {
        std::fprintf(stderr, "tl2presets: cannot make the folder %s\n", folder.c_str());
        return 1;
    }
    CHfcFile file;
    int32_t code = 0;
    // The lambda writes the library's contents when the save calls it; code is read only if the
    // save reports failure.
    const bool saved = VxSaveNativeFile(
        file, folder.c_str(), name.c_str(), kVxFileTypeLibrary, [&library](CHfcFile* out) { library.SaveToFile(out); },
        &code);
    if (!saved) {
        std::fprintf(stderr, "tl2presets: saving %s failed (file error %d)\n", path.c_str(), code);
        return 1;
    }
    return 0;
}

// The record's category and the program's own are one number (the builder
// sees to it), named once.
void List(CVxProgramAccessor& accessor, CBankList& library)
{
    const tagVxCommonParamId category{Row::Category.group, Row::Category.index, 0};
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        CProgram& program = *library.GetProgramList()->GetProgram(i);
        // Numbers are printed from 1, so the number shown here is the one --dump takes.
        std::printf("%03d  %-8s  %-13s  %s\n", i + 1, program.GetProgramName(),
                    ValueText(accessor, program, category).c_str(), program.GetComment());
    }
}

// Compares the program with a freshly cleared one, parameter by parameter, and prints the rows
// whose values differ.
void Dump(CVxProgramAccessor& accessor, CProgram& program)
{
    CProgram initial;
    initial.Clear();
    std::printf("%s: %s\n", program.GetProgramName(), program.GetComment());
    for (uint32_t group = 0; group < static_cast<uint32_t>(accessor.GetNumParameterGroups()); ++group) {
        // Groups 1 to 4 are stored once per timbre, so a row such as {2, 36} is compared as sub 0
        // and again as sub 1; the other groups have sub 0 alone.
        const uint32_t subs = (group >= 1 && group <= 4) ? 2 : 1;
        for (uint32_t sub = 0; sub < subs; ++sub) {
            for (uint32_t index = 0; index < static_cast<uint32_t>(accessor.GetNumDescriptorsInGroup(group)); ++index) {
                const tagVxCommonParamId id{group, index, sub};
                // The support test comes before any value is read. Rows 0 to 7 of group 0 are left
                // out even where they differ.
                if (!accessor.IsSupportedParameter(id) || (group == 0 && index < 8))
                    continue;
                const int32_t value = accessor.GetParameter(&program, id);
                if (value == accessor.GetParameter(&initial, id))
                    continue;
                const char* name = accessor.GetParameterName(&program, id);
                std::printf("  %-10s %-34s %6d  %s\n", PresetDescribeId(id).c_str(), name != nullptr ? name : "?",
                            value, ValueText(accessor, program, id).c_str());
            }
        }
    }
}

int Run(int argc, char** argv)
{
    // The count is tested first, so argv[1] is not read when it is absent, and --dump needs
    // argv[2] as well. Exit code 2 means wrong usage, 1 a failed run.
    if (argc < 2 || (std::strcmp(argv[1], "--dump") == 0 && argc < 3)) {
        Usage();
        return 2;
    }
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr) {
        std::fprintf(stderr, "tl2presets: the parameter layer did not start\n");
        return 1;
    }
    CBankList library;
    CPresetBuilder builder(*accessor);
    std::string error;
    // The whole library is built in memory for the list and the dump too; they differ from saving
    // only in what is done with it.
    if (!builder.BuildLibrary(FactorySounds(), library, error)) {
        std::fprintf(stderr, "tl2presets: %s\n", error.c_str());
        return 1;
    }
    if (std::strcmp(argv[1], "--list") == 0) {
        List(*accessor, library);
        return 0;
    }
    if (std::strcmp(argv[1], "--dump") == 0) {
        // Text that is not a number gives 0 here and falls to the range check below. Number 1 is
        // program index 0.
        const int number = std::atoi(argv[2]);
        if (number < 1 || number > CProgramList::kNumPrograms) {
            Usage();
            return 2;
        }
        Dump(*accessor, *library.GetProgramList()->GetProgram(number - 1));
        return 0;
    }
    return Save(library, argv[1]);
}

}  // namespace

int main(int argc, char** argv)
{
    // The parameter layer must outlive everything that uses it. Run keeps the library and the
    // builder as its own locals, so they are destroyed before ParamFuncUninitialize.
    ParamFuncInitialize();
    const int result = Run(argc, argv);
    ParamFuncUninitialize();
    return result;
}
