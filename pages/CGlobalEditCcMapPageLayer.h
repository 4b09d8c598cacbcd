#pragma once
// The CC-map sheet of the global page: the 64 assignments of the global
// record's CC map as a list of two columns, each line the parameter's name
// and its controller number or Off. A double click or Return on a line
// opens the value dialog (CGlobalMapValueDialog) on the line's assignment;
// OK writes the choice through the global accessor, marks the library
// modified and announces it with window message 17. The list follows
// messages 17 and 18 from any library, rebuilding only the lines whose
// value changed.
//
// Threads: main thread only.
#include <cstdint>
#include <string>

#include "pages/CGlobalBaseLayer.h"

class CCustomList;
class CCustomPageButton;
class CHfcCtrlListItem;
struct tagHfcCtrlListParam;

// What the value dialog shows and returns.
struct tagGlobalMapValueBlock {
    int32_t iKind;  // 2 for the CC map
    char szTitle[64];
    char szName[64];
    // In: the current assignment's position in the table of numbers, or
    // kCcNumberCount when the stored assignment is none of them; out: the
    // position chosen.
    int32_t iIndex;
    // The stored assignment, offered after the table's when it is not in it.
    int32_t iValue;
};

class CGlobalEditCcMapPageLayer : public CGlobalBaseLayer {
public:
    enum : int32_t { kMapValueKind = 2 };
    // Off (-1), 0 to 95 and 102 to 119: the assignments offered.
    static constexpr int32_t kCcNumberCount = 115;
    static const int32_t sm_aiCcNumberTable[kCcNumberCount];
    static const tagHfcCtrlListParam sm_mListParam;

    // Bound to the library's global bank, 440 x 470 at (530, 170), registered.
    virtual bool Create(CHfcWindow* window);
    using CBaseLayer::Create;
    bool OnCreate() override;
    bool OnDestroy() override;
    void OnActivate() override;
    void OnTimer() override;
    int GetGlobalType() override { return 1; }
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    void CheckParameter() override;

    // The strip's one page and the 64 lines, line 0 selected, the focus.
    void ValueInitialize();
    // The lines whose assignment changed get their caption anew.
    void ListRefresh();
    void SetListPage(int page);
    // -1 outside rows 0 to 63.
    int GetMapValue(int row);
    // Null outside rows 0 to 63.
    const char* GetMapName(int row);
    void SetMapValue(int row, int value);
    // The value dialog on the row; nothing outside rows 0 to 63.
    void ExecuteMapEdit(int row);
    void OnListEvent(int event, int value, void* item);
    // The position of an assignment in the table, -1 when it is not there.
    static int FindCcNumber(int value);
    // The caption of a line: the name cut or padded to 24 characters, " : "
    // and "CC# nn" for 0 to 119, "Off" for anything else.
    static std::string MapCaption(const char* name, int value);

    bool OnHfcCtrlEvent(CHfcControl* control, int event, int value, void* ptr) override;
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    void OnHfcCtrlEndEdit(CHfcControl* control) override;

    CCustomList* GetList() const { return m_pList; }
    int GetListPage() const { return m_iListPage; }

    // The library window's sheet.
    static CBaseLayer* Make(CHfcWindow* window);

private:
    void FocusList();
    // The background into the back buffer below the heading's row.
    void DrawSheetBackground();

    bool m_bAlive = false;
    bool m_bRedrawBackground = false;
    int m_iListPage = 0;
    int m_iControlCount = 0;
    CCustomList* m_pList = nullptr;
    CCustomPageButton* m_pPageButtons = nullptr;
};
