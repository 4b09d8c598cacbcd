/*
 * Keeps a use count over one shared pair of objects, which stay owned here while the getters lend
 * out plain pointers that die with the last StructUninitialize.
 */
#include "data/model/InitialData.h"

#include <cstdint>

#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"

namespace {

CProgram* sg_pInitProgram = nullptr;
CGlobal* sg_pInitGlobal = nullptr;
int32_t s_iStructCount = 0;

}  // namespace

void StructInitialize()
{
    if (s_iStructCount++ > 0)
        return;
    sg_pInitProgram = new CProgram();
    sg_pInitProgram->SetFileFormatVersion(1);
    sg_pInitProgram->SetParameterVersion(3);
    sg_pInitProgram->SetParameterMinorVersion(0);
    sg_pInitProgram->SetKeepBackup(true);
    sg_pInitProgram->Clear();
    sg_pInitGlobal = new CGlobal();
    sg_pInitGlobal->Clear();
}

void StructUninitialize()
{
    // A call too many stops at the first test, so the count never drops below 0 and a later
    // StructInitialize still builds.
    if (s_iStructCount <= 0 || --s_iStructCount > 0)
        return;
    delete sg_pInitGlobal;
    sg_pInitGlobal = nullptr;
    delete sg_pInitProgram;
    sg_pInitProgram = nullptr;
}

CProgram* VxGetInitProgram()
{
    return sg_pInitProgram;
}

CGlobal* VxGetInitGlobal()
{
    return sg_pInitGlobal;
}
