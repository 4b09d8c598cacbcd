// The binding mix-in of every control a page binds to a parameter. A bound
// control is one object with two bases: first the framework widget that
// draws it and turns input into values (a CHfcControl), second this mix-in,
// which carries what a page needs to treat all its controls alike: the
// binding record, the enabled and read-only flags, a centre value, the
// conversions between parameter values and widget values, the range and
// weight setters, the value text and the kind of control.
//
// Ownership: the page allocates each control, keeps the widget in its
// layer's control list and the mix-in in its custom-control array (the
// widget's id is the index there), and deletes it; the mix-in owns nothing.
// The mix-in never interprets the widget's data word (the page's edit kind).
//
// Threads: main thread only; no lock.
#pragma once
#include <cstdint>

#include "data/params/CVxParameterTable.h"
#include "framework/hfc/HfcRect.h"

class CHfcControl;

// The binding of a control: which parameter it shows (the page writes its own
// timbre into id.sub) and whether and where the value overlay prints it.
struct tagCustomControlInfo {
    tagVxCommonParamId id;
    int32_t valueDisplay;     // non-zero: the overlay prints the value text
    int32_t displayPosition;  // where, by the codes of GetValueTextOrigin
};
static_assert(sizeof(tagCustomControlInfo) == 20, "a binding record is five 32-bit words");

// The kinds of bound control (GetControlType). 7 is not assigned.
enum : int {
    kCustomTypeControl = 0,
    kCustomTypeBitmapList = 1,
    kCustomTypeButton = 2,
    kCustomTypeEditText = 3,
    kCustomTypeHorizontalSlider = 4,
    kCustomTypeKnob = 5,
    kCustomTypeLed = 6,
    kCustomTypeScrollBar = 8,
    kCustomTypeSlider = 9,
    kCustomTypeStaticText = 10,
    kCustomTypeSwitch = 11,
    kCustomTypeList = 12,
    kCustomTypePageButton = 13,
    kCustomTypeDragReceiver = 14,
    kCustomTypeAnalogLed = 15,
    kCustomTypeEnvelopeCurve = 16,
    kCustomTypeLfoGraph = 17,
    kCustomTypeFormantGraph = 18,
    kCustomTypeEqGraph = 19,
    kCustomTypeTorvelFilterA = 20,
    kCustomTypeTorvelFilterB = 21,
    kCustomTypeValueBar = 22,
    kCustomTypeFormantHoldGraph = 23,
};

class CCustomControl {
public:
    // Width in pixels of one character of the overlay's value text.
    static constexpr int kValueTextAdvance = 6;

    CCustomControl();
    virtual ~CCustomControl() = default;

    virtual void SetValue(int) {}
    virtual int GetValue() { return 0; }
    // Parameter value to widget value, and back.
    virtual int ConvertToIntValue(int) { return 0; }
    virtual int ConvertFromIntValue(int) { return 0; }
    virtual int GetMinValue() { return 0; }
    virtual int GetMaxValue() { return 127; }
    virtual void SetMinValue(int) {}
    virtual void SetMaxValue(int) {}
    virtual void SetCenterValue(int value) { m_iCenterValue = value; }
    virtual int GetCenterValue() { return m_iCenterValue; }
    virtual void SetWeight(int) {}
    virtual void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    virtual bool GetEnabled() { return m_bEnabled; }
    // The parameter's range (with the drag weight that goes with it) and
    // its enabled state, each set only when it differs from the control's.
    void TakeRangeAndState(int min, int max, bool enabled);
    // The control's value text, zero-terminated within `size` bytes; the base
    // has none and fills the whole buffer with zero bytes.
    virtual void GetText(char* buffer, int size);
    virtual int GetControlType() { return kCustomTypeControl; }
    // Where the widget's back image comes from: the page background at the
    // control's own position (auto), or the given point. Read by Create.
    virtual void SetBackOffset(bool autoOffset, int x, int y);
    virtual bool GetAutoBackOffset() { return m_bAutoBackOffset; }
    virtual void SetControlInfo(const tagCustomControlInfo& info) { m_sControlInfo = info; }
    virtual tagCustomControlInfo GetControlInfo() { return m_sControlInfo; }
    // A read-only control ignores mouse edits.
    virtual void SetControlReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    virtual bool IsControlReadOnly() { return m_bReadOnly; }
    virtual void SetRefCon(int refCon) { m_iRefCon = refCon; }
    virtual int GetRefCon() { return m_iRefCon; }

    int GetBackOffsetX() const { return m_iBackOffsetX; }
    int GetBackOffsetY() const { return m_iBackOffsetY; }
    // The source point of the widget's back image for a control at (x, y):
    // that point with auto back offset, else the stored back offset.
    tagHfcPoint GetBackSource(int x, int y) const;

    // Where the value overlay puts a text of `characters` characters for a
    // control whose rectangle is `rect` (codes 1 to 7; any other code as 2).
    static tagHfcPoint GetValueTextOrigin(int displayPosition, const tagHfcRect& rect, int characters);

protected:
    // An adapter's enabled change: stores the flag and marks the widget
    // dirty; disabling gives up the widget's mouse capture, so an edit never
    // outlives it. Without a disabled image (`swapsImage` false) the widget is
    // shown or hidden; with one the caller swaps the image. False (nothing
    // done) when the flag does not change.
    bool ChangeEnabled(CHfcControl* widget, bool enabled, bool swapsImage);

    bool m_bEnabled;
    int m_iCenterValue;
    bool m_bAutoBackOffset;
    int m_iBackOffsetX;
    int m_iBackOffsetY;
    bool m_bReadOnly;
    tagCustomControlInfo m_sControlInfo;
    int m_iRefCon;
};
