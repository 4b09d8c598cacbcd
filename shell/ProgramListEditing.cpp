// The program list's input and commands: selection with the mouse and the
// keys, the auto dump of a newly chosen program, the information dialog,
// clear and restore, the right-click menu, loading and saving one program,
// the text report and the transfers of programs to and from the instrument.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/midi/CMidiManager.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/services/CAlert.h"
#include "framework/services/CPopupMenu.h"
#include "framework/services/CTNWResource.h"
#include "framework/services/CWindowManager.h"
#include "framework/services/Utility.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseWindow.h"
#include "shell/CFileManager.h"
#include "shell/CProgramInfoDialog.h"
#include "shell/CProgramListLayer.h"
#include "shell/ShellUtility.h"

namespace {

// Used both to fill the dialog and to write its answer back, so the two must name the same
// parameter.
constexpr tagVxCommonParamId kCategoryNumber = {0, 53, 0};
// Key codes of the list's keys.
constexpr int kKeyReturn = 13;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
// Modifier bits.
constexpr int kShift = 1;
// The bits can be combined, and the mouse handler tests Control first, then Command, then Shift.
constexpr int kCommand = 2;
constexpr int kControl = 8;
// A press becomes a drag once it has moved this far (|dx| + |dy|).
constexpr int kDragDistance = 4;
// The right-click menu: nine items.
constexpr int kRightClickItems = 9;

// Without the string resource the key itself is shown, so a dialog or menu still says something.
juce::String Localised(const juce::String& key)
{
    CTNWResource* strings = g_sGlobal.pResource;
    return strings != nullptr ? strings->GetLocalizedString(key) : key;
}

// before must point to kProgramBlockSize bytes taken earlier from the same program. Comparing
// whole blocks finds a change in any field without knowing the layout.
bool BlocksDiffer(CProgram* program, const uint8_t* before)
{
    uint8_t after[CProgram::kProgramBlockSize];
    program->GetProgramBlockBytes(after);
    return std::memcmp(before, after, sizeof(after)) != 0;
}

}  // namespace

// ---- Helpers

void CProgramListLayer::SelectAlone(int index)
{
    // The category flags are set after the selection has changed and before the draw, so that one
    // draw shows both. The page is not turned: a caller that may select a cell on another page
    // calls ShowPageOf itself.
    SelectCell(index, 0);
    SetCategoryHoldFlag();
    DrawDirtyCells();
}

void CProgramListLayer::SelectFavoriteAlone(int slot)
{
    SelectFavoriteCell(slot, 3);
    DrawFavoriteCell(true, false);
}

void CProgramListLayer::ArmPress(int index, int x, int y, bool favourite)
{
    // The index is a program or a favourite slot, and m_bDraggingFavorite says which. It stays set
    // until the button is released or a drag ends, and the drag handlers read it to recognise a
    // drag of our own.
    m_iPressIndex = index;
    m_bPressArmed = true;
    m_iPressX = x;
    m_iPressY = y;
    m_bDraggingFavorite = favourite;
}

void CProgramListLayer::ShowPageOf(int index)
{
    // The first test also keeps the division from dividing by zero before the page size is known.
    if (m_iCellsPerPage <= 0 || index / m_iCellsPerPage == m_iBankPage)
        return;
    // Whole-number division: with 32 cells to a page, index 70 is on page 2, counted from 0.
    m_iBankPage = index / m_iCellsPerPage;
    DrawBankButton(true);
    // Each cell on view now stands for another program. They are only marked here, and the caller
    // draws them.
    SetAllCellDirty();
}

tagCurrentProgramInfo CProgramListLayer::CurrentInfo(int index) const
{
    // The leading 1 marks a filled record; a cleared one starts with 0 and has -1 for window and
    // program.
    return tagCurrentProgramInfo{1, GetWindowId().windowNumber, index, GetBankList()};
}

void CProgramListLayer::SendProgramMessage(int32_t id, int index)
{
    tagWindowMessage message;
    message.id = id;
    message.p1 = index;
    message.p2 = -1;
    // Several libraries can be open and program numbers repeat between them, so the window number
    // tells receivers whose program is meant.
    message.p3 = GetWindowId().windowNumber;
    message.p4 = -1;
    // Without a window manager the message is dropped silently.
    if (g_sGlobal.pWindowManager != nullptr)
        g_sGlobal.pWindowManager->SendMessageToAllWindow(message, this);
}

// To be called for each slot whose program has been exchanged for another. It closes the slot's
// edit window and marks the cell, but draws nothing and does not mark the library as modified, so
// both are left to the caller.
void CProgramListLayer::ProgramReplaced(int index)
{
    if (index < 0 || index >= kNumPrograms)
        return;
    m_aiFlag[index] |= kCellDirty;
    CloseEditWindow(index, false);
}

// Returns the indices in rising order as a copy, so a loop over them is not disturbed when the
// selection changes on the way.
std::vector<int> CProgramListLayer::SelectedPrograms() const
{
    std::vector<int> out;
    for (int i = 0; i < kNumPrograms; ++i)
        if ((m_aiFlag[i] & kCellSelected) != 0)
            out.push_back(i);
    return out;
}

// ---- Mouse

bool CProgramListLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (!CheckProgressSemaphore())
        return true;
    m_bSelectionChangedOnPress = false;
    // Tested before the other modifiers: Control with Command gives 10, and 10 & 8 is not zero, so
    // the menu opens and no press is armed.
    if ((modifiers & kControl) != 0) {
        ExecuteRightClickMenu(x, y);
        return true;
    }
    // Ends the name edit while the selection it belongs to is still in place.
    EndNameEditing();
    // 0 means the release has nothing to do, 1 a plain click and 2 a Command click. Button-up acts
    // on it, so a press that turns into a drag never counts as a click.
    m_iClickState = 0;
    const int index = PointToIndex(x, y);
    if (index >= 0) {
        if ((modifiers & kCommand) != 0) {
            // The selection is changed at the release and not here, so a Command press can still
            // become a dragged exchange with the selection intact.
            m_iClickState = 2;
        } else if ((modifiers & kShift) != 0) {
            const int first = GetSelectedProgram();
            // The range runs from the lowest selected program to the one clicked, in either
            // direction: with 10 selected, 14 gives 10 to 14 and 6 gives 6 to 10. Cells already
            // selected outside it stay selected.
            const int from = std::min(first, index);
            const int to = std::max(first, index);
            for (int i = from; i <= to; ++i)
                if (m_iCategoryHold == kHoldOff || (m_aiFlag[i] & kCellCategoryHold) != 0)
                    ChangeCellFlag(i, kCellSelected, true);
            UpdateNameDisplay();
            SetCategoryHoldFlag();
            DrawDirtyCells();
        } else {
            // A press on a cell that is already selected leaves the selection alone, so several
            // programs can be dragged together. If no drag follows, the release reduces it to the
            // one clicked.
            if ((m_aiFlag[index] & kCellSelected) == 0) {
                SelectAlone(index);
                m_bSelectionChangedOnPress = true;
            }
            m_iClickState = 1;
        }
        // Armed in all three cases, so a press with Shift or Command can start a drag as well.
        ArmPress(index, x, y, false);
    } else {
        const int slot = PointToFavoriteIndex(x, y);
        if (slot >= 0) {
            if ((m_aiFavoriteFlag[slot] & kCellSelected) == 0) {
                SelectFavoriteAlone(slot);
                m_bSelectionChangedOnPress = true;
            }
            m_iClickState = 1;
            ArmPress(slot, x, y, true);
        }
    }
    // Tested apart from the cells; a press on a button only turns the page and arms nothing of its
    // own.
    const int button = CheckOnBankButton(x, y);
    if (button >= 0) {
        m_iBankPage = button;
        DrawBankButton(true);
        Refresh();
    }
    return true;
}

bool CProgramListLayer::OnHfcMouseMove(CHfcMouse*, int x, int y, int)
{
    if (!m_bPressArmed)
        return true;
    // 2 across and 1 down make 3 and are still a click; 2 and 2 make 4 and start a drag.
    if (std::abs(x - m_iPressX) + std::abs(y - m_iPressY) < kDragDistance)
        return true;
    // Disarmed first, so further moves while the drag runs, or after it, can't start a second one.
    m_bPressArmed = false;
    int cx = 0;
    int cy = 0;
    // The cell is looked up where the button went down. The pointer has moved since and may
    // already be over a neighbour.
    const int index = PointToIndex(m_iPressX, m_iPressY);
    const int slot = PointToFavoriteIndex(m_iPressX, m_iPressY);
    if (!m_bDraggingFavorite && index >= 0 && GetCellPosition(index, &cx, &cy)) {
        // Passes the cell's corner, not the pointer. TrackDrag takes the press point away from it
        // to keep the image in place under the pointer.
        TrackDrag(cx, cy);
    } else if (m_bDraggingFavorite && slot >= 0) {
        GetFavoritePosition(slot, &cx, &cy);
        TrackDrag(cx, cy);
    }
    // Needed also when neither branch ran. With the click state at 0 the release that follows a
    // drag does not reduce the selection.
    m_iPressIndex = -1;
    m_iClickState = 0;
    return true;
}

bool CProgramListLayer::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int)
{
    if (!CheckProgressSemaphore())
        return true;
    const int index = PointToIndex(x, y);
    int dump = -1;
    if (m_iClickState == 2 && index >= 0) {
        // While a category is held, a Command click outside it changes nothing.
        if (m_iCategoryHold == kHoldOff || (m_aiFlag[index] & kCellCategoryHold) != 0) {
            SelectCell(index, 2);
            SetCategoryHoldFlag();
            DrawDirtyCells();
        }
    } else if (m_iClickState == 1 && index >= 0 && !m_bDraggingFavorite) {
        // Counted before SelectAlone, after which it would be 1 in any case.
        const size_t before = SelectedPrograms().size();
        SelectAlone(index);
        // The program is sent only if the click changed the selection: the press selected it, or
        // the release reduced several to one. Clicking the only selected program again sends
        // nothing.
        if ((before > 1 || m_bSelectionChangedOnPress) && g_sGlobal.bAutoDumpEnabled)
            dump = index;
    } else if (m_iClickState == 1 && m_bDraggingFavorite) {
        const int slot = PointToFavoriteIndex(x, y);
        if (slot >= 0)
            SelectFavoriteAlone(slot);
    }
    // The press is wound up before the transfer below begins, so nothing stays armed while it
    // runs.
    m_iClickState = 0;
    m_iPressIndex = -1;
    m_bPressArmed = false;
    m_bSelectionChangedOnPress = false;
    if (dump >= 0)
        TransmitToCurrent(dump);
    return true;
}

bool CProgramListLayer::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int)
{
    if (CEfSemaphore* progress = g_sGlobal.pProgressSemaphore) {
        if (progress->Wait())
            progress->Signal();
    }
    // Only program cells react; a double click on a favourite opens nothing.
    const int index = PointToIndex(x, y);
    if (index < 0)
        return true;
    SelectAlone(index);
    OpenEditWindow(index);
    return true;
}

bool CProgramListLayer::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int)
{
    if (!CheckProgressSemaphore())
        return true;
    EndNameEditing();
    const int index = PointToIndex(x, y);
    if (index >= 0) {
        // A right press inside the selection keeps it, so the menu's commands can act on several
        // programs.
        if ((m_aiFlag[index] & kCellSelected) == 0)
            SelectAlone(index);
        return true;
    }
    const int slot = PointToFavoriteIndex(x, y);
    if (slot >= 0 && (m_aiFavoriteFlag[slot] & kCellSelected) == 0)
        SelectFavoriteAlone(slot);
    return true;
}

bool CProgramListLayer::OnHfcMouseRButtonUp(CHfcMouse*, int x, int y, int)
{
    // The menu opens on release, after the press has settled the selection. The check for a
    // transfer in progress is made inside the call.
    ExecuteRightClickMenu(x, y);
    return true;
}

// ---- Keys

bool CProgramListLayer::OnHfcKeyChar(CHfcKey*, int code, int)
{
    if (!CheckProgressSemaphore())
        return true;
    // Both are read once, before any branch changes the selection.
    const bool any = IsAnyProgramSelected();
    const int first = GetSelectedProgram();
    if (code == 'I' || code == 'i') {
        if (any)
            ExecuteChangeInfo();
        return true;
    }
    if (code == kKeyReturn) {
        if (any)
            OpenEditWindow(first);
        return true;
    }
    if (code == kKeyDelete) {
        // The key asks before clearing, unlike Cut.
        ExecuteClear(true);
        return true;
    }
    int next = -1;
    if (m_iCategoryHold == kHoldOff) {
        switch (code) {
        // Left and right move by one column of kProgramRows cells. At the edge the selection
        // stays: with 8 rows, 5 to the left would be -3, so next is 5 again.
        case kKeyLeft: next = first - kProgramRows < 0 ? first : first - kProgramRows; break;
        case kKeyRight: next = first + kProgramRows >= kNumPrograms ? first : first + kProgramRows; break;
        // Up and down stop at the first and last program and do not wrap round.
        case kKeyUp: next = std::max(first - 1, 0); break;
        case kKeyDown: next = std::min(first + 1, kNumPrograms - 1); break;
        default: return true;
        }
    } else {
        // Among the cells of a held category there are no full columns to cross, so only up and
        // down work here.
        const int step = code == kKeyUp ? -1 : code == kKeyDown ? 1 : 0;
        if (step == 0)
            return true;
        // Walks past the cells outside the category to the nearest one in it. If 4 and 9 belong to
        // it, down from 4 goes to 9; with none left in that direction the selection stays.
        for (int i = first + step; i >= 0 && i < kNumPrograms; i += step)
            if ((m_aiFlag[i] & kCellCategoryHold) != 0) {
                next = i;
                break;
            }
        if (next < 0)
            return true;
    }
    SelectCell(next, 0);
    if (m_iCategoryHold == kHoldOff)
        SetCategoryHoldFlag();
    // Before the draw, so the newly selected cell is on the page that gets drawn.
    ShowPageOf(next);
    DrawDirtyCells();
    // At the edge next equals first, and holding the key down does not send the same program again
    // and again.
    if (next != first && g_sGlobal.bAutoDumpEnabled)
        TransmitToCurrent(next);
    return true;
}

// ---- Editing

bool CProgramListLayer::ShowConfirmDialog(const juce::String& key)
{
    CAlert alert;
    // One key gives both texts: "RestoreProgram" looks up "TitleRestoreProgram" and
    // "ConfirmRestoreProgram", so a new question needs both strings.
    return alert.ShowOkCancelBox(Localised("Title" + key), Localised("Confirm" + key), true);
}

CMidiManager* CProgramListLayer::ConfirmTransfer(const char* key)
{
    // Without ports the question would be for nothing: that is said first.
    CMidiManager* midi = MidiForCommand(key);
    // Null means either no ports or a refusal. The user has already seen the reason, so callers
    // simply stop.
    return midi != nullptr && ShowConfirmDialog(key) ? midi : nullptr;
}

void CProgramListLayer::ExecuteChangeInfo()
{
    // A second information dialog must not open on top of a dialog already shown.
    if (!CheckProgressSemaphore() || CDialogFlag::IsDialogShown())
        return;
    const int first = GetSelectedProgram();
    // Reduces a larger selection to its lowest program before the fields are read, so what the
    // dialog shows and what is written belong to the same program.
    SelectAlone(first);
    CProgram* program = GetListProgram(first);
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (program == nullptr || accessor == nullptr)
        return;
    // The dialog shows each field whose flag is set and sets every flag on
    // OK: with one program edited every field is shown and written.
    tagProgramInformation info = {};
    // snprintf cuts a text that is too long for the field and always ends it with a zero.
    std::snprintf(info.szName, sizeof(info.szName), "%s", program->GetProgramName());
    info.bName = true;
    info.iCategory = accessor->GetParameter(program, kCategoryNumber);
    info.bCategory = true;
    std::snprintf(info.szProgrammer, sizeof(info.szProgrammer), "%s", program->GetProgrammerName());
    info.bProgrammer = true;
    std::snprintf(info.szComment, sizeof(info.szComment), "%s", program->GetComment());
    info.bComment = true;
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->ReleaseCapture();

    CProgramInfoDialog dialog;
    const int32_t result = dialog.Execute(GetParentWindow(), &info);
    // Not a cancel: the dialog refused a text with multi-byte characters, and the user is told why
    // nothing was changed.
    if (result == CProgramInfoDialog::kResultNotSingleByte) {
        CAlert alert;
        alert.ShowMessageBox(Localised("ErrorDialogTitle"), Localised("ErrorCannotUseMultiByteChar"), true);
        return;
    }
    if (result != 1)
        return;
    for (int index : SelectedPrograms()) {
        CProgram* target = GetListProgram(index);
        if (target == nullptr)
            continue;
        uint8_t before[CProgram::kProgramBlockSize];
        // Taken before the first setter, as the reference for BlocksDiffer.
        target->GetProgramBlockBytes(before);
        if (info.bName)
            target->SetProgramName(info.szName);
        if (info.bCategory)
            accessor->SetParameter(target, kCategoryNumber, info.iCategory);
        if (info.bProgrammer)
            target->SetProgrammerName(info.szProgrammer);
        if (info.bComment)
            target->SetComment(info.szComment);
        // OK with nothing altered leaves the program's cell unmarked and sends no message to the
        // other windows.
        if (!BlocksDiffer(target, before))
            continue;
        m_aiFlag[index] |= kCellDirty;
        SendProgramMessage(kWmProgramParamChanged, index);
    }
    UpdateNameDisplay();
    SetCategoryHoldFlag();
    DrawDirtyCells();
    Modified();
}

// Clears each selected program. Cut passes false because the program has just gone to the
// clipboard and needs no question.
void CProgramListLayer::ExecuteClear(bool confirm)
{
    if (confirm && !ShowConfirmDialog("InitializeProgram"))
        return;
    for (int index : SelectedPrograms()) {
        CProgram* program = GetListProgram(index);
        if (program == nullptr)
            continue;
        program->ClearWithoutRestoreData();
        ProgramReplaced(index);
        Modified();
    }
    SetCategoryHoldFlag();
    DrawDirtyCells();
    UpdateNameDisplay();
    // Only a clear that was confirmed forgets the current program; after Cut the record stays as
    // it was.
    if (confirm) {
        g_sGlobal.sCurrent = tagCurrentProgramInfo{0, -1, -1, nullptr};
        g_sGlobal.pCurrentProgram = nullptr;
    }
}

void CProgramListLayer::ExecuteRestore()
{
    if (!ShowConfirmDialog("RestoreProgram"))
        return;
    // Kept in a variable because it is needed again after the loop, to decide about the dump.
    const std::vector<int> selected = SelectedPrograms();
    for (int index : selected) {
        CProgram* program = GetListProgram(index);
        if (program == nullptr)
            continue;
        program->Restore();
        ProgramReplaced(index);
        Modified();
        // Other windows may show the program's parameters or its name, and each has its own
        // message.
        SendProgramMessage(kWmProgramParamChanged, index);
        SendProgramMessage(kWmProgramNameChanged, index);
    }
    SetCategoryHoldFlag();
    DrawDirtyCells();
    UpdateNameDisplay();
    // The current program on the instrument is a single one, so a restore of several sends none of
    // them.
    if (selected.size() == 1 && g_sGlobal.bAutoDumpEnabled)
        TransmitToCurrent(selected[0]);
}

void CProgramListLayer::ExecuteRightClickMenu(int x, int y)
{
    // Both a right click and a Control press lead here, and the flag keeps a second menu from
    // opening while the first is still up.
    if (!CheckProgressSemaphore() || m_bInRightClickMenu)
        return;
    const int index = PointToIndex(x, y);
    if (index < 0)
        return;
    m_bInRightClickMenu = true;
    // The menu acts on the selection, so a cell outside it becomes the selection first.
    if ((m_aiFlag[index] & kCellSelected) == 0)
        SelectAlone(index);
    CPopupMenu menu;
    // Stays -1 if the menu can't be created, and the switch then does nothing.
    int chosen = -1;
    if (menu.Create(0)) {
        for (int n = 0; n < kRightClickItems; ++n) {
            char key[32];
            // Builds ProgListPopupMenu00 to ProgListPopupMenu08. The number is also the item's id
            // and its case below, so strings, kRightClickItems and switch have to be changed
            // together.
            std::snprintf(key, sizeof(key), "ProgListPopupMenu%02d", n);
            menu.InsertItem(n, n, Localised(key));
        }
        // The list lies kProgramListY below the top of its parent, and the popup takes the
        // parent's coordinates.
        chosen = menu.TrackPopup(x, y + kProgramListY, GetParentWindow(), 0);
        menu.Destroy();
    }
    // Cleared before the command runs, so a command that shows a dialog or takes long does not
    // lock out the menu.
    m_bInRightClickMenu = false;
    switch (chosen) {
    case 0: ExecuteCut(); break;
    case 1: ExecuteCopy(); break;
    case 2: ExecutePaste(); break;
    case 3: ExecuteClear(true); break;
    case 4: ReceiveSelectedProgram(); break;
    case 5: WriteSelectedProgram(); break;
    case 6: ExecuteLoadOneProgram(); break;
    case 7: ExecuteSaveOneProgram(); break;
    case 8: ExecuteRestore(); break;
    default: break;
    }
}

void CProgramListLayer::ExecuteLoadOneProgram()
{
    const int first = GetSelectedProgram();
    SelectAlone(first);
    CFileManager* files = g_sGlobal.pFileManager;
    CProgram* program = GetListProgram(first);
    if (files == nullptr || program == nullptr)
        return;
    // Only 2 means that the program was loaded; with any other answer the list is left as it is.
    if (files->OpenLoadProgramDialog(program) != 2)
        return;
    SetCategoryHoldFlag();
    // An edit window open on the slot would still show the program that was there before, so it is
    // closed.
    ProgramReplaced(first);
    DrawDirtyCells();
    UpdateNameDisplay();
    Modified();
}

void CProgramListLayer::ExecuteSaveOneProgram()
{
    const int first = GetSelectedProgram();
    // Saving changes no program, so beyond the selection nothing is marked or redrawn.
    SelectAlone(first);
    CFileManager* files = g_sGlobal.pFileManager;
    CProgram* program = GetListProgram(first);
    if (files != nullptr && program != nullptr)
        files->OpenSaveProgramDialog(program);
}

void CProgramListLayer::OnCommandFileReport()
{
    if (!CheckProgressSemaphore())
        return;
    // The file manager writes the report beside its place and puts it there
    // whole; the file it hands back is only closed, never removed.
    if (CFileManager* files = g_sGlobal.pFileManager)
        files->SaveReport(GetBankList());
}

void CProgramListLayer::OnCommandEditRestore()
{
    // ExecuteRestore does not test for a running transfer itself, so the check is made here,
    // before the question appears.
    if (CheckProgressSemaphore())
        ExecuteRestore();
}

void CProgramListLayer::OnCommandClear()
{
    if (CheckProgressSemaphore())
        ExecuteClear(true);
}

// ---- Transfers

bool CProgramListLayer::TransmitToCurrent(int index, bool)
{
    CMidiManager* midi = g_sGlobal.pMidiManager;
    CProgram* program = GetListProgram(index);
    // Fails without a message. The automatic dump comes through here on clicks and keys, where an
    // alert each time would be in the way.
    if (midi == nullptr || !midi->IsMidiEnabled() || program == nullptr)
        return false;
    SelectAlone(index);
    // The record tells the MIDI manager which window, slot and library the program comes from.
    return midi->SendProgramToCurrent(CurrentInfo(index), program, true);
}

bool CProgramListLayer::ReceiveFromCurrent(int index, bool)
{
    CMidiManager* midi = g_sGlobal.pMidiManager;
    CProgram* program = GetListProgram(index);
    if (midi == nullptr || !midi->IsMidiEnabled() || program == nullptr)
        return false;
    SelectAlone(index);
    // On failure only the selection has changed: no edit window is closed and the library is not
    // marked as modified.
    if (!midi->ReceiveProgramFromCurrent(CurrentInfo(index), program))
        return false;
    SetCategoryHoldFlag();
    ProgramReplaced(index);
    DrawDirtyCells();
    Modified();
    UpdateNameDisplay();
    // Sent last, when the list itself already shows the new program.
    SendProgramMessage(kWmProgramParamChanged, index);
    SendProgramMessage(kWmProgramEntryChanged, index);
    return true;
}

bool CProgramListLayer::ReceiveProgram(int index, bool report)
{
    CProgram* program = GetListProgram(index);
    // The program is checked first, so no question is asked about a slot that has none.
    CMidiManager* midi = program != nullptr ? ConfirmTransfer("ReceiveProgram") : nullptr;
    if (midi == nullptr)
        return false;
    // A failure is always reported; the report argument only decides whether success is announced
    // too.
    if (!midi->ReceiveProgram(program, index)) {
        MessageAlert(midi->GetErrorText(), "Receive Program Failed");
        return false;
    }
    SetCategoryHoldFlag();
    ProgramReplaced(index);
    DrawDirtyCells();
    UpdateNameDisplay();
    Modified();
    if (report)
        MessageAlert("Receive succeeded.", "Receive Program");
    return true;
}

bool CProgramListLayer::TransmitProgram(int index, bool report)
{
    CProgram* program = GetListProgram(index);
    CMidiManager* midi = program != nullptr ? ConfirmTransfer("WriteProgram") : nullptr;
    if (midi == nullptr)
        return false;
    // Sending leaves the program as it is, so the list needs no redraw and the library is not
    // marked.
    if (!midi->SendProgram(program, index, true)) {
        MessageAlert(midi->GetErrorText(), "Transmit Program Failed");
        return false;
    }
    if (report)
        MessageAlert("Transmit succeeded.", "Transmit Program");
    return true;
}

bool CProgramListLayer::ReceiveSelectedProgram()
{
    // Asked once for the whole selection, not for each program.
    CMidiManager* midi = ConfirmTransfer("ReceiveProgram");
    if (midi == nullptr)
        return false;
    bool received = false;
    bool failed = false;
    for (int index : SelectedPrograms()) {
        CProgram* program = GetListProgram(index);
        // The first failure ends the run. With 4, 5 and 6 selected and 5 failing, 4 has its new
        // data, 6 is not asked for and the result is false.
        if (program == nullptr || !midi->ReceiveProgram(program, index)) {
            failed = true;
            break;
        }
        received = true;
        ProgramReplaced(index);
    }
    // The programs received before a failure keep their new data: they are
    // shown, and the library is marked, either way.
    if (received) {
        SetCategoryHoldFlag();
        SetAllCellDirty();
        DrawDirtyCells();
        Modified();
        UpdateNameDisplay();
    }
    return !failed;
}

bool CProgramListLayer::WriteSelectedProgram()
{
    CMidiManager* midi = ConfirmTransfer("WriteProgram");
    if (midi == nullptr)
        return false;
    for (int index : SelectedPrograms()) {
        CProgram* program = GetListProgram(index);
        // Stops at the first failure too; the programs sent before it stay on the instrument.
        if (program == nullptr || !midi->SendProgram(program, index, true))
            return false;
    }
    return true;
}

bool CProgramListLayer::ReceiveAllProgram(bool)
{
    CBankList* library = GetBankList();
    // Without a library there is nowhere to put the programs, so neither the port check nor the
    // question takes place.
    CMidiManager* midi = library != nullptr ? ConfirmTransfer("ReceiveAllPrograms") : nullptr;
    if (midi == nullptr)
        return false;
    // One transfer fills the whole program bank, so it does not depend on the selection.
    if (!midi->ReceiveAllProgram(library->GetBank(CBank::kTypeProgram)))
        return false;
    SetCategoryHoldFlag();
    SetAllCellDirty();
    DrawDirtyCells();
    Modified();
    UpdateNameDisplay();
    for (int i = 0; i < kNumPrograms; ++i)
        CloseEditWindow(i, false);
    return true;
}

bool CProgramListLayer::TransmitAllProgram(bool)
{
    CBankList* library = GetBankList();
    CMidiManager* midi = library != nullptr ? ConfirmTransfer("WriteAllPrograms") : nullptr;
    if (midi == nullptr)
        return false;
    return midi->SendAllProgram(library->GetBank(CBank::kTypeProgram));
}

// The menu's current-program items act on the selection; with nothing
// selected they do nothing (the lowest index would be program 001, which
// the user did not choose). Without ports they say so whatever is selected.
void CProgramListLayer::OnCommandMidiReceiveCurrent()
{
    if (CheckProgressSemaphore() && MidiForCommand("ReceiveCurrentProgram") != nullptr && IsAnyProgramSelected())
        ReceiveFromCurrent(GetSelectedProgram());
}

void CProgramListLayer::OnCommandMidiReceive()
{
    // Both receive commands lead to the same action on the lowest selected program.
    OnCommandMidiReceiveCurrent();
}

void CProgramListLayer::OnCommandMidiTransmitCurrent()
{
    if (CheckProgressSemaphore() && MidiForCommand("TransmitCurrentProgram") != nullptr && IsAnyProgramSelected())
        TransmitToCurrent(GetSelectedProgram());
}

void CProgramListLayer::OnCommandMidiTransmit()
{
    // As with receiving, both transmit commands do the same thing.
    OnCommandMidiTransmitCurrent();
}

void CProgramListLayer::OnCommandMidiReceiveSelected()
{
    if (CheckProgressSemaphore() && IsAnyProgramSelected())
        ReceiveProgram(GetSelectedProgram(), true);
}

void CProgramListLayer::OnCommandMidiTransmitSelected()
{
    if (CheckProgressSemaphore() && IsAnyProgramSelected())
        TransmitProgram(GetSelectedProgram(), true);
}

void CProgramListLayer::OnCommandMidiReceiveAll()
{
    // Works on the whole bank, so unlike its neighbours it needs no selection.
    if (CheckProgressSemaphore())
        ReceiveAllProgram();
}

void CProgramListLayer::OnCommandMidiTransmitAll()
{
    if (CheckProgressSemaphore())
        TransmitAllProgram();
}

void CProgramListLayer::ExecuteAutoDump(int index, bool)
{
    // The same switch the mouse and the keys test. TransmitToCurrent also selects the program
    // alone before sending it.
    if (g_sGlobal.bAutoDumpEnabled)
        TransmitToCurrent(index);
}

void CProgramListLayer::SendChangeBankNameMessage(int index)
{
    // Sends the same message as a program received from the instrument, so receivers treat both as
    // a changed entry.
    SendProgramMessage(kWmProgramEntryChanged, index);
}
