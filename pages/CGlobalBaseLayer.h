#pragma once
// The base of the two sheets of the global settings page: every parameter
// access goes through the global accessor on the page's CGlobal (the
// library's global bank), writes only while the page is writable, and a
// change is announced with window message 17 to every window.
//
// Without a global (or before the parameter tables exist) every read gives
// 0, null or false and nothing is written.
//
// Threads: main thread only.
#include "shell/CBaseLayer.h"

class CCustomPageButton;
struct tagHfcCtrlPageButtonParam;

class CGlobalBaseLayer : public CBaseLayer {
public:
    // The value texts are at most this long.
    enum : int { kValueTextSize = 256 };

    // The global page has no clipboard: the edit commands do nothing.
    virtual void OnCommandCut() {}
    virtual void OnCommandCopy() {}
    virtual void OnCommandPaste() {}
    virtual void OnCommandClear() {}
    // -1 here; the settings sheet 0, the CC-map sheet 1.
    virtual int GetGlobalType() { return -1; }
    virtual int GetGlobalParameter(int group, int index);
    // Through the accessor (which clips), only with a global and while the
    // page is writable.
    virtual void SetGlobalParameter(int group, int index, int value);

    int GetGlobalParameterMin(int group, int index);
    int GetGlobalParameterMax(int group, int index);
    const char* GetGlobalParameterName(int group, int index);
    int GetGlobalParameterType(int group, int index);
    bool IsGlobalParameterEnable(int group, int index);
    // The text of the current value, or of `value`; empty without a global.
    void GetGlobalParameterValueString(int group, int index, char* buffer, int size);
    void GetGlobalParameterValueString(int group, int index, int value, char* buffer, int size);
    // Window message 17 {17, library id, -1, -1} to all windows, this page
    // as sender.
    void SendChangeGlobalParameterMessage();
};

// The global page's background in the colour scheme in use
// ("BG_GlobalEditFav", "BG_GlobalEditBlackFav", "BG_GlobalEditWhiteFav");
// null for any other scheme, or when the bitmap is missing.
CHfcBmp* GlobalEditBackground();
// One of the global page's three layers: bound to the library's global
// bank with window id kind 20 and the sub-id given, made at the rectangle
// (in the window), entered in the window registry and initialised.
bool CreateGlobalPageLayer(CBaseLayer* layer, int32_t subId, const tagHfcRect& rect, CHfcWindow* window);
// A layer of the class made and created with the window; null, and nothing
// left behind, when its Create failed.
template <class Layer>
CBaseLayer* MakeGlobalPageLayer(CHfcWindow* window)
{
    auto* layer = new Layer;
    if (layer->Create(window))
        return layer;
    layer->Destroy(false);
    delete layer;
    return nullptr;
}
// A page-button strip of the record (its back image the page's
// background) made as control `index` and added to the page; null when it
// could not be made.
CCustomPageButton* AddGlobalPageStrip(CBaseLayer* page, const tagHfcCtrlPageButtonParam& param, int index);
// Window message 17 {17, the page's library id, -1, -1} to all windows,
// the page as sender: the global data of that library changed.
void SendGlobalParameterChanged(CBaseLayer* page);
