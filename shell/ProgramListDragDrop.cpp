// The program list's drag and drop and clipboard: dragging the selected
// programs or a favourite out of the list, following a drag over it (the
// drop-target mark, the page that turns under a resting drag), the drops
// (copy, exchange, the plain move that inserts, a favourite reassigned) and
// Cut, Copy and Paste of one program.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxGlobalAccessor.h"
#include "data/params/X8830Record.h"
#include "framework/hfc/CHfcClipboard.h"
#include "framework/hfc/CHfcDrag.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/services/Utility.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseWindow.h"
#include "shell/CLibraryWindow.h"
#include "shell/CProgramListLayer.h"

namespace {

// The name is the identity of the format: sender and receiver both turn it into a number through
// RegisterType. The clipboard uses the same program type, so a copied program and a dragged one
// are the same record.
constexpr char kDragProgramTypeName[] = "x48200DragProgram";
constexpr char kDragFavoriteTypeName[] = "x48200DragFavorite";
// Bits of the modifiers argument, tested with &, so several can be set at once; the order of the
// tests then decides which one counts.
constexpr int kCommand = 2;
constexpr int kOption = 4;
// What the handlers write to *effect. None is also the answer when the pointer is over the list
// but not over a place that can take the drop.
constexpr int kEffectNone = 0;
constexpr int kEffectMove = 1;
constexpr int kEffectCopy = 2;
constexpr int kEffectExchange = 3;

void InsertError(const char* reason)
{
    // A longer reason is cut to fit: snprintf writes at most 127 characters and the ending zero.
    char line[128];
    std::snprintf(line, sizeof(line), "Error@DropInsertFlavor : %s", reason);
    CLibraryWindow::Debug(line);
}

// The favourite slots of a flavour's favourite entries, each 0 to 39.
std::vector<int> ReadFavoriteSlots(CHfcDragFlavor* flavor)
{
    std::vector<int> slots;
    if (flavor == nullptr)
        return slots;
    const uint32_t type = CProgramListLayer::GetDragFavoriteType();
    for (int i = 0; i < flavor->GetCount(); ++i) {
        int32_t slot = -1;
        // An entry of another type or size, or one that can't be read, is passed over and the
        // reading goes on, so one bad entry does not lose the others.
        if (flavor->GetType(i) != type || flavor->GetDataSize(i) != static_cast<int>(sizeof(slot)) ||
            !flavor->GetData(i, &slot, sizeof(slot)))
            continue;
        // The slot later indexes the favourite flags, so anything outside the table is dropped
        // here.
        if (slot >= 0 && slot < kFavoriteCount)
            slots.push_back(slot);
    }
    return slots;
}

// A null flavour fails the loop condition at once and gives false.
bool HasType(CHfcDragFlavor* flavor, uint32_t type)
{
    for (int i = 0; flavor != nullptr && i < flavor->GetCount(); ++i)
        if (flavor->GetType(i) == type)
            return true;
    return false;
}

// The source indices of items dragged inside one list: each a program of
// the list and none twice, else the items are not this list's.
bool SourcesValid(const std::vector<tagDragProgramItem>& items, size_t count)
{
    // With the items 3, 5, 3 the third finds seen[3] set and the answer is false. Only the first
    // count items are looked at, so a caller that passes a smaller count must not use the indices
    // beyond it.
    bool seen[CProgramListLayer::kNumPrograms] = {};
    for (size_t k = 0; k < count && k < items.size(); ++k) {
        const int32_t s = items[k].iIndex;
        if (s < 0 || s >= CProgramListLayer::kNumPrograms || seen[s])
            return false;
        seen[s] = true;
    }
    return true;
}

}  // namespace

uint32_t CProgramListLayer::GetDragProgramType()
{
    return CHfcDrag::RegisterType(kDragProgramTypeName);
}

uint32_t CProgramListLayer::GetDragFavoriteType()
{
    return CHfcDrag::RegisterType(kDragFavoriteTypeName);
}

// Returns the items in the flavour's order, which the copy and exchange drops turn into
// consecutive slots. iIndex is passed on as it came: whoever uses it as an index must check its
// range first, as SourcesValid and SetFavoriteProgram do.
std::vector<tagDragProgramItem> CProgramListLayer::ReadProgramItems(CHfcDragFlavor* flavor)
{
    std::vector<tagDragProgramItem> items;
    if (flavor == nullptr)
        return items;
    const uint32_t type = GetDragProgramType();
    for (int i = 0; i < flavor->GetCount(); ++i) {
        tagDragProgramItem item;
        // The record is filled as raw bytes, so its size must match exactly before it is read.
        if (flavor->GetType(i) != type || flavor->GetDataSize(i) != static_cast<int>(sizeof(item)) ||
            !flavor->GetData(i, &item, sizeof(item)))
            continue;
        items.push_back(item);
    }
    return items;
}

// ---- Dragging out

void CProgramListLayer::TrackDrag(int x, int y)
{
    // The member keeps its value until the drag is over. The tracking and receive handlers take
    // anything but -1 to mean that this list is the source, so clearing it earlier would turn a
    // move into a copy from another window.
    const int pressed = m_iPressIndex;
    CHfcDragFlavor flavor;
    std::vector<tagDragProgramItem> items;
    std::vector<int32_t> slots;
    const bool favourite = m_bDraggingFavorite;
    const int width = favourite ? m_iFavoriteWidth + 1 : m_iCellWidth + 1;
    if (pressed >= 0 && flavor.Create(width, kProgramCellDrawHeight)) {
        if (!favourite) {
            // SelectedPrograms runs upwards, so the lowest program comes first whichever one was
            // pressed: dragging 4 and 7 onto 20 with Option puts 4 in slot 20 and 7 in slot 21.
            for (int index : SelectedPrograms()) {
                tagDragProgramItem item = {};
                item.iIndex = index;
                SetDragProgramItem(&item, GetListProgram(index));
                items.push_back(item);
            }
            // Added in a second loop, once the vector has stopped growing. Growth could move the
            // items and leave the addresses given to AddData pointing at freed memory.
            for (tagDragProgramItem& item : items)
                flavor.AddData(GetDragProgramType(), &item, static_cast<int>(sizeof(item)), -1);
        } else {
            for (int slot = 0; slot < kFavoriteCount; ++slot)
                if ((m_aiFavoriteFlag[slot] & kCellSelected) != 0)
                    slots.push_back(slot);
            for (int32_t& slot : slots)
                flavor.AddData(GetDragFavoriteType(), &slot, static_cast<int>(sizeof(slot)), -1);
        }
        // With nothing selected there is nothing to carry, and no drag starts.
        if (flavor.GetCount() > 0) {
            PaintDragImage(flavor.GetDragImage(), pressed, favourite);
            m_bDragOver = true;
            // Must be set before the drag runs: OnHfcDragReceive uses it to tell a favourite,
            // which swaps assignments, from a program, which is assigned to a favourite slot.
            m_bFavoriteDragRunning = favourite;
            // The image keeps the place the cell had under the press.
            flavor.TrackDrag(x - m_iPressX, y - m_iPressY);
            m_bDragOver = false;
            m_bFavoriteDragRunning = false;
        }
    }
    // Destroyed by hand while items and slots still exist. The flavour was declared before them,
    // so its destructor would run only after they were gone.
    flavor.Destroy();
    // Reached on every path, including the ones where no drag started, so that a later drag from
    // another window is not mistaken for our own.
    m_iPressIndex = -1;
    ClearDropTargetFlag();
    ClearFavoriteDropTargetFlag();
    DrawDirtyCells();
}

// ---- A drag over the list

bool CProgramListLayer::OnHfcDragTrackingEnterWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                                     int modifiers, int* effect)
{
    CBaseLayer::OnHfcDragTrackingEnterWindow(drag, flavor, x, y, modifiers, effect);
    m_iPageHoverTime = 0;
    // Entering is handled as the first move too, so the mark and the effect appear without waiting
    // for the pointer to move again.
    return OnHfcDragTrackingInWindow(drag, flavor, x, y, modifiers, effect);
}

bool CProgramListLayer::OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                                  int* effect)
{
    CBaseLayer::OnHfcDragTrackingInWindow(drag, flavor, x, y, modifiers, effect);
    m_bDragOver = true;
    // While a transfer or other progress holds the list, the drag is turned away and *effect is
    // left as the caller had it.
    if (!CheckProgressSemaphore())
        return false;
    const bool own = m_iPressIndex != -1;
    int result = kEffectNone;
    if (HasType(flavor, GetDragProgramType())) {
        // The old mark is cleared and the new one set on each move, before the single draw below,
        // so no earlier target stays marked.
        ClearDropTargetFlag();
        ClearFavoriteDropTargetFlag();
        // A bank button wins over whatever lies beneath it: both index and slot become -1 there,
        // so a drag resting on a button marks no target and reports no effect.
        const int index = CheckOnBankButton(x, y) >= 0 ? -1 : PointToIndex(x, y);
        const int slot = index >= 0 || CheckOnBankButton(x, y) >= 0 ? -1 : PointToFavoriteIndex(x, y);
        // A favourite stores a program number of this library. A number from another window would
        // name a different program here, so favourite slots accept programs only from our own
        // drag.
        if (index >= 0 || (slot >= 0 && own)) {
            if (index >= 0)
                ChangeCellFlag(index, kCellDropTarget, true);
            else
                ChangeFavoriteFlag(slot, kCellDropTarget, true);
            // Option is tested before Command: with both held the modifiers are 6, 6 & 4 is not
            // zero, and the drop is a copy. From another window it is a copy whatever is held.
            // OnHfcDragReceive tests in the same order and the two must stay in step.
            if (!own || (modifiers & kOption) != 0)
                result = kEffectCopy;
            else if ((modifiers & kCommand) != 0)
                result = kEffectExchange;
            else
                result = kEffectMove;
        }
        DrawDirtyCells();
    } else if (HasType(flavor, GetDragFavoriteType())) {
        ClearFavoriteDropTargetFlag();
        const int slot = PointToFavoriteIndex(x, y);
        // A favourite can be dropped only on a favourite, and only within the list it came from.
        if (slot >= 0 && own && m_bFavoriteDragRunning) {
            ChangeFavoriteFlag(slot, kCellDropTarget, true);
            result = (modifiers & kOption) != 0    ? kEffectCopy
                     : (modifiers & kCommand) != 0 ? kEffectExchange
                                                   : kEffectMove;
        }
        DrawFavoriteCell(true, false);
    } else {
        // Neither of our types: the drag is not for this list, and *effect is not touched.
        return false;
    }
    if (effect != nullptr)
        *effect = result;
    return true;
}

// Takes back what tracking set, so a drag that leaves without dropping leaves no mark behind.
bool CProgramListLayer::OnHfcDragTrackingLeaveWindow(CHfcDrag* drag)
{
    CBaseLayer::OnHfcDragTrackingLeaveWindow(drag);
    m_bDragOver = false;
    m_iPageHoverTime = 0;
    ClearDropTargetFlag();
    ClearFavoriteDropTargetFlag();
    DrawDirtyCells();
    return false;
}

bool CProgramListLayer::OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                         int* effect)
{
    CBaseLayer::OnHfcDragReceive(drag, flavor, x, y, modifiers, effect);
    if (!CheckProgressSemaphore())
        return false;
    // Still true during our own drag, because TrackDrag resets the index only after the drag has
    // ended.
    const bool own = m_iPressIndex != -1;
    int result = kEffectNone;
    const int index = PointToIndex(x, y);
    const int slot = PointToFavoriteIndex(x, y);
    if (index >= 0 && !m_bFavoriteDragRunning) {
        // A drop that changes nothing leaves the selection and the program
        // on the instrument as they were.
        uint32_t selection[kNumPrograms];
        for (int i = 0; i < kNumPrograms; ++i)
            selection[i] = m_aiFlag[i] & kCellSelected;
        // Kept for the way back. The record is cleared before the drop because the slot it names
        // may hold another program afterwards.
        const tagCurrentProgramInfo current = g_sGlobal.sCurrent;
        CProgram* currentProgram = g_sGlobal.pCurrentProgram;
        g_sGlobal.sCurrent = tagCurrentProgramInfo{0, -1, -1, nullptr};
        g_sGlobal.pCurrentProgram = nullptr;
        // The drops select each slot they fill, so starting from an empty selection leaves just
        // the landed programs selected.
        ClearSelectedFlag();
        bool changed = false;
        if (!own) {
            changed = DropCopyFlavorFromOtherWindow(flavor, index);
            result = kEffectCopy;
        } else if ((modifiers & kOption) != 0) {
            changed = DropCopyFlavor(flavor, index);
            result = kEffectCopy;
        } else if ((modifiers & kCommand) != 0) {
            changed = DropExchangeFlavor(flavor, index);
            result = kEffectExchange;
        } else {
            changed = DropInsertFlavor(flavor, index);
            result = kEffectMove;
        }
        // The drops return false only before they have written to any program, so putting back the
        // selection and the current program is enough to undo everything.
        if (!changed) {
            result = kEffectNone;
            for (int i = 0; i < kNumPrograms; ++i)
                ChangeCellFlag(i, kCellSelected, selection[i] != 0);
            g_sGlobal.sCurrent = current;
            g_sGlobal.pCurrentProgram = currentProgram;
            UpdateNameDisplay();
        }
        m_bDragOver = false;
        ClearDropTargetFlag();
        ClearFavoriteDropTargetFlag();
        DrawDirtyCells();
    } else if (slot >= 0) {
        // A drop on a favourite from another window changes nothing and reports no effect.
        if (own) {
            // Read before the selection is cleared, so a refused drop can select it again.
            const int before = GetSelectedFavorite();
            ClearFavoriteSelectedFlag();
            bool changed = false;
            if (m_bFavoriteDragRunning) {
                changed = DropFavoriteToFavoriteFlavor(flavor, slot);
                result = changed ? kEffectMove : kEffectNone;
            } else {
                changed = DropProgramToFavoriteFlavor(flavor, slot);
                result = changed ? kEffectCopy : kEffectNone;
            }
            if (!changed)
                SelectFavoriteCell(before, 3);
        }
        m_bDragOver = false;
        ClearFavoriteDropTargetFlag();
        DrawFavoriteCell(true, false);
    }
    // Done whether or not the drop changed anything, so the window that received it comes to the
    // front.
    if (CBaseWindow* window = GetBaseWindow()) {
        window->Show();
        window->Activate();
    }
    if (effect != nullptr)
        *effect = result;
    return true;
}

// ---- The drops

void CProgramListLayer::EndProgramDrop()
{
    // The category flags belong to slots, and the slots now hold other programs, so the flags are
    // set anew before the repaint.
    SetCategoryHoldFlag();
    Modified();
    Refresh();
}

// Puts the k-th item in slot target + k. What would run past the end is left out: three items
// dropped on the last slot but one fill two slots and the third is ignored. Each item carries its
// own program data, so a copy that overlaps its sources works: 1 and 2 dropped on 2 leave 1 in
// slot 2 and the old 2 in slot 3.
bool CProgramListLayer::CopyItems(const std::vector<tagDragProgramItem>& items, int target)
{
    if (items.empty() || target < 0 || target >= kNumPrograms)
        return false;
    for (size_t k = 0; k < items.size() && target + static_cast<int>(k) < kNumPrograms; ++k) {
        const int slot = target + static_cast<int>(k);
        CProgram* program = GetListProgram(slot);
        // The item meant for a missing program is skipped, not moved on to the next slot.
        if (program == nullptr)
            continue;
        // The slot keeps its own backup: Restore returns to what it held.
        GetDropProgramItem(program, &items[k]);
        ChangeCellFlag(slot, kCellSelected, true);
        // Closes an edit window still open on the program that was just overwritten and marks the
        // cell for redrawing.
        ProgramReplaced(slot);
    }
    EndProgramDrop();
    return true;
}

bool CProgramListLayer::DropCopyFlavor(CHfcDragFlavor* flavor, int target)
{
    return CopyItems(ReadProgramItems(flavor), target);
}

// Takes the same path as a copy inside the list: CopyItems goes by the items' order and not by
// iIndex, which counts in the other window's list.
bool CProgramListLayer::DropCopyFlavorFromOtherWindow(CHfcDragFlavor* flavor, int target)
{
    return CopyItems(ReadProgramItems(flavor), target);
}

bool CProgramListLayer::DropExchangeFlavor(CHfcDragFlavor* flavor, int target)
{
    const std::vector<tagDragProgramItem> items = ReadProgramItems(flavor);
    if (items.empty() || target < 0 || target >= kNumPrograms)
        return false;
    // Items that would land beyond the last slot take no part and stay where they are. As target
    // is inside the list, count is at least 1.
    const size_t count = std::min(items.size(), static_cast<size_t>(kNumPrograms - target));
    // Both the range and the absence of duplicates matter: the indices address the arrays below,
    // and a duplicate would make the two lists built from them differ in length.
    if (!SourcesValid(items, count))
        return false;
    // The dragged programs go to target, target + 1 ...; the programs they
    // displace go, in order, to the places the dragged ones left. With the
    // two ranges apart each pair swaps; where they overlap every program
    // still ends in exactly one place.
    bool isSource[kNumPrograms] = {};
    bool isTarget[kNumPrograms] = {};
    for (size_t k = 0; k < count; ++k) {
        isSource[items[k].iIndex] = true;
        isTarget[target + static_cast<int>(k)] = true;
    }
    std::vector<int> freed;
    std::vector<int> displaced;
    for (int i = 0; i < kNumPrograms; ++i) {
        // Dragging 2 and 3 onto 3 gives the sources 2, 3 and the targets 3, 4. Slot 2 is freed and
        // program 4 displaced; slot 3 is both and belongs to neither list.
        if (isSource[i] && !isTarget[i])
            freed.push_back(i);
        if (isTarget[i] && !isSource[i])
            displaced.push_back(i);
    }
    std::vector<std::vector<uint8_t>> before(displaced.size(), std::vector<uint8_t>(CProgram::kProgramBlockSize));
    // Saved before the next loop overwrites them. The dragged programs need no such copy, since
    // the items hold their data.
    for (size_t j = 0; j < displaced.size(); ++j)
        GetListProgram(displaced[j])->GetProgramBlockBytes(before[j].data());
    for (size_t k = 0; k < count; ++k) {
        const int slot = target + static_cast<int>(k);
        GetDropProgramItem(GetListProgram(slot), &items[k]);
        ChangeCellFlag(slot, kCellSelected, true);
        ProgramReplaced(slot);
    }
    // Both lists have the same length: sources and targets are equally many, and the slots they
    // share were taken from both. In the example above 4 goes into slot 2, after 2 and 3 have gone
    // to 3 and 4.
    for (size_t j = 0; j < freed.size() && j < displaced.size(); ++j) {
        GetListProgram(freed[j])->SetProgramBlockBytes(before[j].data());
        ProgramReplaced(freed[j]);
    }
    EndProgramDrop();
    return true;
}

bool CProgramListLayer::DropInsertFlavor(CHfcDragFlavor* flavor, int target)
{
    const std::vector<tagDragProgramItem> items = ReadProgramItems(flavor);
    const int n = static_cast<int>(items.size());
    // All items must be valid here, not just those that fit: an insertion moves all of them or
    // none.
    if (n == 0 || target < 0 || target >= kNumPrograms || !SourcesValid(items, items.size())) {
        InsertError("Can not get data.");
        return false;
    }
    std::vector<int> dragged;
    for (const tagDragProgramItem& item : items)
        dragged.push_back(item.iIndex);
    // The run goes in by list position, whatever order the items arrived in.
    std::sort(dragged.begin(), dragged.end());
    // Counts the dragged programs that lie before the target. Taking them out moves the target up
    // by that many places.
    const int a = static_cast<int>(std::count_if(dragged.begin(), dragged.end(), [&](int s) { return s < target; }));
    const int b = n - a;
    // A run that includes programs from the target or below it would spill over the end, so it is
    // refused. If all come from above, the run ends on the target and always fits.
    if (target + n > kNumPrograms && b > 0) {
        InsertError("Can not insert to the tail of list.");
        return false;
    }
    // From above, the run lands behind the target program: 2 dropped on 5 gives start 5, and 3 to
    // 5 each move up one. From below it lands in front: 5 dropped on 2 gives start 2, and 2 to 4
    // each move down one. For 2 and 3 dropped on 6, start is 5 and they fill slots 5 and 6.
    const int start = a > 0 ? target - a + 1 : target;
    // The new order: the others closed up, the dragged run put in at start.
    std::vector<int> order;
    bool isDragged[kNumPrograms] = {};
    for (int s : dragged)
        isDragged[s] = true;
    for (int i = 0; i < kNumPrograms; ++i)
        if (!isDragged[i])
            order.push_back(i);
    // order[slot] now names the program that goes to that slot. The checks above keep start within
    // the closed-up list, which the iterator needs.
    order.insert(order.begin() + start, dragged.begin(), dragged.end());

    std::vector<std::vector<uint8_t>> before(kNumPrograms, std::vector<uint8_t>(CProgram::kProgramBlockSize));
    // All blocks are read before the first is written, because the loop below overwrites slots
    // that later ones still have to read from.
    for (int i = 0; i < kNumPrograms; ++i)
        GetListProgram(i)->GetProgramBlockBytes(before[i].data());
    // The dragged blocks come from the items, in index order.
    std::vector<const tagDragProgramItem*> byIndex(kNumPrograms, nullptr);
    // The pointers lead into items, which must not change until the writing is done.
    for (const tagDragProgramItem& item : items)
        byIndex[item.iIndex] = &item;
    for (int slot = 0; slot < kNumPrograms; ++slot) {
        const int from = order[slot];
        if (isDragged[from]) {
            GetDropProgramItem(GetListProgram(slot), byIndex[from]);
            ChangeCellFlag(slot, kCellSelected, true);
            // A dragged program that ends where it began stays selected but keeps its edit window
            // open.
            if (from != slot)
                ProgramReplaced(slot);
        } else if (from != slot) {
            // Slots keep their backups: only the block moves.
            GetListProgram(slot)->SetProgramBlockBytes(before[from].data());
            ProgramReplaced(slot);
        }
    }
    EndProgramDrop();
    return true;
}

// Changes only which program the slot points to, never the program itself. The range check on
// program also guards against an index that came unchecked out of a dragged item.
bool CProgramListLayer::SetFavoriteProgram(int slot, int program)
{
    CGlobal* global = GetLibraryGlobal();
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    if (slot < 0 || slot >= kFavoriteCount || program < 0 || program >= kNumPrograms || global == nullptr ||
        accessor == nullptr)
        return false;
    accessor->SetParameter(global, kX8830GlobalGroupFavoriteProgram, static_cast<uint32_t>(slot), program);
    // Marks the cell and leaves the drawing to the caller.
    m_aiFavoriteFlag[slot] |= kCellDirty;
    return true;
}

void CProgramListLayer::EndFavoriteDrop(int slot)
{
    SelectFavoriteCell(slot, 3);
    Modified();
    Refresh();
}

bool CProgramListLayer::DropFavoriteToFavoriteFlavor(CHfcDragFlavor* flavor, int slot)
{
    const std::vector<int> slots = ReadFavoriteSlots(flavor);
    if (slots.empty() || slot < 0 || slot >= kFavoriteCount)
        return false;
    // Only the first of the dragged slots takes part; the others keep their assignments.
    const int pressed = slots.front();
    // Both assignments are read before either is written, or the second write would put back the
    // first. If slot 4 holds program 10 and slot 7 holds 25, dragging 7 onto 4 leaves 25 in slot 4
    // and 10 in slot 7.
    const int a = GetFavoriteProgram(slot);
    const int b = GetFavoriteProgram(pressed);
    if (!SetFavoriteProgram(slot, b) || !SetFavoriteProgram(pressed, a))
        return false;
    EndFavoriteDrop(slot);
    return true;
}

bool CProgramListLayer::DropProgramToFavoriteFlavor(CHfcDragFlavor* flavor, int slot)
{
    const std::vector<tagDragProgramItem> items = ReadProgramItems(flavor);
    // A slot holds one program, so the first item is used, which for a drag from this list is the
    // lowest selected one.
    if (items.empty() || !SetFavoriteProgram(slot, items.front().iIndex))
        return false;
    EndFavoriteDrop(slot);
    return true;
}

// ---- The clipboard

namespace {

// The application's clipboard, or one of our own (the clipboard holds no
// state of its own: every instance reaches the same platform clipboard).
CHfcClipboard& Clipboard()
{
    static CHfcClipboard own;
    return g_sGlobal.pClipboard != nullptr ? *g_sGlobal.pClipboard : own;
}

}  // namespace

void CProgramListLayer::ExecuteCopy()
{
    // Nothing chosen, nothing copied (and so nothing cut).
    if (!CheckProgressSemaphore() || !IsAnyProgramSelected())
        return;
    const int first = GetSelectedProgram();
    // Narrows the selection to the program that is copied. ExecuteCut depends on it: what it
    // clears next is exactly this selection.
    SelectAlone(first);
    CProgram* program = GetListProgram(first);
    if (program == nullptr)
        return;
    tagDragProgramItem item = {};
    // iIndex is filled in for the record's sake; a paste goes to the selected slot and does not
    // look at it.
    item.iIndex = first;
    SetDragProgramItem(&item, program);
    CHfcClipboard& clipboard = Clipboard();
    if (clipboard.Open(nullptr)) {
        clipboard.SetData(GetDragProgramType(), &item, sizeof(item));
        clipboard.Close();
    }
}

void CProgramListLayer::ExecutePaste()
{
    // With nothing selected there is no program to paste over.
    if (!CheckProgressSemaphore() || !IsAnyProgramSelected())
        return;
    const int first = GetSelectedProgram();
    SelectAlone(first);
    CProgram* program = GetListProgram(first);
    CHfcClipboard& clipboard = Clipboard();
    const uint32_t type = GetDragProgramType();
    // The null test comes first, so the clipboard is not opened on a path that would never close
    // it.
    if (program == nullptr || !clipboard.Open(nullptr))
        return;
    // The clipboard crosses processes: only an item of exactly our size is
    // taken, and the program's own copy bounds and ends its texts.
    tagDragProgramItem item = {};
    unsigned int copied = 0;
    // The tests run in this order and stop at the first that fails, so the data is read only when
    // its format and size are known to fit.
    const bool taken = clipboard.IsFormatAvailable(type) && clipboard.GetSize(type) == sizeof(item) &&
                       clipboard.GetData(type, &item, sizeof(item), &copied) && copied == sizeof(item);
    // Closed on success and failure alike before anything else happens, since other programs can't
    // use the clipboard while it is open.
    clipboard.Close();
    if (!taken)
        return;
    ProgramReplaced(first);
    GetDropProgramItem(program, &item);
    SetCategoryHoldFlag();
    DrawDirtyCells();
    UpdateNameDisplay();
    Modified();
    // The slot no longer holds the program the record stood for, so the record is cleared, as it
    // is after a drop or a confirmed clear.
    g_sGlobal.sCurrent = tagCurrentProgramInfo{0, -1, -1, nullptr};
    g_sGlobal.pCurrentProgram = nullptr;
}

void CProgramListLayer::ExecuteCut()
{
    if (!CheckProgressSemaphore() || !IsAnyProgramSelected())
        return;
    // The order matters: the copy needs the program before it is cleared, and it reduces the
    // selection to one. With 3, 8 and 9 selected, only 3 is copied and cleared.
    ExecuteCopy();
    // False leaves out the question, and with it the clearing of the current-program record.
    ExecuteClear(false);
}

void CProgramListLayer::OnCommandCut()
{
    ExecuteCut();
}

void CProgramListLayer::OnCommandCopy()
{
    ExecuteCopy();
}

void CProgramListLayer::OnCommandPaste()
{
    ExecutePaste();
}
