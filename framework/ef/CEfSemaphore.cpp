/*
 * Names a semaphore, passing the text as an argument so percent signs stay literal.
 */
#include "framework/ef/CEfSemaphore.h"

CEfSemaphore::CEfSemaphore(int32_t policy, int32_t count, const char* name) : CHfcSemaphore(policy, count)
{
    SetMyName("%s", name != nullptr ? name : "Untitled");
}

CEfSemaphore::~CEfSemaphore() = default;
