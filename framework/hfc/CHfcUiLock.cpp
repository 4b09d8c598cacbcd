#include "framework/hfc/CHfcUiLock.h"

CHfcCriticalSection& CHfcUiLock::GetLock()
{
    // Leaked on purpose: threads may still take it while statics are torn down.
    static CHfcCriticalSection* s_pLock = new CHfcCriticalSection();
    return *s_pLock;
}
