/*
 * Keeps an ordered list of banks that it owns, and stores the library as one outer chunk with
 * nested chunks for programs, global data and list settings. Lookups by type return the first
 * match, so a second bank of a type takes no part in reading or writing. Loading fills a separate
 * list and swaps it in at the end; saving builds the whole image in memory before the file is
 * written. GetFileSize and WriteLibrary must stay in step, because the size goes into the outer
 * header before the contents are written.
 */
#include "data/model/CBankList.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/hfc/HfcUtility.h"

namespace {

const int32_t kDefaultListInfo[CBankList::kNumListInformation] = {0, 0, 1, 127};

}  // namespace

CBankList::CBankList()
{
    ClearListInformation();
}

CBankList::~CBankList()
{
    Clear();
}

void CBankList::Clear()
{
    // The vector holds raw pointers, so the banks must be deleted before it is emptied. Pointers
    // handed out by GetBank or AddBank are dead afterwards. The file reference and the modified
    // flag keep their values.
    for (CBank* bank : m_apBanks)
        delete bank;
    m_apBanks.clear();
    m_apBanks.shrink_to_fit();
    ClearListInformation();
    m_sFileName = juce::String();
}

void CBankList::ClearListInformation()
{
    for (int32_t i = 0; i < kNumListInformation; ++i)
        m_aiListInfo[i] = kDefaultListInfo[i];
}

CBank* CBankList::GetBankAt(int32_t index) const
{
    if (index < 0 || index >= GetBankCount())
        return nullptr;
    return m_apBanks[static_cast<size_t>(index)];
}

CBank* CBankList::GetBank(int32_t type) const
{
    if (type > CBank::kTypeGlobal)
        return nullptr;
    // A type may occur more than once, and the order in the list decides which bank is found. Type
    // 0 finds the first empty bank; a negative type matches none.
    for (CBank* bank : m_apBanks) {
        if (bank->GetType() == type)
            return bank;
    }
    return nullptr;
}

CProgramList* CBankList::GetProgramList() const
{
    CBank* bank = GetBank(CBank::kTypeProgram);
    return bank != nullptr ? bank->GetProgramList() : nullptr;
}

CGlobal* CBankList::GetGlobal() const
{
    CBank* bank = GetBank(CBank::kTypeGlobal);
    return bank != nullptr ? bank->GetGlobal() : nullptr;
}

CBank* CBankList::AddBank(int32_t type)
{
    if (type > CBank::kTypeGlobal)
        return nullptr;
    try {
        // The unique_ptr holds the bank until the list has taken the pointer. If push_back runs
        // out of memory, the bank is freed and the list is unchanged; release comes last so that
        // there is never a second owner.
        std::unique_ptr<CBank> bank(new CBank());
        if (type != CBank::kTypeNone)
            bank->ChangeBankType(type);
        m_apBanks.push_back(bank.get());
        return bank.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CBank* CBankList::InsertBank(int32_t index, int32_t type)
{
    if (type > CBank::kTypeGlobal || index < 0)
        return nullptr;
    // An index at or past the end appends, so an index that is too large is no error, while a
    // negative one returns null.
    if (index >= GetBankCount())
        return AddBank(type);
    try {
        std::unique_ptr<CBank> bank(new CBank());
        if (type != CBank::kTypeNone)
            bank->ChangeBankType(type);
        m_apBanks.insert(m_apBanks.begin() + index, bank.get());
        return bank.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CBankList::DeleteBank(int32_t index)
{
    if (index < 0 || index >= GetBankCount())
        return false;
    delete m_apBanks[static_cast<size_t>(index)];
    m_apBanks.erase(m_apBanks.begin() + index);
    if (m_apBanks.empty())
        m_apBanks.shrink_to_fit();
    return true;
}

bool CBankList::MoveBank(int32_t a, int32_t b)
{
    const int32_t count = GetBankCount();
    if (a < 0 || a >= count || b < 0 || b >= count)
        return false;
    CBank* moved = m_apBanks[static_cast<size_t>(b)];
    // The bank ends up at index a in both directions. With A B C D, moving 2 to 0 gives C A B D,
    // and moving 0 to 2 gives B C A D. The last index stays valid after the erase, since it is
    // then the end position.
    m_apBanks.erase(m_apBanks.begin() + b);
    m_apBanks.insert(m_apBanks.begin() + a, moved);
    return true;
}

bool CBankList::Assign(CBankList* other)
{
    if (other == nullptr)
        return false;
    // Needed before Clear, which would otherwise destroy the banks about to be copied.
    if (other == this)
        return true;
    Clear();
    for (CBank* source : other->m_apBanks) {
        // Starts as an empty bank; its own Assign then takes the type, name and data of the
        // source. Order and duplicates of the other list are kept.
        CBank* bank = AddBank(CBank::kTypeNone);
        if (bank != nullptr)
            bank->Assign(source);
    }
    for (int32_t i = 0; i < kNumListInformation; ++i)
        m_aiListInfo[i] = other->m_aiListInfo[i];
    m_sFileReference = other->m_sFileReference;
    m_sFileName = other->m_sFileName;
    return true;
}

bool CBankList::Copy(CBankList* other)
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    const int32_t types[] = {CBank::kTypeProgram, CBank::kTypeGlobal};
    // Unlike Assign, this keeps the existing bank objects, so pointers to them stay valid. Types
    // missing here are added first, so that the next loop finds a partner; a bank that other lacks
    // is left as it is.
    for (int32_t type : types) {
        if (other->GetBank(type) != nullptr && GetBank(type) == nullptr)
            AddBank(type);
    }
    for (int32_t type : types) {
        CBank* mine = GetBank(type);
        CBank* theirs = other->GetBank(type);
        if (mine != nullptr && theirs != nullptr && !mine->Copy(theirs))
            HfcDebugPrintf("Failed to copy bank of type %d.", static_cast<int>(type));
    }
    for (int32_t i = 0; i < kNumListInformation; ++i)
        m_aiListInfo[i] = other->m_aiListInfo[i];
    m_sFileReference = other->m_sFileReference;
    m_sFileName = other->m_sFileName;
    return true;
}

juce::String CBankList::GetFileName() const
{
    juce::String name = m_sFileName.isNotEmpty() ? m_sFileName : juce::String("Untitled");
    // Shortens only the returned text. The stored name stays whole, so the result is for display
    // and may not name the file.
    if (name.length() > kMaxDisplayName)
        name = name.substring(0, kCutDisplayName) + "...";
    return name;
}

int32_t CBankList::GetFileSize() const
{
    // The settings chunk is always counted, as WriteLibrary always writes it. Program and global
    // chunks count once at most, however many banks of the type exist.
    int32_t size = kVxChunkHeaderSize + kVxLibrarySettingsChunkSize;
    if (GetBank(CBank::kTypeProgram) != nullptr)
        size += kVxProgramSetChunkSize;
    if (GetBank(CBank::kTypeGlobal) != nullptr)
        size += kVxGlobalChunkSize;
    return size;
}

void CBankList::ReadLibrarySettings(CHfcInputStream& in, uint64_t limit)
{
    static const tagVxChunkRule rule = {kVxLibrarySettingsChunkId, kNumListInformation * 4};
    const tagVxChunkHeader header = VxReadChunkHeader(in, limit, rule);
    const uint64_t end = header.End();
    // The values are collected locally and stored only after the last read and the seek, so an
    // exception on the way leaves the old settings whole.
    int32_t values[kNumListInformation];
    for (int32_t& value : values)
        value = VxReadInt32(in, end);
    // Moves past what follows the values, such as the fill bytes that WriteLibrarySettings adds,
    // so that the next chunk is found at its start.
    VxSeek(in, end, limit);
    for (int32_t i = 0; i < kNumListInformation; ++i)
        m_aiListInfo[i] = values[i];
}

bool CBankList::ReadLibrarySettings(CHfcInputStream& in)
{
    ReadLibrarySettings(in, in.GetTotalLength());
    return true;
}

bool CBankList::WriteLibrarySettings(CHfcOutputStream& out)
{
    VxWriteChunkHeader(out, kVxLibrarySettingsChunkId, kVxLibrarySettingsDataSize, kVxFileFormatVersion,
                       kVxParameterVersion, kVxParameterMinorVersion, 1, kVxLibrarySettingsDataSize);
    for (int32_t value : m_aiListInfo)
        VxWriteInt32(out, value);
    // Pads the data to the fixed size announced in the header and counted by GetFileSize.
    VxWriteFill(out, 0xFF, kVxLibrarySettingsDataSize - kNumListInformation * 4);
    return true;
}

void CBankList::ReadLibrary(CHfcInputStream& in, uint64_t limit)
{
    static const tagVxChunkRule rule = {kVxLibraryChunkId, 0};
    const tagVxChunkHeader header = VxReadChunkHeader(in, limit, rule);
    const uint64_t end = header.End();
    // Every chunk takes at least the bytes that give its size.
    if (header.iCount > 0 && static_cast<uint64_t>(header.iCount) > (end - header.DataStart()) / kVxChunkSizeFieldsEnd)
        throw CVxFileException(CVxFileException::kDataSize);

    // A bad header has thrown by now, with the list untouched. From here on a failure leaves it
    // partly filled, which is why LoadFromFile reads into a separate list. Clear also restores the
    // default settings for a library without a settings chunk.
    Clear();
    AddBank(CBank::kTypeProgram);
    AddBank(CBank::kTypeGlobal);
    if (CGlobal* global = GetGlobal())
        global->Clear();

    for (int32_t i = 0; i < header.iCount; ++i) {
        char id[kVxChunkIdSize + 1];
        // The id must stay unread in the stream, because the chunk readers below start with the
        // header again. Chunks are chosen by id, so their order is free, and unknown ones are
        // skipped.
        VxPeekChunkId(in, end, id);
        CProgramList* programs = GetProgramList();
        CGlobal* global = GetGlobal();
        if (programs != nullptr && std::memcmp(id, kVxProgramSetChunkId, kVxChunkIdSize) == 0)
            programs->ReadProgramSetChunk(in, end);
        else if (global != nullptr && std::memcmp(id, kVxGlobalChunkId, kVxChunkIdSize) == 0)
            global->ReadGlobalChunk(in, end);
        else if (std::memcmp(id, kVxLibrarySettingsChunkId, kVxChunkIdSize) == 0)
            ReadLibrarySettings(in, end);
        else
            VxSkipChunk(in, end);
    }
}

void CBankList::WriteLibrary(CHfcOutputStream& out)
{
    const int32_t size = GetFileSize();
    // The size field excludes the outer header itself, hence the subtraction.
    VxWriteChunkHeader(out, kVxLibraryChunkId, size - kVxChunkHeaderSize, kVxFileFormatVersion, kVxParameterVersion,
                       kVxParameterMinorVersion, kVxLibraryChunkCount, 0);
    if (CProgramList* programs = GetProgramList())
        programs->WriteProgramSetChunk(out);
    if (CGlobal* global = GetGlobal())
        global->WriteGlobalChunk(out);
    WriteLibrarySettings(out);
}

void CBankList::UpdateBackups()
{
    if (CProgramList* programs = GetProgramList())
        programs->UpdateBackups();
}

void CBankList::SwapContent(CBankList& other)
{
    // Exchanges banks and settings only; file name, file reference and modified flag stay with
    // their lists.
    std::swap(m_apBanks, other.m_apBanks);
    for (int32_t i = 0; i < kNumListInformation; ++i)
        std::swap(m_aiListInfo[i], other.m_aiListInfo[i]);
}

bool CBankList::LoadFromFile(CHfcFile* file)
{
    std::unique_ptr<CBankList> loaded(new CBankList());
    // Reading can throw, and then this library still has its old contents.
    VxReadFromFile(file, [&loaded](CHfcInputStream& in, uint64_t limit) { loaded->ReadLibrary(in, limit); });
    // The old banks move into the temporary list and are deleted with it on return, so bank
    // pointers fetched before a load must be fetched again.
    SwapContent(*loaded);
    m_sFileName = juce::String();
    m_bModified = false;
    return true;
}

bool CBankList::SaveToFile(CHfcFile* file)
{
    CHfcMemoryOutputStream out(GetFileSize() + 1, 4096);
    // The image is finished before the file is touched, so an exception while building it does not
    // reach the file.
    WriteLibrary(out);
    VxWriteToFile(file, out);
    if (CProgramList* programs = GetProgramList()) {
        // Looked up again when the file is in place: the program bank is
        // this library's, whatever became of the list meanwhile.
        file->WhenInPlace([this, saved = programs->GetProgramBlocks()]() {
            if (CProgramList* now = GetProgramList())
                now->SetBackups(saved);
        });
    }
    if (CGlobal* global = GetGlobal()) {
        // Copies the bytes as they were saved, and the callback holds that copy. Edits made before
        // it runs therefore do not enter the backup. The callback also holds this, so the list
        // must still exist when it runs.
        std::array<uint8_t, CGlobal::kDataSize> saved{};
        std::memcpy(saved.data(), global->GetDataPtr(), saved.size());
        file->WhenInPlace([this, saved]() {
            if (CGlobal* now = GetGlobal())
                now->SetBackup(saved.data());
        });
    }
    return true;
}
