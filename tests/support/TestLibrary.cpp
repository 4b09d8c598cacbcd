// A library as a library window holds it (TestLibrary.h).
#include "tests/support/TestLibrary.h"

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"
#include "framework/hfc/CHfcFile.h"

// Builds a fresh two-bank library in memory and, for tests needing one on disk, writes such a
// library through a CHfcFile.
void NewLibrary(CBankList& library)
{
    library.Clear();
    library.AddBank(CBank::kTypeProgram);
    library.AddBank(CBank::kTypeGlobal);
    library.GetProgramList()->Clear();
    library.GetGlobal()->Clear();
}

bool SaveTestLibrary(const std::string& path, const char* firstProgramName)
{
    CBankList library;
    NewLibrary(library);
    if (firstProgramName != nullptr)
        library.GetProgramList()->GetProgram(0)->SetProgramName(firstProgramName);
    // The file is opened by folder and name: "/tmp/a/b" splits into "/tmp/a" and "b", while a bare
    // "b" fails.
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return false;
    CHfcFile file;
    if (!file.MacCreateOpen(path.substr(0, slash).c_str(), path.substr(slash + 1).c_str(), CHfcFile::kModeWrite, 0, 0))
        return false;
    // Close runs only after a successful save, and its failure fails the whole call.
    return library.SaveToFile(&file) && file.Close();
}
