/*
 * Prints an error's code and text as one debug line.
 */
#include "data/params/CVxException.h"

#include "framework/hfc/HfcUtility.h"

void CVxException::DisplayErrorString() const
{
    HfcDebugPrintf("error %d : %s", static_cast<int>(GetErrorCode()), GetErrorString());
}
