/*
 * Three entry points gather their arguments in Run, which turns the button and icon numbers into a
 * PlatAlertSpec and hands it to PlatRunAlert. The answer comes back unchanged to the caller. They
 * differ only in what they pass on: a timeout, an owner window or neither.
 */
#include "framework/hfc/HfcMessageBox.h"

#include "framework/hfc/CHfcWindow.h"
#include "platform/qt/PlatAlert.h"

namespace {

int32_t Run(const char* text, const char* title, CHfcWindow* window, int32_t buttons, int32_t icon,
            int32_t timeoutMs = 0)
{
    PlatAlertSpec spec;
    spec.iTimeoutMs = timeoutMs;
    spec.pWindow = window != nullptr ? window->GetPlatWindow() : nullptr;
    spec.sTitle = title != nullptr ? title : "";
    spec.sMessage = text != nullptr ? text : "";
    PlatAlertIcon kind = PlatAlertIcon::Note;
    // The order of the labels is part of the contract: results count from 1, so asButton[1] is
    // button 2, the Cancel or No that iUnseenButton names below.
    switch (buttons) {
    case 0:
        spec.asButton[0] = "OK";
        spec.iButtonCount = 1;
        break;
    case 1:
        spec.asButton[0] = "OK";
        spec.asButton[1] = "Cancel";
        spec.iButtonCount = 2;
        break;
    case 2:
        spec.asButton[0] = "Yes";
        spec.asButton[1] = "No";
        spec.iButtonCount = 2;
        break;
    default:
        spec.asButton[0] = "OK";
        spec.asButton[1] = "Cancel";
        spec.asButton[2] = "Don't Save";
        spec.iButtonCount = 3;
        kind = PlatAlertIcon::None;
        break;
    }
    spec.bHasCancel = spec.iButtonCount >= 2;
    // A question nobody can see is not said yes to.
    if (spec.bHasCancel)
        spec.iUnseenButton = 2;
    // This comes after the button switch so that a given icon wins over the kind chosen there; any
    // number outside 1 to 4 leaves that choice standing.
    switch (icon) {
    case 1: kind = PlatAlertIcon::None; break;
    case 2: kind = PlatAlertIcon::Note; break;
    case 3: kind = PlatAlertIcon::Caution; break;
    case 4: kind = PlatAlertIcon::Stop; break;
    default: break;
    }
    spec.eIcon = kind;
    return PlatRunAlert(spec);
}

}  // namespace

int32_t HfcMessageBox(const char* text, const char* title, int32_t buttons, int32_t icon)
{
    return Run(text, title, nullptr, buttons, icon);
}

int32_t HfcMessageBoxTimed(const char* text, const char* title, int32_t buttons, int32_t icon, int32_t timeoutMs)
{
    return Run(text, title, nullptr, buttons, icon, timeoutMs);
}

int32_t HfcMessageBoxForWindow(const char* text, const char* title, CHfcWindow* window, int32_t buttons, int32_t icon)
{
    return Run(text, title, window, buttons, icon);
}
