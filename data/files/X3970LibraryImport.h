#pragma once
// Import of Fenn library files ("fnl"): the library chunk "397L" with its
// program sets "397P" of program chunks "397p". Each program is converted
// into this instrument's record (X3970ProgramConvert.h); the global data
// of the library becomes the initial global data.
//
// Every size in these files comes from outside: a chunk is accepted only
// when it lies inside what remains of its file or enclosing chunk, reaches
// past the fields that give its size and holds the data read from it, and
// no read crosses its chunk's end. Errors are thrown as CVxFileException:
// 2 when bytes are missing, 5 for a wrong identifier, 8 for sizes or
// counts that fail these checks.

#include <cstdint>

class CBankList;
class CHfcFile;
class CHfcInputStream;
class CProgram;
class CProgramList;

extern const char kX3970LibraryChunkId[];     // "397L"
extern const char kX3970ProgramSetChunkId[];  // "397P"
extern const char kX3970ProgramChunkId[];     // "397p"

enum : int32_t {
    kX3970ChunkIdSize = 4,
    kX3970LibraryHeaderSize = 64,
    kX3970ProgramSetHeaderSize = 128,
    kX3970ProgramHeaderSize = 32,
    kX3970ProgramDataSize = 2304,
    kX3970MaxPrograms = 200,
    // Source record, unused bytes, programmer name, comment, priority and
    // category: what a program chunk's data must hold.
    kX3970ProgramReadSize = 1820 + 72 + 24 + 64 + 2,
};

// The library at the file's position, read into a new library; only when
// the whole file was read does library take its banks (and lose its file
// name). True, or a thrown CVxFileException with library as it was;
// false only for a null target.
bool ImportX3970Library(CBankList* library, CHfcFile* file);
// The same from a stream: the library at its position, inside limit.
bool ImportX3970Library(CBankList* library, CHfcInputStream& in, uint64_t limit);
// One "397P" chunk into programs 0 to count - 1; the others stay. All or
// nothing: when this throws, every program is as it was.
bool ImportX3970ProgramSet(CProgramList* programs, CHfcFile* file);
// One "397p" chunk; the program is unchanged when this throws.
bool ImportX3970Program(CProgram* program, CHfcFile* file);

// The bounded forms: the chunk at the stream's position, inside limit.
// ReadX3970Library clears library and gives it both banks before the
// first program set is read; ReadX3970ProgramSet reads every program
// before it stores any.
void ReadX3970Library(CBankList& library, CHfcInputStream& in, uint64_t limit);
void ReadX3970ProgramSet(CProgramList& programs, CHfcInputStream& in, uint64_t limit);
void ReadX3970Program(CProgram& program, CHfcInputStream& in, uint64_t limit);
