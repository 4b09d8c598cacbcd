// A library as a library window holds it (TestLibrary.h).
#include "tests/support/TestLibrary.h"

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"

void NewLibrary(CBankList& library)
{
    library.Clear();
    library.AddBank(CBank::kTypeProgram);
    library.AddBank(CBank::kTypeGlobal);
    library.GetProgramList()->Clear();
    library.GetGlobal()->Clear();
}
