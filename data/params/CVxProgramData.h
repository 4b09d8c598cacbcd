#pragma once
// The program data object: the record (in the subclass) with a programmer
// name, a comment, a priority and a category, and the oscillator-control
// memory: for each timbre, the control values last used with each
// oscillator wave and modulation, so that switching back restores them.

#include <cstdint>

#include "data/params/CVxData.h"
#include "data/params/X8830Record.h"

class CVxProgramData : public CVxData {
public:
    enum {
        kProgrammerNameLength = kVxProgrammerNameSize,
        kCommentLength = kVxCommentSize,
        kNumTimbres = kX8830NumTimbres,
        kNumOscSlots = 15,
    };

    CVxProgramData();
    ~CVxProgramData() override;

    void Initialize() override;
    // A program data object takes only another program data object.
    bool Assign(CEfData* other) override;

    virtual bool ImportChunk(CHfcInputStream& stream);
    virtual bool ExportChunk(CHfcOutputStream& stream);
    virtual int32_t GetExportChunkSize();
    virtual const char* GetExportChunkId();  // "----"
    // Versions, modified flag, texts, priority, category and MD5.
    virtual bool Assign(CVxProgramData* other);
    CVxProgramData& operator=(CVxProgramData& other);
    virtual const char* GetProgramNamePtr();
    virtual const char* GetProgrammerName();
    // Copies up to 24 (64) characters of text, stopping at its end; the rest
    // of the field is NUL. Null gives the empty text.
    virtual void SetProgrammerName(const char* text);
    virtual const char* GetComment();
    virtual void SetComment(const char* text);
    virtual int32_t GetPriority();
    virtual void SetPriority(int32_t priority);
    virtual int32_t GetCategory();
    virtual void SetCategory(int32_t category);

    // Oscillator-control memory; the subclass that holds the record
    // implements them (the base does nothing).
    virtual void OnSetOscCtrlValue(int32_t timbre, int32_t control, int32_t stored);
    virtual void OnStoreOscCtrlValue(int32_t timbre);
    virtual void OnBeforeSetOscWaveType(int32_t timbre, int32_t newWave);
    virtual void OnInitializeOscCtrlValue();

    // The memory slot of (wave 0-7, mod 0-3, control 0-1); -1 for none.
    static int32_t GetOscControlValueTableIndex(int32_t wave, int32_t mod, int32_t control);
    // Remembered values, for tests and inspection; 0 outside the bounds.
    int32_t GetRememberedOscCtrlValue(int32_t timbre, int32_t slot) const;
    int32_t GetRememberedOscMod(int32_t timbre) const;

protected:
    void CopyTexts(const CVxProgramData& other);

    char m_szProgrammerName[kProgrammerNameLength + 1];
    char m_szComment[kCommentLength + 1];
    int32_t m_iPriority = 0;
    int32_t m_iCategory = 0;
    // Per timbre: a wave change in one timbre never touches the other's.
    int32_t m_aiOscCtrlValue[kNumTimbres][kNumOscSlots];
    int32_t m_aiOscMod[kNumTimbres];
};
