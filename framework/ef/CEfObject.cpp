/*
 * Formats an object's name into a fixed buffer that always ends in NUL.
 */
#include "framework/ef/CEfObject.h"

#include <cstdio>

CEfObject::CEfObject()
{
    m_szName[0] = '\0';
}

CEfObject::~CEfObject() = default;

void CEfObject::SetMyName(const char* format, ...)
{
    if (format == nullptr) {
        m_szName[0] = '\0';
        return;
    }
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(m_szName, sizeof(m_szName), format, args);
    va_end(args);
    // After a failed format the buffer's content is unspecified, so the name is emptied.
    if (n < 0)
        m_szName[0] = '\0';
    m_szName[kNameSize - 1] = '\0';
}
