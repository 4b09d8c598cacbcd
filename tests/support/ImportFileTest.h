// The fixture of the import tests: the parameter layer and the initial data
// for the whole suite, and a temporary file for each test that the bytes of
// a case are written to before an importer reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class ImportFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The bytes as the whole content of the file at m_sPath.
    void Write(const std::vector<uint8_t>& bytes);

    std::string m_sPath;
};
