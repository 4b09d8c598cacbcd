// The fixture of the import tests (ImportFileTest.h).
#include "tests/support/ImportFileTest.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "data/model/InitialData.h"
#include "data/params/ParamFunc.h"

// Brings the parameter layer and the initial data up once for the suite, and gives each test an
// empty file of its own that Write refills.
void ImportFileTest::SetUpTestSuite()
{
    ParamFuncInitialize();
    StructInitialize();
}

void ImportFileTest::TearDownTestSuite()
{
    StructUninitialize();
    ParamFuncUninitialize();
}

void ImportFileTest::SetUp()
{
    // A writable array, since mkstemp puts the name it chose over the X's.
    char path[] = "/tmp/tl2-import-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    m_sPath = path;
}

void ImportFileTest::TearDown()
{
    std::remove(m_sPath.c_str());
}

void ImportFileTest::Write(const std::vector<uint8_t>& bytes)
{
    // "wb" empties the file first, so a second Write leaves nothing of the first.
    FILE* f = std::fopen(m_sPath.c_str(), "wb");
    ASSERT_NE(f, nullptr) << m_sPath;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
