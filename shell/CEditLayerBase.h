#pragma once
// The base of the pages that edit one program through bound controls: the
// program, timbre synth, timbre EQ, arpeggiator and vocoder pages. A value
// change of a bound control becomes, in this order, a write through the
// program accessor, the message pop-up with the parameter's name and value
// text, the library marked modified, window message 7 to every window and
// the parameter change to the instrument. Window messages 7 and 14 for the
// page's program refresh every control from the program; 19 follows the
// previous and next commands. A press on a control whose parameter has named
// values offers them in a popup; a drag out of a drag strip carries a data
// block, and blocks dropped on the page go to the page (OnControlDragReceive).
//
// Every bound control carries two integers from its Create: its control
// index (its place in the layer's control list and in the custom-control
// array) and its edit kind (eEditKind of shell/EditControlTable.h): the
// control's id and data words.
//
// Pages build their controls from their constant table
// (CreateControlsFromTable); the base makes the standard classes and asks
// the page (CreateTableControl) for the rest. The base deletes every control
// in OnDestroy.
//
// Threads: main thread only.

#include <cstdint>

#include "controls/CCustomControl.h"
#include "shell/CBaseLayer.h"
#include "shell/EditControlTable.h"

class CBlockData;
class CCustomEqGraph;
class CCustomLed;
class CHfcDragFlavor;
struct tagHfcCtrlEqGraphParam;

class CEditLayerBase : public CBaseLayer {
public:
    // The instrument's EQ frequencies (Hz) by the EQ frequency parameters.
    enum : int32_t { kEqLowFreqCount = 34, kEqHighFreqCount = 26 };
    static const float sm_afEqLowFreq[kEqLowFreqCount];
    static const float sm_afEqHighFreq[kEqHighFreqCount];
    // The rate the instrument's EQ runs at.
    static constexpr double kEqSampleRate = 48000.0;
    // The longest line the pop-up shows.
    static constexpr int kPopupTextLength = kPopupLineSize - 1;
    // The binding whose change goes to both timbres: the long ribbon's
    // filter intensity (timbre synth index 110).
    static constexpr uint32_t kBothTimbresGroup = 2;
    static constexpr uint32_t kBothTimbresIndex = 110;

    CEditLayerBase();
    ~CEditLayerBase() override;

    // ---- the page's hooks, in the order the pages override them
    // True: the pop-up may show this control (pages veto some).
    virtual bool OnMessageWindowShowing(CHfcControl* control);
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    // Records the press; a parameter with named values offers them in a
    // popup (true then).
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int flags) override;
    // Clears the recorded press; false.
    bool OnHfcCtrlMouseLButtonUp(CHfcControl* control, int x, int y, int flags) override;
    bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int, int, int) override { return false; }
    // The pop-up, the cursor and the start of a block drag.
    bool OnHfcCtrlMouseMove(CHfcControl* control, int x, int y, int flags) override;
    // The drop: the mode (1 from this page with bit value 4, 2 from this
    // page without, 3 from elsewhere) and each item to OnControlDragReceive.
    bool OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int flags,
                              int* result) override;
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int flags,
                                           int* result) override;
    bool OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int flags,
                                        int* result) override;
    bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) override { return false; }
    // UpdateParameter of every control in index order, then one redraw of
    // what changed.
    virtual void UpdateAllParameters();
    // Range, enabled state and value of one control from the program.
    virtual void UpdateParameter(int index);
    // The pop-up shows the control's parameter name and value text.
    virtual void UpdateControlMessageWindow(CHfcControl* control);
    virtual bool OnControlMouseCursorEnter(CHfcControl*) { return false; }
    virtual bool OnControlMouseCursorExit(CHfcControl*) { return false; }
    // A drag strip's block out of the page; false for other controls.
    virtual bool OnControlTrackDrag(CHfcControl* control, int x, int y);
    // What the control accepts of the flavour, a bit mask; 0 here.
    virtual int IsPossibleToDragReceive(CHfcControl*, CHfcDragFlavor*) { return 0; }
    // One dropped block; true when taken. False here.
    virtual bool OnControlDragReceive(CHfcControl*, CHfcDragFlavor*, CBlockData&, int) { return false; }
    // Makes the control of one table line, or null. The base makes every
    // class below kEditCtlPageOwn; a page with its own classes overrides
    // this and calls the base for the others. The control's binding, the
    // listener and the lists are the caller's.
    virtual CCustomControl* CreateTableControl(const tagEditControlRow& row, int index);

    // ---- CBaseLayer
    // Sub-id 1 (main page), the layer, the window registry, initialised.
    bool Create(int x, int y, int width, int height, CHfcWindow* window) override;
    using CBaseLayer::Destroy;
    // Every control destroyed and deleted, last index first.
    bool OnDestroy() override;
    // The text fields' carets and the buttons' redraw.
    void OnTimer() override;
    int GetEditType() override { return 2; }
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    // Ends every text edit and forgets the press.
    void OnDeactivate() override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int flags) override;
    // The mouse over the background: arrow, pop-up let go, the control
    // under the cursor left. A display that lets moves through is heard as
    // its control instead.
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int flags) override;

    // ---- for the pages
    // Builds the table's controls in order (the control index is the line's
    // place): made, bound (the page's timbre written in), read-only when the
    // line says so, added to the layer and the custom-control array, shown
    // and heard by the page. False when a line made no control (the rest
    // are still made, so indexes stay).
    bool CreateControlsFromTable(const tagEditControlRow* rows, int count);
    template <std::size_t N>
    bool CreateControlsFromTable(const tagEditControlRow (&rows)[N])
    {
        return CreateControlsFromTable(rows, static_cast<int>(N));
    }
    // The binding of a line (timbre 0, or 1 for kEditRowSecondTimbre), as
    // SetControlInfo takes it.
    static tagCustomControlInfo MakeControlInfo(const tagEditControlRow& row);
    // The parameter block of the two-band EQ graph at the line's place.
    tagHfcCtrlEqGraphParam MakeEqGraphParam(const tagEditControlRow& row) const;
    // Ends the text editing of every text field.
    void LeaveAllTextEdit();
    // The page's timbre into the binding (when the page has one).
    void ConvertControlInfoTimbre(tagCustomControlInfo& info) const;
    // The third word becomes the page's timbre, 0 without one.
    void ConvertControlInfoId(tagVxCommonParamId& id) const;
    // The answer of IsPossibleToDragReceive mapped to the drag's result
    // (2 copy, 1 move, 0 refused) for the drag's modifier flags.
    int CheckPossibleToDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int flags);
    // Frequencies, gains (half decibels) and coefficients of both shelving
    // bands to the EQ graph at control index `graph`.
    void CalcEqCoef(int graph, int lowFreqIndex, int lowGain, int highFreqIndex, int highGain);
    // The EQ frequency of a table index (clamped into the table).
    static float GetEqLowFrequency(int index);
    static float GetEqHighFrequency(int index);
    // LEDs of edit kind 2 bound to the same parameter form a group: one LED
    // lit for a value, and the value of the lit one (-1 none).
    void SetLedValue(CCustomLed* led, int value);
    int GetLedValue(CCustomLed* led);
    void SetLedValue(const tagVxCommonParamId& group, int value);
    int GetLedValue(const tagVxCommonParamId& group);

    int GetPressedControl() const { return m_iPressedControl; }
    bool IsPressArmed() const { return m_bPressArmed; }
    int GetControlUnderCursor() const { return m_iControlUnderCursor; }
    const char* GetMessageLine1() const { return m_szMessageLine1; }
    const char* GetMessageLine2() const { return m_szMessageLine2; }

protected:
    // The edit of a value control or a pressed toggle or LED: written,
    // pop-up, modified, message 7, sent (to both timbres for the long
    // ribbon's filter intensity when `both`).
    void WriteEdit(CHfcControl* control, const tagVxCommonParamId& id, int value, bool both);
    // The bound control of a widget (by its index), or null.
    CCustomControl* CustomOf(CHfcControl* control) const;

private:
    // Sends one EQ graph record.
    static void SendEqRecord(CHfcControl* graph, int kind, int band, const float* values, int count);
};
