#pragma once
// The settings sheet of the global page: headings, parameter names and
// number fields for the groups Global, MIDI, MIDI filter, long ribbon and
// the 40 favourite programs on a three-column grid, and the twelve
// user-scale fields over a one-octave keyboard, all from the layout table
// (pages/GlobalEditTable.h). A field edits by drag and wheel; a press on a
// field of a list or on/off parameter opens a menu of its value texts.
// Every edit is written through the global accessor, marks the library
// modified and is announced with window message 17, on which every field
// of this library's sheet comes up to date (also on message 18).
//
// Threads: main thread only.
#include "pages/CGlobalBaseLayer.h"
#include "pages/GlobalEditTable.h"

class CGlobalEditGlobalPageLayer : public CGlobalBaseLayer {
public:
    static constexpr const tagGlobalControlTable (&sm_amGlobalControlTable)[kGlobalControlTableSize] =
        kGlobalControlTable;

    // Bound to the library's global bank, 550 x 490 at (28, 170), registered.
    virtual bool Create(CHfcWindow* window);
    using CBaseLayer::Create;
    bool OnCreate() override;
    bool OnDestroy() override;
    void OnActivate() override { UpdateAllParameters(); }
    void OnTimer() override {}
    int GetGlobalType() override { return 0; }
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;

    // Every field from the global data, then the changed controls drawn.
    void UpdateAllParameters();
    // One field's range, enabled state, value and text, each set only when
    // it differs (a field whose text is right is not redrawn).
    void UpdateParameter(int controlIndex);
    // The layout entry a control was made from; null for none.
    const tagGlobalControlTable* GetControlTableFromIndex(int controlIndex);
    const tagGlobalControlTable* GetControlTableFromControl(CHfcControl* control);

    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    // On a field of a list or on/off parameter: the menu of its values.
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int flags) override;

    int GetColumnWidth() const { return m_iColumnWidth; }
    int GetRowHeight() const { return m_iRowHeight; }
    int GetValueOffset() const { return m_iValueOffset; }

    // The library window's sheet.
    static CBaseLayer* Make(CHfcWindow* window);

private:
    // A control of the entry at (x, y) of the sheet: made, its back image
    // from the background under it, joined to the page.
    void AddSheetControl(CHfcControl* control, CCustomControl* custom, int entry);
    void AddText(int entry, int x, int y, const char* text, CHfcBmp* font, CHfcBmp* dim, int kind);
    void AddField(int entry, int x, int y, int chars);

    int m_iColumnWidth = 0;
    int m_iRowHeight = 0;
    int m_iValueOffset = 0;
    int m_iControlCount = 0;
};
