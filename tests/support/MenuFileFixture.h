// An interface file "main" of popup menus in a resource folder of a test's
// own, for the tests of both popup menu classes. Header only: the framework's
// tests link no test support library.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "framework/hfc/CHfcResourceFile.h"

namespace menufile {

// "ListMenu": Copy (id "copy"), Paste (12, disabled), a separator, Marked
// (-3, checked) and Category (menu id 129: Lead 200, a text with byte F0
// 201). A menu of a bar bears the name of another popup, "Bar menu"; the
// broken menus each fail for one reason.
inline const char* Document()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Interface>\n"
           "  <MenuBar Name=\"Bar\"><Menu Title=\"Bar menu\"><Item Title=\"In a bar\" Command=\"quit\"/></Menu>"
           "</MenuBar>\n"
           "  <Menu Name=\"ListMenu\" Id=\"128\">\n"
           "    <Item Title=\"Copy\" Id=\"copy\"/>\n"
           "    <Item Title=\"Paste\" Id=\"12\" Disabled=\"1\"/>\n"
           "    <Separator/>\n"
           "    <Item Title=\"Marked\" Id=\"-3\" Checked=\"1\"/>\n"
           "    <Menu Title=\"Category\" Id=\"129\">\n"
           "      <Item Title=\"Lead\" Id=\"200\"/>\n"
           "      <Item Title=\"Caf\xC3\xA9 \xF0x\" Id=\"201\"/>\n"
           "    </Menu>\n"
           "  </Menu>\n"
           "  <Menu Name=\"ListMenu\" Id=\"140\"><Item Title=\"Second of the name\"/></Menu>\n"
           "  <Menu Name=\"Bar menu\" Id=\"130\"><Item Title=\"Popup one\" Id=\"1\"/></Menu>\n"
           "  <Menu Name=\"BadItemId\" Id=\"131\"><Item Title=\"x\" Id=\"12345678901\"/></Menu>\n"
           "  <Menu Name=\"BadMenuId\" Id=\"70000\"><Item Title=\"x\"/></Menu>\n"
           "  <Menu Name=\"BadSubMenuId\" Id=\"132\"><Menu Title=\"x\" Id=\"-1\"/></Menu>\n"
           "  <Menu Name=\"TooDeep\" Id=\"133\"><Menu><Menu><Menu><Menu><Menu><Menu><Menu><Menu>"
           "<Item Title=\"x\"/></Menu></Menu></Menu></Menu></Menu></Menu></Menu></Menu></Menu>\n"
           "</Interface>\n";
}

// The text of Category's second item as shown: byte F0 became U+FFFD.
inline const char* ShownCafe()
{
    return "Caf\xC3\xA9 \xEF\xBF\xBDx";
}

// Writes the document as "main.xml" into a folder of its own and makes that
// the resource folder until the end of the scope.
class CResourceFolder {
public:
    CResourceFolder()
    {
        char folder[] = "/tmp/tl2menusXXXXXX";
        if (::mkdtemp(folder) == nullptr)
            return;
        m_sPath = folder;
        std::ofstream(m_sPath + "/main.xml", std::ios::binary) << Document();
        HfcSetResourceFolder(m_sPath.c_str());
    }
    ~CResourceFolder()
    {
        HfcSetResourceFolder(nullptr);
        std::error_code ignored;
        if (!m_sPath.empty())
            std::filesystem::remove_all(m_sPath, ignored);
    }
    CResourceFolder(const CResourceFolder&) = delete;
    CResourceFolder& operator=(const CResourceFolder&) = delete;
    bool IsReady() const { return !m_sPath.empty(); }

private:
    std::string m_sPath;
};

}  // namespace menufile
