/*
 * Stores a drag's entries in a vector and hands them, with an optional picture, to the platform to
 * run as an outgoing drag. Create has to come before filling, because it empties the entries, and
 * TrackDrag refuses a payload that was not created. Data entries keep the caller's pointer, so
 * each buffer must stay valid until the last read or the end of TrackDrag. The getters without an
 * entry number read entry 0, and the lookups share the range check in GetEntry.
 */
#include "framework/hfc/CHfcDragFlavor.h"

#include <cstring>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcUiLock.h"
#include "framework/hfc/HfcUtility.h"
#include "platform/qt/PlatDrag.h"
#include "platform/qt/PlatInput.h"

// TrackDrag passes kFileType on unchanged as the platform's type, so files would no longer be
// recognised if the two constants differed.
static_assert(CHfcDragFlavor::kFileType == kPlatDragFileType, "one file type for the framework and the platform");

CHfcDragFlavor::CHfcDragFlavor() : m_pImage(nullptr), m_uFlags(0), m_bCreated(false) {}

CHfcDragFlavor::~CHfcDragFlavor()
{
    Destroy();
}

bool CHfcDragFlavor::Create(int width, int height)
{
    if (m_bCreated)
        return false;
    m_asEntries.clear();
    // The received flag is cleared here, so SetReceived(true) has to follow Create, as it does in
    // MacBuildFlavor.
    m_uFlags &= ~1u;
    m_pImage = new CHfcOffscreenContext(width, height);
    m_bCreated = true;
    return true;
}

void CHfcDragFlavor::Destroy()
{
    if (!m_bCreated)
        return;
    m_asEntries.clear();
    delete m_pImage;
    m_pImage = nullptr;
    m_bCreated = false;
}

void CHfcDragFlavor::SetReceived(bool received)
{
    if (received)
        m_uFlags |= 1u;
    else
        m_uFlags &= ~1u;
}

bool CHfcDragFlavor::AddData(unsigned int type, void* data, int size, int index)
{
    // Null data is accepted with size 0, which gives an entry that carries a type and no bytes.
    if (size < 0 || (data == nullptr && size != 0))
        return false;
    tagFlavorData entry;
    entry.uType = type;
    entry.pData = data;
    entry.iSize = size;
    // With two entries stored, -1 gives index 2. Passing the same explicit index twice puts both
    // entries under one drag item.
    entry.iIndex = index == -1 ? static_cast<int32_t>(m_asEntries.size()) : index;
    m_asEntries.push_back(std::move(entry));
    return true;
}

bool CHfcDragFlavor::SetData(unsigned int type, void* data, int size, int index)
{
    // Clearing comes before the check in AddData, so a rejected call leaves no entries at all.
    ClearData();
    return AddData(type, data, size, index == -1 ? 0 : index);
}

void CHfcDragFlavor::ClearData()
{
    m_asEntries.clear();
}

bool CHfcDragFlavor::AddMacFSRef(const char* path, int index)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    tagFlavorData entry;
    entry.uType = kFileType;
    entry.iIndex = index == -1 ? static_cast<int32_t>(m_asEntries.size()) : index;
    entry.sFileRef = path;
    m_asEntries.push_back(std::move(entry));
    return true;
}

bool CHfcDragFlavor::GetMacFSRef(int i, std::string* path) const
{
    const tagFlavorData* entry = GetEntry(i);
    // The empty-path test catches an entry given kFileType through AddData, which does not fill
    // sFileRef.
    if (entry == nullptr || entry->uType != kFileType || entry->sFileRef.empty())
        return false;
    if (path != nullptr)
        *path = entry->sFileRef;
    return true;
}

const CHfcDragFlavor::tagFlavorData* CHfcDragFlavor::GetEntry(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_asEntries.size()))
        return nullptr;
    // The pointer leads into the vector, so adding or clearing entries can leave it dangling.
    return &m_asEntries[static_cast<size_t>(i)];
}

bool CHfcDragFlavor::GetData(void* buffer, int size) const
{
    return GetData(0, buffer, size);
}

bool CHfcDragFlavor::GetData(int i, void* buffer, int size) const
{
    const tagFlavorData* entry = GetEntry(i);
    // The size asked for is checked against the entry before anything is
    // read: a dropped entry may be shorter than the caller expects.
    if (entry == nullptr || buffer == nullptr || size < 0 || size > entry->iSize)
        return false;
    // A request for 0 bytes succeeds on an existing entry without touching pData, which may be
    // null there.
    if (size != 0) {
        if (entry->pData == nullptr)
            return false;
        std::memcpy(buffer, entry->pData, static_cast<size_t>(size));
    }
    return true;
}

int CHfcDragFlavor::GetDataSize() const
{
    return GetDataSize(0);
}

int CHfcDragFlavor::GetDataSize(int i) const
{
    const tagFlavorData* entry = GetEntry(i);
    // 0 stands for a missing entry as well as an empty one; GetEntry tells them apart.
    return entry != nullptr ? entry->iSize : 0;
}

unsigned int CHfcDragFlavor::GetType() const
{
    return GetType(0);
}

unsigned int CHfcDragFlavor::GetType(int i) const
{
    const tagFlavorData* entry = GetEntry(i);
    return entry != nullptr ? entry->uType : 0;
}

int CHfcDragFlavor::GetIndex() const
{
    return GetIndex(0);
}

int CHfcDragFlavor::GetIndex(int i) const
{
    const tagFlavorData* entry = GetEntry(i);
    return entry != nullptr ? entry->iIndex : 0;
}

int CHfcDragFlavor::TrackDrag(int imageX, int imageY)
{
    CHfcUiLock lock;
    if (IsReceived() || !m_bCreated || m_asEntries.empty())
        return 0;
    std::vector<PlatDragOutEntry> entries;
    entries.reserve(m_asEntries.size());
    for (const tagFlavorData& e : m_asEntries) {
        PlatDragOutEntry out;
        out.type = e.uType;
        out.item = e.iIndex;
        out.data = e.pData;
        out.size = e.iSize;
        out.path = e.sFileRef;
        entries.push_back(std::move(out));
    }
    PlatDragImage image;
    const PlatDragImage* imagePtr = nullptr;
    // Without a usable bitmap imagePtr stays null and the drag runs with the entries alone.
    if (m_pImage != nullptr && m_pImage->GetBmp() != nullptr && !m_pImage->GetBmp()->IsEmpty()) {
        CHfcBmp* bmp = m_pImage->GetBmp();
        image.pixels = bmp->Pixels();
        image.width = bmp->GetWidth();
        image.height = bmp->GetHeight();
        image.rowBytes = bmp->GetRowBytes();
        image.offsetX = imageX;
        image.offsetY = imageY;
        imagePtr = &image;
    }
    uint32_t actions = 0;
    const PlatDragStatus status = PlatDragRun(entries, imagePtr, &actions);
    // Both failures return 0, the same as a drag that ended without an effect; only the debug text
    // tells them apart.
    if (status == PlatDragStatus::NoDrag) {
        HfcDebugPrintf("Failed to NewDrag()");
        return 0;
    }
    if (status == PlatDragStatus::BadEntry) {
        HfcDebugPrintf("Failed to AddDragItemFlavor()");
        return 0;
    }
    const int effect = PlatDropActionsToEffect(actions);
    PlatSetThemeCursor(0);
    return effect;
}
