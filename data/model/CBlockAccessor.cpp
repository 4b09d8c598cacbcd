/*
 * Copies typed pieces of a library into blocks that describe themselves, and writes such blocks
 * back. GetBlockData puts a header in front of the bytes it gathers from a program record or the
 * global data. SetBlockData checks the block's header and size before it touches the library, then
 * copies the bytes to the program and timbre its caller names. The static lookups between block
 * types and clipboard identifiers go through s_pInstance, so they find something only while the
 * first accessor made is alive. The block type is the row number in both the name table and the
 * size table.
 */
#include "data/model/CBlockAccessor.h"

#include <cstring>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "framework/hfc/CHfcClipboard.h"

// The names under which the types are registered: blanks up to 15
// characters and a NUL; the ribbon's name ends in a tab instead.
const char CBlockAccessor::m_asClipboardTypes[kNumBlockTypes][kTypeNameSize] = {
    "X48200Null     ", "X48200ProgSet  ", "X48200Program  ", "X48200Timbre   ", "X48200Mfx      ",
    "X48200MfxSet   ", "X48200Vocoder  ", "X48200Arp      ", "X48200Global   ", "X48200Ribbon\t",
};

namespace {

// The accessor that the static lookups use. It is not owned here: the constructor sets it and the
// destructor clears it.
CBlockAccessor* s_pInstance = nullptr;

// The arpeggiator block's data begins with the tempo and the switches.
constexpr int32_t kArpHeadSize = kX8830ArpBase - kX8830ArpTempoByte;
// The long-ribbon filter intensity, in the timbre block, common to both
// timbres.
constexpr int32_t kFilterIntensity = kX8830TimbreRibbonFilterIntensity;

// Timbre blocks lie one after the other, so timbre 1 starts kX8830TimbreSize bytes after timbre 0.
// The number is not checked here; callers must have it below kNumTimbres.
uint8_t* TimbreBlock(uint8_t* record, uint32_t timbre)
{
    return record + kX8830TimbreBase + kX8830TimbreSize * timbre;
}

// True for types 2 to 7 and 9. The program set covers all programs and the global data belongs to
// none, so their program number is ignored.
bool CarriesProgram(uint32_t type)
{
    return (type >= CBlockData::kTypeProgram && type <= CBlockData::kTypeArpeggiator) ||
           type == CBlockData::kTypeRibbon;
}

// For a master effect the timbre number is the effect number. The set of both effects needs none.
bool CarriesTimbre(uint32_t type)
{
    return type == CBlockData::kTypeTimbre || type == CBlockData::kTypeMfx || type == CBlockData::kTypeRibbon;
}

}  // namespace

CBlockAccessor::CBlockAccessor(RegisterTypeFunction registerType)
{
    for (int32_t type = 0; type < kNumBlockTypes; ++type)
        m_aiClipboardTypes[type] = registerType != nullptr ? registerType(m_asClipboardTypes[type])
                                                           : CHfcClipboard::RegisterType(m_asClipboardTypes[type]);
    // The first accessor wins. A later one registers its names too, but the static lookups do not
    // consult it.
    if (s_pInstance == nullptr)
        s_pInstance = this;
}

CBlockAccessor::~CBlockAccessor()
{
    // Only the accessor in use clears the pointer; destroying a later one leaves the first in
    // place.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

uint32_t CBlockAccessor::GetClipboardType(uint32_t type)
{
    if (type >= kNumBlockTypes || s_pInstance == nullptr)
        return 0;
    return s_pInstance->m_aiClipboardTypes[type];
}

int32_t CBlockAccessor::GetBlockTypeOfClipboardType(uint32_t clipboardType)
{
    // 0 is what GetClipboardType returns for no type, so it must not match a row whose
    // registration gave 0.
    if (s_pInstance == nullptr || clipboardType == 0)
        return -1;
    for (int32_t type = 0; type < kNumBlockTypes; ++type)
        if (s_pInstance->m_aiClipboardTypes[type] == clipboardType)
            return type;
    return -1;
}

const char* CBlockAccessor::GetClipboardTypeName(uint32_t type)
{
    return type < kNumBlockTypes ? m_asClipboardTypes[type] : nullptr;
}

int32_t CBlockAccessor::GetBlockDataSizeOfType(uint32_t type)
{
    // In the order of CBlockData's type numbers; a new type needs its row here and in
    // m_asClipboardTypes at the same place.
    static const int32_t kSizes[kNumBlockTypes] = {
        0,           kProgramSetSize, kProgramItemSize, kTimbreSize, kMfxSize,
        kMfxSetSize, kVocoderSize,    kArpeggiatorSize, kGlobalSize, kRibbonSize,
    };
    return type < kNumBlockTypes ? kSizes[type] : -1;
}

CBlockAccessor* GetBlockAccessor()
{
    return s_pInstance;
}

bool CBlockAccessor::IsBlockType(const CBlockData& block, uint32_t type)
{
    return type < kNumBlockTypes && block.GetBlockType() == type;
}

bool CBlockAccessor::IsValidBlockHeader(const CBlockData& block)
{
    // Needed before the type is read: a block that is too short reads as type 0, which would
    // otherwise pass as a valid null block.
    if (!block.HasHeader())
        return false;
    const uint32_t type = block.GetBlockType();
    if (type >= kNumBlockTypes)
        return false;
    if (CarriesProgram(type) && block.GetBlockProgramNumber() >= kNumPrograms)
        return false;
    if (CarriesTimbre(type) && block.GetBlockTimbreNumber() >= kNumTimbres)
        return false;
    return true;
}

CBlockData CBlockAccessor::GetBlockData(CBankList* library, uint32_t type, uint32_t program, uint32_t timbre,
                                        uint32_t index)
{
    CBlockData block;
    if (type >= kNumBlockTypes)
        return block;
    if (!block.InitAndSetupHeader(m_asClipboardTypes[type], type, program, timbre, index))
        return CBlockData();
    // The header is already in the block, so a request that cannot be met still tells its type and
    // the numbers asked for.
    if (type == CBlockData::kTypeNull || library == nullptr || (CarriesProgram(type) && program >= kNumPrograms) ||
        (CarriesTimbre(type) && timbre >= kNumTimbres))
        return block;

    // Handled before the program list is fetched, so global data can be cut from a library that
    // has no program bank.
    if (type == CBlockData::kTypeGlobal) {
        if (CGlobal* global = library->GetGlobal())
            block.Append(global->GetDataPtr(), kGlobalSize);
        return block;
    }
    CProgramList* programs = library->GetProgramList();
    if (programs == nullptr)
        return block;
    if (type == CBlockData::kTypeProgramSet) {
        // Room for all items is made first because they are written straight into the block. The
        // data pointer is taken afterwards, since growing may move the memory. Program 3, for
        // example, lands at 3 * kProgramItemSize behind the header.
        if (!block.EnsureSize(CBlockData::kHeaderSize + kProgramSetSize, false))
            return block;
        uint8_t* data = block.GetBlockDataPtr();
        for (int32_t i = 0; i < kNumPrograms; ++i)
            (*programs)[i].GetProgramBlockBytes(data + i * kProgramItemSize);
        return block;
    }
    CProgram& source = (*programs)[static_cast<int32_t>(program)];
    uint8_t* record = source.GetDataPtr();
    switch (type) {
    case CBlockData::kTypeProgram: {
        uint8_t item[kProgramItemSize];
        source.GetProgramBlockBytes(item);
        block.Append(item, kProgramItemSize);
        break;
    }
    case CBlockData::kTypeTimbre: block.Append(TimbreBlock(record, timbre), kTimbreSize); break;
    case CBlockData::kTypeMfx: block.Append(record + kX8830MfxBase + kMfxSize * timbre, kMfxSize); break;
    case CBlockData::kTypeMfxSet: block.Append(record + kX8830MfxBase, kMfxSetSize); break;
    case CBlockData::kTypeVocoder: block.Append(record + kX8830VocoderBase, kVocoderSize); break;
    // Joins three separate places of the record: the head, the arpeggiator block and bits 4 and 5
    // of the voice byte, moved down to a byte of their own. A voice byte of 0x6B gives 6 after the
    // shift and 2 after the mask.
    case CBlockData::kTypeArpeggiator: {
        uint8_t arp[kArpeggiatorSize];
        std::memcpy(arp, record + kX8830ArpTempoByte, kArpHeadSize);
        std::memcpy(arp + kArpHeadSize, record + kX8830ArpBase, kX8830ArpSize);
        arp[kArpHeadSize + kX8830ArpSize] =
            static_cast<uint8_t>((record[kX8830VoiceByte] >> 4) & 3);  // "Arpeggiator Timbre Assign"
        block.Append(arp, kArpeggiatorSize);
        break;
    }
    case CBlockData::kTypeRibbon: {
        uint8_t ribbon[kRibbonSize];
        std::memcpy(ribbon, record + kX8830RibbonBase, kX8830RibbonSize);
        ribbon[kX8830RibbonSize] = TimbreBlock(record, timbre)[kFilterIntensity];
        block.Append(ribbon, kRibbonSize);
        break;
    }
    default: break;
    }
    return block;
}

bool CBlockAccessor::SetBlockData(CBankList* library, CBlockData& block, uint32_t type, uint32_t program,
                                  uint32_t timbre, uint32_t /*index*/)
{
    // This bounds the numbers in the block's own header, which tell where it was cut. The program
    // and timbre parameters tell where it goes and are checked further down, so a block cut from
    // program 5 can be pasted into program 12.
    if (library == nullptr || type == CBlockData::kTypeNull || type >= kNumBlockTypes || block.GetBlockType() != type ||
        !IsValidBlockHeader(block))
        return false;
    // The copies below have fixed lengths, so a shorter block would be read past its end.
    if (block.GetBlockDataSize() != GetBlockDataSizeOfType(type))
        return false;
    const uint8_t* data = block.GetBlockDataPtr();

    if (type == CBlockData::kTypeGlobal) {
        CGlobal* global = library->GetGlobal();
        if (global == nullptr)
            return false;
        std::memcpy(global->GetDataPtr(), data, kGlobalSize);
        return true;
    }
    CProgramList* programs = library->GetProgramList();
    if (programs == nullptr)
        return false;
    if (type == CBlockData::kTypeProgramSet) {
        // Each item takes its program whole, oscillator-control memory included.
        for (int32_t i = 0; i < kNumPrograms; ++i)
            (*programs)[i].SetProgramBlockBytes(data + i * kProgramItemSize);
        return true;
    }
    if (program >= kNumPrograms)
        return false;
    if ((type == CBlockData::kTypeTimbre || type == CBlockData::kTypeMfx) && timbre >= kNumTimbres)
        return false;
    CProgram& target = (*programs)[static_cast<int32_t>(program)];
    uint8_t* record = target.GetDataPtr();
    switch (type) {
    case CBlockData::kTypeProgram: target.SetProgramBlockBytes(data); break;
    case CBlockData::kTypeTimbre: {
        // The long-ribbon filter intensity belongs to the program, not to
        // the timbre: it stays, in both timbres.
        const uint8_t intensity = TimbreBlock(record, timbre)[kFilterIntensity];
        // This copy overwrites the intensity, which is why it was read beforehand. Writing it back
        // to both timbres also keeps the two copies equal.
        std::memcpy(TimbreBlock(record, timbre), data, kTimbreSize);
        TimbreBlock(record, 0)[kFilterIntensity] = intensity;
        TimbreBlock(record, 1)[kFilterIntensity] = intensity;
        // Comes after the copy so that the rebuild works from the pasted oscillator data.
        target.InitializeOscCtrlValue();
        break;
    }
    case CBlockData::kTypeMfx: std::memcpy(record + kX8830MfxBase + kMfxSize * timbre, data, kMfxSize); break;
    case CBlockData::kTypeMfxSet: std::memcpy(record + kX8830MfxBase, data, kMfxSetSize); break;
    case CBlockData::kTypeVocoder: std::memcpy(record + kX8830VocoderBase, data, kVocoderSize); break;
    case CBlockData::kTypeArpeggiator:
        // Subtracting kX8830ArpTempoByte turns a record offset into an offset in the block, whose
        // data starts at that byte.
        record[kX8830ArpCommonBase] = data[kX8830ArpCommonBase - kX8830ArpTempoByte];
        std::memcpy(record + kX8830ArpBase, data + kArpHeadSize, kX8830ArpSize);
        // Replaces bits 4 and 5 only. With a voice byte of 0xC5 and an assignment of 2 the result
        // is 0xE5.
        record[kX8830VoiceByte] =
            static_cast<uint8_t>((record[kX8830VoiceByte] & ~0x30) | ((data[kArpHeadSize + kX8830ArpSize] & 3) << 4));
        break;
    case CBlockData::kTypeRibbon:
        // The last byte of the block goes to both timbres, whichever timbre the caller named.
        std::memcpy(record + kX8830RibbonBase, data, kX8830RibbonSize);
        TimbreBlock(record, 0)[kFilterIntensity] = data[kX8830RibbonSize];
        TimbreBlock(record, 1)[kFilterIntensity] = data[kX8830RibbonSize];
        break;
    default: return false;
    }
    return true;
}
