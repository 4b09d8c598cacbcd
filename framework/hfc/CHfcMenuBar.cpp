/*
 * Builds a platform menu bar from an XML element tree and holds at most one bar per object.
 * Loading runs from file to text to parsed tree to LoadFromDocument, which keeps the handle only
 * once the whole bar is built, so a failed load leaves the object empty and able to try again.
 * Destroy must come before another load. The command functions are static and work on whatever bar
 * handle they are given.
 */
#include "framework/hfc/CHfcMenuBar.h"

#include "framework/hfc/HfcInterfaceFile.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/hfc/HfcXml.h"
#include "platform/qt/PlatMenu.h"

namespace {

// Fills menu from the children of element; submenus become menus of their
// own, owned by the bar through the item that opens them.
bool FillMenu(PlatMenuBar* bar, PlatMenu* menu, const tagHfcXmlElement& element, int depth)
{
    // Top-level menus are depth 1 and each nested one adds 1. Passing the limit fails the whole
    // load, which also bounds this recursion.
    if (depth > kHfcMaxMenuDepth)
        return false;
    for (const tagHfcXmlElement& child : element.aChildren) {
        // The item count is the append position. A child with an unknown tag inserts nothing, so a
        // plain child counter would run ahead of it.
        const int32_t index = PlatMenuItemCount(menu);
        if (child.sTag == "Separator") {
            if (!PlatMenuInsertItem(menu, index, std::string(), 0, kPlatMenuItemSeparator))
                return false;
        } else if (child.sTag == "Item") {
            const uint32_t flags = child.GetBoolAttribute("Disabled", false) ? kPlatMenuItemDisabled : 0u;
            if (!PlatMenuInsertItem(menu, index, child.GetAttribute("Title"),
                                    HfcMakeCommandId(child.GetAttribute("Command").c_str()), flags,
                                    child.GetAttribute("Key")))
                return false;
            // The mark is set by index, so the item has to be inserted first.
            if (child.GetBoolAttribute("Checked", false))
                PlatMenuCheckItem(menu, index, true);
        } else if (child.sTag == "Menu") {
            const std::string& title = child.GetAttribute("Title");
            PlatMenu* sub = PlatCreateMenu(title);
            if (sub == nullptr)
                return false;
            // Adopted before it is filled, so that a failure further down needs no cleanup here:
            // LoadFromDocument disposes of the bar.
            PlatMenuBarAdoptMenu(bar, sub);
            if (!FillMenu(bar, sub, child, depth + 1))
                return false;
            const uint32_t command = HfcMakeCommandId(child.GetAttribute("Command").c_str());
            // Filling the submenu added nothing to menu, so index is still its end.
            if (!PlatMenuInsertItem(menu, index, title, command, 0) || !PlatMenuSetSubMenu(menu, index, sub))
                return false;
        }
    }
    return true;
}

}  // namespace

CHfcMenuBar::CHfcMenuBar() = default;

CHfcMenuBar::~CHfcMenuBar()
{
    Destroy();
}

bool CHfcMenuBar::Load(int32_t /*resourceId*/)
{
    return false;
}

bool CHfcMenuBar::LoadFromNib(const char* nibName, const char* menuBarName)
{
    if (m_hMenuBar != nullptr || nibName == nullptr || menuBarName == nullptr)
        return false;
    std::string text;
    if (!HfcReadInterfaceFile(nibName, &text)) {
        HfcDebugPrintf("Failed to open the interface file (%s).", nibName);
        return false;
    }
    return LoadFromText(text, menuBarName);
}

bool CHfcMenuBar::LoadFromText(const std::string& document, const char* menuBarName)
{
    if (m_hMenuBar != nullptr || menuBarName == nullptr)
        return false;
    tagHfcXmlElement root;
    return HfcParseXml(document, kHfcXmlResourceLimits, &root, nullptr) && LoadFromDocument(root, menuBarName);
}

const tagHfcXmlElement* CHfcMenuBar::FindInDocument(const tagHfcXmlElement& root, const char* menuBarName)
{
    if (menuBarName == nullptr)
        return nullptr;
    // Looks at direct children only, and the first of several bars with one name wins. The result
    // points into root and lives no longer than it.
    for (const tagHfcXmlElement& child : root.aChildren)
        if (child.sTag == "MenuBar" && child.GetAttribute("Name") == menuBarName)
            return &child;
    return nullptr;
}

bool CHfcMenuBar::LoadFromDocument(const tagHfcXmlElement& root, const char* menuBarName)
{
    if (m_hMenuBar != nullptr || menuBarName == nullptr)
        return false;
    const tagHfcXmlElement* barElement = FindInDocument(root, menuBarName);
    if (barElement == nullptr)
        return false;

    PlatMenuBar* bar = PlatCreateMenuBar(menuBarName);
    if (bar == nullptr)
        return false;
    for (const tagHfcXmlElement& child : barElement->aChildren) {
        // Other children are skipped, and a bar without menus still loads.
        if (child.sTag != "Menu")
            continue;
        PlatMenu* menu = PlatCreateMenu(child.GetAttribute("Title"));
        bool ok = menu != nullptr && PlatMenuBarAppendMenu(bar, menu);
        // A menu that could not be appended still belongs to this function. Once appended it goes
        // with the bar, so the branch below disposes of the bar alone.
        if (!ok && menu != nullptr)
            PlatDisposeMenu(menu);
        if (!ok || !FillMenu(bar, menu, child, 1)) {
            PlatDisposeMenuBar(bar);
            return false;
        }
    }
    m_hMenuBar = bar;
    return true;
}

bool CHfcMenuBar::Destroy()
{
    if (m_hMenuBar == nullptr)
        return false;
    PlatDisposeMenuBar(m_hMenuBar);
    m_hMenuBar = nullptr;
    return true;
}

bool CHfcMenuBar::SetMenuBar()
{
    if (m_hMenuBar == nullptr)
        return false;
    PlatSetApplicationMenuBar(m_hMenuBar);
    // Linux has no application menu holding Quit: nothing to remove.
    OnMacRemoveQuitMenu();
    return true;
}

void CHfcMenuBar::ClearMenuBar()
{
    // Clears whichever bar is installed. Loaded bars keep their handles, so SetMenuBar can install
    // one again.
    PlatSetApplicationMenuBar(nullptr);
}

void* CHfcMenuBar::CreateWindowWidget()
{
    return m_hMenuBar != nullptr ? PlatCreateMenuBarWidget(m_hMenuBar) : nullptr;
}

bool CHfcMenuBar::IsWindowWidget(void* widget) const
{
    return m_hMenuBar != nullptr && PlatMenuBarHasWidget(m_hMenuBar, widget);
}

bool CHfcMenuBar::EnableCommand(PlatMenuBar* bar, uint32_t command, bool enable)
{
    // Null is answered here, so the result of GetMenuHandle can be passed without a test.
    return bar != nullptr && PlatMenuBarEnableCommand(bar, command, enable);
}

bool CHfcMenuBar::CheckCommand(PlatMenuBar* bar, uint32_t command, bool checked)
{
    return bar != nullptr && PlatMenuBarMarkCommand(bar, command, checked);
}

bool CHfcMenuBar::SetCommandText(PlatMenuBar* bar, uint32_t command, const std::string& text)
{
    return bar != nullptr && PlatMenuBarSetCommandText(bar, command, text);
}
