// What a failed load or import must leave alone (LibrarySnapshot.h).
#include "tests/support/LibrarySnapshot.h"
#include "data/model/InitialData.h"

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/ParamFunc.h"

// Flattens a library into bytes in a fixed order, so that two results can be compared whole; the
// fixture keeps the parameter tables and initial data up around its suite.
std::vector<uint8_t> Everything(CBankList& library)
{
    std::vector<uint8_t> all;
    for (int32_t bank = 0; bank < library.GetBankCount(); ++bank)
        all.push_back(static_cast<uint8_t>(library.GetBankAt(bank)->GetType()));
    // A library without a program list adds nothing here, so the result is shorter; with one, 200
    // x 644 = 128800 bytes.
    if (CProgramList* programs = library.GetProgramList())
        for (int32_t p = 0; p < 200; ++p) {
            uint8_t item[644];
            programs->GetProgram(p)->GetProgramBlockBytes(item);
            all.insert(all.end(), item, item + 644);
        }
    if (CGlobal* global = library.GetGlobal())
        all.insert(all.end(), global->GetDataPtr(), global->GetDataPtr() + 164);
    for (int32_t i = 0; i < 4; ++i)
        all.push_back(static_cast<uint8_t>(library.GetListInformation(i)));
    // With 3 banks, a program list and a global record: 3 + 128800 + 164 + 4 = 128971 bytes.
    return all;
}

void LibraryTablesTest::SetUpTestSuite()
{
    ParamFuncInitialize();
    StructInitialize();
}

void LibraryTablesTest::TearDownTestSuite()
{
    // Reverse of the set-up order.
    StructUninitialize();
    ParamFuncUninitialize();
}
