#pragma once
// The instrument's value-name table, loaded from the resource
// "X8830StringTable.txt" when the instance is created.

#include "framework/ef/CEfStringTable.h"

class CX8830StringTable : public CEfStringTable {
public:
    static const char* const kResourceName;

    CX8830StringTable();
    ~CX8830StringTable() override;

    bool OnCreate() override;
};
