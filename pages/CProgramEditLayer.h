#pragma once
// The program page: the overview of one program. It shows the voice mode,
// both timbres' oscillator waves, mixer levels and filter and EQ responses,
// and edits the tempo, the keyboard and scale settings, the ribbons, the
// master-effect types, the arpeggiator, vocoder and ribbon-scale switches
// and the program's name (typed in place). From it the musician opens the
// other editing windows of the same program, by their buttons or by a
// double click on their area, and drags blocks of the program (a timbre,
// the arpeggiator, the vocoder, both master effects, the ribbons) out of
// the labelled strips and onto them, between the two timbres and between
// programs. Every ordinary edit takes the edit-page base's way.
//
// The page closes the windows that have nothing left to edit when the
// program changes under them: the vocoder's when the vocoder is switched
// off, timbre 2's when the voice mode leaves a single timbre.
//
// Ownership: the sub-windows own themselves; the page only points at the
// open ones, and forgets each when it closes (ForgetSubWindow).
//
// Threads: main thread only.
#include <cstdint>

#include "shell/CEditLayerBase.h"

class CBaseWindow;
class CBlockData;
class CHfcOffscreenContext;

class CProgramEditLayer : public CEditLayerBase {
public:
    enum : int32_t { kWidth = 594, kHeight = 482 };
    // The areas a double click on the background opens a window from.
    enum : int32_t {
        kAreaNone = 0,
        kAreaTimbreSynth = 1,
        kAreaArpeggiator = 3,
        kAreaVocoder = 4,
        kAreaMasterEffect = 5,
    };
    struct tagParameterArea {
        int32_t iKind;
        int32_t iTimbre;
        int32_t iLeft, iTop, iRight, iBottom;  // edges included
    };
    static const tagParameterArea sm_amParameterAreas[5];
    // The graphs are dimmed further than the framework's half.
    static constexpr float kGraphDisabledAlpha = 0.2f;
    // An EQ cache entry that no parameter value equals.
    static constexpr int kEqCacheUnset = 255;

    CProgramEditLayer();
    ~CProgramEditLayer() override;

    // A 594 x 482 page at 0, 0.
    bool Create(CHfcWindow* window);
    using CEditLayerBase::Create;
    bool OnCreate() override;
    // The page's own sub-windows' and the block drop's message (21 from this
    // page: the whole program to the instrument); the rest as the base.
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    // No pop-up for the buttons, the displays, the graphs and the strips.
    bool OnMessageWindowShowing(CHfcControl* control) override;
    // Ends every text edit; the buttons open their windows, everything else
    // goes to the base.
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    // The name field's committed text.
    void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) override;
    // By edit kind, then the sub-windows with nothing left to edit closed.
    void UpdateParameter(int index) override;
    void UpdateEqGraph(int index);
    void UpdateFilterGraphA(int index);
    void UpdateFilterGraphB(int index);
    void UpdateParameterDisplay(int index);
    void UpdateProgramName(int index);
    // The text a display of that selector shows now.
    void MakeDisplayText(int selector, char* text, int size);

    // Open (or bring to the front) and close the sub-windows.
    void OpenTimbreEditWindow(int timbre);
    void OpenTimbreEqEditWindow(int timbre);
    void OpenArpEditWindow();
    void OpenVocoderEditWindow();
    void OpenMfxEditWindow();
    void CloseTimbreEditWindow(int timbre);
    void CloseTimbreEqEditWindow(int timbre);
    void CloseArpEditWindow();
    void CloseVocoderEditWindow();
    void CloseMfxEditWindow();
    // Every sub-window closed.
    void CloseAllSubWindows();
    // A closing sub-window is forgotten.
    void ForgetSubWindow(void* child);

    CBaseWindow* GetTimbreEditWindow(int timbre) const;
    CBaseWindow* GetTimbreEqEditWindow(int timbre) const;
    CBaseWindow* GetArpEditWindow() const { return m_pArpEditWindow; }
    CBaseWindow* GetVocoderEditWindow() const { return m_pVocoderEditWindow; }
    CBaseWindow* GetMfxEditWindow() const { return m_pMfxEditWindow; }

    // A press on the background ends the text editing; false.
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int flags) override;
    // A double click on an area opens its window; true when one opened.
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int flags) override;
    // The first area row that holds the point; false outside every one.
    static bool IsParameterArea(int& kind, int& timbre, int x, int y);
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int flags) override;
    // The name starts typing; an EQ graph opens its timbre's EQ window.
    bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int x, int y, int flags) override;
    // Voice Mode is not Single.
    bool IsTimbre2Enable();

    // A strip's block out of the page, its drag image labelled.
    bool OnControlTrackDrag(CHfcControl* control, int x, int y) override;
    int IsPossibleToDragReceive(CHfcControl* control, CHfcDragFlavor* flavor) override;
    // Written by the block's type; modified, announced and sent (message
    // 21) only when the program changed.
    bool OnControlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, CBlockData& block, int mode) override;
    void OnDropReceiveTimbre(unsigned target, CBlockData& block, int mode);
    void OnDropReceiveArp(CBlockData& block, int mode);
    void OnDropReceiveVocoder(CBlockData& block, int mode);
    void OnDropReceiveMfxSet(CBlockData& block, int mode);
    void OnDropReceiveRibbon(CBlockData& block, int mode);
    // The label a strip's drag image carries: by block type, "TIMBRE 2"
    // for the second timbre; null for the types without one.
    static const char* GetDragLabel(uint32_t blockType, uint32_t number);
    // The drag image of a strip: white, the label at (5, 5).
    static void DrawDragImage(CHfcOffscreenContext* image, int width, int height, const char* label);

    // The filter graphs come from here; the rest from the base.
    CCustomControl* CreateTableControl(const tagEditControlRow& row, int index) override;

private:
    // Makes and shows a sub-window of the kind, or brings the open one to
    // the front.
    void OpenSubWindow(CBaseWindow*& slot, int32_t kind, const char* title, int timbre);
    // Closes the window in the slot (when it agrees) and forgets it.
    void CloseSubWindow(CBaseWindow*& slot);
    // The binding's timbre of control index.
    int TimbreOf(int index);
    // Enables a graph when that changes something, with a redraw.
    void SetGraphEnabled(int index, bool enabled);
    // The parameter of the page's program (0 without).
    int Param(uint32_t group, uint32_t index, uint32_t sub = 0);
    void SetDisplayText(int index, const char* text);

    CBaseWindow* m_apTimbreEditWindow[2] = {nullptr, nullptr};
    CBaseWindow* m_apTimbreEqEditWindow[2] = {nullptr, nullptr};
    CBaseWindow* m_pArpEditWindow = nullptr;
    CBaseWindow* m_pVocoderEditWindow = nullptr;
    CBaseWindow* m_pMfxEditWindow = nullptr;
    // The EQ values last given to CalcEqCoef, per timbre: high frequency,
    // high gain, low frequency, low gain.
    int m_aiEqCache[4][2] = {{kEqCacheUnset, kEqCacheUnset},
                             {kEqCacheUnset, kEqCacheUnset},
                             {kEqCacheUnset, kEqCacheUnset},
                             {kEqCacheUnset, kEqCacheUnset}};
};
