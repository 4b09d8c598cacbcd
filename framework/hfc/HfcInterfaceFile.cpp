// Reading the interface file and its dialog descriptions.
#include "framework/hfc/HfcInterfaceFile.h"

#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/HfcString.h"
#include "platform/qt/PlatDialog.h"

#include <juce_core/juce_core.h>

#include <cctype>
#include <climits>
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

constexpr int32_t kMaxMenuId = 0xFFFF;

// An item's id: "-12", "500" or four characters ("copy"); none is 0.
bool ItemIdOf(const juce::XmlElement& element, int32_t* id)
{
    const juce::String text = element.getStringAttribute("Id");
    *id = 0;
    if (text.isEmpty())
        return true;
    const juce::String digits = text.startsWithChar('-') ? text.substring(1) : text;
    if (digits.isNotEmpty() && digits.containsOnly("0123456789")) {
        // Read only what fits: a longer number would overflow the reading.
        if (digits.length() > 10)
            return false;
        const juce::int64 value = text.getLargeIntValue();
        if (value < INT32_MIN || value > INT32_MAX)
            return false;
        *id = static_cast<int32_t>(value);
        return true;
    }
    // Four printable ASCII characters at most, as a command id is made of.
    if (text.length() > 4)
        return false;
    for (int i = 0; i < text.length(); ++i) {
        if (text[i] < 0x20 || text[i] > 0x7E)
            return false;
    }
    *id = static_cast<int32_t>(HfcMakeCommandId(text.toRawUTF8()));
    return true;
}

bool MenuIdOf(const juce::XmlElement& element, int32_t* id)
{
    return ItemIdOf(element, id) && *id >= 0 && *id <= kMaxMenuId;
}

bool ParseMenu(const juce::XmlElement& element, int depth, tagHfcMenuSpec* menu)
{
    if (depth > kHfcMaxMenuDepth || !MenuIdOf(element, &menu->iMenuId))
        return false;
    for (auto* child : element.getChildIterator()) {
        tagHfcMenuItemSpec item;
        if (child->hasTagName("Separator")) {
            item.bSeparator = true;
        } else if (child->hasTagName("Item") || child->hasTagName("Menu")) {
            item.sText = child->getStringAttribute("Title").toStdString();
            item.bDisabled = child->getBoolAttribute("Disabled", false);
            item.bChecked = child->getBoolAttribute("Checked", false);
            if (child->hasTagName("Item")) {
                if (!ItemIdOf(*child, &item.iId))
                    return false;
            } else {
                item.aSubMenu.emplace_back();
                if (!ParseMenu(*child, depth + 1, &item.aSubMenu.back()))
                    return false;
            }
        } else {
            continue;  // text and other tags are no items
        }
        menu->aItems.push_back(std::move(item));
    }
    return true;
}

}  // namespace

const char kHfcMenuResourceNib[] = "main";

uint32_t HfcMakeCommandId(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;
    uint32_t id = 0;
    bool ended = false;
    for (int i = 0; i < 4; ++i) {
        unsigned char c = ' ';
        if (!ended && text[i] != '\0')
            c = static_cast<unsigned char>(text[i]);
        else
            ended = true;
        id = (id << 8) | c;
    }
    return id;
}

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

bool HfcLoadMenuSpec(const char* nibName, const char* menuName, tagHfcMenuSpec* spec)
{
    std::string text;
    return menuName != nullptr && HfcReadInterfaceFile(nibName, &text) && HfcParseMenuSpec(text, menuName, 0, spec);
}

bool HfcLoadMenuSpecById(const char* nibName, int32_t menuId, tagHfcMenuSpec* spec)
{
    std::string text;
    return menuId > 0 && HfcReadInterfaceFile(nibName, &text) && HfcParseMenuSpec(text, nullptr, menuId, spec);
}

bool HfcParseMenuSpec(const std::string& document, const char* menuName, int32_t menuId, tagHfcMenuSpec* spec)
{
    if (spec == nullptr || (menuName == nullptr && menuId <= 0))
        return false;
    std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse(HfcStringFromUtf8(document));
    if (root == nullptr)
        return false;
    const juce::String name = HfcStringFromUtf8(menuName);
    for (auto* child : root->getChildIterator()) {
        if (!child->hasTagName("Menu"))
            continue;
        int32_t id = 0;
        const bool match =
            menuName != nullptr ? child->getStringAttribute("Name") == name : MenuIdOf(*child, &id) && id == menuId;
        if (!match)
            continue;
        // The first of a name or id is the menu; a broken one is no menu.
        tagHfcMenuSpec result;
        if (!ParseMenu(*child, 1, &result))
            return false;
        result.sName = child->getStringAttribute("Name").toStdString();
        *spec = std::move(result);
        return true;
    }
    return false;
}
