/*
 * Keeps one program as a set of live fields and converts between those fields, the 644-byte
 * program block, file chunks and report lines. Copying, pasting and restoring all pass through
 * SetProgramBlock, which refreshes the digest and the oscillator-control memory from the new
 * record. Reading a chunk goes further: the record is converted, its routing is set, and the name
 * copy, digest and backup follow in that order. The backup is a second block beside the live
 * fields, replaced on clearing, on reading while the keep flag is set, and once a saved file is in
 * place.
 */
#include "data/model/CProgram.h"

#include <cstring>

#include "data/model/CProgramParameterConverter.h"
#include "data/model/VxReportWriter.h"
#include "data/params/CVxFileException.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/ParamFunc.h"
#include "data/params/VxChunk.h"
#include "data/params/X8830Record.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/hfc/HfcMd5.h"
#include "framework/services/CLogManager.h"
#include "platform/core/PlatBytes.h"

// The block is moved with memcpy and compared with memcmp, so these offsets are part of its
// format. 352 + 9 + 25 + 65 gives 451, and the single reserved byte there brings the priority to
// 452, a multiple of four, so no padding slips in.
static_assert(offsetof(CProgram::tagProgramBlock, szName) == 352, "program block layout");
static_assert(offsetof(CProgram::tagProgramBlock, szProgrammerName) == 361, "program block layout");
static_assert(offsetof(CProgram::tagProgramBlock, szComment) == 386, "program block layout");
static_assert(offsetof(CProgram::tagProgramBlock, iReserved1) == 451, "program block layout");
static_assert(offsetof(CProgram::tagProgramBlock, iPriority) == 452, "program block layout");
static_assert(offsetof(CProgram::tagProgramBlock, iCategory) == 456, "program block layout");
static_assert(offsetof(CProgram::tagProgramBlock, aReserved) == 460, "program block layout");

namespace {

// Record bytes of virtual patch 6 (source, destination) in timbres 1 and 2.
enum : int32_t { kPatch6SourceT1 = 105, kPatch6DestT1 = 106, kPatch6SourceT2 = 201, kPatch6DestT2 = 202 };
enum : uint8_t { kPatch6Source = 12, kPatch6Destination = 7 };

// A text field: up to length characters, stopping at the first NUL; the
// rest of the field (length + 1 bytes) is NUL.
void CopyText(char* field, int32_t length, const char* text)
{
    // Clearing the whole field first supplies the terminator and a zero tail. The tail matters
    // because blocks are compared byte by byte: leftovers behind a shorter text would make equal
    // programs differ.
    std::memset(field, 0, static_cast<size_t>(length) + 1);
    if (text == nullptr)
        return;
    for (int32_t i = 0; i < length && text[i] != '\0'; ++i)
        field[i] = text[i];
}

// The name copy of a record name: up to the first NUL, without trailing
// blanks and NULs.
void NameCopyOf(const uint8_t* record, char* name)
{
    // The record's name has no terminator of its own, so the scan is bounded by eight characters.
    // "Bass" followed by four blanks ends with n at 8 and is then cut back to 4.
    int32_t n = 0;
    while (n < CProgram::kNameLength && record[n] != '\0')
        ++n;
    while (n > 0 && (record[n - 1] == ' ' || record[n - 1] == '\0'))
        --n;
    std::memcpy(name, record, static_cast<size_t>(n));
    // Fills up to and including the ninth byte, so even a full eight-character name is terminated.
    std::memset(name + n, 0, static_cast<size_t>(CProgram::kNameLength + 1 - n));
}

// The block of a program just cleared to the initial record.
const CProgram::tagProgramBlock& InitialBlock()
{
    // Built on first use and then shared. The memset gives zero texts, priority, category and
    // reserved bytes, which IsInitData relies on when it compares whole blocks.
    static const CProgram::tagProgramBlock block = [] {
        CProgram::tagProgramBlock b;
        std::memset(&b, 0, sizeof(b));
        std::memcpy(b.aRecord, s_aiInitProgramData, sizeof(b.aRecord));
        NameCopyOf(b.aRecord, b.szName);
        return b;
    }();
    return block;
}

// The digest of the initial record, computed once: clearing is frequent.
const unsigned char* InitialDigest()
{
    static const struct tagDigest {
        unsigned char a[16];
        tagDigest() { HfcMd5Calc(s_aiInitProgramData, CProgram::kRecordSize, a, nullptr); }
    } digest;
    return digest.a;
}

// Indexed directly by priority 0 to 5, as the table below is by category 0 to 15, so callers clamp
// the number first.
const char* const kPriorityNames[] = {"Off", "A", "B", "C", "D", "E"};
const char* const kCategoryNames[] = {
    "Synth Hard",   "Synth Soft", "Synth Brass", "Strings / Pad", "Motion", "Bass",        "Lead",    "Keyboard",
    "Bell / Decay", "Hit / Drum", "S.E",         "Arp / Seq",     "Split",  "Simple Wave", "Vocoder", "User"};

int32_t ClampInt(int32_t value, int32_t lo, int32_t hi)
{
    return value < lo ? lo : (value > hi ? hi : value);
}

}  // namespace

// The record is not filled here, and Clear must not be called from here: ClearBlock builds a
// CProgram while initialising its own static, so the constructor would re-enter that
// initialisation.
CProgram::CProgram()
{
    std::memset(m_szName, 0, sizeof(m_szName));
    std::memset(m_aReserved, 0, sizeof(m_aReserved));
    std::memset(&m_sBackup, 0, sizeof(m_sBackup));
    SetFileFormatVersion(kVxFileFormatVersion);
    SetParameterVersion(kVxParameterVersion);
    SetParameterMinorVersion(kVxParameterMinorVersion);
}

CProgram::~CProgram() = default;

// The part shared by both clears. It leaves m_sBackup alone, which is what lets Restore bring back
// the program after ClearWithoutRestoreData.
void CProgram::ClearBlock()
{
    // The initial program's block, digest and oscillator-control memory are
    // worked out once: a new library clears 200 programs.
    static const struct tagInitialOscState {
        int32_t aiCtrl[kNumTimbres][kNumOscSlots];
        int32_t aiMod[kNumTimbres];
    } s_initialOsc = [] {
        // A temporary program derives the oscillator memory from the initial record by the normal
        // route, so the cached values match what InitializeOscCtrlValue would give after any other
        // load.
        CProgram initial;
        std::memcpy(initial.GetDataPtr(), s_aiInitProgramData, kRecordSize);
        initial.InitializeOscCtrlValue();
        tagInitialOscState state;
        std::memcpy(state.aiCtrl, initial.m_aiOscCtrlValue, sizeof(state.aiCtrl));
        std::memcpy(state.aiMod, initial.m_aiOscMod, sizeof(state.aiMod));
        return state;
    }();
    const tagProgramBlock& initial = InitialBlock();
    std::memcpy(GetDataPtr(), initial.aRecord, kRecordSize);
    // Reserved bytes a pasted block brought go too: a cleared program is
    // the initial program, block for block.
    m_iReserved1 = 0;
    std::memset(m_aReserved, 0, sizeof(m_aReserved));
    std::memcpy(m_szName, initial.szName, sizeof(m_szName));
    CopyText(m_szProgrammerName, kProgrammerNameLength, nullptr);
    CopyText(m_szComment, kCommentLength, nullptr);
    m_iPriority = 0;
    m_iCategory = 0;
    SetFileFormatVersion(kVxFileFormatVersion);
    SetParameterVersion(kVxParameterVersion);
    SetParameterMinorVersion(kVxParameterMinorVersion);
    // The record was written directly through its pointer, so the digest and the oscillator memory
    // have to be set along with it. The cached results stand in for CalcMd5 and
    // InitializeOscCtrlValue.
    SetMd5(InitialDigest());
    std::memcpy(m_aiOscCtrlValue, s_initialOsc.aiCtrl, sizeof(m_aiOscCtrlValue));
    std::memcpy(m_aiOscMod, s_initialOsc.aiMod, sizeof(m_aiOscMod));
}

void CProgram::Clear()
{
    ClearBlock();
    // ClearBlock has just made the live fields equal to this block, so it can be copied without
    // gathering the fields again.
    m_sBackup = InitialBlock();
}

void CProgram::ClearWithoutRestoreData()
{
    ClearBlock();
}

bool CProgram::AssignProgram(CProgram* other)
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // Going through a block gives the copy the same treatment as a paste, with digest and
    // oscillator memory rebuilt. The block holds no versions, so the parameter version is carried
    // over separately.
    tagProgramBlock block;
    other->GetProgramBlock(&block);
    SetProgramBlock(block);
    SetParameterVersion(other->GetParameterVersion());
    return true;
}

bool CProgram::AssignWithoutInfo(CProgram* other)
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    std::memcpy(GetDataPtr(), other->GetDataPtr(), kRecordSize);
    // The name lies in the first eight record bytes and therefore comes along with the record. The
    // separate name copy has to be taken again to agree with it.
    DeriveNameCopy();
    SetParameterVersion(other->GetParameterVersion());
    SetParameterMinorVersion(other->GetParameterMinorVersion());
    CalcMd5();
    InitializeOscCtrlValue();
    return true;
}

bool CProgram::Assign(CVxProgramData* other)
{
    if (!CX8830ProgramData::Assign(other))
        return false;
    DeriveNameCopy();
    return true;
}

bool CProgram::LoadChunk(CHfcInputStream& stream)
{
    const bool result = CX8830ProgramData::LoadChunk(stream);
    // Done whatever the result, so the name copy agrees with the record the call left behind even
    // when it reports failure.
    DeriveNameCopy();
    return result;
}

bool CProgram::ImportChunk(CHfcInputStream& stream)
{
    const bool result = CX8830ProgramData::ImportChunk(stream);
    DeriveNameCopy();
    return result;
}

void CProgram::InitializeOscCtrlValue()
{
    OnInitializeOscCtrlValue();
}

// "Pad" puts three letters and five blanks in the record and "Pad" in the name copy. Null gives
// eight blanks and an empty copy. Trailing blanks in the argument stay in the copy until
// DeriveNameCopy next drops them.
void CProgram::SetProgramName(const char* name)
{
    // Zero-filled, so strlen finds an end after eight characters and the nine-byte copy into
    // m_szName leaves no old letters behind.
    char given[kNameLength + 1] = {};
    if (name != nullptr) {
        for (int32_t i = 0; i < kNameLength && name[i] != '\0'; ++i)
            given[i] = name[i];
    }
    uint8_t* record = GetDataPtr();
    const size_t n = std::strlen(given);
    std::memcpy(record, given, n);
    std::memset(record + n, ' ', kNameLength - n);
    std::memcpy(m_szName, given, sizeof(m_szName));
    CalcMd5();
}

bool CProgram::Restore()
{
    // The backup itself is not consumed, so a program can be restored repeatedly. Versions are not
    // part of the block and stay as they are.
    SetProgramBlock(m_sBackup);
    return true;
}

bool CProgram::IsInitData() const
{
    tagProgramBlock block;
    GetProgramBlock(&block);
    // Every byte counts, including the reserved ones: a program whose priority alone was changed
    // is no longer initial.
    return std::memcmp(&block, &InitialBlock(), sizeof(block)) == 0;
}

void CProgram::GetProgramBlock(tagProgramBlock* block) const
{
    std::memset(block, 0, sizeof(*block));
    // The cast is needed because GetDataPtr is not const; the record is just read here.
    std::memcpy(block->aRecord, const_cast<CProgram*>(this)->GetDataPtr(), kRecordSize);
    std::memcpy(block->szName, m_szName, sizeof(block->szName));
    std::memcpy(block->szProgrammerName, m_szProgrammerName, sizeof(block->szProgrammerName));
    std::memcpy(block->szComment, m_szComment, sizeof(block->szComment));
    block->iReserved1 = m_iReserved1;
    block->iPriority = m_iPriority;
    block->iCategory = m_iCategory;
    std::memcpy(block->aReserved, m_aReserved, sizeof(block->aReserved));
}

void CProgram::SetProgramBlock(const tagProgramBlock& block)
{
    std::memcpy(GetDataPtr(), block.aRecord, kRecordSize);
    // CopyText terminates each text even if the block's field is full, and zeroes what lies behind
    // the first NUL. The name copy comes from the block, not from the record.
    CopyText(m_szName, kNameLength, block.szName);
    CopyText(m_szProgrammerName, kProgrammerNameLength, block.szProgrammerName);
    CopyText(m_szComment, kCommentLength, block.szComment);
    m_iReserved1 = block.iReserved1;
    m_iPriority = block.iPriority;
    m_iCategory = block.iCategory;
    std::memcpy(m_aReserved, block.aReserved, sizeof(m_aReserved));
    // Both calls work from the record, so they must follow the memcpy above.
    CalcMd5();
    InitializeOscCtrlValue();
}

void CProgram::GetProgramBlockBytes(uint8_t* bytes) const
{
    tagProgramBlock block;
    GetProgramBlock(&block);
    std::memcpy(bytes, &block, sizeof(block));
    // The memcpy left these two fields in the machine's byte order. Overwriting them makes the
    // bytes the same on every host: priority 1 becomes 01 00 00 00.
    PlatPutLe32(bytes + offsetof(tagProgramBlock, iPriority), static_cast<uint32_t>(block.iPriority));
    PlatPutLe32(bytes + offsetof(tagProgramBlock, iCategory), static_cast<uint32_t>(block.iCategory));
}

void CProgram::SetProgramBlockBytes(const uint8_t* bytes)
{
    tagProgramBlock block;
    std::memcpy(&block, bytes, sizeof(block));
    block.iPriority = static_cast<int32_t>(PlatGetLe32(bytes + offsetof(tagProgramBlock, iPriority)));
    block.iCategory = static_cast<int32_t>(PlatGetLe32(bytes + offsetof(tagProgramBlock, iCategory)));
    SetProgramBlock(block);
}

void CProgram::UpdateBackup()
{
    GetProgramBlock(&m_sBackup);
}

void CProgram::DeriveNameCopy()
{
    NameCopyOf(GetDataPtr(), m_szName);
}

// Changes record bytes without touching the digest, so a caller working on a live program
// recomputes it afterwards, as ReadProgramChunk does.
void CProgram::SetFixedPatchRouting(uint8_t* record)
{
    record[kPatch6SourceT1] = kPatch6Source;
    record[kPatch6DestT1] = kPatch6Destination;
    record[kPatch6SourceT2] = kPatch6Source;
    record[kPatch6DestT2] = kPatch6Destination;
}

void CProgram::ReadProgramChunk(CHfcInputStream& in, uint64_t limit)
{
    // Throws before anything below runs, so a bad chunk reaches neither the converter nor the
    // backup.
    ReadChunkWithin(in, limit);
    char name[kNameLength];
    std::memcpy(name, GetDataPtr(), sizeof(name));  // as read, for the log

    CProgramParameterConverter converter(this);
    // The array has no terminator; the precision in "%8.8s" keeps the log from reading past its
    // eight characters. Execute returns false for a record already at version 3, and nothing is
    // logged.
    if (converter.Execute() && converter.GetPcmError())
        LogPrintf("\"%8.8s\" PCM convert error.", name);
    // Must follow the converter, which may have replaced the name with asterisks. The digest and
    // oscillator memory come after the routing for the same reason: each step before them can
    // change record bytes.
    DeriveNameCopy();
    SetFixedPatchRouting(GetDataPtr());
    CalcMd5();
    InitializeOscCtrlValue();
    if (m_bKeepBackup)
        UpdateBackup();
}

void CProgram::WriteProgramChunk(CHfcOutputStream& out)
{
    // Record bytes may have been written directly since the last digest, so it is recomputed just
    // before it goes out.
    CalcMd5();
    WriteChunk(out, kVxFileFormatVersion, kVxParameterVersion, kVxParameterMinorVersion);
}

bool CProgram::LoadFromFile(CHfcFile* file, bool /*flag*/)
{
    VxReadFromFile(file, [this](CHfcInputStream& in, uint64_t limit) { ReadProgramChunk(in, limit); });
    return true;
}

bool CProgram::SaveToFile(CHfcFile* file)
{
    // The chunk is completed in memory before the file is written.
    CHfcMemoryOutputStream out(kFileSize + 1, 256);
    WriteProgramChunk(out);
    VxWriteToFile(file, out);
    tagProgramBlock saved;
    GetProgramBlock(&saved);
    // The block is captured by value, so edits made between the save and the callback do not reach
    // the backup. The program is captured by pointer and must still exist when the callback runs.
    file->WhenInPlace([this, saved]() { SetBackup(saved); });
    return true;
}

const char* CProgram::GetCategoryName(int32_t category)
{
    return kCategoryNames[ClampInt(category, 0, kMaxCategory)];
}

// Programs are numbered in banks of sixteen: index 0 is A01, 16 is B01, and 199 is M08, since 199
// is 12 * 16 + 7.
void CProgram::WriteReportLine(CHfcOutputStream& out, int32_t index)
{
    // Columns in the order of the header line.
    FileWriteLineTab(&out, "%c%02d", 'A' + index / 16, index % 16 + 1);
    FileWriteLineTab(&out, "%s", m_szName);
    // The category the list, INFO and the instrument use is the record's;
    // the program's own category field only travels with its files.
    FileWriteLineTab(&out, "%s", GetCategoryName(GetDataPtr()[kX8830CategoryByte]));
    FileWriteLineTab(&out, "%.24s", m_szProgrammerName);
    // A pasted block can bring any priority, so it is clamped before it indexes the table: 9
    // prints as "E", -1 as "Off".
    FileWriteLineTab(&out, "%s", kPriorityNames[ClampInt(m_iPriority, 0, kMaxPriority)]);
    FileWriteLineTab(&out, "%.64s", m_szComment);
    // These three parameters fill the last three columns and must stay in the order of the header
    // that CProgramList::WriteReport writes.
    static const tagVxCommonParamId kColumns[] = {{0, 35, 0}, {7, 1, 0}, {0, 36, 0}};
    for (const tagVxCommonParamId& id : kColumns) {
        // Starts empty, so without an accessor the column is blank but its tab is still written
        // and the later columns stay aligned.
        char text[256] = {};
        if (CVxProgramAccessor* accessor = VxGetProgramAccessor())
            accessor->GetParameterValueString(this, id, text, static_cast<int32_t>(sizeof(text)));
        text[sizeof(text) - 1] = '\0';
        FileWriteLineTab(&out, "%s", text);
    }
    FileWriteLine(&out, "\n");
}

bool CProgram::SaveReport(CHfcFile* file, int32_t index, CGlobal* /*global*/)
{
    CHfcMemoryOutputStream out(1024, 1024);
    WriteReportLine(out, index);
    return FileWriteStream(file, out);
}
