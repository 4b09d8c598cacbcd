#pragma once
// The master-effect page: the two master effects of one program. Each has
// its type, up to twenty parameters whose names, ranges and presence follow
// the type, the long-ribbon assignment (which parameter the ribbon moves,
// or none) and its polarity. A change of a type lays that effect's
// parameters out again: the ones the type does not use are hidden. Each
// effect's area is also a drag strip that carries the effect as a block to
// the other effect (a move exchanges them, Option copies) or to another
// program.
//
// Every control's edit kind is its row of the effect-parameter table. The
// page is its own edit flow (no pop-up, no value overlay): written through
// the accessor, the library marked, window message 7, the parameter change
// to the instrument. A dropped block is announced with window message 21,
// and the page answers its own 21 by sending the whole program.
//
// Threads: main thread only.
#include <cstdint>

#include "shell/CBaseLayer.h"

class CBlockData;
class CCustomDragReceiver;
class CCustomEditText;
class CCustomStaticText;
class CHfcDragFlavor;
struct tagEditControlRow;

class CMasterFxEditLayer : public CBaseLayer {
public:
    enum : int32_t {
        kWidth = 630,
        kHeight = 518,
        kEffects = 2,
        kParams = 20,
        // Rows of one effect in the effect-parameter table: type, ribbon
        // assignment, polarity, then the parameters.
        kRowsPerEffect = 23,
        kRowType = 0,
        kRowRibbon = 1,
        kRowPolarity = 2,
        kRowFirstParam = 3,
        kRowCount = 46,
    };
    // Control indexes (the table's lines).
    enum : int32_t {
        kCtlType = 0,     // 0, 1
        kCtlStrip = 2,    // 2, 3
        kCtlLabel = 4,    // 4 to 43, 20 an effect
        kCtlValue = 44,   // 44 to 83
        kCtlRibbon = 84,  // 84 to 91, 4 an effect: assignment, its label, polarity, its label
        kControlCount = 92,
    };
    // The parameter grid: ten lines of two columns.
    static constexpr int kGridLines = 10;
    static constexpr int kGridColumnStep = 275;
    static constexpr int kGridLineStep = 13;
    static constexpr int kGridLabelX = 39;
    static constexpr int kGridValueX = 179;
    static constexpr int kGridTopY[kEffects] = {103, 326};
    // The type fields' and the assignment field's drag weight.
    static constexpr int kFieldWeight = 5;

    // The group-6 id of each row: effect 1 {6, 1} to {6, 23}, effect 2
    // {6, 25} to {6, 47}.
    static const tagVxCommonParamId sm_amFxParamIdTable[kRowCount];
    // {0, 0, 0} outside 0 .. 45.
    static tagVxCommonParamId GetCommonId(int row);
    // Where the grid puts parameter k of effect e.
    static int GridLabelX(int k) { return kGridLabelX + kGridColumnStep * (k / kGridLines); }
    static int GridValueX(int k) { return kGridValueX + kGridColumnStep * (k / kGridLines); }
    static int GridY(int effect, int k) { return kGridTopY[effect] + kGridLineStep * (k % kGridLines); }

    CMasterFxEditLayer();
    ~CMasterFxEditLayer() override;

    // A 630 x 518 page at 0, 0: sub-id 1, the window registry, initialised.
    bool Create(CHfcWindow* window);
    using CBaseLayer::Create;
    bool OnCreate() override;
    // Leaves the registry, closes the window's open flag, frees the controls.
    bool OnDestroy() override;
    int GetEditType() override { return 2; }

    // Both effects from the program: the types, the layout when a type
    // changed, the parameters shown, named and valued, the ribbon rows; one
    // redraw of what changed.
    void UpdateAllParameters();

    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    // Records the press; the assignment, the polarity and the parameters
    // with named values offer them in a popup (true then).
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int flags) override;
    bool OnHfcCtrlMouseLButtonUp(CHfcControl* control, int x, int y, int flags) override;
    bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int, int, int) override { return false; }
    // Remembers the control under the cursor and starts a strip's block drag.
    bool OnHfcCtrlMouseMove(CHfcControl* control, int x, int y, int flags) override;
    // The mouse over the background: no control under the cursor.
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int flags) override;
    // A release anywhere forgets the press.
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int flags) override;
    bool OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int flags,
                              int* result) override;
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int flags,
                                           int* result) override;
    bool OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int flags,
                                        int* result) override;
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;

    // The strip's effect as a block out of the page; false for the others.
    bool OnControlTrackDrag(CHfcControl* control, int x, int y);
    // 3 for a master-effect block over a strip of a drag begun on this
    // page, 1 from elsewhere, 0 for anything else.
    int IsPossibleToDragReceive(CHfcControl* control, CHfcDragFlavor* flavor);
    // The answer mapped to the drag's result: 2 copy, 1 move, 0 refused.
    int CheckPossibleToDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int flags);
    // One dropped block: written (mode 1, 3) or exchanged (mode 2); true
    // when the program changed.
    bool OnControlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, CBlockData& block, int mode);

    // The bound control of a widget of the page, or null.
    CCustomControl* GetCustomControl(CHfcControl* control) const;
    using CBaseLayer::GetCustomControl;
    // The row the control's edit kind names, -1 for none.
    int GetControlRow(CHfcControl* control) const;

    CCustomEditText* GetTypeEdit(int effect) const { return m_apTypeEdit[effect]; }
    CCustomEditText* GetValueEdit(int effect, int k) const { return m_apValueEdit[effect][k]; }
    CCustomStaticText* GetLabel(int effect, int k) const { return m_apLabel[effect][k]; }
    // k = 0 the assignment, 1 the polarity.
    CCustomEditText* GetRibbonEdit(int effect, int k) const { return m_apRibbonEdit[effect][k]; }
    CCustomStaticText* GetRibbonLabel(int effect, int k) const { return m_apRibbonLabel[effect][k]; }
    CCustomDragReceiver* GetDragStrip(int effect) const { return m_apDragStrip[effect]; }
    int GetPressedControl() const { return m_iPressedControl; }
    int GetControlUnderCursor() const { return m_iControlUnderCursor; }

private:
    // Makes the control of one table line, or null.
    CCustomControl* CreateTableControl(const tagEditControlRow& line, int index);
    // The effect the control belongs to, and for the ribbon edits which.
    int EffectOf(CHfcControl* control) const;
    int RibbonEditOf(CHfcControl* control, int effect) const;
    bool IsStrip(CHfcControl* control) const;
    // One effect's type: its field, and its layout when the type changed.
    void UpdateType(int effect);
    void UpdateParameters(int effect);
    void UpdateRibbon(int effect);
    // The write of every edit: accessor, modified, message 7, instrument.
    void WriteParameter(const tagVxCommonParamId& id, int value);
    // The press of a field that offers a list; true when it did.
    bool PopupAssignment(CHfcControl* control, int effect);
    bool PopupValueNames(CHfcControl* control, const tagVxCommonParamId& id);
    // The text as far as the field shows it, set (with a redraw) when it
    // differs from the shown one; true then.
    static bool ShowText(CCustomEditText* field, const char* text);
    static void ShowText(CCustomStaticText* label, const char* text);
    // Shown or hidden with a redraw, when that changes.
    static void SetShown(CHfcControl* widget, bool shown);

    CCustomEditText* m_apTypeEdit[kEffects] = {};
    CCustomEditText* m_apValueEdit[kEffects][kParams] = {};
    CCustomEditText* m_apRibbonEdit[kEffects][2] = {};
    CCustomStaticText* m_apLabel[kEffects][kParams] = {};
    CCustomStaticText* m_apRibbonLabel[kEffects][2] = {};
    CCustomDragReceiver* m_apDragStrip[kEffects] = {};
};
