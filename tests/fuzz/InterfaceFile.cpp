// Arbitrary bytes as the interface file. The reader ends on every input
// (a damaged file once made the old parser loop for ever: it is among the
// seeds) and says why it refuses one; nothing loads from a document it
// refuses. From a document it reads, each dialog, popup menu and menu bar
// named in it loads or is refused as a whole: a dialog has one item for
// each Item element, a popup menu and each menu of a bar one item for each
// Item, Menu and Separator element, a menu bar one menu for each Menu
// element, and every text is valid UTF-8.
#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/HfcInterfaceFile.h"
#include "framework/hfc/HfcXml.h"
#include "platform/core/PlatUtf8.h"
#include "platform/qt/PlatDialog.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatMenu.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A document names few of each: more would only repeat the work.
constexpr size_t kAskedPerKind = 4;

size_t CountChildren(const tagHfcXmlElement& element, std::initializer_list<const char*> tags)
{
    size_t n = 0;
    for (const tagHfcXmlElement& child : element.aChildren) {
        for (const char* tag : tags)
            n += child.sTag == tag ? 1 : 0;
    }
    return n;
}

// The first element of the root with that tag and name, as the loaders
// take it.
const tagHfcXmlElement* First(const tagHfcXmlElement& root, const char* tag, const std::string& name)
{
    for (const tagHfcXmlElement& child : root.aChildren) {
        if (child.sTag == tag && child.GetAttribute("Name") == name)
            return &child;
    }
    return nullptr;
}

void CheckDialog(const tagHfcXmlElement& root, const std::string& name)
{
    PlatDialogSpec spec;
    if (!HfcDialogSpecFrom(root, name.c_str(), &spec))
        return;
    const tagHfcXmlElement* dialog = First(root, "Dialog", name);
    fuzz::Check(dialog != nullptr && spec.iWidth > 0 && spec.iHeight > 0 &&
                spec.aItems.size() == CountChildren(*dialog, {"Item"}) && PlatIsValidUtf8(spec.sTitle));
    for (const PlatDialogItemSpec& item : spec.aItems) {
        fuzz::Check(PlatIsValidUtf8(item.sText));
        for (const std::string& entry : item.asEntries)
            fuzz::Check(PlatIsValidUtf8(entry));
    }
}

void CheckMenuItems(const tagHfcMenuSpec& menu, int depth)
{
    fuzz::Check(depth <= kHfcMaxMenuDepth && menu.iMenuId >= 0 && menu.iMenuId <= 0xFFFF);
    for (const tagHfcMenuItemSpec& item : menu.aItems) {
        fuzz::Check(PlatIsValidUtf8(item.sText) && item.aSubMenu.size() <= 1);
        for (const tagHfcMenuSpec& sub : item.aSubMenu)
            CheckMenuItems(sub, depth + 1);
    }
}

void CheckMenu(const tagHfcXmlElement& root, const std::string& name)
{
    tagHfcMenuSpec spec;
    if (!HfcMenuSpecFrom(root, name.c_str(), 0, &spec))
        return;
    const tagHfcXmlElement* menu = First(root, "Menu", name);
    fuzz::Check(menu != nullptr && spec.sName == name &&
                spec.aItems.size() == CountChildren(*menu, {"Item", "Menu", "Separator"}));
    CheckMenuItems(spec, 1);
    // The same menu by its id, when it has one, unless an earlier menu
    // bears that id.
    if (spec.iMenuId > 0) {
        tagHfcMenuSpec byId;
        fuzz::Check(!HfcMenuSpecFrom(root, nullptr, spec.iMenuId, &byId) || byId.iMenuId == spec.iMenuId);
    }
}

void CheckMenuBar(const tagHfcXmlElement& root, const std::string& name)
{
    CHfcMenuBar bar;
    if (!bar.LoadFromDocument(root, name.c_str()))
        return;
    const tagHfcXmlElement* element = First(root, "MenuBar", name);
    fuzz::Check(element != nullptr && bar.GetMenuHandle() != nullptr &&
                PlatMenuBarMenuCount(bar.GetMenuHandle()) == static_cast<int32_t>(CountChildren(*element, {"Menu"})));
    int32_t index = 0;
    for (const tagHfcXmlElement& menu : element->aChildren) {
        if (menu.sTag != "Menu")
            continue;
        const int32_t items = PlatMenuItemCount(PlatMenuBarGetMenu(bar.GetMenuHandle(), index++));
        fuzz::Check(items == static_cast<int32_t>(CountChildren(menu, {"Item", "Menu", "Separator"})));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_bStarted = PlatEventLoopInitialise();
    fuzz::Check(s_bStarted);
    const std::string document(reinterpret_cast<const char*>(data), size);
    tagHfcXmlElement root;
    std::string error;
    if (!HfcParseXml(document, kHfcXmlResourceLimits, &root, &error)) {
        fuzz::Check(!error.empty() && root.aChildren.empty());
        // Each loader reads it again: one of them, chosen by the input.
        PlatDialogSpec dialog;
        tagHfcMenuSpec menu;
        CHfcMenuBar bar;
        switch (size % 3) {
        case 0: fuzz::Check(!HfcParseDialogSpec(document, "DialogPreferences", &dialog)); break;
        case 1: fuzz::Check(!HfcParseMenuSpec(document, nullptr, 128, &menu)); break;
        default: fuzz::Check(!bar.LoadFromText(document, "MainMenuBar")); break;
        }
        return 0;
    }
    // The loaders read from the document read once; from its text they
    // read it again the same way.
    size_t dialogs = 0, menus = 0, bars = 0;
    for (const tagHfcXmlElement& child : root.aChildren) {
        const std::string& name = child.GetAttribute("Name");
        if (child.sTag == "Dialog" && dialogs++ < kAskedPerKind) {
            CheckDialog(root, name);
            if (dialogs == 1) {
                PlatDialogSpec once, again;
                const bool read = HfcDialogSpecFrom(root, name.c_str(), &once);
                fuzz::Check(HfcParseDialogSpec(document, name.c_str(), &again) == read &&
                            (!read || again.aItems.size() == once.aItems.size()));
            }
        } else if (child.sTag == "Menu" && menus++ < kAskedPerKind) {
            CheckMenu(root, name);
        } else if (child.sTag == "MenuBar" && bars++ < kAskedPerKind) {
            CheckMenuBar(root, name);
        }
    }
    return 0;
}
