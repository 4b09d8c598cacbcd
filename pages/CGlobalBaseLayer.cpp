// The global sheets' parameter access through the global accessor.
#include "pages/CGlobalBaseLayer.h"
#include "framework/services/tagWindowMessage.h"

#include "controls/CCustomPageButton.h"
#include "data/model/CBank.h"
#include "data/model/CGlobal.h"
#include "data/params/CVxGlobalAccessor.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/services/CWindowManager.h"
#include "shell/AppGlobal.h"
#include "shell/ColourScheme.h"

namespace {

// The casts check nothing: a group or index of -1 would turn into 4294967295, so callers pass
// non-negative positions.
tagVxGlobalParamId Id(int group, int index)
{
    return tagVxGlobalParamId{static_cast<uint32_t>(group), static_cast<uint32_t>(index)};
}

// Run before the accessor is asked, so the caller's buffer holds a valid empty string even when
// there is no global. A null buffer or a size of 0 is left alone.
void ClearText(char* buffer, int size)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
}

}  // namespace

// The accessor is fetched on each call and not kept, so a page made before it exists works once it
// does. A result of 0 can be a real value or mean that there is no global.
int CGlobalBaseLayer::GetGlobalParameter(int group, int index)
{
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    return accessor != nullptr && m_pGlobal != nullptr ? accessor->GetParameter(m_pGlobal, Id(group, index)) : 0;
}

void CGlobalBaseLayer::SetGlobalParameter(int group, int index, int value)
{
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    // The writable test lets a sheet refresh its controls without writing back. This call neither
    // marks the library modified nor announces the change; the caller does both.
    if (accessor != nullptr && m_pGlobal != nullptr && IsWritable())
        accessor->SetParameter(m_pGlobal, Id(group, index), value);
}

int CGlobalBaseLayer::GetGlobalParameterMin(int group, int index)
{
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    return accessor != nullptr && m_pGlobal != nullptr ? accessor->GetParameterMin(m_pGlobal, Id(group, index)) : 0;
}

int CGlobalBaseLayer::GetGlobalParameterMax(int group, int index)
{
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    return accessor != nullptr && m_pGlobal != nullptr ? accessor->GetParameterMax(m_pGlobal, Id(group, index)) : 0;
}

const char* CGlobalBaseLayer::GetGlobalParameterName(int group, int index)
{
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    // Null when there is no global, so callers put an empty string in its place before they print
    // or show it.
    return accessor != nullptr && m_pGlobal != nullptr ? accessor->GetParameterName(m_pGlobal, Id(group, index))
                                                       : nullptr;
}

int CGlobalBaseLayer::GetGlobalParameterType(int group, int index)
{
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    return accessor != nullptr && m_pGlobal != nullptr ? accessor->GetParameterType(m_pGlobal, Id(group, index)) : 0;
}

bool CGlobalBaseLayer::IsGlobalParameterEnable(int group, int index)
{
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    return accessor != nullptr && m_pGlobal != nullptr && accessor->IsEnable(m_pGlobal, Id(group, index));
}

void CGlobalBaseLayer::GetGlobalParameterValueString(int group, int index, char* buffer, int size)
{
    ClearText(buffer, size);
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    if (accessor != nullptr && m_pGlobal != nullptr && buffer != nullptr && size > 0)
        accessor->GetParameterValueString(m_pGlobal, Id(group, index), buffer, size);
}

// Gives the text of a value without storing it, which lets the settings sheet fill a menu with
// every choice while the parameter stays as it is.
void CGlobalBaseLayer::GetGlobalParameterValueString(int group, int index, int value, char* buffer, int size)
{
    ClearText(buffer, size);
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    if (accessor != nullptr && m_pGlobal != nullptr && buffer != nullptr && size > 0)
        accessor->GetParameterValueString(m_pGlobal, Id(group, index), value, buffer, size);
}

void CGlobalBaseLayer::SendChangeGlobalParameterMessage()
{
    SendGlobalParameterChanged(this);
}

CHfcBmp* GlobalEditBackground()
{
    // Red is only a starting value: when the lookup fails, the function returns before the scheme
    // is used.
    ColourScheme scheme = ColourScheme::Red;
    if (!GetColourScheme(g_sGlobal.iBackgroundColourInUse, &scheme))
        return nullptr;
    return GetBitmap(GetPageBackgroundName("GlobalEdit", scheme, "Fav").c_str());
}

bool CreateGlobalPageLayer(CBaseLayer* layer, int32_t subId, const tagHfcRect& rect, CHfcWindow* window)
{
    layer->SetBankField(CBank::kTypeGlobal);
    layer->SetWindowId(0, 0, -1, -1, kWindowKindGlobalPage, subId);
    // The qualified call runs the base's own Create whatever the layer's class overrides. The base
    // takes a width and a height, so the rectangle's edges are subtracted.
    const bool created =
        layer->CBaseLayer::Create(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, window);
    // Both steps run whether or not the creation succeeded; the result alone tells the caller, and
    // MakeGlobalPageLayer then destroys the layer.
    layer->RegistToWindowManager();
    layer->SetInitialized(true);
    return created;
}

CCustomPageButton* AddGlobalPageStrip(CBaseLayer* page, const tagHfcCtrlPageButtonParam& param, int index)
{
    // The record is const and may be a shared table, so the background goes into a copy.
    tagHfcCtrlPageButtonParam strip = param;
    strip.pBmpBack = page->GetBackground();
    auto* pages = new CCustomPageButton;
    if (!pages->Create(&strip, index, 0)) {
        delete pages;
        return nullptr;
    }
    // The same object is passed twice, once as the framework control and once as the custom
    // control, because the page keeps a list of each.
    page->AddPageControl(pages, pages);
    return pages;
}

void SendGlobalParameterChanged(CBaseLayer* page)
{
    // The library's window number travels in the message so that a receiver can ignore other
    // libraries, as the settings sheet does.
    if (g_sGlobal.pWindowManager != nullptr && page != nullptr)
        g_sGlobal.pWindowManager->SendMessageToAllWindow(
            EfMakeMessage(kWmGlobalParamChanged, page->GetWindowId().windowNumber, -1, -1, 0), page);
}
