#pragma once
// What the importers of the sibling products' libraries share: the patches
// that fit a sibling's program record to this instrument, and the storing
// of one read program into a library program.

#include <cstdint>

class CProgram;

// The record bytes every imported program gets: patch 6 routed from
// source 12 to destination 7 with long-ribbon filter intensity 127 in both
// timbres, the octave bits completed from byte 15, this instrument's
// long- and short-ribbon settings, the master effects' long-ribbon
// assignment, category 0.
void ApplySiblingProgramPatches(uint8_t* record /*kVxProgramRecordSize bytes*/);

struct tagSiblingProgram {
    const uint8_t* pRecord = nullptr;       // 352 bytes, patched already
    const char* pProgrammerName = nullptr;  // 24 bytes, not terminated
    const char* pComment = nullptr;         // 64 bytes, not terminated
    int32_t iPriority = 0;
    int32_t iCategory = 0;
    int32_t iFileFormatVersion = 1;
    int32_t iParameterVersion = 3;
    int32_t iParameterMinorVersion = 0;
    // The record is in this instrument's current layout whatever the
    // versions say (a converted Fenn record): the version converter must
    // not run on it.
    bool bCurrentLayout = false;
};

// Stores a read program as a file read does: the record passes the version
// converter (unless it is in the current layout already), gets the fixed
// patch routing, its name copy, its digest and its oscillator-control
// memory; the backup follows while the program keeps backups.
void StoreSiblingProgram(CProgram& program, const tagSiblingProgram& source);
