#pragma once
// Base of the data framework's objects: a name of at most 31 characters.

#include <cstdarg>

class CEfObject {
public:
    enum { kNameSize = 32 };

    CEfObject();
    virtual ~CEfObject();
    CEfObject(const CEfObject&) = default;
    CEfObject& operator=(const CEfObject&) = default;

    // printf-style; the result is cut to 31 characters. Pass outside text
    // as SetMyName("%s", text), never as the format.
    void SetMyName(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    const char* GetMyName() const
    {
        return m_szName;
    }

private:
    char m_szName[kNameSize];
};
