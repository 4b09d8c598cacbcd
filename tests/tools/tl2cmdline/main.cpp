// Writes the files the platform finds on this program's command line, each
// ended by a NUL (a name may hold a line break), for the command-line test.
// main takes no arguments on purpose: the platform reads them itself.
#include <cstdio>

#include "platform/core/PlatCommandLine.h"

int main()
{
    for (const std::string& file : PlatGetCommandLineFiles()) {
        std::fwrite(file.data(), 1, file.size(), stdout);
        std::fputc('\0', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
