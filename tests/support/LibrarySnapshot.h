// Library helpers shared by the import and file tests: what a failed load
// or import must leave alone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/TestLibrary.h"

class CBankList;

// Everything a failed load or import must leave alone: bank types, every
// program block, the global record and the list information.
std::vector<uint8_t> Everything(CBankList& library);

// A suite that works with programs and libraries: the parameter tables and
// the initial data exist while it runs.
class LibraryTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
};
