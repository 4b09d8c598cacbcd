// The value overlay: one label per bound control of its target page,
// redrawn only when its text changed.
#include "shell/CValueDisplayLayer.h"

#include <algorithm>
#include <cstring>

#include "controls/CCustomControl.h"
#include "data/model/CProgram.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcWindow.h"
#include "shell/AppGlobal.h"
#include "shell/CSemaphoreLock.h"

namespace {

// Window message 13: mark one label (its index) or every label (-1) for
// the next update.
constexpr int32_t kWmValueLabelsDirty = 13;
// Room for the accessor's text before UpdateParameters shortens it.
constexpr int kValueTextBuffer = 256;

// Touching edges count as empty, and so does the all-zero rectangle of a label that was not drawn
// yet.
bool IsEmpty(const tagHfcRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

CValueDisplayLayer::CValueDisplayLayer()
{
    SetWindowSubId(kWindowSubValueOverlay);
}

CValueDisplayLayer::~CValueDisplayLayer()
{
    DeleteFromWindowManager();
}

bool CValueDisplayLayer::Create(CHfcWindow* window, CBaseLayer* target)
{
    if (target == nullptr)
        return false;
    SetWindowSubId(kWindowSubValueOverlay);
    m_pTarget = target;
    const tagEntry fresh{true, 0, {}, {0, 0, 0, 0}};
    // Filled before the base Create, so that the entries exist when OnCreate calls
    // UpdateParameters, which returns at once on an empty list. They start dirty, so the first
    // pass draws a label even when its text is empty.
    m_asEntry.assign(target->GetControls().size(), fresh);
    const tagHfcRect& r = target->GetRect();
    const bool created = CBaseLayer::Create(r.left, r.top, r.right - r.left, r.bottom - r.top, window);
    if (created)
        RegistToWindowManager();
    SetInitialized(true);
    return created;
}

bool CValueDisplayLayer::OnCreate()
{
    UpdateParameters();
    return true;
}

bool CValueDisplayLayer::OnDestroy()
{
    WaitInitializing();
    DeleteFromWindowManager();
    // With the entries gone, a later UpdateParameters returns at its first test, and a dirty mark
    // finds no index in range.
    m_asEntry.clear();
    m_asEntry.shrink_to_fit();
    return CBaseLayer::OnDestroy();
}

void CValueDisplayLayer::ClearTargetLayer()
{
    // UpdateParameters holds the same semaphore from its test of m_pTarget to its last use, so the
    // target cannot be cleared in the middle of a pass.
    const CSemaphoreLock lock(g_sGlobal.pValueLayerSemaphore);
    m_pTarget = nullptr;
}

void CValueDisplayLayer::SetValuesDirty(bool dirty)
{
    for (tagEntry& entry : m_asEntry)
        entry.bDirty = dirty;
}

const CValueDisplayLayer::tagEntry* CValueDisplayLayer::GetEntry(int i) const
{
    return i >= 0 && i < GetEntryCount() ? &m_asEntry[static_cast<size_t>(i)] : nullptr;
}

void CValueDisplayLayer::UpdateParameters()
{
    const CSemaphoreLock updateLock(g_sGlobal.pValueLayerSemaphore);
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    // Nothing to draw: "Semaphore" is neither taken nor given back.
    if (m_asEntry.empty() || accessor == nullptr || m_pTarget == nullptr)
        return;
    // Taken second and, as the later local, released first. Other code that needs both semaphores
    // has to take them in this order, or two holders could wait for each other.
    const CSemaphoreLock redrawLock(g_sGlobal.pSemaphore);
    for (int i = 0; i < GetEntryCount(); ++i) {
        CHfcControl* widget = m_pTarget->GetControl(i);
        CCustomControl* custom = m_pTarget->GetCustomControl(i);
        if (widget == nullptr || custom == nullptr)
            continue;
        const tagCustomControlInfo info = custom->GetControlInfo();
        if (info.valueDisplay == 0)
            continue;
        char value[kValueTextBuffer] = {};
        accessor->GetParameterValueString(m_pProgram, info.id, value, kValueTextBuffer);
        // Compared, drawn and kept at most 31 characters long.
        char text[kTextSize] = {};
        // At least the last of the zeroed bytes stays zero, so the text is terminated at any
        // length and the whole array can be copied into the entry below.
        std::memcpy(text, value, strnlen(value, kTextSize - 1));
        tagEntry& entry = m_asEntry[static_cast<size_t>(i)];
        // A clean label is skipped while its control is hidden or its text is the same. A dirty
        // one is drawn whatever its text, or erased when its control is hidden. Hiding or showing
        // a control therefore needs a dirty mark before its label follows.
        if (!entry.bDirty) {
            if (!widget->IsVisible() || std::strncmp(text, entry.szText, kTextSize) == 0)
                continue;
        } else if (!widget->IsVisible()) {
            entry.bDirty = false;
            ClearValue(i);
            continue;
        }
        entry.bDirty = false;
        tagHfcPoint point{0, 0};
        AdjustDisplayPosition(point, info.displayPosition, widget->GetRect(), text);
        DrawValue(i, &point, text);
        std::memcpy(entry.szText, text, kTextSize);
    }
    flushUpdateRect();
}

int CValueDisplayLayer::GetValueWidth(const char* text) const
{
    // "-12" gives 6 x 3 + 3 = 21: the text starts 2 pixels in and its cells end at 20, which
    // leaves the last column to the frame. Null and empty text both give 3.
    return kCharWidth * static_cast<int>(text != nullptr ? std::strlen(text) : 0) + 3;
}

void CValueDisplayLayer::AdjustDisplayPosition(tagHfcPoint& point, int position, const tagHfcRect& controlRect,
                                               const char* text)
{
    const int characters = static_cast<int>(text != nullptr ? std::strlen(text) : 0);
    point = CCustomControl::GetValueTextOrigin(position, controlRect, characters);
}

void CValueDisplayLayer::DrawValue(int i, tagHfcPoint* point, const char* text)
{
    CHfcOffscreenContext* ctx = GetBackBuffer();
    if (ctx == nullptr || point == nullptr || text == nullptr || i < 0 || i >= GetEntryCount())
        return;
    tagEntry& entry = m_asEntry[static_cast<size_t>(i)];
    const int x = point->x;
    const int y = point->y;
    const int w = GetValueWidth(text);
    tagHfcRect old = entry.sRect;
    // The old label goes first because the box colour is translucent and a shorter text would not
    // cover the old right end.
    if (!IsEmpty(old))
        ctx->ClearRect(&old);
    ctx->SetBrushColor(kBoxColour);
    ctx->FillRect(x, y, w, static_cast<int>(kLabelHeight));
    ctx->SetPenColor(kFrameColour);
    ctx->FrameRect(x, y, w, static_cast<int>(kLabelHeight));
    if (CHfcBmp* font = GetFontLcdCharWhite())
        ctx->DrawBmpText(x + kTextInset, y + kTextInset, text, static_cast<int>(std::strlen(text)), font, kCharWidth,
                         kCharHeight);
    const tagHfcRect box{x, y, x + w, y + kLabelHeight};
    // The old label and the new one: a label that shrank or moved leaves
    // nothing behind. The first label covers only itself.
    tagHfcRect update = box;
    // An empty old rectangle stays out of the union, as its zeros would stretch the region to the
    // layer's corner. With x = 10, going from "1000" (27 wide) to "-12" (21 wide) gives right
    // edges 37 and 31, so the region reaches 37.
    if (!IsEmpty(old))
        update = tagHfcRect{std::min(old.left, box.left), std::min(old.top, box.top), std::max(old.right, box.right),
                            std::max(old.bottom, box.bottom)};
    AddToWindowUpdate(update);
    entry.sRect = box;
}

void CValueDisplayLayer::ClearValue(int i)
{
    CHfcOffscreenContext* ctx = GetBackBuffer();
    if (ctx == nullptr || i < 0 || i >= GetEntryCount())
        return;
    tagHfcRect r = m_asEntry[static_cast<size_t>(i)].sRect;
    if (IsEmpty(r))
        return;
    ctx->ClearRect(&r);
    AddToWindowUpdate(r);
}

void CValueDisplayLayer::AddToWindowUpdate(const tagHfcRect& rect)
{
    CHfcWindow* window = GetParentWindow();
    if (window == nullptr)
        return;
    const tagHfcRect& me = GetRect();
    // In a layer at left 100, top 50, the label {10, 20, 31, 31} becomes {110, 70, 131, 81}.
    const tagHfcRect r{rect.left + me.left, rect.top + me.top, rect.right + me.left, rect.bottom + me.top};
    window->AddUpdateRect(&r);
}

void CValueDisplayLayer::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener* sender)
{
    // The overlay's own messages are dropped, so nothing it sends can start an update here.
    if (sender == static_cast<CWindowManagerListener*>(this))
        return;
    const int32_t library = GetWindowId().windowNumber;
    switch (message.id) {
    case kWmProgramParamChanged:
    case kWmProgramRefresh:
        if (message.p1 == m_iProgramIndex && message.p3 == library)
            UpdateParameters();
        break;
    case kWmValueLabelsDirty:
        // Only marks: the drawing waits for the next UpdateParameters. Other indexes outside the
        // list are ignored.
        if (message.p1 == -1)
            SetValuesDirty(true);
        else if (message.p1 >= 0 && message.p1 < GetEntryCount())
            m_asEntry[static_cast<size_t>(message.p1)].bDirty = true;
        break;
    case kWmTargetProgramChanged:
        // The fields are the other way round from the parameter messages above: here p1 is the
        // window number and p3 the program index.
        if (message.p1 == library && message.p3 == m_iProgramIndex) {
            OnReceiveChangeTargetProgram(message.p4);
            // Marked after the switch, so that each label is drawn or erased anew even where both
            // programs give the same text.
            SetValuesDirty(true);
            UpdateParameters();
        }
        break;
    default: break;
    }
}
