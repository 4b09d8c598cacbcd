// QString from outside bytes, through the one UTF-8 repair.
#include "platform/qt/PlatQtString.h"

#include "platform/core/PlatUtf8.h"

#include <cstring>

QString PlatQString(const std::string& bytes)
{
    // Qt ends nothing at a NUL; the framework's C strings do.
    const size_t nul = bytes.find('\0');
    const size_t size = nul == std::string::npos ? bytes.size() : nul;
    if (PlatIsValidUtf8(bytes.data(), size))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(size));
    const std::string repaired = PlatRepairUtf8(bytes.data(), size);
    return QString::fromUtf8(repaired.data(), static_cast<qsizetype>(repaired.size()));
}

QString PlatQString(const char* text)
{
    return text != nullptr ? PlatQString(std::string(text)) : QString();
}
