/*
 * Fills the keyword table from a text resource on creation; a false from OnCreate makes
 * CEfStringTableSingleton delete the new table and return null.
 */
#include "framework/ef/CX8830StringTable.h"

#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/HfcUtility.h"

const char* const CX8830StringTable::kResourceName = "X8830StringTable.txt";

CX8830StringTable::CX8830StringTable() = default;

CX8830StringTable::~CX8830StringTable() = default;

bool CX8830StringTable::OnCreate()
{
    CHfcResourceFile file;
    if (!file.Open("STR", kResourceName, CHfcFile::kModeRead)) {
        HfcDebugPrintf("CX8830StringTable::Create - Failed to open text resource file.");
        return false;
    }
    // Strings read before a malformed line stay in the table, so only this result tells a partial
    // load from a full one.
    const bool loaded = LoadFromFile(&file);
    if (!loaded)
        HfcDebugPrintf("CX8830StringTable::Create - Failed to load texts from resource.");
    file.Close();
    return loaded;
}
