#include "framework/hfc/CHfcMenuBar.h"

#include "framework/hfc/HfcInterfaceFile.h"
#include "framework/hfc/HfcString.h"
#include "framework/hfc/HfcUtility.h"
#include "platform/qt/PlatMenu.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace {

// Fills menu from the children of element; submenus become menus of their
// own, owned by the bar through the item that opens them.
bool FillMenu(PlatMenuBar* bar, PlatMenu* menu, const juce::XmlElement& element, int depth)
{
    if (depth > kHfcMaxMenuDepth)
        return false;
    for (auto* child : element.getChildIterator()) {
        const int32_t index = PlatMenuItemCount(menu);
        if (child->hasTagName("Separator")) {
            if (!PlatMenuInsertItem(menu, index, std::string(), 0, kPlatMenuItemSeparator))
                return false;
        } else if (child->hasTagName("Item")) {
            const std::string title = child->getStringAttribute("Title").toStdString();
            const std::string command = child->getStringAttribute("Command").toStdString();
            const std::string key = child->getStringAttribute("Key").toStdString();
            uint32_t flags = child->getBoolAttribute("Disabled", false) ? kPlatMenuItemDisabled : 0u;
            if (!PlatMenuInsertItem(menu, index, title, HfcMakeCommandId(command.c_str()), flags, key))
                return false;
            if (child->getBoolAttribute("Checked", false))
                PlatMenuCheckItem(menu, index, true);
        } else if (child->hasTagName("Menu")) {
            const std::string title = child->getStringAttribute("Title").toStdString();
            PlatMenu* sub = PlatCreateMenu(title);
            if (sub == nullptr)
                return false;
            PlatMenuBarAdoptMenu(bar, sub);
            if (!FillMenu(bar, sub, *child, depth + 1))
                return false;
            const uint32_t command = HfcMakeCommandId(child->getStringAttribute("Command").toStdString().c_str());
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
    std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse(HfcStringFromUtf8(document));
    if (root == nullptr)
        return false;
    const juce::XmlElement* barElement = nullptr;
    for (auto* child : root->getChildIterator()) {
        if (child->hasTagName("MenuBar") && child->getStringAttribute("Name") == HfcStringFromUtf8(menuBarName)) {
            barElement = child;
            break;
        }
    }
    if (barElement == nullptr)
        return false;

    PlatMenuBar* bar = PlatCreateMenuBar(menuBarName);
    if (bar == nullptr)
        return false;
    for (auto* child : barElement->getChildIterator()) {
        if (!child->hasTagName("Menu"))
            continue;
        PlatMenu* menu = PlatCreateMenu(child->getStringAttribute("Title").toStdString());
        bool ok = menu != nullptr && PlatMenuBarAppendMenu(bar, menu);
        if (!ok && menu != nullptr)
            PlatDisposeMenu(menu);
        if (!ok || !FillMenu(bar, menu, *child, 1)) {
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
