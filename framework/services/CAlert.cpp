/*
 * Shows the program's alerts and turns the button pressed into the result callers test. The CAlert
 * wrappers each choose a style number and go through ShowNativeDialogBox, which fills a
 * PlatAlertSpec with localised captions, runs it and maps the answer. The MessageAlert functions
 * take C strings and use HfcMessageBox or its timed form instead. Either way a CServiceModalDialog
 * lives on the stack until the box has closed.
 */
#include "framework/services/CAlert.h"

#include "framework/hfc/HfcMessageBox.h"
#include "framework/services/CTNWResource.h"
#include "framework/services/ServiceHooks.h"
#include "platform/qt/PlatAlert.h"

#include <cstdarg>
#include <cstdio>

namespace {

juce::String Localized(const char* key)
{
    // Without a resource object the captions come out empty, but the alert is still run.
    CTNWResource* resource = ServiceResource();
    if (resource == nullptr)
        return {};
    return resource->GetLocalizedString(key);
}

std::string ToUtf8(const juce::String& s)
{
    return s.toStdString();
}

}  // namespace

int32_t CAlert::ShowNativeDialogBox(const juce::String& title, const juce::String& message, int32_t style)
{
    CServiceModalDialog dialog;

    PlatAlertSpec spec;
    spec.sTitle = ToUtf8(title);
    spec.sMessage = ToUtf8(message);

    // The style packs two choices: 141 is 0x8D, so the low nibble 13 selects Yes, Cancel, No and
    // the high nibble 0x80 the caution icon.
    const int32_t buttons = style & 0x0F;
    switch (buttons) {
    case kStyleOkCancel:
        spec.asButton[0] = ToUtf8(Localized("ButtonOk"));
        spec.asButton[1] = ToUtf8(Localized("ButtonCancel"));
        spec.iButtonCount = 2;
        spec.bHasCancel = true;
        // Its OK acts on data (receives, writes, clears): nobody said so.
        spec.iUnseenButton = 2;
        break;
    case kStyleYes:
        spec.asButton[0] = ToUtf8(Localized("ButtonYes"));
        spec.iButtonCount = 1;
        break;
    case kStyleYesCancelNo:
        spec.asButton[0] = ToUtf8(Localized("ButtonYes"));
        spec.asButton[1] = ToUtf8(Localized("ButtonCancel"));
        spec.asButton[2] = ToUtf8(Localized("ButtonNo"));
        spec.iButtonCount = 3;
        spec.bHasCancel = true;
        break;
    case kStyleOk:
    default:
        spec.asButton[0] = ToUtf8(Localized("ButtonOk"));
        spec.iButtonCount = 1;
        break;
    }
    switch (style & 0xF0) {
    case kIconCaution: spec.eIcon = PlatAlertIcon::Caution; break;
    case kIconNote: spec.eIcon = PlatAlertIcon::Note; break;
    case kIconStop: spec.eIcon = PlatAlertIcon::Stop; break;
    default: spec.eIcon = PlatAlertIcon::None; break;
    }
    spec.bBeep = true;

    const int32_t pressed = PlatRunAlert(spec);
    // No button was reported; 0 is also what Cancel gives, so callers treat both as no consent.
    if (pressed < 1)
        return 0;
    switch (buttons) {
    case kStyleOkCancel: return pressed == 1 ? 1 : 0;
    case kStyleYes: return pressed == 1 ? 2 : (pressed == 2 ? 3 : 0);
    // Positions follow asButton above: Yes is 1, Cancel 2, No 3. Changing the order there means
    // changing this mapping too.
    case kStyleYesCancelNo: return pressed == 1 ? 2 : (pressed == 3 ? 3 : 0);
    default: return pressed == 1 ? 1 : 0;
    }
}

int32_t CAlert::ShowMessageBox(const juce::String& title, const juce::String& message, bool caution)
{
    // 130 is 0x82, caution with OK. 18 is 0x12, whose high nibble 0x10 matches no icon, so the box
    // has none.
    return ShowNativeDialogBox(title, message, caution ? 130 : 18);
}

bool CAlert::ShowOkCancelBox(const juce::String& title, const juce::String& message, bool caution)
{
    return ShowNativeDialogBox(title, message, caution ? 131 : 19) == 1;
}

int32_t CAlert::SaveAlert(const juce::String& fileName)
{
    // The file name goes between two localised pieces, so a translation can have words on either
    // side of it.
    juce::String message = Localized("ConfirmSaveChangesBefore") + fileName + Localized("ConfirmSaveChangesAfter");
    return ShowNativeDialogBox(Localized("TitleSaveChanges"), message, 141);
}

bool CAlert::ShowYesNoBox(const juce::String& title, const juce::String& message, bool caution)
{
    return ShowNativeDialogBox(title, message, caution ? 140 : 28) != 3;
}

int32_t CAlert::ShowYesNoCancelBox(const juce::String& title, const juce::String& message, bool caution)
{
    return ShowNativeDialogBox(title, message, caution ? 141 : 29);
}

int32_t MessageAlert(const char* text, const char* title)
{
    CServiceModalDialog dialog;
    HfcMessageBox(text != nullptr ? text : "", title != nullptr ? title : "", 0, 1);
    return 0;
}

bool MessageAlertUnattended(const char* text, const char* title, int32_t timeoutMs)
{
    CServiceModalDialog dialog;
    return HfcMessageBoxTimed(text != nullptr ? text : "", title != nullptr ? title : "", 0, 1, timeoutMs) > 0;
}

int32_t MessageAlertFormated(const char* title, const char* format, ...)
{
    char text[1024];
    // Keeps the text a valid empty string when format is null; otherwise vsnprintf cuts to the
    // buffer and terminates it.
    text[0] = '\0';
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    return MessageAlert(text, title);
}
