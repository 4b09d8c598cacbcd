// Receiver of a window's text-entry focus (through its CHfcKeyFocus).
#pragma once

// Gives every callback a default that does nothing or answers false, so a listener overrides only
// those it needs and unclaimed keys count as not handled.
class CHfcKeyFocus;

class CHfcKeyFocusListener {
public:
    virtual ~CHfcKeyFocusListener() = default;
    virtual void OnHfcKeySetFocus(CHfcKeyFocus*) {}
    virtual void OnHfcKeyLostFocus(CHfcKeyFocus*) {}
    virtual bool OnHfcKeyDown(CHfcKeyFocus*, int, int, int) { return false; }
    // A held key acts as repeated key downs unless this is overridden.
    virtual bool OnHfcKeyRepeat(CHfcKeyFocus* focus, int charCode, int keyCode, int modifiers)
    {
        return OnHfcKeyDown(focus, charCode, keyCode, modifiers);
    }
    virtual bool OnHfcKeyUp(CHfcKeyFocus*, int, int, int) { return false; }
    virtual bool OnHfcKeyChar(CHfcKeyFocus*, int) { return false; }
    virtual bool OnHfcKeyIsPointInside(CHfcKeyFocus*, int, int) { return false; }
};
