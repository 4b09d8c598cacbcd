#pragma once
// The frame of the global settings page (page 1 of a library window): the
// background and four function buttons that receive the global data from
// the instrument, write it to the instrument, load it from a global data
// file and save it to one; the menu's receive, write and restore commands
// land here too. The two sheets lie over it (CGlobalEditGlobalPageLayer,
// CGlobalEditCcMapPageLayer); the library window makes all three through
// the page factory FillGlobalPageFactory fills.
//
// Threads: main thread only.
#include "shell/CBaseLayer.h"

class CCustomButton;
class CCustomPageButton;
struct tagLibraryPageFactory;

class CGlobalEditLayer : public CBaseLayer {
public:
    CGlobalEditLayer();
    ~CGlobalEditLayer() override;

    // Bound to the library's global bank, 982 x 630 at (0, 37), registered.
    bool Create(CHfcWindow* window);
    using CBaseLayer::Create;
    bool OnCreate() override;
    bool OnDestroy() override;
    void OnActivate() override;
    void OnTimer() override;
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;

    // The menu's commands on the global page.
    void OnCommandMidiReceiveCurrent() override { ReceiveGlobal(); }
    void OnCommandMidiReceiveAll() override { ReceiveGlobal(); }
    void OnCommandMidiTransmitCurrent() override { TransmitGlobal(); }
    void OnCommandMidiTransmitAll() override { TransmitGlobal(); }
    void OnCommandEditRestore() override { ExecuteRestore(); }

    // Load and save through the file manager's global dialogs; nothing
    // while a modal dialog is open. A load announces the new data and marks
    // the library modified.
    void ExecuteLoad();
    void ExecuteSave();
    // After the confirmation, from or to the instrument. A receive that
    // arrived is announced and marks the library modified; false while a
    // modal dialog is open, when refused or when the transfer failed.
    bool ReceiveGlobal();
    bool TransmitGlobal();
    // After the confirmation: the global data back to its backup (what was
    // last loaded or saved), announced.
    void ExecuteRestore();
    // Page 0 or 1 of the strip; the library window makes its sheets anew.
    void ChangePage(int page);
    void Refresh() override { m_bRefreshRequest = true; }

    CCustomButton* GetButton(int button) const;
    int GetCurrentPage() const { return m_iCurrentPage; }

    // The three layers of the global page for the library window.
    static CBaseLayer* Make(CHfcWindow* window);

private:
    bool m_bRefreshRequest = false;
    int m_iCurrentPage = 0;
    int m_iControlCount = 0;
    CCustomButton* m_apButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    CCustomPageButton* m_pPageButtons = nullptr;
    // The next tick repaints the whole frame (after it was shown).
    bool m_bRedrawBackground = true;
};

// The library window's page factory gets the global page's three layers.
void FillGlobalPageFactory(tagLibraryPageFactory* factory);
