// Writes the fuzz seeds that are too big to keep in the source tree: whole
// native libraries, so that a campaign starts from files that reach every
// chunk and every one of the 200 programs. Run at build time:
//   tl2fuzzseeds <folder>   writes <folder>/NativeLibrary/*.bin
// The content is fixed (a seeded generator), so every build writes the same
// bytes.
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/model/CProgramRandomizer.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "platform/core/PlatFile.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <string>

namespace {

// 200 programs unlike each other and the initial one: both timbres
// randomised, every category and priority, names and texts of every length.
void FillPrograms(CProgramList& programs)
{
    juce::Random random(0x7142);
    CJuceRandomSource source(random);
    CProgramRandomizer randomizer(&source);
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        CProgram* p = programs.GetProgram(i);
        randomizer.Execute(p, 0, 0);
        randomizer.Execute(p, 0, 1);
        char text[65];
        std::snprintf(text, sizeof(text), "S%03d", i);
        p->SetProgramName(std::string(text).substr(0, static_cast<size_t>(1 + i % 8)).c_str());
        char programmer[CProgram::kProgrammerNameLength + 1] = {};
        char comment[CProgram::kCommentLength + 1] = {};
        for (int32_t k = 0; k < i % (CProgram::kProgrammerNameLength + 1); ++k)
            programmer[k] = static_cast<char>('a' + (i + k) % 26);
        for (int32_t k = 0; k < i % (CProgram::kCommentLength + 1); ++k)
            comment[k] = static_cast<char>(' ' + (i * 7 + k) % 95);
        p->SetProgrammerName(programmer);
        p->SetComment(comment);
        p->SetCategory(i % (CProgram::kMaxCategory + 1));
        p->SetPriority(i % (CProgram::kMaxPriority + 1));
    }
}

bool WriteFile(const std::string& path, CBankList& library)
{
    CHfcMemoryOutputStream out(library.GetFileSize() + 1, 4096);
    library.WriteLibrary(out);
    PlatFile file;
    if (!file.OpenReplace(path, PlatFile::kModeWrite))
        return false;
    const int32_t size = out.GetDataSize();
    if (file.Write(out.GetData(), size) != size) {
        file.Abandon();
        return false;
    }
    return file.Close();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tl2fuzzseeds <folder>\n");
        return 2;
    }
    const std::string folder = PlatJoinPath(argv[1], "NativeLibrary");
    if (!PlatMakeDirectory(argv[1]) || !PlatMakeDirectory(folder)) {
        std::fprintf(stderr, "tl2fuzzseeds: cannot make %s\n", folder.c_str());
        return 1;
    }
    ParamFuncInitialize();
    bool ok = true;
    {
        // A whole library: the program set, the global data and the
        // settings, 106048 bytes.
        CBankList library;
        library.AddBank(CBank::kTypeProgram);
        library.AddBank(CBank::kTypeGlobal);
        FillPrograms(*library.GetProgramList());
        uint8_t* global = library.GetGlobal()->GetDataPtr();
        for (int32_t k = 0; k < CGlobal::kDataSize; k += 3)
            global[k] = static_cast<uint8_t>(global[k] ^ (k & 0x7F));
        library.SetListInformation(0, 1);
        library.SetListInformation(1, 1);
        ok = WriteFile(PlatJoinPath(folder, "full-library.bin"), library) && ok;

        // A library of the program set alone (and its settings).
        CBankList programsOnly;
        programsOnly.AddBank(CBank::kTypeProgram);
        programsOnly.GetProgramList()->Assign(library.GetProgramList());
        ok = WriteFile(PlatJoinPath(folder, "program-set-library.bin"), programsOnly) && ok;
    }
    ParamFuncUninitialize();
    if (!ok) {
        std::fprintf(stderr, "tl2fuzzseeds: cannot write the seeds in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
