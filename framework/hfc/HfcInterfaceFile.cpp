// Reading the interface file and its dialog descriptions.
#include "framework/hfc/HfcInterfaceFile.h"

#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/HfcXml.h"
#include "platform/qt/PlatDialog.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

// The comparison is exact, letter case included. When nothing matches, *kind is left alone and the
// false makes HfcDialogSpecFrom refuse the whole dialog.
bool KindOf(const std::string& name, PlatDialogItemKind* kind)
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

// An empty text is no number, and neither is one with a sign; ItemIdOf takes a leading minus off
// before it asks.
bool IsDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "ok  " or "500" (a longer number keeps its lowest 32 bits).
uint32_t CommandOf(const std::string& text)
{
    if (text.empty())
        return 0;
    // One non-digit is enough to make the text a character id, so "-5" becomes '-', '5' and two
    // blanks, not a negative number.
    if (!IsDigits(text))
        return HfcMakeCommandId(text.c_str());
    // Unsigned arithmetic wraps by definition, so a long number is well-defined here: "4294967297"
    // gives 1.
    uint32_t value = 0;
    for (char c : text)
        value = value * 10u + static_cast<uint32_t>(c - '0');
    return value;
}

constexpr int32_t kMaxMenuId = 0xFFFF;

// An item's id: "-12", "500" or four characters ("copy"); none is 0.
bool ItemIdOf(const tagHfcXmlElement& element, int32_t* id)
{
    const std::string& text = element.GetAttribute("Id");
    *id = 0;
    if (text.empty())
        return true;
    // The sign is removed only for the digit test and the length limit; the number itself is read
    // from the full text. A lone "-" leaves no digits and so falls through to the character ids.
    const std::string digits = text[0] == '-' ? text.substr(1) : text;
    if (IsDigits(digits)) {
        // Read only what fits: a longer number would overflow the reading.
        if (digits.size() > 10)
            return false;
        // Ten digits always fit 64 bits, so stoll can not throw here. "2147483648" passes the
        // length test and is turned away by the range test after it.
        const int64_t value = std::stoll(text);
        if (value < INT32_MIN || value > INT32_MAX)
            return false;
        *id = static_cast<int32_t>(value);
        return true;
    }
    // Four printable ASCII characters at most, as a command id is made of.
    if (text.size() > 4)
        return false;
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned they fail the second. With the first character at most 0x7E, the packed id
    // stays positive as an int32_t.
    for (char c : text) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    *id = static_cast<int32_t>(HfcMakeCommandId(text.c_str()));
    return true;
}

// A missing Id reads as 0 and passes. A character id does not: padded with blanks it is at least
// 0x20202020, far above kMaxMenuId. The order of the tests matters, since *id is meaningful only
// once ItemIdOf has succeeded.
bool MenuIdOf(const tagHfcXmlElement& element, int32_t* id)
{
    return ItemIdOf(element, id) && *id >= 0 && *id <= kMaxMenuId;
}

// Fills menu from element and calls itself for each nested Menu, with depth counting from 1 at the
// outermost. The depth test comes first, so it also bounds the recursion. A failure at any level
// fails the whole menu and leaves *menu partly filled, which is why HfcMenuSpecFrom parses into a
// local.
bool ParseMenu(const tagHfcXmlElement& element, int depth, tagHfcMenuSpec* menu)
{
    if (depth > kHfcMaxMenuDepth || !MenuIdOf(element, &menu->iMenuId))
        return false;
    for (const tagHfcXmlElement& child : element.aChildren) {
        tagHfcMenuItemSpec item;
        if (child.sTag == "Separator") {
            item.bSeparator = true;
        } else if (child.sTag == "Item" || child.sTag == "Menu") {
            item.sText = child.GetAttribute("Title");
            item.bDisabled = child.GetBoolAttribute("Disabled", false);
            item.bChecked = child.GetBoolAttribute("Checked", false);
            if (child.sTag == "Item") {
                if (!ItemIdOf(child, &item.iId))
                    return false;
            } else {
                // The submenu is parsed in place, inside the item that opens it. Its Id goes to
                // the submenu's iMenuId, while the item's own iId stays 0; the Title is kept on
                // the item.
                item.aSubMenu.emplace_back();
                if (!ParseMenu(child, depth + 1, &item.aSubMenu.back()))
                    return false;
            }
        } else {
            continue;  // other tags are no items
        }
        menu->aItems.push_back(std::move(item));
    }
    return true;
}

}  // namespace

const char kHfcMenuResourceNib[] = "main";

// Packs the first four characters with the first one in the highest byte: "ok" gives 0x6F6B2020,
// the same as "ok  ". Characters after the fourth are ignored, and a null or empty text gives 0
// instead of four blanks.
uint32_t HfcMakeCommandId(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;
    uint32_t id = 0;
    // Once the terminator is met, ended keeps the loop from reading beyond it: for "ok", text[2]
    // is the last byte looked at and text[3] is never touched.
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

// A null nibName or out gives false without a reason in *error. When the file can not be opened,
// *out keeps its old content; when it is too large, *out holds the part read so far, so callers
// must not use it after false.
bool HfcReadInterfaceFile(const char* nibName, std::string* out, std::string* error)
{
    if (nibName == nullptr || out == nullptr)
        return false;
    const std::string name = std::string(nibName) + ".xml";
    // Returns false itself, so that an exit can set the reason and leave in one statement.
    const auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = "The interface file \"" + name + "\" " + why;
        return false;
    };
    CHfcResourceFile file;
    if (!file.Open(nullptr, name.c_str(), CHfcFile::kModeRead)) {
        // There but not to be opened: what the system said (too many
        // files open, no permission), never that it is damaged.
        const int error = file.GetFailure().iErrno;
        // In this block error is the local errno value and hides the parameter; fail still writes
        // through the parameter, which it captured outside. An errno of 0 adds no system text to
        // the message.
        return fail("can not be opened (in " + HfcGetResourceFolder() + ")" +
                    (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) + ".");
    }
    out->clear();
    char buf[8192];
    int32_t n;
    // The size is tested after each piece, so the text outgrows the limit by at most one buffer of
    // 8192 bytes before the reading is given up.
    while ((n = file.Read(buf, sizeof buf)) > 0) {
        out->append(buf, static_cast<size_t>(n));
        // The reader's own bound: anything far larger is not ours.
        if (out->size() > kHfcXmlResourceLimits.uMaxBytes) {
            file.Close();
            return fail("is larger than " + std::to_string(kHfcXmlResourceLimits.uMaxBytes) + " bytes.");
        }
    }
    file.Close();
    return true;
}

// The reason comes from one of two places: HfcReadInterfaceFile writes its own into *error, while
// the parser's goes into why and is wrapped with the file name here. By then nibName can not be
// null, as the reading would have failed.
bool HfcReadInterfaceDocument(const char* nibName, tagHfcXmlElement* root, std::string* error)
{
    std::string text, why;
    if (!HfcReadInterfaceFile(nibName, &text, error))
        return false;
    if (HfcParseXml(text, kHfcXmlResourceLimits, root, &why))
        return true;
    if (error != nullptr)
        *error = "The interface file \"" + std::string(nibName) + ".xml\" is damaged (" + why + ").";
    return false;
}

bool HfcLoadDialogSpec(const char* nibName, const char* dialogName, PlatDialogSpec* spec)
{
    std::string text;
    return HfcReadInterfaceFile(nibName, &text) && HfcParseDialogSpec(text, dialogName, spec);
}

bool HfcParseDialogSpec(const std::string& document, const char* dialogName, PlatDialogSpec* spec)
{
    tagHfcXmlElement root;
    return HfcParseXml(document, kHfcXmlResourceLimits, &root, nullptr) && HfcDialogSpecFrom(root, dialogName, spec);
}

// Everything is gathered in a local result and moved out at the end, so *spec is unchanged
// whenever this returns false. One item of unknown Kind fails the whole dialog, whereas child
// elements other than Item are skipped.
bool HfcDialogSpecFrom(const tagHfcXmlElement& root, const char* dialogName, PlatDialogSpec* spec)
{
    if (dialogName == nullptr || spec == nullptr)
        return false;
    const tagHfcXmlElement* dialog = nullptr;
    // Only direct children of the root are searched, and the first Dialog of that name wins; a
    // later one of the same name is never reached.
    for (const tagHfcXmlElement& child : root.aChildren) {
        if (child.sTag == "Dialog" && child.GetAttribute("Name") == dialogName) {
            dialog = &child;
            break;
        }
    }
    if (dialog == nullptr)
        return false;
    PlatDialogSpec result;
    result.sName = dialogName;
    result.sTitle = dialog->GetAttribute("Title");
    result.iWidth = dialog->GetIntAttribute("Width");
    result.iHeight = dialog->GetIntAttribute("Height");
    // Only the dialog's own size has to be positive; the items' positions and sizes are taken over
    // unchecked.
    if (result.iWidth <= 0 || result.iHeight <= 0)
        return false;
    const uint32_t signature = HfcMakeCommandId(dialog->GetAttribute("Signature").c_str());
    for (const tagHfcXmlElement& child : dialog->aChildren) {
        if (child.sTag != "Item")
            continue;
        PlatDialogItemSpec item;
        if (!KindOf(child.GetAttribute("Kind"), &item.eKind))
            return false;
        // The test is for the attribute's presence, not its content: an item with Signature=""
        // gets 0, and only one without the attribute takes the dialog's.
        item.uSignature =
            child.HasAttribute("Signature") ? HfcMakeCommandId(child.GetAttribute("Signature").c_str()) : signature;
        item.iId = child.GetIntAttribute("Id");
        item.uCommand = CommandOf(child.GetAttribute("Command"));
        item.iX = child.GetIntAttribute("X");
        item.iY = child.GetIntAttribute("Y");
        item.iWidth = child.GetIntAttribute("Width");
        item.iHeight = child.GetIntAttribute("Height");
        item.sText = child.GetAttribute("Text");
        item.bDefault = child.GetBoolAttribute("Default", false);
        item.bCancel = child.GetBoolAttribute("Cancel", false);
        item.bEnabled = child.GetBoolAttribute("Enabled", true);
        item.iMaxLength = child.GetIntAttribute("MaxLength", 0);
        for (const tagHfcXmlElement& entry : child.aChildren) {
            if (entry.sTag == "Entry")
                item.asEntries.push_back(entry.GetAttribute("Text"));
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

// An id of 0 is refused before the file is read: menus without an Id also read as 0, so it would
// pick the first of them.
bool HfcLoadMenuSpecById(const char* nibName, int32_t menuId, tagHfcMenuSpec* spec)
{
    std::string text;
    return menuId > 0 && HfcReadInterfaceFile(nibName, &text) && HfcParseMenuSpec(text, nullptr, menuId, spec);
}

bool HfcParseMenuSpec(const std::string& document, const char* menuName, int32_t menuId, tagHfcMenuSpec* spec)
{
    tagHfcXmlElement root;
    return HfcParseXml(document, kHfcXmlResourceLimits, &root, nullptr) &&
           HfcMenuSpecFrom(root, menuName, menuId, spec);
}

bool HfcMenuSpecFrom(const tagHfcXmlElement& root, const char* menuName, int32_t menuId, tagHfcMenuSpec* spec)
{
    if (spec == nullptr || (menuName == nullptr && menuId <= 0))
        return false;
    for (const tagHfcXmlElement& child : root.aChildren) {
        if (child.sTag != "Menu")
            continue;
        int32_t id = 0;
        // A malformed Id is treated differently by the two searches. By id, such a menu just does
        // not match and the search goes on; by name it matches and ParseMenu then fails on it,
        // which ends the search with false.
        const bool match =
            menuName != nullptr ? child.GetAttribute("Name") == menuName : MenuIdOf(child, &id) && id == menuId;
        if (!match)
            continue;
        // The first of a name or id is the menu; a broken one is no menu.
        tagHfcMenuSpec result;
        if (!ParseMenu(child, 1, &result))
            return false;
        result.sName = child.GetAttribute("Name");
        *spec = std::move(result);
        return true;
    }
    return false;
}
