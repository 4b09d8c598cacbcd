// Reading the interface file and its dialog descriptions.
#include "framework/hfc/HfcInterfaceFile.h"

#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/HfcString.h"
#include "platform/qt/PlatDialog.h"

#include <juce_core/juce_core.h>

#include <cctype>
#include <memory>

namespace {

// The interface file is small; anything far larger is not ours.
constexpr int32_t kMaxInterfaceFile = 4 * 1024 * 1024;

bool KindOf(const juce::String& name, PlatDialogItemKind* kind)
{
    static const struct {
        const char* name;
        PlatDialogItemKind kind;
    } kinds[] = {
        {"StaticText", PlatDialogItemKind::StaticText},   {"EditText", PlatDialogItemKind::EditText},
        {"CheckBox", PlatDialogItemKind::CheckBox},       {"PopupButton", PlatDialogItemKind::PopupButton},
        {"ProgressBar", PlatDialogItemKind::ProgressBar}, {"PushButton", PlatDialogItemKind::PushButton},
        {"GroupBox", PlatDialogItemKind::GroupBox},
    };
    for (const auto& k : kinds) {
        if (name == k.name) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

// "ok  " or "500".
uint32_t CommandOf(const juce::String& text)
{
    if (text.isEmpty())
        return 0;
    if (text.containsOnly("0123456789"))
        return static_cast<uint32_t>(text.getLargeIntValue());
    return HfcMakeCommandId(text.toRawUTF8());
}

}  // namespace

bool HfcReadInterfaceFile(const char* nibName, std::string* out)
{
    if (nibName == nullptr || out == nullptr)
        return false;
    CHfcResourceFile file;
    if (!file.Open(nullptr, (std::string(nibName) + ".xml").c_str(), CHfcFile::kModeRead))
        return false;
    out->clear();
    char buf[8192];
    int32_t n;
    while ((n = file.Read(buf, sizeof buf)) > 0) {
        out->append(buf, static_cast<size_t>(n));
        if (out->size() > static_cast<size_t>(kMaxInterfaceFile)) {
            file.Close();
            return false;
        }
    }
    file.Close();
    return true;
}

bool HfcLoadDialogSpec(const char* nibName, const char* dialogName, PlatDialogSpec* spec)
{
    std::string text;
    return HfcReadInterfaceFile(nibName, &text) && HfcParseDialogSpec(text, dialogName, spec);
}

bool HfcParseDialogSpec(const std::string& document, const char* dialogName, PlatDialogSpec* spec)
{
    if (dialogName == nullptr || spec == nullptr)
        return false;
    std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse(HfcStringFromUtf8(document));
    if (root == nullptr)
        return false;
    const juce::XmlElement* dialog = nullptr;
    for (auto* child : root->getChildIterator()) {
        if (child->hasTagName("Dialog") && child->getStringAttribute("Name") == HfcStringFromUtf8(dialogName)) {
            dialog = child;
            break;
        }
    }
    if (dialog == nullptr)
        return false;
    PlatDialogSpec result;
    result.sName = dialogName;
    result.sTitle = dialog->getStringAttribute("Title").toStdString();
    result.iWidth = dialog->getIntAttribute("Width");
    result.iHeight = dialog->getIntAttribute("Height");
    if (result.iWidth <= 0 || result.iHeight <= 0)
        return false;
    const uint32_t signature = HfcMakeCommandId(dialog->getStringAttribute("Signature").toRawUTF8());
    for (auto* child : dialog->getChildIterator()) {
        if (!child->hasTagName("Item"))
            continue;
        PlatDialogItemSpec item;
        if (!KindOf(child->getStringAttribute("Kind"), &item.eKind))
            return false;
        item.uSignature = child->hasAttribute("Signature")
                              ? HfcMakeCommandId(child->getStringAttribute("Signature").toRawUTF8())
                              : signature;
        item.iId = child->getIntAttribute("Id");
        item.uCommand = CommandOf(child->getStringAttribute("Command"));
        item.iX = child->getIntAttribute("X");
        item.iY = child->getIntAttribute("Y");
        item.iWidth = child->getIntAttribute("Width");
        item.iHeight = child->getIntAttribute("Height");
        item.sText = child->getStringAttribute("Text").toStdString();
        item.bDefault = child->getBoolAttribute("Default", false);
        item.bCancel = child->getBoolAttribute("Cancel", false);
        item.bEnabled = child->getBoolAttribute("Enabled", true);
        item.iMaxLength = child->getIntAttribute("MaxLength", 0);
        for (auto* entry : child->getChildIterator()) {
            if (entry->hasTagName("Entry"))
                item.asEntries.push_back(entry->getStringAttribute("Text").toStdString());
        }
        result.aItems.push_back(std::move(item));
    }
    *spec = std::move(result);
    return true;
}
