#pragma once
// The strip of two page tabs along the top of every library window: tab 0
// shows the program list, tab 1 the global settings. Besides switching
// pages it carries whole banks: a tab dragged out of the window takes the
// library's program set (tab 0) or its global data (tab 1) along as a data
// block, and such a block dropped on a tab replaces that bank of the
// library (every page of the library then reloads through window message
// 18, and the library is marked modified).
//
// The tab pictures are a frame strip ("BitmapListPageSelectTab", one frame
// per page shown); the page buttons over it only take the clicks and the
// drags. A drag resting on a tab switches to its page.
//
// Life: made by the library window with its pages (Create), destroyed with
// them. Ownership: the layer owns its two controls.
//
// Threads: main thread only, except OnPageButtonChanged, which may come
// from another thread and then only posts window message 24 to the layer.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/CCustomBitmapList.h"
#include "controls/CCustomPageButton.h"
#include "shell/CBaseLayer.h"
#include "shell/ColourScheme.h"

class CBlockData;
class CHfcDragFlavor;
class CLibraryWindow;

class CPageSelectLayer : public CBaseLayer {
public:
    // The tab pictures: at (23, 6), two frames; the strip and the back image
    // are filled in by OnCreate.
    static const tagCustomBitmapListParam sm_mBitmapListParam;
    // The two tabs over the pictures: the row 249 x 30 at (23, 6), tabs of
    // 69 x 29 eight pixels apart, drag-hover switching on.
    static const tagHfcCtrlPageButtonParam sm_mPageButtonParam;
    // What a dragged tab shows.
    static const char* const asDragNameTable[2];
    // Block types carried by the tabs: the program set and the global data.
    static const uint32_t sm_aiBlockType[2];

    CPageSelectLayer();
    ~CPageSelectLayer() override;

    // Sub-id 1, the layer over the window's top 982 x 37, registered with
    // the window registry, initialised.
    bool Create(CHfcWindow* window);
    using CBaseLayer::Create;
    bool OnCreate() override;
    // The bitmaps the tabs draw in the colour scheme, as OnCreate and the
    // first drawing take them.
    static std::vector<std::string> GetBitmapNames(ColourScheme scheme);
    // The two "PAGE" tabs; both controls show the current page.
    void ValueInitialize();
    bool OnDestroy() override;
    // The next tick repaints the whole strip.
    void Refresh() override;
    // Under "Semaphore": the hover time of the tabs advances, then the
    // whole strip after a Refresh, else only what changed; the window comes
    // to the front once a drag has rested over the strip for six ticks.
    void OnTimer() override;

    // Nothing while a modal dialog is shown; otherwise both controls show
    // the page and the library window changes to it.
    void ChangePage(int page);
    int GetCurrentPage() const { return m_iCurrentPage; }

    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    // Pages 0 and 1 only: at once on the message thread, else posted as
    // window message 24 {page, -1} to this layer.
    void OnPageButtonChanged(CHfcControl* control, int value);
    // Message 24 from this layer itself changes the page.
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;

    // A press on a tab arms the drag of its bank; a move of 4 pixels or
    // more (|dx| + |dy|) starts it; a release anywhere disarms. None of
    // them consumes the event.
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
    bool OnHfcCtrlMouseLButtonUp(CHfcControl* control, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcCtrlMouseMove(CHfcControl* control, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;

    // 2 (copy) when the layer point is on a tab, no drag started from this
    // strip is running, and the flavour carries a block of the tab's bank
    // (program set on tab 0, global data on tab 1); else 0.
    int IsPossibleToDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int modifiers);
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                           int* effect) override;
    bool OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                        int* effect) override;
    bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl* control) override;
    // The first block of the tab's bank replaces that bank of the library.
    bool OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                              int* effect) override;
    // The block into the library's program set or global data; message 18
    // and the library marked modified. False when the block was refused.
    bool OnDropProgram(CBlockData& block);
    bool OnDropGlobal(CBlockData& block);
    // Runs the drag of the pressed tab's bank; returns when it has ended.
    void TrackDrag(int x, int y);
    bool OnDropFromOtherWindow(CHfcDragFlavor*, int) { return false; }
    // Window message 18 {library id, -1, -1} to all windows.
    void SendChangeBankParameterMessage();

    CCustomPageButton* GetPageButtons() const { return m_pPageButton; }
    CCustomBitmapList* GetTabStrip() const { return m_pBitmapList; }
    int GetPressedTab() const { return m_iPressedTab; }
    bool IsDragArmed() const { return m_bDragArmed; }

private:
    CLibraryWindow* LibraryWindow() const;
    // The tab under a layer point, -1 none.
    int TabAt(int x, int y) const;
    void PressAt(int x, int y);
    void MoveTo(int x, int y);
    void Disarm();

    bool m_bDragArmed = false;
    bool m_bRedrawBackground = false;
    int m_iCurrentPage = 0;
    int m_iPressedTab = -1;
    int m_iTabPressX = 0;
    int m_iTabPressY = 0;
    int m_iNextControlIndex = 0;
    CCustomPageButton* m_pPageButton = nullptr;
    CCustomBitmapList* m_pBitmapList = nullptr;
};
