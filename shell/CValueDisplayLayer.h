#pragma once
// The value overlay: a transparent page laid over an editing page (its
// target) that prints, next to each control whose binding asks for it, the
// value text of the control's parameter in a small label, white LCD
// characters on a dark translucent box. The window shows or hides it by the
// setting ShowValueLayer. It has no periodic work: it draws when it is
// created and on the window messages for its program (7 and 14, 13 to mark
// labels, 19 to follow the previous and next commands), and then only the
// labels whose text changed.
//
// The entries follow the target's controls by index: the target must not
// gain or lose controls while the overlay exists.
//
// Threads: main thread only. "ValueLayerSemaphore" serialises the updates
// and "Semaphore" is held around the drawing, as by the periodic redraws.

#include <cstdint>
#include <vector>

#include "framework/hfc/HfcRect.h"
#include "shell/CBaseLayer.h"

class CValueDisplayLayer : public CBaseLayer {
public:
    enum : int32_t {
        kTextSize = 32,  // 31 characters and the terminator
        kCharWidth = 6,  // the "LcdCharWhite" cells
        kCharHeight = 9,
        kLabelHeight = 11,
        kTextInset = 2,
    };
    static constexpr uint32_t kBoxColour = 0xCC000066u;
    static constexpr uint32_t kFrameColour = 0xFFFFFFFFu;

    // One label per control of the target, in the target's control order.
    struct tagEntry {
        bool bDirty;
        int32_t iReserved;
        char szText[kTextSize];
        tagHfcRect sRect;  // where it was last drawn; all 0 before
    };

    CValueDisplayLayer();
    ~CValueDisplayLayer() override;

    // False without a target. Over exactly the target's rectangle, on top
    // of the window's layers, registered for window messages, initialised.
    bool Create(CHfcWindow* window, CBaseLayer* target);
    using CBaseLayer::Create;
    bool OnCreate() override;
    bool OnDestroy() override;
    int GetEditType() override { return 5; }
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;

    // Under "ValueLayerSemaphore": later updates do nothing.
    void ClearTargetLayer();
    void SetValuesDirty(bool dirty);
    // Draws the labels whose text changed (or that are dirty) and flushes.
    void UpdateParameters();
    // Erases the label of entry i.
    void ClearValue(int i);
    void DrawValue(int i, tagHfcPoint* point, const char* text);
    // The label's top-left corner for the binding's position code.
    void AdjustDisplayPosition(tagHfcPoint& point, int position, const tagHfcRect& controlRect, const char* text);
    // 6 x length + 3.
    int GetValueWidth(const char* text) const;

    CBaseLayer* GetTargetLayer() const { return m_pTarget; }
    int GetEntryCount() const { return static_cast<int>(m_asEntry.size()); }
    // Null outside.
    const tagEntry* GetEntry(int i) const;

private:
    // The update region in window coordinates: the layer's rect shifted.
    void AddToWindowUpdate(const tagHfcRect& rect);

    CBaseLayer* m_pTarget = nullptr;
    std::vector<tagEntry> m_asEntry;
};
