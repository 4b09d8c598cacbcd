// One drag's payload: typed data entries, file entries and a drag image. An
// outgoing drag is built by the caller and run with TrackDrag; an incoming
// one is built by the window from the platform's drag and handed to the
// drag listeners, which read it during the call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CHfcOffscreenContext;

class CHfcDragFlavor {
public:
    // The type of a file entry.
    static constexpr uint32_t kFileType = 0x46494C45;  // 'FILE'

    struct tagFlavorData {
        uint32_t uType = 0;     // flavour id, or kFileType
        void* pData = nullptr;  // the caller's, neither copied nor owned; null for files
        int32_t iSize = 0;      // bytes of data; 0 for files
        int32_t iIndex = 0;     // the drag item the entry belongs to
        std::string sFileRef;   // the file's path (file entries only)
    };

    CHfcDragFlavor();
    CHfcDragFlavor(const CHfcDragFlavor&) = delete;
    CHfcDragFlavor& operator=(const CHfcDragFlavor&) = delete;
    virtual ~CHfcDragFlavor();

    // False when already created; clears the entries and the received flag
    // and makes the drag image of that size.
    bool Create(int width, int height);
    // When created: clears the entries and deletes the image.
    void Destroy();
    bool IsCreated() const { return m_bCreated; }

    // Appends an entry; index -1 stands for the number of entries so far.
    // False for a negative size or missing data.
    bool AddData(unsigned int type, void* data, int size, int index);
    // Clears the entries and adds one (index -1 becomes 0).
    bool SetData(unsigned int type, void* data, int size, int index);
    void ClearData();
    // A file entry holding a copy of the path (index -1 as for AddData).
    bool AddMacFSRef(const char* path, int index);
    bool GetMacFSRef(int i, std::string* path) const;

    // Copies `size` bytes of the first entry's (or entry i's) data; false
    // when the entry does not exist, is a file or holds fewer bytes.
    bool GetData(void* buffer, int size) const;
    bool GetData(int i, void* buffer, int size) const;
    int GetDataSize() const;
    int GetDataSize(int i) const;
    unsigned int GetType() const;
    unsigned int GetType(int i) const;
    int GetIndex() const;
    int GetIndex(int i) const;
    int GetCount() const { return static_cast<int>(m_asEntries.size()); }
    const tagFlavorData* GetEntry(int i) const;

    // Runs the drag (image offset from the mouse point) until it ends and
    // returns the effect: 0 none, 1 move, 2 copy, 3 alias. 0 without a drag
    // for a received flavour, one not created or one without entries. A
    // target gets the drop only where its last tracking call chose an effect
    // other than 0. The button-up that ended the drag reaches the mouse
    // capture holder after this returns; without a capture none comes.
    int TrackDrag(int imageX, int imageY);

    CHfcOffscreenContext* GetDragImage() const { return m_pImage; }
    bool IsReceived() const { return (m_uFlags & 1u) != 0; }
    // Set by the window on a flavour built from an incoming drag.
    void SetReceived(bool received);

private:
    CHfcOffscreenContext* m_pImage;
    uint32_t m_uFlags;
    std::vector<tagFlavorData> m_asEntries;
    bool m_bCreated;
};
