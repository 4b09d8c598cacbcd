// The list control: items, grid layout, selection requests from mouse and
// keys, scrolling by lines and the cell-by-cell or whole-list redraw.
#include "framework/hfc/CHfcCtrlList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcUiLock.h"
#include "framework/hfc/CHfcWindowLayer.h"

// ---- items

CHfcCtrlListItem::CHfcCtrlListItem()
    : m_bEnabled(true), m_bVisible(true), m_bSelected(false), m_iUserValue(0), m_iUserWord(0), m_pIcon(nullptr),
      m_bDirty(true), m_iIndex(0), m_bHold(false), m_bDropTarget(false), m_iUserData(0)
{
}

// Stores at most kMaxCaption characters. The comparison uses the cut length, so setting the same
// overlong text twice leaves the item clean and costs no redraw.
void CHfcCtrlListItem::SetCaption(const char* caption)
{
    CHfcUiLock lock;
    if (caption == nullptr)
        caption = "";
    const size_t length = strnlen(caption, kMaxCaption);
    if (m_sCaption.size() == length && m_sCaption.compare(0, length, caption, length) == 0)
        return;
    m_sCaption.assign(caption, length);
    m_bDirty = true;
}

// Cuts the text to fit and always terminates it: with size 4, "Piano" comes back as "Pia". Without
// a buffer or room for the zero, nothing is written.
char* CHfcCtrlListItem::GetCaption(char* buffer, int size) const
{
    CHfcUiLock lock;
    if (buffer == nullptr || size <= 0)
        return buffer;
    const size_t n = std::min(m_sCaption.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, m_sCaption.data(), n);
    buffer[n] = '\0';
    return buffer;
}

namespace {
// Shared by the flag and icon setters. The dirty flag is only ever raised here, so setting the
// same value again neither causes a redraw nor cancels one that is pending.
template <typename T>
void ChangeField(T& field, T value, bool& dirty)
{
    CHfcUiLock lock;
    if (field == value)
        return;
    field = value;
    dirty = true;
}
}  // namespace

void CHfcCtrlListItem::SetEnabled(bool enabled)
{
    ChangeField(m_bEnabled, enabled, m_bDirty);
}

void CHfcCtrlListItem::SetVisible(bool visible)
{
    ChangeField(m_bVisible, visible, m_bDirty);
}

void CHfcCtrlListItem::SetSelected(bool selected)
{
    ChangeField(m_bSelected, selected, m_bDirty);
}

void CHfcCtrlListItem::SetHold(bool hold)
{
    ChangeField(m_bHold, hold, m_bDirty);
}

void CHfcCtrlListItem::SetIcon(CHfcBmp* icon)
{
    ChangeField(m_pIcon, icon, m_bDirty);
}

void CHfcCtrlListItem::SetDropTarget(bool target)
{
    ChangeField(m_bDropTarget, target, m_bDirty);
}

// Copies the state of another item, including its icon pointer, so both items then refer to the
// same bitmap. SetCaption takes the lock again while it is held here, so the lock has to allow
// nesting.
void CHfcCtrlListItem::Assign(const CHfcCtrlListItem& item)
{
    CHfcUiLock lock;
    if (&item == this)
        return;
    // The index stays: it is the item's place in its own list.
    m_bEnabled = item.m_bEnabled;
    m_bVisible = item.m_bVisible;
    SetCaption(item.m_sCaption.c_str());
    m_bSelected = item.m_bSelected;
    m_iUserValue = item.m_iUserValue;
    m_iUserWord = item.m_iUserWord;
    m_pIcon = item.m_pIcon;
    m_bHold = item.m_bHold;
    m_bDropTarget = item.m_bDropTarget;
    m_iUserData = item.m_iUserData;
    // Raised even if nothing differed, because the plain assignments above do not compare.
    m_bDirty = true;
}

// ---- the list

const tagHfcCtrlListParam CHfcCtrlList::sm_mDefaultParam = {
    0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr,
    0, 0, 0, 0, 0, 0, 0,       0,       0,       kHfcListColumnMajor | kHfcListDragStart | 0x01000000u,
    0, 0, 0, 0};

CHfcCtrlList::CHfcCtrlList()
    : m_sParam(sm_mDefaultParam), m_iCurrentLine(0), m_fCellWidth(0), m_fCellHeight(0), m_bHoldMode(false),
      m_bPartialUpdate(false), m_bNow(true), m_bContextOnPress(false), m_iPressMode(kPressNone), m_iPressedItem(-1),
      m_bDragArmed(false), m_sPressPoint{0, 0}
{
}

CHfcCtrlList::~CHfcCtrlList()
{
    if (m_bCreated)
        CHfcCtrlList::Destroy();
    // Items can be added without Create, and those are not covered by the Destroy above. After a
    // Destroy the list is already empty and this deletes nothing.
    ClearItems();
}

// All checks come before the first assignment, so a refused call leaves the control as it was.
// Zero sizes in the record are then replaced by values taken from the font and the grid.
bool CHfcCtrlList::Create(const tagHfcCtrlListParam* param, int id, int data)
{
    CHfcUiLock lock;
    if (param == nullptr || param->pBmpFont == nullptr || param->iWidth <= 0 || param->iHeight <= 0)
        return false;
    m_sParam = *param;
    // A grid without columns or rows would have cells of no size.
    m_sParam.iColumns = std::max(m_sParam.iColumns, 1);
    m_sParam.iRows = std::max(m_sParam.iRows, 1);
    CreateBase(m_sParam.iX, m_sParam.iY, m_sParam.iWidth, m_sParam.iHeight, id, data);
    SetMinIntValue(0, true);
    SetMaxIntValue(m_sParam.iMaxItems, true);
    m_iCurrentLine = 0;
    // Cell sizes stay fractional and are cut to whole pixels only when an edge is computed. A
    // width of 10 with 4 columns gives 2.5 and edges at 0, 2, 5, 7 and 10, so rounding errors do
    // not add up across the grid.
    m_fCellWidth = static_cast<float>(m_sParam.iWidth) / static_cast<float>(m_sParam.iColumns);
    m_fCellHeight = static_cast<float>(m_sParam.iHeight) / static_cast<float>(m_sParam.iRows);
    if (m_sParam.iCharWidth == 0)
        m_sParam.iCharWidth = m_sParam.pBmpFont->GetWidth();
    // The font strip stacks 128 glyphs, so a strip 1024 pixels high has characters 8 pixels high.
    if (m_sParam.iCharHeight == 0)
        m_sParam.iCharHeight = m_sParam.pBmpFont->GetHeight() / 128;
    // Zero asks for vertically centred text. The offset counts from inside the margin, hence the
    // last subtraction: cell height 20, characters 8 and margin 2 give 10 - 4 - 2 = 4, which
    // PaintItem draws at 2 + 4 = 6, with 6 pixels left below.
    if (m_sParam.iTextY == 0)
        m_sParam.iTextY = static_cast<int>(m_fCellHeight / 2) - m_sParam.iCharHeight / 2 - m_sParam.iMarginY;
    // A 1 means the cell may still show something. Starting with all of them set makes the first
    // DrawList treat each empty cell as one to be erased.
    m_abCellShown.assign(static_cast<size_t>(GetNumViewItems()), 1);
    m_bPartialUpdate = false;
    m_bNow = true;
    ResetPress();
    return true;
}

void CHfcCtrlList::Destroy()
{
    CHfcUiLock lock;
    ClearItems();
    m_abCellShown.clear();
    m_sParam = sm_mDefaultParam;
    CHfcControl::Destroy();
}

void CHfcCtrlList::Show(bool dirty)
{
    CHfcUiLock lock;
    // Read before the base call, which may change the flag.
    const bool wasVisible = m_bVisible;
    CHfcControl::Show(dirty);
    // Erased while hidden: every cell must be painted again.
    if (!wasVisible)
        MarkAllItemsDirty();
}

// Cell rectangles are derived from m_sRect, so after a move no item is where it was painted.
// Marking them all makes the cell-by-cell path repaint them as well.
bool CHfcCtrlList::Move(int x, int y, bool dirty)
{
    CHfcUiLock lock;
    MarkAllItemsDirty();
    return CHfcControl::Move(x, y, dirty);
}

// The number of columns and rows stays and the cells stretch. Create has made both at least 1, so
// the m_bCreated test also protects the divisions. The new cell sizes are in place before the base
// call.
bool CHfcCtrlList::Resize(int width, int height, bool dirty)
{
    CHfcUiLock lock;
    if (!m_bCreated || width <= 0 || height <= 0)
        return false;
    m_sParam.iWidth = width;
    m_sParam.iHeight = height;
    m_fCellWidth = static_cast<float>(width) / static_cast<float>(m_sParam.iColumns);
    m_fCellHeight = static_cast<float>(height) / static_cast<float>(m_sParam.iRows);
    MarkAllItemsDirty();
    return CHfcControl::Resize(width, height, dirty);
}

// ---- layout

int CHfcCtrlList::GetNumViewItems() const
{
    return m_sParam.iColumns * m_sParam.iRows;
}

// A line is the unit of scrolling: a column of the grid in column-major order, a row otherwise.
// The lower bound of 1 protects the divisions by this value when the record holds no grid.
int CHfcCtrlList::GetItemsPerLine() const
{
    return std::max(IsColumnMajor() ? m_sParam.iRows : m_sParam.iColumns, 1);
}

int CHfcCtrlList::GetNumViewLines() const
{
    return std::max(IsColumnMajor() ? m_sParam.iColumns : m_sParam.iRows, 1);
}

// Rounds up, so a partly filled line counts: 10 items at 4 per line make 2 + 1 = 3 lines. An empty
// list has 0.
int CHfcCtrlList::GetNumLines() const
{
    const int perLine = GetItemsPerLine();
    const int n = GetNumItems();
    return n / perLine + (n % perLine != 0 ? 1 : 0);
}

int CHfcCtrlList::GetItemLine(int index)
{
    return index / GetItemsPerLine();
}

void CHfcCtrlList::CellIndicatorToPoint(tagHfcPoint* point, int column, int row)
{
    if (point == nullptr)
        return;
    point->x = m_sRect.left + static_cast<int>(static_cast<float>(column) * m_fCellWidth);
    point->y = m_sRect.top + static_cast<int>(static_cast<float>(row) * m_fCellHeight);
}

// A view index numbers the cells on screen from 0, line after line. With 4 rows in column-major
// order, index 6 is column 1, row 2; with 3 columns in row-major order it is column 0, row 2.
// Either output may be null.
void CHfcCtrlList::ViewIndexToCellIndicator(int* column, int* row, int viewIndex)
{
    const int rows = std::max(m_sParam.iRows, 1), columns = std::max(m_sParam.iColumns, 1);
    const int c = IsColumnMajor() ? viewIndex / rows : viewIndex % columns;
    const int r = IsColumnMajor() ? viewIndex % rows : viewIndex / columns;
    if (column != nullptr)
        *column = c;
    if (row != nullptr)
        *row = r;
}

void CHfcCtrlList::ViewIndexToPoint(tagHfcPoint* point, int viewIndex)
{
    int c = 0, r = 0;
    ViewIndexToCellIndicator(&c, &r, viewIndex);
    CellIndicatorToPoint(point, c, r);
}

// The right and bottom edges use the same formula as the left and top edges of the next cell, so
// neighbours neither overlap nor leave a gap between them.
tagHfcRect CHfcCtrlList::CellRect(int viewIndex)
{
    int c = 0, r = 0;
    ViewIndexToCellIndicator(&c, &r, viewIndex);
    return tagHfcRect{m_sRect.left + static_cast<int>(static_cast<float>(c) * m_fCellWidth),
                      m_sRect.top + static_cast<int>(static_cast<float>(r) * m_fCellHeight),
                      m_sRect.left + static_cast<int>(static_cast<float>(c + 1) * m_fCellWidth),
                      m_sRect.top + static_cast<int>(static_cast<float>(r + 1) * m_fCellHeight)};
}

namespace {
// The cell k whose span trunc(k * size) .. trunc((k + 1) * size) holds p.
int CellOf(int p, float size, int count)
{
    if (size <= 0)
        return 0;
    // Only a first estimate, since the real edges are cut to whole pixels; the two loops correct
    // it.
    int k = std::min(static_cast<int>(static_cast<float>(p) / size), count - 1);
    while (k > 0 && static_cast<int>(static_cast<float>(k) * size) > p)
        --k;
    // With size 2.5 and p = 2 the estimate is 0, but cell 1 starts at trunc(2.5) = 2, so the
    // answer moves on to 1. Without this step a click could hit a different cell from the one
    // drawn there.
    while (k + 1 < count && static_cast<int>(static_cast<float>(k + 1) * size) <= p)
        ++k;
    return k;
}
}  // namespace

// Takes a point relative to the control. The optional outputs give the cell corner minus the
// point, so they are zero or negative: with cells 2.5 wide, x = 9 lies in column 3, whose edge is
// 7, and cellDx is -2. Outside the control the result is -1 and the outputs stay unset.
int CHfcCtrlList::PointToViewIndex(int x, int y, int* cellDx, int* cellDy)
{
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return -1;
    const int c = CellOf(x, m_fCellWidth, m_sParam.iColumns);
    const int r = CellOf(y, m_fCellHeight, m_sParam.iRows);
    if (cellDx != nullptr)
        *cellDx = static_cast<int>(static_cast<float>(c) * m_fCellWidth) - x;
    if (cellDy != nullptr)
        *cellDy = static_cast<int>(static_cast<float>(r) * m_fCellHeight) - y;
    return IsColumnMajor() ? c * m_sParam.iRows + r : r * m_sParam.iColumns + c;
}

int CHfcCtrlList::ViewIndexToIndex(int viewIndex)
{
    if (viewIndex < 0 || viewIndex >= GetNumViewItems())
        return -1;
    const int index = m_iCurrentLine * GetItemsPerLine() + viewIndex;
    return index < GetNumItems() ? index : -1;
}

// The reverse of ViewIndexToIndex; -1 also means that the item exists but is scrolled out of view.
int CHfcCtrlList::IndexToViewIndex(int index)
{
    if (!ValidIndex(index))
        return -1;
    const int v = index - m_iCurrentLine * GetItemsPerLine();
    return (v >= 0 && v < GetNumViewItems()) ? v : -1;
}

// A point outside gives view index -1, which ViewIndexToIndex turns into -1 again, so no separate
// test is needed.
int CHfcCtrlList::PointToIndex(int x, int y)
{
    CHfcUiLock lock;
    return ViewIndexToIndex(PointToViewIndex(x, y, nullptr, nullptr));
}

CHfcCtrlListItem* CHfcCtrlList::ItemAt(int x, int y, int* index)
{
    *index = PointToIndex(x, y);
    return GetItem(*index);
}

// The last line may become the first one shown, so with 3 lines the range is 0 to 2, and an empty
// list stays at 0.
void CHfcCtrlList::SetCurrentLine(int line)
{
    CHfcUiLock lock;
    line = std::clamp(line, 0, std::max(GetNumLines() - 1, 0));
    if (line == m_iCurrentLine)
        return;
    // The items themselves have not changed, but each now belongs in another cell, so all must be
    // painted again.
    MarkAllItemsDirty();
    m_iCurrentLine = line;
    SetDirty(true);
}

void CHfcCtrlList::AutoScroll(int index, int mode)
{
    CHfcUiLock lock;
    if (!ValidIndex(index))
        return;
    const int line = GetItemLine(index), lines = GetNumViewLines();
    if (mode == 0) {
        if (line < m_iCurrentLine)
            SetCurrentLine(line);
        else if (line >= m_iCurrentLine + lines - 1)
            SetCurrentLine(line - lines + 1);
    } else if (mode == 1) {
        SetCurrentLine(line - line % lines);
    }
    SetDirty(true);
}

// Pure arithmetic on the index; whether such an item exists is for the caller to check.
bool CHfcCtrlList::CheckNeedScroll(int index)
{
    CHfcUiLock lock;
    const int line = GetItemLine(index);
    return line < m_iCurrentLine || line >= m_iCurrentLine + GetNumViewLines();
}

// ---- items of the list

void CHfcCtrlList::Renumber(int from)
{
    // Keeps each item's stored index equal to its place in the vector. Everything from the first
    // changed place on has moved to another cell, hence the dirty flags.
    for (int i = std::max(from, 0); i < GetNumItems(); ++i) {
        m_apItems[static_cast<size_t>(i)]->SetIndex(i);
        m_apItems[static_cast<size_t>(i)]->SetDirty(true);
    }
}

void CHfcCtrlList::MarkAllItemsDirty()
{
    // Sets the flags of the items only, not that of the control. Update looks for dirty items in
    // view by itself.
    for (CHfcCtrlListItem* item : m_apItems)
        item->SetDirty(true);
}

// The list owns the item and the caller only borrows the pointer, until DeleteItem, ClearItems or
// Destroy. Null means that the list is full or memory ran out; a limit of 0 or less means no
// limit.
CHfcCtrlListItem* CHfcCtrlList::AddItem()
{
    CHfcUiLock lock;
    if (m_sParam.iMaxItems > 0 && GetNumItems() >= m_sParam.iMaxItems)
        return nullptr;
    auto* item = new (std::nothrow) CHfcCtrlListItem;
    if (item == nullptr)
        return nullptr;
    try {
        m_apItems.push_back(item);
    } catch (const std::bad_alloc&) {
        // The vector is unchanged when it cannot grow, so the new item has no owner yet and must
        // be freed here.
        delete item;
        return nullptr;
    }
    item->SetIndex(GetNumItems() - 1);
    item->SetDirty(true);
    SetDirty(true);
    return item;
}

// A negative index is refused, while one at or past the end appends. Items from the index on move
// up by one and are renumbered.
CHfcCtrlListItem* CHfcCtrlList::InsertItem(int index)
{
    CHfcUiLock lock;
    if (index < 0)
        return nullptr;
    if (index >= GetNumItems())
        return AddItem();
    if (m_sParam.iMaxItems > 0 && GetNumItems() >= m_sParam.iMaxItems)
        return nullptr;
    auto* item = new (std::nothrow) CHfcCtrlListItem;
    if (item == nullptr)
        return nullptr;
    try {
        m_apItems.insert(m_apItems.begin() + index, item);
    } catch (const std::bad_alloc&) {
        delete item;
        return nullptr;
    }
    Renumber(index);
    SetDirty(true);
    return item;
}

bool CHfcCtrlList::DeleteItem(int index)
{
    CHfcUiLock lock;
    if (!ValidIndex(index))
        return false;
    // Otherwise a later mouse move could start a drag for an item that is gone.
    if (m_iPressedItem == index)
        ResetPress();
    delete m_apItems[static_cast<size_t>(index)];
    m_apItems.erase(m_apItems.begin() + index);
    // Nothing is left to renumber when the last item went. Its cell is then cleared by DrawList,
    // which remembers that something was shown there.
    Renumber(index);
    SetDirty(true);
    return true;
}

void CHfcCtrlList::ClearItems()
{
    CHfcUiLock lock;
    for (CHfcCtrlListItem* item : m_apItems)
        delete item;
    m_apItems.clear();
    ResetPress();
    SetDirty(true);
}

// The destination comes first. It is the final place of the item, because the insertion happens
// after the removal: in A B C D, moving from 0 to 2 gives B C A D.
bool CHfcCtrlList::MoveItem(int to, int from)
{
    CHfcUiLock lock;
    if (!ValidIndex(to) || !ValidIndex(from))
        return false;
    if (to == from)
        return true;
    CHfcCtrlListItem* item = m_apItems[static_cast<size_t>(from)];
    m_apItems.erase(m_apItems.begin() + from);
    // The erase has just freed a slot, so this insertion needs no new memory and cannot lose the
    // item by throwing.
    m_apItems.insert(m_apItems.begin() + to, item);
    // Items in front of both places have not moved and keep their index and dirty state.
    Renumber(std::min(to, from));
    SetDirty(true);
    return true;
}

CHfcCtrlListItem* CHfcCtrlList::GetItem(int index)
{
    CHfcUiLock lock;
    return ValidIndex(index) ? m_apItems[static_cast<size_t>(index)] : nullptr;
}

// ---- selection

int CHfcCtrlList::FirstItemWith(bool (CHfcCtrlListItem::*flag)() const)
{
    CHfcUiLock lock;
    for (int i = 0; i < GetNumItems(); ++i)
        if ((m_apItems[static_cast<size_t>(i)]->*flag)())
            return i;
    return -1;
}

// An index without an item counts as not having the flag, so callers need no range check.
bool CHfcCtrlList::ItemHas(int index, bool (CHfcCtrlListItem::*flag)() const)
{
    CHfcCtrlListItem* item = GetItem(index);
    return item != nullptr && (item->*flag)();
}

int CHfcCtrlList::GetSelectedItemIndex()
{
    return FirstItemWith(&CHfcCtrlListItem::GetSelected);
}

bool CHfcCtrlList::GetItemSelected(int index)
{
    return ItemHas(index, &CHfcCtrlListItem::GetSelected);
}

int CHfcCtrlList::GetNumSelectedItems()
{
    CHfcUiLock lock;
    return static_cast<int>(
        std::count_if(m_apItems.begin(), m_apItems.end(), [](CHfcCtrlListItem* i) { return i->GetSelected(); }));
}

// Sets the flag directly, with no report and without touching other items. Mouse and key input
// goes through SelectCell instead, which only asks the listener.
void CHfcCtrlList::SetItemSelected(int index, bool selected)
{
    CHfcUiLock lock;
    if (CHfcCtrlListItem* item = GetItem(index))
        item->SetSelected(selected);
    SetDirty(true);
}

// Changes no flag itself: each selected item is reported with 0, and the selection changes only if
// the listener answers by changing the items.
void CHfcCtrlList::ClearItemSelected()
{
    CHfcUiLock lock;
    // By index: the listener may change the list while it answers.
    for (int i = 0; i < GetNumItems(); ++i) {
        CHfcCtrlListItem* item = m_apItems[static_cast<size_t>(i)];
        if (item->GetSelected())
            ReportEvent(kEventSelect, 0, item);
    }
    SetDirty(true);
}

// Turns one user action into select requests: mode 0 makes the item the only one selected, mode 1
// adds it, mode 2 toggles it. Disabled items are ignored. Callers that select several cells call
// SelectFinish once after the last.
void CHfcCtrlList::SelectCell(int index, int mode)
{
    CHfcUiLock lock;
    CHfcCtrlListItem* item = GetItem(index);
    if (item == nullptr || !item->GetEnabled())
        return;
    switch (mode) {
    case 0:
        // Includes the item itself if it is selected, so the listener may see it reported with 0
        // and then with 1.
        ClearItemSelected();
        ReportEvent(kEventSelect, 1, item);
        break;
    case 1:
        if (!item->GetSelected())
            ReportEvent(kEventSelect, 1, item);
        break;
    case 2: ReportEvent(kEventSelect, item->GetSelected() ? 0 : 1, item); break;
    default: break;
    }
}

// Marks the end of a group of requests, so that a listener can act once on the finished selection
// and not after every single item.
void CHfcCtrlList::SelectFinish()
{
    SetDirty(true);
    ReportEvent(kEventSelectDone, 0, nullptr);
}

// ---- item state

void CHfcCtrlList::SetItemEnabled(int index, bool enabled)
{
    CHfcUiLock lock;
    if (CHfcCtrlListItem* item = GetItem(index))
        item->SetEnabled(enabled);
    SetDirty(true);
}

bool CHfcCtrlList::GetItemEnabled(int index)
{
    return ItemHas(index, &CHfcCtrlListItem::GetEnabled);
}

void CHfcCtrlList::SetHoldEnabled(bool hold)
{
    CHfcUiLock lock;
    if (hold == m_bHoldMode)
        return;
    m_bHoldMode = hold;
    // PaintItem looks at the hold flag only in hold mode, so only items carrying it look different
    // after the switch.
    for (CHfcCtrlListItem* item : m_apItems)
        if (item->GetHold())
            item->SetDirty(true);
    SetDirty(true);
}

void CHfcCtrlList::SetShowIcon(bool show)
{
    CHfcUiLock lock;
    if (show == GetShowIcon())
        return;
    m_sParam.iShowIcon = show ? 1 : 0;
    MarkAllItemsDirty();
    SetDirty(true);
}

bool CHfcCtrlList::GetShowIcon() const
{
    // Only the low byte counts: a word of 0x100 reads as off.
    return (m_sParam.iShowIcon & 0xFF) != 0;
}

// At most one item is the drop target, so all flags are cleared first. An index without an item,
// such as the -1 of ClearItemDropTarget, just clears.
void CHfcCtrlList::SetItemDropTarget(int index, bool target)
{
    CHfcUiLock lock;
    for (CHfcCtrlListItem* item : m_apItems)
        item->SetDropTarget(false);
    if (CHfcCtrlListItem* item = GetItem(index))
        item->SetDropTarget(target);
    SetDirty(true);
}

void CHfcCtrlList::ClearItemDropTarget()
{
    SetItemDropTarget(-1, false);
}

int CHfcCtrlList::GetDropTargetItemIndex()
{
    return FirstItemWith(&CHfcCtrlListItem::GetDropTarget);
}

bool CHfcCtrlList::GetItemDropTarget(int index)
{
    return ItemHas(index, &CHfcCtrlListItem::GetDropTarget);
}

// ---- drawing

int CHfcCtrlList::CountDirtyVisibleItems()
{
    // Scrolled-out and invisible items do not count, because they cost no painting. Draw uses the
    // number to choose between single cells and the whole list.
    int count = 0;
    for (int v = 0; v < GetNumViewItems(); ++v) {
        const int i = ViewIndexToIndex(v);
        if (i >= 0 && m_apItems[static_cast<size_t>(i)]->GetVisible() && m_apItems[static_cast<size_t>(i)]->IsDirty())
            ++count;
    }
    return count;
}

// Paints when forced, when the control is dirty or when an item in view is. A hidden list is
// instead erased once, if an erase is pending. Without a parent there is no back buffer to draw
// into.
void CHfcCtrlList::Update(bool force, bool now)
{
    CHfcUiLock lock;
    if (m_bVisible) {
        if (m_pParent == nullptr)
            return;
        if (force) {
            MarkAllItemsDirty();
        } else if (!m_bDirty) {
            // An item changed on its own (a caption, a flag) needs its cell.
            bool anyDirty = false;
            for (int v = 0; v < GetNumViewItems() && !anyDirty; ++v) {
                const int i = ViewIndexToIndex(v);
                // Invisible items count here too, unlike in CountDirtyVisibleItems: one that was
                // just hidden still has to have its cell erased.
                anyDirty = i >= 0 && m_apItems[static_cast<size_t>(i)]->IsDirty();
            }
            if (!anyDirty)
                return;
        }
        // Cleared before drawing, so that a request made during Draw is kept for the next Update.
        m_bDirty = false;
        // Kept in a member because the copies to the window happen further down, in Draw, DrawCell
        // and EraseCell.
        m_bNow = now;
        Draw(m_pParent->GetBackBuffer());
        return;
    }
    if (!m_bErasePending || m_pParent == nullptr)
        return;
    m_bErasePending = false;
    Erase(m_pParent->GetBackBuffer());
    m_pParent->CopyToWindow(&m_sRect, now);
}

void CHfcCtrlList::Draw(CHfcDrawContext* ctx)
{
    CHfcUiLock lock;
    if (!m_bVisible || !m_bCreated || ctx == nullptr)
        return;
    // With few dirty cells each is painted and copied to the window alone. From the limit on, the
    // whole list is rebuilt in the back buffer and copied once. A count of 0 takes the first way,
    // which still erases cells that have become empty.
    m_bPartialUpdate = CountDirtyVisibleItems() < kPartialUpdateLimit;
    if (m_bPartialUpdate) {
        DrawList(ctx, false);
        return;
    }
    DrawBackOrClear(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
    DrawList(ctx, true);
    if (m_pParent != nullptr)
        m_pParent->CopyToWindow(&m_sRect, m_bNow);
}

void CHfcCtrlList::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
}

void CHfcCtrlList::DrawList(CHfcDrawContext* ctx, bool all)
{
    CHfcUiLock lock;
    // A change in the number of cells makes the old record useless, so every cell is again assumed
    // to show something.
    if (m_abCellShown.size() != static_cast<size_t>(GetNumViewItems()))
        m_abCellShown.assign(static_cast<size_t>(GetNumViewItems()), 1);
    for (int v = 0; v < GetNumViewItems(); ++v) {
        const int i = ViewIndexToIndex(v);
        CHfcCtrlListItem* item = i >= 0 ? m_apItems[static_cast<size_t>(i)] : nullptr;
        if (item != nullptr && item->GetVisible()) {
            DrawCell(ctx, i, all);
            m_abCellShown[static_cast<size_t>(v)] = 1;
            continue;
        }
        // An invisible item leaves its cell empty, like a cell past the end.
        if (item != nullptr)
            item->SetDirty(false);
        // Erases only at the change from shown to empty, so cells that stay empty cost nothing. In
        // a whole redraw the background is already painted and EraseCell returns at once, but the
        // record must still be updated.
        if (m_abCellShown[static_cast<size_t>(v)] != 0) {
            m_abCellShown[static_cast<size_t>(v)] = 0;
            EraseCell(ctx, v, all);
        }
    }
}

void CHfcCtrlList::DrawCell(CHfcDrawContext* ctx, int index, bool all)
{
    CHfcUiLock lock;
    CHfcCtrlListItem* item = GetItem(index);
    const int v = IndexToViewIndex(index);
    // In a partial update clean items are skipped; a whole redraw has just painted over them, so
    // there they are drawn regardless.
    if (ctx == nullptr || item == nullptr || v < 0 || !item->GetVisible() || (!item->IsDirty() && !all))
        return;
    item->SetDirty(false);
    tagHfcRect cell = CellRect(v);
    const int w = cell.right - cell.left, h = cell.bottom - cell.top;
    if (w <= 0 || h <= 0)
        return;
    // The cell's buffer starts as the background, so that the cell can
    // replace what was there exactly: cleared, then copied in.
    CHfcOffscreenContext buffer(w, h);
    // The source point moves with the cell so that the background joins up with its surroundings:
    // with iBackX 10, the list at 100 and the cell at 150, the copy starts at 60.
    if (m_sParam.pBmpBack != nullptr)
        buffer.CopyBmp(0, 0, w, h, m_sParam.pBmpBack, m_sParam.iBackX + cell.left - m_sRect.left,
                       m_sParam.iBackY + cell.top - m_sRect.top);
    DrawCell(&buffer, item, index, w, h);
    ctx->ClearRect(&cell);
    ctx->CopyBmpMax(cell.left, cell.top, w, h, buffer.GetBmp(), 0, 0);
    // In a whole redraw Draw copies the complete list at the end, so single cells are not copied.
    if (!all && m_pParent != nullptr)
        m_pParent->CopyToWindow(&cell, m_bNow);
}

void CHfcCtrlList::EraseCell(CHfcDrawContext* ctx, int viewIndex, bool all)
{
    if (all || ctx == nullptr)
        return;
    const tagHfcRect cell = CellRect(viewIndex);
    // Leaves the margins alone, since the fills and the frame of PaintItem stay inside the same
    // rectangle.
    tagHfcRect inner{cell.left + m_sParam.iMarginX, cell.top + m_sParam.iMarginY, cell.right - m_sParam.iMarginX,
                     cell.bottom - m_sParam.iMarginY};
    if (inner.right <= inner.left || inner.bottom <= inner.top)
        return;
    ctx->ClearRect(&inner);
    if (m_sParam.pBmpBack != nullptr)
        ctx->CopyBmp(inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top, m_sParam.pBmpBack,
                     m_sParam.iBackX + inner.left - m_sRect.left, m_sParam.iBackY + inner.top - m_sRect.top);
    if (m_pParent != nullptr)
        m_pParent->CopyToWindow(&inner, m_bNow);
}

void CHfcCtrlList::DrawCell(CHfcOffscreenContext* ctx, CHfcCtrlListItem* item, int, int width, int height)
{
    PaintItem(ctx, item, width, height, GetShowIcon());
}

// Paints one item into a buffer whose origin is the corner of the cell. The order matters: fill,
// frame, icon, then text, each over the one before.
void CHfcCtrlList::PaintItem(CHfcOffscreenContext* ctx, CHfcCtrlListItem* item, int width, int height, bool icons)
{
    if (ctx == nullptr || item == nullptr)
        return;
    tagHfcRect inner{m_sParam.iMarginX, m_sParam.iMarginY, width - m_sParam.iMarginX, height - m_sParam.iMarginY};
    const int innerW = inner.right - inner.left, innerH = inner.bottom - inner.top;
    if (innerW <= 0 || innerH <= 0)
        return;
    CHfcBmp* font = m_sParam.pBmpFont;
    // Selection hides the hold colour: an item with both flags is filled as selected.
    if (item->GetSelected()) {
        ctx->SetBrushColor(m_sParam.uSelectedColor);
        ctx->FillRect(&inner);
        if (m_sParam.pBmpFontSelected != nullptr)
            font = m_sParam.pBmpFontSelected;
    } else if (m_bHoldMode && item->GetHold()) {
        ctx->SetBrushColor(m_sParam.uHoldColor);
        ctx->FillRect(&inner);
    }
    if (item->GetDropTarget()) {
        ctx->SetPenColor(m_sParam.uDropTargetColor);
        ctx->FrameRect(&inner);
    }
    // Comes after the choice for selected items, so a disabled item keeps its disabled font even
    // while selected.
    if (!item->GetEnabled() && m_sParam.pBmpFontDisabled != nullptr)
        font = m_sParam.pBmpFontDisabled;

    int areaLeft = inner.left;
    CHfcBmp* icon = item->GetIcon();
    if (icons && icon != nullptr && !icon->IsEmpty()) {
        const int iconX = inner.left + m_sParam.iTextX;
        // Centres the icon, or starts it at the top if it is too tall: 20 pixels in an inner
        // height of 16 give offset 0, and the next line cuts the height to 16.
        const int iconY = inner.top + std::max(0, (innerH - icon->GetHeight()) / 2);
        const int iconH = std::min(icon->GetHeight(), inner.bottom - iconY);
        if (iconH > 0)
            ctx->CopyBmp(iconX, iconY, icon->GetWidth(), iconH, icon, 0, 0);
        // The text gets only the space to the right of the icon.
        areaLeft = iconX + icon->GetWidth();
    }
    const int areaW = inner.right - areaLeft;
    const int charW = m_sParam.iCharWidth;
    if (charW <= 0 || areaW <= 0)
        return;
    const int length = static_cast<int>(std::strlen(item->GetCaption()));
    // Whole characters only: 50 pixels at 8 per character hold 6.
    const int chars = std::min(length, areaW / charW);
    // A text offset of 0 centres the caption, any other value places it from the left. In an area
    // of 50 pixels starting at 0, 3 characters of 8 start at 25 - 12 = 13.
    const int x = m_sParam.iTextX != 0 ? areaLeft + m_sParam.iTextX : areaLeft + areaW / 2 - chars * charW / 2;
    ctx->DrawBmpText(x, inner.top + m_sParam.iTextY, item->GetCaption(), chars, font, charW, m_sParam.iCharHeight);
}

void CHfcCtrlList::DrawDragImage(CHfcDrawContext* ctx, int index)
{
    CHfcUiLock lock;
    CHfcCtrlListItem* item = GetItem(index);
    const int w = static_cast<int>(m_fCellWidth), h = static_cast<int>(m_fCellHeight);
    if (ctx == nullptr || item == nullptr || w <= 0 || h <= 0)
        return;
    // A temporary copy takes the changed flags, so the item in the list keeps its look and is not
    // marked dirty. The image shows the item enabled, unselected and without a drop frame, at the
    // origin of the target context.
    CHfcCtrlListItem copy;
    copy.Assign(*item);
    copy.SetEnabled(true);
    copy.SetHold(true);
    copy.SetSelected(false);
    copy.SetDropTarget(false);
    CHfcOffscreenContext buffer(w, h);
    DrawCell(&buffer, &copy, index, w, h);
    ctx->CopyBmp(0, 0, w, h, buffer.GetBmp(), 0, 0);
}

// ---- mouse

void CHfcCtrlList::ResetPress()
{
    m_iPressMode = kPressNone;
    m_iPressedItem = -1;
    m_bDragArmed = false;
}

bool CHfcCtrlList::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    CHfcUiLock lock;
    int index = -1;
    CHfcCtrlListItem* item = ItemAt(x, y, &index);
    if (modifiers & 8) {
        // The listener gets the point with the position of the list added. The index is -1 when
        // the press hit no item.
        tagHfcPoint p{x + m_sRect.left, y + m_sRect.top};
        ReportEvent(kEventContext, index, &p);
    }
    m_iPressMode = kPressNone;
    if (item == nullptr || !item->GetEnabled())
        return true;
    // The toggle waits for the release, because a drag may follow: a move far enough clears the
    // mode, and the selection is then dragged as it was.
    if (IsMultipleSelection() && (modifiers & 2)) {
        m_iPressMode = kPressTogglePending;
    } else if (IsMultipleSelection() && (modifiers & 1)) {
        // The anchor is the first selected item, not the last one clicked. With 3 and 6 selected,
        // a press on 1 selects 1 to 3, and 6 stays selected. Without a selection the range starts
        // at item 0.
        const int anchor = GetSelectedItemIndex();
        const int from = anchor < 0 ? 0 : std::min(index, anchor);
        const int to = anchor < 0 ? index : std::max(index, anchor);
        for (int k = from; k <= to; ++k)
            if (!m_bHoldMode || m_apItems[static_cast<size_t>(k)]->GetHold())
                SelectCell(k, 1);
        SelectFinish();
        m_iPressMode = kPressRange;
    } else {
        // A press on an item that is already selected changes nothing yet, so several selected
        // items can be dragged together. If no drag follows, the release reduces the selection to
        // one item.
        if (!item->GetSelected()) {
            SelectCell(index, 0);
            SelectFinish();
        }
        m_iPressMode = kPressSingle;
    }
    m_iPressedItem = index;
    m_bDragArmed = true;
    m_sPressPoint = tagHfcPoint{x, y};
    return true;
}

bool CHfcCtrlList::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferMouseMove(x, y, modifiers))
        return true;
    CHfcUiLock lock;
    // Distance is the sum of both axes. Small movements during a click are ignored, so they do not
    // turn it into a drag.
    if (!m_bDragArmed || std::abs(x - m_sPressPoint.x) + std::abs(y - m_sPressPoint.y) < kDragDistance)
        return false;
    // One press starts at most one drag, and clearing the mode makes the later release leave the
    // selection alone.
    m_bDragArmed = false;
    m_iPressMode = kPressNone;
    if (!IsDragStartEnabled())
        return false;
    // The pressed cell's corner relative to the pointer now, so that a drag
    // image placed there covers the cell.
    int dx = 0, dy = 0;
    // The first offset is corner minus press point, and adding press point minus current point
    // gives corner minus current point. With the corner at 40, the press at 45 and the pointer at
    // 52, this is -5 - 7 = -12.
    PointToViewIndex(m_sPressPoint.x, m_sPressPoint.y, &dx, &dy);
    dx += m_sPressPoint.x - x;
    dy += m_sPressPoint.y - y;
    tagHfcPoint window{x, y};
    LocalToGlobal(&window);
    // Lives on the stack, so the listener may use it only during the report.
    int info[5] = {m_iPressedItem, window.x, window.y, dx, dy};
    ReportEvent(kEventDragStart, m_iPressedItem, info);
    return true;
}

bool CHfcCtrlList::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers)
{
    // Comes first so that the capture is given up on every path, also when the release is handled
    // elsewhere.
    ReleaseMouseCapture();
    if (OfferLButtonUp(x, y, modifiers)) {
        ResetPress();
        return true;
    }
    CHfcUiLock lock;
    int index = -1;
    if (CHfcCtrlListItem* item = ItemAt(x, y, &index)) {
        // The item under the pointer now is used, not m_iPressedItem. A range was settled at the
        // press, so its mode does nothing here.
        if (m_iPressMode == kPressSingle) {
            SelectCell(index, 0);
            SelectFinish();
        } else if (m_iPressMode == kPressTogglePending && (!m_bHoldMode || item->GetHold())) {
            SelectCell(index, 2);
            SelectFinish();
        }
    }
    ResetPress();
    return true;
}

// Sets no press mode and arms no drag, so the release that follows does not change the selection
// again.
bool CHfcCtrlList::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    CHfcUiLock lock;
    int index = -1;
    CHfcCtrlListItem* item = ItemAt(x, y, &index);
    if (item == nullptr)
        return false;
    SelectCell(index, 0);
    if (item->GetEnabled())
        ReportEvent(kEventActivate, index, item);
    return true;
}

bool CHfcCtrlList::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferRButtonDown(x, y, modifiers))
        return true;
    CHfcUiLock lock;
    int index = -1;
    CHfcCtrlListItem* item = ItemAt(x, y, &index);
    if (item == nullptr)
        return false;
    bool result = false;
    // An item that is already selected keeps the whole selection, so that a context action can
    // apply to all of it.
    if (!item->GetSelected()) {
        SelectCell(index, 0);
        SelectFinish();
        result = true;
    }
    if (m_bContextOnPress) {
        tagHfcPoint p{x + m_sRect.left, y + m_sRect.top};
        ReportEvent(kEventContext, index, &p);
    }
    return result;
}

// Reports the context request here unless m_bContextOnPress moved it to the press, so one right
// click asks once. The index is -1 over an empty cell.
bool CHfcCtrlList::OnHfcMouseRButtonUp(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferRButtonUp(x, y, modifiers))
        return true;
    if (!m_bContextOnPress) {
        tagHfcPoint p{x + m_sRect.left, y + m_sRect.top};
        ReportEvent(kEventContext, PointToIndex(x, y), &p);
    }
    return true;
}

bool CHfcCtrlList::OnHfcMouseLostCapture(CHfcMouse*)
{
    ReportLostCapture();
    return true;
}

// The four drag handlers only pass the drag on. They do not mark a drop target themselves; that
// takes a call of SetItemDropTarget.
bool CHfcCtrlList::OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mod, int* effect)
{
    return OfferDragEnter(f, x, y, mod, effect);
}

bool CHfcCtrlList::OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mod, int* effect)
{
    return OfferDragIn(f, x, y, mod, effect);
}

bool CHfcCtrlList::OnHfcDragTrackingLeaveWindow(CHfcDrag*)
{
    return OfferDragLeave();
}

bool CHfcCtrlList::OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mod, int* effect)
{
    return OfferDragReceive(f, x, y, mod, effect);
}

// ---- keys

int CHfcCtrlList::KeyTarget(int keyCode, int s)
{
    // Expects a valid current index s. With 10 items in columns of 4, item 5 goes left to 1 and
    // right to 9, while right from item 7 would be 11 and therefore stays at 7.
    const int n = GetNumItems();
    const bool colMajor = IsColumnMajor();
    // Along a line the selection moves by one and stops at the ends; across
    // lines it moves by a line's worth and stays when that would leave the list.
    const int across = colMajor ? m_sParam.iRows : m_sParam.iColumns;
    const int alongBack = std::max(s - 1, 0), alongAhead = std::min(s + 1, n - 1);
    const int acrossBack = s - across < 0 ? s : s - across;
    const int acrossAhead = s + across >= n ? s : s + across;
    switch (keyCode) {
    // Codes 37 to 40 are the left, up, right and down arrows. Which pair runs along a line depends
    // on the layout.
    case 37: return colMajor ? acrossBack : alongBack;
    case 38: return colMajor ? alongBack : acrossBack;
    case 39: return colMajor ? acrossAhead : alongAhead;
    case 40: return colMajor ? alongAhead : acrossAhead;
    default: return s;
    }
}

// Searches from the neighbour of `from` in steps of +1 or -1, so from -1 forward it starts at item
// 0. It does not wrap around and gives -1 when no held item is left.
int CHfcCtrlList::NextHoldable(int from, int step)
{
    for (int i = from + step; i >= 0 && i < GetNumItems(); i += step)
        if (m_apItems[static_cast<size_t>(i)]->GetHold())
            return i;
    return -1;
}

bool CHfcCtrlList::OnHfcKeyChar(CHfcKey*, int keyCode, int modifiers)
{
    CHfcUiLock lock;
    const int s = GetSelectedItemIndex();
    const bool arrow = keyCode >= 37 && keyCode <= 40;
    // In hold mode left and right do not move the selection; they fall through to the key report
    // at the end.
    const bool holdAcross = m_bHoldMode && (keyCode == 37 || keyCode == 39);
    if (arrow && !holdAcross) {
        int target;
        if (m_bHoldMode)
            target = s < 0 ? NextHoldable(-1, 1) : NextHoldable(s, keyCode == 38 ? -1 : 1);
        else
            target = s < 0 ? 0 : KeyTarget(keyCode, s);
        // Reached with an empty list, or in hold mode with no further held item. The arrow still
        // counts as handled.
        if (!ValidIndex(target))
            return true;
        SelectCell(target, 0);
        // The list does not scroll by itself here; it asks the listener, which can answer with
        // AutoScroll.
        if (CheckNeedScroll(target))
            ReportEvent(kEventScroll, target, nullptr);
        SelectFinish();
        return true;
    }
    // Enter activates the first selected item, after making it the only one selected. Without a
    // selection it is reported like any other key.
    if (keyCode == 13 && s >= 0) {
        CHfcCtrlListItem* item = m_apItems[static_cast<size_t>(s)];
        SelectCell(s, 0);
        if (item->GetEnabled())
            ReportEvent(kEventActivate, s, item);
        return true;
    }
    int info[2] = {keyCode, modifiers};
    // The index is that of the first selected item, or -1. The result false tells the caller that
    // the list did not use the key.
    ReportEvent(kEventKey, s, info);
    return false;
}
